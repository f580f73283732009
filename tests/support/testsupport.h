#pragma once

#include "store/prompts.h"

#include <QStringList>
#include <QTemporaryDir>

class TDataModule1;

// A fresh work folder for one test; the settings file and accounts live there.
class TempWorkDir
{
public:
    TempWorkDir();
    ~TempWorkDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};

// Records what would have been shown and answers with preset values.
class RecordingPrompts : public Prompts
{
public:
    RecordingPrompts();
    ~RecordingPrompts() override;

    QStringList informations;
    QStringList errors;
    QStringList confirmations;
    QList<bool> confirmAnswers; // taken in order; false when used up
    QStringList fileAnswers; // for the file and folder choosers, in order
    QList<QUrl> openedUrls;

    void information(const QString &text, const QString &caption = QString()) override;
    void error(const QString &text) override;
    bool confirm(const QString &caption, const QString &text) override;
    QString openFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString folderName(const QString &caption, const QString &dir) override;
    bool openUrl(const QUrl &url) override;

private:
    QString nextFile();
    Prompts *m_previous;
};

namespace TestSupport {
// Creates a complete account file with the default records at path.
void createAccount(TDataModule1 &dm, const QString &path);
// The source and build folders (from the test's environment).
QString sourceDir();
QString binaryDir();
// Runs a program, waits, returns its exit code; output collected when asked.
int runProgram(const QString &program, const QStringList &args, QByteArray *out = nullptr, QByteArray *err = nullptr,
    const QStringList &extraEnv = {});
} // namespace TestSupport
