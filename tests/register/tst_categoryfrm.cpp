/*
 * Drives the category window and its input dialog through button clicks and keys, then checks both
 * what the list shows and what table T111 holds. Tests of the window start with an Account, a
 * fresh database in a temporary folder, and seed it before the window is built. The input dialog
 * is modal, so a click that opens it returns only once it is closed. A test therefore calls
 * answer() before that click; its timer fires inside the dialog's event loop, notes the dialog's
 * state in an Asked, types a text and presses a button.
 */
#include "../support/testsupport.h"
#include "register/categoryfrm.h"
#include "register/categoryinputfrm.h"
#include "store/categories.h"
#include "store/database.h"
#include "store/datamodule.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace TestSupport;

namespace {

template<class T> T *control(const QWidget &window, const char *name)
{
    // Yields null unless one child has both this object name and this type, so the names used in
    // the tests must match those set in the windows.
    return window.findChild<T *>(QLatin1String(name));
}

class Account
{
public:
    Account()
        : file(work.file(QStringLiteral("Brackenfold.db")))
    {
        createAccount(dm, file);
        // Windows built on dm now work on the same file that the tests seed and read back
        // directly.
        dm.ChangAccounts(file);
    }
    // Declared first because members are built in declaration order: the constructor computes file
    // from work. It is also destroyed last, so the folder outlives dm.
    TempWorkDir work;
    TDataModule1 dm;
    QString file;
};

// What the input dialog showed when it opened.
struct Asked
{
    // Stays false when no dialog came up, which an empty shown text alone could not tell, since
    // adding opens the dialog with an empty box.
    bool opened = false;
    QString shown;
    QString title;
};

// Answers the next input dialog: types text and presses the button.
void answer(QObject *context, Asked &asked, const QString &text, const char *button)
{
    auto *timer = new QTimer(context);
    // asked is held by reference, so it must outlive the timer; the callers' locals do, because
    // the click that follows blocks until the dialog has been answered.
    QObject::connect(timer, &QTimer::timeout, context, [timer, &asked, text, button] {
        auto *input = qobject_cast<TCategoryInputFrm *>(QApplication::activeModalWidget());
        // Until the input dialog is the active modal widget, the timer simply tries again 10 ms
        // later.
        if (!input)
            return;
        // Stopped before the click so it cannot fire again, and deleted later because this code
        // runs inside the timer's own signal.
        timer->stop();
        timer->deleteLater();
        asked.opened = true;
        // Read before setText() below overwrites what the dialog was opened with.
        asked.shown = control<QLineEdit>(*input, "Edit1")->text();
        asked.title = input->windowTitle();
        control<QLineEdit>(*input, "Edit1")->setText(text);
        control<QPushButton>(*input, button)->click();
    });
    timer->start(10);
}

// Joins text and id, so "Rent" with id 1 becomes "Rent#1" and one comparison covers wording, id
// and order.
QStringList entries(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text() + QLatin1Char('#') + list->item(i)->data(TCategoryFrm::IdRole).toString();
    return out;
}

} // namespace

class TestCategoryFrm : public QObject
{
    Q_OBJECT
private slots:
    void windowAndList();
    void addGivesIdsOneAndTwo();
    void renameKeepsIdAndPosition();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void renameWithoutSelection();
    void inputDialog();
};

void TestCategoryFrm::windowAndList()
{
    Account a;
    Categories::add(a.file, QStringLiteral("Rent"));
    // The apostrophe would end an SQL string literal if the name were pasted unescaped into a
    // statement.
    Categories::add(a.file, QStringLiteral("O'Brien's fees"));
    RecordingPrompts prompts;
    TCategoryFrm frm(a.dm);
    frm.show();
    QCOMPARE(frm.windowTitle(), QStringLiteral("Edit Category"));
    QCOMPARE(frm.size(), QSize(387, 280));
    QListWidget *list = control<QListWidget>(frm, "ListBox1");
    QCOMPARE(entries(list), QStringList({ QStringLiteral("Rent#1"), QStringLiteral("O'Brien's fees#2") }));
    QCOMPARE(list->selectedItems().size(), 0);
    for (const char *name : { "ListBox1", "btnAdd", "btnEdit", "btnClose" }) {
        QWidget *w = control<QWidget>(frm, name);
        QVERIFY2(w, name);
        QCOMPARE(w->accessibleDescription(), QLatin1String(name));
    }
    control<QPushButton>(frm, "btnClose")->click();
    QCOMPARE(frm.result(), int(QDialog::Rejected));
    QVERIFY(!frm.isVisible());
}

