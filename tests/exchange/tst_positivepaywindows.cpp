/*
 * Drives the positive pay windows through their own widgets and judges them by the files on disk,
 * the stored templates and the questions and messages asked. Each test starts with its own work
 * directory, prompt recorder and data module. Answers to file, text and yes/no dialogs are placed
 * in the recorder before the click that needs them, and what the windows say is read back from it
 * afterwards. The modal template editor is reached by a timer armed before the click that opens
 * it.
 */
#include "exchange/paytemplateeditfrm.h"
#include "exchange/paytemplatesfrm.h"
#include "exchange/positivepay.h"
#include "exchange/positivepayfrm.h"
#include "store/datamodule.h"
#include "store/issuedchecks.h"
#include "store/payfilestore.h"
#include "store/settingsfile.h"
#include "testsupport.h"
#include "widgetchild.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

#include <functional>

using namespace TestSupport;
using namespace PositivePay;

namespace {

// Runs `inside` on the next modal editor once it is up.
void onEditor(const std::function<void(TPayTemplateEditFrm &)> &inside)
{
    // The zero timer fires only when an event loop runs, which is the editor's own modal loop, so
    // this must be armed before the click. `inside` is captured by value because the caller's
    // function object may be gone by then. Any other modal window is closed, otherwise the click
    // would never return and the test would hang.
    QTimer::singleShot(0, [inside] {
        if (auto *editor = qobject_cast<TPayTemplateEditFrm *>(QApplication::activeModalWidget()))
            inside(*editor);
        else if (QWidget *other = QApplication::activeModalWidget())
            other->close();
    });
}

} // namespace

class TestPositivePayWindows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void writesTheFile();
    void asksBeforeReplacingAFile();
    void addCopyDeleteTemplates();
    void readyTemplatesStayAsTheyAre();
    void exportAndImport();
    void editorBuildsHeaderAndTrailer();
    void editorRefusesFaults();

private:
    // Raw pointers owned by the fixture: made in init(), deleted in cleanup(), and valid only
    // between the two.
    TempWorkDir *m_work = nullptr;
    RecordingPrompts *m_prompts = nullptr;
    TDataModule1 *m_dm = nullptr;
    QString file() const { return m_dm->currentFile(); }
};

// Called by QtTest before every test function. The recorder exists before any window is built, so
// no prompt can come up unanswered.
void TestPositivePayWindows::init()
{
    m_work = new TempWorkDir;
    m_prompts = new RecordingPrompts;
    SettingsFile::createIfMissing();
    m_dm = new TDataModule1;
    m_dm->DataModuleCreate();
}

// Runs after a failed test too. Deletes in reverse order of creation, so the data module goes
// while its work directory still exists.
void TestPositivePayWindows::cleanup()
{
    delete m_dm;
    delete m_prompts;
    delete m_work;
}

void TestPositivePayWindows::writesTheFile()
{
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // The draft's number 1 is the checkId logged below; the printed check refers to this row.
    insertDraft(file(), 1, { { QStringLiteral("CheckDate"), day } });
    IssuedCheck c;
    c.checkId = 1;
    c.checkNo = QStringLiteral("1001");
    c.amount = 123.45;
    c.payableTo = QStringLiteral("O'Brien Supplies");
    c.checkDate = day;
    c.routingNo = QStringLiteral("076401251");
    // The trailing C belongs to the account number as printed on the check; the bank file expected
    // below has the digits alone.
    c.accountNo = QStringLiteral("0123456789C");
    IssuedChecks::logPrint(file(), { c }, QStringLiteral("c.pdf"), QDateTime::currentDateTime());

    TPositivePayFrm w(*m_dm);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *templates = child<QComboBox>(&w, "cmbTemplate");
    QCOMPARE(templates->currentText(), QStringLiteral("csv-header"));
    templates->setCurrentText(QStringLiteral("csv-plain"));
    // The save dialog cancelled: nothing.
    child<QPushButton>(&w, "btnWrite")->click();
    // No file answer was queued, which counts as a cancelled dialog. The dialog must still have
    // been offered a name ending in .csv.
    QCOMPARE(m_prompts->fileDialogs.size(), 1);
    QVERIFY(m_prompts->fileDialogs.first().dir.endsWith(QStringLiteral(".csv")));
    QVERIFY(m_prompts->informations.isEmpty());

    const QString path = m_work->file(QStringLiteral("bank"));
    // Given without an extension on purpose: the window has to add .csv, and the file is read back
    // under that name.
    m_prompts->fileAnswers = { path };
    child<QPushButton>(&w, "btnWrite")->click();
    QCOMPARE(m_prompts->errors, QStringList());
    // One row and no heading. The stored date is yyyyMMdd but the file has MMddyy, so a check of 5
    // March 2024 is kept as 20240305 and written as 030524. The apostrophe in the payee passes
    // through unquoted.
    QCOMPARE(readFile(path + QStringLiteral(".csv")),
        QByteArray("I,0123456789,1001,") + QDate::currentDate().toString(QStringLiteral("MMddyy")).toLatin1()
            + ",123.45,O'Brien Supplies\r\n");
    QVERIFY2(m_prompts->informations.last().contains(QStringLiteral("holds 1 issued checks")),
        qPrintable(m_prompts->informations.last()));

    // Sent once; the next time there is nothing, unless the box says so.
    m_prompts->fileAnswers = { m_work->file(QStringLiteral("again.csv")) };
    child<QPushButton>(&w, "btnWrite")->click();
    QVERIFY(m_prompts->informations.last().contains(QStringLiteral("no file was written")));
    child<QCheckBox>(&w, "chkIncludeSent")->setChecked(true);
    // Queued afresh so that this click has an answer whether or not the previous one used its own.
    m_prompts->fileAnswers = { m_work->file(QStringLiteral("again.csv")) };
    child<QPushButton>(&w, "btnWrite")->click();
    QVERIFY(QFile::exists(m_work->file(QStringLiteral("again.csv"))));
}

