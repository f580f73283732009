/*
 * Opens the listed menu entries and buttons of the main window and checks which modal window
 * appears and that the main window owns it. init() builds a fresh work folder, recorded prompts,
 * data module and main window for each data row, and cleanup() takes them down again. Modal
 * windows block the code that opens them, so modalOf() closes them from a timer while the trigger
 * is still running.
 */
#include "app/windows.h"
#include "fonts/micrfont.h"
#include "register/mainfrm.h"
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

void TestWindows::cleanup()
{
    // Reverse order of creation: the window was built on the data module, so it has to go first.
    delete m_w;
    delete m_dm;
    delete m_prompts;
    delete m_work;
}

// Returns an empty string when no dialog appears. A modal dialog runs an event loop inside
// trigger(), and that loop delivers the timer's ticks; the lambda notes the dialog and rejects it,
// which lets trigger() return.
QString TestWindows::modalOf(const std::function<void()> &trigger)
{
    QString seen;
    QWidget *owner = nullptr;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !seen.isEmpty())
            return;
        seen = QString::fromLatin1(dialog->metaObject()->className());
        owner = dialog->parentWidget();
        dialog->reject();
    });
    poll.start();
    trigger();
    poll.stop();
    // The owner is compared but not dereferenced, and a wrong one is added to the class name, so
    // one QCOMPARE in the caller covers both.
    if (!seen.isEmpty() && owner != m_w)
        return seen + QStringLiteral(" (not owned by the main window)");
    return seen;
}

void TestWindows::entriesOpenTheirWindows_data()
{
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
    QTest::newRow("new check") << "btnNew"
                               << "TNewMiscFrm";
}

void TestWindows::entriesOpenTheirWindows()
{
    QFETCH(QString, entry);
    QFETCH(QString, window);
    const QString seen = modalOf([&] {
        // An entry is looked up as an action first and, failing that, as a button, which covers
        // btnNew.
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
    // Starts as true so that the check below depends on close(). Rejecting the reminder has to
    // refuse the close, so close() returns false and the window stays.
    bool closed = true;
    QCOMPARE(modalOf([&] { closed = m_w->close(); }), QStringLiteral("TbackupFrm"));
    QVERIFY(!closed);
    QVERIFY(m_w->isVisible());
}

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
