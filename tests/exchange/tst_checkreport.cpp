/*
 * Drives the check report from an account file to its printed and on-screen forms. Before each
 * test a new account with four known drafts is written; the tests then filter it with
 * loadCheckReport and compare the resulting lines, whose last entries are totals. Those lines, or
 * rows built by hand, go on to BuildCheckReport and CheckReportComposer, where positions and page
 * breaks are checked, and to CheckReportModel for the grid. Since tests add or void drafts in the
 * account they share through m_file, none may rely on what another left behind.
 */
#include "../support/testsupport.h"
#include "core/errors.h"
#include "exchange/checkreport.h"
#include "render/report.h"
#include "render/units.h"
#include "store/database.h"
#include "store/datamodule.h"
#include "store/issuedchecks.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using namespace TestSupport;

namespace {
// Total lines carry their caption in payerName too, so a caller either cuts the last line off with
// mid() or expects "Grand Total:" in the result.
QStringList payers(const QList<CheckReportLine> &lines)
{
    QStringList out;
    for (const CheckReportLine &l : lines)
        out << l.payerName;
    return out;
}

// The pointers lead into page.items, so they hold only while that page lives and its items stay
// unchanged. The order is that in which the items were laid out, which lets callers use the index
// as the column number.
QList<const ReportItem *> textsAt(const ReportPage &page, int top)
{
    QList<const ReportItem *> out;
    for (const ReportItem &i : page.items) {
        if (i.kind == ReportItem::Kind::Text && i.top == top)
            out << &i;
    }
    return out;
}

// Makes a row without a database, so that the paging tests can choose how many there are. Date is
// the same in each; number, payer and memo tell the rows apart.
CheckReportLine line(const QString &no, const QString &payer, double amount)
{
    CheckReportLine l;
    l.checkNo = no;
    l.checkDate = QStringLiteral("06/07/2013");
    l.payerName = payer;
    l.amount = amount;
    l.hasAmount = true;
    l.memo = QStringLiteral("memo ") + no;
    return l;
}
} // namespace

// Qt Test calls init and cleanup around each test function, and around each data row of those that
// have a _data partner, so a row never sees drafts added by the row before.
class TestCheckReport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void filters_data();
    void filters();
    void payerFilterIsPlainText_data();
    void payerFilterIsPlainText();
    void duplicatesAreKept();
    void damagedDateStops();
    void printedAmount_data();
    void printedAmount();
    void onePage();
    void nothingMatches();
    void severalPages();
    void pagesGoOutAsTheyFill();
    void grid();
    void voidDraftsSayVoid();
    void issuedChecks();

private:
    // Owned here: made in init and deleted in cleanup, so it is set only while a test runs.
    TempWorkDir *m_work = nullptr;
    // Path inside m_work, of use only as long as that folder exists.
    QString m_file;
};

void TestCheckReport::init()
{
    m_work = new TempWorkDir;
    TDataModule1 dm;
    m_file = m_work->file(QStringLiteral("Acct.db"));
    createAccount(dm, m_file);
    Database db(m_file);
    // The IDs are what a draft's ExField2 refers to, and what ReportFilter::category selects; 0
    // has no row here.
    db.exec(QStringLiteral("insert into T111 (ID, Field1) values (1, 'Rent'), (2, 'Wages')"));
    // Check numbers run against dates and IDs on purpose of the order checks: 104 is dated 1 June,
    // 102 the 15th, 103 the 30th. A report sorted by number therefore differs from one sorted by
    // date or by ID.
    insertDraft(m_file, 1,
        { { "CheckNo", 104 }, { "PayerName", "O'Brien Ltd" }, { "ExField2", "1" }, { "CheckDate", "20130601" },
            { "Amount", 1000.25 } });
    insertDraft(m_file, 2,
        { { "CheckNo", 102 }, { "PayerName", "o'brien & sons" }, { "ExField2", "2" }, { "CheckDate", "20130615" },
            { "Amount", 234.25 } });
    insertDraft(m_file, 3,
        { { "CheckNo", 103 }, { "PayerName", "Smith" }, { "ExField2", "0" }, { "CheckDate", "20130630" },
            { "Amount", 10.0 } });
    // One day past June. Its number, 101, would put it first in the list if the upper end of the
    // range let it in.
    insertDraft(m_file, 4,
        { { "CheckNo", 101 }, { "PayerName", "OBrien" }, { "ExField2", "1" }, { "CheckDate", "20130701" },
            { "Amount", 5.0 } });
}