void TestPositivePayWindows::asksBeforeReplacingAFile()
{
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    insertDraft(file(), 1, { { QStringLiteral("CheckDate"), day } });
    IssuedCheck c;
    c.checkId = 1;
    c.checkNo = QStringLiteral("1001");
    c.amount = 10;
    c.checkDate = day;
    c.routingNo = QStringLiteral("076401251");
    c.accountNo = QStringLiteral("0123456789C");
    IssuedChecks::logPrint(file(), { c }, QStringLiteral("c.pdf"), QDateTime::currentDateTime());
    const QString path = m_work->file(QStringLiteral("bank.csv"));
    // Known contents, so that an untouched file can be told from a rewritten one.
    QVERIFY(writeFile(path, "older"));

    TPositivePayFrm w(*m_dm);
    // Asked once, on the name with its extension; "No" leaves the file.
    m_prompts->fileAnswers = { m_work->file(QStringLiteral("bank")) };
    m_prompts->confirmAnswers = { false };
    child<QPushButton>(&w, "btnWrite")->click();
    // Compares the whole list, so a second question would fail as well. The wording is matched
    // exactly.
    QCOMPARE(m_prompts->confirmations, QStringList { QStringLiteral("The file already exist, are you sure replace?") });
    QCOMPARE(readFile(path), QByteArray("older"));
    // The open account's own file is refused before any question.
    m_prompts->fileAnswers = { file() };
    child<QPushButton>(&w, "btnWrite")->click();
    // The count is still the one from the "No" above: the recorder adds up over the whole test.
    QCOMPARE(m_prompts->confirmations.size(), 1);
    QVERIFY2(m_prompts->informations.last().endsWith(
                 QStringLiteral(" is the file of the open account. Choose another file.")),
        qPrintable(m_prompts->informations.last()));
    // Neither refusal may record the check as sent. If one did, the "Yes" below would find nothing
    // left to write.
    QCOMPARE(rowsOf(file(), QStringLiteral("PayFileSent")), QStringList());
    // "Yes" replaces it.
    m_prompts->fileAnswers = { path };
    m_prompts->confirmAnswers = { true };
    child<QPushButton>(&w, "btnWrite")->click();
    QCOMPARE(m_prompts->errors, QStringList());
    // The heading row of csv-header, the template the window starts with.
    QVERIFY(readFile(path).startsWith("Routing Number,"));

    // A template exported over an existing file asks too.
    TPayTemplatesFrm templates(*m_dm);
    templates.choose(QStringLiteral("csv-header"));
    m_prompts->fileAnswers = { path };
    m_prompts->confirmAnswers = { false };
    templates.btnExportClick();
    // Three in all: the "No", the "Yes" and this export. The refused account file added none.
    QCOMPARE(m_prompts->confirmations.size(), 3);
    QVERIFY(readFile(path).startsWith("Routing Number,"));
}

