/*
 * Drives the real modal dialogs behind WidgetPrompts and checks what they ask, show and return.
 * The calls under test block in the dialog's own event loop, so a ModalWatch has to be in place
 * before each call, and its callback answers from inside that loop. The callbacks leave what they
 * saw in captured locals, which the test compares once the call has returned.
 */
#include "app/widgetprompts.h"
#include "core/weblinks.h"
#include "testsupport.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace TestSupport;

namespace {
// Calls act with every modal window that shows while it lives.
class ModalWatch
{
public:
    explicit ModalWatch(std::function<void(QWidget *)> act)
    {
        // The timer is the sender, so the connection ends with this object and act cannot run
        // after the locals it captured are gone, as long as those are declared before the watch.
        QObject::connect(&m_timer, &QTimer::timeout, [act] {
            if (QWidget *modal = QApplication::activeModalWidget())
                act(modal);
        });
        // The timer repeats, so act gets the same window again on the next tick if it is still
        // open.
        m_timer.start(20);
    }

private:
    QTimer m_timer;
};
} // namespace

class TestWidgetPrompts : public QObject
{
    Q_OBJECT
private slots:
    void saveDialogLeavesTheQuestionToTheProgram();
    void unopenedWebPageShowsItsAddress();
    void printDialogRefusesAnAccountAsItsFile_data();
    void printDialogRefusesAnAccountAsItsFile();
};

void TestWidgetPrompts::saveDialogLeavesTheQuestionToTheProgram()
{
    TempWorkDir work;
    const QString existing = work.file(QStringLiteral("backup.db"));
    QVERIFY(writeFile(existing, "older"));
    QStringList questions;
    bool chosen = false;
    ModalWatch watch([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            questions << box->text();
            // No is preferred, so an overwrite question would be declined; a box without a No
            // button is closed by its Ok.
            QAbstractButton *no = box->button(QMessageBox::No);
            (no ? no : box->button(QMessageBox::Ok))->click();
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            // The first sight picks the file and accepts. If the dialog is still there on a later
            // tick it is rejected, so the call returns instead of hanging the test.
            if (!chosen) {
                chosen = true;
                // The dialog leaves a name box that has the focus as typed.
                if (QWidget *focus = dialog->focusWidget())
                    focus->clearFocus();
                dialog->selectFile(existing);
                // Queued, so that anything accept opens runs outside this timer callback. It is
                // called by name because QFileDialog declares accept protected.
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            } else {
                dialog->reject();
            }
        }
    });
    WidgetPrompts prompts;
    const QString answer = prompts.saveFileName(
        QStringLiteral("Enter backup file name"), work.path(), QStringLiteral("DB Format(*.db) (*.db)"));
    QVERIFY(chosen);
    QCOMPARE(questions, QStringList());
    // Canonical paths are compared, so a symbolic link in the temporary folder's path makes no
    // difference.
    QCOMPARE(QFileInfo(answer).canonicalFilePath(), QFileInfo(existing).canonicalFilePath());
    QCOMPARE(readFile(existing), QByteArray("older"));
}

void TestWidgetPrompts::unopenedWebPageShowsItsAddress()
{
    WidgetPrompts prompts;
    Prompts *before = Prompts::install(&prompts);
    QString shown;
    Qt::TextInteractionFlags flags;
    ModalWatch watch([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            shown = box->text();
            flags = box->textInteractionFlags();
            box->button(QMessageBox::Ok)->click();
        }
    });
    // This platform has no browser to hand the page to.
    const bool opened = WebLinks::open(WebLinks::Page::Help);
    // Restored before the first check, because a failing QVERIFY returns at once and would leave
    // the local prompts installed after its destruction.
    Prompts::install(before);
    QVERIFY(!opened);
    QVERIFY2(shown.contains(WebLinks::url(WebLinks::Page::Help).toString()), qPrintable(shown));
    // The address can be selected and copied.
    QVERIFY(flags & Qt::TextSelectableByMouse);
}

void TestWidgetPrompts::printDialogRefusesAnAccountAsItsFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("account") << QString() << QStringLiteral("it is an account database; it is left alone");
    // The dialog's own check would wait for ever on a FIFO.
    QTest::newRow("FIFO") << QStringLiteral("fifo")
                          << QStringLiteral("it exists and is not a regular file; it is left alone");
}

void TestWidgetPrompts::printDialogRefusesAnAccountAsItsFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    TempWorkDir work;
    const QString target = work.file(QStringLiteral("Brackenfold.db"));
    // The length 16 takes in the zero that ends the 15 characters; with 84 more zeros this makes
    // 100 bytes, the size of an SQLite database header.
    const QByteArray bytes = QByteArray("SQLite format 3", 16) + QByteArray(84, '\0');
    if (kind.isEmpty())
        QVERIFY(writeFile(target, bytes));
    else
        QVERIFY(makeSpecialTarget(kind, target));
    QStringList shown;
    // Counts ticks that find the print dialog active, not separate dialogs: tick 1 accepts, and
    // tick 2, after the refusal has been closed, rejects.
    int dialogs = 0;
    ModalWatch watch([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            shown << box->text();
            QAbstractButton *no = box->button(QMessageBox::No);
            (no ? no : box->button(QMessageBox::Ok))->click();
        } else if (auto *dialog = qobject_cast<QPrintDialog *>(modal)) {
            // Print to the file it offers; once refused, give up.
            if (++dialogs == 1)
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            else
                dialog->reject();
        }
    });
    WidgetPrompts prompts;
    PrintChoice choice;
    choice.file = target;
    QVERIFY(!prompts.choosePrint(QStringLiteral("Print Checks"), 1, choice));
    // Refused with the program's reason before the dialog's own question.
    QCOMPARE(shown,
        QStringList { QStringLiteral("Cannot write the PDF file %1: %2. Choose another file.").arg(target, reason) });
    // Only the regular file is read back; opening a FIFO that has no writer would block.
    if (kind.isEmpty())
        QCOMPARE(readFile(target), bytes);
}

QTEST_MAIN(TestWidgetPrompts)
#include "tst_widgetprompts.moc"
