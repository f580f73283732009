/*
 * Drives the check draft editor TNewMiscFrm through its named controls, then compares what it
 * shows with what it leaves in the account file. The second constructor argument picks the mode: 0
 * starts a new draft, 1 edits and 2 duplicates the draft whose CheckID is the third argument. A
 * test sets up an Account in its own work folder, a RecordingPrompts that collects the messages,
 * and then the form on the account's data module. Rows are read back through a separate Database
 * object, so the checks see what reached the file. The counter CurrentCheckNo in T100 runs through
 * many tests: the first editor moves it from 1000 to 1001, and saving a new or duplicated draft
 * moves it to 1002.
 */
#include "../support/testsupport.h"
#include "fonts/micrfont.h"
#include "register/categoryfrm.h"
#include "register/categoryinputfrm.h"
#include "register/draftrules.h"
#include "register/newmiscfrm.h"
#include "render/face/bankaccountfrm.h"
#include "store/categories.h"
#include "store/database.h"
#include "store/datamodule.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

using namespace TestSupport;

namespace {

// Finds a descendant of the window by object name and type. A miss gives a warning with the name
// and returns null, so that a test that then crashes on the pointer has already said which control
// it wanted. Asking for QWidget accepts a control of any kind.
template<class T> T *control(const QWidget &window, const QString &name)
{
    T *w = window.findChild<T *>(name);
    if (!w)
        qWarning("no control %s", qPrintable(name));
    return w;
}

QLineEdit *edit(const QWidget &w, const char *name)
{
    return control<QLineEdit>(w, QLatin1String(name));
}

QComboBox *combo(const QWidget &w, const char *name)
{
    return control<QComboBox>(w, QLatin1String(name));
}

// An open account whose check counter stands at 1000, as a new account's does.
class Account
{
public:
    // The members are built in the order of their declaration, not of this list, so work must stay
    // declared ahead of file, whose path comes from it. On destruction the order turns round, and
    // the data module goes before the work folder object does.
    Account()
        : file(work.file(QStringLiteral("Brackenfold.db")))
    {
        createAccount(dm, file);
        dm.ChangAccounts(file);
    }

    // Reads the counter from the file with a connection of its own, so a number that the form or
    // the data module merely holds in memory does not show up here. T100 must have a row, because
    // first() is called without a check.
    QString currentCheckNo() const
    {
        Database db(file);
        return db.select(QStringLiteral("select CurrentCheckNo from T100"))
            .first()
            .text(QStringLiteral("CurrentCheckNo"));
    }

    // The order by CheckID is what lets tests take first() as the lowest id and last() as the
    // draft added most recently.
    Rows drafts() const
    {
        Database db(file);
        return db.select(QStringLiteral("select * from T104 order by CheckID"));
    }

    // Changes the account outside the form, to prepare rows or to alter the file while an editor
    // is open. The values are bound to the question marks in order, so texts with quotes need no
    // escaping.
    void exec(const QString &sql, const QVariantList &values = {}) const
    {
        Database db(file);
        db.exec(sql, values);
    }

