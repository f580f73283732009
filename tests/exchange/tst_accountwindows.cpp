/*
 * Drives the account dialogs as a user does, with keys and clicks on controls found by name, and
 * then checks messages, files, settings and the open account. Most tests start from a Fixture,
 * with Acme open and Beta and Gamma beside it. Its prompts object takes the place of message
 * boxes, file dialogs and the browser: a test queues the answers before the click that uses them
 * and reads afterwards what was shown. The quit handler, the settings opener and the backup clock
 * are shared by the whole process, so init puts the last two and the quit count back before each
 * test.
 */
#include "../support/accountfixture.h"
#include "../support/testsupport.h"
#include "../support/widgetchild.h"
#include "core/weblinks.h"
#include "exchange/aboutfrm.h"
#include "exchange/backup.h"
#include "exchange/backupfrm.h"
#include "exchange/newaccountfrm.h"
#include "exchange/restoredatabasefrm.h"
#include "exchange/selectaccountfrm.h"
#include "store/datamodule.h"
#include "store/settingsfile.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace TestSupport;
using namespace AccountFixture;

namespace {
// The open account "Acme", with rows in every table, and two more accounts beside it.
struct Fixture : OpenAccount
{
    Fixture()
    {
        // The backup and restore tests compare every table; empty tables would match even if no
        // row had been copied.
        fillEveryTable(account);
        // Acme must still be the open account after these two calls: the list tests expect to see
        // Beta and Gamma but not Acme.
        createAccount(dm, dm.accountFile(QStringLiteral("Beta")));
        createAccount(dm, dm.accountFile(QStringLiteral("Gamma")));
    }
};

// Returns the texts of the lines in sorted order, so a test does not depend on the order the
// window shows them in.
QStringList items(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    out.sort();
    return out;
}

// Makes the named line the current, selected one.
void pick(QListWidget *list, const QString &name)
{
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    // A missing or doubled line ends the program. QVERIFY would return from this helper only, and
    // the test would go on with the wrong line selected.
    if (found.size() != 1)
        qFatal("no line %s", qPrintable(name));
    list->setCurrentItem(found.first());
}

// An unknown kind gives the About window as well, so a misspelt row shows up as a failed
// comparison in the test. Callers declare dm before the window; locals are destroyed in reverse
// order, so the window goes first.
std::unique_ptr<QWidget> makeWindow(const QString &kind, TDataModule1 &dm)
{
    if (kind == QLatin1String("new"))
        return std::make_unique<TnewAccountFrm>(dm);
    if (kind == QLatin1String("select"))
        return std::make_unique<TselectAccountFrm>(dm, TselectAccountFrm::SelectAccount);
    if (kind == QLatin1String("reminder"))
        return std::make_unique<TbackupFrm>(dm);
    if (kind == QLatin1String("restore"))
        return std::make_unique<TRestoreDatabaseFrm>(dm);
    return std::make_unique<TAboutFrm>();
}

// Counts the calls of the quit handler; init sets it back to 0, so each test reads its own count.
int g_quits = 0;
} // namespace

class TestAccountWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void captions_data();
    void captions();
    void controls_data();
    void controls();
    void newAccount();
    void newAccountRefused_data();
    void newAccountRefused();
    void selectAccountList();
    void selectFromAnotherFolder();
    void selectAccountMessages();
    void enterInTheFolderField();
    void deleteAsksFirst();
    void deleteIsNotOnEnter();
    void reminderClose();
    void reminderBackup();
    void reminderBackupFails();
    void reminderOrderPaper();
    void restoreWindow();
    void aboutBox();
};

void TestAccountWindows::initTestCase()
{
    // Installed once for the whole run. Counting instead of quitting keeps the test program alive
    // when a test clicks "Close" in the reminder.
    TbackupFrm::setQuitHandler([] { ++g_quits; });
}

// Qt Test calls this before each test and each data row. The openers set by the new account tests
// hold references to local variables, and reminderBackup fixes the clock; without the reset a
// later test could call into variables that are gone, or see the wrong date.
void TestAccountWindows::init()
{
    g_quits = 0;
    TnewAccountFrm::setCheckSetupOpener(nullptr);
    Backup::setClock(nullptr);
}

