#pragma once

#include "store/reportstore.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

class Report;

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
// page go on to further pages, which repeat the column titles.
void BuildCheckReport(Report &report, const CheckReportHeading &heading, const QList<CheckReportLine> &lines);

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