void TestCategoryFrm::addGivesIdsOneAndTwo()
{
    Account a;
    RecordingPrompts prompts;
    TCategoryFrm frm(a.dm);
    frm.show();
    QListWidget *list = control<QListWidget>(frm, "ListBox1");
    Asked asked;
    answer(this, asked, QStringLiteral("O'Brien & Zoë"), "btnSave");
    control<QPushButton>(frm, "btnAdd")->click();
    QVERIFY(asked.opened);
    QCOMPARE(asked.title, QStringLiteral("Category Input"));
    QCOMPARE(asked.shown, QString());
    answer(this, asked, QStringLiteral("Rent"), "btnSave");
    control<QPushButton>(frm, "btnAdd")->click();
    QCOMPARE(entries(list), QStringList({ QString::fromUtf8("O'Brien & Zoë#1"), QStringLiteral("Rent#2") }));
    // The current row is the first one again, although the entry just added sits in row 1.
    QCOMPARE(list->currentRow(), 0);
    // Adding fills only ID and Field1; the other columns stay NULL.
    QCOMPARE(rowsOf(a.file, QStringLiteral("T111")),
        QStringList({ QString::fromUtf8("ID=1|Field1=O'Brien & Zoë|Field2=NULL|Field3=NULL|Field4=NULL|Field5=NULL"),
            QStringLiteral("ID=2|Field1=Rent|Field2=NULL|Field3=NULL|Field4=NULL|Field5=NULL") }));
}

void TestCategoryFrm::renameKeepsIdAndPosition()
{
    Account a;
    Categories::add(a.file, QStringLiteral("Rent"));
    Categories::add(a.file, QStringLiteral("Office supplies"));
    Categories::add(a.file, QStringLiteral("Tax"));
    RecordingPrompts prompts;
    TCategoryFrm frm(a.dm);
    frm.show();
    QListWidget *list = control<QListWidget>(frm, "ListBox1");
    // Row 1 is "Office supplies" with id 2, the middle entry, so a changed id or position would
    // show in the list.
    list->setCurrentRow(1);
    Asked asked;
    answer(this, asked, QStringLiteral("Stationery & paper"), "btnSave");
    control<QPushButton>(frm, "btnEdit")->click();
    QCOMPARE(asked.shown, QStringLiteral("Office supplies"));
    QCOMPARE(entries(list),
        QStringList({ QStringLiteral("Rent#1"), QStringLiteral("Stationery & paper#2"), QStringLiteral("Tax#3") }));
    QCOMPARE(list->currentRow(), 0);
}

void TestCategoryFrm::cancelChangesNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("add") << "btnAdd";
    QTest::newRow("rename") << "btnEdit";
}

void TestCategoryFrm::cancelChangesNothing()
{
    QFETCH(QString, button);
    Account a;
    Categories::add(a.file, QStringLiteral("Rent"));
    const QStringList before = rowsOf(a.file, QStringLiteral("T111"));
    RecordingPrompts prompts;
    TCategoryFrm frm(a.dm);
    frm.show();
    // Without a current row btnEdit shows a message instead of the dialog, as
    // renameWithoutSelection() checks; for btnAdd the row makes no difference.
    control<QListWidget>(frm, "ListBox1")->setCurrentRow(0);
    Asked asked;
    answer(this, asked, QStringLiteral("Ignored"), "btnCancle");
    control<QPushButton>(frm, qPrintable(button))->click();
    QVERIFY(asked.opened);
    QCOMPARE(rowsOf(a.file, QStringLiteral("T111")), before);
    QCOMPARE(entries(control<QListWidget>(frm, "ListBox1")), QStringList { QStringLiteral("Rent#1") });
}

void TestCategoryFrm::renameWithoutSelection()
{
    Account a;
    Categories::add(a.file, QStringLiteral("Rent"));
    RecordingPrompts prompts;
    TCategoryFrm frm(a.dm);
    frm.show();
    // No answer() is armed here, since the message has to come in place of the dialog.
    control<QPushButton>(frm, "btnEdit")->click();
    QCOMPARE(prompts.informations, QStringList { QStringLiteral("Please select the category to rename.") });
    QCOMPARE(rowsOf(a.file, QStringLiteral("T111")).size(), 1);
}

void TestCategoryFrm::inputDialog()
{
    TCategoryInputFrm input;
    input.show();
    QCOMPARE(input.windowTitle(), QStringLiteral("Category Input"));
    QCOMPARE(input.size(), QSize(329, 94));
    QCOMPARE(control<QPushButton>(input, "btnSave")->accessibleName(), QStringLiteral("Save"));
    QCOMPARE(control<QPushButton>(input, "btnCancle")->text(), QStringLiteral("Cancle"));
    // Enter saves what was typed.
    QVERIFY(QTest::qWaitForWindowActive(&input));
    QTest::keyClicks(control<QLineEdit>(input, "Edit1"), QStringLiteral("two words"));
    QTest::keyClick(control<QLineEdit>(input, "Edit1"), Qt::Key_Return);
    QCOMPARE(input.result(), int(QDialog::Accepted));
    // The typed text can still be read after the dialog has closed.
    QCOMPARE(input.text(), QStringLiteral("two words"));
}

QTEST_MAIN(TestCategoryFrm)
#include "tst_categoryfrm.moc"
