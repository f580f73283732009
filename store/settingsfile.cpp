#include "store/settingsfile.h"

#include "core/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace SettingsFile {

namespace {
QString g_override;

QString withoutTrailingSlash(QString dir)
{
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

QString ensureFolder(const QString &dir)
{
    const QString clean = withoutTrailingSlash(QDir::cleanPath(QDir(dir).absolutePath()));
    if (!QDir().mkpath(clean))
        throw SettingsError(QStringLiteral("Cannot create the work folder %1").arg(clean));
    return clean;
}

bool isWritableFolder(const QString &dir)
{
    const QFileInfo fi(dir);
    return fi.isDir() && fi.isWritable();
}

QDomDocument load()
{
    const QString file = path();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw SettingsError(QStringLiteral("Cannot read the settings file %1: %2").arg(file, f.errorString()));
    QDomDocument doc;
    QString message;
    int line = 0;
    int column = 0;
    if (!doc.setContent(&f, &message, &line, &column))
        throw SettingsError(QStringLiteral("The settings file %1 is not well-formed XML: %2 (line %3, column %4)")
                                .arg(file, message)
                                .arg(line)
                                .arg(column));
    if (doc.documentElement().isNull())
        throw SettingsError(QStringLiteral("The settings file %1 has no root element").arg(file));
    return doc;
}

void save(const QDomDocument &doc)
{
    const QString file = path();
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        throw SettingsError(QStringLiteral("Cannot write the settings file %1: %2").arg(file, f.errorString()));
    f.write(doc.toByteArray(2));
    if (!f.commit())
        throw SettingsError(QStringLiteral("Cannot write the settings file %1: %2").arg(file, f.errorString()));
}

QDomElement childNamed(const QDomElement &root, const QString &name)
{
    return root.firstChildElement(name);
}
} // namespace

void setWorkDirOverride(const QString &dir)
{
    g_override = dir;
}

QString workDir()
{
    if (!g_override.isEmpty())
        return ensureFolder(g_override);
    const QString fromEnv = qEnvironmentVariable("QUILLMOOR_WORK_DIR");
    if (!fromEnv.isEmpty())
        return ensureFolder(fromEnv);
    const QString exeDir = withoutTrailingSlash(QCoreApplication::applicationDirPath());
    if (!exeDir.isEmpty() && isWritableFolder(exeDir))
        return exeDir;
    return ensureFolder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString path()
{
    return workDir() + QStringLiteral("/settings.xml");
}

bool createIfMissing()
{
    if (QFileInfo::exists(path()))
        return false;
    const QString dir = workDir();
    QDomDocument doc;
    doc.appendChild(
        doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = doc.createElement(QStringLiteral("settings"));
    doc.appendChild(root);
    const std::pair<const char *, QString> elements[] = {
        { "ExecutableDir", dir },
        { "DatabaseDir", dir },
        { "DefaultDatabase", QStringLiteral("Brackenfold") },
    };
    for (const auto &[name, text] : elements) {
        QDomElement e = doc.createElement(QString::fromLatin1(name));
        e.appendChild(doc.createTextNode(text));
        root.appendChild(e);
    }
    save(doc);
    return true;
}

QString read(const QString &name)
{
    const QDomDocument doc = load();
    const QDomElement e = childNamed(doc.documentElement(), name);
    return e.isNull() ? QString() : e.text();
}

void write(const QString &name, const QString &text)
{
    QDomDocument doc = load();
    QDomElement root = doc.documentElement();
    QDomElement e = childNamed(root, name);
    if (e.isNull()) {
        e = doc.createElement(name);
        root.appendChild(e);
    }
    while (e.hasChildNodes())
        e.removeChild(e.firstChild());
    e.appendChild(doc.createTextNode(text));
    save(doc);
}

} // namespace SettingsFile