void TestAccountWindows::captions_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::newRow("new account") << QStringLiteral("new") << QStringLiteral("Add New Account");
    QTest::newRow("select account") << QStringLiteral("select") << QStringLiteral("Select Account");
    QTest::newRow("reminder") << QStringLiteral("reminder") << QStringLiteral("Backup reminder");
    // The blank at the end is part of the caption, and the comparison is exact.
    QTest::newRow("restore") << QStringLiteral("restore") << QStringLiteral("Restore Database ");
    QTest::newRow("about") << QStringLiteral("about") << QStringLiteral("About Quillmoor");
}

void TestAccountWindows::captions()
{
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    Fixture f;
    std::unique_ptr<QWidget> w = makeWindow(kind, f.dm);
    w->show();
    QCOMPARE(w->windowTitle(), caption);
    // Fixed size, in the middle of the screen.
    QCOMPARE(w->minimumSize(), w->maximumSize());
    // The window frame counts, title bar included, and the available area leaves out panels and
    // task bars. Centres are whole pixels, so one pixel off in both directions, 1 + 1 = 2, is
    // still accepted.
    const QPoint centre = w->screen()->availableGeometry().center();
    QVERIFY2((w->frameGeometry().center() - centre).manhattanLength() <= 2,
        qPrintable(QStringLiteral("%1,%2").arg(w->frameGeometry().center().x()).arg(w->frameGeometry().center().y())));
}

void TestAccountWindows::controls_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text"); // caption or label text
    QTest::addColumn<QString>("accessibleName");
    // The row is tagged with both names, for example "new EdtName", so a failure tells the window
    // and the control at once.
    const auto row = [](const char *kind, const char *control, const QString &text, const QString &name) {
        QTest::addRow("%s %s", kind, control)
            << QString::fromLatin1(kind) << QString::fromLatin1(control) << text << name;
    };
    // For controls whose accessible name is the text they show. Where the text says nothing to a
    // screen reader, as with "...", or there is none, row() takes a name of its own.
    const auto same
        = [&row](const char *kind, const char *control, const QString &text) { row(kind, control, text, text); };
    same("new", "Label1", QStringLiteral("Account Name:"));
    // A field has no caption, so the text stays empty and controls() checks only its accessible
    // name and description; the same goes for ListBox1.
    row("new", "EdtName", QString(), QStringLiteral("Account Name:"));
    same("new", "btnAdd", QStringLiteral("Add Account"));
    same("new", "Button2", QStringLiteral("Cancel"));
    same("select", "Label2", QStringLiteral("Change Directory"));
    row("select", "btnSelectDirectory", QStringLiteral("..."), QStringLiteral("Choose folder"));
    same("select", "Label1", QStringLiteral("Select Account"));
    row("select", "ListBox1", QString(), QStringLiteral("Select Account"));
    same("select", "Label4", QStringLiteral("Current Account: "));
    same("select", "Button1", QStringLiteral("OK"));
    same("select", "Button3", QStringLiteral("Delete"));
    same("select", "Button2", QStringLiteral("Cancel"));
    same("reminder", "Label1", QStringLiteral("Do you want to backup database?"));
    same("reminder", "Button1", QStringLiteral("Backup databases now"));
    same("reminder", "Button2", QStringLiteral("Order check paper"));
    same("reminder", "btnclose", QStringLiteral("Close"));
    // The raised dots make the blanks in the text countable: "this··function" has two of them.
    same("restore", "Label1",
        blanks("If·your·backup·database·file·is·in·USB·disk,·CD·or·other·folder,·you·can·use·this··function·to·the·"
               "copy·it·back·to·current·application·folder."));
    same("restore", "Button1", QStringLiteral("Select backup database to be restored."));
    same("restore", "Label2",
        blanks("If·you·want·to·change·current·database·to·the·restored·database,·please·close··this·dialog·box·and·"
               "select·from··\"Accounts—>Select·Account......\"·Menu."));
    same("restore", "btnClose", QStringLiteral("Close"));
    same("restore", "btnHelp", QStringLiteral("Help"));
    same("about", "btnOK", QStringLiteral("OK"));
}

