#include "store/reportstore.h"

#include "core/formats.h"
#include "store/database.h"

namespace ReportStore {

QString containsPattern(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

void scanReportRows(const QString &file, const ReportFilter &filter, const std::function<void(const ReportRow &)> &row)
{
    QString where = QStringLiteral(" where  CheckDate>=? and CheckDate<=?");
    QVariantList values { Formats::storedCheckDate(filter.from), Formats::storedCheckDate(filter.to) };
    if (!filter.payer.isEmpty()) {
        where += QStringLiteral(" and PayerName like ? escape '\\'");
        values << containsPattern(filter.payer);
    }
    if (filter.category > 0) {
        where += QStringLiteral(" and ExField2= ?");
        values << QString::number(filter.category);
    }
    // A union that drops duplicates would hide a payment that the total
    // counts, so every draft is kept; the total row closes the list.
    const QString sql = QStringLiteral("select 0 as TotalRow, checkNo, CheckDate, PayerName, Amount, Memo from T104")
        + where + QStringLiteral(" union all select 1,'','','Grand Total:',coalesce(sum(amount),0),'' from T104")
        + where + QStringLiteral(" order by 1, 2, 3, 4, 5, 6");
    Database db(file);
    ReportRow r;
    db.scan(sql, values + values, [&](const Cursor &c) {
        r.total = c.integer(0) == 1;
        r.checkNo = c.value(1);
        r.checkDate = c.text(2);
        r.payerName = c.text(3);
        r.amount = c.value(4);
        r.memo = c.text(5);
        row(r);
    });
}

QList<ReportRow> reportRows(const QString &file, const ReportFilter &filter)
{
    QList<ReportRow> out;
    scanReportRows(file, filter, [&](const ReportRow &r) { out << r; });
    return out;
}

} // namespace ReportStore
