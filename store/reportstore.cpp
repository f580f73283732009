/*
 * Builds the check list report with a single query, a union of the matching drafts and their
 * total, and converts its rows in the order received.
 */
#include "store/reportstore.h"

#include "core/formats.h"
#include "store/database.h"

namespace ReportStore {

QList<ReportRow> reportRows(const QString &file, const ReportFilter &filter)
{
    // Used in both halves of the union, so that the total covers exactly the drafts listed.
    QString where = QStringLiteral(" where  CheckDate>=? and CheckDate<=?");
    QVariantList values { Formats::storedCheckDate(filter.from), Formats::storedCheckDate(filter.to) };
    if (!filter.payer.isEmpty()) {
        where += QStringLiteral(" and PayerName like ?");
        values << QStringLiteral("%") + filter.payer + QStringLiteral("%");
    }
    if (filter.category > 0) {
        where += QStringLiteral(" and ExField2= ?");
        // ExField2 is a text column, so the category is bound as text.
        values << QString::number(filter.category);
    }
    // A union that drops duplicates would hide a payment that the total
    // counts, so every draft is kept; the total row closes the list.
    const QString sql = QStringLiteral("select 0 as TotalRow, checkNo, CheckDate, PayerName, Amount, Memo from T104")
        + where + QStringLiteral(" union all select 1,'','','Grand Total:',coalesce(sum(amount),0),'' from T104")
        + where + QStringLiteral(" order by 1, 2, 3, 4, 5, 6");
    Database db(file);
    // The condition occurs twice and so do its values: with payer and category set, 4 marks per
    // half need 8 values.
    const Rows rows = db.select(sql, values + values);
    QList<ReportRow> out;
    out.reserve(rows.size());
    for (const Row &r : rows) {
        ReportRow row;
        // TotalRow is also the first sort key, so the 1 of the total row puts it after every
        // draft.
        row.total = r.integer(QStringLiteral("TotalRow")) == 1;
        row.checkNo = r.value(QStringLiteral("checkNo"));
        row.checkDate = r.text(QStringLiteral("CheckDate"));
        row.payerName = r.text(QStringLiteral("PayerName"));
        row.amount = r.value(QStringLiteral("Amount"));
        row.memo = r.text(QStringLiteral("Memo"));
        out << row;
    }
    return out;
}

} // namespace ReportStore
