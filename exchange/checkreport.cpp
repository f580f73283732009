#include "exchange/checkreport.h"

#include "core/formats.h"
#include "render/report.h"
#include "render/units.h"
#include "store/issuedchecks.h"

#include <QLocale>

#include <cmath>

namespace {
const QString kFont = QStringLiteral("Times New Roman");
const char *const kTitles[] = { "Check#", "Check Date", "Payer Name", "Amount", "Memo" };
const char *const kIssuedTitles[] = { "Check#", "Check Date", "Payable To", "Amount", "Printed / Status" };
// Column starts in inches from the lines' left end, and the closing value.
const double kColumnStart[] = { 0.0, 0.7, 1.6, 4.3, 5.3, 7.5 };
constexpr int kColumns = 5;
constexpr double kLeft = 0.5;
constexpr double kLineLength = 7.0;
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
    return (std::round(firstTop * 10) + 2 * r) / 10.0;
}
} // namespace

QList<CheckReportLine> loadCheckReport(const QString &accountFile, const ReportFilter &filter)
{
    QList<CheckReportLine> lines;
    const QList<ReportRow> rows = ReportStore::reportRows(accountFile, filter);
    for (const ReportRow &r : rows) {
        CheckReportLine l;
        l.total = r.total;
        l.checkNo = r.checkNo.isNull() ? QString() : r.checkNo.toString();
        l.checkDate = Formats::showStoredDate(r.checkDate);
        l.payerName = r.payerName;
        l.hasAmount = !r.amount.isNull() && !r.amount.toString().isEmpty();
        l.amount = l.hasAmount ? Formats::toDouble(r.amount.toString()) : 0.0;
        if (filter.issued && !r.total) {
            const QString printed = IssuedChecks::shownDay(r.printedAt);
            if (!r.voided)
                l.memo = QStringLiteral("Printed ") + printed;
            else
                l.memo = printed.isEmpty() ? QStringLiteral("VOID") : QStringLiteral("VOID (printed %1)").arg(printed);
        } else {
            l.memo
                = r.voided ? (r.memo.isEmpty() ? QStringLiteral("VOID") : QStringLiteral("VOID: ") + r.memo) : r.memo;
        }
        lines << l;
    }
    return lines;
}

QString printedAmount(double amount)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::NumberOptions());
    return QStringLiteral("$") + c.toString(amount, 'f', 2);
}

void BuildCheckReport(Report &report, const CheckReportHeading &heading, const QList<CheckReportLine> &lines)
{
    report.Clear();
    ReportPage *page = &report.AddPage();
    page->addText(MMToXPoint(2.0), MMToYPoint(0.6), 600, 250,
        heading.issued ? QStringLiteral("Issued Checks Report\r\n         Sample Company")
                       : QStringLiteral("Check List Summary Report\r\n         Sample Company"),
        kFont, 18, FontStyle::Bold);
    page->addText(MMToXPoint(0.5), MMToYPoint(1.7), 300, 150,
        QStringLiteral("Date: ") + heading.fromText + QStringLiteral("-") + heading.toText, kFont, 12,
        FontStyle::Regular);
    page->addText(MMToXPoint(0.5), MMToYPoint(2.0), 200, 150, QStringLiteral("Category: ") + heading.categoryText,
        kFont, 12, FontStyle::Regular);
    double firstTop = placeColumnTitles(*page, kFirstTitlesTop, heading.issued);

    const double bottom = report.pageInches(*page).height() * Units::UnitsPerInchY - kFootMargin * Units::UnitsPerInchY;
    int r = 0;
    for (const CheckReportLine &line : lines) {
        double top = rowTop(firstTop, r);
        if (r > 0 && MMToYPoint(rowTop(firstTop, r + 1)) > bottom) {
            page = &report.AddPage();
            firstTop = placeColumnTitles(*page, kMoreTitlesTop, heading.issued);
            r = 0;
            top = rowTop(firstTop, r);
        }
        for (int c = 0; c < kColumns; ++c) {
            page->addText(MMToXPoint(kLeft + kColumnStart[c]), MMToYPoint(top),
                MMToXPoint(kColumnStart[c + 1] - kColumnStart[c]), MMToYPoint(kRowHeight), cellText(line, c), kFont, 11,
                FontStyle::Regular);
        }
        page->addLine(MMToXPoint(kLeft), MMToYPoint(rowTop(firstTop, r + 1)), MMToXPoint(kLineLength), 0, 1);
        ++r;
    }
}

CheckReportModel::CheckReportModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

QStringList checkReportTitles(bool issued)
{
    QStringList out;
    for (const char *t : issued ? kIssuedTitles : kTitles)
        out << QString::fromLatin1(t);
    return out;
}

void CheckReportModel::setLines(const QList<CheckReportLine> &lines, bool issued)
{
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
    return QAbstractTableModel::headerData(section, orientation, role);
}
