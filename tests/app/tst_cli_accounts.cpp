/*
 * Runs the built program as a separate process on a temporary work folder and checks its account
 * commands by exit code, by both output streams and by what is on disk afterwards. Most tests
 * begin with the init command, which makes settings.xml and the Brackenfold account there, then
 * pass further commands through quillmoor() and read the files back. Because a run is a new
 * process, what one command leaves for the next is in the folder alone. Refusals are checked with
 * snapshots: bytes or folder entries taken before the command must be the same after it. Some
 * tests also use the program's own classes in this process, to hold an account open or to delete
 * one that another process holds.
 */
#include "../support/accountfixture.h"
#include "../support/expectedschema.h"
#include "../support/testsupport.h"
#include "exchange/accounts.h"
#include "store/accountlock.h"
#include "store/database.h"
#include "store/datamodule.h"
#include "store/settingsfile.h"

#include <QFile>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

using namespace TestSupport;

namespace {
// What one finished run gave. The tests expect 0 for success, 1 for a command that was refused or
// failed and 2 for a wrong command line.
struct Result
{
    // -1 is none of the expected exit codes, so a Result that was not filled in cannot pass for a
    // success.
    int code = -1;
    QString out;
    QString err;
};

// Runs the program in the work folder dir.
Result quillmoor(const QString &dir, const QStringList &args)
{
    QByteArray out;
    QByteArray err;
    Result r;
    // --work-dir goes in front of the command, so the run uses dir whatever the environment or the
    // executable's folder would have given.
    r.code = runProgram(
        QStringLiteral(QUILLMOOR_BIN), QStringList { QStringLiteral("--work-dir"), dir } + args, &out, &err);
    r.out = QString::fromUtf8(out);
    r.err = QString::fromUtf8(err);
    return r;
}

// Cuts the text out of the raw XML instead of asking SettingsFile, so the check does not lean on
// the code that wrote the file. The first <name> counts, entities are not decoded, and an element
// written as <name/> reads as missing.
QString setting(const QString &dir, const QString &name)
{
    const QString xml = QString::fromUtf8(readFile(dir + QStringLiteral("/settings.xml")));
    const QString open = QLatin1Char('<') + name + QLatin1Char('>');
    const int from = xml.indexOf(open);
    // A marker instead of an empty text, so that an absent element and an empty one look different
    // in a failed comparison.
    if (from < 0)
        return QStringLiteral("<missing>");
    const int to = xml.indexOf(QStringLiteral("</") + name, from);
    // For "<A>xy</A>" from is 0, the opening tag is 3 long and to is 5, so mid(3, 2) gives "xy".
    return xml.mid(from + open.size(), to - from - open.size());
}

// One line on stderr starting "quillmoor:" and holding the text; nothing on stdout.
bool failedSaying(const Result &r, int code, const QString &text)
{
    const QStringList lines = r.err.trimmed().split(QLatin1Char('\n'));
    // The prefix and the text must both stand in the first line; later lines are not looked at.
    const bool ok = r.code == code && r.out.isEmpty() && !lines.isEmpty()
        && lines.first().startsWith(QStringLiteral("quillmoor: ")) && lines.first().contains(text);
    // QVERIFY around this call would report no more than a false result, so what the run really
    // gave is printed here.
    if (!ok)
        qWarning("exit %d, stdout %s, stderr %s", r.code, qPrintable(r.out), qPrintable(r.err));
    return ok;
}
} // namespace

// Each test makes its own QTemporaryDir, so none depends on the accounts or settings of another. A
// slot whose name ends in _data supplies the rows with which the slot of the same name without
// that ending is run, once for each row.
class TestCliAccounts : public QObject
{
    Q_OBJECT
private slots:
    void newAccount();
    void newAccountRefused_data();
    void newAccountRefused();
    void selectAndList();
    void selectRefused_data();
    void selectRefused();
    void backup();
    void backupRefused();
    void restoreTwice();
    void restoresAtOnce();
    void openAccountIsNeitherReplacedNorDeleted();
    void damagedAccountIsRefused();
    void killedBackupLeavesNothingAfterTheNextStart();
    void filesAreTheOwnersOnly_data();
    void filesAreTheOwnersOnly();
    void usageErrors_data();
    void usageErrors();
};