// Qt Test calls this after a failed test as well, so the folder does not outlive the test that
// made it.
void TestCheckReport::cleanup()
{
    delete m_work;
    m_work = nullptr;
}

// Each row gives the payer text, the category (0 for no restriction), the payers expected in check
// number order, and the grand total without the total line itself among the payers.
void TestCheckReport::filters_data()
{
    QTest::addColumn<QString>("payer");
    QTest::addColumn<int>("category");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<double>("total");
    // The three June drafts: 234.25 + 10.00 + 1000.25 = 1244.50.
    QTest::newRow("All") << QString() << 0 << QStringList { "o'brien & sons", "Smith", "O'Brien Ltd" } << 1244.5;
    // Matches in either case, but the apostrophe has to be there: 1000.25 + 234.25 = 1234.50.
    QTest::newRow("O'Brien in any case") << QStringLiteral("O'Brien") << 0
                                         << QStringList { "o'brien & sons", "O'Brien Ltd" } << 1234.5;
    QTest::newRow("first category") << QString() << 1 << QStringList { "O'Brien Ltd" } << 1000.25;
    // Both conditions must hold. The payer text alone would also bring in draft 1, which is filed
    // under category 1.
    QTest::newRow("second category and payer")
        << QStringLiteral("BRIEN") << 2 << QStringList { "o'brien & sons" } << 234.25;
    QTest::newRow("nothing") << QStringLiteral("Nobody") << 0 << QStringList {} << 0.0;
}

void TestCheckReport::filters()
{
    QFETCH(QString, payer);
    QFETCH(int, category);
    QFETCH(QStringList, expected);
    QFETCH(double, total);
    ReportFilter f;
    // Both ends count as inside: drafts 1 and 3 are dated exactly 1 and 30 June and are expected
    // under "All".
    f.from = QDate(2013, 6, 1);
    f.to = QDate(2013, 6, 30);
    f.payer = payer;
    f.category = category;
    const QList<CheckReportLine> lines = loadCheckReport(m_file, f);
    // Even a filter that matches nothing yields the total line. The check must come before last(),
    // which may not be called on an empty list.
    QVERIFY(!lines.isEmpty());
    const CheckReportLine &last = lines.last();
    QVERIFY(last.total);
    QCOMPARE(last.payerName, QStringLiteral("Grand Total:"));
    QVERIFY(last.checkNo.isEmpty());
    QVERIFY(last.checkDate.isEmpty());
    QVERIFY(last.hasAmount);
    QCOMPARE(last.amount, total);
    QCOMPARE(payers(lines.mid(0, lines.size() - 1)), expected);
    for (int i = 0; i + 1 < lines.size(); ++i)
        QVERIFY(!lines.at(i).total);
    // Drafts filed as Unspecified (0) show only under All.
    if (category > 0)
        QVERIFY(!payers(lines).contains(QStringLiteral("Smith")));
}

// In an SQL LIKE pattern % stands for any run of characters and _ for any single one. The rows use
// payers that differ just there, so a filter passed on as a pattern would return too many.
void TestCheckReport::payerFilterIsPlainText_data()
{
    QTest::addColumn<QString>("payer");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("percent") << QStringLiteral("100%") << QStringList { "100% Cotton Ltd" };
    QTest::newRow("percent alone") << QStringLiteral("%") << QStringList { "100% Cotton Ltd", "Back\\% Trading" };
    // As a pattern, A_B would also match "AxB Supplies".
    QTest::newRow("underscore") << QStringLiteral("A_B") << QStringList { "A_B Supplies" };
    QTest::newRow("underscore alone") << QStringLiteral("_") << QStringList { "A_B Supplies" };
    // The filter is two characters, a backslash and a percent sign. Were the backslash taken as an
    // escape, the filter would mean a plain % and "100% Cotton Ltd" would match too.
    QTest::newRow("backslash") << QStringLiteral("\\%") << QStringList { "Back\\% Trading" };
    QTest::newRow("letters in any case") << QStringLiteral("a_b") << QStringList { "A_B Supplies" };
}

