#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// What the check list report selects.
struct ReportFilter
{
    QDate from;
    QDate to;
    // Drafts whose payer name contains this text as typed ("%" and "_" are
    // plain characters; A-Z in any case); empty: any payer.
    QString payer;
    // The category's position (1 for the first row of T111); 0: every category.
    int category = 0;
    // Only the checks that were printed or voided, with their print date and
    // status, and separate totals for the issued and the voided.
    bool issued = false;
};

// One row of the report as stored: a draft, or the closing total row.
struct ReportRow
{
    QVariant checkNo;
    QString checkDate;
    QString payerName;
    QVariant amount;
    QString memo;
    bool total = false;
    bool voided = false;
    // Issued checks: the time of the last print, "YYYY-MM-DD hh:mm:ss"; empty when never printed.
    QString printedAt;
};

namespace ReportStore {
// Every matching draft (identical drafts each on their own row), ordered by
// check number, date, payer, amount and memo, then one total row whose payer
// is "Grand Total:" and whose amount is the sum (0 when nothing matches).
// With filter.issued: the printed and voided checks of those check dates as
// they were printed (the payee in the payer's place), then the total rows
// "Issued total:" and "Voided total:". The rows are handed over one by one as
// they are read, none of them kept.
void scanReportRows(const QString &file, const ReportFilter &filter, const std::function<void(const ReportRow &)> &row);
} // namespace ReportStore
