/*
 * Exercises copying an account file (backup, reminder backup, restore, duplicate) against real
 * database files in a temporary folder. A typical test builds a fixture holding an open account,
 * queues answers for the file dialog and the yes/no question, calls the operation, then checks the
 * outcome, the recorded messages and the folder listing. Answers must be queued before the call
 * that consumes them, and the recorded messages add up over a whole test. Listings and file bytes
 * taken beforehand show that a refused, cancelled or failed copy leaves nothing behind. Slots
 * ending in _data feed their rows to the slot of the same name.
 */
#include "../support/accountfixture.h"
#include "../support/testsupport.h"
#include "../support/version1account.h"
#include "exchange/accounts.h"
#include "exchange/backup.h"
#include "store/datamodule.h"
#include "store/settingsfile.h"

#include <QFileInfo>

#include <QtTest>
#include <memory>

using namespace TestSupport;
using namespace AccountFixture;

namespace {
// The date turns up in names as 2013-06-07 or 20130607 and the time as 1405. The 33 seconds appear
// in no name, so two restores under this clock get the same time stamp.
const QDateTime kNow(QDate(2013, 6, 7), QTime(14, 5, 33));

// The open account "Acme" with rows in every table; the clock stands at kNow.
struct Fixture : OpenAccount
{
    // The base class is built first, so the account already exists and is open when its tables are
    // filled here.
    Fixture()
    {
        // Rows in every table matter because comparing two empty tables would not show that a copy
        // had dropped one.
        fillEveryTable(account);
        Backup::setClock([] { return kNow; });
    }
    // The clock outlives the fixture, so it is taken back here; otherwise a later test that builds
    // no Fixture would still run with the fixed time.
    ~Fixture() { Backup::setClock(nullptr); }
};

// The drafts the register shows when the file is opened as the account.
QStringList registerOf(const QString &file)
{
    // A data module of its own, so the one under test keeps its current account. It goes out of
    // scope on return, before the caller lists the folder.
    TDataModule1 dm;
    // A refused file gives one marker row instead of an empty list, which keeps it apart from an
    // account without drafts.
    if (!dm.ChangAccounts(file))
        return { QStringLiteral("not an account") };
    CheckListModel *list = dm.dsMain();
    // Sorting by CheckID fixes the row order, so lists from two files can be compared row by row.
    list->setQuery(QString(), {}, QStringLiteral("CheckID"), QStringLiteral("asc"));
    list->open();
    QStringList rows;
    for (int r = 0; r < list->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->index(r, c).data().toString();
        // One string per draft keeps a failed comparison readable: the differing row is printed
        // with its cells separated by bars.
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}
} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared
// here. A slot with a _data partner runs once per row of that partner, each time from a fresh
// call, so nothing carries over in local variables. A new test must be declared here as a private
// slot or it will not run.
class TestBackup : public QObject
{
    Q_OBJECT
private slots:
    void backupHoldsEveryTable();
    void backupTwiceOnOneDay_data();
    void backupTwiceOnOneDay();
    void cancelledDialogChangesNothing();
    void refusedTargets_data();
    void refusedTargets();
    void existingTargetThatCannotBeReplaced();
    void failedCopyLeavesNoFile_data();
    void failedCopyLeavesNoFile();
    void reminderBackup();
    void restoreTwice();
    void restoreRefusesWhatIsNoAccount_data();
    void restoreRefusesWhatIsNoAccount();
    void restoreNames_data();
    void restoreNames();
    void duplicateAccount();
    void upgradedAccountIsCopiedWhole_data();
    void upgradedAccountIsCopiedWhole();
    void olderBackupIsRestoredUpgraded_data();
    void olderBackupIsRestoredUpgraded();
    void newerLayoutIsRefused_data();
    void newerLayoutIsRefused();
    void copiesAreTheOwnersOnly();
    void restoreUnderANameTooLong_data();
    void restoreUnderANameTooLong();
};

// Backs up once through the menu path and checks the dialog, the message, the copy's content, and
// that the open account and the settings stay as they were.
void TestBackup::backupHoldsEveryTable()
{
    Fixture f;
    const QByteArray settingsBefore = readFile(SettingsFile::path());
    f.prompts.fileAnswers << f.dbDir() + QStringLiteral("/Monday"); // the dialog's default extension
    // The answer "Monday" has no extension, so the copy is expected at Monday.db.
    QCOMPARE(Backup::backupCurrentAccount(f.dm), Backup::Outcome::Written);

    QCOMPARE(f.prompts.fileDialogs.size(), 1);
    QCOMPARE(f.prompts.fileDialogs.first().caption, QStringLiteral("Enter backup file name"));
    // The dialog starts at a full path, folder plus proposed name, so accepting it unchanged gives
    // a dated file beside the account.
    QCOMPARE(f.prompts.fileDialogs.first().dir, f.dbDir() + QStringLiteral("/QuillmoorDB_bk2013-06-07.db"));
    QCOMPARE(f.prompts.fileDialogs.first().filter, QStringLiteral("DB Format(*.db)"));
    QCOMPARE(f.prompts.informations, QStringList { QStringLiteral("Backup success!") });
    // Monday.db did not exist, so there was nothing to ask about replacing.
    QVERIFY(f.prompts.confirmations.isEmpty());

    const QString backup = f.dbDir() + QStringLiteral("/Monday.db");
    // Layout and rows are compared separately: equal rows alone would not reveal a table created
    // with other column types.
    QCOMPARE(schemaOf(backup), schemaOf(f.account));
    compareEveryTable(backup, f.account);
    // A fixed count backs up the comparison: the fixture's three drafts must really be there, not
    // merely be missing from both files alike.
    QCOMPARE(rowsOf(backup, QStringLiteral("T104")).size(), 3);
    QCOMPARE(registerOf(backup), registerOf(f.account));
    // Neither the open account nor the settings change.
    QCOMPARE(f.dm.currentFile(), f.account);
    QCOMPARE(readFile(SettingsFile::path()), settingsBefore);
    // The whole folder is listed, hidden names included, so a leftover temporary file would show
    // up. The one lock expected is that of the open account; registerOf has already closed
    // Monday.db.
    QCOMPARE(entriesOf(f.dbDir()),
        QStringList({ QStringLiteral(".Acme.db.lock"), QStringLiteral("Acme.db"), QStringLiteral("Monday.db"),
            QStringLiteral("settings.xml") }));
}

void TestBackup::backupTwiceOnOneDay_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("yes replaces") << true;
    QTest::newRow("no keeps the first") << false;
}