void TestCheckReport::payerFilterIsPlainText()
{
    QFETCH(QString, payer);
    QFETCH(QStringList, expected);
    // Clear of the IDs 1 to 4 used by init. The ID doubles as check number, so the payers come
    // back in the order they are written here.
    int id = 10;
    for (const char *name :
        { "100% Cotton Ltd", "1000 Cotton Ltd", "A_B Supplies", "AxB Supplies", "Back\\% Trading", "Back Trading" }) {
        insertDraft(
            m_file, id, { { "CheckNo", id }, { "PayerName", QString::fromUtf8(name) }, { "CheckDate", "20140301" } });
        ++id;
    }
    ReportFilter f;
    // A range of one day in 2014 keeps the drafts from init out of the result.
    f.from = QDate(2014, 3, 1);
    f.to = QDate(2014, 3, 1);
    f.payer = payer;
    const QList<CheckReportLine> lines = loadCheckReport(m_file, f);
    QCOMPARE(payers(lines.mid(0, lines.size() - 1)), expected);
}

void TestCheckReport::duplicatesAreKept()
{
    // Equal to draft 3 in each value given, with only the ID different. A query that merged equal
    // rows would list one payer and a total of 10.00 instead of 20.00.
    insertDraft(m_file, 5,
        { { "CheckNo", 103 }, { "PayerName", "Smith" }, { "ExField2", "0" }, { "CheckDate", "20130630" },
            { "Amount", 10.0 } });
    ReportFilter f;
    f.from = QDate(2013, 6, 30);
    f.to = QDate(2013, 6, 30);
    const QList<CheckReportLine> lines = loadCheckReport(m_file, f);
    QCOMPARE(payers(lines), (QStringList { "Smith", "Smith", "Grand Total:" }));
    QCOMPARE(lines.last().amount, 20.0);
}

void TestCheckReport::damagedDateStops()
{
    // Compared as text, 2013061x lies between 20130601 and 20130630, so a range test on the text
    // alone would let it through. The load has to fail with ConvertError rather than drop or
    // misdate the draft.
    insertDraft(m_file, 5, { { "CheckDate", "2013061x" } });
    ReportFilter f;
    f.from = QDate(2013, 6, 1);
    f.to = QDate(2013, 6, 30);
    QVERIFY_THROWS_EXCEPTION(ConvertError, loadCheckReport(m_file, f));
}

void TestCheckReport::printedAmount_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("thousands") << 1234.5 << "$1,234.50";
    QTest::newRow("millions") << 12345678.9 << "$12,345,678.90";
    QTest::newRow("small") << 0.5 << "$0.50";
    QTest::newRow("zero") << 0.0 << "$0.00";
    // The double nearest to 2.675 lies slightly below it, so two decimals give 2.67 and not 2.68.
    QTest::newRow("rounding") << 2.675 << "$2.67";
}

void TestCheckReport::printedAmount()
{
    QFETCH(double, amount);
    QFETCH(QString, text);
    // The :: is needed: inside the class the plain name means this test function, which hides the
    // free one.
    QCOMPARE(::printedAmount(amount), text);
}