void TestAccountWindows::controls()
{
    QFETCH(QString, kind);
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(QString, accessibleName);
    TempWorkDir work;
    SettingsFile::createIfMissing();
    // No account has been opened in dm, so each window has to be able to come up without one.
    TDataModule1 dm;
    std::unique_ptr<QWidget> w = makeWindow(kind, dm);
    QWidget *c = child<QWidget>(w.get(), control.toLatin1().constData());
    // Every control carries its object name as its accessible description too.
    QCOMPARE(c->accessibleDescription(), control);
    QCOMPARE(c->accessibleName(), accessibleName);
    // The text is compared for buttons and labels only; a control of another type ends here with
    // its two names checked.
    if (auto *b = qobject_cast<QPushButton *>(c))
        QCOMPARE(b->text(), text);
    else if (auto *l = qobject_cast<QLabel *>(c))
        QCOMPARE(l->text(), text);
}

void TestAccountWindows::newAccount()
{
    Fixture f;
    QStringList seen;
    // Called in place of the window for the new account's settings. It holds seen by reference, so
    // it must not outlive this test; init removes it before the next one.
    TnewAccountFrm::setCheckSetupOpener([&seen](QWidget *owner, TDataModule1 &dm) {
        // The new account is open and remembered before its settings are asked for.
        seen << owner->objectName() << dm.AccountName() << TDataModule1::ReadXMLDate(QStringLiteral("DefaultDatabase"));
    });
    TnewAccountFrm frm(f.dm);
    frm.show();
    // focusWidget() tells which child holds the focus inside this window, so the check does not
    // need the window to be active on the desktop.
    QCOMPARE(frm.focusWidget(), child<QLineEdit>(&frm, "EdtName"));
    QTest::keyClicks(child<QLineEdit>(&frm, "EdtName"), QStringLiteral("  Harbour Books "));
    QTest::keyClick(child<QLineEdit>(&frm, "EdtName"), Qt::Key_Return); // the default button
    QCOMPARE(frm.result(), int(QDialog::Accepted));
    QVERIFY(!frm.isVisible());
    // Exactly three entries also prove that the opener ran once; a second call would have made
    // six.
    QCOMPARE(seen,
        QStringList(
            { QStringLiteral("newAccountFrm"), QStringLiteral("Harbour Books"), QStringLiteral("Harbour Books") }));
    QCOMPARE(f.dm.currentFile(), f.dbDir() + QStringLiteral("/Harbour Books.db"));
    QCOMPARE(rowsOf(f.dm.currentFile(), QStringLiteral("T200")).size(), 38);
    // Success is shown by the window closing, with no message.
    QVERIFY(f.prompts.informations.isEmpty());
}

void TestAccountWindows::newAccountRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("left"); // what the name field holds afterwards
    QTest::newRow("blank") << QStringLiteral("   ") << QStringLiteral("Account is not blank.") << QStringLiteral("   ");
    // Only this refusal empties the field; a blank name or a forbidden one stays there to be
    // corrected. The blank after "Beta" is cut off before the check, as the message shows.
    QTest::newRow("exists") << QStringLiteral("Beta ")
                            << QStringLiteral("The database for Beta.db exists, Please open it for editing.")
                            << QString();
    QTest::newRow("path") << QStringLiteral("../Beta")
                          << QStringLiteral("The account name \"../Beta\" cannot be used: it must not contain \"/\" "
                                            "or \"\\\".")
                          << QStringLiteral("../Beta");
}

void TestAccountWindows::newAccountRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, left);
    Fixture f;
    int opened = 0;
    // Counts the calls, to prove that a refused name never leads on to the settings of an account.
    TnewAccountFrm::setCheckSetupOpener([&opened](QWidget *, TDataModule1 &) { ++opened; });
    const QStringList before = entriesOf(f.dbDir());
    TnewAccountFrm frm(f.dm);
    frm.show();
    auto *name = child<QLineEdit>(&frm, "EdtName");
    QTest::keyClicks(name, typed);
    QTest::mouseClick(child<QPushButton>(&frm, "btnAdd"), Qt::LeftButton);
    QCOMPARE(f.prompts.informations, QStringList { message });
    QVERIFY(frm.isVisible());
    QCOMPARE(name->text(), left);
    // The click may have moved the focus to the button; the window has to give it back to the name
    // field, ready for another try.
    QCOMPARE(frm.focusWidget(), name);
    QCOMPARE(opened, 0);
    QCOMPARE(entriesOf(f.dbDir()), before);
    QCOMPARE(f.dm.currentFile(), f.account);
}