// Backs up to the same path twice with a draft added in between, so the two backups differ and it
// can be told which one is on disk.
void TestBackup::backupTwiceOnOneDay()
{
    QFETCH(bool, replace);
    Fixture f;
    const QString backup = f.dbDir() + QStringLiteral("/QuillmoorDB_bk2013-06-07.db");
    // One answer is used up per dialog, so the path is queued once for each backup.
    f.prompts.fileAnswers << backup << backup;
    QCOMPARE(Backup::backupCurrentAccount(f.dm), Backup::Outcome::Written);
    const QByteArray first = readFile(backup);
    // Raises the drafts from three to four. Without it a kept first backup and a fresh second one
    // would hold the same rows.
    insertDraft(f.account, 40);

    // Queued only now because the first backup meets no existing file and asks nothing. The single
    // caption and question expected below also prove that.
    f.prompts.confirmAnswers << replace;
    QCOMPARE(Backup::backupCurrentAccount(f.dm), replace ? Backup::Outcome::Written : Backup::Outcome::Cancelled);
    QCOMPARE(f.prompts.confirmCaptions, QStringList { QStringLiteral("Confirmation save") });
    QCOMPARE(f.prompts.confirmations, QStringList { QStringLiteral("The file already exist, are you sure replace?") });
    if (replace) {
        // The second backup stands alone: four drafts, not the first three again.
        compareEveryTable(backup, f.account);
        QCOMPARE(rowsOf(backup, QStringLiteral("T104")).size(), 4);
        // Messages accumulate over both backups: two successes make two, while a declined
        // replacement adds none to the first.
        QCOMPARE(f.prompts.informations.size(), 2);
    } else {
        // Declining must leave the first backup identical byte for byte, not merely with equal
        // rows.
        QCOMPARE(readFile(backup), first);
        QCOMPARE(f.prompts.informations.size(), 1);
    }
    QVERIFY(f.prompts.errors.isEmpty());
}

// With no file answer queued, each dialog ends as if the user had closed it. All four operations
// must then stop without a message and without touching the folder.
void TestBackup::cancelledDialogChangesNothing()
{
    Fixture f;
    const QStringList before = entriesOf(f.dbDir());
    QCOMPARE(Backup::backupCurrentAccount(f.dm), Backup::Outcome::Cancelled);
    QCOMPARE(Backup::backupFromReminder(f.dm), Backup::Outcome::Cancelled);
    QCOMPARE(Backup::restoreAccount(f.dm), Backup::Outcome::Cancelled);
    QVERIFY(!Accounts::duplicateAccount(f.dm));
    // One dialog per call shows that each operation got as far as asking and was not turned away
    // earlier.
    QCOMPARE(f.prompts.fileDialogs.size(), 4);
    QVERIFY(f.prompts.informations.isEmpty());
    QCOMPARE(entriesOf(f.dbDir()), before);
}

void TestBackup::refusedTargets_data()
{
    QTest::addColumn<QString>("target"); // relative to the database folder
    QTest::addColumn<QString>("message");
    QTest::newRow("the open account") << QStringLiteral("Acme.db") << QStringLiteral("is the file of the open account");
    // The path leads back to the account only while the folder "sub" exists, which is why the test
    // creates it. A plain comparison of path strings would not see that both name one file.
    QTest::newRow("the same through another spelling")
        << QStringLiteral("./sub/../Acme.db") << QStringLiteral("is the file of the open account");
    // Writing through the link would overwrite the open account itself, so the link has to be
    // recognised as that file.
    QTest::newRow("the same through a link")
        << QStringLiteral("link.db") << QStringLiteral("is the file of the open account");
    QTest::newRow("a folder") << QStringLiteral("folder.db") << QStringLiteral("is a folder, not a file");
}

