/*
 * Turns sample drafts into check pages with BuildCheckPages and compares the items in the Report
 * with texts and positions worked out from the settings and the layout. A Job holds the whole
 * input; its build method empties the report, runs the builder and returns that same report, so a
 * test changes the job first and builds afterwards. The helper functions sort the items of a page
 * back into three slots, each 3.5 in tall, by their top position. They assume the default offsets,
 * so the test that prints with other offsets picks its items by text and kind instead.
 */
#include "core/errors.h"
#include "render/checkprint.h"
#include "render/units.h"
#include "store/defaults.h"
#include "testsupport.h"

#include <QtTest>

#include <limits>

using namespace TestSupport;

namespace {

// The account's settings and layout as a new account has them, the drafts to
// print, and the pages built from them.
struct Job
{
    AccountSettings settings;
    QList<LayoutField> layout = Defaults::layout();
    QList<Draft> drafts;
    // Stays null unless a test fills it. The face gets its picture item even then, so a check has
    // one picture with or without an image.
    QImage signature;
    Report report;

    Job()
    {
        // With these offsets the face starts at -0.34 + 0.3 = -0.04 in across and -0.25 + 0.18 =
        // -0.07 in down. hOffset and vOffset repeat both values as default arguments, so they must
        // be changed together.
        settings.offsetLeft = 0.34;
        settings.offsetUp = 0.25;
        settings.exField1 = QStringLiteral("Top");
        settings.blankBankStock = true;
        settings.noDisplayMicr = true;
    }
    // The reference points into the list, and the next call may move the drafts when the list
    // grows. Finish changing one draft before adding another.
    Draft &draft(int id)
    {
        drafts << sampleDraft(id);
        return drafts.last();
    }
    // Roles count from 1 and the list from 0, so role 1 is found at index 0. This works only while
    // Defaults::layout() returns the fields in role order.
    LayoutField &field(LayoutRole role) { return layout[int(role) - 1]; }
    PrinterShift shift;
    const Report &build(bool noStubs)
    {
        // BuildCheckPages appends, so without this a second build in one test would leave the
        // earlier pages in front. It also means that references and pointers into an earlier
        // result must not be used after a new build; a test that compares two builds copies the
        // first.
        report.Clear();
        BuildCheckPages(settings, layout, drafts, signature, noStubs, report, shift);
        return report;
    }
};

// Left edge of the face in inches: a 0.3 in margin, moved by the difference of the two offsets.
// With 0.5 right and 0 left it is 0.8 in.
double hOffset(double left = 0.34, double right = 0)
{
    return right - left + 0.3;
}

double vOffset(double up = 0.25, double down = 0)
{
    return down - up + 0.18;
}

// The slot (0, 1, 2) an item of a face printed with the default offsets lies in.
int slotOf(const ReportItem &item)
{
    // Turns page units back into inches below the top of the face and counts whole slots. An
    // amount in the second slot stands at -0.07 + 1.34 + 3.5 = 4.77 in, which is 437 units; going
    // back gives about 4.83 in, and 4.83 / 3.5 = 1.38 is cut to slot 1. The tiny addition keeps
    // floating point error from pushing a whole quotient into the slot above.
    return int((item.top / Units::UnitsPerInchY - vOffset()) / 3.5 + 1e-6);
}

QStringList textsIn(const ReportPage &page, int slot)
{
    // Keeps the order in which the builder added the items. Tests rely on it when they compare
    // whole lists or take a text by its index.
    QStringList out;
    for (const ReportItem &i : page.items) {
        if (i.kind == ReportItem::Kind::Text && slotOf(i) == slot)
            out << i.text;
    }
    return out;
}

int countIn(const ReportPage &page, int slot, ReportItem::Kind kind)
{
    int n = 0;
    for (const ReportItem &i : page.items)
        n += (i.kind == kind && slotOf(i) == slot) ? 1 : 0;
    return n;
}

// MICR characters are the only items in the field's font.
QList<const ReportItem *> micrItems(const ReportPage &page, int slot = -1)
{
    // The pointers lead into the page itself and are good only until the report is built again. A
    // negative slot takes the characters of the whole page.
    QList<const ReportItem *> out;
    for (const ReportItem &i : page.items) {
        if (i.fontName == QLatin1String("MICRCHECK") && (slot < 0 || slotOf(i) == slot))
            out << &i;
    }
    return out;
}

// What a slot holds: "check", "FILE COPY", "CUSTOMER RECEIPT" or "empty".
QString slotKind(const ReportPage &page, int slot)
{
    // The labels are looked for before the picture is counted, because a copy repeats texts of the
    // check but has no signature picture. A slot with texts but neither a label nor exactly one
    // picture becomes "?", which no row expects, so the test fails.
    const QStringList texts = textsIn(page, slot);
    if (texts.isEmpty())
        return QStringLiteral("empty");
    if (texts.contains(QStringLiteral("FILE COPY")))
        return QStringLiteral("FILE COPY");
    if (texts.contains(QStringLiteral("CUSTOMER RECEIPT")))
        return QStringLiteral("CUSTOMER RECEIPT");
    return countIn(page, slot, ReportItem::Kind::Picture) == 1 ? QStringLiteral("check") : QStringLiteral("?");
}

} // namespace

