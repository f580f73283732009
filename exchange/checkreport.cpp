/*
 * Turns the stored rows of an account into report lines and lays them out as pages or shows them
 * in a table model. Pages come about in two ways: CheckReportComposer takes line after line and
 * passes each finished page to a sink, while CheckReportPages makes a single page on request from
 * a list it holds. Both go through startReportPage, placeRow and the same row counts, so the pages
 * break at the same lines either way. A composer must be closed with finish, or its last page
 * never reaches the sink.
 */
#include "exchange/checkreport.h"

#include "core/formats.h"
#include "render/report.h"
#include "render/reportpainter.h"
#include "render/units.h"
#include "store/issuedchecks.h"

#include <QLocale>

#include <cmath>
#include <memory>

namespace {
const QString kFont = QStringLiteral("Times New Roman");
const char *const kTitles[] = { "Check#", "Check Date", "Payer Name", "Amount", "Memo" };
const char *const kIssuedTitles[] = { "Check#", "Check Date", "Payable To", "Amount", "Printed / Status" };
// Column starts in inches from the lines' left end, and the closing value.
const double kColumnStart[] = { 0.0, 0.7, 1.6, 4.3, 5.3, 7.5 };
// Both title arrays must have this many entries and kColumnStart one more, since the width of
// column c is the next start less its own: 4.3 - 1.6 leaves 2.7 inches for the payer name.
constexpr int kColumns = 5;
constexpr double kLeft = 0.5;
constexpr double kLineLength = 7.0;
// rowTop has the same step built in as two tenths of an inch, so the two must be changed together.
constexpr double kRowHeight = 0.2;
// Where the rows begin: below the heading on the first page, below the
// repeated column titles on the others.
constexpr double kFirstTitlesTop = 2.5;
constexpr double kMoreTitlesTop = 0.5;
constexpr double kTitlesToLine = 0.2;
// Real inches kept free at the foot of the paper.
constexpr double kFootMargin = 0.5;

QString cellText(const CheckReportLine &line, int column)
{
    // The last column shows memo in both kinds of report; for issued checks lineOf has put the
    // printing day or the void mark there.
    switch (column) {
    case 0:
        return line.checkNo;
    case 1:
        return line.checkDate;
    case 2:
        return line.payerName;
    case 3:
        return line.hasAmount ? printedAmount(line.amount) : QString();
    default:
        return line.memo;
    }
}

// Names are cut to their column; figures and dates must be read whole.
ReportItem::Fit cellFit(int column)
{
    return column == 2 || column == 4 ? ReportItem::Fit::Elide : ReportItem::Fit::Shrink;
}

// Column titles and the thick line under them; returns where the rows begin.
double placeColumnTitles(ReportPage &page, double titlesTop, bool issued)
{
    const QStringList titles = checkReportTitles(issued);
    for (int c = 0; c < kColumns; ++c) {
        page.addText(MMToXPoint(kLeft + kColumnStart[c]), MMToYPoint(titlesTop), 200, 150, titles.at(c), kFont, 11,
            FontStyle::Bold);
    }
    const double lineTop = titlesTop + kTitlesToLine;
    page.addLine(MMToXPoint(kLeft), MMToYPoint(lineTop), MMToXPoint(kLineLength), 0, 2);
    return lineTop;
}

// Row tops as tenths of an inch, so that 2.7 + 0.2 r is exact for every r.
double rowTop(double firstTop, int r)
{
    // With a first top of 2.7 the rounding gives 27, and row 3 starts at (27 + 6) / 10 = 3.3. The
    // first top must be a whole number of tenths, or the rounding would move the rows.
    return (std::round(firstTop * 10) + 2 * r) / 10.0;
}

// Starts page `index`: the heading on the first, the column titles on every
// one; returns where its rows begin.
double startReportPage(ReportPage &page, const CheckReportHeading &heading, int index)
{
    if (index > 0)
        return placeColumnTitles(page, kMoreTitlesTop, heading.issued);
    page.addText(MMToXPoint(2.0), MMToYPoint(0.6), 600, 250,
        heading.issued ? QStringLiteral("Issued Checks Report\r\n         Sample Company")
                       : QStringLiteral("Check List Summary Report\r\n         Sample Company"),
        kFont, 18, FontStyle::Bold);
    page.addText(MMToXPoint(0.5), MMToYPoint(1.7), 300, 150,
        QStringLiteral("Date: ") + heading.fromText + QStringLiteral("-") + heading.toText, kFont, 12,
        FontStyle::Regular);
    // One line as long as the rules below it: a long category name would
    // otherwise wrap into the column titles.
    page.addText(MMToXPoint(0.5), MMToYPoint(2.0), MMToXPoint(kLineLength), 150,
            QStringLiteral("Category: ") + heading.categoryText, kFont, 12, FontStyle::Regular)
        .fit
        = ReportItem::Fit::Elide;
    return placeColumnTitles(page, kFirstTitlesTop, heading.issued);
}

void placeRow(ReportPage &page, double rowsTop, int r, const CheckReportLine &line)
{
    const double top = rowTop(rowsTop, r);
    for (int c = 0; c < kColumns; ++c) {
        page.addText(MMToXPoint(kLeft + kColumnStart[c]), MMToYPoint(top),
                MMToXPoint(kColumnStart[c + 1] - kColumnStart[c]), MMToYPoint(kRowHeight), cellText(line, c), kFont, 11,
                FontStyle::Regular)
            .fit
            = cellFit(c);
    }
    // The rule under a row lies exactly where the next row begins, which is why rowsBelow tests
    // the top of the following row to see whether a row fits.
    page.addLine(MMToXPoint(kLeft), MMToYPoint(rowTop(rowsTop, r + 1)), MMToXPoint(kLineLength), 0, 1);
}

// Rows that fit below `rowsTop` and above the foot margin; at least one.
int rowsBelow(double rowsTop, const QPageSize &paper)
{
    const double bottom
        = paper.size(QPageSize::Inch).height() * Units::UnitsPerInchY - kFootMargin * Units::UnitsPerInchY;
    // Starting at one keeps very short paper from giving zero rows, which pageCount would divide
    // by. Each turn asks whether the lower edge of one more row still lies on or above the bottom
    // limit.
    int rows = 1;
    while (MMToYPoint(rowTop(rowsTop, rows + 1)) <= bottom)
        ++rows;
    return rows;
}

// Pages made from the lines when the preview or the printer asks for them.
class CheckReportPages : public ReportPageMaker
{
public:
    CheckReportPages(const CheckReportHeading &heading, const QPageSize &paper, const QList<CheckReportLine> &lines)
        : m_heading(heading)
        , m_paper(paper)
        , m_lines(lines)
        , m_firstRows(CheckReportComposer::firstPageRows(paper))
        , m_furtherRows(CheckReportComposer::furtherPageRows(paper))
    { }