// Tries each forbidden target with both backup and duplicate, which must give the same
// explanation.
void TestBackup::refusedTargets()
{
    QFETCH(QString, target);
    QFETCH(QString, message);
    Fixture f;
    QDir(f.dbDir()).mkdir(QStringLiteral("sub"));
    QDir(f.dbDir()).mkdir(QStringLiteral("folder.db"));
    QVERIFY(QFile::link(f.account, f.dbDir() + QStringLiteral("/link.db")));
    const QByteArray account = readFile(f.account);
    // Taken after the folders and the link are made, so the later comparison covers only what the
    // two calls do.
    const QStringList before = entriesOf(f.dbDir());

    // Joined as plain text on purpose: cleaning the path here would remove the "./sub/../" that
    // the second row is about.
    const QString path = f.dbDir() + QLatin1Char('/') + target;
    f.prompts.fileAnswers << path << path;
    // Yes is queued although no question is expected. If one were asked after all, the copy would
    // go ahead and the checks on the account below would notice.
    f.prompts.confirmAnswers << true << true;
    QCOMPARE(Backup::backupCurrentAccount(f.dm), Backup::Outcome::Refused);
    QVERIFY(!Accounts::duplicateAccount(f.dm));
    QCOMPARE(f.prompts.informations.size(), 2);
    for (const QString &shown : std::as_const(f.prompts.informations))
        QVERIFY2(shown.contains(message), qPrintable(shown));
    // Refused before any question, and nothing touched.
    QVERIFY(f.prompts.confirmations.isEmpty());
    QCOMPARE(readFile(f.account), account);
    QCOMPARE(entriesOf(f.dbDir()), before);
    // Opening the account again shows that it is still usable, beyond having unchanged bytes.
    QVERIFY(f.dm.ChangAccounts(f.account));
}

// Covers a target the user agrees to replace but which sits in a folder that cannot be written to.
void TestBackup::existingTargetThatCannotBeReplaced()
{
    Fixture f;
    const QString folder = f.work.file(QStringLiteral("locked"));
    // The old backup is handed over at construction because nothing can be added once the folder
    // is read-only.
    ReadOnlyFolder locked(folder, { { QStringLiteral("old.db"), QByteArray("the old backup") } });
    // Permission bits do not stop a process run as root, for example, so the test is skipped where
    // the folder cannot be made read-only.
    if (!locked.ready())
        QSKIP("this process can make no read-only folder");
    f.prompts.fileAnswers << folder + QStringLiteral("/old.db");
    f.prompts.confirmAnswers << true;
    QCOMPARE(Backup::backupCurrentAccount(f.dm), Backup::Outcome::Refused);
    // Unlike the targets in refusedTargets, this one is refused after the question: the user said
    // yes once and then learns why it cannot be done.
    QCOMPARE(f.prompts.confirmations.size(), 1);
    QCOMPARE(f.prompts.informations.size(), 1);
    QVERIFY2(f.prompts.informations.first().contains(QStringLiteral("cannot be replaced")),
        qPrintable(f.prompts.informations.first()));
    QVERIFY(f.prompts.informations.first().contains(QStringLiteral("Nothing was copied")));
    QCOMPARE(readFile(folder + QStringLiteral("/old.db")), QByteArray("the old backup"));
    // A copy is not allowed to leave a temporary file next to the old backup either.
    QCOMPARE(entriesOf(folder), QStringList { QStringLiteral("old.db") });
}

// Two ways to run out of room, crossed with the two entry points. Replacing an older backup is
// tried with the size limit and the menu path.
void TestBackup::failedCopyLeavesNoFile_data()
{
    QTest::addColumn<bool>("tmpfs"); // else a file size limit on this process
    QTest::addColumn<bool>("reminder");
    QTest::addColumn<bool>("existing"); // an older backup is being replaced
    QTest::newRow("size limit, menu") << false << false << false;
    QTest::newRow("size limit, reminder") << false << true << false;
    QTest::newRow("size limit, replacing") << false << false << true;
    QTest::newRow("full file system, menu") << true << false << false;
    QTest::newRow("full file system, reminder") << true << true << false;
}

