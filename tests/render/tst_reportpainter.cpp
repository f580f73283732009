/*
 * Checks that reports come out at their true size and place, both as page images and as PDF files.
 * Each test builds a small Report, then either renders a page and measures the dark pixels, or
 * writes a PDF to disk and reads back its words, page sizes and fonts. Expected positions are
 * worked out from page units through Units::UnitsPerInchX and UnitsPerInchY, then scaled to pixels
 * or to points at 72 an inch. Every test makes its own report, so they share no state.
 */
#include "core/errors.h"
#include "pdfreader.h"
#include "render/report.h"
#include "render/reportpainter.h"
#include "render/units.h"
#include "testsupport.h"

#include <QtTest>

namespace {
// At this resolution the two-pixel tolerance used below is 1/300 in.
constexpr qreal Dpi = 600;

// Ink bounds of an image region (non-white pixels).
QRect inkIn(const QImage &img, const QRect &area)
{
    // Starts as a null rectangle, which united() ignores, so the first dark pixel sets the box. An
    // area without ink returns it still null.
    QRect box;
    // QRect's bottom() and right() are the last row and column inside it, hence <=. The area must
    // lie within the image, as pixel() has no valid colour to give outside it.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // The threshold leaves out the palest anti-aliased edge pixels, which would widen the
            // box.
            if (qGray(img.pixel(x, y)) < 160)
                box = box.united(QRect(x, y, 1, 1));
        }
    }
    return box;
}

int px(double inches)
{
    return qRound(inches * Dpi);
}
} // namespace

class TestReportPainter : public QObject
{
    Q_OBJECT
private slots:
    void oneInchIsOneInch();
    void linesAndPictures();
    void multiLineTextWrapsInItsBox();
    void textTallerThanItsBoxIsNotCut();
    void oneLineTextStaysInItsBox_data();
    void oneLineTextStaysInItsBox();
    void pdfKeepsPagesAndOrientation();
    void unwritablePdf();
};

void TestReportPainter::oneInchIsOneInch()
{
    Report report;
    // A 1 in x 1 in black picture placed at 1 in, 2 in.
    QImage black(4, 4, QImage::Format_RGB32);
    // A new QImage holds uninitialised memory, so it must be filled before use.
    black.fill(Qt::black);
    // Position and size are both in page units; the 4 x 4 pixel image is stretched to the size
    // given here.
    report.AddPage().addPicture(
        MMToXPointPrint(1.0), MMToYPointPrint(2.0), qRound(Units::UnitsPerInchX), qRound(Units::UnitsPerInchY), black);
    const QImage img = renderReportPage(report, 0, Dpi);
    // Letter paper at 600 dpi: 5100 x 6600 pixels.
    QCOMPARE(img.size(), QSize(px(8.5), px(11)));
    const QRect ink = inkIn(img, QRect(0, 0, px(3), px(4)));
    // Page units are whole numbers, so placement is exact to 1/90 in.
    QVERIFY2(qAbs(ink.left() - px(1.0)) <= px(1 / 90.0), qPrintable(QString::number(ink.left())));
    // One page unit is about 6.6 pixels, which px() rounds to 7, so the edge may be off by that
    // much.
    QVERIFY2(qAbs(ink.top() - px(2.0)) <= px(1 / 91.0), qPrintable(QString::number(ink.top())));
    QVERIFY2(qAbs(ink.width() - px(1.0)) <= 2, qPrintable(QString::number(ink.width())));
    QVERIFY2(qAbs(ink.height() - px(1.0)) <= 2, qPrintable(QString::number(ink.height())));
}

void TestReportPainter::linesAndPictures()
{
    Report report;
    ReportPage &page = report.AddPage();
    // The third and fourth arguments are the line's extent from its start, not its end point: this
    // one runs from x 100 to 300.
    page.addLine(100, 100, 200, 0, 2); // horizontal, two units thick
    page.addLine(400, 100, 0, 150, 1); // vertical
    const QImage img = renderReportPage(report, 0, Dpi);
    // Each search area takes in one line only. This one stops at 4 in, short of the vertical line
    // at x 400, about 4.4 in across.
    const QRect h = inkIn(img, QRect(0, px(0.9), px(4), px(0.4)));
    QVERIFY(qAbs(h.width() - 200 / Units::UnitsPerInchX * Dpi) <= 2);
    QVERIFY(qAbs(h.height() - 2 / Units::UnitsPerInchY * Dpi) <= 2);
    const QRect v = inkIn(img, QRect(px(4.2), px(0.9), px(0.3), px(2)));
    QVERIFY(qAbs(v.height() - 150 / Units::UnitsPerInchY * Dpi) <= 2);
    QVERIFY(qAbs(v.width() - 1 / Units::UnitsPerInchX * Dpi) <= 2);
}

