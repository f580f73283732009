/*
 * Runs the operations on accounts against real files: listing, adding, selecting, copying and
 * deleting. Apart from the path wrapping, the tests start from a Fixture, in which the data module
 * f.dm has the account Acme open. A successful change shows in three places that must agree: the
 * file f.dm has open, the settings DefaultDatabase and DatabaseDir, and the files in the folder.
 * After a refusal the tests compare these with what they were before. Refusals come back as a
 * status or a text in why, while failing writes throw.
 */
#include "../support/accountfixture.h"
#include "../support/testsupport.h"
#include "../support/version1account.h"
#include "core/errors.h"
#include "core/fileaside.h"
#include "exchange/accounts.h"
#include "store/datamodule.h"
#include "store/settingsfile.h"

#include <QDir>
#include <QtTest>

using namespace TestSupport;
using namespace AccountFixture;

namespace {
// The open account "Acme" in a database folder of its own, so that the
// folder above it is private to the test too.
struct Fixture : OpenAccount
{
    // The refusal tests list the parent folder as well, which tells them something only while no
    // one else writes there.
    Fixture()
        : OpenAccount(QStringLiteral("accounts"))
    { }
};

// Takes a copy and sorts it, so that the tests do not depend on the order in which GetFileNames
// returns the names.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}
} // namespace

class TestAccounts : public QObject
{
    Q_OBJECT
private slots:
    void listing();
    void wrapPath_data();
    void wrapPath();
    void addAccount();
    void addAccountRefusals_data();
    void addAccountRefusals();
    void addAccountIntoMissingFolder();
    void longestName();
    void selectFromAnotherFolder();
    void selectOlderLayoutFromAnotherFolder();
    void selectWritesBothSettingsAtOnce();
    void selectWhatIsNoAccount();
    void deleteAccount();
    void deleteRefusals_data();
    void deleteRefusals();
};

void TestAccounts::listing()
{
    Fixture f;
    const QString dir = f.dbDir();
    // Only Beta and Alpha should be listed. The others fall out for another ending, a leading dot,
    // an ending in capitals and a control character in the name.
    for (const char *name : { "Beta.db", "Alpha.db", "notes.txt", ".hidden.db", "UPPER.DB", "Tab\tName.db" })
        QVERIFY(writeFile(dir + QLatin1Char('/') + QLatin1String(name), "x"));
    // A folder can match the pattern too, but it is no account.
    QVERIFY(QDir(dir).mkdir(QStringLiteral("Folder.db")));
    // Names come back without ".db", and Acme is missing because it is the account passed as open.
    QCOMPARE(sorted(Accounts::GetFileNames(dir, QStringLiteral("*.db"), f.account)),
        QStringList({ QStringLiteral("Alpha"), QStringLiteral("Beta") }));
    // The open account stays out however its folder is spelt.
    QCOMPARE(sorted(Accounts::GetFileNames(dir + QStringLiteral("/"), QStringLiteral("*.db"), f.account)),
        QStringList({ QStringLiteral("Alpha"), QStringLiteral("Beta") }));
    // With no account given as open, nothing is held back and Acme appears.
    QCOMPARE(sorted(Accounts::GetFileNames(dir, QStringLiteral("*.db"), QString())),
        QStringList({ QStringLiteral("Acme"), QStringLiteral("Alpha"), QStringLiteral("Beta") }));
    // A missing folder gives an empty list, not an exception.
    QVERIFY(Accounts::GetFileNames(f.work.file(QStringLiteral("none")), QStringLiteral("*.db"), f.account).isEmpty());
}