void TestCheckReport::onePage()
{
    ReportFilter f;
    f.from = QDate(2013, 6, 1);
    f.to = QDate(2013, 6, 30);
    Report report;
    // BuildCheckReport must replace this page, not add to it, or the count below would be 2.
    report.AddPage();
    CheckReportHeading h { QStringLiteral("06/01/2013"), QStringLiteral("06/30/2013"), QStringLiteral("All") };
    BuildCheckReport(report, h, loadCheckReport(m_file, f));
    QCOMPARE(report.PageCount(), 1);
    const ReportPage &page = report.Page(0);

    // The first three items are fixed by position: title, date range, category. BuildCheckReport
    // does not see the filter, so the range and category printed are the texts given in the
    // heading.
    const ReportItem &title = page.items.at(0);
    QCOMPARE(title.text, QStringLiteral("Check List Summary Report\r\n         Sample Company"));
    QCOMPARE(QRect(title.left, title.top, title.width, title.height), QRect(192, 57, 600, 250));
    QCOMPARE(title.fontName, QStringLiteral("Times New Roman"));
    QCOMPARE(title.fontSize, 18);
    QCOMPARE(title.style, FontStyle::Bold);
    QCOMPARE(page.items.at(1).text, QStringLiteral("Date: 06/01/2013-06/30/2013"));
    QCOMPARE(QPoint(page.items.at(1).left, page.items.at(1).top), QPoint(48, 163));
    QCOMPARE(page.items.at(2).text, QStringLiteral("Category: All"));
    QCOMPARE(page.items.at(2).top, 192);

    const QList<const ReportItem *> titles = textsAt(page, 240);
    QCOMPARE(titles.size(), 5);
    QStringList titleTexts;
    QList<int> lefts;
    for (const ReportItem *i : titles) {
        titleTexts << i->text;
        lefts << i->left;
        QCOMPARE(i->style, FontStyle::Bold);
        QCOMPARE(i->fontSize, 11);
    }
    QCOMPARE(titleTexts, (QStringList { "Check#", "Check Date", "Payer Name", "Amount", "Memo" }));
    // Each column reaches to the start of the next: payer runs from 201 to 460, hence the cell
    // width of 259 checked below. The last one ends with the ruled lines, at 48 + 672 = 720.
    QCOMPARE(lefts, (QList<int> { 48, 115, 201, 460, 556 }));

    // Rows 0.2 in apart from 2.7 in, each cell as wide as its column, a line under each.
    const QList<const ReportItem *> first = textsAt(page, 259);
    // The positions fit 96 units to the inch with fractions cut off: the first row at 2.7 in is
    // 259.2, so 259, and a height of 0.2 in is 19.2, so 19.
    QCOMPARE(first.size(), 5);
    QCOMPARE(first.at(0)->text, QStringLiteral("102"));
    QCOMPARE(first.at(1)->text, QStringLiteral("06/15/2013"));
    QCOMPARE(first.at(3)->text, QStringLiteral("$234.25"));
    QCOMPARE(first.at(2)->width, 259);
    QCOMPARE(first.at(0)->height, 19);
    // Three drafts come first, so the total is the fourth row: 2.7 + 3 * 0.2 = 3.3 in, or 316.8,
    // cut to 316. It keeps all five cells, the unused ones with empty text.
    const QList<const ReportItem *> total = textsAt(page, 316);
    QCOMPARE(total.size(), 5);
    QCOMPARE(total.at(2)->text, QStringLiteral("Grand Total:"));
    QCOMPARE(total.at(3)->text, QStringLiteral("$1,244.50"));
    QCOMPARE(total.at(0)->text, QString());

    QList<QPair<int, int>> lines;
    for (const ReportItem &i : page.items) {
        if (i.kind == ReportItem::Kind::Line) {
            lines << qMakePair(i.top, i.frameWidth);
            QCOMPARE(i.left, 48);
            QCOMPARE(i.width, 672);
        }
    }
    // Four rows give five lines: a thicker one between column titles and first row, then one at
    // the foot of each row, the last at 3.5 in, which is 336.
    QCOMPARE(lines, (QList<QPair<int, int>> { { 259, 2 }, { 278, 1 }, { 297, 1 }, { 316, 1 }, { 336, 1 } }));
}