    TempWorkDir work;
    TDataModule1 dm;
    QString file;
};

// The fields that Save requires, filled with texts that need care.
void fillRequired(const QWidget &frm)
{
    // The apostrophe would end a quoted SQL literal, the ampersand marks a shortcut in Qt labels,
    // and the last letter lies outside ASCII. A save must carry the name through unchanged.
    combo(frm, "cbPayerName")->setEditText(QStringLiteral("O'Brien & Zoë"));
    edit(frm, "edBankName")->setText(QStringLiteral("First Quillmoor Bank"));
    // Percent and underscore are wildcards in an SQL LIKE, so a lookup that matched by pattern
    // could hit the wrong payee.
    combo(frm, "CmbPay")->setEditText(QStringLiteral("100% _Supplies_"));
    // This number passes the usual 3-7-1 check sum: 3*(0+4+2) + 7*(7+0+5) + (6+1+1) is 110, a
    // multiple of ten. It therefore raises no routing warning of its own.
    edit(frm, "edRoutingNumber")->setText(QStringLiteral("076401251"));
    edit(frm, "edBankAccount")->setText(QStringLiteral("0123456789"));
    edit(frm, "EdtAmount")->setText(QStringLiteral("125.50"));
}

// click() does nothing on a disabled button and does not move the focus. Tests rely on both: a
// second save is a no-op once the button is off, and a refused save can be seen to move the focus
// itself.
void save(const QWidget &frm)
{
    control<QPushButton>(frm, QStringLiteral("BtnSave"))->click();
}

// Chooses an entry of a drop-down list as the user does.
void choose(QComboBox *box, const QString &text)
{
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    box->setCurrentIndex(i);
    emit box->activated(i);
}

// Answers the next modal window once it is open.
void whenModal(QObject *context, std::function<void(QWidget *)> act)
{
    auto *timer = new QTimer(context);
    QObject::connect(timer, &QTimer::timeout, context, [timer, act] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            // Stopped before act runs, because act may open another modal window. A timer still
            // running would then fire in the nested loop and call act a second time on the wrong
            // window.
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start(10);
}

// Leaves the amount box as the user does, by moving to the memo.
void leaveAmount(QWidget &frm)
{
    edit(frm, "EdtAmount")->setFocus();
    edit(frm, "EdtMemo")->setFocus();
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data supplies the rows for the slot of the same name, which then runs once for each row. No
// account or form is kept between tests, so a test may be added or moved without disturbing the
// others.
class TestNewMiscFrm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void layoutAndNames();
    void newDraftOffersTheReservedNumber();
    void closingWithoutSavingStillAdvances();
    void firstSaveWritesEveryColumn();
    void savesOnlyOnce();
    void editKeepsCheckIdAndRewritesAddDate();
    void editOfAMissingDraftKeepsTheDefaults();
    void duplicateTakesTheNextIdAndCopiesTheRest();
    void loadedPayerFirstInTheBookIsChosen_data();
    void loadedPayerFirstInTheBookIsChosen();
    void unknownCategoryPositionIsKept();
    void refusedSaves_data();
    void refusedSaves();
    void amountKeys();
    void amountExit_data();
    void amountExit();
    void databaseFailureLetsTheUserRetry();
    void categoryPositions_data();
    void categoryPositions();
    void choosingAPayerFillsTheBankDetails();
    void savingForAKnownPayerUpdatesTheBook();
    void choosingAPayeeFillsThePayeeFields();
    void micrLineFollowsItsFields();
    void warningsAsTheUserTypes();
    void signaturePicture();
    void helpPictureOpensTheAccountWindow();
    void categoryButtonRefillsTheList();
};

// Runs once before the tests. The form's MICR line and legend ask for this font family by name, so
// the font has to be registered before the first form is checked.
void TestNewMiscFrm::initTestCase()
{
    QCOMPARE(registerMicrFont(), kMicrFamily);
}

// Holds the form to its fixed outward shape: size, control names, length limits, starting values,
// tab order and colours. Renaming or moving a control breaks this test first, and the names are
// also what the other tests search by.
void TestNewMiscFrm::layoutAndNames()
{
    Account a;
    RecordingPrompts prompts;
    TNewMiscFrm frm(a.dm, 0, QString(), QStringLiteral("Add New Check"));
    frm.show();
    QCOMPARE(frm.windowTitle(), QStringLiteral("Add New Check"));
    QCOMPARE(frm.size(), QSize(705, 510));

    // Every control is found by its name, for tests and screen readers alike.
    const QStringList names = { QStringLiteral("cbPayerName"), QStringLiteral("edPayerAddr1"),
        QStringLiteral("edPayerAddr2"), QStringLiteral("edPayerAddr3"), QStringLiteral("edBankName"),
        QStringLiteral("edBankInfo1"), QStringLiteral("edBankInfo2"), QStringLiteral("edBankInfo3"),
        QStringLiteral("edCheckNo"), QStringLiteral("DateEdit1"), QStringLiteral("edTransitCode"),
        QStringLiteral("CmbPay"), QStringLiteral("EdtAmount"), QStringLiteral("lblUpperAmount"),
        QStringLiteral("edRoutingNumber"), QStringLiteral("edBankAccountPre"), QStringLiteral("edBankAccount"),
        QStringLiteral("edBankAccountPost"), QStringLiteral("Image4"), QStringLiteral("EdtPayeeName"),
        QStringLiteral("EdtPayAddr1"), QStringLiteral("EdtPayAddr2"), QStringLiteral("EdtPayAddr3"),
        QStringLiteral("EdtMemo"), QStringLiteral("imgSignare"), QStringLiteral("EdtMICR"),
        QStringLiteral("cmbGategory"), QStringLiteral("btnEdit"), QStringLiteral("EdtNote1"),
        QStringLiteral("EdtNote2"), QStringLiteral("BtnSave"), QStringLiteral("btnClose") };
    for (const QString &n : names) {
        QWidget *w = control<QWidget>(frm, n);
        QVERIFY2(w, qPrintable(n));
        // The object name is repeated as the accessible description, so a tool that sees the
        // window only through the accessibility interface can find controls by the same names as
        // these tests.
        QCOMPARE(w->accessibleDescription(), n);
        QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(n));
    }
    QCOMPARE(control<QPushButton>(frm, QStringLiteral("BtnSave"))->accessibleName(), QStringLiteral("Save"));
    QCOMPARE(combo(frm, "CmbPay")->accessibleName(), QStringLiteral("Pay of The Order Of"));

    // These are the most characters that the user can type into the boxes. The memo limit of 50 is
    // used to the full in firstSaveWritesEveryColumn.
    const struct
    {
        const char *name;
        int limit;
    } limits[] = { { "edCheckNo", 50 }, { "edRoutingNumber", 50 }, { "edBankAccountPre", 10 }, { "edBankAccount", 50 },
        { "edBankAccountPost", 3 }, { "EdtMemo", 50 } };
    for (const auto &l : limits)
        QCOMPARE(edit(frm, l.name)->maxLength(), l.limit);

    QCOMPARE(edit(frm, "EdtMICR")->font().family(), kMicrFamily);
    QVERIFY(edit(frm, "EdtMICR")->isReadOnly());
    QCOMPARE(edit(frm, "EdtAmount")->text(), QStringLiteral("0.00"));
    // Zero dollars give no words, so what remains is a blank and the cents.
    QCOMPARE(control<QLabel>(frm, QStringLiteral("lblUpperAmount"))->text(), QStringLiteral(" 00/100"));
    QCOMPARE(control<QDateEdit>(frm, QStringLiteral("DateEdit1"))->date(), QDate::currentDate());

    // The legend: each letter beside the symbol it stands for, drawn by the MICR font.
    QCOMPARE(frm.findChild<QGroupBox *>(QStringLiteral("grpMicrEquivalent"))->title(),
        QStringLiteral("MICR Font Equivalent"));
    for (const QString &letter :
        { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D") }) {
        QLabel *symbol = control<QLabel>(frm, QStringLiteral("lblMicr") + letter);
        QVERIFY(symbol);
        QCOMPARE(symbol->text(), letter);
        // QFontInfo reports the font that Qt really uses after matching, whereas font().family()
        // only repeats what was asked for. A missing MICR font would pass the second kind of check
        // and fail this one.
        QCOMPARE(QFontInfo(symbol->font()).family(), kMicrFamily);
        // The label is drawn onto a white picture and searched for a pixel darker than middle
        // grey. That proves the font has a visible shape for the letter, which the text and the
        // family name alone do not show.
        QImage ink(symbol->size(), QImage::Format_RGB32);
        ink.fill(Qt::white);
        symbol->render(&ink);
        bool inked = false;
        for (int y = 0; y < ink.height() && !inked; ++y)
            for (int x = 0; x < ink.width() && !inked; ++x)
                inked = qGray(ink.pixel(x, y)) < 128;
        QVERIFY2(inked, qPrintable(letter));
    }

    // Tab walks the check as it is read, then the notes and the buttons.
    QStringList tabOrder;
    QWidget *w = control<QWidget>(frm, QStringLiteral("cbPayerName"));
    // The focus chain is a ring, so the walk ends when it comes back to a name already listed. The
    // limit of 500 steps keeps the test from hanging if it never does.
    for (int i = 0; i < 500 && !tabOrder.contains(w->objectName()); ++i) {
        // Skips what Tab does not stop at, unnamed inner widgets, and widgets that belong to
        // another window, such as a popup.
        if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty() && w->window() == &frm)
            tabOrder << w->objectName();
        w = w->nextInFocusChain();
    }
    // The date box has an inner line edit to which Qt gives this name. It is part of DateEdit1 and
    // no stop of its own in the expected order.
    tabOrder.removeAll(QStringLiteral("qt_spinbox_lineedit"));
    QCOMPARE(tabOrder,
        QStringList({ "cbPayerName", "edPayerAddr1", "edPayerAddr2", "edPayerAddr3", "edBankName", "edBankInfo1",
            "edBankInfo2", "edBankInfo3", "edCheckNo", "DateEdit1", "edTransitCode", "CmbPay", "EdtAmount",
            "EdtPayeeName", "EdtPayAddr1", "EdtPayAddr2", "EdtPayAddr3", "EdtMemo", "edRoutingNumber",
            "edBankAccountPre", "edBankAccount", "edBankAccountPost", "Image4", "cmbGategory", "btnEdit", "EdtNote1",
            "EdtNote2", "BtnSave", "btnClose" }));

    // The date is picked, not typed.
    auto *date = control<QDateEdit>(frm, QStringLiteral("DateEdit1"));
    // The keys go to the date box itself and must leave today's date standing. Setting a date from
    // code still works, as firstSaveWritesEveryColumn shows.
    QTest::keyClicks(date, QStringLiteral("01/01/2001"));
    QCOMPARE(date->date(), QDate::currentDate());
    QVERIFY(date->calendarPopup());

    // The upper panel is check-coloured, the lower one white.
    QCOMPARE(
        control<QWidget>(frm, QStringLiteral("pnlCheck"))->palette().color(QPalette::Window), QColor(0xc0, 0xdc, 0xc0));
    QCOMPARE(control<QWidget>(frm, QStringLiteral("pnlNotes"))->palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(prompts.errors.isEmpty());
}

// Follows the counter through a save. Opening takes it from 1000 to 1001, saving the draft under
// 1001 moves it to 1002, and the next editor offers 1002 without moving it again. Number and
// counter are therefore equal while an editor is open, and the following number is reserved by the
// save, not by the next opening.
void TestNewMiscFrm::newDraftOffersTheReservedNumber()
{
    Account a;
    RecordingPrompts prompts;
    {
        TNewMiscFrm frm(a.dm, 0, QString(), QStringLiteral("Add New Check"));
        frm.show();
        QCOMPARE(edit(frm, "edCheckNo")->text(), QStringLiteral("1001"));
        QCOMPARE(a.currentCheckNo(), QStringLiteral("1001"));
        fillRequired(frm);
        save(frm);
        QCOMPARE(prompts.informations, QStringList { QStringLiteral("The database is saved!") });
        QCOMPARE(a.currentCheckNo(), QStringLiteral("1002"));
    }
    // The first form is already destroyed at this point, so the number can only come from the data
    // module or the file.
    TNewMiscFrm next(a.dm, 0, QString(), QStringLiteral("Add New Check"));
    next.show();
    QCOMPARE(edit(next, "edCheckNo")->text(), QStringLiteral("1002"));
    QCOMPARE(a.currentCheckNo(), QStringLiteral("1002"));

    const Rows rows = a.drafts();
    QCOMPARE(rows.size(), 1);
    // The first draft in an empty table gets CheckID 1, which is counted apart from the check
    // number 1001.
    QCOMPARE(rows.first().integer(QStringLiteral("CheckID")), 1);
    QCOMPARE(rows.first().integer(QStringLiteral("CheckNo")), 1001);
}

// The reservation made on opening survives a close without a save: the counter stays at 1001 and
// does not fall back to 1000. The second editor reuses that reservation, so opening and closing
// repeatedly does not use up numbers.
void TestNewMiscFrm::closingWithoutSavingStillAdvances()
{
    Account a;
    RecordingPrompts prompts;
    {
        TNewMiscFrm frm(a.dm, 0, QString(), QStringLiteral("Add New Check"));
        frm.show();
        control<QPushButton>(frm, QStringLiteral("btnClose"))->click();
        QCOMPARE(frm.result(), int(QDialog::Rejected));
    }
    QCOMPARE(a.currentCheckNo(), QStringLiteral("1001"));
    // Later editors offer the same number until one is saved.
    TNewMiscFrm again(a.dm, 0, QString(), QStringLiteral("Add New Check"));
    again.show();
    QCOMPARE(edit(again, "edCheckNo")->text(), QStringLiteral("1001"));
    QCOMPARE(a.currentCheckNo(), QStringLiteral("1001"));
    QVERIFY(a.drafts().isEmpty());
}

// Gives the fields distinct texts, so that two columns swapped in the insert would show. It then
// reads the draft back, followed by the payee book T113 and the payer book T114, which the same
// save fills.
void TestNewMiscFrm::firstSaveWritesEveryColumn()
{
    Account a;
    Categories::add(a.file, QStringLiteral("Rent"));
    RecordingPrompts prompts;
    TNewMiscFrm frm(a.dm, 0, QString(), QStringLiteral("Add New Check"));
    frm.show();
    fillRequired(frm);
    // The table serves twice: to fill the controls and, through the column map further down, to
    // check the draft. A field added here also needs its entry in that map.
    const struct
    {
        const char *name;
        QString text;
    } texts[] = {
        { "edPayerAddr1", QStringLiteral("2 Mill Lane") },
        { "edPayerAddr2", QString::fromUtf8("Łódź") },
        { "edPayerAddr3", QStringLiteral("a'b") },
        { "edBankInfo1", QStringLiteral("i1") },
        { "edBankInfo2", QStringLiteral("i2") },
        { "edBankInfo3", QStringLiteral("i3") },
        { "edTransitCode", QStringLiteral("67-7689/2719") },
        { "edBankAccountPre", QStringLiteral("D") },
        { "edBankAccountPost", QStringLiteral("CC") },
        { "EdtPayeeName", QStringLiteral("O'Brien") },
        { "EdtPayAddr1", QStringLiteral("1 Quay St.") },
        { "EdtPayAddr2", QStringLiteral("Dublin 2") },
        { "EdtPayAddr3", QStringLiteral("Ireland") },
        { "EdtMemo", QString(50, QLatin1Char('m')) },
        { "EdtNote1", QStringLiteral("note %1") },
        { "EdtNote2", QStringLiteral("note _2_") },
    };
    for (const auto &t : texts)
        edit(frm, t.name)->setText(t.text);
    control<QDateEdit>(frm, QStringLiteral("DateEdit1"))->setDate(QDate(2013, 12, 31));
    // Entry 0 is the fixed Unspecified and entry 1 is Rent. The draft stores the position as text,
    // hence the "1" expected in ExField2.
    combo(frm, "cmbGategory")->setCurrentIndex(1);
    // AddDate is stored in whole seconds. A save at 12:00:00.700 reads back as 12:00:00, which
    // would lie before an exact starting time, so the lower bound is moved back by one second.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    save(frm);
    QVERIFY(prompts.errors.isEmpty());

    const Rows rows = a.drafts();
    QCOMPARE(rows.size(), 1);
    const Row &r = rows.first();
    for (const auto &t : texts) {
        // Maps control names to columns of T104, since the two differ: edBankAccountPre, for
        // example, is stored as BankAccountNoPre.
        static const QMap<QString, QString> column = { { "edPayerAddr1", "PayerAddr1" },
            { "edPayerAddr2", "PayerAddr2" }, { "edPayerAddr3", "PayerAddr3" }, { "edBankInfo1", "BankInfo1" },
            { "edBankInfo2", "BankInfo2" }, { "edBankInfo3", "BankInfo3" }, { "edTransitCode", "TransitCode" },
            { "edBankAccountPre", "BankAccountNoPre" }, { "edBankAccountPost", "BankAccountNoPost" },
            { "EdtPayeeName", "PayeeName" }, { "EdtPayAddr1", "PayeeAddress1" }, { "EdtPayAddr2", "PayeeAddress2" },
            { "EdtPayAddr3", "PayeeAddress3" }, { "EdtMemo", "Memo" }, { "EdtNote1", "Note1" },
            { "EdtNote2", "Note2" } };
        QCOMPARE(r.text(column.value(QLatin1String(t.name))), t.text);
    }
    QCOMPARE(r.text(QStringLiteral("PayerName")), QStringLiteral("O'Brien & Zoë"));
    QCOMPARE(r.text(QStringLiteral("PayableTo")), QStringLiteral("100% _Supplies_"));
    QCOMPARE(r.text(QStringLiteral("BankName")), QStringLiteral("First Quillmoor Bank"));
    QCOMPARE(r.text(QStringLiteral("BankRouteNo")), QStringLiteral("076401251"));
    QCOMPARE(r.text(QStringLiteral("BankAccountNo")), QStringLiteral("0123456789"));
    QCOMPARE(r.number(QStringLiteral("Amount")), 125.5);
    // The draft holds the check date as yyyyMMdd without separators, while AddDate uses the longer
    // form with dashes and a time.
    QCOMPARE(r.text(QStringLiteral("CheckDate")), QStringLiteral("20131231"));
    QCOMPARE(r.text(QStringLiteral("ExField2")), QStringLiteral("1"));
    QCOMPARE(r.text(QStringLiteral("checked")), QStringLiteral("0"));
    const QDateTime added
        = QDateTime::fromString(r.text(QStringLiteral("AddDate")), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    QVERIFY2(added >= before && added <= QDateTime::currentDateTime(), qPrintable(r.text(QStringLiteral("AddDate"))));

    // Both books learned the names.
    QCOMPARE(rowsOf(a.file, QStringLiteral("T113")),
        QStringList { QStringLiteral("ID=NULL|Payee=100% _Supplies_|PayeeAddress1=O'Brien|PayeeAddress2=1 Quay St."
                                     "|PayeeAddress3=Dublin 2|PayeeAddress4=Ireland") });
    QCOMPARE(rowsOf(a.file, QStringLiteral("T114")),
        QStringList { QString::fromUtf8("ID=NULL|PayerName=O'Brien & Zoë|PayerAddr1=2 Mill Lane|PayerAddr2=Łódź"
                                        "|PayerAddr3=a'b|BankName=First Quillmoor Bank|BankInfo1=i1|BankInfo2=i2"
                                        "|BankInfo3=i3|TransitCode=67-7689/2719|BankRouteNo=076401251"
                                        "|BankAccountNo=0123456789|BankAccountNoPre=D|BankAccountNoPost=CC") });
}

// The save button goes off after a successful save, so a second click on the same form neither
// adds a row nor moves the counter past 1002.
void TestNewMiscFrm::savesOnlyOnce()
{
    Account a;
    RecordingPrompts prompts;
    TNewMiscFrm frm(a.dm, 0, QString(), QStringLiteral("Add New Check"));
    frm.show();
    fillRequired(frm);
    auto *saveButton = control<QPushButton>(frm, QStringLiteral("BtnSave"));
    save(frm);
    QVERIFY(!saveButton->isEnabled());
    save(frm);
    QCOMPARE(a.drafts().size(), 1);
    QCOMPARE(a.currentCheckNo(), QStringLiteral("1002"));
}

// An edit writes back to the row it came from: CheckID 7, number 4711 and the check date stay,
// while AddDate becomes the time of this save. Draft 8 is there to show that the update touches no
// other row.
void TestNewMiscFrm::editKeepsCheckIdAndRewritesAddDate()
{
    Account a;
    insertDraft(a.file, 7, { { QStringLiteral("CheckNo"), 4711 }, { QStringLiteral("Note1"), QStringLiteral("n1") } });
    insertDraft(a.file, 8);
    RecordingPrompts prompts;
    TNewMiscFrm frm(a.dm, 1, QStringLiteral("7"), QStringLiteral("Edit Check"));
    frm.show();
    QCOMPARE(frm.windowTitle(), QStringLiteral("Edit Check"));
    QCOMPARE(edit(frm, "edCheckNo")->text(), QStringLiteral("4711"));
    QCOMPARE(edit(frm, "EdtAmount")->text(), QStringLiteral("123.45"));
    QCOMPARE(control<QLabel>(frm, QStringLiteral("lblUpperAmount"))->text(),
        blanks("One·Hundred··Twenty-Three··and·45·/100"));
    QCOMPARE(control<QDateEdit>(frm, QStringLiteral("DateEdit1"))->date(), QDate(2013, 12, 31));
    QCOMPARE(combo(frm, "CmbPay")->currentText(), QStringLiteral("O'Brien Supplies"));
    QCOMPARE(edit(frm, "EdtNote1")->text(), QStringLiteral("n1"));
    // The check number is padded to nine digits between two C symbols, then come the routing
    // number between two A symbols, the prefix, the account and the suffix. Here 4711 becomes
    // 000004711, the prefix is empty and the suffix is C.
    QCOMPARE(edit(frm, "EdtMICR")->text(), QStringLiteral("C000004711C A123456789A0123456789C"));

    edit(frm, "EdtMemo")->setText(QStringLiteral("changed"));
    save(frm);
    const Rows rows = a.drafts();
    QCOMPARE(rows.size(), 2);
    const Row &r = rows.first();
    QCOMPARE(r.integer(QStringLiteral("CheckID")), 7);
    QCOMPARE(r.integer(QStringLiteral("CheckNo")), 4711);
    QCOMPARE(r.text(QStringLiteral("Memo")), QStringLiteral("changed"));
    QCOMPARE(r.text(QStringLiteral("CheckDate")), QStringLiteral("20131231"));
    QVERIFY(r.text(QStringLiteral("AddDate")) != QStringLiteral("2013-12-31 14:05:09"));
    // Only the date part is compared, because the time of the save is not known exactly.
    QCOMPARE(r.text(QStringLiteral("AddDate")).left(10), QDate::currentDate().toString(Qt::ISODate));
    QCOMPARE(rows.at(1).text(QStringLiteral("Memo")), QStringLiteral("Invoice 7"));
    // Editing reserves nothing beyond the editor's own first reservation.
    QCOMPARE(a.currentCheckNo(), QStringLiteral("1001"));
}

// An id without a row is no error: the editor keeps the defaults of a new draft, including the
// reserved number 1001, and shows no message.
void TestNewMiscFrm::editOfAMissingDraftKeepsTheDefaults()
{
    Account a;
    RecordingPrompts prompts;
    TNewMiscFrm frm(a.dm, 1, QStringLiteral("99"), QStringLiteral("Edit Check"));
    frm.show();
    QCOMPARE(combo(frm, "CmbPay")->currentText(), QStringLiteral("Payee Name"));
    QCOMPARE(edit(frm, "EdtPayeeName")->text(), QStringLiteral("Payee Name"));
    QCOMPARE(edit(frm, "edCheckNo")->text(), QStringLiteral("1001"));
    QCOMPARE(edit(frm, "EdtAmount")->text(), QStringLiteral("0.00"));
    QVERIFY(prompts.errors.isEmpty());
}

// A duplicate copies the contents but takes its own identity. CheckID is the highest one plus one,
// so 6 after 3 and 5 and not the free 4; the number is the reserved 1001, and the check date is
// today.
void TestNewMiscFrm::duplicateTakesTheNextIdAndCopiesTheRest()
{
    Account a;
    Categories::add(a.file, QStringLiteral("Rent"));
    Categories::add(a.file, QStringLiteral("Wages"));
    insertDraft(a.file, 3,
        { { QStringLiteral("ExField2"), QStringLiteral("2") }, { QStringLiteral("Note1"), QStringLiteral("first") },
            { QStringLiteral("Note2"), QStringLiteral("second") },
            { QStringLiteral("PayeeAddress3"), QStringLiteral("Eire") },
            { QStringLiteral("BankInfo2"), QStringLiteral("Branch 2") } });
    insertDraft(a.file, 5);
    RecordingPrompts prompts;
    TNewMiscFrm frm(a.dm, 2, QStringLiteral("3"), QStringLiteral("Duplicate Check"));
    frm.show();
    QCOMPARE(edit(frm, "edCheckNo")->text(), QStringLiteral("1001"));
    QCOMPARE(combo(frm, "cmbGategory")->currentIndex(), 2);
    save(frm);
    QVERIFY(prompts.errors.isEmpty());

    const Rows rows = a.drafts();
    QCOMPARE(rows.size(), 3);
    // Ordered by CheckID, the new row comes last and draft 3, the source, comes first.
    const Row &copy = rows.last();
    const Row &source = rows.first();
    QCOMPARE(copy.integer(QStringLiteral("CheckID")), 6);
    QCOMPARE(copy.integer(QStringLiteral("CheckNo")), 1001);
    QCOMPARE(copy.text(QStringLiteral("CheckDate")), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    for (const char *column : { "PayerName", "PayerAddr1", "BankName", "BankInfo2", "TransitCode", "BankRouteNo",
             "BankAccountNo", "BankAccountNoPre", "BankAccountNoPost", "PayableTo", "PayeeName", "PayeeAddress1",
             "PayeeAddress3", "Amount", "Memo", "Note1", "Note2", "ExField2" })
        QCOMPARE(copy.text(QLatin1String(column)), source.text(QLatin1String(column)));
    // Saving a duplicate uses up a number as a new draft does, whereas saving an edit leaves the
    // counter alone.
    QCOMPARE(a.currentCheckNo(), QStringLiteral("1002"));
}

void TestNewMiscFrm::loadedPayerFirstInTheBookIsChosen_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("checkNo");
    QTest::newRow("edit keeps the draft's number") << 1 << "1003";
    QTest::newRow("duplicate takes the counter") << 2 << "3001";
}

// When the loaded draft's payer is the first entry of the payer book, the form selects that entry
// and the book's bank details replace the draft's, so Book Bank is shown and not Draft Bank. Draft
// 4 names the second entry and keeps its own bank. The test runs for both edit and duplicate.
void TestNewMiscFrm::loadedPayerFirstInTheBookIsChosen()
{
    QFETCH(int, mode);
    QFETCH(QString, checkNo);
    Account a;
    a.exec(QStringLiteral("insert into T114 (PayerName, BankName, BankRouteNo) values (?,?,?)"),
        { QStringLiteral("Brackenfold Ltd"), QStringLiteral("Book Bank"), QStringLiteral("021000021") });
    a.exec(QStringLiteral("insert into T114 (PayerName, BankName) values (?,?)"),
        { QStringLiteral("Second Payer"), QStringLiteral("Other Book Bank") });
    insertDraft(a.file, 3, { { QStringLiteral("BankName"), QStringLiteral("Draft Bank") } });
    insertDraft(a.file, 4,
        { { QStringLiteral("PayerName"), QStringLiteral("Second Payer") },
            { QStringLiteral("BankName"), QStringLiteral("Draft Bank") } });
    RecordingPrompts prompts;
    // This editor is opened only to use up the first reservation and bring the counter to 1001.
    // With the reservation already made, the next editor reads the 3001 set below as it stands
    // instead of raising it.
    TNewMiscFrm first(a.dm, mode, QStringLiteral("3"), QStringLiteral("Edit Check"));
    first.show();
    // Reserved when the editor opened, then raised behind its back.
    a.exec(QStringLiteral("update T100 set CurrentCheckNo=3001"));
    TNewMiscFrm frm(a.dm, mode, QStringLiteral("3"), QStringLiteral("Edit Check"));
    frm.show();
    QCOMPARE(combo(frm, "cbPayerName")->currentIndex(), 0);
    QCOMPARE(edit(frm, "edBankName")->text(), QStringLiteral("Book Bank"));
    QCOMPARE(edit(frm, "edRoutingNumber")->text(), QStringLiteral("021000021"));
    QCOMPARE(edit(frm, "edCheckNo")->text(), checkNo);

    // Only the book's first entry is looked up this way.
    TNewMiscFrm other(a.dm, mode, QStringLiteral("4"), QStringLiteral("Edit Check"));
    other.show();
    QCOMPARE(combo(other, "cbPayerName")->currentText(), QStringLiteral("Second Payer"));
    QCOMPARE(edit(other, "edBankName")->text(), QStringLiteral("Draft Bank"));
}

// With one category the list has positions 0 and 1, so the stored 7 selects nothing. Saving must
// then write the 7 back, and not the -1 of the empty selection, or an edit of another field would
// lose the value.
void TestNewMiscFrm::unknownCategoryPositionIsKept()
{
    Account a;
    Categories::add(a.file, QStringLiteral("Rent"));
    insertDraft(a.file, 1, { { QStringLiteral("ExField2"), QStringLiteral("7") } });
    RecordingPrompts prompts;
    TNewMiscFrm frm(a.dm, 1, QStringLiteral("1"), QStringLiteral("Edit Check"));
    frm.show();
    QCOMPARE(combo(frm, "cmbGategory")->currentIndex(), -1);
    save(frm);
    QCOMPARE(a.drafts().first().text(QStringLiteral("ExField2")), QStringLiteral("7"));
}

// Fields of blanks count as empty. An amount that is no number gets the same message as an empty
// one, while a readable zero has a message of its own.
void TestNewMiscFrm::refusedSaves_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    QTest::newRow("payer of blanks") << "cbPayerName"
                                     << "   "
                                     << "Payer name is blank!";
    QTest::newRow("bank") << "edBankName"
                          << ""
                          << "Bank name is blank!";
    QTest::newRow("pay to") << "CmbPay"
                            << " "
                            << "Payee is blank!";
    QTest::newRow("routing") << "edRoutingNumber"
                             << ""
                             << "Routing number is blank!";
    QTest::newRow("account") << "edBankAccount"
                             << "  "
                             << "Bank account is blank!";
    QTest::newRow("check number") << "edCheckNo"
                                  << ""
                                  << "Check number is blank!";
    QTest::newRow("amount empty") << "EdtAmount"
                                  << ""
                                  << "Amount is blank!";
    QTest::newRow("amount pasted") << "EdtAmount"
                                   << "ten dollars"
                                   << "Amount is blank!";
    QTest::newRow("amount zero") << "EdtAmount"
                                 << "0.00" << DraftRules::kAmountZero;
}

// Starts from a form that would save, spoils one field and expects exactly one message, the focus
// on that field, and nothing written. The button stays enabled so that the user can correct the
// field and try again.
void TestNewMiscFrm::refusedSaves()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Account a;
    RecordingPrompts prompts;
    TNewMiscFrm frm(a.dm, 0, QString(), QStringLiteral("Add New Check"));
    frm.show();
    QVERIFY(QTest::qWaitForWindowActive(&frm));
    fillRequired(frm);
    QWidget *target = control<QWidget>(frm, field);
    if (auto *box = qobject_cast<QComboBox *>(target))
        box->setEditText(text);
    else
        qobject_cast<QLineEdit *>(target)->setText(text);
    // Moves the focus away from the field under test, so that finding it there afterwards is the
    // work of the refused save. The amount is set by setText without a visit to its box, so the
    // message for leaving that box does not add to the list.
    edit(frm, "EdtNote2")->setFocus();

    save(frm);
    QCOMPARE(prompts.informations, QStringList { message });
    QWidget *focus = QApplication::focusWidget();
    // In an editable combo box the focus may be reported on the inner line edit, so a descendant
    // of the target counts as well.
    QVERIFY2(focus == target || target->isAncestorOf(focus), focus ? qPrintable(focus->objectName()) : "none");
    QVERIFY(control<QPushButton>(frm, QStringLiteral("BtnSave"))->isEnabled());
    QVERIFY(a.drafts().isEmpty());
    QVERIFY(rowsOf(a.file, QStringLiteral("T114")).isEmpty());
    QCOMPARE(a.currentCheckNo(), QStringLiteral("1001"));
}

// Covers the filter on typed characters. It lets digits and a single decimal point through and
// drops the rest without a message.
void TestNewMiscFrm::amountKeys()
{
    Account a;
    RecordingPrompts prompts;
    TNewMiscFrm frm(a.dm, 0, QString(), QStringLiteral("Add New Check"));
    frm.show();
    QLineEdit *amount = edit(frm, "EdtAmount");
    // The box starts as 0.00, whose point would make the filter refuse the one typed below.
    amount->clear();
    QTest::keyClicks(amount, QStringLiteral("1a2.3.4-5 x"));
    // Of the eleven keys the letters, the second point, the minus and the blank are dropped, which
    // leaves 1, 2, the point, 3, 4 and 5. More than two decimals can be typed.
    QCOMPARE(amount->text(), QStringLiteral("12.345"));
    QTest::keyClick(amount, Qt::Key_Backspace);
    QCOMPARE(amount->text(), QStringLiteral("12.34"));

    // Beyond seven digits the next key starts the box again.
    amount->clear();
    QTest::keyClicks(amount, QStringLiteral("12345678"));
    // The eighth digit still goes in, because only seven stand in the box when it is typed. The
    // ninth finds eight, puts the box back to 0.00 and is itself lost.
    QCOMPARE(amount->text(), QStringLiteral("12345678"));
    QTest::keyClicks(amount, QStringLiteral("9"));
    QCOMPARE(amount->text(), QStringLiteral("0.00"));

    // Typing over the whole box starts a new amount, point first.
    amount->selectAll();
    QTest::keyClicks(amount, QStringLiteral(".5"));
    QCOMPARE(amount->text(), QStringLiteral(".5"));

    // Editing shortcuts are no typed characters.
    amount->setText(QStringLiteral("42.00"));
    QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(amount->selectedText(), QStringLiteral("42.00"));
    QVERIFY(prompts.errors.isEmpty());
}

// The middle dots in the expected words stand for blanks, which makes the doubled ones visible.
// Cents other than zero have a further blank before the slash: "and 50 /100" against "and 00/100".
void TestNewMiscFrm::amountExit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("words");
    QTest::addColumn<bool>("told");