class TestCheckPrint : public QObject
{
    Q_OBJECT
private slots:
    // A slot ending in _data fills the table for the slot with the same name, which then runs once
    // per row. A test and its table have to be renamed together.
    void pageModes_data();
    void pageModes();
    void copiesCarryTheirLabelAndNoMicr();
    void preprintedStock();
    void logoNeverPrintedAndHiddenFieldsSkipped();
    void micrLine();
    void micrFollowsTheFieldNotTheSwitch();
    void positionsFollowTheOffsets_data();
    void positionsFollowTheOffsets();
    void valuesOfTheFace_data();
    void valuesOfTheFace();
    void draftsPrintInTheOrderGiven();
    void amountOutOfRangeStopsTheJob();
    void badDateStopsTheJob();
    void missingSignaturePrintsTheRest();
    void offThePaperIsRefused_data();
    void offThePaperIsRefused();
    void partlyOnThePaperPrints();
    void printerShiftMovesEveryItem_data();
    void printerShiftMovesEveryItem();
    void noPrinterShiftPrintsAsBefore();
    void printerShiftOffThePaperIsRefused();
};

void TestCheckPrint::pageModes_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<bool>("noStubs");
    QTest::addColumn<int>("drafts");
    QTest::addColumn<QStringList>("pages"); // slot kinds per page, joined by ","

    const QString stubs = QStringLiteral("check,FILE COPY,CUSTOMER RECEIPT");
    const QString single = QStringLiteral("check,empty,empty");
    QTest::newRow("top with stubs") << "Top" << false << 2 << QStringList { stubs, stubs };
    QTest::newRow("top without stubs") << "Top" << true << 2 << QStringList { single, single };
    QTest::newRow("top in capitals") << "TOP" << false << 1 << QStringList { stubs };
    QTest::newRow("unknown position acts as top") << "Bottom" << true << 1 << QStringList { single };
    // Four drafts fill the first page and leave the fourth alone on a second one. The next row
    // expects the same pages, so noStubs makes no difference in this mode.
    QTest::newRow("three per page") << "3-per-page" << false << 4
                                    << QStringList { QStringLiteral("check,check,check"), single };
    QTest::newRow("three per page, no stubs")
        << "3-Per-Page" << true << 4 << QStringList { QStringLiteral("check,check,check"), single };
}

void TestCheckPrint::pageModes()
{
    QFETCH(QString, position);
    QFETCH(bool, noStubs);
    QFETCH(int, drafts);
    QFETCH(QStringList, pages);
    Job job;
    job.settings.exField1 = position;
    for (int i = 1; i <= drafts; ++i)
        job.draft(i);
    const Report &r = job.build(noStubs);
    QStringList got;
    for (const ReportPage &p : r.pages())
        got << QStringList { slotKind(p, 0), slotKind(p, 1), slotKind(p, 2) }.join(QLatin1Char(','));
    QCOMPARE(got, pages);
    // Every check slot carries its MICR line on blank stock.
    for (const ReportPage &p : r.pages()) {
        // Both sides are booleans: the MICR line must be missing exactly where the slot is not a
        // check. A copy or an empty slot with MICR characters fails just as a check without them
        // does.
        for (int s = 0; s < 3; ++s)
            QCOMPARE(micrItems(p, s).isEmpty(), slotKind(p, s) != QLatin1String("check"));
    }
}

void TestCheckPrint::copiesCarryTheirLabelAndNoMicr()
{
    Job job;
    // A payee set only here shows that the copies take their texts from the draft.
    job.draft(1).payableTo = QStringLiteral("Copy Test");
    const ReportPage &page = job.build(false).Page(0);
    for (int slot = 1; slot < 3; ++slot) {
        QVERIFY(textsIn(page, slot).contains(QStringLiteral("Copy Test")));
        QCOMPARE(countIn(page, slot, ReportItem::Kind::Picture), 0);
    }
    // The label stands where the signature would, big and bold.
    const double h = hOffset();
    // The file copy is the second slot, so its face starts 3.5 in below that of the check, at
    // -0.07 + 3.5 = 3.43 in.
    const double v = vOffset() + 3.5;
    const ReportItem *label = nullptr;
    for (const ReportItem &i : page.items) {
        if (i.text == QLatin1String("FILE COPY"))
            label = &i;
    }
    QVERIFY(label);
    // 4.83 and 2.13 in are where the signature starts in the default layout. Only the start is
    // shared: the label is 6.5 in wide, while the signature field spans 8.08 - 4.83 = 3.25 in.
    QCOMPARE(label->left, MMToXPointPrint(h + 4.83));
    QCOMPARE(label->top, MMToYPointPrint(v + 2.13));
    QCOMPARE(label->width, MMToXPointPrint(6.5));
    QCOMPARE(label->height, MMToYPointPrint(0.6));
    QCOMPARE(label->fontSize, 12);
    QCOMPARE(label->style, FontStyle::Bold);
}