void TestCheckReport::nothingMatches()
{
    ReportFilter f;
    f.from = QDate(2020, 1, 1);
    f.to = QDate(2020, 1, 31);
    Report report;
    // No page is added beforehand here; BuildCheckReport makes its own. With no drafts the total
    // takes the place of the first row.
    BuildCheckReport(report, {}, loadCheckReport(m_file, f));
    const QList<const ReportItem *> row = textsAt(report.Page(0), 259);
    QCOMPARE(row.size(), 5);
    QCOMPARE(row.at(2)->text, QStringLiteral("Grand Total:"));
    QCOMPARE(row.at(3)->text, QStringLiteral("$0.00"));
}

void TestCheckReport::severalPages()
{
    QList<CheckReportLine> lines;
    for (int i = 0; i < 100; ++i)
        lines << line(QString::number(1000 + i), QStringLiteral("Payer %1").arg(i), 1);
    // Set by hand, because these rows do not come from loadCheckReport, which would add it. It is
    // the 101st row.
    CheckReportLine total;
    total.total = true;
    total.payerName = QStringLiteral("Grand Total:");
    total.hasAmount = true;
    total.amount = 100;
    lines << total;

    Report report;
    BuildCheckReport(report, {}, lines);
    QVERIFY(report.PageCount() >= 3);
    // Paper height in the same units as the items, taken from the report's own page size.
    const double bottom = report.pageInches(report.Page(0)).height() * Units::UnitsPerInchY;
    QStringList seen;
    int onFirstPage = 0;
    for (int p = 0; p < report.PageCount(); ++p) {
        const ReportPage &page = report.Page(p);
        QStringList titles;
        for (const ReportItem &i : page.items) {
            // Bold at size 11 picks out the column titles; the report title is bold too, but at
            // size 18.
            if (i.kind == ReportItem::Kind::Text && i.style == FontStyle::Bold && i.fontSize == 11)
                titles << i.text;
            // Left edge 201 is the payer column, so one text is collected for each row, the total
            // included.
            if (i.kind == ReportItem::Kind::Text && i.style == FontStyle::Regular && i.fontSize == 11 && i.left == 201)
                seen << i.text;
            // Everything stays half an inch clear of the foot of the paper.
            QVERIFY2(i.top + i.height <= bottom - 0.5 * Units::UnitsPerInchY, qPrintable(i.text));
        }
        QCOMPARE(titles, (QStringList { "Check#", "Check Date", "Payer Name", "Amount", "Memo" }));
        // At this point only the first page has been read, so the number of payers seen is its
        // number of rows.
        if (p == 0)
            onFirstPage = int(seen.size());
    }
    QCOMPARE(onFirstPage, 36);
    QStringList expected;
    for (const CheckReportLine &l : lines)
        expected << l.payerName;
    // Equal lists mean that no row is lost, repeated or moved where one page ends and the next
    // begins.
    QCOMPARE(seen, expected);
    // The first page holds as many rows as fit below the heading; later pages start near the top.
    QCOMPARE(textsAt(report.Page(1), 67).size(), 5);
    QCOMPARE(textsAt(report.Page(1), 67).at(2)->text, QStringLiteral("Payer 36"));
    QCOMPARE(seen.at(35), QStringLiteral("Payer 35"));
}

namespace {
// Stands at the receiving end of a composer and keeps what it is given, so a test can see both
// when a page arrives and what is on it.
class PageRecorder : public ReportPageSink
{
public:
    // Stores a copy, so the composer may reuse or drop its page once the call returns.
    void addPage(const ReportPage &page) override { pages << page; }
    QList<ReportPage> pages;
};

// Reduces each item to kind, position, size, fit and text, so that one comparison covers a whole
// page. Fonts, styles and frame widths are not part of it.
QStringList textsOf(const ReportPage &page)
{
    QStringList out;
    // The text is filled in last: a percent sign and digit inside it can then no longer be taken
    // for a place to fill.
    for (const ReportItem &i : page.items)
        out << QStringLiteral("%1 %2,%3 %4x%5 %6 %7")
                   .arg(int(i.kind))
                   .arg(i.left)
                   .arg(i.top)
                   .arg(i.width)
                   .arg(i.height)
                   .arg(int(i.fit))
                   .arg(i.text);
    return out;
}
} // namespace