    QTest::newRow("whole") << "7"
                           << "7.00" << blanks("Seven··and·00/100") << false;
    QTest::newRow("one decimal") << "1234.5"
                                 << "1234.50" << blanks("One·Thousand·Two·Hundred··Thirty-Four··and·50·/100") << false;
    QTest::newRow("empty") << ""
                           << "0.00" << blanks("·00/100") << true;
    QTest::newRow("pasted text") << "twelve"
                                 << "0.00" << blanks("·00/100") << true;
}

// Leaving the box rewrites the amount with two decimals and refreshes the words. Text that is no
// amount becomes 0.00, and the user is told once.
void TestNewMiscFrm::amountExit()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, words);
    QFETCH(bool, told);
    Account a;
    RecordingPrompts prompts;
    TNewMiscFrm frm(a.dm, 0, QString(), QStringLiteral("Add New Check"));
    frm.show();
    // Without an active window Qt delivers no focus events, and leaving the box would go
    // unnoticed.
    QVERIFY(QTest::qWaitForWindowActive(&frm));
    edit(frm, "EdtAmount")->setFocus();
    edit(frm, "EdtAmount")->setText(typed);
    leaveAmount(frm);
    QCOMPARE(edit(frm, "EdtAmount")->text(), shown);
    QCOMPARE(control<QLabel>(frm, QStringLiteral("lblUpperAmount"))->text(), words);
    QCOMPARE(prompts.informations.size(), told ? 1 : 0);
    QVERIFY(prompts.errors.isEmpty());
}