void TestAccountWindows::selectAccountList()
{
    Fixture f;
    TselectAccountFrm frm(f.dm, TselectAccountFrm::SelectAccount);
    frm.show();
    auto *list = child<QListWidget>(&frm, "ListBox1");
    // Never the open account; the first line selected.
    QCOMPARE(items(list), QStringList({ QStringLiteral("Beta"), QStringLiteral("Gamma") }));
    QCOMPARE(list->currentRow(), 0);
    QVERIFY(list->currentItem()->isSelected());
    QCOMPARE(child<QLineEdit>(&frm, "edDirectory")->text(), f.dbDir());
    QCOMPARE(child<QLabel>(&frm, "Label3")->text(), f.account);
    QVERIFY(child<QLabel>(&frm, "Label3")->wordWrap());
    // The mode decides which of the two buttons is shown: "OK" for selecting, "Delete" for
    // deleting.
    QVERIFY(child<QPushButton>(&frm, "Button1")->isVisible());
    QVERIFY(!child<QPushButton>(&frm, "Button3")->isVisible());

    // Gamma is not the line selected at the start, so the result proves that the click uses the
    // selection and not simply the first line.
    pick(list, QStringLiteral("Gamma"));
    QTest::mouseClick(child<QPushButton>(&frm, "Button1"), Qt::LeftButton);
    QCOMPARE(frm.result(), int(QDialog::Accepted));
    QCOMPARE(f.dm.AccountName(), QStringLiteral("Gamma"));
    QCOMPARE(TDataModule1::ReadXMLDate(QStringLiteral("DefaultDatabase")), QStringLiteral("Gamma"));
    QCOMPARE(TDataModule1::ReadXMLDate(QStringLiteral("DatabaseDir")), f.dbDir());
}

void TestAccountWindows::selectFromAnotherFolder()
{
    Fixture f;
    const QString other = f.work.file(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(other));
    createAccount(f.dm, other + QStringLiteral("/Ledger.db"));
    TselectAccountFrm frm(f.dm, TselectAccountFrm::SelectAccount);
    frm.show();
    // Taken as the answer of the folder dialog that the next click opens.
    f.prompts.fileAnswers << other;
    QTest::mouseClick(child<QPushButton>(&frm, "btnSelectDirectory"), Qt::LeftButton);
    QCOMPARE(f.prompts.fileDialogs.size(), 1);
    QCOMPARE(f.prompts.fileDialogs.first().dir, f.dbDir()); // the folder of edDirectory
    QCOMPARE(child<QLineEdit>(&frm, "edDirectory")->text(), other);
    QCOMPARE(frm.listedFolder(), other);
    QCOMPARE(items(child<QListWidget>(&frm, "ListBox1")), QStringList { QStringLiteral("Ledger") });
    // No line is picked here: "OK" works at once because the first account of the newly listed
    // folder is already selected.
    QTest::mouseClick(child<QPushButton>(&frm, "Button1"), Qt::LeftButton);
    QCOMPARE(frm.result(), int(QDialog::Accepted));
    QCOMPARE(TDataModule1::ReadXMLDate(QStringLiteral("DatabaseDir")), other);
    QCOMPARE(TDataModule1::ReadXMLDate(QStringLiteral("DefaultDatabase")), QStringLiteral("Ledger"));
    QCOMPARE(f.dm.GetDBDir(), other);
    QCOMPARE(f.dm.currentFile(), other + QStringLiteral("/Ledger.db"));
}

void TestAccountWindows::selectAccountMessages()
{
    Fixture f;
    const QString empty = f.work.file(QStringLiteral("empty"));
    QVERIFY(QDir().mkpath(empty));
    {
        // Written before the window is created, so that Foreign is in its list. The inner block
        // ends the life of db before the window tries to open the file.
        Database db(f.dbDir() + QStringLiteral("/Foreign.db"), Database::Open::CreateIfMissing);
        db.exec(QStringLiteral("create table T100 (ID INTEGER, Name VARCHAR(20))"));
    }
    const QByteArray settings = readFile(SettingsFile::path());
    TselectAccountFrm frm(f.dm, TselectAccountFrm::SelectAccount);
    frm.show();
    auto *list = child<QListWidget>(&frm, "ListBox1");
    pick(list, QStringLiteral("Foreign"));
    QTest::mouseClick(child<QPushButton>(&frm, "Button1"), Qt::LeftButton);
    // takeLast() also removes the message, so the comparison further down sees only the one shown
    // after it.
    QCOMPARE(f.prompts.informations.takeLast(), QStringLiteral("The database file you selected is not for Quillmoor."));
    QVERIFY(frm.isVisible());
    QCOMPARE(f.dm.currentFile(), f.account);

    f.prompts.fileAnswers << empty;
    QTest::mouseClick(child<QPushButton>(&frm, "btnSelectDirectory"), Qt::LeftButton);
    // An empty folder leaves no line to select, which leads to "No account selected!" on the next
    // click.
    QCOMPARE(list->count(), 0);
    QTest::mouseClick(child<QPushButton>(&frm, "Button1"), Qt::LeftButton);
    QCOMPARE(f.prompts.informations, QStringList { QStringLiteral("No account selected!") });
    QVERIFY(frm.isVisible());
    // Neither the failed selection nor looking into another folder may write to the settings; only
    // a successful selection stores the folder and the name.
    QCOMPARE(readFile(SettingsFile::path()), settings);
}

