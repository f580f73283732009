/*
 * Builds the alignment page with BuildAlignmentPage and checks the resulting Report item by item.
 * Each test makes its own Report, so no state passes between them. Items are found by position,
 * which ties the tests to the order in which the page is built: box and outline lines at indexes 0
 * to 12, ruler ticks at 13 to 77, texts at 78 to 85. Adding or moving an item on the page shifts
 * these indexes in several tests at once.
 */
#include "render/alignment.h"
#include "render/report.h"
#include "render/units.h"

#include <QtTest>

class TestAlignment : public QObject
{
    Q_OBJECT
private slots:
    void landscapeLetter();
    // Qt Test finds this table by its name and runs outlineAndBoxes once for each row.
    void outlineAndBoxes_data();
    void outlineAndBoxes();
    void ruler();
    void texts();
    void rebuiltFromScratch();
};

void TestAlignment::landscapeLetter()
{
    Report report;
    BuildAlignmentPage(report);
    QCOMPARE(report.PageCount(), 1);
    const QSizeF inches = report.pageInches(report.Page(0));
    QCOMPARE(inches, QSizeF(11, 8.5));
}

void TestAlignment::outlineAndBoxes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QRect>("line"); // left, top, width, height
    QTest::addColumn<int>("frame");
    // The conversion functions take inches, whatever their names say: this edge starts 0.5 in from
    // the left and is 8.5 in long.
    QTest::newRow("top edge") << 0 << QRect(MMToXPointPrint(0.5), MMToYPointPrint(1.5), MMToXPointPrint(8.5), 0) << 1;
    QTest::newRow("bottom edge") << 1 << QRect(MMToXPointPrint(0.5), MMToYPointPrint(5.0), MMToXPointPrint(8.5), 0)
                                 << 1;
    QTest::newRow("left edge") << 2 << QRect(MMToXPointPrint(0.5), MMToYPointPrint(1.5), 0, MMToYPointPrint(3.5)) << 1;
    QTest::newRow("right edge") << 3 << QRect(MMToXPointPrint(9.0), MMToYPointPrint(1.5), 0, MMToYPointPrint(3.5)) << 1;
    // These numbers are page units already, so this row does not follow a change in the conversion
    // scale.
    QTest::newRow("band top") << 4 << QRect(45, 401, 771, 0) << 1;
    // The extra unit is added after the conversion to whole units, so it is exactly one unit at
    // any scale.
    QTest::newRow("strip top, one unit longer")
        << 5 << QRect(MMToXPointPrint(0.6394), MMToYPointPrint(4.43), MMToXPointPrint(8.7189 - 0.6394) + 1, 0) << 1;
    QTest::newRow("strip bottom") << 7
                                  << QRect(MMToXPointPrint(0.6394), MMToYPointPrint(4.8125),
                                         MMToXPointPrint(8.7189 - 0.6394) + 1, 0)
                                  << 1;
    QTest::newRow("second box edge") << 9
                                     << QRect(MMToXPointPrint(3.374), MMToYPointPrint(4.43), 0,
                                            MMToYPointPrint(4.8125 - 4.43) + 1)
                                     << 1;
    QTest::newRow("right box edge") << 12
                                    << QRect(MMToXPointPrint(8.7189), MMToYPointPrint(4.43), 0,
                                           MMToYPointPrint(4.8125 - 4.43) + 1)
                                    << 1;
}

void TestAlignment::outlineAndBoxes()
{
    QFETCH(int, index);
    QFETCH(QRect, line);
    QFETCH(int, frame);
    Report report;
    BuildAlignmentPage(report);
    const ReportItem &item = report.Page(0).items.at(index);
    QCOMPARE(item.kind, ReportItem::Kind::Line);
    QCOMPARE(QRect(item.left, item.top, item.width, item.height), line);
    QCOMPARE(item.frameWidth, frame);
}

void TestAlignment::ruler()
{
    Report report;
    BuildAlignmentPage(report);
    const QList<ReportItem> &items = report.Page(0).items;
    QCOMPARE(items.size(), 13 + 65 + 8);
    int thick = 0;
    for (int k = 1; k <= 65; ++k) {
        // Index 12 is the last box line, so with k starting at 1 the first tick is item 13.
        const ReportItem &tick = items.at(12 + k);
        QCOMPARE(tick.kind, ReportItem::Kind::Line);
        QCOMPARE(tick.left, MMToXPointPrint(0.6394 + k * 0.1243));
        QCOMPARE(tick.top, MMToYPointPrint(4.5625));
        // Picks ticks 2, 7, 12 and so on up to 62, which makes the 13 counted below.
        const bool heavy = k % 5 == 2;
        QCOMPARE(tick.frameWidth, heavy ? 2 : 1);
        QCOMPARE(tick.height, MMToYPointPrint(0.25) + (heavy ? 0 : 1));
        thick += heavy ? 1 : 0;
    }
    QCOMPARE(thick, 13);
    // The last tick closes the strip on its right edge.
    QCOMPARE(items.at(12 + 65).left, MMToXPointPrint(8.7189));
}

void TestAlignment::texts()
{
    Report report;
    BuildAlignmentPage(report);
    const QList<ReportItem> &items = report.Page(0).items;
    // The texts start at 78, after 13 lines and 65 ticks.
    const ReportItem &title = items.at(78 + 4);
    QCOMPARE(title.text, QStringLiteral("Your Check Alignment"));
    QCOMPARE(title.left, MMToXPointPrint(2.5));
    QCOMPARE(title.top, MMToYPointPrint(2.5));
    QCOMPARE(QSize(title.width, title.height), QSize(300, 50));
    QCOMPARE(title.fontSize, 16);
    QCOMPARE(title.style, FontStyle::Bold);
    QCOMPARE(title.fontName, QStringLiteral("Times New Roman"));
    const ReportItem &note = items.last();
    QCOMPARE(note.text,
        QStringLiteral("Note:Please make sure your check Routing Number is inside the Rounting Number box."));
    QCOMPARE(QSize(note.width, note.height), QSize(350, 50));
    QCOMPARE(items.at(78).text, QStringLiteral("Optional Check Number"));
    QCOMPARE(items.at(78).style, FontStyle::Regular);
    QCOMPARE(items.at(78).fontSize, 7);
    QCOMPARE(items.at(78 + 6).text, QStringLiteral("Align your check BUTTOM and RIGHT lines"));
}

void TestAlignment::rebuiltFromScratch()
{
    Report report;
    // This page and the first build must both be gone at the end: a builder that appended would
    // leave three pages instead of one.
    report.AddPage().addText(1, 1, 1, 1, QStringLiteral("left over"), QString(), 10, FontStyle::Regular);
    BuildAlignmentPage(report);
    BuildAlignmentPage(report);
    QCOMPARE(report.PageCount(), 1);
    QCOMPARE(report.Page(0).items.size(), 86);
}

QTEST_GUILESS_MAIN(TestAlignment)
#include "tst_alignment.moc"