// wrapPath puts a blank after a slash where the line would pass 70 characters, which gives a
// display a place to break it. The rows fix where that blank goes and how counting resumes behind
// it.
void TestAccounts::wrapPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    QTest::newRow("short") << QStringLiteral("/home/ann/Acme.db") << QStringLiteral("/home/ann/Acme.db");
    // Empty parts vanish and blanks at the start of a part are dropped; otherwise they would look
    // like a break.
    QTest::newRow("empty parts and leading blanks")
        << QStringLiteral("/home//ann/  books/Acme.db") << QStringLiteral("/home/ann/books/Acme.db");
    const QString forty(40, QLatin1Char('a'));
    const QString b29(29, QLatin1Char('b'));
    const QString b30(30, QLatin1Char('b'));
    // 40 + 1 + 29 = 70 still fits; 40 + 1 + 30 = 71 does not.
    QTest::newRow("just fits") << QStringLiteral("/%1/%2").arg(forty, b29) << QStringLiteral("/%1/%2").arg(forty, b29);
    QTest::newRow("one over") << QStringLiteral("/%1/%2").arg(forty, b30) << QStringLiteral("/%1/ %2").arg(forty, b30);
    // After a blank the count starts again at 0.
    QTest::newRow("count starts again") << QStringLiteral("/%1/%2/%2/Acme.db").arg(forty, b30)
                                        << QStringLiteral("/%1/ %2/%2/Acme.db").arg(forty, b30);
    // The 80 letters get a blank before them but are not cut. None follows before Acme.db,
    // although 80 + 1 + 7 = 88 is over 70: the part moved behind a blank is not counted itself.
    QTest::newRow("one part longer than a line")
        << QStringLiteral("/%1%1/Acme.db").arg(forty) << QStringLiteral("/ %1%1/Acme.db").arg(forty);
}

void TestAccounts::wrapPath()
{
    QFETCH(QString, path);
    QFETCH(QString, shown);
    QCOMPARE(Accounts::wrapPath(path), shown);
}

void TestAccounts::addAccount()
{
    Fixture f;
    // The blanks around the typed name must be gone from the name, the file and the settings
    // alike.
    const Accounts::Added added = Accounts::addAccount(f.dm, QStringLiteral("  Harbour Books  "));
    QCOMPARE(added.status, Accounts::Added::Created);
    QCOMPARE(added.name, QStringLiteral("Harbour Books"));
    QCOMPARE(added.file, f.dbDir() + QStringLiteral("/Harbour Books.db"));
    // Open, remembered, with the nine tables and the defaults.
    QCOMPARE(f.dm.AccountName(), QStringLiteral("Harbour Books"));
    // The new account has taken Acme's place as the open one, which is why the listing below has a
    // lock for Harbour Books and none for Acme.
    QCOMPARE(f.dm.currentFile(), added.file);
    QCOMPARE(TDataModule1::ReadXMLDate(QStringLiteral("DefaultDatabase")), QStringLiteral("Harbour Books"));
    // Acme serves as the model: a new account must have the same schema and the same default rows.
    QCOMPARE(schemaOf(added.file), schemaOf(f.account));
    QCOMPARE(rowsOf(added.file, QStringLiteral("T200")), rowsOf(f.account, QStringLiteral("T200")));
    QCOMPARE(rowsOf(added.file, QStringLiteral("T100")), rowsOf(f.account, QStringLiteral("T100")));
    // With the lock that marks the account open.
    QCOMPARE(entriesOf(f.dbDir()),
        QStringList({ QStringLiteral(".Harbour Books.db.lock"), QStringLiteral("Acme.db"),
            QStringLiteral("Harbour Books.db") }));
    QCOMPARE(QFileInfo(added.file).permissions(), QFileInfo(f.account).permissions());
}

