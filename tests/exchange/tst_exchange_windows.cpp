/*
 * Drives the import, mapping name, export and report windows as a user would, by clicking and
 * filling child widgets found by their object names. init gives every test a new work directory,
 * data module and prompt recorder, so no test sees another's drafts or messages. Answers to file
 * and yes/no questions are queued in the recorder before the click that asks for them, and the
 * click must come second. What the program said is then read back from the recorder's lists, and
 * its effects from the account file, the written files, the grid or the caught report.
 */
#include "../support/reportcatcher.h"
#include "../support/testsupport.h"
#include "../support/widgetchild.h"
#include "exchange/checkreportfrm.h"
#include "exchange/exportfrm.h"
#include "exchange/importcheckfrm.h"
#include "exchange/inputmappingfrm.h"
#include "render/report.h"
#include "store/database.h"
#include "store/datamodule.h"
#include "store/issuedchecks.h"
#include "store/settingsfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace TestSupport;

namespace {

// Picks an entry by its caption. An unknown caption gives index -1 from findText, which clears the
// box instead of stopping here, so the failure shows up in a later check. Column captions can be
// chosen once a file is open.
void choose(QWidget *w, const char *box, const QString &caption)
{
    QComboBox *c = child<QComboBox>(w, box);
    c->setCurrentIndex(c->findText(caption));
}

// Answers the next modal dialog once it shows.
void whenModal(std::function<void(QWidget *)> answer)
{
    // The timer fires when an event loop next runs, which is the dialog's own loop, so this must
    // be called before the click that opens the dialog. The answer is captured by value because
    // whenModal has returned by then. The retry keeps handling events until a modal widget exists
    // or its time runs out.
    QTimer::singleShot(0, [answer] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        answer(QApplication::activeModalWidget());
    });
}
} // namespace

class TestExchangeWindows : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before and cleanup after each test function, and once more for each data
    // row of a data-driven test.
    void init();
    void cleanup();

    void importWindowStartsClosed();
    void importStepByStep();
    void importTestWithoutUsableRows();
    void importStoppedOrAskedAboutDuplicates();
    void importRefusesSpecialFiles_data();
    void importRefusesSpecialFiles();
    void saveAndLoadMapping();
    void mappingNameRequired();
    void pictureMessages();
    void exportWindow();
    void reportWindow();
    void reportOfIssuedChecks();

private:
    // The three objects are owned by the fixture: made in init, deleted in cleanup. The windows
    // are locals of the tests and hold a reference to the data module, so they are gone before it
    // is deleted.
    TempWorkDir *m_work = nullptr;
    TDataModule1 *m_dm = nullptr;
    RecordingPrompts *m_prompts = nullptr;
};

void TestExchangeWindows::init()
{
    // The order matters to the objects built on each other: the directory first, then the settings
    // file, then the data module. The recorder comes last, so its lists start empty for the test.
    m_work = new TempWorkDir;
    SettingsFile::createIfMissing();
    m_dm = new TDataModule1;
    m_dm->DataModuleCreate();
    m_prompts = new RecordingPrompts;
}

void TestExchangeWindows::cleanup()
{
    // Runs in the reverse order of init. It also runs after a failed check, since QCOMPARE and
    // QVERIFY merely return from the test function.
    delete m_prompts;
    delete m_dm;
    delete m_work;
}