void TestAccountWindows::enterInTheFolderField()
{
    Fixture f;
    const QString other = f.work.file(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(other));
    createAccount(f.dm, other + QStringLiteral("/Ledger.db"));
    TselectAccountFrm frm(f.dm, TselectAccountFrm::SelectAccount);
    frm.show();
    auto *folder = child<QLineEdit>(&frm, "edDirectory");
    auto *list = child<QListWidget>(&frm, "ListBox1");

    // A folder that does not exist is reported, and the list keeps showing the accounts of the
    // folder listed before.
    folder->setText(f.work.file(QStringLiteral("no such folder")));
    QTest::keyClick(folder, Qt::Key_Return);
    QCOMPARE(f.prompts.informations, QStringList { QStringLiteral("The folder that you input is not exist.") });
    QCOMPARE(items(list), QStringList({ QStringLiteral("Beta"), QStringLiteral("Gamma") }));

    folder->setText(other);
    // Key_Enter is the key on the number pad; both it and Key_Return have to list the folder.
    QTest::keyClick(folder, Qt::Key_Enter);
    QCOMPARE(items(list), QStringList { QStringLiteral("Ledger") });
    QCOMPARE(frm.listedFolder(), other);
    // Enter listed the folder and pressed no button: the window is open, the account unchanged.
    QVERIFY(frm.isVisible());
    QCOMPARE(f.dm.currentFile(), f.account);
}

void TestAccountWindows::deleteAsksFirst()
{
    Fixture f;
    TselectAccountFrm frm(f.dm, TselectAccountFrm::DeleteAccount);
    frm.show();
    QVERIFY(!child<QPushButton>(&frm, "Button1")->isVisible());
    QVERIFY(child<QPushButton>(&frm, "Button3")->isVisible());
    {
        // "Delete" stands where "OK" stands in the other mode.
        TselectAccountFrm selecting(f.dm, TselectAccountFrm::SelectAccount);
        selecting.show();
        QCOMPARE(
            child<QPushButton>(&frm, "Button3")->geometry(), child<QPushButton>(&selecting, "Button1")->geometry());
    }
    auto *list = child<QListWidget>(&frm, "ListBox1");
    pick(list, QStringLiteral("Beta"));
    const QString beta = f.dbDir() + QStringLiteral("/Beta.db");

    // One answer for each of the next two clicks: the first refuses and Beta stays, the second
    // agrees and Beta goes.
    f.prompts.confirmAnswers << false << true;
    QTest::mouseClick(child<QPushButton>(&frm, "Button3"), Qt::LeftButton);
    QCOMPARE(f.prompts.confirmations, QStringList { QStringLiteral("Are you sure you want to delete \"Beta\"?") });
    QVERIFY(QFileInfo::exists(beta));
    QCOMPARE(items(list), QStringList({ QStringLiteral("Beta"), QStringLiteral("Gamma") }));
    QVERIFY(f.prompts.informations.isEmpty());

    QTest::mouseClick(child<QPushButton>(&frm, "Button3"), Qt::LeftButton);
    QVERIFY(!QFileInfo::exists(beta));
    QCOMPARE(items(list), QStringList { QStringLiteral("Gamma") });
    QCOMPARE(f.prompts.informations, QStringList { QStringLiteral("Delete complete!") });
    // Nothing is selected after a deletion, so one more click on "Delete" cannot take Gamma along.
    QVERIFY(list->selectedItems().isEmpty());

    QTest::mouseClick(child<QPushButton>(&frm, "Button3"), Qt::LeftButton);
    QCOMPARE(f.prompts.informations.last(), QStringLiteral("Select the account to delete please!"));
    // Still the two questions from before: with nothing selected the third click asks for an
    // account and does not get as far as the confirmation.
    QCOMPARE(f.prompts.confirmations.size(), 2);
    QVERIFY(frm.isVisible());
    QVERIFY(QFileInfo::exists(f.account));
}

