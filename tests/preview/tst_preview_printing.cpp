/*
 * Prints small reports to PDF files through printReport and reads the files back, so the checks
 * are made on the paper and not on the calls. Known words on the pages show by their text which
 * page came out, and by their boxes where it landed. Positions go in as inches and are compared in
 * PDF points, 72 to the inch, on Letter paper of 612 by 792 points. The tests share one temporary
 * folder, so a test that prints successfully needs a file name of its own.
 */
#include "core/errors.h"
#include "pdfreader.h"
#include "render/preview/printreport.h"
#include "render/units.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kFont = QStringLiteral("DejaVu Sans");

// A word placed at a spot given in inches from the paper's corner.
void placeWord(ReportPage &page, double leftInches, double topInches, const QString &word)
{
    // The text box is 2 by 0.5 inches, so a word placed at 6.5 inches ends exactly at the right
    // edge of paper 8.5 inches wide.
    page.addText(qRound(leftInches * Units::UnitsPerInchX), qRound(topInches * Units::UnitsPerInchY),
        qRound(2 * Units::UnitsPerInchX), qRound(0.5 * Units::UnitsPerInchY), word, kFont, 12, FontStyle::Regular);
}

// Pages named P1, P2, ... so that their order can be read back.
Report numberedReport(int pages)
{
    Report report;
    for (int i = 1; i <= pages; ++i)
        placeWord(report.AddPage(), 1, 1, QStringLiteral("P%1").arg(i));
    return report;
}

// QPrinter cannot be copied, so the caller's own printer is set up in place.
void pdfPrinter(QPrinter &printer, const QString &file)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
}

QStringList pageTexts(const QString &file)
{
    QStringList texts;
    // A count below 1 leaves the list empty, so the caller's comparison fails without any page
    // being read.
    const int count = PdfReader::pageCount(file);
    for (int page = 1; page <= count; ++page)
        texts << PdfReader::pageText(file, page);
    return texts;
}

} // namespace

class TestPrintReport : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test takes a slot ending in _data as the source of rows for the slot of the same name,
    // not as a test.
    void placesItemsFromPaperCorner_data();
    void placesItemsFromPaperCorner();
    void eachPageKeepsItsOrientation();
    void followsPrinterPageChoices_data();
    void followsPrinterPageChoices();
    void failures_data();
    void failures();

private:
    QTemporaryDir m_dir;
};

// What the caller did to the printer before printing. None of it may show on the paper, because
// the report decides size and origin.
enum class PriorSetup
{
    None,
    PrinterMargins,
    A4Landscape
};
// Test data columns hold their values by metatype, so the enum has to be known as one before
// addColumn and QFETCH use it.
Q_DECLARE_METATYPE(PriorSetup)

void TestPrintReport::placesItemsFromPaperCorner_data()
{
    QTest::addColumn<int>("resolution");
    QTest::addColumn<PriorSetup>("prior");
    QTest::newRow("high resolution") << int(QPrinter::HighResolution) << PriorSetup::None;
    QTest::newRow("screen resolution") << int(QPrinter::ScreenResolution) << PriorSetup::None;
    QTest::newRow("printer margins set") << int(QPrinter::HighResolution) << PriorSetup::PrinterMargins;
    QTest::newRow("A4 landscape chosen") << int(QPrinter::HighResolution) << PriorSetup::A4Landscape;
}

// Every row expects the same points, whatever the resolution or earlier setup: NEAR at 1 inch is
// 72, FAR at 6.5 and 10 inches is 468 and 720.
void TestPrintReport::placesItemsFromPaperCorner()
{
    QFETCH(int, resolution);
    QFETCH(PriorSetup, prior);
    Report report;
    ReportPage &page = report.AddPage();
    placeWord(page, 1, 1, QStringLiteral("NEAR"));
    placeWord(page, 6.5, 10, QStringLiteral("FAR"));

    const QString file = m_dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()));
    const auto mode = QPrinter::PrinterMode(resolution);
    QPrinter printer(mode);
    pdfPrinter(printer, file);
    if (prior == PriorSetup::PrinterMargins) {
        // Without full page the painter's origin is the corner inside the margins. With margins of
        // 25.4 mm, one inch, NEAR would then land at 144 points, not 72.
        printer.setFullPage(false);
        printer.setPageMargins(QMarginsF(25.4, 25.4, 25.4, 25.4), QPageLayout::Millimeter);
    } else if (prior == PriorSetup::A4Landscape) {
        // A4 landscape is about 842 by 595 points, so the page size check below fails if this
        // choice survives.
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
    }
    printReport(report, printer);

    QCOMPARE(PdfReader::pageCount(file), 1);
    QCOMPARE(PdfReader::pageSize(file, 1), QSizeF(612, 792));
    const QRectF near = PdfReader::wordBox(file, 1, QStringLiteral("NEAR"));
    const QRectF far = PdfReader::wordBox(file, 1, QStringLiteral("FAR"));
    // A word that was not found has a null box; without this check it would be reported as a wrong
    // position of 0.
    QVERIFY2(!near.isNull() && !far.isNull(), "both words are on the page as text");
    QVERIFY2(qAbs(near.left() - 72) <= 0.5, qPrintable(QString::number(near.left())));
    QVERIFY2(qAbs(near.top() - 72) <= 0.5, qPrintable(QString::number(near.top())));
    // Far from the corner a scale to fit would show.
    QVERIFY2(qAbs(far.left() - 468) <= 0.5, qPrintable(QString::number(far.left())));
    QVERIFY2(qAbs(far.top() - 720) <= 0.5, qPrintable(QString::number(far.top())));
}