void TestCheckPrint::preprintedStock()
{
    Job job;
    // With this off, lines, captions and MICR characters are left out even though every field is
    // marked as displayed below. What remains are the values of the draft and the signature
    // picture.
    job.settings.blankBankStock = false;
    for (LayoutField &f : job.layout)
        f.displayed = true; // even the hidden custom fields
    job.draft(1);
    const ReportPage &page = job.build(true).Page(0);
    QCOMPARE(countIn(page, 0, ReportItem::Kind::Line), 0);
    QVERIFY(micrItems(page).isEmpty());
    const QStringList expected = {
        QStringLiteral("**123.45"),
        QStringLiteral("12/31/2013"),
        QStringLiteral("Invoice 7"),
        QStringLiteral("O'Brien Supplies\r\n1 Quay St.\r\n\r\n"),
        QStringLiteral("O'Brien Supplies"),
        QStringLiteral("One Hundred  Twenty-Three  and 45 /100"),
    };
    QCOMPARE(textsIn(page, 0), expected);
    QCOMPARE(countIn(page, 0, ReportItem::Kind::Picture), 1);
}

void TestCheckPrint::logoNeverPrintedAndHiddenFieldsSkipped()
{
    Job job;
    // The logo field is displayed and a file name is set further down, so the picture count of one
    // shows that neither setting brings the logo onto the face.
    job.field(LayoutRole::Logo).displayed = true;
    job.field(LayoutRole::Memo).displayed = false;
    job.field(LayoutRole::AmountLine).displayed = false;
    job.settings.logo = QStringLiteral("logo.png");
    job.signature = QImage(10, 10, QImage::Format_RGB32);
    job.signature.fill(Qt::red);
    job.draft(1);
    const ReportPage &page = job.build(true).Page(0);
    QCOMPARE(countIn(page, 0, ReportItem::Kind::Picture), 1); // the signature only
    QVERIFY(!textsIn(page, 0).contains(QStringLiteral("Invoice 7")));
    // Four lines are displayed by default; the amount line is now hidden.
    QCOMPARE(countIn(page, 0, ReportItem::Kind::Line), 3);
}

void TestCheckPrint::micrLine()
{
    Job job;
    Draft &d = job.draft(1);
    d.checkNo = QStringLiteral("1001");
    d.bankRouteNo = QStringLiteral("076401251");
    d.bankAccountNoPre = QStringLiteral("D");
    d.bankAccountNo = QStringLiteral("0123456789");
    d.bankAccountNoPost = QStringLiteral("C");
    const QList<const ReportItem *> micr = micrItems(job.build(false).Page(0));
    // The check number 1001 is filled up with zeros to nine digits and set between two C
    // characters. The space at the end becomes an item too, so this part has 12 items; with the 23
    // of the second part the line has 35.
    const QString first = QStringLiteral("C000001001C ");
    const QString second = QStringLiteral("A076401251AD0123456789C");
    QCOMPARE(micr.size(), first.size() + second.size());
    const double h = hOffset();
    const int top = MMToYPointPrint(vOffset() + 3.08);
    for (int k = 0; k < micr.size(); ++k) {
        const bool inFirst = k < first.size();
        // The second part has a start of its own and does not simply continue the first, which
        // after 12 steps would be at 1.345 + 12 x 0.1243 = 2.8366 in rather than 2.8025 in. So n
        // counts from 0 again there.
        const int n = inFirst ? k : k - int(first.size());
        const double start = inFirst ? 1.345 : 2.8025;
        QCOMPARE(micr[k]->text, (inFirst ? first : second).mid(n, 1));
        // Each position is converted from its full sum in inches. A step is 0.1243 x 90.72 = 11.28
        // units; adding up steps already cut to 11 would put the last character of the second part
        // about 6 units too far left.
        QCOMPARE(micr[k]->left, MMToXPointPrint(h + start + n * 0.1243));
        QCOMPARE(micr[k]->top, top);
        QCOMPARE(micr[k]->width, MMToXPointPrint(0.2));
        QCOMPARE(micr[k]->height, MMToYPointPrint(0.4));
        QCOMPARE(micr[k]->fontSize, 11);
        QCOMPARE(micr[k]->style, FontStyle::Regular);
    }
    // The line starts at -0.34 + 0.3 + 1.345 = 1.305 in, 96 x 1.305 x 0.945 = 118.39 -> 118, and stands at
    // -0.25 + 0.18 + 3.08 = 3.01 in, 96 x 3.01 x 0.9559 = 276.22 -> 276.
    QCOMPARE(micr.first()->left, 118);
    QCOMPARE(micr.first()->top, 276);
    // Whole page units only, but the pitch holds along the line.
    const double span = (micr.last()->left - micr[int(first.size())]->left) / Units::UnitsPerInchX;
    QVERIFY(qAbs(span / (second.size() - 1) - 0.1243) < 0.0011);
}