void TestReportPainter::multiLineTextWrapsInItsBox()
{
    Report report;
    ReportPage &page = report.AddPage();
    page.addText(
        90, 91, 181, 100, QStringLiteral("Alpha\r\nBravo"), QStringLiteral("Times New Roman"), 12, FontStyle::Regular);
    // Too long for a 2 in box: it wraps and stays inside.
    page.addText(90, 400, 181, 100, QStringLiteral("words words words words words words words words words"),
        QStringLiteral("Times New Roman"), 12, FontStyle::Regular);
    // The folder and the PDF in it are deleted when dir goes out of scope.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("t.pdf"));
    writeReportPdf(report, pdf);
    QMap<QString, QList<QPointF>> starts;
    double rightmost = 0;
    QSet<int> lines;
    // PdfReader counts pages from 1, while renderReportPage() counts from 0.
    for (const PdfReader::Word &w : PdfReader::pageWords(pdf, 1)) {
        starts[w.text] << w.box.topLeft();
        if (w.text == QLatin1String("words")) {
            rightmost = qMax(rightmost, w.box.right());
            // Words on one line share a rounded top, so the size of the set is the number of
            // lines.
            lines.insert(qRound(w.box.top()));
        }
    }
    // These checks must come before first() below: a failed QCOMPARE leaves the test, so first()
    // is not called on an empty list.
    QCOMPARE(starts.value(QStringLiteral("Alpha")).size(), 1);
    QCOMPARE(starts.value(QStringLiteral("Bravo")).size(), 1);
    const QPointF alpha = starts.value(QStringLiteral("Alpha")).first();
    const QPointF bravo = starts.value(QStringLiteral("Bravo")).first();
    QVERIFY(qAbs(alpha.x() - 90 / Units::UnitsPerInchX * 72) < 0.5);
    QCOMPARE(bravo.x(), alpha.x());
    // Ten points is a little less than the 12 pt type size, so a line break that was ignored fails
    // here.
    QVERIFY(bravo.y() > alpha.y() + 10); // the second line below the first
    QVERIFY(lines.size() >= 3);
    // The box's right edge is its left plus its width, 90 + 181 units, turned into points with
    // half a point to spare.
    QVERIFY2(rightmost <= (90 + 181) / Units::UnitsPerInchX * 72 + 0.5, qPrintable(QString::number(rightmost)));
}

void TestReportPainter::textTallerThanItsBoxIsNotCut()
{
    // A 2 in wide box one line high (1 in down); the words wrap to several lines.
    Report report;
    report.AddPage().addText(90, 92, 181, 18,
        QStringLiteral("a long memo whose words wrap onto more lines of paper, far more than its box holds"),
        QStringLiteral("Times New Roman"), 12, FontStyle::Regular);
    const QImage img = renderReportPage(report, 0, Dpi);
    // Rounded up, and the search starts one row lower, so ink on the box's own bottom edge is not
    // counted.
    const int boxBottom = qCeil((92 + 18) / Units::UnitsPerInchY * Dpi);
    const QRect below = inkIn(img, QRect(px(0.9), boxBottom + 1, px(2.2), px(1.0)));
    // More than one 12 pt line (1/6 in) of ink below the box.
    QVERIFY2(below.height() > px(0.2), qPrintable(QString::number(below.height())));
}

void TestReportPainter::oneLineTextStaysInItsBox_data()
{
    // The enum travels through the table as an int and is cast back to ReportItem::Fit where it is
    // used.
    QTest::addColumn<int>("fit");
    QTest::addColumn<qreal>("dpi"); // the preview's screen, a printer
    QTest::addColumn<QString>("text");
    const QString payer = QStringLiteral("Brackenfold Harbour Engineering and Ship Repair Cooperative Society Ltd");
    const QString figure = QStringLiteral("$1,234,567,890.12");
    QTest::newRow("cut, screen") << int(ReportItem::Fit::Elide) << qreal(96) << payer;
    QTest::newRow("cut, printer") << int(ReportItem::Fit::Elide) << qreal(600) << payer;
    // Both kinds of line break must stay on the one line: a second line would put ink below the
    // cell.
    QTest::newRow("cut, line breaks") << int(ReportItem::Fit::Elide) << qreal(600)
                                      << QStringLiteral("Brackenfold\r\nHarbour\nEngineering and Ship Repair Ltd");
    QTest::newRow("smaller, screen") << int(ReportItem::Fit::Shrink) << qreal(96) << figure;
    QTest::newRow("smaller, printer") << int(ReportItem::Fit::Shrink) << qreal(600) << figure;
}