void TestPositivePayWindows::addCopyDeleteTemplates()
{
    TPayTemplatesFrm w(*m_dm);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *list = child<QListWidget>(&w, "lstTemplates");
    // A new account has no templates of its own, so these are the three ready ones.
    QCOMPARE(list->count(), 3);

    // Armed before btnAdd is clicked, since that click does not return until the editor has
    // closed.
    onEditor([](TPayTemplateEditFrm &e) {
        QTest::keyClicks(child<QLineEdit>(&e, "edtName"), QStringLiteral("Harbour Bank"));
        child<QComboBox>(&e, "cmbDelimiter")->setCurrentIndex(1); // |
        child<QPushButton>(&e, "btnSave")->click();
    });
    child<QPushButton>(&w, "btnAdd")->click();
    QCOMPARE(m_prompts->errors, QStringList());
    // The new template becomes the chosen one, which is what the Edit click below relies on.
    QCOMPARE(w.chosen(), QStringLiteral("Harbour Bank"));
    QCOMPARE(findTemplate(file(), QStringLiteral("Harbour Bank")).delimiter, QLatin1Char('|'));

    // Edited: renamed and its date form changed.
    onEditor([](TPayTemplateEditFrm &e) {
        auto *name = child<QLineEdit>(&e, "edtName");
        name->clear();
        QTest::keyClicks(name, QStringLiteral("Harbour Bank 2"));
        // Uses the enum value as the row, so the combo must list the date forms in the order of
        // DateForm.
        child<QComboBox>(&e, "cmbDate")->setCurrentIndex(int(DateForm::YYYYMMDD));
        child<QPushButton>(&e, "btnSave")->click();
    });
    child<QPushButton>(&w, "btnEdit")->click();
    // One name only: renaming replaces the stored template and leaves no copy under the old name.
    QCOMPARE(PayFileStore::templateNames(file()), QStringList { "Harbour Bank 2" });
    QCOMPARE(findTemplate(file(), QStringLiteral("Harbour Bank 2")).dateForm, DateForm::YYYYMMDD);

    m_prompts->textAnswers = { QStringLiteral("Harbour Copy") };
    child<QPushButton>(&w, "btnCopy")->click();
    QCOMPARE(PayFileStore::templateNames(file()), QStringList({ "Harbour Bank 2", "Harbour Copy" }));
    // The copy is now chosen, so the Delete clicks below act on it and not on its source.
    QCOMPARE(w.chosen(), QStringLiteral("Harbour Copy"));

    m_prompts->confirmAnswers = { false };
    child<QPushButton>(&w, "btnDelete")->click();
    QCOMPARE(PayFileStore::templateNames(file()).size(), 2);
    m_prompts->confirmAnswers = { true };
    child<QPushButton>(&w, "btnDelete")->click();
    QCOMPARE(m_prompts->confirmations.last(), QStringLiteral("Delete the template \"Harbour Copy\"?"));
    QCOMPARE(PayFileStore::templateNames(file()), QStringList { "Harbour Bank 2" });
    // Three ready templates plus the one left in the store.
    QCOMPARE(list->count(), 4);
}

void TestPositivePayWindows::readyTemplatesStayAsTheyAre()
{
    TPayTemplatesFrm w(*m_dm);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.choose(QStringLiteral("fixed-80"));
    QVERIFY(!child<QPushButton>(&w, "btnEdit")->isEnabled());
    QVERIFY(!child<QPushButton>(&w, "btnDelete")->isEnabled());
    // Called directly because a disabled button ignores click(). The slot has to refuse by itself,
    // without relying on the button's state.
    w.btnEditClick();
    QCOMPARE(m_prompts->informations,
        QStringList { "\"fixed-80\" is a ready template and cannot be changed; copy it to make your own." });
    // A copy may not take a ready template's name.
    m_prompts->textAnswers = { QStringLiteral("CSV-plain") };
    w.btnCopyClick();
    QCOMPARE(m_prompts->errors.size(), 1);
    QVERIFY(PayFileStore::templateNames(file()).isEmpty());
}

void TestPositivePayWindows::exportAndImport()
{
    // The fixed-width ready template; the Layout::Fixed check at the end depends on this choice.
    Template mine = readyTemplates().at(2);
    mine.name = QStringLiteral("Bookkeeper's bank");
    mine.voidCode = QStringLiteral("C");
    saveTemplate(file(), mine, false);
    TPayTemplatesFrm w(*m_dm);
    w.choose(mine.name);
    const QString path = m_work->file(QStringLiteral("shared"));
    m_prompts->fileAnswers = { path };
    w.btnExportClick();
    QCOMPARE(m_prompts->errors, QStringList());
    // Comparing the JSON of both covers every field that is exported, not just the two changed
    // here.
    QCOMPARE(toJson(importTemplate(path + QStringLiteral(".json"))), toJson(mine));

    // Back in: the name is taken, so it asks before replacing.
    PayFileStore::removeTemplate(file(), mine.name);
    // Puts different contents under the same name, so the void code and layout checked at the end
    // can only come from the imported file.
    saveTemplate(
        file(),
        [&] {
            Template other = readyTemplates().first();
            other.name = mine.name;
            return other;
        }(),
        false);
    m_prompts->fileAnswers = { path + QStringLiteral(".json") };
    m_prompts->confirmAnswers = { true };
    w.btnImportClick();
    QCOMPARE(m_prompts->confirmations.last(),
        QStringLiteral("A template named \"Bookkeeper's bank\" exists already. Replace it?"));
    QCOMPARE(findTemplate(file(), mine.name).voidCode, QStringLiteral("C"));
    QCOMPARE(findTemplate(file(), mine.name).layout, Layout::Fixed);
}