// Makes the copy run out of room part way, then checks that the target folder looks as before and
// that the message fits the entry point.
void TestBackup::failedCopyLeavesNoFile()
{
    QFETCH(bool, tmpfs);
    QFETCH(bool, reminder);
    QFETCH(bool, existing);
    Fixture f;
    // The account must be clearly larger than the 96 KiB allowed below, or the copy would fit and
    // nothing would fail.
    addDrafts(f.account, 1500); // about half a megabyte
    const QString folder = f.work.file(QStringLiteral("target"));
    QVERIFY(QDir().mkpath(folder));
    // Declared outside the if so that the small file system stays in place until the test ends.
    std::unique_ptr<SmallFileSystem> small;
    if (tmpfs) {
        // Set up before the target file and the first listing, so that both belong to the small
        // file system and not to the folder beneath it.
        small = std::make_unique<SmallFileSystem>(folder, "96k");
        if (!small->ready())
            QSKIP("this process may not mount a file system");
    }
    const QString target = folder + QStringLiteral("/backup.db");
    if (existing)
        QVERIFY(writeFile(target, QByteArray("the old backup")));
    const QStringList before = entriesOf(folder);

    f.prompts.fileAnswers << target;
    f.prompts.confirmAnswers << true;
    Backup::Outcome outcome;
    {
        // In the tmpfs rows 1L << 40 bytes, one tebibyte, is no limit in practice, so the full
        // file system is what stops the copy. Otherwise a file may reach 96 * 1024 = 98304 bytes.
        // The inner block ends the limit before the checks and before the second attempt.
        FileSizeLimit limit(tmpfs ? 1L << 40 : 96 * 1024);
        QVERIFY(limit.ready());
        outcome = reminder ? Backup::backupFromReminder(f.dm) : Backup::backupCurrentAccount(f.dm);
    }
    QCOMPARE(outcome, Backup::Outcome::Failed);
    // The reminder reports failure with a short fixed sentence shown as information, while the
    // menu shows an error with the reason and the state of the target.
    if (reminder) {
        QCOMPARE(f.prompts.informations, QStringList { QStringLiteral("Backup finished fail!") });
        QVERIFY(f.prompts.errors.isEmpty());
    } else {
        QVERIFY(f.prompts.informations.isEmpty());
        QCOMPARE(f.prompts.errors.size(), 1);
        const QString &said = f.prompts.errors.first();
        QVERIFY2(said.startsWith(QStringLiteral("The copy could not be made: ")), qPrintable(said));
        // The wording depends on what was there before: an existing file is said to be unchanged,
        // and otherwise no file is said to be left.
        QVERIFY2(said.contains(existing ? QStringLiteral("The existing file %1 is unchanged.").arg(target)
                                        : QStringLiteral("No file was left at %1.").arg(target)),
            qPrintable(said));
    }
    // No half-written file, no temporary file, the old backup as it was.
    QCOMPARE(entriesOf(folder), before);
    if (existing)
        QCOMPARE(readFile(target), QByteArray("the old backup"));
    // The same backup succeeds once there is room.
    f.prompts.fileAnswers << target;
    f.prompts.confirmAnswers << true;
    // Left out for tmpfs rows, where the small file system is still in place and the copy would
    // run out of room again.
    if (!tmpfs) {
        QCOMPARE(Backup::backupCurrentAccount(f.dm), Backup::Outcome::Written);
        compareEveryTable(target, f.account);
    }
}

// The reminder offers the same proposed name and filter as the menu but reports success in its own
// words. The target lies outside the database folder and has a space in its name.
void TestBackup::reminderBackup()
{
    Fixture f;
    const QString target = f.work.file(QStringLiteral("usb/Acme backup.db"));
    QVERIFY(QDir().mkpath(f.work.file(QStringLiteral("usb"))));
    f.prompts.fileAnswers << target;
    QCOMPARE(Backup::backupFromReminder(f.dm), Backup::Outcome::Written);
    QCOMPARE(f.prompts.fileDialogs.first().dir, f.dbDir() + QStringLiteral("/QuillmoorDB_bk2013-06-07.db"));
    QCOMPARE(f.prompts.fileDialogs.first().filter, QStringLiteral("DB Format(*.db)"));
    QCOMPARE(f.prompts.informations, QStringList { QStringLiteral("Backup finished successfully!") });
    compareEveryTable(target, f.account);
}

// Restores one file three times within the same minute, so each run meets the names left by the
// earlier ones.
void TestBackup::restoreTwice()
{
    Fixture f;
    const QString usb = f.work.file(QStringLiteral("usb"));
    QVERIFY(QDir().mkpath(usb));
    const QString chosen = usb + QStringLiteral("/Harbour.db");
    QVERIFY(QFile::copy(f.account, chosen));
    const QByteArray settingsBefore = readFile(SettingsFile::path());

    f.prompts.fileAnswers << chosen << chosen << chosen;
    // The first run finds Harbour.db free, the second finds it taken and adds the time stamp, and
    // the third finds that name taken too and adds _2.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(Backup::restoreAccount(f.dm), Backup::Outcome::Written);
    QCOMPARE(f.prompts.fileDialogs.first().caption, QStringLiteral("Select file"));
    QCOMPARE(f.prompts.fileDialogs.first().dir, f.dbDir());
    QCOMPARE(f.prompts.fileDialogs.first().filter, QStringLiteral("Databases Format(*.db)"));
    QCOMPARE(f.prompts.informations,
        QStringList({
            QStringLiteral("The database Harbour.db has been restored successfully."),
            QStringLiteral("The file Harbour.db already exists. Quillmoor has restored the database with the new name "
                           "Harbour_restore20130607_1405.db."),
            // The same minute again: a counter after the time, never rows added to the earlier copy.
            QStringLiteral("The file Harbour.db already exists. Quillmoor has restored the database with the new name "
                           "Harbour_restore20130607_1405_2.db."),
        }));
    for (const char *name : { "Harbour.db", "Harbour_restore20130607_1405.db", "Harbour_restore20130607_1405_2.db" })
        compareEveryTable(f.dbDir() + QLatin1Char('/') + QLatin1String(name), f.account);
    // The restored accounts are listed; the open account and the settings stay.
    QStringList listed = Accounts::GetFileNames(f.dbDir(), QStringLiteral("*.db"), f.dm.currentFile());
    // Sorted so that the check does not depend on the order in which the folder is read. Acme is
    // absent from the expected names because the current file is passed as the one to leave out.
    listed.sort();
    QCOMPARE(listed,
        QStringList({ QStringLiteral("Harbour"), QStringLiteral("Harbour_restore20130607_1405"),
            QStringLiteral("Harbour_restore20130607_1405_2") }));
    QCOMPARE(f.dm.currentFile(), f.account);
    QCOMPARE(readFile(SettingsFile::path()), settingsBefore);
}