    int pageCount() const override
    {
        // With 10 rows on the first page, 20 on each further one and 31 lines, rest is 21 and the
        // rounded-up division gives 2, so 3 pages. An empty list still gives one page, with
        // heading and titles.
        const qsizetype rest = qMax<qsizetype>(0, m_lines.size() - m_firstRows);
        return int(1 + (rest + m_furtherRows - 1) / m_furtherRows);
    }

    ReportPage page(int index) const override
    {
        // With the same 10 and 20 rows, page 2 starts at 10 + 1 * 20 = 30, the 31st line. The
        // count and this offset must use the same two row numbers, or lines would be lost or
        // repeated.
        const qsizetype first = index == 0 ? 0 : m_firstRows + qsizetype(index - 1) * m_furtherRows;
        return CheckReportComposer::page(m_heading, m_paper, index, m_lines, first);
    }

private:
    CheckReportHeading m_heading;
    QPageSize m_paper;
    QList<CheckReportLine> m_lines;
    int m_firstRows;
    int m_furtherRows;
};

CheckReportLine lineOf(const ReportRow &r, bool issued)
{
    CheckReportLine l;
    l.total = r.total;
    l.checkNo = r.checkNo.isNull() ? QString() : r.checkNo.toString();
    l.checkDate = Formats::showStoredDate(r.checkDate);
    l.payerName = r.payerName;
    l.hasAmount = !r.amount.isNull() && !r.amount.toString().isEmpty();
    // An absent amount is held as 0.0, so hasAmount must be asked before the value is shown;
    // otherwise an empty cell would read as a zero amount.
    l.amount = l.hasAmount ? Formats::toDouble(r.amount.toString()) : 0.0;
    // For an issued check the memo gives way to its status. Total rows are left out of this and
    // keep their own text, even in the issued report.
    if (issued && !r.total) {
        const QString printed = IssuedChecks::shownDay(r.printedAt);
        if (!r.voided)
            l.memo = QStringLiteral("Printed ") + printed;
        else
            l.memo = printed.isEmpty() ? QStringLiteral("VOID") : QStringLiteral("VOID (printed %1)").arg(printed);
    } else {
        l.memo = r.voided ? (r.memo.isEmpty() ? QStringLiteral("VOID") : QStringLiteral("VOID: ") + r.memo) : r.memo;
    }
    return l;
}
} // namespace

void scanCheckReport(
    const QString &accountFile, const ReportFilter &filter, const std::function<void(const CheckReportLine &)> &line)
{
    ReportStore::scanReportRows(accountFile, filter, [&](const ReportRow &r) { line(lineOf(r, filter.issued)); });
}

QList<CheckReportLine> loadCheckReport(const QString &accountFile, const ReportFilter &filter)
{
    QList<CheckReportLine> lines;
    scanCheckReport(accountFile, filter, [&](const CheckReportLine &l) { lines << l; });
    return lines;
}