void TestCheckPrint::micrFollowsTheFieldNotTheSwitch()
{
    Job job;
    // With the switch off and the field displayed the characters print. The second half turns the
    // switch on and hides the field, and they are gone. Since micrLine prints them with the switch
    // on, only the displayed flag of the field makes the difference.
    job.settings.noDisplayMicr = false;
    job.draft(1);
    QVERIFY(!micrItems(job.build(true).Page(0)).isEmpty());

    job.settings.noDisplayMicr = true;
    job.field(LayoutRole::Micr).displayed = false;
    QVERIFY(micrItems(job.build(true).Page(0)).isEmpty());
}

void TestCheckPrint::positionsFollowTheOffsets_data()
{
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("right");
    QTest::addColumn<double>("up");
    QTest::addColumn<double>("down");
    // Worked out by hand for the first slot, in page units: 96 x inches x 0.945 across, 96 x inches x 0.9559 down,
    // truncated. The amount is at 6.94, 1.34 in, the amount line starts at 0.3 in, the face margin is 0.3, 0.18 in.
    QTest::addColumn<int>("amountLeft");
    QTest::addColumn<int>("amountTop");
    QTest::addColumn<int>("lineLeft");
    // -0.34 + 0.3 + 6.94 = 6.90 in: 96 x 6.90 x 0.945 = 625.97 -> 625; -0.25 + 0.18 + 1.34 = 1.27 in:
    // 96 x 1.27 x 0.9559 = 116.54 -> 116; -0.34 + 0.3 + 0.3 = 0.26 in: 96 x 0.26 x 0.945 = 23.59 -> 23
    QTest::newRow("defaults") << 0.34 << 0.0 << 0.25 << 0.0 << 625 << 116 << 23;
    // 0.5 + 0.3 + 6.94 = 7.74 in: 702.17 -> 702; 0.25 + 0.18 + 1.34 = 1.77 in: 162.43 -> 162; 1.1 in: 99.79 -> 99
    QTest::newRow("moved right and down") << 0.0 << 0.5 << 0.0 << 0.25 << 702 << 162 << 99;
    // -0.9 + 0.3 + 6.94 = 6.34 in: 575.16 -> 575; -0.5 + 0.18 + 1.34 = 1.02 in: 93.60 -> 93;
    // -0.9 + 0.3 + 0.3 = -0.3 in: 96 x -0.3 x 0.945 = -27.22 -> -27
    QTest::newRow("far up-left, truncated toward zero") << 0.9 << 0.0 << 0.5 << 0.0 << 575 << 93 << -27;
}

