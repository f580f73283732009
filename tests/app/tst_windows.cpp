/*
 * Runs the main window against a fresh work folder, data module and recording prompts for each
 * test, and checks the dialogs it opens, the reminder on closing and the confirmation before a
 * reprint. Dialogs run modally inside the triggering call, so modalOf polls from a timer to name
 * and dismiss them. Questions that go through the prompts object open no window there: the test
 * sets the answers beforehand and reads the recorded texts afterwards.
 */
#include "app/windows.h"
#include "fonts/micrfont.h"
#include "register/checkgrid.h"
#include "register/mainfrm.h"
#include "render/reportpainter.h"
#include "store/checklistmodel.h"
#include "store/database.h"
#include "store/datamodule.h"
#include "store/settingsfile.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Every entry of the main window opens the window of its folder, owned by the
// main window, and the main window is still there when it closes.
class TestWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void entriesOpenTheirWindows_data();
    void entriesOpenTheirWindows();
    void closingShowsTheReminder();
    void printAsksBeforeAReprint();

private:
    // Runs trigger; meanwhile closes the first modal window shown and returns its class.
    QString modalOf(const std::function<void()> &trigger);

    TempWorkDir *m_work = nullptr;
    RecordingPrompts *m_prompts = nullptr;
    TDataModule1 *m_dm = nullptr;
    TmainFrm *m_w = nullptr;
};

void TestWindows::initTestCase()
{
    registerMicrFont();
}

// Qt Test calls this before every test function and every data row, so no row sees the files or
// windows of another.
void TestWindows::init()
{
    m_work = new TempWorkDir;
    m_prompts = new RecordingPrompts;
    SettingsFile::createIfMissing();
    m_dm = new TDataModule1;
    m_dm->DataModuleCreate();
    m_w = new TmainFrm(*m_dm);
    wireWindows(*m_w, *m_dm);
    m_w->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_w));
}

// Runs in the reverse order of init: the window holds a reference to the data module, so it goes
// first, and the work folder goes last.
void TestWindows::cleanup()
{
    delete m_w;
    delete m_dm;
    delete m_prompts;
    delete m_work;
}

// Works only for a trigger that blocks while its dialog is open, since polling stops as soon as
// trigger returns. An empty result means that no dialog was seen.
QString TestWindows::modalOf(const std::function<void()> &trigger)
{
    QString seen;
    QWidget *owner = nullptr;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Only the first dialog is recorded and rejected. A trigger that opened a second modal one
        // would wait on it, so each trigger should lead to one.
        if (!dialog || !seen.isEmpty())
            return;
        seen = QString::fromLatin1(dialog->metaObject()->className());
        // Taken before reject, since the dialog may be destroyed once its loop ends. Later the
        // pointer is only compared, not followed.
        owner = dialog->parentWidget();
        dialog->reject();
    });
    poll.start();
    trigger();
    poll.stop();
    // The suffix makes the caller's comparison fail with the cause in its message, as in
    // "TAboutFrm (not owned by the main window)".
    if (!seen.isEmpty() && owner != m_w)
        return seen + QStringLiteral(" (not owned by the main window)");
    return seen;
}

void TestWindows::entriesOpenTheirWindows_data()
{
    // The object name of a QAction or, failing that, of a QPushButton in the main window.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("window");
    QTest::newRow("check setup") << "MenuItem4"
                                 << "TchkSetupFrm";
    QTest::newRow("layout setup") << "MenuItem5"
                                  << "TLayoutSetupFrm";
    QTest::newRow("new account") << "MenuItem15"
                                 << "TnewAccountFrm";
    QTest::newRow("select account") << "MenuItem16"
                                    << "TselectAccountFrm";
    // Shares its window class with "select account", so this row checks the class but not which of
    // the two uses was opened.
    QTest::newRow("delete account") << "MenuItem17"
                                    << "TselectAccountFrm";
    QTest::newRow("restore") << "MenuItem20"
                             << "TRestoreDatabaseFrm";
    QTest::newRow("about") << "MenuItem25"
                           << "TAboutFrm";
    QTest::newRow("import") << "MenuItem28"
                            << "TImportCheckFrm";
    QTest::newRow("export") << "MenuItem29"
                            << "TExportFrm";
    QTest::newRow("report") << "MenuItem11"
                            << "TcheckReportFrm";
    QTest::newRow("positive pay") << "mnuPositivePay"
                                  << "TPositivePayFrm";
    QTest::newRow("printer calibration") << "MenuPrinterCalibration"
                                         << "TPrinterCalibrationFrm";
    QTest::newRow("new check") << "btnNew"
                               << "TNewMiscFrm";
}