// Checks the state before a file is opened: nothing can be mapped, tested, imported or saved yet,
// but the delimiter, start line and quote settings already have their defaults.
void TestExchangeWindows::importWindowStartsClosed()
{
    TImportCheckFrm frm(*m_dm);
    QCOMPARE(frm.windowTitle(), QStringLiteral("Import Checks"));
    // Walking the program's own table of mapping boxes covers a box added there without a change
    // here. The object name is passed as the message, to tell which box is missing.
    for (const MappingBox &b : mappingBoxes()) {
        QComboBox *box = child<QComboBox>(&frm, b.objectName);
        QVERIFY2(box, b.objectName);
        QVERIFY(!box->isEnabled());
        QCOMPARE(box->currentText(), QStringLiteral("No Selection"));
        QCOMPARE(box->accessibleDescription(), QLatin1String(b.objectName));
        QCOMPARE(box->accessibleName(), QLatin1String(b.caption));
    }
    for (const char *name : { "Button5", "Button6", "btnSaveMap", "cmbSavedMapping" })
        QVERIFY2(!child<QWidget>(&frm, name)->isEnabled(), name);
    QCOMPARE(child<QPushButton>(&frm, "Button4")->text(), QStringLiteral("Open file"));
    QCOMPARE(child<QPushButton>(&frm, "Button7")->text(), QStringLiteral("Close"));
    QComboBox *delimiter = child<QComboBox>(&frm, "cmbDelimiter");
    QCOMPARE(delimiter->currentText(), QStringLiteral(","));
    // The tab entry is shown as a readable word, as a bare tab character would look empty in the
    // list.
    QCOMPARE(delimiter->itemText(2), QStringLiteral("{tab}"));
    QCOMPARE(delimiter->accessibleName(), QStringLiteral("Delimiter:"));
    QSpinBox *start = child<QSpinBox>(&frm, "SpinEdit1");
    QCOMPARE(start->value(), 2);
    QCOMPARE(start->minimum(), 2);
    QCOMPARE(start->maximum(), 100);
    QCOMPARE(child<QComboBox>(&frm, "ComboBox2")->currentText(), QStringLiteral("\""));
    QCOMPARE(child<QComboBox>(&frm, "cmbSavedMapping")->currentText(), QStringLiteral("No Selection"));
}