// The name is given with blanks around it and must come out trimmed in the file name, in the
// printed path and in the settings.
void TestCliAccounts::newAccount()
{
    QTemporaryDir dir;
    const Result r = quillmoor(dir.path(), { QStringLiteral("new-account"), QStringLiteral("  Harbour Books ") });
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, QString());
    const QString file = dir.filePath(QStringLiteral("Harbour Books.db"));
    QCOMPARE(r.out, file + QLatin1Char('\n'));
    QCOMPARE(setting(dir.path(), QStringLiteral("DefaultDatabase")), QStringLiteral("Harbour Books"));
    // Just the number of entries is compared here, not the tables' columns.
    QCOMPARE(schemaOf(file).size(), expectedAllTables().size());
    // A new account is not empty: T200 holds the layout fields and T100 the one settings row that
    // the check setup reads and updates.
    QCOMPARE(rowsOf(file, QStringLiteral("T200")).size(), 38);
    QCOMPARE(rowsOf(file, QStringLiteral("T100")).size(), 1);
    // The next start opens it.
    const Result init = quillmoor(dir.path(), { QStringLiteral("init") });
    QCOMPARE(init.out, file + QLatin1Char('\n'));
}

// Names that must be refused with exit code 1 and no trace on disk. "exists" relies on the account
// that init makes under that name.
void TestCliAccounts::newAccountRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("exists") << QStringLiteral("Brackenfold")
                            << QStringLiteral("The database for Brackenfold.db exists, Please open it for editing.");
    // Two blanks rather than an empty argument: the name has characters as typed and becomes empty
    // through trimming.
    QTest::newRow("blank") << QStringLiteral("  ") << QStringLiteral("Account is not blank.");
    QTest::newRow("outside") << QStringLiteral("../escape") << QStringLiteral("must not contain \"/\"");
    QTest::newRow("hidden") << QStringLiteral(".secret") << QStringLiteral("must not start with \".\"");
}

// The snapshots are taken between init and the refused command, so the files that init makes
// belong to the expected state.
void TestCliAccounts::newAccountRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    // The work folder lies one level down, so a file made for "../escape" would land in parent,
    // where the second list of entries shows it.
    QTemporaryDir parent;
    const QString dir = parent.filePath(QStringLiteral("work"));
    // The test does not create the folder "work" itself; init has to succeed without it.
    QCOMPARE(quillmoor(dir, { QStringLiteral("init") }).code, 0);
    const QStringList inside = TestSupport::entriesOf(dir);
    const QStringList above = TestSupport::entriesOf(parent.path());
    const QByteArray settings = readFile(dir + QStringLiteral("/settings.xml"));
    QVERIFY(failedSaying(quillmoor(dir, { QStringLiteral("new-account"), name }), 1, message));
    QCOMPARE(TestSupport::entriesOf(dir), inside);
    QCOMPARE(TestSupport::entriesOf(parent.path()), above);
    QCOMPARE(readFile(dir + QStringLiteral("/settings.xml")), settings);
}