void TestPositivePayWindows::editorBuildsHeaderAndTrailer()
{
    Template start = readyTemplates().first();
    start.name = QStringLiteral("with trailer");
    TPayTemplateEditFrm e(start);
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    // To fixed width: the fields get columns one after another.
    child<QComboBox>(&e, "cmbLayout")->setCurrentIndex(1);
    QCOMPARE(e.templ().layout, Layout::Fixed);
    QCOMPARE(e.templ().fields.at(0).start, 1);
    // Columns count from 1 and leave no gap: a first field 9 wide would put the second at column
    // 10.
    QCOMPARE(e.templ().fields.at(1).start, 1 + e.templ().fields.at(0).width);
    QVERIFY(!child<QComboBox>(&e, "cmbDelimiter")->isEnabled());

    // Row 2 is the trailer; the fields added from here on end up in t.trailer.
    child<QComboBox>(&e, "cmbRecord")->setCurrentIndex(2);
    QCOMPARE(e.record(), 2);
    child<QPushButton>(&e, "btnAddField")->click();
    auto *kind = child<QComboBox>(&e, "cmbKind");
    kind->setCurrentText(kindCaption(FieldKind::RecordCount));
    // Six wide from column 1, so the count fills columns 1 to 6 and the next field added starts at
    // 7.
    child<QSpinBox>(&e, "spnWidth")->setValue(6);
    child<QLineEdit>(&e, "edtPad")->setText(QStringLiteral("0"));
    QCOMPARE(child<QTableWidget>(&e, "tblFields")->item(0, 0)->text(), QStringLiteral("Record Count"));
    child<QPushButton>(&e, "btnAddField")->click();
    kind->setCurrentText(kindCaption(FieldKind::Text));
    QTest::keyClicks(child<QLineEdit>(&e, "edtText"), QStringLiteral("END"));
    child<QSpinBox>(&e, "spnWidth")->setValue(3);
    // Moves END ahead of the count in the list but leaves the columns alone. That is why the first
    // trailer field starts at 7 and the second at 1.
    child<QPushButton>(&e, "btnUp")->click();
    child<QPushButton>(&e, "btnSave")->click();
    QCOMPARE(m_prompts->informations, QStringList());
    // The editor was opened with show(), not exec(), so the outcome is read from result().
    QCOMPARE(e.result(), int(QDialog::Accepted));
    const Template t = e.templ();
    QCOMPARE(t.trailer.size(), 2);
    QCOMPARE(t.trailer.at(0).kind, FieldKind::Text);
    QCOMPARE(t.trailer.at(0).text, QStringLiteral("END"));
    QCOMPARE(t.trailer.at(1).kind, FieldKind::RecordCount);
    QCOMPARE(t.trailer.at(1).start, 1);
    QCOMPARE(t.trailer.at(0).start, 7);
    // Fields listed out of column order are no fault as long as they do not collide.
    QCOMPARE(problems(t), QStringList());
}

void TestPositivePayWindows::editorRefusesFaults()
{
    TPayTemplateEditFrm e(readyTemplates().at(2));
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    // Still the ready template's name, and a payee too wide for the record.
    e.setCurrentField(5);
    // The field starts at column 42, so a width of 45 ends it at 42 + 45 - 1 = 86. With a record
    // of 80 the widest that fits is 39.
    child<QSpinBox>(&e, "spnWidth")->setValue(45);
    child<QPushButton>(&e, "btnSave")->click();
    // Both faults must come in a single message, so the user sees them together.
    QCOMPARE(m_prompts->informations.size(), 1);
    const QString said = m_prompts->informations.first();
    QVERIFY2(said.contains(QStringLiteral("\"fixed-80\" is the name of a ready template")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("ends at column 86, beyond the record length 80")), qPrintable(said));
    // A refused save keeps the editor open with the entries still in it.
    QVERIFY(e.isVisible());
}

QTEST_MAIN(TestPositivePayWindows)
#include "tst_positivepaywindows.moc"