// A save is all or nothing. When one of its tables fails, the draft must not remain, the counter
// and the reserved number stay at 1001, and the button stays enabled. The retry on the same form
// then succeeds under the same number.
void TestNewMiscFrm::databaseFailureLetsTheUserRetry()
{
    Account a;
    RecordingPrompts prompts;
    TNewMiscFrm frm(a.dm, 0, QString(), QStringLiteral("Add New Check"));
    frm.show();
    fillRequired(frm);
    // The payee book is written last but one; its loss fails the save late.
    a.exec(QStringLiteral("alter table T113 rename to T113gone"));
    save(frm);
    QCOMPARE(prompts.errors.size(), 1);
    QVERIFY2(prompts.errors.first().contains(QStringLiteral("T113")), qPrintable(prompts.errors.first()));
    QVERIFY(prompts.informations.isEmpty());
    QVERIFY(control<QPushButton>(frm, QStringLiteral("BtnSave"))->isEnabled());
    QVERIFY(a.drafts().isEmpty());
    QCOMPARE(a.currentCheckNo(), QStringLiteral("1001"));
    QCOMPARE(a.dm.ReservedCheckNo(), QStringLiteral("1001"));

    a.exec(QStringLiteral("alter table T113gone rename to T113"));
    save(frm);
    QCOMPARE(prompts.informations, QStringList { QStringLiteral("The database is saved!") });
    QCOMPARE(a.drafts().size(), 1);
    QCOMPARE(a.drafts().first().integer(QStringLiteral("CheckID")), 1);
    QCOMPARE(a.currentCheckNo(), QStringLiteral("1002"));
    // One row in each book shows that the failed attempt left nothing behind which the retry would
    // have doubled.
    QCOMPARE(rowsOf(a.file, QStringLiteral("T113")).size(), 1);
    QCOMPARE(rowsOf(a.file, QStringLiteral("T114")).size(), 1);
}