// Each row pairs a kind of unusable file with a part of the message that names its own cause, so a
// refusal for some other reason does not pass.
void TestBackup::restoreRefusesWhatIsNoAccount_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("not a database") << QByteArray("text") << QStringLiteral("file is not a database");
    QTest::newRow("a database without the tables")
        << QByteArray("partial") << QStringLiteral("Other.db is a damaged version-1 account: it lacks the column");
    QTest::newRow("missing") << QByteArray("missing") << QStringLiteral("is not a file");
    QTest::newRow("hidden name") << QByteArray("hidden") << QStringLiteral("must not start with");
}

// Prepares the chosen file according to its kind and expects a failure with one error and no new
// file in the database folder.
void TestBackup::restoreRefusesWhatIsNoAccount()
{
    QFETCH(QByteArray, kind);
    QFETCH(QString, said);
    Fixture f;
    const QString usb = f.work.file(QStringLiteral("usb"));
    QVERIFY(QDir().mkpath(usb));
    // The kind "missing" has no branch below: the path is chosen but the file is never created.
    QString chosen = usb + QStringLiteral("/Other.db");
    if (kind == "text") {
        QVERIFY(writeFile(chosen, QByteArray(5000, 'x')));
    } else if (kind == "partial") {
        // The connection closes at the end of this branch, so the restore meets a finished file
        // that is a valid database without the account's tables.
        Database db(chosen, Database::Open::CreateIfMissing);
        db.exec(QStringLiteral("create table T100 (ID INTEGER, PayeeName VARCHAR(255))"));
        db.exec(QStringLiteral("insert into T100 values (1, 'x')"));
    } else if (kind == "hidden") {
        chosen = usb + QStringLiteral("/.Other.db");
        // The content is a good account, so the leading dot in the name is the only thing left to
        // refuse.
        QVERIFY(QFile::copy(f.account, chosen));
    }
    const QStringList before = entriesOf(f.dbDir());
    f.prompts.fileAnswers << chosen;
    QCOMPARE(Backup::restoreAccount(f.dm), Backup::Outcome::Failed);
    QCOMPARE(f.prompts.errors.size(), 1);
    QVERIFY2(f.prompts.errors.first().contains(said), qPrintable(f.prompts.errors.first()));
    QVERIFY(f.prompts.informations.isEmpty());
    QCOMPARE(entriesOf(f.dbDir()), before);
}

void TestBackup::restoreNames_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free") << QStringList() << QStringLiteral("Acme.db") << QStringLiteral("Acme.db");
    QTest::newRow("taken") << QStringList { QStringLiteral("Acme.db") } << QStringLiteral("Acme.db")
                           << QStringLiteral("Acme_restore20130607_1405.db");
    // The counter starts at 2 and goes up until a name is free: the plain stamp and _2 are taken
    // here, which leaves _3.
    QTest::newRow("taken twice") << QStringList { QStringLiteral("Acme.db"),
        QStringLiteral("Acme_restore20130607_1405.db"), QStringLiteral("Acme_restore20130607_1405_2.db") }
                                 << QStringLiteral("Acme.db") << QStringLiteral("Acme_restore20130607_1405_3.db");
    // The stamp goes in front of the last extension only, so the first dot stays part of the base
    // name.
    QTest::newRow("dots in the name") << QStringList { QStringLiteral("my.books.db") } << QStringLiteral("my.books.db")
                                      << QStringLiteral("my.books_restore20130607_1405.db");
    QTest::newRow("no extension") << QStringList { QStringLiteral("Acme") } << QStringLiteral("Acme")
                                  << QStringLiteral("Acme_restore20130607_1405");
}

// Checks the choice of a name by itself, without an account or a copy. The time is passed in, so
// no clock has to be set.
void TestBackup::restoreNames()
{
    QFETCH(QStringList, present);
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    // One byte is enough content, since the expected names follow from which files exist and not
    // from what they hold.
    for (const QString &name : std::as_const(present))
        QVERIFY(writeFile(dir.filePath(name), "x"));
    QCOMPARE(Backup::restoreName(dir.path(), chosen, kNow), expected);
    QCOMPARE(Backup::proposedName(kNow.date()), QStringLiteral("QuillmoorDB_bk2013-06-07.db"));
}