void TestAccountWindows::deleteIsNotOnEnter()
{
    Fixture f;
    TselectAccountFrm frm(f.dm, TselectAccountFrm::DeleteAccount);
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    auto *list = child<QListWidget>(&frm, "ListBox1");
    pick(list, QStringLiteral("Beta"));
    // Had Enter pressed "Delete", this answer would have agreed and Beta would be gone, so the
    // test would notice.
    f.prompts.confirmAnswers << true;
    // Enter in the list is "Cancel" here: nothing is asked, nothing deleted.
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(f.prompts.confirmations.isEmpty());
    QVERIFY(QFileInfo::exists(f.dbDir() + QStringLiteral("/Beta.db")));
    QVERIFY(!frm.isVisible());
}

void TestAccountWindows::reminderClose()
{
    Fixture f;
    {
        TbackupFrm frm(f.dm);
        frm.show();
        QTest::keyClick(&frm, Qt::Key_Escape);
        QVERIFY(!frm.isVisible());
        QCOMPARE(g_quits, 0); // closed by other means: the program goes on
    }
    // A second window, since Escape has closed the first. The count is still 0 here, so the 1
    // below comes from the button alone.
    TbackupFrm frm(f.dm);
    frm.show();
    QTest::mouseClick(child<QPushButton>(&frm, "btnclose"), Qt::LeftButton);
    QCOMPARE(g_quits, 1);
    QVERIFY(!frm.isVisible());
}

void TestAccountWindows::reminderBackup()
{
    Fixture f;
    // A fixed day makes the proposed file name predictable: 7 June 2013 gives
    // QuillmoorDB_bk2013-06-07.db.
    Backup::setClock([] { return QDateTime(QDate(2013, 6, 7), QTime(9, 0)); });
    const QString target = f.dbDir() + QStringLiteral("/QuillmoorDB_bk2013-06-07.db");
    f.prompts.fileAnswers << target;
    TbackupFrm frm(f.dm);
    frm.show();
    QTest::keyClick(&frm, Qt::Key_Return); // "Backup databases now" is the default button
    // The dialog has to propose the full path with the dated name; the test answers with the same
    // path.
    QCOMPARE(f.prompts.fileDialogs.first().dir, target);
    QCOMPARE(f.prompts.informations, QStringList { QStringLiteral("Backup finished successfully!") });
    QCOMPARE(frm.result(), int(QDialog::Accepted));
    QVERIFY(!frm.isVisible());
    QCOMPARE(g_quits, 0);
    // The success message alone proves little, so the backup is compared with the account table by
    // table.
    compareEveryTable(target, f.account);
}

void TestAccountWindows::reminderBackupFails()
{
    Fixture f;
    const QString folder = f.work.file(QStringLiteral("target"));
    QVERIFY(QDir().mkpath(folder));
    // Makes the account file larger than the limit of 64 * 1024 = 65536 bytes set below; a smaller
    // file would be copied in full and the backup would succeed.
    addDrafts(f.account, 1000);
    // Two answers for two clicks: first a new file in an empty folder, then the account's own
    // file.
    f.prompts.fileAnswers << folder + QStringLiteral("/backup.db") << f.account;
    TbackupFrm frm(f.dm);
    frm.show();
    {
        // The limit holds only inside this block, so the second attempt below cannot fail because
        // of it.
        FileSizeLimit full(64 * 1024);
        QVERIFY(full.ready());
        QTest::mouseClick(child<QPushButton>(&frm, "Button1"), Qt::LeftButton);
    }
    QCOMPARE(f.prompts.informations, QStringList { QStringLiteral("Backup finished fail!") });
    // The failure is told as an information, not as an error, and the window stays open for
    // another try.
    QVERIFY(f.prompts.errors.isEmpty());
    QVERIFY(frm.isVisible());
    // The part already written has to be removed again; a broken file there could be taken for a
    // good backup.
    QVERIFY(entriesOf(folder).isEmpty());

    // The open account's own file is refused with the menu's reason.
    const QByteArray account = readFile(f.account);
    QTest::mouseClick(child<QPushButton>(&frm, "Button1"), Qt::LeftButton);
    QVERIFY2(f.prompts.informations.last().contains(QStringLiteral("is the file of the open account")),
        qPrintable(f.prompts.informations.last()));
    QVERIFY(frm.isVisible());
    QCOMPARE(readFile(f.account), account);
    QCOMPARE(g_quits, 0);
}