void TestReportPainter::oneLineTextStaysInItsBox()
{
    QFETCH(int, fit);
    QFETCH(qreal, dpi);
    QFETCH(QString, text);
    // A 1 in wide cell, 0.2 in high, 1 in from the paper's corner.
    const QRect cell(91, 92, 91, 19);
    Report report;
    // addText() returns a reference to the item, so setting fit here changes the one already on
    // the page.
    report.AddPage()
        .addText(cell.left(), cell.top(), cell.width(), cell.height(), text, QStringLiteral("Times New Roman"), 11,
            FontStyle::Regular)
        .fit
        = ReportItem::Fit(fit);
    const QImage img = renderReportPage(report, 0, dpi);
    // Kept in fractions, since at 96 dpi rounding the cell's edges could use up the one-pixel
    // tolerance.
    const QRectF box(cell.left() / Units::UnitsPerInchX * dpi, cell.top() / Units::UnitsPerInchY * dpi,
        cell.width() / Units::UnitsPerInchX * dpi, cell.height() / Units::UnitsPerInchY * dpi);
    // Around the cell: half an inch to its left, above and below, two inches to its right.
    const QRect ink = inkIn(img, QRect(qRound(0.5 * dpi), qRound(0.5 * dpi), qRound(3.5 * dpi), qRound(dpi)));
    // Text that vanished altogether must fail as such, before its edges are compared.
    QVERIFY(!ink.isEmpty());
    const QString where = QStringLiteral("ink %1,%2 to %3,%4 in a box %5,%6 to %7,%8")
                              .arg(ink.left())
                              .arg(ink.top())
                              .arg(ink.right())
                              .arg(ink.bottom())
                              .arg(box.left())
                              .arg(box.top())
                              .arg(box.right())
                              .arg(box.bottom());
    // One pixel of anti-aliasing either way.
    QVERIFY2(ink.left() >= box.left() - 1 && ink.right() <= box.right() + 1, qPrintable(where));
    QVERIFY2(ink.top() >= box.top() - 1 && ink.bottom() <= box.bottom() + 1, qPrintable(where));
    // A figure keeps all of its characters: as wide as the cell, not cut short.
    if (ReportItem::Fit(fit) == ReportItem::Fit::Shrink)
        QVERIFY2(ink.width() > box.width() * 0.9, qPrintable(where));
}

void TestReportPainter::pdfKeepsPagesAndOrientation()
{
    Report report;
    report.AddPage().addText(90, 91, 300, 50, QStringLiteral("first"), QString(), 10, FontStyle::Bold);
    // Only the second page is turned; LastPage() then returns that same page for its text.
    report.AddPage().setLandscape();
    report.LastPage().addText(90, 91, 300, 50, QStringLiteral("second"), QString(), 10, FontStyle::Italic);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("t.pdf"));
    writeReportPdf(report, pdf);
    QCOMPARE(PdfReader::pageCount(pdf), 2);
    // Sizes are in points: 8.5 x 72 = 612 and 11 x 72 = 792, swapped for the landscape page.
    QCOMPARE(PdfReader::pageSize(pdf, 1), QSizeF(612, 792));
    QCOMPARE(PdfReader::pageSize(pdf, 2), QSizeF(792, 612));

    // Each field keeps its face: the PDF embeds a bold and an italic one.
    QByteArray out;
    // Needs the pdffonts program on the machine; a nonzero exit code fails the test here.
    QCOMPARE(TestSupport::runProgram(QStringLiteral("pdffonts"), { pdf }, &out), 0);
    QStringList faces; // the first column, below the two header lines
    // Output ending in a newline adds one empty name to the list, which does not disturb the
    // substring searches below.
    for (const QString &line : QString::fromUtf8(out).split(QLatin1Char('\n')).mid(2))
        faces << line.section(QLatin1Char(' '), 0, 0);
    const QString names = faces.join(QLatin1Char(' '));
    QVERIFY2(names.contains(QStringLiteral("Bold")), qPrintable(names));
    // Sans-serif families often call their slanted face Oblique, so either name will do.
    QVERIFY2(names.contains(QStringLiteral("Italic")) || names.contains(QStringLiteral("Oblique")), qPrintable(names));
}

void TestReportPainter::unwritablePdf()
{
    Report report;
    // With a page present, the missing folder is the only reason left for the error.
    report.AddPage();
    QVERIFY_THROWS_EXCEPTION(QmError, writeReportPdf(report, QStringLiteral("/nonexistent-folder/x.pdf")));
    // A report without pages is refused as well, and before a file is created, as the next check
    // shows. That check relies on no file being there beforehand.
    QVERIFY_THROWS_EXCEPTION(QmError, writeReportPdf(Report(), QStringLiteral("/tmp/never.pdf")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/never.pdf")));
}

// Drawing text needs a QGuiApplication for its fonts, which QTEST_MAIN sets up and the guiless
// variant does not.
QTEST_MAIN(TestReportPainter)
#include "tst_reportpainter.moc"