void TestCheckPrint::positionsFollowTheOffsets()
{
    QFETCH(double, left);
    QFETCH(double, right);
    QFETCH(double, up);
    QFETCH(double, down);
    QFETCH(int, amountLeft);
    QFETCH(int, amountTop);
    QFETCH(int, lineLeft);
    Job job;
    job.settings.offsetLeft = left;
    job.settings.offsetRight = right;
    job.settings.offsetUp = up;
    job.settings.offsetDown = down;
    // In this mode both drafts print as checks in the first two slots and no copies are made, so
    // the amount is found exactly twice.
    job.settings.exField1 = QStringLiteral("3-per-page");
    job.draft(1);
    job.draft(2);
    const double h = hOffset(left, right);
    const double v = vOffset(up, down);
    const ReportPage &page = job.build(false).Page(0);
    QList<const ReportItem *> amounts, lines, signatures;
    for (const ReportItem &i : page.items) {
        if (i.text == QLatin1String("**123.45"))
            amounts << &i;
        // Comparing the sizes pairs each amount with one line. After the first amount they are 1
        // and 0, so the next line of width 1 is taken; then 1 and 1 keep further lines out until
        // the second amount makes it 2 and 1. This needs the builder to add an amount before its
        // amount line.
        if (i.kind == ReportItem::Kind::Line && i.frameWidth == 1 && amounts.size() == lines.size() + 1)
            lines << &i; // the first line after each amount is the amount line
        if (i.kind == ReportItem::Kind::Picture)
            signatures << &i;
    }
    QCOMPARE(amounts.size(), 2);
    QCOMPARE(signatures.size(), 2);
    // These three numbers were worked out without the conversion functions. The loop below calls
    // those functions for its expected values, so it alone would not notice a wrong scale.
    QCOMPARE(amounts[0]->left, amountLeft);
    QCOMPARE(amounts[0]->top, amountTop);
    QCOMPARE(lines[0]->left, lineLeft);
    for (int slot = 0; slot < 2; ++slot) {
        QCOMPARE(amounts[slot]->left, MMToXPointPrint(h + 6.94));
        QCOMPARE(amounts[slot]->top, MMToYPointPrint(v + 1.34 + 3.5 * slot));
        QCOMPARE(amounts[slot]->width, MMToXPointPrint(1.0));
        QCOMPARE(amounts[slot]->height, MMToYPointPrint(0.2));
        QCOMPARE(lines[slot]->left, MMToXPointPrint(h + 0.3));
        QCOMPARE(lines[slot]->top, MMToYPointPrint(v + 1.78 + 3.5 * slot));
        QCOMPARE(lines[slot]->width, MMToXPointPrint(6.66 - 0.3));
        QCOMPARE(lines[slot]->height, 0);
        QCOMPARE(signatures[slot]->left, MMToXPointPrint(h + 4.83));
        QCOMPARE(signatures[slot]->top, MMToYPointPrint(v + 2.13 + 3.5 * slot));
        // The width is converted from the difference in inches, not taken between two converted
        // edges. With the default offsets 3.25 in gives 294 units, while the edges at 8.04 and
        // 4.79 in give 729 - 434 = 295.
        QCOMPARE(signatures[slot]->width, MMToXPointPrint(8.08 - 4.83));
        QCOMPARE(signatures[slot]->height, MMToYPointPrint(2.78 - 2.13));
    }
}

void TestCheckPrint::valuesOfTheFace_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("figures");
    QTest::addColumn<QString>("words");
    QTest::newRow("whole thousands") << 21000.0 << "**21000.00" << blanks("Twenty-One·Thousand···and·00/100");
    // More significant digits than a default number format keeps.
    QTest::newRow("seven digits") << 12345.67 << "**12345.67"
                                  << blanks("Twelve·Thousand·Three·Hundred··Forty-Five··and·67·/100");
    // Six significant digits, the default of QString::number, would turn this amount into
    // 1.23457e+06.
    QTest::newRow("nine digits") << 1234567.89 << "**1234567.89"
                                 << blanks("One·million·Two·Hundred·Thirty-Four·Thousand·Five·Hundred··Sixty-Seven··"
                                           "and·89·/100");
}

void TestCheckPrint::valuesOfTheFace()
{
    QFETCH(double, amount);
    QFETCH(QString, figures);
    QFETCH(QString, words);
    Job job;
    Draft &d = job.draft(1);
    // The bank line before this one is empty, and the expected text keeps its line break: My Bank,
    // a blank line, then Branch 9.
    d.bankInfo2 = QStringLiteral("Branch 9");
    d.payerAddr2 = QStringLiteral("Springfield");
    d.checkDate = QStringLiteral("20130607");
    d.amount = amount;
    const QStringList texts = textsIn(job.build(true).Page(0), 0);
    const QStringList expected = {
        figures,
        QStringLiteral("My Bank\r\n\r\nBranch 9\r\n"),
        QStringLiteral("67-76890"),
        QStringLiteral("1001"),
        QStringLiteral("No."),
        QStringLiteral("Brackenfold Ltd"),
        QStringLiteral("06/07/2013"),
        QStringLiteral("Date"),
        QStringLiteral("$"),
        QStringLiteral("Invoice 7"),
        QStringLiteral("Memo:"),
        QStringLiteral("Order Of"),
        QStringLiteral("Pay To The"),
        QStringLiteral("O'Brien Supplies\r\n1 Quay St.\r\n\r\n"),
        QStringLiteral("O'Brien Supplies"),
        words,
        QStringLiteral("Dollars"),
    };
    // The MICR characters and the payer's address follow the fixed texts.
    QCOMPARE(texts.mid(0, expected.size()), expected);
    // Each MICR character is a text of its own, so the index of the address depends on the length
    // of the MICR line. Taking the last text avoids that.
    QCOMPARE(texts.last(), QStringLiteral("2 Mill Lane\r\nSpringfield\r\n"));
}