void TestNewMiscFrm::categoryPositions_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("stored");
    QTest::newRow("Unspecified") << 0 << "0";
    QTest::newRow("second category") << 2 << "2";
}

// The draft refers to a category by its position in the list, written as text, and not by its
// name. Three categories make four entries, since Unspecified takes position 0.
void TestNewMiscFrm::categoryPositions()
{
    QFETCH(int, chosen);
    QFETCH(QString, stored);
    Account a;
    Categories::add(a.file, QStringLiteral("Rent"));
    Categories::add(a.file, QStringLiteral("Wages"));
    Categories::add(a.file, QStringLiteral("Tax"));
    RecordingPrompts prompts;
    TNewMiscFrm frm(a.dm, 0, QString(), QStringLiteral("Add New Check"));
    frm.show();
    QComboBox *box = combo(frm, "cmbGategory");
    QCOMPARE(box->count(), 4);
    QCOMPARE(box->itemText(0), QStringLiteral("Unspecified"));
    QCOMPARE(box->currentIndex(), 0);
    fillRequired(frm);
    box->setCurrentIndex(chosen);
    save(frm);
    QCOMPARE(a.drafts().first().text(QStringLiteral("ExField2")), stored);
}

// Choosing a payer copies the address and bank details from the payer book into the form, and the
// MICR line follows. Opening the form selects no payer, even with a single one in the book.
void TestNewMiscFrm::choosingAPayerFillsTheBankDetails()
{
    Account a;
    a.exec(QStringLiteral("insert into T114 (PayerName, PayerAddr1, BankName, BankInfo1, TransitCode, BankRouteNo, "
                          "BankAccountNo, BankAccountNoPre, BankAccountNoPost) values (?,?,?,?,?,?,?,?,?)"),
        { QStringLiteral("O'Brien"), QStringLiteral("1 Quay St."), QStringLiteral("Bank of O'Connell"),
            QStringLiteral("Dublin"), QStringLiteral("93-1234"), QStringLiteral("021000021"), QStringLiteral("555"),
            QStringLiteral("D"), QStringLiteral("A") });
    // The counter is changed before the first editor opens, so the reservation makes 2001 of it.
    a.exec(QStringLiteral("update T100 set CurrentCheckNo=2000"));
    RecordingPrompts prompts;
    TNewMiscFrm frm(a.dm, 0, QString(), QStringLiteral("Add New Check"));
    frm.show();
    QComboBox *payer = combo(frm, "cbPayerName");
    QCOMPARE(payer->count(), 1);
    QCOMPARE(payer->currentIndex(), -1);
    choose(payer, QStringLiteral("O'Brien"));
    QCOMPARE(edit(frm, "edPayerAddr1")->text(), QStringLiteral("1 Quay St."));
    QCOMPARE(edit(frm, "edBankName")->text(), QStringLiteral("Bank of O'Connell"));
    QCOMPARE(edit(frm, "edBankInfo1")->text(), QStringLiteral("Dublin"));
    QCOMPARE(edit(frm, "edTransitCode")->text(), QStringLiteral("93-1234"));
    QCOMPARE(edit(frm, "edRoutingNumber")->text(), QStringLiteral("021000021"));
    QCOMPARE(edit(frm, "edBankAccountPre")->text(), QStringLiteral("D"));
    QCOMPARE(edit(frm, "edBankAccount")->text(), QStringLiteral("555"));
    QCOMPARE(edit(frm, "edBankAccountPost")->text(), QStringLiteral("A"));
    // A new draft takes the counter as it stands when the payer is chosen.
    QCOMPARE(edit(frm, "edCheckNo")->text(), QStringLiteral("2001"));
    // Put together from the chosen payer: 2001 padded to nine digits, the routing number between
    // two A symbols, then prefix D, account 555 and suffix A.
    QCOMPARE(edit(frm, "EdtMICR")->text(), QStringLiteral("C000002001C A021000021AD555A"));
}