void TestWindows::entriesOpenTheirWindows()
{
    QFETCH(QString, entry);
    QFETCH(QString, window);
    const QString seen = modalOf([&] {
        if (auto *a = m_w->findChild<QAction *>(entry))
            a->trigger();
        else
            m_w->findChild<QPushButton *>(entry)->click();
    });
    QCOMPARE(seen, window);
    QVERIFY(m_w->isVisible());
    QCOMPARE(m_prompts->informations.filter(QStringLiteral("not available")), QStringList());
    QCOMPARE(m_prompts->errors, QStringList());
}

void TestWindows::closingShowsTheReminder()
{
    // Starts as true so that the check below passes only if close() really ran and was refused,
    // which happens here because modalOf rejects the reminder.
    bool closed = true;
    QCOMPARE(modalOf([&] { closed = m_w->close(); }), QStringLiteral("TbackupFrm"));
    QVERIFY(!closed);
    QVERIFY(m_w->isVisible());
}

void TestWindows::printAsksBeforeAReprint()
{
    // The register's Print through the real print job, onto a PDF file.
    const QString file = m_dm->currentFile();
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // Makes checks 1 to 3 with numbers 1001 to 1003; the number, not the id, appears in the
    // question checked below.
    for (int id = 1; id <= 3; ++id)
        TestSupport::insertDraft(
            file, id, { { QStringLiteral("CheckNo"), 1000 + id }, { QStringLiteral("CheckDate"), day } });
    const QString pdf = m_work->file(QStringLiteral("printed.pdf"));
    PdfReportPresenter presenter(pdf);
    // The drafts were written straight to the account file, so the list has to be loaded again
    // before they can be ticked.
    m_w->GetCheckList();
    CheckListModel *ds = m_dm->dsMain();
    // Finds the row by check id, so the test does not depend on the list's sort order, then calls
    // the grid's click handler as a user's click would.
    const auto tick = [&](const QString &id) {
        for (int row = 0; row < ds->rowCount(); ++row) {
            if (ds->checkId(row) == id) {
                ds->setText(row, QStringLiteral("checked"), QStringLiteral("1"));
                m_w->DBGrid1CellClick(m_w->gridModel()->index(row, 0));
            }
        }
    };
    tick(QStringLiteral("2"));
    m_w->btnPrintClick();
    QVERIFY(m_prompts->confirmations.isEmpty());
    QCOMPARE(TestSupport::rowsOf(file, QStringLiteral("PrintLog")).size(), 1);
    // The Printed column shows it at once; the tick stays.
    const int printedColumn = int(CheckGridModel::gridColumns().size()) - 1;
    // Stays -1 if check 2 is not listed; the index is then invalid, its text is empty and the
    // comparison fails.
    int row2 = -1;
    for (int row = 0; row < ds->rowCount(); ++row)
        row2 = ds->checkId(row) == QLatin1String("2") ? row : row2;
    QCOMPARE(m_w->gridModel()->index(row2, printedColumn).data().toString(),
        QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
    // Check 2 is still ticked, so ticking 3 next gives a mixed selection of one printed and one
    // unprinted check.
    QCOMPARE(m_w->CheckIDs(), QStringLiteral("2"));

    tick(QStringLiteral("3"));
    // Removes the first run's output, so that the file's existence tells whether a later run wrote
    // anything.
    QFile::remove(pdf);
    m_prompts->confirmAnswers = { false };
    m_w->btnPrintClick();
    QCOMPARE(m_prompts->confirmations,
        QStringList { "1 of the 2 ticked checks was printed before: 1002. Print them again?" });
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(TestSupport::rowsOf(file, QStringLiteral("PrintLog")).size(), 1);

    // The ticks are unchanged, so this second print button gets the same two checks, this time
    // with a yes.
    m_prompts->confirmAnswers = { true };
    m_w->btnPrintNoStClick();
    QVERIFY(QFile::exists(pdf));
    Database db(file);
    QStringList rows;
    for (const Row &r : db.select(QStringLiteral("select CheckID, Reprint from PrintLog order by LogID")))
        rows << r.text(QStringLiteral("CheckID")) + QLatin1Char('|') + r.text(QStringLiteral("Reprint"));
    // The first run logged check 2 as new. The declined run logged nothing, and the confirmed one
    // added 3 as new and 2 as a reprint.
    QCOMPARE(rows, QStringList({ "2|0", "3|0", "2|1" }));
    QCOMPARE(m_prompts->errors, QStringList());
}

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