QString printedAmount(double amount)
{
    QLocale c = QLocale::c();
    // The C locale leaves out group separators by default. Clearing its options brings them back,
    // so 1234.5 prints as "$1,234.50" whatever the user's locale is.
    c.setNumberOptions(QLocale::NumberOptions());
    return QStringLiteral("$") + c.toString(amount, 'f', 2);
}

CheckReportComposer::CheckReportComposer(
    ReportPageSink &sink, const CheckReportHeading &heading, const QPageSize &paper)
    : m_sink(sink)
    , m_heading(heading)
    , m_firstRows(firstPageRows(paper))
    , m_furtherRows(furtherPageRows(paper))
{
    startPage();
}

int CheckReportComposer::firstPageRows(const QPageSize &paper)
{
    return rowsBelow(kFirstTitlesTop + kTitlesToLine, paper);
}

int CheckReportComposer::furtherPageRows(const QPageSize &paper)
{
    return rowsBelow(kMoreTitlesTop + kTitlesToLine, paper);
}

void CheckReportComposer::startPage()
{
    m_page = ReportPage();
    m_rowsTop = startReportPage(m_page, m_heading, m_pageIndex);
    m_row = 0;
}

void CheckReportComposer::addLine(const CheckReportLine &line)
{
    // A full page is handed over only when another line arrives. If it went out as soon as it was
    // full, a report that ends exactly at the foot would get a further page with nothing but
    // titles. The index must go up before startPage, which chooses the heading by it.
    if (m_row == (m_pageIndex == 0 ? m_firstRows : m_furtherRows)) {
        m_sink.addPage(m_page);
        ++m_pageIndex;
        startPage();
    }
    placeRow(m_page, m_rowsTop, m_row, line);
    ++m_row;
}

void CheckReportComposer::finish()
{
    // The page in progress goes out even when no line was added, so an empty report has one page
    // here, as it has in CheckReportPages.
    m_sink.addPage(m_page);
    m_page = ReportPage();
}

ReportPage CheckReportComposer::page(const CheckReportHeading &heading, const QPageSize &paper, int index,
    const QList<CheckReportLine> &lines, qsizetype first)
{
    ReportPage page;
    const double rowsTop = startReportPage(page, heading, index);
    const int rows = index == 0 ? firstPageRows(paper) : furtherPageRows(paper);
    for (int r = 0; r < rows && first + r < lines.size(); ++r)
        placeRow(page, rowsTop, r, lines.at(first + r));
    return page;
}

void BuildCheckReport(Report &report, const CheckReportHeading &heading, const QList<CheckReportLine> &lines)
{
    report.setPageMaker(std::make_shared<CheckReportPages>(heading, report.pageSize(), lines));
}

void ComposeCheckReport(ReportPageSink &sink, const QString &accountFile, const ReportFilter &filter,
    const CheckReportHeading &heading, const QPageSize &paper)
{
    CheckReportComposer composer(sink, heading, paper);
    // Each line is placed as it is read, so no list of all lines is built, unlike in
    // BuildCheckReport.
    scanCheckReport(accountFile, filter, [&](const CheckReportLine &line) { composer.addLine(line); });
    composer.finish();
}

void WriteCheckReportPdf(
    const QString &accountFile, const ReportFilter &filter, const CheckReportHeading &heading, const QString &pdf)
{
    const QPageSize paper = Report().pageSize();
    writeReportPdf(
        pdf, paper, [&](ReportPageSink &sink) { ComposeCheckReport(sink, accountFile, filter, heading, paper); });
}

CheckReportModel::CheckReportModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

QStringList checkReportTitles(bool issued)
{
    QStringList out;
    // The conditional yields an array that the loop can run over only because both arrays have the
    // same length; with different lengths it would yield a bare pointer and not compile.
    for (const char *t : issued ? kIssuedTitles : kTitles)
        out << QString::fromLatin1(t);
    return out;
}

void CheckReportModel::setLines(const QList<CheckReportLine> &lines, bool issued)
{
    // The reset encloses both assignments, so attached views read the rows and also the column
    // titles again, which depend on m_issued.
    beginResetModel();
    m_lines = lines;
    m_issued = issued;
    endResetModel();
}

int CheckReportModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

int CheckReportModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant CheckReportModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size() || index.column() >= kColumns)
        return QVariant();
    const CheckReportLine &l = m_lines.at(index.row());
    if (role == Qt::DisplayRole) {
        // The table writes the amount through Formats::amount, whereas cellText would give the
        // printed form with the dollar sign.
        if (index.column() == 3)
            return l.hasAmount ? Formats::amount(l.amount) : QString();
        return cellText(l, index.column());
    }
    if (role == Qt::TextAlignmentRole) {
        if (index.column() == 1)
            return int(Qt::AlignCenter);
        if (index.column() == 3)
            return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    return QVariant();
}

QVariant CheckReportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumns)
        return checkReportTitles(m_issued).at(section);
    // Row headers and other roles are left to the base class, which numbers the rows from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}