void TestAccounts::addAccountRefusals_data()
{
    QTest::addColumn<QString>("typed");
    // The status travels as an int, which needs no declaration of the enum as a metatype.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("blank") << QStringLiteral("   ") << int(Accounts::Added::Blank)
                           << QStringLiteral("Account is not blank.");
    // The name is trimmed before the folder is searched, so blanks around it do not get past this
    // check.
    QTest::newRow("exists") << QStringLiteral(" Acme ") << int(Accounts::Added::Exists)
                            << QStringLiteral("The database for Acme.db exists, Please open it for editing.");
    // This name breaks three rules: it has a slash, it has "..", and it starts with a dot. The
    // expected text shows that the slash is reported first.
    QTest::newRow("up a folder") << QStringLiteral("../Evil") << int(Accounts::Added::BadName)
                                 << QStringLiteral("The account name \"../Evil\" cannot be used: it must not contain "
                                                   "\"/\" or \"\\\".");
    QTest::newRow("into a folder") << QStringLiteral("sub\\x") << int(Accounts::Added::BadName)
                                   << QStringLiteral("The account name \"sub\\x\" cannot be used: it must not contain "
                                                     "\"/\" or \"\\\".");
    // This also starts with a dot, but the rule about ".." is the one reported.
    QTest::newRow("dots") << QStringLiteral("..") << int(Accounts::Added::BadName)
                          << QStringLiteral("The account name \"..\" cannot be used: it must not contain \"..\".");
    // A leading dot would make a hidden file, which the account listing leaves out.
    QTest::newRow("leading dot") << QStringLiteral(".Acme") << int(Accounts::Added::BadName)
                                 << QStringLiteral("The account name \".Acme\" cannot be used: it must not start with "
                                                   "\".\".");
    // The message shows a question mark in place of the control character, so that it stays
    // printable.
    QTest::newRow("control character")
        << QStringLiteral("Ac\x01me") << int(Accounts::Added::BadName)
        << QStringLiteral("The account name \"Ac?me\" cannot be used: it must not contain control characters.");
    // Its temporary file would pass the file system's limit of 255 bytes a name.
    QTest::newRow("too long") << QString(240, QLatin1Char('n')) << int(Accounts::Added::BadName)
                              << QStringLiteral("The account name \"") + QString(40, QLatin1Char('n'))
            + QStringLiteral("...\" cannot be used: name too long. With \".db\" it may have at most 230 bytes in "
                             "this folder.");
    // 120 times é is 240 bytes in UTF-8, and ".db" makes 243, over the 230 allowed, though it is
    // only 123 characters. The message cuts the name after 40 characters, not 40 bytes.
    QTest::newRow("too long in bytes") << QString(120, QChar(0x00e9)) << int(Accounts::Added::BadName)
                                       << QStringLiteral("The account name \"") + QString(40, QChar(0x00e9))
            + QStringLiteral("...\" cannot be used: name too long. With \".db\" it may have at most 230 bytes in "
                             "this folder.");
}

void TestAccounts::addAccountRefusals()
{
    QFETCH(QString, typed);
    QFETCH(int, status);
    QFETCH(QString, message);
    Fixture f;
    // Both folders and the settings file are recorded before the attempt. The parent is included
    // because "../Evil" would land there.
    const QStringList inside = entriesOf(f.dbDir());
    const QStringList above = entriesOf(f.dbDir() + QStringLiteral("/.."));
    const QByteArray settings = readFile(SettingsFile::path());
    const Accounts::Added added = Accounts::addAccount(f.dm, typed);
    QCOMPARE(int(added.status), status);
    QCOMPARE(added.message, message);
    QCOMPARE(entriesOf(f.dbDir()), inside);
    QCOMPARE(entriesOf(f.dbDir() + QStringLiteral("/..")), above);
    // Compared byte for byte, so even a rewrite that changes only the layout of the settings would
    // show.
    QCOMPARE(readFile(SettingsFile::path()), settings);
    QCOMPARE(f.dm.currentFile(), f.account);
}

void TestAccounts::addAccountIntoMissingFolder()
{
    Fixture f;
    const QString gone = f.work.file(QStringLiteral("gone"));
    // The settings now point to a folder that does not exist, while Acme stays open from its old
    // one.
    TDataModule1::WriteXMLDate(QStringLiteral("DatabaseDir"), gone);
    // This is a failure and not a refused name, so it arrives as an exception instead of a status.
    QVERIFY_THROWS_EXCEPTION(QmError, Accounts::addAccount(f.dm, QStringLiteral("New")));
    // The missing folder must not be created along the way.
    QVERIFY(!QFileInfo::exists(gone));
    QCOMPARE(f.dm.currentFile(), f.account);
    QCOMPARE(TDataModule1::ReadXMLDate(QStringLiteral("DefaultDatabase")), QStringLiteral("Acme"));
}

void TestAccounts::selectFromAnotherFolder()
{
    Fixture f;
    const QString other = f.work.file(QStringLiteral("other books"));
    QVERIFY(QDir().mkpath(other));
    createAccount(f.dm, other + QStringLiteral("/Ledger.db"));
    insertDraft(other + QStringLiteral("/Ledger.db"), 5);
    QString why;
    QVERIFY(Accounts::selectAccount(f.dm, other, QStringLiteral("Ledger"), &why));
    QCOMPARE(why, QString());
    QCOMPARE(f.dm.AccountName(), QStringLiteral("Ledger"));
    QCOMPARE(f.dm.currentFile(), other + QStringLiteral("/Ledger.db"));
    // The name alone does not find an account in another folder, so both settings have to change
    // together.
    QCOMPARE(TDataModule1::ReadXMLDate(QStringLiteral("DatabaseDir")), other);
    QCOMPARE(TDataModule1::ReadXMLDate(QStringLiteral("DefaultDatabase")), QStringLiteral("Ledger"));
    QCOMPARE(f.dm.GetDBDir(), other);
    // The next start opens it again.
    TDataModule1 next;
    // A second module knows nothing of f.dm and can learn which account to open only from the
    // settings file.
    next.DataModuleCreate();
    QCOMPARE(next.currentFile(), other + QStringLiteral("/Ledger.db"));
}