void TestCheckReport::pagesGoOutAsTheyFill()
{
    QList<CheckReportLine> lines;
    for (int i = 0; i < 120; ++i)
        lines << line(QString::number(1000 + i), QStringLiteral("Payer %1").arg(i), 1);
    const CheckReportHeading heading { QStringLiteral("06/01/2013"), QStringLiteral("06/30/2013"),
        QStringLiteral("All") };

    // Declared before the composer that writes to it, and so destroyed after it.
    PageRecorder sink;
    CheckReportComposer composer(sink, heading);
    const int first = CheckReportComposer::firstPageRows(QPageSize(QPageSize::Letter));
    const int further = CheckReportComposer::furtherPageRows(QPageSize(QPageSize::Letter));
    QCOMPARE(first, 36);
    // Later pages lack the report heading, which leaves space for more rows.
    QVERIFY(further > first);
    // A page is handed over as soon as the next row needs a new one, and
    // the composer keeps no earlier page.
    QList<int> handedOver;
    // Entry i is the number of pages handed over once i + 1 rows have been added.
    for (const CheckReportLine &l : lines) {
        composer.addLine(l);
        handedOver << int(sink.pages.size());
    }
    // With 36 rows the first page is full but still held back; the 37th, at index 36, sends it
    // out. The second page behaves alike, counted from there.
    QCOMPARE(handedOver.at(first - 1), 0);
    QCOMPARE(handedOver.at(first), 1);
    QCOMPARE(handedOver.at(first + further - 1), 1);
    QCOMPARE(handedOver.at(first + further), 2);
    // Hands over the page still being filled. Without this call the sink would end with two pages
    // and miss the last rows.
    composer.finish();
    QCOMPARE(sink.pages.size(), 3);

    // The preview's pages, laid out on demand, are the same pages.
    Report report;
    BuildCheckReport(report, heading, lines);
    QCOMPARE(report.PageCount(), 3);
    for (int p = 0; p < 3; ++p)
        QCOMPARE(textsOf(report.Page(p)), textsOf(sink.pages.at(p)));

    // An exact page's worth leaves no empty page behind.
    PageRecorder exact;
    CheckReportComposer full(exact, heading);
    for (int i = 0; i < first; ++i)
        full.addLine(lines.at(i));
    // The page is exactly full and still held, so finish has to hand it over without starting
    // another.
    full.finish();
    QCOMPARE(exact.pages.size(), 1);
    // The report still holds three pages from above; rebuilding it must leave just the one.
    BuildCheckReport(report, heading, lines.mid(0, first));
    QCOMPARE(report.PageCount(), 1);
}