// Duplicates onto an existing file twice, first declining and then agreeing to replace it.
void TestBackup::duplicateAccount()
{
    Fixture f;
    const QString copy = f.dbDir() + QStringLiteral("/Acme Two.db");
    // Not a database at all, so an unchanged file is easy to tell from a finished copy.
    QVERIFY(writeFile(copy, QByteArray("an older file")));
    f.prompts.fileAnswers << copy << copy;
    f.prompts.confirmAnswers << false << true;
    // "No" leaves both files as they were.
    QVERIFY(!Accounts::duplicateAccount(f.dm));
    QCOMPARE(readFile(copy), QByteArray("an older file"));
    QVERIFY(Accounts::duplicateAccount(f.dm));

    QCOMPARE(f.prompts.fileDialogs.first().caption, QStringLiteral("Duplicate Account"));
    QCOMPARE(f.prompts.fileDialogs.first().dir, f.dbDir());
    QCOMPARE(f.prompts.fileDialogs.first().filter, QStringLiteral("DB Format(*.db)"));
    QCOMPARE(f.prompts.confirmations.size(), 2);
    // One message for two calls: the declined one reports nothing.
    QCOMPARE(f.prompts.informations, QStringList { QStringLiteral("Duplicate success!") });
    compareEveryTable(copy, f.account);
    // The copy is an account of its own; the original stays open.
    QCOMPARE(Accounts::GetFileNames(f.dbDir(), QStringLiteral("*.db"), f.dm.currentFile()),
        QStringList { QStringLiteral("Acme Two") });
    QCOMPARE(f.dm.AccountName(), QStringLiteral("Acme"));
}

void TestBackup::upgradedAccountIsCopiedWhole_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("backup") << QStringLiteral("backup");
    QTest::newRow("reminder's backup") << QStringLiteral("reminder");
    QTest::newRow("duplicate") << QStringLiteral("duplicate");
    QTest::newRow("restore of the upgraded file") << QStringLiteral("restore");
}

// Opens a version-1 account, which upgrades it in place, and then copies it in each of four ways.
// The copy must match the upgraded state, both in layout and in rows.
void TestBackup::upgradedAccountIsCopiedWhole()
{
    QFETCH(QString, how);
    TempWorkDir work;
    RecordingPrompts prompts;
    // The Fixture is not used here because the account has to start in the old layout, so settings
    // and data module are set up by hand.
    SettingsFile::createIfMissing();
    TDataModule1 dm;
    const QString account = dm.accountFile(QStringLiteral("Old"));
    Version1Account::create(account);
    // This call performs the upgrade; everything below copies the file as it stands afterwards.
    QVERIFY(dm.ChangAccounts(account));
    const QString copy = dm.GetDBDir() + QStringLiteral("/Copy.db");
    prompts.fileAnswers << copy;
    if (how == QLatin1String("backup")) {
        QCOMPARE(Backup::backupCurrentAccount(dm), Backup::Outcome::Written);
    } else if (how == QLatin1String("reminder")) {
        QCOMPARE(Backup::backupFromReminder(dm), Backup::Outcome::Written);
    } else if (how == QLatin1String("duplicate")) {
        QVERIFY(Accounts::duplicateAccount(dm));
    } else {
        // The restore case passes the path to restoreFile directly, so no dialog opens and the
        // queued answer stays unused. The source is itself named Copy.db, which makes the result
        // land at the same path as in the other cases.
        const QString usb = work.file(QStringLiteral("usb"));
        QVERIFY(QDir().mkpath(usb));
        QVERIFY(QFile::copy(account, usb + QStringLiteral("/Copy.db")));
        QCOMPARE(Backup::restoreFile(dm, usb + QStringLiteral("/Copy.db")).file, copy);
    }
    QVERIFY2(prompts.errors.isEmpty(), qPrintable(prompts.errors.join(QLatin1Char('\n'))));

    // The copy is an account of the current layout holding every row of the upgraded one.
    QStringList layout;
    // Collects the expected layout and compares rows in one pass. The order counts: account tables
    // come first and the tables of issued checks after them, as schemaOf is expected to return
    // them.
    for (const auto &t : expectedAccountTables()) {
        layout << t.second;
        QCOMPARE(Version1Account::rowsByCurrentColumns(copy, t.first),
            Version1Account::rowsByCurrentColumns(account, t.first));
    }
    // Opening the upgraded account gave it the tables of issued checks too.
    for (const auto &t : expectedIssuedTables())
        layout << t.second;
    QCOMPARE(schemaOf(copy), layout);
    QCOMPARE(rowsOf(copy, QStringLiteral("T104")).size(), 3);
    Database db(copy);
    const Row settings = db.select(QStringLiteral("select * from T100")).first();
    // Both settings are checked by value, since comparing the copy with the account would not
    // notice a step that the upgrade had missed in both.
    QCOMPARE(settings.text(QStringLiteral("DBVersion")), QStringLiteral("2"));
    QCOMPARE(settings.text(QStringLiteral("BankAccountNoPost")), QStringLiteral("DC"));
    // A second module opens the copy while the first still holds the original, so the copy must
    // not depend on it.
    TDataModule1 other;
    QVERIFY(other.ChangAccounts(copy));
}

void TestBackup::olderBackupIsRestoredUpgraded_data()
{
    QTest::addColumn<bool>("withMappings");
    QTest::newRow("without T115") << false;
    QTest::newRow("with T115") << true;
}