void TestCheckPrint::draftsPrintInTheOrderGiven()
{
    Job job;
    job.draft(3);
    job.draft(1);
    job.draft(2);
    QStringList numbers;
    // The check number is the fourth text of a face, in the order listed in valuesOfTheFace. A new
    // text in front of it would shift this index.
    for (const ReportPage &p : job.build(true).pages())
        numbers << textsIn(p, 0).at(3);
    QCOMPARE(numbers, (QStringList { "1003", "1001", "1002" }));
    // Pages are appended to what the report holds.
    BuildCheckPages(job.settings, job.layout, job.drafts, job.signature, true, job.report);
    // The builder was called directly here because Job::build would have cleared the report. Three
    // pages from before and three new ones make six.
    QCOMPARE(job.report.PageCount(), 6);
}

void TestCheckPrint::amountOutOfRangeStopsTheJob()
{
    Job job;
    job.draft(1);
    // The first draft is valid, so the error comes from the second one and ends the whole build.
    // 123456789 lies above the upper limit of 99999999.99.
    job.draft(2).amount = 123456789.0;
    try {
        job.build(false);
        QFAIL("no error");
    } catch (const RangeError &e) {
        QCOMPARE(e.message(), QStringLiteral("Out of range, must between 0.01 - 99999999.99"));
    }
}

void TestCheckPrint::badDateStopsTheJob()
{
    Job job;
    // Draft dates are eight digits, year first, such as 20130607 in valuesOfTheFace. The dashes
    // must end in an error instead of a wrong or blank date on a check.
    job.draft(1).checkDate = QStringLiteral("2013-12-31");
    QVERIFY_THROWS_EXCEPTION(ConvertError, job.build(false));
}

void TestCheckPrint::missingSignaturePrintsTheRest()
{
    TempWorkDir work;
    Job job;
    job.draft(1);
    // A file that does not exist gives a null image and no exception. The face built from it still
    // has its one picture item and all its texts.
    job.signature = LoadAccountPicture(QStringLiteral("signature.jpg"), work.path());
    QVERIFY(job.signature.isNull());
    const ReportPage &page = job.build(true).Page(0);
    QCOMPARE(countIn(page, 0, ReportItem::Kind::Picture), 1);
    QVERIFY(textsIn(page, 0).contains(QStringLiteral("**123.45")));

    // A bare file name is looked up in the work folder.
    QImage sig(40, 10, QImage::Format_RGB32);
    sig.fill(Qt::blue);
    QVERIFY(sig.save(work.file(QStringLiteral("signature.jpg"))));
    QCOMPARE(LoadAccountPicture(QStringLiteral("signature.jpg"), work.path()).size(), QSize(40, 10));
    // A full path is used as it is: the picture is found although the folder passed along is a
    // different one.
    QCOMPARE(LoadAccountPicture(work.file(QStringLiteral("signature.jpg")), QStringLiteral("/elsewhere")).size(),
        QSize(40, 10));
    QVERIFY(LoadAccountPicture(QStringLiteral("/nowhere/signature.jpg"), work.path()).isNull());
    QVERIFY(LoadAccountPicture(QString(), work.path()).isNull());
}

void TestCheckPrint::offThePaperIsRefused_data()
{
    QTest::addColumn<int>("role"); // 0: change the settings instead
    QTest::addColumn<QString>("column");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("message");
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QString amount = QStringLiteral("The layout field \"Amount\" (ID 1) does not lie on the paper");
    // 1e10 is too large for an int even before scaling, and in C++ converting such a double to int
    // is undefined. The position therefore has to be judged as a double, before it becomes page
    // units.
    QTest::newRow("far right") << int(LayoutRole::Amount) << "XPos" << 1e10 << "Top" << amount;
    QTest::newRow("far up") << int(LayoutRole::Amount) << "YPos" << -1e10 << "Top" << amount;
    // Every ordered comparison with NaN is false, so a check that only asks whether a value is too
    // large or too small would let it through.
    QTest::newRow("not a number") << int(LayoutRole::Amount) << "XPos" << nan << "Top" << amount;
    // With the default offsets the field starts at 8.6 - 0.04 = 8.56 in.
    QTest::newRow("just past the right edge") << int(LayoutRole::Amount) << "XPos" << 8.6 << "Top" << amount;
    // The memo would stand at 4.43 in in the first slot, 7.93 in in the second and 11.43 in in the
    // third. Only the last is off the paper, so this row needs a job that fills all three slots.
    QTest::newRow("below the third slot")
        << int(LayoutRole::Memo) << "YPos" << 4.5 << "3-per-page"
        << "The layout field \"Memo\" (ID 12) does not lie on the paper (XPos 0.88, YPos 4.5 in";
    QTest::newRow("line end far away")
        << int(LayoutRole::AmountLine) << "XEndPos" << 1e10 << "Top"
        << "The layout field \"Amount Line\" (ID 2) does not lie on the paper (XPos 0.3, YPos 1.78, XEndPos 1e+10";
    QTest::newRow("signature far away") << int(LayoutRole::Signature) << "YEndPos" << inf << "Top"
                                        << "The layout field \"Signature\" (ID 20)";
    // The label of a copy starts where the signature field does, one slot further down: -0.07 +
    // 3.5 + 9.0 = 12.43 in. The message names the signature field because that is the one to
    // correct.
    QTest::newRow("copy label far away") << int(LayoutRole::Signature) << "YPos" << 9.0 << "Top"
                                         << "The layout field \"Signature\" (ID 20)";
    QTest::newRow("huge offset")
        << 0 << "OffsetLeft" << 1e300 << "Top"
        << "The print offsets OffsetRight (0 in) and OffsetLeft (1e+300 in) move the check off "
           "the paper.";
    // The face itself would start at 12 - 0.25 + 0.18 = 11.93 in, so the message is about the
    // offsets and not about a single field.
    QTest::newRow("offset down the page") << 0 << "OffsetDown" << 12.0 << "Top"
                                          << "The print offsets OffsetDown (12 in) and OffsetUp (0.25 in)";
    QTest::newRow("offset not a number") << 0 << "OffsetRight" << nan << "Top"
                                         << "The print offsets OffsetRight";
}