// Walks through the whole import: open, be asked for the missing boxes, test, then import. Testing
// must leave the account as it was, and importing must then give the same counts.
void TestExchangeWindows::importStepByStep()
{
    TImportCheckFrm frm(*m_dm);
    m_prompts->fileAnswers << fixture("specials.csv");
    QTest::mouseClick(child<QPushButton>(&frm, "Button4"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>(&frm, "EdtFile")->text(), fixture("specials.csv"));
    QComboBox *amount = child<QComboBox>(&frm, "cmbAmount");
    QVERIFY(amount->isEnabled());
    // Seven entries are "No Selection" and the six columns Amount, Payer, Route, Account, Bank and
    // Memo. Memo is the last of them, at index 6.
    QCOMPARE(amount->count(), 7);
    QCOMPARE(amount->itemText(6), QStringLiteral("Memo"));
    QVERIFY(child<QPushButton>(&frm, "Button5")->isEnabled());
    QVERIFY(!child<QPushButton>(&frm, "Button6")->isEnabled());

    // The test first asks for the required boxes, in order.
    QTest::mouseClick(child<QPushButton>(&frm, "Button5"), Qt::LeftButton);
    // takeLast reads the message and removes it, so the list is empty again and a later isEmpty
    // proves that nothing new was said.
    QCOMPARE(m_prompts->informations.takeLast(), QStringLiteral("Please select Amount field from above."));
    choose(&frm, "cmbAmount", QStringLiteral("Amount"));
    choose(&frm, "cmbPayerName", QStringLiteral("Payer"));
    choose(&frm, "cmbRoutNumber", QStringLiteral("Route"));
    choose(&frm, "cmbBankAccount", QStringLiteral("Account"));
    // The import button is still disabled, because the test has not yet run through. The click
    // must therefore have no effect, which the empty message list shows.
    QTest::mouseClick(child<QPushButton>(&frm, "Button6"), Qt::LeftButton);
    QVERIFY(m_prompts->informations.isEmpty());
    QTest::mouseClick(child<QPushButton>(&frm, "Button5"), Qt::LeftButton);
    // With four boxes chosen, the bank name is the next one missing. Boxes that are not required,
    // such as the memo, are not asked for.
    QCOMPARE(m_prompts->informations.takeLast(), QStringLiteral("Please select Bank Name from above."));
    choose(&frm, "cmbBankName", QStringLiteral("Bank"));
    choose(&frm, "cmbMemo", QStringLiteral("Memo"));

    QTest::mouseClick(child<QPushButton>(&frm, "Button5"), Qt::LeftButton);
    QCOMPARE(m_prompts->informations.takeLast(),
        QStringLiteral("Test to Import To Datebase Completed With the following results:\r\n Successful row count:3\r\n"
                       " Failed row count:1\r\n Toatal Rows Proccessed:4\r\n\r\n"
                       "Skipped rows:\r\nline 5: amount \"abc\" is not a number"));
    QVERIFY(child<QPushButton>(&frm, "Button6")->isEnabled());
    QVERIFY(child<QPushButton>(&frm, "btnSaveMap")->isEnabled());
    // The test reports what an import would do, but writes no draft.
    QVERIFY(rowsOf(m_dm->currentFile(), QStringLiteral("T104")).isEmpty());

    QTest::mouseClick(child<QPushButton>(&frm, "Button6"), Qt::LeftButton);
    QCOMPARE(m_prompts->informations.takeLast(),
        QStringLiteral("Import To Datebase Completed With the following results:\r\n Successful row count:3\r\n"
                       " Failed row count:1\r\n Toatal Rows Proccessed:4\r\n\r\n"
                       "Skipped rows:\r\nline 5: amount \"abc\" is not a number"));
    // A bad amount costs just its own row: the three good ones are stored. An unreadable check
    // number, in contrast, stops the whole file, as importStoppedOrAskedAboutDuplicates shows.
    QCOMPARE(rowsOf(m_dm->currentFile(), QStringLiteral("T104")).size(), 3);
    QVERIFY(m_prompts->errors.isEmpty());
}

// Checks that permission to import follows the latest test run: a good run opens the import and
// mapping buttons, and a later run without a usable row closes them again.
void TestExchangeWindows::importTestWithoutUsableRows()
{
    const QString path = m_work->file(QStringLiteral("bad.csv"));
    QVERIFY(writeFile(path, "Amount|Payer|Route|Account|Bank\n5|a|1|2|b\n"));
    TImportCheckFrm frm(*m_dm);
    m_prompts->fileAnswers << path;
    // The file is separated by pipes, so the delimiter is set before opening. Otherwise the header
    // would not split into the captions chosen below.
    child<QComboBox>(&frm, "cmbDelimiter")->setCurrentIndex(1);
    QTest::mouseClick(child<QPushButton>(&frm, "Button4"), Qt::LeftButton);
    choose(&frm, "cmbAmount", QStringLiteral("Amount"));
    choose(&frm, "cmbPayerName", QStringLiteral("Payer"));
    choose(&frm, "cmbRoutNumber", QStringLiteral("Route"));
    choose(&frm, "cmbBankAccount", QStringLiteral("Account"));
    choose(&frm, "cmbBankName", QStringLiteral("Bank"));
    QTest::mouseClick(child<QPushButton>(&frm, "Button5"), Qt::LeftButton);
    QVERIFY(child<QPushButton>(&frm, "Button6")->isEnabled());
    // Start from line 3: nothing usable is left, and the import closes again.
    child<QSpinBox>(&frm, "SpinEdit1")->setValue(3);
    QTest::mouseClick(child<QPushButton>(&frm, "Button5"), Qt::LeftButton);
    QVERIFY(m_prompts->informations.last().contains(QStringLiteral(" Successful row count:0\r\n")));
    QVERIFY(!child<QPushButton>(&frm, "Button6")->isEnabled());
    QVERIFY(!child<QPushButton>(&frm, "btnSaveMap")->isEnabled());
}

// Covers the two cases where an import does not simply go through: a record that cannot be read,
// which refuses the file, and rows that match existing drafts, which need a yes.
void TestExchangeWindows::importStoppedOrAskedAboutDuplicates()
{
    const QString path = m_work->file(QStringLiteral("in.csv"));
    QVERIFY(writeFile(path,
        "No,Amount,Payer,Route,Account,Bank\n7,5.00,a,021000021,987654,b\n8,6.00,a,021000021,987654,b\n"
        "x,7.00,a,021000021,987654,b\n"));
    TImportCheckFrm frm(*m_dm);
    m_prompts->fileAnswers << path;
    QTest::mouseClick(child<QPushButton>(&frm, "Button4"), Qt::LeftButton);
    choose(&frm, "cmbCheckNO", QStringLiteral("No"));
    choose(&frm, "cmbAmount", QStringLiteral("Amount"));
    choose(&frm, "cmbPayerName", QStringLiteral("Payer"));
    choose(&frm, "cmbRoutNumber", QStringLiteral("Route"));
    choose(&frm, "cmbBankAccount", QStringLiteral("Account"));
    choose(&frm, "cmbBankName", QStringLiteral("Bank"));
    QTest::mouseClick(child<QPushButton>(&frm, "Button5"), Qt::LeftButton);
    QVERIFY2(m_prompts->informations.takeLast().endsWith(
                 QStringLiteral("Records that cannot be read (nothing is imported while there are any):\r\n"
                                "Line 4: \"x\" is not a check number (a whole number).")),
        qPrintable(m_prompts->informations.join('\n')));
    // The import refuses the whole file and says why.
    QTest::mouseClick(child<QPushButton>(&frm, "Button6"), Qt::LeftButton);
    // The refusal arrives as an error, not as an information like the result of a test run.
    QCOMPARE(m_prompts->errors.size(), 1);
    QVERIFY2(m_prompts->errors.takeLast().startsWith(QStringLiteral(
                 "Nothing was imported: 1 record of the file cannot be read. Mend the file and import it again.")),
        "");
    QVERIFY(rowsOf(m_dm->currentFile(), QStringLiteral("T104")).isEmpty());

    // Mended and imported; imported again only when the user says yes.
    QVERIFY(writeFile(
        path, "No,Amount,Payer,Route,Account,Bank\n7,5.00,a,021000021,987654,b\n8,6.00,a,021000021,987654,b\n"));
    // The window was neither reopened nor tested again, so the import must read the file anew at
    // the click. The chosen columns still fit because the header is unchanged. No question comes,
    // as the account has no drafts to match.
    QTest::mouseClick(child<QPushButton>(&frm, "Button6"), Qt::LeftButton);
    QVERIFY(m_prompts->confirmations.isEmpty());
    QCOMPARE(rowsOf(m_dm->currentFile(), QStringLiteral("T104")).size(), 2);
    // One answer is used up per question: the next import gets No, the one after it Yes.
    m_prompts->confirmAnswers << false << true;
    QTest::mouseClick(child<QPushButton>(&frm, "Button6"), Qt::LeftButton);
    QCOMPARE(m_prompts->confirmCaptions.last(), QStringLiteral("Import Checks"));
    // Only the start is compared because the text goes on with a date. No payee column was chosen,
    // so the question shows "Payee Name" and not the payer "a".
    QVERIFY2(m_prompts->confirmations.last().startsWith(
                 QStringLiteral("2 rows of the file match drafts already in the account (same check number, amount, "
                                "payee and date). Import them as well? Yes imports every row of the file, No imports "
                                "nothing.\r\n\r\nline 2: check 7, 5.00 to \"Payee Name\" dated ")),
        qPrintable(m_prompts->confirmations.last()));
    // After No the two drafts of the first import remain. After Yes both rows are added again,
    // giving 2 + 2 = 4.
    QCOMPARE(rowsOf(m_dm->currentFile(), QStringLiteral("T104")).size(), 2);
    QTest::mouseClick(child<QPushButton>(&frm, "Button6"), Qt::LeftButton);
    QCOMPARE(m_prompts->confirmations.size(), 2);
    QCOMPARE(rowsOf(m_dm->currentFile(), QStringLiteral("T104")).size(), 4);
    QVERIFY(m_prompts->errors.isEmpty());
}

void TestExchangeWindows::importRefusesSpecialFiles_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("pipe") << QStringLiteral("pipe.csv");
    QTest::newRow("endless device") << QStringLiteral("/dev/zero");
}