// Restores a version-1 file that was never opened and expects the result to equal what opening an
// identical file produces.
void TestBackup::olderBackupIsRestoredUpgraded()
{
    QFETCH(bool, withMappings);
    Fixture f;
    const QString usb = f.work.file(QStringLiteral("usb"));
    QVERIFY(QDir().mkpath(usb));
    const QString chosen = usb + QStringLiteral("/Old.db");
    Version1Account::create(chosen, withMappings);
    // Kept to prove at the end that the upgrade worked on the restored copy and not on the user's
    // own file.
    const QByteArray chosenBefore = readFile(chosen);
    // What opening the older file makes of it.
    const QString opened = f.work.file(QStringLiteral("opened.db"));
    // A twin made with the same arguments serves as the reference. It is opened, and so upgraded,
    // separately from the file being restored.
    Version1Account::create(opened, withMappings);
    // The unnamed data module is destroyed at the end of the statement, so the twin is closed
    // again before its rows are read.
    QVERIFY(TDataModule1().ChangAccounts(opened));

    f.prompts.fileAnswers << chosen;
    QCOMPARE(Backup::restoreAccount(f.dm), Backup::Outcome::Written);
    QCOMPARE(
        f.prompts.informations, QStringList { QStringLiteral("The database Old.db has been restored successfully.") });
    const QString restored = f.dbDir() + QStringLiteral("/Old.db");
    for (const auto &t : expectedAccountTables())
        QCOMPARE(Version1Account::rowsByCurrentColumns(restored, t.first),
            Version1Account::rowsByCurrentColumns(opened, t.first));
    // Two mappings must survive when the old file had them; without them the upgraded T115 is
    // expected to be empty.
    QCOMPARE(rowsOf(restored, QStringLiteral("T115")).size(), withMappings ? 2 : 0);
    // The on-us suffixes arrive where the current layout keeps them.
    Database db(restored);
    QStringList suffixes;
    // Ordering by rowid ties each suffix to its draft. The third draft has none and must come out
    // empty, not with a neighbour's value.
    for (const Row &r : db.select(QStringLiteral("select BankAccountNoPost from T104 order by rowid")))
        suffixes << r.text(QStringLiteral("BankAccountNoPost"));
    QCOMPARE(suffixes, QStringList({ QStringLiteral("C"), QStringLiteral("DD"), QString() }));
    QCOMPARE(db.select(QStringLiteral("select DBVersion, BankAccountNoPost from T100"))
                 .first()
                 .text(QStringLiteral("BankAccountNoPost")),
        QStringLiteral("DC"));
    // It opens as it is, and the file chosen is left as it was.
    const QStringList schema = schemaOf(restored);
    QVERIFY(TDataModule1().ChangAccounts(restored));
    // Opening would upgrade an old layout, so an unchanged schema shows that the restore had
    // already finished the upgrade.
    QCOMPARE(schemaOf(restored), schema);
    QCOMPARE(readFile(chosen), chosenBefore);
    QCOMPARE(entriesOf(usb), QStringList { QStringLiteral("Old.db") });
}

// An unknown column and an unknown table are each tried with both operations. The message must
// name the item found, not just say that the file is unsuitable.
void TestBackup::newerLayoutIsRefused_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("restore");
    QTest::addColumn<QString>("said");
    const QString column = QStringLiteral("alter table T104 add Cleared VARCHAR(2)");
    const QString table = QStringLiteral("create table T300 (ID INTEGER, Sent VARCHAR(20))");
    const QString saidColumn = QStringLiteral("holds the column Cleared in its table T104, which this version");
    const QString saidTable = QStringLiteral("holds the table T300, which this version");
    QTest::newRow("a column, backup") << column << false << saidColumn;
    QTest::newRow("a column, restore") << column << true << saidColumn;
    QTest::newRow("a table, backup") << table << false << saidTable;
    QTest::newRow("a table, restore") << table << true << saidTable;
}

// Adds something the current layout does not know and expects the copy to fail instead of silently
// leaving that data out.
void TestBackup::newerLayoutIsRefused()
{
    QFETCH(QString, change);
    QFETCH(bool, restore);
    QFETCH(QString, said);
    Fixture f;
    const QString usb = f.work.file(QStringLiteral("usb"));
    QVERIFY(QDir().mkpath(usb));
    // For a backup the open account's own file is altered, through a second connection. For a
    // restore a copy is altered, so the open account stays ordinary.
    QString newer = f.account;
    if (restore) {
        newer = usb + QStringLiteral("/Newer.db");
        QVERIFY(QFile::copy(f.account, newer));
    }
    {
        // The inner block closes this connection before the operation under test reads the file.
        Database db(newer);
        db.exec(change);
    }
    const QStringList before = entriesOf(f.dbDir());
    Backup::Outcome outcome;
    if (restore) {
        f.prompts.fileAnswers << newer;
        outcome = Backup::restoreAccount(f.dm);
    } else {
        f.prompts.fileAnswers << usb + QStringLiteral("/copy.db");
        outcome = Backup::backupCurrentAccount(f.dm);
    }
    QCOMPARE(outcome, Backup::Outcome::Failed);
    QCOMPARE(f.prompts.errors.size(), 1);
    QVERIFY2(f.prompts.errors.first().contains(said), qPrintable(f.prompts.errors.first()));
    QVERIFY(f.prompts.informations.isEmpty());
    QCOMPARE(entriesOf(f.dbDir()), before);
    // The folder usb is the target of the backup and the source of the restore: it must end up
    // empty in the first case and hold just the chosen file in the second.
    QCOMPARE(entriesOf(usb), restore ? QStringList { QStringLiteral("Newer.db") } : QStringList());
}