void TestCheckPrint::offThePaperIsRefused()
{
    QFETCH(int, role);
    QFETCH(QString, column);
    QFETCH(double, value);
    QFETCH(QString, position);
    QFETCH(QString, message);
    Job job;
    job.settings.exField1 = position;
    if (role == 0) {
        // Pointers and names are matched by index and must stay in the same order. A column name
        // that is not in the list gives index -1, which is outside the array.
        double *offsets[]
            = { &job.settings.offsetLeft, &job.settings.offsetRight, &job.settings.offsetUp, &job.settings.offsetDown };
        const QStringList names = { "OffsetLeft", "OffsetRight", "OffsetUp", "OffsetDown" };
        *offsets[names.indexOf(column)] = value;
    } else {
        LayoutField &f = job.field(LayoutRole(role));
        double *positions[] = { &f.x, &f.y, &f.xEnd, &f.yEnd };
        const QStringList names = { "XPos", "YPos", "XEndPos", "YEndPos" };
        *positions[names.indexOf(column)] = value;
    }
    // Three drafts put a check into every slot of the 3-per-page row.
    for (int id = 1; id <= 3; ++id)
        job.draft(id);
    try {
        job.build(false);
        QFAIL("no error");
    } catch (const RangeError &e) {
        // The table holds only the beginning of each message, so wording after it can change
        // freely. On failure the whole message is shown.
        QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
    }
}

void TestCheckPrint::partlyOnThePaperPrints()
{
    // A text that starts left of the paper but reaches onto it, and a line
    // that runs off the right edge, still print.
    Job job;
    // The text now starts at -3.0 - 0.04 = -3.04 in, and only its width brings it onto the paper.
    // A check of the start alone would refuse it.
    job.field(LayoutRole::Memo).x = -3.0;
    job.field(LayoutRole::AmountLine).xEnd = 12.0;
    job.draft(1);
    const ReportPage &page = job.build(true).Page(0);
    QVERIFY(textsIn(page, 0).contains(QStringLiteral("Invoice 7")));
    QCOMPARE(countIn(page, 0, ReportItem::Kind::Line), 4);
}

void TestCheckPrint::printerShiftMovesEveryItem_data()
{
    QTest::addColumn<double>("right");
    QTest::addColumn<double>("down");
    // By hand, for the first slot with the default offsets (0.34 left, 0.25 up on top of the 0.3, 0.18 in margin):
    // the amount at 6.94, 1.34 in, the first MICR character at 1.345, 3.08 in, in page units truncated.
    QTest::addColumn<int>("amountLeft");
    QTest::addColumn<int>("amountTop");
    QTest::addColumn<int>("micrLeft");
    QTest::addColumn<int>("micrTop");
    // 6.90 + 0.25 = 7.15 in: 96 x 7.15 x 0.945 = 648.65 -> 648; 1.27 - 0.10 = 1.17 in: 96 x 1.17 x 0.9559 = 107.37
    // -> 107; 1.305 + 0.25 = 1.555 in: 141.07 -> 141; 3.01 - 0.10 = 2.91 in: 267.04 -> 267
    QTest::newRow("right and up") << 0.25 << -0.10 << 648 << 107 << 141 << 267;
    // 6.90 - 0.05 = 6.85 in: 621.43 -> 621; 1.27 + 0.03 = 1.30 in: 119.29 -> 119; 1.305 - 0.05 = 1.255 in:
    // 113.85 -> 113; 3.01 + 0.03 = 3.04 in: 278.97 -> 278
    QTest::newRow("left and down") << -0.05 << 0.03 << 621 << 119 << 113 << 278;
}