// Follows the current account through the settings: new-account makes the new one current,
// select-account switches to another, and with --dir it also moves the folder that the accounts
// command lists.
void TestCliAccounts::selectAndList()
{
    QTemporaryDir dir;
    QCOMPARE(quillmoor(dir.path(), { QStringLiteral("init") }).code, 0);
    QCOMPARE(quillmoor(dir.path(), { QStringLiteral("new-account"), QStringLiteral("Acme") }).code, 0);
    Result r = quillmoor(dir.path(), { QStringLiteral("accounts") });
    QCOMPARE(r.code, 0);
    // The star marks the account that the settings name. The order of the list does not depend on
    // it: after the switch below the same two names come in the same order.
    QCOMPARE(r.out, QStringLiteral("* Acme\n  Brackenfold\n"));

    r = quillmoor(dir.path(), { QStringLiteral("select-account"), QStringLiteral("Brackenfold") });
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, dir.filePath(QStringLiteral("Brackenfold.db")) + QLatin1Char('\n'));
    QCOMPARE(setting(dir.path(), QStringLiteral("DefaultDatabase")), QStringLiteral("Brackenfold"));
    QCOMPARE(quillmoor(dir.path(), { QStringLiteral("accounts") }).out, QStringLiteral("  Acme\n* Brackenfold\n"));

    // Another folder becomes the database folder.
    const QString other = dir.filePath(QStringLiteral("other books"));
    QVERIFY(QDir().mkpath(other));
    // A plain copy of an account file is an account in its own right and takes its name from the
    // file: Acme.db copied to Ledger.db is the account Ledger.
    QVERIFY(QFile::copy(dir.filePath(QStringLiteral("Acme.db")), other + QStringLiteral("/Ledger.db")));
    // The folder is given with a trailing "/", which must neither reach the settings nor appear
    // twice in the printed path.
    r = quillmoor(dir.path(),
        { QStringLiteral("select-account"), QStringLiteral("Ledger"), QStringLiteral("--dir"),
            other + QLatin1Char('/') });
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, other + QStringLiteral("/Ledger.db\n"));
    QCOMPARE(setting(dir.path(), QStringLiteral("DatabaseDir")), other);
    QCOMPARE(setting(dir.path(), QStringLiteral("DefaultDatabase")), QStringLiteral("Ledger"));
    // Acme and Brackenfold drop out of the list because it covers the database folder and not the
    // work folder. init then opens Ledger, so the choice outlives the run that made it.
    QCOMPARE(quillmoor(dir.path(), { QStringLiteral("accounts") }).out, QStringLiteral("* Ledger\n"));
    QCOMPARE(quillmoor(dir.path(), { QStringLiteral("init") }).out, other + QStringLiteral("/Ledger.db\n"));
}

// args is what follows select-account. %DIR% stands for the temporary folder, whose path is not
// known until the test runs. Foreign and Text are files that selectRefused() creates.
void TestCliAccounts::selectRefused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing folder") << QStringList { "Acme", "--dir", "%DIR%/nowhere" }
                                    << QStringLiteral("The folder that you input is not exist.");
    QTest::newRow("no such account") << QStringList { "Nobody" } << QStringLiteral("There is no account Nobody in");
    QTest::newRow("not an account") << QStringList { "Foreign" }
                                    << QStringLiteral("The database file you selected is not for Quillmoor.");
    // This is SQLite's own wording for a file whose content is not a database, passed on in the
    // program's message.
    QTest::newRow("not a database") << QStringList { "Text" } << QStringLiteral("file is not a database");
    QTest::newRow("outside") << QStringList { "../Acme" } << QStringLiteral("must not contain");
}

// The settings must keep their bytes, so that after a refusal the next start still opens the
// account that was current before.
void TestCliAccounts::selectRefused()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QCOMPARE(quillmoor(dir.path(), { QStringLiteral("init") }).code, 0);
    {
        // T100 exists in this file but has just an ID column, so a table of that name is not
        // enough to make a file an account. The block closes the connection before the program
        // opens the file.
        Database db(dir.filePath(QStringLiteral("Foreign.db")), Database::Open::CreateIfMissing);
        db.exec(QStringLiteral("create table T100 (ID INTEGER)"));
    }
    // The content has to be the reason for the refusal: an empty file would not do, because SQLite
    // takes one for a new, empty database.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("Text.db")), QByteArray(3000, 't')));
    args.replaceInStrings(QStringLiteral("%DIR%"), dir.path());
    const QByteArray settings = readFile(dir.filePath(QStringLiteral("settings.xml")));
    QVERIFY(failedSaying(quillmoor(dir.path(), QStringList { QStringLiteral("select-account") } + args), 1, message));
    QCOMPARE(readFile(dir.filePath(QStringLiteral("settings.xml"))), settings);
}