// The payer book is kept by name: saving under a name it already holds updates that row instead of
// adding a second.
void TestNewMiscFrm::savingForAKnownPayerUpdatesTheBook()
{
    Account a;
    a.exec(QStringLiteral("insert into T114 (PayerName, PayerAddr1, BankName, BankRouteNo, BankAccountNo) "
                          "values (?,?,?,?,?)"),
        { QStringLiteral("O'Brien & Zoë"), QStringLiteral("old street"), QStringLiteral("Old Bank"),
            QStringLiteral("021000021"), QStringLiteral("555") });
    RecordingPrompts prompts;
    TNewMiscFrm frm(a.dm, 0, QString(), QStringLiteral("Add New Check"));
    frm.show();
    choose(combo(frm, "cbPayerName"), QString::fromUtf8("O'Brien & Zoë"));
    // Has to follow the choice of the payer, which would otherwise overwrite these texts with the
    // old details from the book. The payer name typed here is the same one, so the save meets the
    // existing row.
    fillRequired(frm);
    edit(frm, "edPayerAddr1")->setText(QStringLiteral("new street"));
    save(frm);
    const QStringList book = rowsOf(a.file, QStringLiteral("T114"));
    QCOMPARE(book.size(), 1);
    // The separator at the end is part of the search, so the whole value has to match and not just
    // its beginning.
    QVERIFY2(book.first().contains(QStringLiteral("PayerAddr1=new street|")), qPrintable(book.first()));
    QVERIFY2(book.first().contains(QStringLiteral("BankName=First Quillmoor Bank|")), qPrintable(book.first()));
    QVERIFY2(book.first().contains(QStringLiteral("BankRouteNo=076401251|")), qPrintable(book.first()));
}

