#pragma once

#include "core/prompts.h"
#include "store/drafts.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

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
    QStringList confirmCaptions;
    QList<bool> confirmAnswers; // taken in order; false when used up
    QStringList fileAnswers; // for the file and folder choosers, in order
    // For askText, in order; a null text cancels (as does running out).
    QStringList textAnswers;
    QStringList textLabels;
    QList<QUrl> openedUrls;
    bool browserOpens = true; // what openUrl answers
    // What each file or folder chooser was opened with, in order.
    struct FileDialog
    {
        QString caption;
        QString dir;
        QString filter;
    };
    QList<FileDialog> fileDialogs;
    // Answers to the print dialog, taken in order; cancelled when used up.
    QList<PrintChoice> printAnswers;
    // What each print dialog offered: its caption, page count and proposal.
    struct PrintDialog
    {
        QString caption;
        int pageCount = 0;
        PrintChoice offered;
    };
    QList<PrintDialog> printDialogs;

    void information(const QString &text, const QString &caption = QString()) override;
    void error(const QString &text) override;
    bool confirm(const QString &caption, const QString &text) override;
    QString openFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString folderName(const QString &caption, const QString &dir) override;
    bool openUrl(const QUrl &url) override;
    bool askText(const QString &caption, const QString &label, QString &text) override;
    bool choosePrint(const QString &caption, int pageCount, PrintChoice &choice) override;

private:
    QString nextFile(const QString &caption, const QString &dir, const QString &filter);
    Prompts *m_previous;
};

namespace TestSupport {
// A new account file with the default records, "a.db" in a fresh work folder.
struct TempAccount
{
    TempAccount();
    // Runs a statement on the account file.
    void exec(const QString &sql) const;

    TempWorkDir work;
    QString file;
};
// Creates a complete account file with the default records at path.
void createAccount(TDataModule1 &dm, const QString &path);
// An account file as made before the tables of issued checks: the nine
// tables and the default records only.
void createOlderAccount(TDataModule1 &dm, const QString &path);
// An account file of the older layout (no DBVersion, BankAccountNoSuf in
// place of BankAccountNoPost, no T115) holding one draft and one payer.
void createVersion1Account(const QString &path, bool withSuffixColumns = true);
// Overwrites a page in the middle of the table's rows with rubbish, as a
// failing disk would; false when the table has too few pages to pick one.
bool damageTable(const QString &path, const QString &table);
// Inserts a draft into T104; columns not given take plain sample values.
void insertDraft(const QString &path, int checkId, const QVariantMap &values = {});
// The draft insertDraft writes when given no values, as the store reads it.
Draft sampleDraft(int checkId);
// Every table's creation statement, and a table's rows as text, for comparisons.
QStringList schemaOf(const QString &path);
QStringList rowsOf(const QString &path, const QString &table);
// Expected texts write each blank as "·", since their number matters.
QString blanks(const char *text);
// A whole file's bytes (empty when unreadable), and writing them.
QByteArray readFile(const QString &path);
bool writeFile(const QString &path, const QByteArray &bytes);
// The source and build folders, as the build knew them.
QString sourceDir();
QString binaryDir();
// A file of the import and export tests' data folder, tests/exchange/data.
QString fixture(const char *name);
// Runs a program, waits, returns its exit code; output collected when asked.
int runProgram(const QString &program, const QStringList &args, QByteArray *out = nullptr, QByteArray *err = nullptr,
    const QStringList &extraEnv = {});

// While it lives, no file of this process, or of a program it starts, may
// grow past `bytes`: a write beyond fails as on a full disk (EFBIG; the
// signal that would end the process is ignored).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool ready() const { return m_ok; }

private:
    bool m_ok = false;
    quint64 m_previous = 0;
    void (*m_oldHandler)(int) = nullptr;
};

// A small tmpfs mounted on a folder (size as mount takes it, e.g. "96k")
// where this process may mount one (root with the right to mount); else
// ready() is false and the test skips. Unmounted when it goes.
class SmallFileSystem
{
public:
    SmallFileSystem(const QString &dir, const char *size);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;
    bool ready() const { return m_mounted; }
    // Makes the mounted file system read-only.
    bool makeReadOnly();

private:
    QString m_dir;
    bool m_mounted = false;
};

// Fills the file system of `folder` with a file of its own (".filler")
// until at most `bytes` stay free.
bool fillLeaving(const QString &folder, qint64 bytes);

// A folder where a new file finds only so much room, as on a full disk:
// with tmpfs, a small tmpfs of `size` (as mount takes it) that leaveRoom()
// fills up (ready() is false where this process may not mount one: skip);
// without, a plain folder, whose writer is to run under FileSizeLimit with
// the room leaveRoom() returns.
class FullFolder
{
public:
    FullFolder(const QString &dir, bool tmpfs, const char *size);
    bool ready() const { return m_ready; }
    // Call once the folder holds its older files. Returns the room left for
    // `bytes` (in whole pages on tmpfs), -1 when the tmpfs could not be filled.
    qint64 leaveRoom(qint64 bytes);

private:
    QString m_dir;
    std::unique_ptr<SmallFileSystem> m_disk;
    bool m_ready = false;
};

// Makes `target` a file that is no regular file, of the kind "fifo", "link"
// (to a FIFO named "fifo" beside it), "folder" (with a folder inside) or
// "device" (the device of /dev/null, made here so that no system file is ever
// at risk). False when it could not be made (a device needs the right to).
bool makeSpecialTarget(const QString &kind, const QString &target);

// The entries of a folder (hidden ones too), sorted; to see that nothing was left behind.
QStringList entriesOf(const QString &dir);
} // namespace TestSupport