// Goes through a first copy, a refusal because the target exists, and a replacement with
// --replace. The order matters, as the later steps need the file that the first one made.
void TestCliAccounts::backup()
{
    QTemporaryDir dir;
    QCOMPARE(quillmoor(dir.path(), { QStringLiteral("init") }).code, 0);
    const QString account = dir.filePath(QStringLiteral("Brackenfold.db"));
    // With rows in the tables, one that the backup left out would show up in the comparison; an
    // empty one could go unnoticed.
    AccountFixture::fillEveryTable(account);
    const QString target = dir.filePath(QStringLiteral("copy.db"));

    Result r = quillmoor(dir.path(), { QStringLiteral("backup"), target });
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QStringLiteral("Backup success!\n"));
    AccountFixture::compareEveryTable(target, account);

    // The account is changed after the first copy, so a second backup would differ from it.
    // Without this draft the byte comparison below could miss that the refused run had written.
    insertDraft(account, 50);
    const QByteArray first = readFile(target);
    QVERIFY(failedSaying(quillmoor(dir.path(), { QStringLiteral("backup"), target }), 1,
        target + QStringLiteral(" already exists; add --replace to replace it.")));
    QCOMPARE(readFile(target), first);

    r = quillmoor(dir.path(), { QStringLiteral("backup"), QStringLiteral("--replace"), target });
    QCOMPARE(r.code, 0);
    // Replaced, not appended to: four drafts, as in the account.
    QCOMPARE(rowsOf(target, QStringLiteral("T104")), rowsOf(account, QStringLiteral("T104")));
    // Three drafts came from fillEveryTable and one was added after the first copy. Appending to
    // the old copy would have given 3 + 4 = 7.
    QCOMPARE(rowsOf(target, QStringLiteral("T104")).size(), 4);
}

// --replace permits replacing an existing file, but not the open account's own, which would be
// source and target at once.
void TestCliAccounts::backupRefused()
{
    QTemporaryDir dir;
    QCOMPARE(quillmoor(dir.path(), { QStringLiteral("init") }).code, 0);
    const QString account = dir.filePath(QStringLiteral("Brackenfold.db"));
    const QByteArray before = readFile(account);
    QVERIFY(failedSaying(quillmoor(dir.path(), { QStringLiteral("backup"), QStringLiteral("--replace"), account }), 1,
        QStringLiteral("is the file of the open account")));
    QCOMPARE(readFile(account), before);
    QVERIFY(failedSaying(
        quillmoor(dir.path(), { QStringLiteral("backup"), dir.filePath(QStringLiteral("nowhere/copy.db")) }), 1,
        QStringLiteral("The copy could not be made: Cannot write the account file ")));
    // The failed backup must not have created the missing folder on its way.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nowhere"))));
}

// A restore copies the chosen file into the work folder under its own name. The second time that
// name is taken, so the copy gets a longer one and the first stays. Neither run changes which
// account is current.
void TestCliAccounts::restoreTwice()
{
    QTemporaryDir dir;
    QCOMPARE(quillmoor(dir.path(), { QStringLiteral("init") }).code, 0);
    const QString usb = dir.filePath(QStringLiteral("usb"));
    QVERIFY(QDir().mkpath(usb));
    QVERIFY(QFile::copy(dir.filePath(QStringLiteral("Brackenfold.db")), usb + QStringLiteral("/Harbour.db")));
    Result r = quillmoor(dir.path(), { QStringLiteral("restore"), usb + QStringLiteral("/Harbour.db") });
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QStringLiteral("The database Harbour.db has been restored successfully.\n"));
    r = quillmoor(dir.path(), { QStringLiteral("restore"), usb + QStringLiteral("/Harbour.db") });
    QCOMPARE(r.code, 0);
    // The captured part is the new file name, for example Harbour_restore20130601_0930.db: eight
    // digits, an underscore and four digits.
    const QRegularExpression message(
        QStringLiteral("^The file Harbour.db already exists. Quillmoor has restored the "
                       "database with the new name (Harbour_restore\\d{8}_\\d{4}.db).\n$"));
    const QRegularExpressionMatch m = message.match(r.out);
    QVERIFY2(m.hasMatch(), qPrintable(r.out));
    QVERIFY(QFileInfo::exists(dir.filePath(m.captured(1))));
    QCOMPARE(rowsOf(dir.filePath(m.captured(1)), QStringLiteral("T200")).size(), 38);
    QCOMPARE(setting(dir.path(), QStringLiteral("DefaultDatabase")), QStringLiteral("Brackenfold"));

    // This name is still free in the work folder, so the content alone can be the reason for the
    // refusal, and a copy left behind would be found under it.
    QVERIFY(writeFile(usb + QStringLiteral("/Broken.db"), QByteArray(4000, 'b')));
    QVERIFY(failedSaying(quillmoor(dir.path(), { QStringLiteral("restore"), usb + QStringLiteral("/Broken.db") }), 1,
        QStringLiteral("Broken.db could not be restored")));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("Broken.db"))));
}