// The landscape page stands between two portrait ones, so the test covers both turning the sheet
// and turning it back.
void TestPrintReport::eachPageKeepsItsOrientation()
{
    Report report;
    placeWord(report.AddPage(), 1, 1, QStringLiteral("UPRIGHT"));
    ReportPage &wide = report.AddPage();
    wide.setLandscape();
    // Off a portrait sheet, so it only prints when the page really turned.
    placeWord(wide, 9, 1, QStringLiteral("WIDE"));
    placeWord(report.AddPage(), 1, 1, QStringLiteral("AGAIN"));

    const QString file = m_dir.filePath(QStringLiteral("orientation.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(printer, file);
    printReport(report, printer);

    QCOMPARE(PdfReader::pageCount(file), 3);
    QCOMPARE(PdfReader::pageSize(file, 1), QSizeF(612, 792));
    QCOMPARE(PdfReader::pageSize(file, 2), QSizeF(792, 612));
    QCOMPARE(PdfReader::pageSize(file, 3), QSizeF(612, 792));
    QCOMPARE(
        pageTexts(file), QStringList({ QStringLiteral("UPRIGHT"), QStringLiteral("WIDE"), QStringLiteral("AGAIN") }));
    // On the turned sheet 9 inches from the left is 9 * 72 = 648 points, past the 612 of a
    // portrait page.
    const QRectF wideBox = PdfReader::wordBox(file, 2, QStringLiteral("WIDE"));
    QVERIFY2(qAbs(wideBox.left() - 648) <= 0.5, qPrintable(QString::number(wideBox.left())));
    QVERIFY2(qAbs(wideBox.top() - 72) <= 0.5, qPrintable(QString::number(wideBox.top())));
}

void TestPrintReport::followsPrinterPageChoices_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("lastFirst");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QString>("expected");
    // A range of 0 to 0 means that no range is set on the printer.
    QTest::newRow("all pages") << 0 << 0 << false << 1 << false << "P1 P2 P3";
    QTest::newRow("range") << 2 << 3 << false << 1 << false << "P2 P3";
    // The end is cut to the report's three pages; a range that starts past the end is an error
    // instead, see failures().
    QTest::newRow("range past the end") << 2 << 9 << false << 1 << false << "P2 P3";
    QTest::newRow("single page") << 2 << 2 << false << 1 << false << "P2";
    QTest::newRow("last page first") << 0 << 0 << true << 1 << false << "P3 P2 P1";
    // Collated copies repeat the whole run, uncollated ones repeat each page before the next.
    QTest::newRow("copies collated") << 0 << 0 << false << 2 << true << "P1 P2 P3 P1 P2 P3";
    QTest::newRow("copies uncollated") << 1 << 2 << false << 2 << false << "P1 P1 P2 P2";
}

void TestPrintReport::followsPrinterPageChoices()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, lastFirst);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(QString, expected);

    const QString file = m_dir.filePath(QStringLiteral("choices-%1.pdf").arg(QTest::currentDataTag()));
    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(printer, file);
    // A PDF file cannot hold copies itself, so they have to be printed.
    QVERIFY(!printer.supportsMultipleCopies());
    // Only rows with a range touch these settings, so the others run with the printer's default of
    // all pages.
    if (from > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(from, to);
    }
    printer.setPageOrder(lastFirst ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
    printer.setCopyCount(copies);
    printer.setCollateCopies(collate);
    printReport(numberedReport(3), printer);

    // Each page holds a single word, so the joined page texts spell out the printed order, copies
    // included.
    QCOMPARE(pageTexts(file).join(QLatin1Char(' ')), expected);
}

enum class Failure
{
    EmptyReport,
    UnwritableFile,
    RangeOutsideReport
};
Q_DECLARE_METATYPE(Failure)

void TestPrintReport::failures_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::newRow("empty report") << Failure::EmptyReport;
    QTest::newRow("unwritable file") << Failure::UnwritableFile;
    QTest::newRow("range outside the report") << Failure::RangeOutsideReport;
}

void TestPrintReport::failures()
{
    QFETCH(Failure, failure);
    Report report = failure == Failure::EmptyReport ? Report() : numberedReport(3);
    QString file = m_dir.filePath(QStringLiteral("failure.pdf"));
    // The folder is never created, so the file cannot be opened for writing.
    if (failure == Failure::UnwritableFile)
        file = m_dir.filePath(QStringLiteral("missing-folder/failure.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(printer, file);
    if (failure == Failure::RangeOutsideReport) {
        printer.setPrintRange(QPrinter::PageRange);
        // Both ends lie past the three pages, so nothing is left to print.
        printer.setFromTo(5, 6);
    }
    // Qt prints this warning when painting cannot start. It is announced for this row only,
    // because an announced message that never comes fails the test too.
    if (failure == Failure::UnwritableFile)
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    QVERIFY_THROWS_EXCEPTION(QmError, printReport(report, printer));
    // A failed print must leave no file behind. Two rows use the same path, so a file left by the
    // first would also fail the second.
    QVERIFY(!QFile::exists(file));
}

// The test class is declared in this source file, so the moc output has to be included after it.
QTEST_MAIN(TestPrintReport)
#include "tst_preview_printing.moc"
