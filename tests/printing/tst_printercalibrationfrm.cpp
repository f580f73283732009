/*
 * Works the printer calibration window as a user would, finding its widgets by object name, and
 * checks the effect in the stored profiles and on a private CUPS scheduler. The window runs inside
 * this process, so the scheduler and its three queues must be set up before a window is created.
 * Tests that store a profile for Office take it away again, as the store is shared between them.
 * The printed alignment page is compared with one written straight to PDF.
 */
#include "pdfreader.h"
#include "privatecups.h"
#include "render/alignment.h"
#include "render/report.h"
#include "render/reportpainter.h"
#include "setup/printercalibrationfrm.h"
#include "store/printerprofiles.h"
#include "testsupport.h"
#include "widgetchild.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace TestSupport;

namespace {

void click(QWidget &window, const char *name)
{
    // click() does nothing on a disabled button, so the state is checked first; otherwise a later
    // check would fail with no hint of the cause.
    QPushButton *b = child<QPushButton>(&window, name);
    QVERIFY(b->isEnabled());
    b->click();
}

// Matches the start of the text because a row may carry a note after the name: "Desk" finds "Desk
// (default)". Gives -1 if no row fits, and setCurrentRow(-1) would leave no row selected.
int rowOf(QListWidget *list, const QString &start)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().startsWith(start))
            return i;
    }
    return -1;
}

} // namespace

class TestPrinterCalibrationFrm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void listsThePrinters();
    void savesAndRemovesTheProfile();
    void printsTheAlignmentPageOnTheChosenPrinter();
    void pausedPrinterPrintsNothing();

private:
    std::unique_ptr<PrivateCups> m_cups;
    TempWorkDir m_work;
};

void TestPrinterCalibrationFrm::initTestCase()
{
    m_cups = std::make_unique<PrivateCups>();
    // Skipping in initTestCase skips the whole class when no scheduler can be started.
    if (!m_cups->ready())
        QSKIP(qPrintable(QStringLiteral("no private print scheduler: ") + m_cups->whyNot()));
    QString message;
    QVERIFY2(m_cups->addQueue(QStringLiteral("Office"), {}, &message), qPrintable(message));
    QVERIFY2(m_cups->addQueue(QStringLiteral("Desk"), {}, &message), qPrintable(message));
    QVERIFY2(m_cups->addQueue(QStringLiteral("Paused"), {}, &message), qPrintable(message));
    QVERIFY2(m_cups->admin(QStringLiteral("cupsdisable"), { QStringLiteral("Paused") }, &message), qPrintable(message));
    // The default is deliberately not Office: the tests that pick Office then prove that the
    // selected row counts, not the default.
    QVERIFY2(m_cups->admin(QStringLiteral("lpadmin"), { QStringLiteral("-d"), QStringLiteral("Desk") }, &message),
        qPrintable(message));
}

void TestPrinterCalibrationFrm::listsThePrinters()
{
    TPrinterCalibrationFrm w;
    QListWidget *list = child<QListWidget>(&w, "lstPrinters");
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    // The order of the rows in the window is not part of the test.
    rows.sort();
    QCOMPARE(rows, QStringList({ "Desk (default)", "Office", "Paused (paused)" }));
    // The default printer is the one picked first.
    QCOMPARE(w.currentQueue(), QStringLiteral("Desk"));
    QCOMPARE(child<QLabel>(&w, "lblProfile")->text(),
        QStringLiteral("Desk has no calibration: the account offsets alone apply."));
    // Desk has no profile yet, so there is nothing to remove.
    QVERIFY(!child<QPushButton>(&w, "btnRemove")->isEnabled());
}