// One restore is done beforehand so that Harbour.db is taken and the runs started together compete
// for a replacement name. Each must end with a file of its own that holds the source's drafts.
void TestCliAccounts::restoresAtOnce()
{
    QTemporaryDir dir;
    QCOMPARE(quillmoor(dir.path(), { QStringLiteral("init") }).code, 0);
    const QString usb = dir.filePath(QStringLiteral("usb"));
    QVERIFY(QDir().mkpath(usb));
    const QString chosen = usb + QStringLiteral("/Harbour.db");
    QVERIFY(QFile::copy(dir.filePath(QStringLiteral("Brackenfold.db")), chosen));
    // The drafts make a copy take longer, which makes it more likely that the four runs overlap.
    AccountFixture::addDrafts(chosen, 3000);
    QCOMPARE(quillmoor(dir.path(), { QStringLiteral("restore"), chosen }).code, 0);

    // Four restores of the same file at the same time all want the same "_restore" name.
    std::vector<std::unique_ptr<QProcess>> runs;
    // start() returns without waiting for the program to finish, so the runs go on side by side.
    // The processes are held by pointer because a QProcess can be neither copied nor moved.
    for (int i = 0; i < 4; ++i) {
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->start(QStringLiteral(QUILLMOOR_BIN),
            { QStringLiteral("--work-dir"), dir.path(), QStringLiteral("restore"), chosen });
    }
    // Unlike the pattern in restoreTwice(), this one allows one more underscore and digit, as in
    // Harbour_restore20130601_0930_2.db, for a run that finds the stamped name taken.
    const QRegularExpression message(
        QStringLiteral("^The file Harbour.db already exists. Quillmoor has restored the "
                       "database with the new name (Harbour_restore\\d{8}_\\d{4}(_\\d)?.db).\n$"));
    QStringList names;
    for (const auto &run : runs) {
        QVERIFY(run->waitForFinished(120000));
        const QString out = QString::fromUtf8(run->readAllStandardOutput());
        QVERIFY2(run->exitCode() == 0, qPrintable(QString::fromUtf8(run->readAllStandardError())));
        const QRegularExpressionMatch m = message.match(out);
        QVERIFY2(m.hasMatch(), qPrintable(out));
        names << m.captured(1);
    }
    // A name reported by two runs would shrink the list below four, which would mean that two
    // restores had ended in one file.
    names.removeDuplicates();
    QCOMPARE(names.size(), 4);
    // Comparing the drafts with the source shows that a file is complete and was not cut short or
    // mixed up by a run beside it.
    for (const QString &name : std::as_const(names))
        QCOMPARE(rowsOf(dir.filePath(name), QStringLiteral("T104")), rowsOf(chosen, QStringLiteral("T104")));
}