// Choosing a pay-to entry fills the payee name from PayeeAddress1 and the three address lines from
// PayeeAddress2 to PayeeAddress4, the reverse of the shift made by a save.
void TestNewMiscFrm::choosingAPayeeFillsThePayeeFields()
{
    Account a;
    a.exec(QStringLiteral("insert into T113 (Payee, PayeeAddress1, PayeeAddress2, PayeeAddress3, PayeeAddress4) "
                          "values (?,?,?,?,?)"),
        { QStringLiteral("O'Brien Supplies"), QStringLiteral("O'Brien"), QStringLiteral("1 Quay St."),
            QStringLiteral("Dublin 2"), QStringLiteral("Ireland") });
    RecordingPrompts prompts;
    TNewMiscFrm frm(a.dm, 0, QString(), QStringLiteral("Add New Check"));
    frm.show();
    QComboBox *pay = combo(frm, "CmbPay");
    // The list holds an empty entry ahead of the one payee from the book.
    QCOMPARE(pay->count(), 2);
    QCOMPARE(pay->itemText(0), QString());
    // The account's default pay-to text stands until the user chooses.
    QCOMPARE(pay->currentText(), QStringLiteral("Payee Name"));
    choose(pay, QStringLiteral("O'Brien Supplies"));
    QCOMPARE(edit(frm, "EdtPayeeName")->text(), QStringLiteral("O'Brien"));
    QCOMPARE(edit(frm, "EdtPayAddr1")->text(), QStringLiteral("1 Quay St."));
    QCOMPARE(edit(frm, "EdtPayAddr2")->text(), QStringLiteral("Dublin 2"));
    QCOMPARE(edit(frm, "EdtPayAddr3")->text(), QStringLiteral("Ireland"));
}

// The MICR line is rebuilt as its fields change, without a save or a change of focus.
void TestNewMiscFrm::micrLineFollowsItsFields()
{
    Account a;
    RecordingPrompts prompts;
    TNewMiscFrm frm(a.dm, 0, QString(), QStringLiteral("Add New Check"));
    frm.show();
    QLineEdit *micr = edit(frm, "EdtMICR");
    // The account's prefix and suffix defaults stand from the start.
    QCOMPARE(micr->text(), QStringLiteral("C000001001C AAC"));
    QTest::keyClicks(edit(frm, "edRoutingNumber"), QStringLiteral("123456789"));
    QTest::keyClicks(edit(frm, "edBankAccountPre"), QStringLiteral("D"));
    QTest::keyClicks(edit(frm, "edBankAccount"), QStringLiteral("0123456789"));
    QCOMPARE(micr->text(), QStringLiteral("C000001001C A123456789AD0123456789C"));
    edit(frm, "edBankAccountPost")->clear();
    // The key is added to the end of 1001, which gives 10010 and one zero less of padding. With
    // the suffix cleared, the line ends on the account number.
    QTest::keyClicks(edit(frm, "edCheckNo"), QStringLiteral("0"));
    QCOMPARE(micr->text(), QStringLiteral("C000010010C A123456789AD0123456789"));
}