void TestAccounts::longestName()
{
    Fixture f;
    // The longest name allowed is created, and copied under a name as long:
    // the copy's temporary and its journals must fit the folder too.
    const int longest = FileAside::nameRoom(f.dbDir()) - 3;
    const QString name(longest, QLatin1Char('n'));
    const Accounts::Added added = Accounts::addAccount(f.dm, name);
    QCOMPARE(added.status, Accounts::Added::Created);
    QCOMPARE(f.dm.currentFile(), f.dbDir() + QLatin1Char('/') + name + QStringLiteral(".db"));
    const QString copy = f.dbDir() + QLatin1Char('/') + QString(longest, QLatin1Char('c')) + QStringLiteral(".db");
    // duplicateAccount takes no target but asks for one; the queued path is the answer it gets.
    f.prompts.fileAnswers << copy;
    QVERIFY(Accounts::duplicateAccount(f.dm));
    // Checked before the file, so that a failed copy shows its own message in the test's output.
    QVERIFY2(f.prompts.errors.isEmpty(), qPrintable(f.prompts.errors.join(QLatin1Char('\n'))));
    QVERIFY(QFileInfo::exists(copy));
    // One more byte is refused.
    QCOMPARE(Accounts::addAccount(f.dm, name + QLatin1Char('n')).status, Accounts::Added::BadName);
}

void TestAccounts::selectOlderLayoutFromAnotherFolder()
{
    Fixture f;
    const QString usb = f.work.file(QStringLiteral("usb"));
    QVERIFY(QDir().mkpath(usb));
    const QString old = usb + QStringLiteral("/Old.db");
    Version1Account::create(old);
    QString why;
    QVERIFY(Accounts::selectAccount(f.dm, usb, QStringLiteral("Old"), &why));
    // The older file is opened where it lies, not copied into the database folder first.
    QCOMPARE(f.dm.currentFile(), old);
    // Upgraded as any older file is when opened: the suffixes carried into their new columns.
    Database db(old);
    const Row settings = db.select(QStringLiteral("select * from T100")).first();
    QCOMPARE(settings.text(QStringLiteral("DBVersion")), QStringLiteral("2"));
    QCOMPARE(settings.text(QStringLiteral("BankAccountNoPost")), QStringLiteral("DC"));
    QStringList suffixes;
    for (const Row &r : db.select(QStringLiteral("select BankAccountNoPost from T114 order by rowid")))
        suffixes << r.text(QStringLiteral("BankAccountNoPost"));
    // The second row has no suffix. A null QString equals an empty one, so the column may hold
    // NULL or an empty text.
    QCOMPARE(suffixes, QStringList({ QStringLiteral("CC"), QString() }));
    QVERIFY(db.tableExists(QStringLiteral("T115")));
}

void TestAccounts::selectWritesBothSettingsAtOnce()
{
    Fixture f;
    // A folder whose name makes the settings file grow by far more than a new account name does.
    const QString other = f.work.file(QString(200, QLatin1Char('f')));
    QVERIFY(QDir().mkpath(other));
    // The account has to exist before the limit is set, since the limit holds for every file this
    // process writes.
    createAccount(f.dm, other + QStringLiteral("/Beta.db"));
    const QByteArray settings = readFile(SettingsFile::path());
    QString why;
    {
        // Room for a settings file with the name changed, not with the folder too: a write that
        // stops between the two would leave the name pointing into the old folder.
        FileSizeLimit limit(settings.size() + 100);
        // If the limit is not in force, what follows proves nothing. While it is, SIGXFSZ is
        // ignored, so a write that is too long fails with an error instead of ending the process.
        QVERIFY(limit.ready());
        QVERIFY_THROWS_EXCEPTION(SettingsError, Accounts::selectAccount(f.dm, other, QStringLiteral("Beta"), &why));
    }
    // The old settings must be whole, with neither of the two values changed.
    QCOMPARE(readFile(SettingsFile::path()), settings);
    // The same call succeeds once the limit is gone, so it was the limit that stopped it before.
    QVERIFY(Accounts::selectAccount(f.dm, other, QStringLiteral("Beta"), &why));
    QCOMPARE(TDataModule1::ReadXMLDate(QStringLiteral("DefaultDatabase")), QStringLiteral("Beta"));
    QCOMPARE(TDataModule1::ReadXMLDate(QStringLiteral("DatabaseDir")), other);
}