// Checks that new copies can be read and written by their owner alone, whichever operation made
// them, and that replacing a file does not alter its rights.
void TestBackup::copiesAreTheOwnersOnly()
{
#ifdef Q_OS_LINUX
    Fixture f;
    // With this mask a file created with mode 0666 would become 0644, readable by everyone.
    // Owner-only rights can therefore not be a side effect of a strict mask in the environment.
    // The old mask is kept to be put back after the copies.
    const mode_t mask = ::umask(022);
    const QString usb = f.work.file(QStringLiteral("usb"));
    QVERIFY(QDir().mkpath(usb));
    const QString chosen = usb + QStringLiteral("/Harbour.db");
    QVERIFY(QFile::copy(f.account, chosen));
    const QString older = f.dbDir() + QStringLiteral("/older.db");
    QVERIFY(writeFile(older, "an older backup"));
    // Set explicitly to 0644 so that rights kept by a replacement differ from the 0600 expected of
    // a new copy.
    QVERIFY(QFile::setPermissions(older, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    // The answers are used in the order of the four calls below: backup, duplicate, restore, then
    // a backup onto the older file. Only that last target exists already, hence the single yes.
    f.prompts.fileAnswers << f.dbDir() + QStringLiteral("/backup.db") << f.dbDir() + QStringLiteral("/twin.db")
                          << chosen << older;
    f.prompts.confirmAnswers << true;
    QCOMPARE(Backup::backupCurrentAccount(f.dm), Backup::Outcome::Written);
    QVERIFY(Accounts::duplicateAccount(f.dm));
    QCOMPARE(Backup::restoreAccount(f.dm), Backup::Outcome::Written);
    QCOMPARE(Backup::backupCurrentAccount(f.dm), Backup::Outcome::Written);
    ::umask(mask);
    const auto rights = [](const QString &file) {
        // Qt also reports what the current user may do, in separate User flags. They are masked
        // out so that only the owner, group and other bits are compared.
        return QFile::permissions(file) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    };
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;
    for (const char *name : { "backup.db", "twin.db", "Harbour.db" })
        QCOMPARE(rights(f.dbDir() + QLatin1Char('/') + QLatin1String(name)), owner);
    // A file that is replaced keeps its rights.
    QCOMPARE(rights(older), owner | QFile::ReadGroup | QFile::ReadOther);
    compareEveryTable(older, f.account);
#else
    QSKIP("access rights are tested on Linux");
#endif
}

// The first name has 240 + 3 = 243 bytes, over the 230 allowed. The second has 222 + 3 = 225 and
// would fit, but it is taken, and "_restore20130607_1405" adds 21 bytes, which makes 246.
void TestBackup::restoreUnderANameTooLong_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("said");
    QTest::newRow("its own name") << 240 << false
                                  << QStringLiteral("cannot be used: name too long. With \".db\" it may have at most "
                                                    "230 bytes in this folder.");
    QTest::newRow("its \"_restore\" name")
        << 222 << true << QStringLiteral("name too long: a file name there may have");
}

// Restores a good account whose name is too long for the database folder, and expects one error
// and an unchanged folder.
void TestBackup::restoreUnderANameTooLong()
{
    QFETCH(int, length);
    QFETCH(bool, taken);
    QFETCH(QString, said);
    Fixture f;
    // A letter that takes one byte in UTF-8 makes the length in characters equal to the length in
    // bytes, which is what the limit counts.
    const QString name = QString(length, QLatin1Char('r')) + QStringLiteral(".db");
    const QString usb = f.work.file(QStringLiteral("usb"));
    QVERIFY(QDir().mkpath(usb));
    QVERIFY(QFile::copy(f.account, usb + QLatin1Char('/') + name));
    // The occupied name forces the restore to build the longer "_restore" name; the content of
    // this file plays no part.
    if (taken)
        QVERIFY(writeFile(f.dbDir() + QLatin1Char('/') + name, "taken"));
    const QStringList before = entriesOf(f.dbDir());
    f.prompts.fileAnswers << usb + QLatin1Char('/') + name;
    QCOMPARE(Backup::restoreAccount(f.dm), Backup::Outcome::Failed);
    QCOMPARE(f.prompts.errors.size(), 1);
    QVERIFY2(f.prompts.errors.first().contains(said), qPrintable(f.prompts.errors.first()));
    QCOMPARE(entriesOf(f.dbDir()), before);
}

// Generates a main function with a QCoreApplication only. No window is needed, since the dialogs
// are answered from the queues. The moc include that follows is required because the Q_OBJECT
// class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