// An account is held by one process while another goes for its file: first this process holds it
// against a backup, then the program's window holds it against a delete. The file must survive
// both attempts, and the same action must succeed once the holder is gone.
void TestCliAccounts::openAccountIsNeitherReplacedNorDeleted()
{
    QTemporaryDir dir;
    QCOMPARE(quillmoor(dir.path(), { QStringLiteral("init") }).code, 0);
    const QString acme = dir.filePath(QStringLiteral("Acme.db"));
    {
        // This process has Acme open while another one backs up onto it.
        TDataModule1 dm;
        TestSupport::createAccount(dm, acme);
        // Brackenfold, the current account, has no draft. When Acme is replaced by its backup
        // further down, an empty T104 therefore proves that the content was exchanged.
        insertDraft(acme, 1);
        // From here until dm goes out of scope, Acme counts as open in this process.
        QVERIFY(dm.ChangAccounts(acme));
        const QByteArray before = readFile(acme);
        QVERIFY(failedSaying(quillmoor(dir.path(), { QStringLiteral("backup"), QStringLiteral("--replace"), acme }), 1,
            QStringLiteral("is open in another running copy of Quillmoor")));
        QCOMPARE(readFile(acme), before);
    }
    // dm ended with the block above, so the very command that was refused now goes through.
    QCOMPARE(quillmoor(dir.path(), { QStringLiteral("backup"), QStringLiteral("--replace"), acme }).code, 0);
    QVERIFY(rowsOf(acme, QStringLiteral("T104")).isEmpty());

    // The program's window has its account open while this process deletes it.
    QProcess window;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With this Qt platform plugin the window needs no display. The other variables are passed on
    // as they are.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    window.setProcessEnvironment(env);
    // Without a command after the work folder the program opens its window and keeps running.
    window.start(QStringLiteral(QUILLMOOR_BIN), { QStringLiteral("--work-dir"), dir.path() });
    const QString brackenfold = dir.filePath(QStringLiteral("Brackenfold.db"));
    QString why;
    // An exclusive lock is tried again and again until it is refused, which shows that the window
    // now has the account open. Without this wait the delete could come first and find the file
    // free.
    QTRY_VERIFY_WITH_TIMEOUT(!AccountLock::acquire(brackenfold, AccountLock::Kind::Exclusive, &why), 30000);
    // No account is opened in this data module, so what the delete runs into is the window's hold
    // and not one of this process.
    TDataModule1 none;
    QVERIFY(!Accounts::deleteAccount(none, dir.path(), QStringLiteral("Brackenfold"), &why));
    QCOMPARE(why,
        QStringLiteral("The account Brackenfold is open in another running copy of Quillmoor and cannot be deleted. "
                       "Close it there first."));
    QVERIFY(QFileInfo::exists(brackenfold));
    // However it ends, the window lets go.
    window.kill();
    QVERIFY(window.waitForFinished(10000));
    QVERIFY2(Accounts::deleteAccount(none, dir.path(), QStringLiteral("Brackenfold"), &why), qPrintable(why));
    QVERIFY(!QFileInfo::exists(brackenfold));
    // The full list is compared, so a lock or journal file left in the folder would fail the test
    // as well.
    QCOMPARE(
        TestSupport::entriesOf(dir.path()), QStringList({ QStringLiteral("Acme.db"), QStringLiteral("settings.xml") }));
}