void TestExchangeWindows::importRefusesSpecialFiles()
{
    QFETCH(QString, source);
    // A pipe would block the window for ever, /dev/zero would fill the memory.
    QString path = source;
    // A source with a leading slash is used as it stands; a bare name becomes a named pipe in the
    // work directory.
    if (!source.startsWith(QLatin1Char('/'))) {
        path = m_work->file(source);
        QVERIFY(makeSpecialTarget(QStringLiteral("fifo"), path));
    }
    TImportCheckFrm frm(*m_dm);
    m_prompts->fileAnswers << path;
    QTest::mouseClick(child<QPushButton>(&frm, "Button4"), Qt::LeftButton);
    // Comparing the whole list also proves that there was exactly one message.
    QCOMPARE(m_prompts->errors, QStringList { QStringLiteral("Cannot read %1: it is not a regular file.").arg(path) });
    // A refused file leaves the window as closed as before: no path shown and no test possible.
    QCOMPARE(child<QLineEdit>(&frm, "EdtFile")->text(), QString());
    QVERIFY(!child<QPushButton>(&frm, "Button5")->isEnabled());
}

// Saves a mapping in one window and loads it in a second one for another file. The first window
// lives in its own block, so the second has to get the mapping from the account.
void TestExchangeWindows::saveAndLoadMapping()
{
    {
        TImportCheckFrm frm(*m_dm);
        m_prompts->fileAnswers << fixture("specials.csv");
        QTest::mouseClick(child<QPushButton>(&frm, "Button4"), Qt::LeftButton);
        choose(&frm, "cmbAmount", QStringLiteral("Amount"));
        choose(&frm, "cmbPayerName", QStringLiteral("Payer"));
        choose(&frm, "cmbRoutNumber", QStringLiteral("Route"));
        choose(&frm, "cmbBankAccount", QStringLiteral("Account"));
        choose(&frm, "cmbBankName", QStringLiteral("Bank"));
        // The Memo column goes to the second note on purpose, and the memo box stays unset.
        // Loading must then restore each choice by box, not by a similar caption.
        choose(&frm, "cmbNote2", QStringLiteral("Memo"));
        QTest::mouseClick(child<QPushButton>(&frm, "Button5"), Qt::LeftButton);
        QString preset;
        // Set up before the click on btnSaveMap, since that click does not return until the dialog
        // is closed. The captured preset is still alive at that point because the lambda runs
        // during the click.
        whenModal([&](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Input Mapping Name"));
            QCOMPARE(dialog->size(), QSize(372, 127));
            QLineEdit *name = child<QLineEdit>(dialog, "edMappingName");
            preset = name->text();
            QCOMPARE(name->maxLength(), 50);
            name->clear();
            // The blanks around the name must be trimmed, and the apostrophes must survive
            // storing, where an unescaped one would end an SQL text.
            QTest::keyClicks(name, QStringLiteral(" O'Hara's file "));
            QTest::mouseClick(child<QPushButton>(dialog, "Button1"), Qt::LeftButton);
        });
        QTest::mouseClick(child<QPushButton>(&frm, "btnSaveMap"), Qt::LeftButton);
        // The proposed name is the file name without folder and extension.
        QCOMPARE(preset, QStringLiteral("specials"));
        // Listed only from the next visit on.
        QCOMPARE(child<QComboBox>(&frm, "cmbSavedMapping")->count(), 1);
    }
    // One row is stored per chosen box: amount, payer name, routing number, bank account, bank
    // name and second note make 6.
    QCOMPARE(rowsOf(m_dm->currentFile(), QStringLiteral("T115")).size(), 6);

    TImportCheckFrm frm(*m_dm);
    QComboBox *saved = child<QComboBox>(&frm, "cmbSavedMapping");
    QCOMPARE(saved->count(), 2);
    QCOMPARE(saved->itemText(1), QStringLiteral("O'Hara's file"));
    m_prompts->fileAnswers << fixture("allquoted.csv");
    QTest::mouseClick(child<QPushButton>(&frm, "Button4"), Qt::LeftButton);
    saved->setCurrentIndex(1);
    QCOMPARE(child<QComboBox>(&frm, "cmbAmount")->currentText(), QStringLiteral("Amount"));
    QCOMPARE(child<QComboBox>(&frm, "cmbNote2")->currentText(), QStringLiteral("Memo"));
    QCOMPARE(child<QComboBox>(&frm, "cmbMemo")->currentText(), QStringLiteral("No Selection"));
    QCOMPARE(frm.mapping().position(QStringLiteral("BankName")), 4);
    // Going back to the first entry clears the mapping boxes instead of keeping the loaded
    // choices.
    saved->setCurrentIndex(0);
    QCOMPARE(child<QComboBox>(&frm, "cmbAmount")->currentText(), QStringLiteral("No Selection"));
    QCOMPARE(child<QComboBox>(&frm, "cmbNote2")->currentText(), QStringLiteral("No Selection"));
}

