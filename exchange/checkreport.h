#pragma once

#include "render/report.h"
#include "store/reportstore.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPageSize>
#include <QString>

// A row of the check list report as shown and printed.
struct CheckReportLine
{
    QString checkNo;
    // The stored check date shown in the short date format; empty stays empty.
    QString checkDate;
    QString payerName;
    double amount = 0;
    bool hasAmount = false;
    // The memo; "VOID" first for a void draft. Issued checks: the print date and status.
    QString memo;
    bool total = false;
};

// Reads the report's rows; throws DbError, and ConvertError for a stored
// check date that is not a date.
QList<CheckReportLine> loadCheckReport(const QString &accountFile, const ReportFilter &filter);
// The same rows handed over one by one as they are read, none of them kept.
void scanCheckReport(
    const QString &accountFile, const ReportFilter &filter, const std::function<void(const CheckReportLine &)> &line);

// An amount on the printed page: "$" and "#,##0.00", e.g. $1,234.50.
QString printedAmount(double amount);

// What the printed report's heading says.
struct CheckReportHeading
{
    QString fromText;
    QString toText;
    QString categoryText;
    // The issued checks: the payee and the print date and status in the third and fifth columns.
    bool issued = false;
};

// The column titles of the report, or of the issued checks.
QStringList checkReportTitles(bool issued);

// Composes the printed summary: title, date range, category, column titles
// and one row per line, each with a line under it. Rows that do not fit on a
// page go on to further pages, which repeat the column titles. Each cell stays
// on its row: a long payer or memo is cut with "…", a figure too wide for
// its column is set smaller.
//
// Lines come one at a time and every page goes to the sink as soon as it is
// full, so that only one page is ever held.
class CheckReportComposer
{
public:
    CheckReportComposer(
        ReportPageSink &sink, const CheckReportHeading &heading, const QPageSize &paper = QPageSize(QPageSize::Letter));
    void addLine(const CheckReportLine &line);
    // Hands over the last page; the heading's page even when no line came.
    void finish();

    // How many rows the first page and each further page hold.
    static int firstPageRows(const QPageSize &paper);
    static int furtherPageRows(const QPageSize &paper);
    // The page `index` with its lines: those from `first` on, as many as it holds.
    static ReportPage page(const CheckReportHeading &heading, const QPageSize &paper, int index,
        const QList<CheckReportLine> &lines, qsizetype first);

private:
    void startPage();

    ReportPageSink &m_sink;
    CheckReportHeading m_heading;
    int m_firstRows;
    int m_furtherRows;
    ReportPage m_page;
    int m_pageIndex = 0;
    int m_row = 0;
    double m_rowsTop = 0;
};

// The summary of these lines in `report`, its pages laid out only when they
// are shown or printed (for the preview).
void BuildCheckReport(Report &report, const CheckReportHeading &heading, const QList<CheckReportLine> &lines);

// Reads the matching drafts and composes their summary into `sink`, page by
// page as the rows are read. Throws as loadCheckReport does.
void ComposeCheckReport(ReportPageSink &sink, const QString &accountFile, const ReportFilter &filter,
    const CheckReportHeading &heading, const QPageSize &paper = QPageSize(QPageSize::Letter));

// The summary written straight to a PDF file, with the memory of one page
// however many drafts match. Throws QmError when the file cannot be written.
void WriteCheckReportPdf(
    const QString &accountFile, const ReportFilter &filter, const CheckReportHeading &heading, const QString &pdf);

// The report's grid: Check#, Check Date, Payer Name, Amount (0.00), Memo.
class CheckReportModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CheckReportModel(QObject *parent = nullptr);

    void setLines(const QList<CheckReportLine> &lines, bool issued = false);
    const QList<CheckReportLine> &lines() const { return m_lines; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<CheckReportLine> m_lines;
    bool m_issued = false;
};
