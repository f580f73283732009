#include "testsupport.h"

#include "store/datamodule.h"
#include "store/settingsfile.h"

#include <QProcess>
#include <QProcessEnvironment>

TempWorkDir::TempWorkDir()
{
    SettingsFile::setWorkDirOverride(m_dir.path());
}

TempWorkDir::~TempWorkDir()
{
    SettingsFile::setWorkDirOverride(QString());
}

RecordingPrompts::RecordingPrompts()
    : m_previous(Prompts::install(this))
{ }

RecordingPrompts::~RecordingPrompts()
{
    Prompts::install(m_previous);
}

void RecordingPrompts::information(const QString &text, const QString &)
{
    informations << text;
}

void RecordingPrompts::error(const QString &text)
{
    errors << text;
}

bool RecordingPrompts::confirm(const QString &, const QString &text)
{
    confirmations << text;
    return confirmAnswers.isEmpty() ? false : confirmAnswers.takeFirst();
}

QString RecordingPrompts::nextFile()
{
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString RecordingPrompts::openFileName(const QString &, const QString &, const QString &)
{
    return nextFile();
}

QString RecordingPrompts::saveFileName(const QString &, const QString &, const QString &)
{
    return nextFile();
}

QString RecordingPrompts::folderName(const QString &, const QString &)
{
    return nextFile();
}

bool RecordingPrompts::openUrl(const QUrl &url)
{
    openedUrls << url;
    return true;
}

namespace TestSupport {

void createAccount(TDataModule1 &dm, const QString &path)
{
    dm.CreateDatabase(path);
    dm.InitFldData(path);
    dm.InitBankData(path);
}

QString sourceDir()
{
    return qEnvironmentVariable("QM_SOURCE_DIR");
}

QString binaryDir()
{
    return qEnvironmentVariable("QM_BINARY_DIR");
}

int runProgram(
    const QString &program, const QStringList &args, QByteArray *out, QByteArray *err, const QStringList &extraEnv)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &kv : extraEnv) {
        const int eq = kv.indexOf(QLatin1Char('='));
        env.insert(kv.left(eq), kv.mid(eq + 1));
    }
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(120000))
        return -1;
    if (out)
        *out = p.readAllStandardOutput();
    if (err)
        *err = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace TestSupport