void TestCheckReport::grid()
{
    CheckReportModel model;
    // Watches the model through its signals and reports broken rules as test failures. It is
    // attached before setLines so that the change of contents is checked as well.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    ReportFilter f;
    f.from = QDate(2013, 6, 1);
    f.to = QDate(2013, 6, 30);
    model.setLines(loadCheckReport(m_file, f));
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.columnCount(), 5);
    QStringList headers;
    for (int c = 0; c < 5; ++c)
        headers << model.headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList { "Check#", "Check Date", "Payer Name", "Amount", "Memo" }));
    // The grid shows plain figures with two decimals, without the currency sign and thousands
    // commas that printedAmount adds.
    QCOMPARE(model.index(0, 3).data().toString(), QStringLiteral("234.25"));
    QCOMPARE(model.index(3, 3).data().toString(), QStringLiteral("1244.50"));
    QCOMPARE(model.index(3, 2).data().toString(), QStringLiteral("Grand Total:"));
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("06/15/2013"));
    QCOMPARE(model.index(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
}

void TestCheckReport::voidDraftsSayVoid()
{
    // Draft 2 is check 102, the lowest number in June, so its memo is the first one expected
    // below. Voiding marks the memo but keeps the draft in the list.
    IssuedChecks::voidChecks(m_file, { 2 }, QString(), QDateTime(QDate(2013, 7, 2), QTime(9, 0)));
    ReportFilter f;
    f.from = QDate(2013, 6, 1);
    f.to = QDate(2013, 6, 30);
    const QList<CheckReportLine> lines = loadCheckReport(m_file, f);
    QStringList memos;
    for (const CheckReportLine &l : lines)
        memos << l.memo;
    QCOMPARE(memos, QStringList({ "VOID: Invoice 7", "Invoice 7", "Invoice 7", "" }));
    // The grand total stays the sum of the drafts listed.
    QCOMPARE(lines.last().amount, 1244.5);
}

void TestCheckReport::issuedChecks()
{
    const QDateTime printedAt(QDate(2013, 7, 1), QTime(15, 0));
    QList<IssuedCheck> printed;
    // Gives checks 101 to 103 for 10.50, 21.00 and 31.50, dated 11 to 13 June. These differ from
    // the drafts' own numbers, amounts and dates, so the rows below show that the log is read and
    // not the drafts.
    for (int id : { 1, 2, 3 }) {
        IssuedCheck c;
        c.checkId = id;
        c.checkNo = QString::number(100 + id);
        c.amount = id * 10.5;
        c.payableTo = QStringLiteral("Payee %1").arg(id);
        c.checkDate = QStringLiteral("2013061") + QString::number(id);
        c.routingNo = QStringLiteral("076401251");
        c.accountNo = QStringLiteral("0123456789C");
        printed << c;
    }
    // Logging has to come before voiding: only then does draft 2 count as printed and get the
    // print date in its status.
    IssuedChecks::logPrint(m_file, printed, QStringLiteral("a.pdf"), printedAt);
    // Draft 2 spoiled after printing; draft 4 voided before it was ever printed.
    IssuedChecks::voidChecks(m_file, { 2, 4 }, QString(), printedAt.addDays(1));
    ReportFilter f;
    // Reaches into July to take in draft 4, whose check date is 1 July.
    f.from = QDate(2013, 6, 1);
    f.to = QDate(2013, 7, 31);
    f.issued = true;
    QStringList rows;
    for (const CheckReportLine &l : loadCheckReport(m_file, f))
        rows << QStringList { l.checkNo, l.checkDate, l.payerName,
            l.hasAmount ? ::printedAmount(l.amount) : QStringLiteral("-"), l.memo }
                    .join(QLatin1Char('|'));
    // Issued checks come first, then voided ones, then a total for each group: 10.50 + 31.50 =
    // 42.00 and 5.00 + 21.00 = 26.00. Number 101 appears twice, as the logged check of draft 1 and
    // as draft 4, which was not logged and so shows its own values.
    QCOMPARE(rows,
        QStringList(
            { "101|06/11/2013|Payee 1|$10.50|Printed 07/01/2013", "103|06/13/2013|Payee 3|$31.50|Printed 07/01/2013",
                "101|07/01/2013|O'Brien Supplies|$5.00|VOID", "102|06/12/2013|Payee 2|$21.00|VOID (printed 07/01/2013)",
                "||Issued total:|$42.00|", "||Voided total:|$26.00|" }));
    // The printed page titles its columns for issued checks.
    Report report;
    // The heading has a flag of its own, apart from the one in the filter; BuildCheckReport gets
    // only the heading and the lines.
    CheckReportHeading heading;
    heading.issued = true;
    BuildCheckReport(report, heading, loadCheckReport(m_file, f));
    QStringList texts;
    for (const ReportItem &i : report.Page(0).items)
        texts << i.text;
    QVERIFY(texts.contains(QStringLiteral("Payable To")));
    QVERIFY(texts.contains(QStringLiteral("Printed / Status")));
    QVERIFY(texts.first().startsWith(QStringLiteral("Issued Checks Report")));
}

// Starts a QCoreApplication, so no display is needed. The moc include after it is required because
// the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(TestCheckReport)
#include "tst_checkreport.moc"