// Offers one damaged account to select-account, restore, init and import in turn. Each must say
// what is wrong and end with exit code 1.
void TestCliAccounts::damagedAccountIsRefused()
{
    QTemporaryDir dir;
    QCOMPARE(quillmoor(dir.path(), { QStringLiteral("init") }).code, 0);
    const QString damaged = dir.filePath(QStringLiteral("Ledger.db"));
    {
        // The block ends dm, and with it this process's use of the new account, before the file is
        // filled and damaged.
        TDataModule1 dm;
        TestSupport::createAccount(dm, damaged);
    }
    AccountFixture::addDrafts(damaged, 2000);
    QVERIFY(TestSupport::damageTable(damaged, QStringLiteral("T104")));
    const QByteArray before = readFile(damaged);
    const QByteArray settings = readFile(dir.filePath(QStringLiteral("settings.xml")));
    // select-account, init and import share this wording; restore says "not copied" where this
    // says "not opened".
    const QString said = QStringLiteral("The account file %1 is damaged, so it was not opened").arg(damaged);
    QVERIFY(
        failedSaying(quillmoor(dir.path(), { QStringLiteral("select-account"), QStringLiteral("Ledger") }), 1, said));
    QCOMPARE(readFile(dir.filePath(QStringLiteral("settings.xml"))), settings);
    // Nor is it restored or backed up as a copy of it.
    const QStringList entries = TestSupport::entriesOf(dir.path());
    QVERIFY(failedSaying(quillmoor(dir.path(), { QStringLiteral("restore"), damaged }), 1,
        QStringLiteral("The account file %1 is damaged, so it was not copied").arg(damaged)));
    QCOMPARE(TestSupport::entriesOf(dir.path()), entries);

    // Named in the settings as the account that opens at start.
    SettingsFile::setWorkDirOverride(dir.path());
    // select-account has just refused this account, so the test writes the name into the settings
    // itself.
    SettingsFile::write(QStringLiteral("DefaultDatabase"), QStringLiteral("Ledger"));
    // The override holds for this whole process. Left in place it would keep pointing at a folder
    // that is deleted together with dir.
    SettingsFile::setWorkDirOverride(QString());
    QVERIFY(failedSaying(quillmoor(dir.path(), { QStringLiteral("init") }), 1, said));
    const QString csv = dir.filePath(QStringLiteral("in.csv"));
    // The row itself can be imported, so the refusal has to come from opening the account.
    QVERIFY(writeFile(csv, "Amount,Payee\n12.50,Someone\n"));
    QVERIFY(failedSaying(quillmoor(dir.path(),
                             { QStringLiteral("import"), csv, QStringLiteral("--map"), QStringLiteral("Amount=Amount"),
                                 QStringLiteral("--map"), QStringLiteral("PayeeName=Payee") }),
        1, said));
    // Compared after the last command: none of them may have written to the damaged file, not even
    // to mend it.
    QCOMPARE(readFile(damaged), before);
}

// A killed backup cannot remove its unfinished copy, so the next start has to. The folder must
// then be as it was before the backup, without the target b.db as well.
void TestCliAccounts::killedBackupLeavesNothingAfterTheNextStart()
{
    QTemporaryDir dir;
    QCOMPARE(quillmoor(dir.path(), { QStringLiteral("init") }).code, 0);
    // The number of drafts keeps the backup busy long enough to be caught at work; the loop below
    // pauses just 200 microseconds between two looks.
    AccountFixture::addDrafts(dir.filePath(QStringLiteral("Brackenfold.db")), 100000);
    const QStringList before = TestSupport::entriesOf(dir.path());
    QProcess backup;
    backup.start(QStringLiteral(QUILLMOOR_BIN),
        { QStringLiteral("--work-dir"), dir.path(), QStringLiteral("backup"), dir.filePath(QStringLiteral("b.db")) });
    QVERIFY(backup.waitForStarted());
    // Killed while it writes its copy.
    QString temporary;
    while (temporary.isEmpty() && backup.state() == QProcess::Running) {
        for (const QString &entry : TestSupport::entriesOf(dir.path())) {
            // The copy is written under the target's name with ".qmtmp-" and a further ending, so
            // it is found by its beginning.
            if (entry.startsWith(QStringLiteral("b.db.qmtmp-")))
                temporary = entry;
        }
        QThread::usleep(200);
    }
    backup.kill();
    QVERIFY(backup.waitForFinished(10000));
    // A backup that was too quick makes the test fail, instead of letting it pass without having
    // tried anything.
    QVERIFY2(!temporary.isEmpty(), "the backup finished before it was seen at work");
    // The leftover must still be there after the kill, or the start that follows would have
    // nothing to remove.
    QVERIFY(TestSupport::entriesOf(dir.path()).contains(temporary));

    QCOMPARE(quillmoor(dir.path(), { QStringLiteral("init") }).code, 0);
    QCOMPARE(TestSupport::entriesOf(dir.path()), before);
}