// Uses the dialog without running it modally, so its result can be read between clicks. Neither a
// refused name nor a cancelled dialog may write a row.
void TestExchangeWindows::mappingNameRequired()
{
    TfrmInputMapping dialog(m_dm->currentFile(), { { 0, 5, QStringLiteral("Amount") } }, QStringLiteral("x"));
    QLineEdit *name = child<QLineEdit>(&dialog, "edMappingName");
    // A name of blanks counts as no name.
    name->setText(QStringLiteral("   "));
    QTest::mouseClick(child<QPushButton>(&dialog, "Button1"), Qt::LeftButton);
    QCOMPARE(m_prompts->informations, QStringList { QStringLiteral("Please input mapping name!") });
    QVERIFY(rowsOf(m_dm->currentFile(), QStringLiteral("T115")).isEmpty());
    // The result would be QDialog::Accepted, which is 1, had the dialog taken the name.
    QCOMPARE(dialog.result(), 0);
    // Now the name is valid, so it is the second button alone that keeps it from being stored.
    name->setText(QStringLiteral("Kept"));
    QTest::mouseClick(child<QPushButton>(&dialog, "Button2"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(rowsOf(m_dm->currentFile(), QStringLiteral("T115")).isEmpty());
}

// The help pictures answer a click even though no file is open. Their messages are long, so just
// the start of each is compared.
void TestExchangeWindows::pictureMessages()
{
    TImportCheckFrm frm(*m_dm);
    QTest::mouseClick(child<QToolButton>(&frm, "Image3"), Qt::LeftButton);
    QTest::mouseClick(child<QToolButton>(&frm, "Image4"), Qt::LeftButton);
    QCOMPARE(m_prompts->informations.size(), 2);
    QVERIFY(m_prompts->informations.at(0).startsWith(
        QStringLiteral("This is the default payee name display on \"Pay To The Order Of\" line on check.")));
    QVERIFY(m_prompts->informations.at(1).startsWith(
        QStringLiteral("This is the default payee name and address information that you can use for windows")));
}

// Takes the export through its outcomes in turn: cancelled, new file, replacement declined,
// replacement confirmed, and the account's own file refused. The steps build on the same file and
// on a growing list of confirmations.
void TestExchangeWindows::exportWindow()
{
    const QDate today = QDate::currentDate();
    // Dated today so that it lies within the default range, which runs from the first of this
    // month to today.
    insertDraft(m_dm->currentFile(), 1, { { "CheckDate", QLocale::c().toString(today, QStringLiteral("yyyyMMdd")) } });
    TExportFrm frm(*m_dm);
    QCOMPARE(frm.windowTitle(), QStringLiteral("Export"));
    QCOMPARE(frm.size(), QSize(359, 213));
    QDateEdit *from = child<QDateEdit>(&frm, "DateEdit1");
    QCOMPARE(from->date(), QDate(today.year(), today.month(), 1));
    QCOMPARE(child<QDateEdit>(&frm, "DateEdit2")->date(), today);
    QCOMPARE(from->displayFormat(), QStringLiteral("MM/dd/yyyy"));

    // Cancelled: nothing written, nothing said.
    QTest::mouseClick(child<QPushButton>(&frm, "Button1"), Qt::LeftButton);
    QVERIFY(m_prompts->informations.isEmpty());

    const QString path = m_work->file(QStringLiteral("checks"));
    m_prompts->fileAnswers << path;
    QTest::mouseClick(child<QPushButton>(&frm, "Button1"), Qt::LeftButton);
    QCOMPARE(m_prompts->informations,
        QStringList { QStringLiteral("Successfully export data to:") + path + QStringLiteral(".csv") });
    // Two line ends: the header and one check. The extension was added to the chosen name.
    QCOMPARE(readFile(path + QStringLiteral(".csv")).count('\n'), 2);
    QCOMPARE(m_prompts->confirmations, QStringList());

    // An existing file: the program asks once, about the name with its extension.
    insertDraft(m_dm->currentFile(), 2, { { "CheckDate", QLocale::c().toString(today, QStringLiteral("yyyyMMdd")) } });
    m_prompts->informations.clear();
    m_prompts->fileAnswers << path;
    m_prompts->confirmAnswers << false;
    QTest::mouseClick(child<QPushButton>(&frm, "Button1"), Qt::LeftButton);
    QCOMPARE(m_prompts->confirmations, QStringList { QStringLiteral("The file already exist, are you sure replace?") });
    QCOMPARE(m_prompts->confirmCaptions, QStringList { QStringLiteral("Confirmation save") });
    QCOMPARE(m_prompts->informations, QStringList());
    // Still two lines: No left the old file alone.
    QCOMPARE(readFile(path + QStringLiteral(".csv")).count('\n'), 2);
    // The name already ends in .csv this time and must not get a second extension.
    m_prompts->fileAnswers << path + QStringLiteral(".csv");
    m_prompts->confirmAnswers << true;
    QTest::mouseClick(child<QPushButton>(&frm, "Button1"), Qt::LeftButton);
    // The list was not cleared, so 2 means one question for each of the two attempts on an
    // existing file.
    QCOMPARE(m_prompts->confirmations.size(), 2);
    QCOMPARE(readFile(path + QStringLiteral(".csv")).count('\n'), 3);

    // The open account's own file is refused before any question.
    const QByteArray account = readFile(m_dm->currentFile());
    m_prompts->informations.clear();
    m_prompts->fileAnswers << m_dm->currentFile();
    QTest::mouseClick(child<QPushButton>(&frm, "Button1"), Qt::LeftButton);
    QCOMPARE(m_prompts->confirmations.size(), 2);
    QCOMPARE(m_prompts->informations.size(), 1);
    QVERIFY2(m_prompts->informations.first().contains(QStringLiteral("open account")),
        qPrintable(m_prompts->informations.first()));
    QCOMPARE(readFile(m_dm->currentFile()), account);
}

// Checks the draft report: its default range, the filters by name and category, the total row and
// the printed page.
void TestExchangeWindows::reportWindow()
{
    {
        Database db(m_dm->currentFile());
        db.exec(QStringLiteral("insert into T111 (ID, Field1) values (1, 'Rent'), (2, 'Wages')"));
    }
    const QString today = QLocale::c().toString(QDate::currentDate(), QStringLiteral("yyyyMMdd"));
    const QString old = QLocale::c().toString(QDate::currentDate().addMonths(-2), QStringLiteral("yyyyMMdd"));
    // The apostrophe in the name tests the search below. The amounts 1000.25 and 234.25 add up to
    // the 1234.50 expected in the total.
    insertDraft(m_dm->currentFile(), 1,
        { { "PayerName", "O'Brien Ltd" }, { "ExField2", "1" }, { "CheckDate", today }, { "Amount", 1000.25 } });
    insertDraft(m_dm->currentFile(), 2,
        { { "PayerName", "Smith" }, { "ExField2", "0" }, { "CheckDate", today }, { "Amount", 234.25 } });
    // Two months old, so it falls outside the default range of one month and must not be listed or
    // added.
    insertDraft(m_dm->currentFile(), 3, { { "PayerName", "Old" }, { "CheckDate", old } });

    TcheckReportFrm frm(*m_dm);
    QCOMPARE(frm.windowTitle(), QStringLiteral("Check Report "));
    QCOMPARE(child<QDateEdit>(&frm, "DateEdit1")->date(), QDate::currentDate().addMonths(-1));
    QComboBox *category = child<QComboBox>(&frm, "ComboBox1");
    // "All" comes first, followed by the two categories inserted above.
    QCOMPARE(category->count(), 3);
    QCOMPARE(category->currentText(), QStringLiteral("All"));
    QCOMPARE(category->itemText(1), QStringLiteral("Rent"));
    QTableView *grid = child<QTableView>(&frm, "DBGrid1");
    // Two drafts in range and the total row make 3; the total stands in the last row, index 2.
    QCOMPARE(grid->model()->rowCount(), 3);
    QCOMPARE(grid->model()->index(2, 2).data().toString(), QStringLiteral("Grand Total:"));
    QCOMPARE(grid->model()->index(2, 3).data().toString(), QStringLiteral("1234.50"));
    QCOMPARE(grid->columnWidth(2), 160);

    // The search must ignore case, match a part of the name and cope with the apostrophe. One hit
    // plus the total row gives 2 rows.
    QTest::keyClicks(child<QLineEdit>(&frm, "EditName"), QStringLiteral("o'brien"));
    QTest::mouseClick(child<QPushButton>(&frm, "btnDisplay"), Qt::LeftButton);
    QCOMPARE(grid->model()->rowCount(), 2);
    QCOMPARE(grid->model()->index(0, 2).data().toString(), QStringLiteral("O'Brien Ltd"));

    // The name filter is cleared so that the category alone decides. Wages has ID 2, while the
    // drafts in range carry 1 and 0 in ExField2, so none matches.
    child<QLineEdit>(&frm, "EditName")->clear();
    category->setCurrentIndex(2);
    // Must exist before the print click, as it catches the report that the click produces.
    ReportCatcher presenter;
    QTest::mouseClick(child<QPushButton>(&frm, "btnPrint"), Qt::LeftButton);
    // Display was not clicked, so printing itself applies the new filter. The total row alone is
    // left, and it prints as $0.00.
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(presenter.reports.size(), 1);
    QVERIFY(!presenter.options.showHelp);
    QStringList texts;
    for (const ReportItem &i : presenter.reports.first().Page(0).items)
        texts << i.text;
    QVERIFY2(texts.contains(QStringLiteral("Category: Wages")), qPrintable(texts.join('|')));
    QVERIFY2(texts.contains(QStringLiteral("$0.00")), qPrintable(texts.join('|')));
    QVERIFY(m_prompts->errors.isEmpty());
}

// Checks the switch from drafts to issued checks, with one plain draft and one voided check in the
// account.
void TestExchangeWindows::reportOfIssuedChecks()
{
    const QString today = QLocale::c().toString(QDate::currentDate(), QStringLiteral("yyyyMMdd"));
    insertDraft(m_dm->currentFile(), 1, { { "CheckDate", today } });
    insertDraft(m_dm->currentFile(), 2, { { "CheckDate", today } });
    IssuedChecks::voidChecks(m_dm->currentFile(), { 2 }, QString(), QDateTime::currentDateTime());
    TcheckReportFrm frm(*m_dm);
    QTableView *grid = child<QTableView>(&frm, "DBGrid1");
    // Both drafts and the total row; the voided check is still listed among the drafts here.
    QCOMPARE(grid->model()->rowCount(), 3);
    // The box lists at once what was issued, without Display.
    child<QCheckBox>(&frm, "chkIssued")->setChecked(true);
    QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Payable To"));
    QCOMPARE(grid->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Printed / Status"));
    // Again 3 rows, but made up differently: the voided check, the issued total and the voided
    // total. Draft 1 was never issued and is gone from the list.
    QCOMPARE(grid->model()->rowCount(), 3);
    QCOMPARE(grid->model()->index(0, 4).data().toString(), QStringLiteral("VOID"));
    QCOMPARE(grid->model()->index(1, 2).data().toString(), QStringLiteral("Issued total:"));
    // No amount was passed to insertDraft, so 123.45 is the one it fills in. It belongs to the
    // voided total, not to the issued one.
    QCOMPARE(grid->model()->index(2, 3).data().toString(), QStringLiteral("123.45"));
    ReportCatcher presenter;
    QTest::mouseClick(child<QPushButton>(&frm, "btnPrint"), Qt::LeftButton);
    QStringList texts;
    for (const ReportItem &i : presenter.reports.first().Page(0).items)
        texts << i.text;
    QVERIFY2(texts.contains(QStringLiteral("Voided total:")), qPrintable(texts.join('|')));
    QVERIFY(m_prompts->errors.isEmpty());
}

// Supplies main with the application object that widgets need. The moc file is included afterwards
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestExchangeWindows)
#include "tst_exchange_windows.moc"