void TestAccounts::selectWhatIsNoAccount()
{
    Fixture f;
    {
        // The inner block closes the database before selectAccount opens it. It has a table T100,
        // as accounts do, but with other columns, so the table's name alone must not be enough.
        Database db(f.dbDir() + QStringLiteral("/Foreign.db"), Database::Open::CreateIfMissing);
        db.exec(QStringLiteral("create table T100 (ID INTEGER, Name VARCHAR(20))"));
    }
    const QByteArray settings = readFile(SettingsFile::path());
    QString why;
    QVERIFY(!Accounts::selectAccount(f.dm, f.dbDir(), QStringLiteral("Foreign"), &why));
    // For a foreign database the user is told by a message, and why stays empty. The two refusals
    // below fill why instead, so a caller has to expect either.
    QCOMPARE(why, QString());
    QCOMPARE(
        f.prompts.informations, QStringList { QStringLiteral("The database file you selected is not for Quillmoor.") });
    QVERIFY(!Accounts::selectAccount(f.dm, f.dbDir(), QStringLiteral("Missing"), &why));
    QVERIFY2(why.startsWith(QStringLiteral("There is no account Missing in ")), qPrintable(why));
    // The file ../Acme is refused for its name, as a selection must not lead out of the given
    // folder.
    QVERIFY(!Accounts::selectAccount(f.dm, f.dbDir(), QStringLiteral("../Acme"), &why));
    QVERIFY(!why.isEmpty());
    // After three failed selections the first account is still open.
    QCOMPARE(f.dm.currentFile(), f.account);
    QCOMPARE(readFile(SettingsFile::path()), settings);
}

void TestAccounts::deleteAccount()
{
    Fixture f;
    const QString other = f.dbDir() + QStringLiteral("/Old.db");
    // Old lies beside Acme but is not the open account; deleting the open one would be refused.
    createAccount(f.dm, other);
    QString why;
    QVERIFY(Accounts::deleteAccount(f.dm, f.dbDir(), QStringLiteral("Old"), &why));
    QCOMPARE(why, QString());
    QVERIFY(!QFileInfo::exists(other));
    QVERIFY(QFileInfo::exists(f.account));
}

void TestAccounts::deleteRefusals_data()
{
    QTest::addColumn<QString>("folder"); // relative to the database folder
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("the open account") << QString() << QStringLiteral("Acme")
                                      << QStringLiteral("The account Acme is open and cannot be deleted.");
    // The detour through sub leads back to the same folder, so the open account has to be
    // recognised by where its path leads and not by its spelling.
    QTest::newRow("the open account, another spelling") << QStringLiteral(
        "/sub/..") << QStringLiteral("Acme") << QStringLiteral("The account Acme is open and cannot be deleted.");
    QTest::newRow("outside the folder") << QString() << QStringLiteral("../Acme") << QStringLiteral("must not contain");
    // Only the start of the message is given, because the reason behind it is not fixed here.
    QTest::newRow("missing") << QString() << QStringLiteral("Nobody")
                             << QStringLiteral("The account Nobody could not be deleted: ");
}

void TestAccounts::deleteRefusals()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, message);
    Fixture f;
    // The folder must exist, as "/sub/.." leads nowhere without it. It is made before the listing
    // is recorded, so it does not count as a change.
    QVERIFY(QDir(f.dbDir()).mkdir(QStringLiteral("sub")));
    const QStringList before = entriesOf(f.dbDir());
    QString why;
    QVERIFY(!Accounts::deleteAccount(f.dm, f.dbDir() + folder, name, &why));
    QVERIFY2(why.contains(message), qPrintable(why));
    QCOMPARE(entriesOf(f.dbDir()), before);
    // Acme can still be opened, so the refused attempts did it no harm.
    QVERIFY(f.dm.ChangAccounts(f.account));
}

// No display is needed: the prompts an account operation raises are answered and recorded by
// f.prompts.
QTEST_GUILESS_MAIN(TestAccounts)
#include "tst_accounts.moc"