// file is what gets its permissions checked after args has run. Empty args mean that init itself
// has made the file.
void TestCliAccounts::filesAreTheOwnersOnly_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("file");
    QTest::newRow("settings and the first account") << QStringList() << QStringLiteral("settings.xml");
    QTest::newRow("the first account") << QStringList() << QStringLiteral("Brackenfold.db");
    QTest::newRow("new account") << QStringList { "new-account", "Acme" } << QStringLiteral("Acme.db");
    // new-account also rewrites settings.xml to name the new account, so the rights must hold for
    // a replaced file as well as for a first one.
    QTest::newRow("settings rewritten") << QStringList { "new-account", "Acme" } << QStringLiteral("settings.xml");
    QTest::newRow("backup") << QStringList { "backup", "%DIR%/b.db" } << QStringLiteral("b.db");
    QTest::newRow("restore") << QStringList { "restore", "%DIR%/usb/Harbour.db" } << QStringLiteral("Harbour.db");
    QTest::newRow("export") << QStringList { "export", "--from", "01/01/2000", "--to", "12/31/2030", "%DIR%/out.csv" }
                            << QStringLiteral("out.csv");
    QTest::newRow("report") << QStringList { "report", "--from", "01/01/2000", "--to", "12/31/2030", "--pdf",
        "%DIR%/report.pdf" } << QStringLiteral("report.pdf");
    QTest::newRow("alignment page") << QStringList { "alignment", "--pdf", "%DIR%/align.pdf" }
                                    << QStringLiteral("align.pdf");
    // Prints the draft with the number 1, which the test inserts before it runs the command.
    QTest::newRow("checks") << QStringList { "print", "--ids", "1", "--pdf", "%DIR%/checks.pdf" }
                            << QStringLiteral("checks.pdf");
}

// The files must be closed to other users through the program's own doing. Under the mask set
// here, a file created with mode 0666 would end up as 0644; the test wants 0600.
void TestCliAccounts::filesAreTheOwnersOnly()
{
    QFETCH(QStringList, args);
    QFETCH(QString, file);
    QTemporaryDir dir;
    // Child processes inherit the mask, so setting it here reaches the program.
    const mode_t mask = ::umask(022);
    QCOMPARE(quillmoor(dir.path(), { QStringLiteral("init") }).code, 0);
    insertDraft(dir.filePath(QStringLiteral("Brackenfold.db")), 1);
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("usb"))));
    QVERIFY(
        QFile::copy(dir.filePath(QStringLiteral("Brackenfold.db")), dir.filePath(QStringLiteral("usb/Harbour.db"))));
    args.replaceInStrings(QStringLiteral("%DIR%"), dir.path());
    // Rows without args have nothing more to run, so they go on with a ready-made success.
    const Result r = args.isEmpty() ? Result { 0, QString(), QString() } : quillmoor(dir.path(), args);
    ::umask(mask);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QFile::Permissions rights = QFile::permissions(dir.filePath(file));
    // Besides the owner's rights Qt reports those of the current user in separate bits, which are
    // masked out here. What remains must be exactly read and write for the owner, with nothing for
    // the group or others.
    QCOMPARE(rights & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), QFile::ReadOwner | QFile::WriteOwner);
}

// Command lines that are wrong in themselves, with an argument or option value missing, one too
// many or an unknown option.
void TestCliAccounts::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("new-account without name") << QStringList { "new-account" };
    QTest::newRow("new-account with two names") << QStringList { "new-account", "a", "b" };
    QTest::newRow("select-account without name") << QStringList { "select-account" };
    QTest::newRow("select-account --dir without folder") << QStringList { "select-account", "a", "--dir" };
    QTest::newRow("accounts with an argument") << QStringList { "accounts", "x" };
    QTest::newRow("backup without file") << QStringList { "backup" };
    QTest::newRow("backup unknown option") << QStringList { "backup", "x.db", "--force" };
    QTest::newRow("restore without file") << QStringList { "restore" };
}

// init is left out on purpose: the folder starts empty, so even a settings.xml would show. The
// mistake has to be noticed before the program sets up its work folder.
void TestCliAccounts::usageErrors()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    const Result r = quillmoor(dir.path(), args);
    QCOMPARE(r.code, 2);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.startsWith(QStringLiteral("quillmoor: ")), qPrintable(r.err));
    // Nothing is created by a mistake on the command line.
    QVERIFY(TestSupport::entriesOf(dir.path()).isEmpty());
}

// No GUI application is needed here, since the window runs in a child process. The .moc file below
// is included because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCliAccounts)
#include "tst_cli_accounts.moc"