void TestPrinterCalibrationFrm::savesAndRemovesTheProfile()
{
    RecordingPrompts prompts;
    {
        TPrinterCalibrationFrm w;
        QListWidget *list = child<QListWidget>(&w, "lstPrinters");
        list->setCurrentRow(rowOf(list, QStringLiteral("Office")));
        QCOMPARE(w.currentQueue(), QStringLiteral("Office"));
        QDoubleSpinBox *right = child<QDoubleSpinBox>(&w, "fseRight");
        QDoubleSpinBox *down = child<QDoubleSpinBox>(&w, "fseDown");
        // With the old number selected, the typed keys replace it instead of being added to it.
        right->selectAll();
        QTest::keyClicks(right, QStringLiteral("-0.06"));
        down->selectAll();
        QTest::keyClicks(down, QStringLiteral("0.13"));
        click(w, "btnSave");
        QVERIFY(prompts.errors.isEmpty());
        QCOMPARE(
            child<QLabel>(&w, "lblProfile")->text(), QStringLiteral("Saved for Office: right -0.06 in, down 0.13 in."));
    }
    // Read from the store after the window is gone, so the values cannot come from its fields.
    // Profiles hold whole hundredths of an inch: -0.06 in becomes -6 and 0.13 in becomes 13.
    const std::optional<PrinterProfile> saved = PrinterProfiles::find(QStringLiteral("Office"));
    QVERIFY(saved);
    QCOMPARE(saved->rightHundredths, -6);
    QCOMPARE(saved->downHundredths, 13);
    // Saving for Office must leave the default printer's profile alone.
    QVERIFY(!PrinterProfiles::find(QStringLiteral("Desk")));

    // A new visit shows it again, and Remove drops it.
    TPrinterCalibrationFrm w;
    QListWidget *list = child<QListWidget>(&w, "lstPrinters");
    list->setCurrentRow(rowOf(list, QStringLiteral("Office")));
    QCOMPARE(child<QDoubleSpinBox>(&w, "fseRight")->value(), -0.06);
    QCOMPARE(child<QDoubleSpinBox>(&w, "fseDown")->value(), 0.13);
    click(w, "btnRemove");
    QVERIFY(!PrinterProfiles::find(QStringLiteral("Office")));
    // Removing also puts the field back to zero, so the old value is no longer shown as if it
    // applied.
    QCOMPARE(child<QDoubleSpinBox>(&w, "fseRight")->value(), 0.0);
    QVERIFY(!child<QPushButton>(&w, "btnRemove")->isEnabled());
}

void TestPrinterCalibrationFrm::printsTheAlignmentPageOnTheChosenPrinter()
{
    RecordingPrompts prompts;
    // A calibration must not move the page that measures the printer.
    PrinterProfiles::set({ QStringLiteral("Office"), 50, 50 });
    TPrinterCalibrationFrm w;
    QListWidget *list = child<QListWidget>(&w, "lstPrinters");
    list->setCurrentRow(rowOf(list, QStringLiteral("Office")));
    // The new job is recognised by a number above the last one on this queue.
    const int before = m_cups->lastJobId(QStringLiteral("Office"));
    click(w, "btnPrintAlignment");
    QVERIFY2(prompts.errors.isEmpty(), qPrintable(prompts.errors.join(QLatin1Char('\n'))));
    const int job = m_cups->lastJobId(QStringLiteral("Office"));
    QVERIFY(job > before);
    const QList<QByteArray> documents = splitPdfDocuments(m_cups->waitForJob(QStringLiteral("Office"), job));
    QCOMPARE(documents.size(), 1);
    // Taken away before the pages are compared, since a failed comparison leaves the test at once
    // and would keep the profile for the next one.
    PrinterProfiles::remove(QStringLiteral("Office"));

    const QString printed = m_work.file(QStringLiteral("printed.pdf"));
    QVERIFY(writeFile(printed, documents.first()));
    const QString reference = m_work.file(QStringLiteral("reference.pdf"));
    // The reference is built here from the same page description and written without a printer or
    // profile. Had the stored 50 hundredths been applied to the print, each word would stand 0.5 x
    // 72 = 36 pt off in both directions, far beyond the 0.5 pt allowed below.
    Report report;
    BuildAlignmentPage(report);
    writeReportPdf(report, reference);
    QCOMPARE(PdfReader::pageCount(printed), 1);
    QCOMPARE(PdfReader::pageSize(printed, 1), QSizeF(792, 612));
    const QList<PdfReader::Word> got = PdfReader::pageWords(printed, 1);
    const QList<PdfReader::Word> want = PdfReader::pageWords(reference, 1);
    // Words are paired by index, so the counts must agree before the loop reads got.at(i).
    QCOMPARE(got.size(), want.size());
    for (int i = 0; i < want.size(); ++i) {
        QCOMPARE(got.at(i).text, want.at(i).text);
        QVERIFY(qAbs(got.at(i).box.left() - want.at(i).box.left()) <= 0.5);
        QVERIFY(qAbs(got.at(i).box.top() - want.at(i).box.top()) <= 0.5);
    }
}

void TestPrinterCalibrationFrm::pausedPrinterPrintsNothing()
{
    RecordingPrompts prompts;
    TPrinterCalibrationFrm w;
    QListWidget *list = child<QListWidget>(&w, "lstPrinters");
    list->setCurrentRow(rowOf(list, QStringLiteral("Paused")));
    // Counted after the row is selected and just before the click, so the comparison at the end
    // covers the print button alone.
    const int jobs = m_cups->jobCount(QStringLiteral("Paused"));
    click(w, "btnPrintAlignment");
    // The list must hold this one message: the refusal is shown once and nothing else goes wrong.
    QCOMPARE(prompts.errors,
        QStringList { QStringLiteral("The printer Paused is paused; resume it (cupsenable Paused) and print again.") });
    QCOMPARE(m_cups->jobCount(QStringLiteral("Paused")), jobs);
}

QTEST_MAIN(TestPrinterCalibrationFrm)
#include "tst_printercalibrationfrm.moc"