void TestCheckPrint::printerShiftMovesEveryItem()
{
    QFETCH(double, right);
    QFETCH(double, down);
    QFETCH(int, amountLeft);
    QFETCH(int, amountTop);
    QFETCH(int, micrLeft);
    QFETCH(int, micrTop);
    Job job;
    job.draft(1);
    // Copied by value, because the second build clears the report these items live in.
    const QList<ReportItem> before = job.build(false).Page(0).items;
    job.shift = PrinterShift { right, down, QStringLiteral("Office") };
    const ReportPage &page = job.build(false).Page(0);
    QCOMPARE(page.items.size(), before.size());

    const ReportItem *amount = nullptr;
    for (const ReportItem &i : page.items) {
        // Keeps the first match, since the expected numbers are those of the first slot.
        if (i.text == QLatin1String("**123.45") && !amount)
            amount = &i;
    }
    QVERIFY(amount);
    QCOMPARE(amount->left, amountLeft);
    QCOMPARE(amount->top, amountTop);
    const QList<const ReportItem *> micr = micrItems(page, 0);
    QVERIFY(!micr.isEmpty());
    QCOMPARE(micr.first()->left, micrLeft);
    QCOMPARE(micr.first()->top, micrTop);

    // Every item of all three slots moves by the shift, to the page unit each
    // position is cut to; sizes stay.
    const double dx = right * Units::UnitsPerInchX;
    const double dy = down * Units::UnitsPerInchY;
    for (int k = 0; k < before.size(); ++k) {
        const ReportItem &a = before.at(k);
        const ReportItem &b = page.items.at(k);
        QVERIFY2(qAbs(b.left - a.left - dx) < 1 && qAbs(b.top - a.top - dy) < 1,
            qPrintable(QStringLiteral("item %1 (%2) moved %3, %4 units")
                           .arg(k)
                           .arg(a.text)
                           .arg(b.left - a.left)
                           .arg(b.top - a.top)));
        QCOMPARE(b.width, a.width);
        QCOMPARE(b.height, a.height);
        QCOMPARE(b.text, a.text);
    }
}

void TestCheckPrint::noPrinterShiftPrintsAsBefore()
{
    Job job;
    job.settings.exField1 = QStringLiteral("3-per-page");
    // Four drafts need two pages, so the comparison also covers the start of a new page.
    for (int id = 1; id <= 4; ++id)
        job.draft(id);
    const QList<ReportPage> plain = job.build(false).pages();
    // A printer without calibration, or with a zero one, changes nothing.
    job.shift = PrinterShift { 0, 0, QStringLiteral("Office") };
    const QList<ReportPage> zero = job.build(false).pages();
    QCOMPARE(zero.size(), plain.size());
    for (int p = 0; p < plain.size(); ++p) {
        QCOMPARE(zero.at(p).items.size(), plain.at(p).items.size());
        for (int k = 0; k < plain.at(p).items.size(); ++k) {
            const ReportItem &a = plain.at(p).items.at(k);
            const ReportItem &b = zero.at(p).items.at(k);
            // Compared exactly, without the one unit allowed in printerShiftMovesEveryItem,
            // because a zero shift must leave even the rounding unchanged.
            QCOMPARE(
                QList<int>({ b.left, b.top, b.width, b.height }), QList<int>({ a.left, a.top, a.width, a.height }));
        }
    }
}

void TestCheckPrint::printerShiftOffThePaperIsRefused()
{
    // Each alone lies on the paper; their sum does not.
    Job job;
    job.settings.offsetLeft = 0;
    job.settings.offsetRight = 5.0;
    job.shift = PrinterShift { 4.0, 0, QStringLiteral("Office") };
    job.draft(1);
    try {
        job.build(false);
        QFAIL("no error");
    } catch (const RangeError &e) {
        // The start of the face is judged before the fields. It would lie at 5 + 0.3 + 4 = 9.3 in,
        // and the amount further right still, yet the error names the offsets and the printer's
        // calibration, which are what has to be corrected.
        QVERIFY2(
            e.message().startsWith(QStringLiteral("The print offsets OffsetRight (5 in) and OffsetLeft (0 in) with "
                                                  "the calibration of the printer Office (4 in) move the check off "
                                                  "the paper.")),
            qPrintable(e.message()));
    }
    job.shift.right = 3.0;
    // 5.3 + 3 = 8.3 in: the face starts on the paper, but the amount at 6.94 in lies past its edge.
    try {
        job.build(false);
        QFAIL("no error");
    } catch (const RangeError &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("The layout field")), qPrintable(e.message()));
    }
}

QTEST_MAIN(TestCheckPrint)
#include "tst_checkprint.moc"