void TestAccountWindows::reminderOrderPaper()
{
    Fixture f;
    TbackupFrm frm(f.dm);
    frm.show();
    QTest::mouseClick(child<QPushButton>(&frm, "Button2"), Qt::LeftButton);
    // Compared with what WebLinks gives for the page, so the test fixes which page is opened and
    // not its address. The list must hold this one entry.
    QCOMPARE(f.prompts.openedUrls, QList<QUrl> { WebLinks::url(WebLinks::Page::OrderChecks) });
    QVERIFY(frm.isVisible());
}

void TestAccountWindows::restoreWindow()
{
    Fixture f;
    TRestoreDatabaseFrm frm(f.dm);
    frm.show();
    QVERIFY(child<QLabel>(&frm, "Label1")->font().bold());
    QVERIFY(child<QLabel>(&frm, "Label1")->wordWrap());
    QVERIFY(child<QLabel>(&frm, "Label2")->wordWrap());
    QVERIFY(child<QPushButton>(&frm, "Button1")->height() > child<QPushButton>(&frm, "btnClose")->height());

    QTest::mouseClick(child<QPushButton>(&frm, "btnHelp"), Qt::LeftButton);
    QCOMPARE(f.prompts.openedUrls, QList<QUrl> { WebLinks::url(WebLinks::Page::Backups) });

    const QString usb = f.work.file(QStringLiteral("usb"));
    QVERIFY(QDir().mkpath(usb));
    // The copy gets a name that no account in the database folder has, so the restore adds a file
    // and has nothing to replace.
    QVERIFY(QFile::copy(f.account, usb + QStringLiteral("/Harbour.db")));
    f.prompts.fileAnswers << usb + QStringLiteral("/Harbour.db");
    QTest::mouseClick(child<QPushButton>(&frm, "Button1"), Qt::LeftButton);
    QCOMPARE(f.prompts.informations,
        QStringList { QStringLiteral("The database Harbour.db has been restored successfully.") });
    QVERIFY(frm.isVisible());
    compareEveryTable(f.dbDir() + QStringLiteral("/Harbour.db"), f.account);

    QTest::mouseClick(child<QPushButton>(&frm, "btnClose"), Qt::LeftButton);
    QVERIFY(!frm.isVisible());
    // Restoring puts the file into the database folder but does not open it: Acme stays open, and
    // Label2 tells the user to select the restored account from the menu.
    QCOMPARE(f.dm.currentFile(), f.account);
}

void TestAccountWindows::aboutBox()
{
    // The version belongs to the whole process, so the old value is kept and put back.
    const QString before = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
    TAboutFrm frm;
    frm.show();
    // Put back before the checks, because a failing QCOMPARE returns at once and would leave 9.8.7
    // behind. The label must therefore have taken its text while the window was being built or
    // shown.
    QCoreApplication::setApplicationVersion(before);
    QCOMPARE(child<QLabel>(&frm, "lblProgram")->text(), QStringLiteral("Quillmoor"));
    QCOMPARE(child<QLabel>(&frm, "lblVersion")->text(), QStringLiteral("Version 9.8.7"));
    QVERIFY(!child<QLabel>(&frm, "lblLicence")->text().isEmpty());
    QVERIFY(child<QLabel>(&frm, "lblFont")->text().contains(QStringLiteral("tools/micrfont/gen_micr.py")));
    QVERIFY(child<QLabel>(&frm, "lblFont")->text().contains(QStringLiteral("MICRCHECK")));
    // Return has to close the window, with no click on "OK".
    QTest::keyClick(&frm, Qt::Key_Return);
    QVERIFY(!frm.isVisible());
}

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TestAccountWindows)
#include "tst_accountwindows.moc"
