/*
 * Finds the work folder and keeps the program's settings there as an XML file, one element per
 * setting under the root. Nothing is cached: each read or write works out the folder again and
 * parses the whole file, and a write then stores the whole document anew. The file has to exist
 * before either, so createIfMissing() comes first. load() refuses anything unsuitable before the
 * document reader sees it, and save() reports its failures as SettingsError, as load() does.
 */
#include "store/settingsfile.h"

#include "core/errors.h"
#include "core/fileaside.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace SettingsFile {

namespace {
// Shared by the whole process and not locked. Empty means that no override is set.
QString g_override;

// Stops at one character, so the root folder "/" stays as it is.
QString withoutTrailingSlash(QString dir)
{
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

// Makes the path absolute, so a relative one counts from the current directory, and creates
// missing parents too. A folder already there is no error. The result has one fixed spelling,
// which namesInitialAccount() relies on when it compares paths as text.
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

// An installed program's folder is a system folder (/usr/bin) even for root;
// its menu entry, installed beside it, tells it apart from a build or a copy.
bool isInstalledProgramFolder(const QString &exeDir)
{
    return QFileInfo::exists(exeDir + QStringLiteral("/" QM_INSTALLED_MARKER));
}

// Deeper than this is no settings file of ours; it is refused before the
// document reader, whose time grows with the square of the depth, sees it.
constexpr int kMaxDepth = 64;

// The first element nested deeper than kMaxDepth, as "line N"; empty when none.
QString tooDeep(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    int depth = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            // The root element has depth 1, so 64 levels pass and the 65th is refused. Elements
            // side by side do not add up, since each end tag takes its level off again.
            if (++depth > kMaxDepth)
                return QStringLiteral("line %1").arg(xml.lineNumber());
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    // Malformed text is left to the document reader, which says where.
    return QString();
}

// The checks go from cheap to costly: kind of file, size, depth, then the full parse. A missing
// file fails at open() and throws; it is not treated as empty settings.
QDomDocument load()
{
    const QString file = path();
    // A FIFO would block the read for ever, a device never end.
    if (QFileInfo(file).exists() && !QFileInfo(file).isFile())
        throw SettingsError(QStringLiteral("Cannot read the settings file %1: it is not a regular file").arg(file));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw SettingsError(QStringLiteral("Cannot read the settings file %1: %2").arg(file, f.errorString()));
    if (f.size() > kMaxBytes)
        throw SettingsError(QStringLiteral("The settings file %1 is too large (%2 bytes, at most %3): it is not a "
                                           "Quillmoor settings file")
                                .arg(file)
                                .arg(f.size())
                                .arg(kMaxBytes));
    // The limit also holds here, so a file that grows after the size check cannot make the read
    // unbounded.
    const QByteArray bytes = f.read(kMaxBytes + 1);
    if (f.error() != QFileDevice::NoError)
        throw SettingsError(QStringLiteral("Cannot read the settings file %1: %2").arg(file, f.errorString()));
    const QString deep = tooDeep(bytes);
    if (!deep.isEmpty())
        throw SettingsError(QStringLiteral(
            "The settings file %1 nests its elements too deeply (%2): it is not a Quillmoor settings file")
                                .arg(file, deep));
    QDomDocument doc;
    QString message;
    int line = 0;
    int column = 0;
    if (!doc.setContent(bytes, &message, &line, &column))
        throw SettingsError(QStringLiteral("The settings file %1 is not well-formed XML: %2 (line %3, column %4)")
                                .arg(file, message)
                                .arg(line)
                                .arg(column));
    if (doc.documentElement().isNull())
        throw SettingsError(QStringLiteral("The settings file %1 has no root element").arg(file));
    return doc;
}

// path() is called inside the try and may itself throw SettingsError, which passes through
// unchanged; other QmErrors become a SettingsError with the same message.
void save(const QDomDocument &doc)
{
    const QByteArray bytes = doc.toByteArray(2);
    try {
        // A failed write is seen by the flush that follows.
        FileAside::write(path(), QStringLiteral("the settings file"), [&](QIODevice &out) { out.write(bytes); });
    } catch (const SettingsError &) {
        throw;
    } catch (const QmError &e) {
        throw SettingsError(e.message());
    }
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

// The first match wins: the override, the environment variable, the program's own folder if
// writable and not an installed one, then the user's data folder. Chosen folders are created when
// missing, so even asking for the path can touch the disk.
QString workDir()
{
    if (!g_override.isEmpty())
        return ensureFolder(g_override);
    const QString fromEnv = qEnvironmentVariable("QUILLMOOR_WORK_DIR");
    if (!fromEnv.isEmpty())
        return ensureFolder(fromEnv);
    const QString exeDir = withoutTrailingSlash(QCoreApplication::applicationDirPath());
    if (!exeDir.isEmpty() && isWritableFolder(exeDir) && !isInstalledProgramFolder(exeDir))
        return exeDir;
    return ensureFolder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString path()
{
    return workDir() + QStringLiteral("/settings.xml");
}

// An existing file is left as it is, whatever it holds. True means that a new one was written.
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
        { "DefaultDatabase", QString::fromLatin1(kInitialAccount) },
    };
    for (const auto &[name, text] : elements) {
        QDomElement e = doc.createElement(QString::fromLatin1(name));
        e.appendChild(doc.createTextNode(text));
        root.appendChild(e);
    }
    save(doc);
    return true;
}

// Looks only at direct children of the root and takes the first of that name. A missing element
// and an empty one both give an empty text.
QString read(const QString &name)
{
    const QDomDocument doc = load();
    const QDomElement e = childNamed(doc.documentElement(), name);
    return e.isNull() ? QString() : e.text();
}

void write(const QString &name, const QString &text)
{
    write({ { name, text } });
}

// All changes go into one document and one save, so a failure before that leaves the file
// untouched. Elements not named are kept; a name listed twice ends with its last text.
void write(const QList<QPair<QString, QString>> &elements)
{
    QDomDocument doc = load();
    QDomElement root = doc.documentElement();
    for (const auto &[name, text] : elements) {
        QDomElement e = childNamed(root, name);
        if (e.isNull()) {
            e = doc.createElement(name);
            root.appendChild(e);
        }
        // Clears every child, not just the first text, because e.text() joins all the text below
        // the element and would bring old parts back.
        while (e.hasChildNodes())
            e.removeChild(e.firstChild());
        e.appendChild(doc.createTextNode(text));
    }
    save(doc);
}

const char *const kInitialAccount = "Brackenfold";

// The name must match in letter case too. The folder is compared as given, then as a cleaned
// absolute path, then with symbolic links resolved. The last needs an existing folder, since
// canonicalFilePath() is empty for a missing one.
bool namesInitialAccount(const QString &name, const QString &folder)
{
    if (name != QLatin1String(kInitialAccount))
        return false;
    const QString work = workDir();
    return folder == work || QDir::cleanPath(QDir(folder).absolutePath()) == work
        || (QFileInfo(folder).exists() && QFileInfo(folder).canonicalFilePath() == QFileInfo(work).canonicalFilePath());
}

} // namespace SettingsFile