// Checks the two warning labels while their fields change. An empty text means that there is no
// warning; the reason is in the tool tip, and the MICR label repeats it as its accessible name for
// screen readers.
void TestNewMiscFrm::warningsAsTheUserTypes()
{
    Account a;
    RecordingPrompts prompts;
    TNewMiscFrm frm(a.dm, 0, QString(), QStringLiteral("Add New Check"));
    frm.show();
    QLabel *routing = control<QLabel>(frm, QStringLiteral("lblRoutingWarning"));
    QLabel *micr = control<QLabel>(frm, QStringLiteral("lblMicrWarning"));
    QVERIFY(routing->text().isEmpty());
    QVERIFY(micr->text().isEmpty());

    QLineEdit *route = edit(frm, "edRoutingNumber");
    QTest::keyClicks(route, QStringLiteral("07640125"));
    QVERIFY(routing->toolTip().contains(QStringLiteral("nine digits")));
    // Nine digits are now there, but with a final 2 the check sum is 111 instead of 110, so the
    // complaint changes from the length to the check digit.
    QTest::keyClicks(route, QStringLiteral("2"));
    QVERIFY(routing->toolTip().contains(QStringLiteral("check digit")));
    QTest::keyClick(route, Qt::Key_Backspace);
    QTest::keyClicks(route, QStringLiteral("1"));
    QVERIFY(routing->text().isEmpty());
    // The check sum is in order here, 3*1 + 7*3 + 6 = 30, so the warning can come only from the
    // first two digits.
    route->setText(QStringLiteral("130000006"));
    QVERIFY2(routing->toolTip().contains(QStringLiteral("starting with 13")), qPrintable(routing->toolTip()));
    route->setText(QStringLiteral("076401251"));
    QVERIFY(routing->text().isEmpty());

    QTest::keyClicks(edit(frm, "edBankAccount"), QStringLiteral("12-34"));
    QCOMPARE(micr->toolTip(), QStringLiteral("The MICR font cannot print \"-\" (Bank Account)."));
    QCOMPARE(micr->accessibleName(), micr->toolTip());
    edit(frm, "edBankAccount")->setText(QStringLiteral("1234"));
    QVERIFY(micr->text().isEmpty());
    // The MICR line pads the check number to nine places. Ten digits exceed that field, while the
    // edit box itself accepts up to 50.
    edit(frm, "edCheckNo")->setText(QStringLiteral("1234567890"));
    QCOMPARE(micr->toolTip(), QStringLiteral("CheckNo has more than 9 digits and runs into the routing number."));

    // Warnings never stop a save.
    fillRequired(frm);
    // Set after fillRequired, which would put the valid routing number back. The ten-digit check
    // number is still in place too, so both labels have something to complain about during this
    // save.
    route->setText(QStringLiteral("076401252"));
    save(frm);
    QCOMPARE(prompts.informations, QStringList { QStringLiteral("The database is saved!") });
    QCOMPARE(a.drafts().first().text(QStringLiteral("BankRouteNo")), QStringLiteral("076401252"));
}

// The signature path is read from T100 when a form opens, so the test stores a new path before it
// builds each form. The picture is shown in its own size of 40 by 20, and a path without a file
// leaves the label empty without a message.
void TestNewMiscFrm::signaturePicture()
{
    Account a;
    RecordingPrompts prompts;
    QImage ink(40, 20, QImage::Format_RGB32);
    ink.fill(Qt::blue);
    const QString absolute = a.work.file(QStringLiteral("sign.png"));
    QVERIFY(ink.save(absolute));
    // A bare name is a file of the work folder, as for the preview and the print job.
    const QString bare = QStringLiteral("bare-sign.png");
    QVERIFY(ink.save(a.work.file(bare)));

    for (const QString &signature : { absolute, bare }) {
        a.exec(QStringLiteral("update T100 set Signature=?"), { signature });
        TNewMiscFrm frm(a.dm, 0, QString(), QStringLiteral("Add New Check"));
        frm.show();
        QLabel *picture = control<QLabel>(frm, QStringLiteral("imgSignare"));
        QCOMPARE(picture->pixmap().size(), QSize(40, 20));
    }
    a.exec(QStringLiteral("update T100 set Signature=?"), { a.work.file(QStringLiteral("missing.png")) });
    TNewMiscFrm frm(a.dm, 0, QString(), QStringLiteral("Add New Check"));
    frm.show();
    QVERIFY(control<QLabel>(frm, QStringLiteral("imgSignare"))->pixmap().isNull());
    QVERIFY(prompts.errors.isEmpty());
}

// The button Image4 opens the account window as a modal one on top of the editor, which has to be
// still visible after the window closes.
void TestNewMiscFrm::helpPictureOpensTheAccountWindow()
{
    Account a;
    RecordingPrompts prompts;
    TNewMiscFrm frm(a.dm, 0, QString(), QStringLiteral("Add New Check"));
    frm.show();
    QString title;
    whenModal(this, [&](QWidget *modal) {
        title = modal->windowTitle();
        QVERIFY(qobject_cast<TfrmBankAccount *>(modal));
        control<QPushButton>(*modal, QStringLiteral("BitBtn1"))->click();
    });
    control<QToolButton>(frm, QStringLiteral("Image4"))->click();
    // The click above returns only after the modal window has closed, so the title is already set.
    // It would still be empty if no window had opened.
    QCOMPARE(title, QStringLiteral("About Bank Account"));
    QVERIFY(frm.isVisible());
}

// Adding a category through the modal window refills the list: Unspecified, Rent and the new Wages
// make three entries. The earlier choice of Rent is not kept, and the box goes back to position 0.
void TestNewMiscFrm::categoryButtonRefillsTheList()
{
    Account a;
    Categories::add(a.file, QStringLiteral("Rent"));
    RecordingPrompts prompts;
    TNewMiscFrm frm(a.dm, 0, QString(), QStringLiteral("Add New Check"));
    frm.show();
    QComboBox *box = combo(frm, "cmbGategory");
    box->setCurrentIndex(1);
    whenModal(this, [&](QWidget *categories) {
        QVERIFY(qobject_cast<TCategoryFrm *>(categories));
        // The answer for the input window is prepared before the click that opens it. No event
        // loop runs in between, so the new timer first fires when the input window is the active
        // one and does not mistake the category window for it.
        whenModal(this, [](QWidget *input) {
            control<QLineEdit>(*input, QStringLiteral("Edit1"))->setText(QStringLiteral("Wages"));
            control<QPushButton>(*input, QStringLiteral("btnSave"))->click();
        });
        control<QPushButton>(*categories, QStringLiteral("btnAdd"))->click();
        control<QPushButton>(*categories, QStringLiteral("btnClose"))->click();
    });
    control<QPushButton>(frm, QStringLiteral("btnEdit"))->click();
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->itemText(2), QStringLiteral("Wages"));
    QCOMPARE(box->currentIndex(), 0);
}

// Supplies a main function that creates the application object and runs the slots. The include
// after it is needed because a class with Q_OBJECT is declared in a source file, where its
// generated code has to be compiled along with it.
QTEST_MAIN(TestNewMiscFrm)
#include "tst_newmiscfrm.moc"
