#include "store/reportstore.h"

#include "core/formats.h"
#include "store/database.h"
#include "store/schema.h"

namespace ReportStore {

namespace {

QList<ReportRow> issuedRows(Database &db, const ReportFilter &filter)
{
    QVariantList values { Formats::storedCheckDate(filter.from), Formats::storedCheckDate(filter.to) };
    QString draft;
    if (!filter.payer.isEmpty()) {
        draft += QStringLiteral(" and D.PayerName like ?");
        values << QStringLiteral("%") + filter.payer + QStringLiteral("%");
    }
    if (filter.category > 0) {
        draft += QStringLiteral(" and D.ExField2= ?");
        values << QString::number(filter.category);
    }
    // A draft (while in T104, or each deleted one) shows its last print, or
    // its void, which holds what that print said.
    const QString checks = QStringLiteral(
        "select coalesce(V.CheckNo, L.CheckNo) as CheckNo, coalesce(V.CheckDate, L.CheckDate) as CheckDate, "
        "coalesce(V.PayableTo, L.PayableTo) as PayableTo, coalesce(V.Amount, L.Amount) as Amount, "
        "L.PrintedAt as PrintedAt, V.VoidID is not null as Voided, K.CheckID as CheckID, K.DraftGone as DraftGone "
        "from (select CheckID, DraftGone from PrintLog union select CheckID, DraftGone from CheckVoid) K "
        "left join PrintLog L on L.LogID=(select max(M.LogID) from PrintLog M where M.CheckID=K.CheckID and "
        "M.DraftGone=K.DraftGone) "
        "left join CheckVoid V on V.CheckID=K.CheckID and V.DraftGone=K.DraftGone");
    QString sql
        = QStringLiteral("select C.* from (") + checks + QStringLiteral(") C where C.CheckDate>=? and C.CheckDate<=?");
    if (!draft.isEmpty())
        sql += QStringLiteral(" and exists (select 1 from T104 D where D.CheckID=C.CheckID and C.DraftGone=0") + draft
            + QLatin1Char(')');
    sql += QStringLiteral(" order by C.Voided, cast(C.CheckNo as integer), C.CheckNo, C.CheckDate");
    QList<ReportRow> out;
    double issued = 0;
    double voided = 0;
    // An account file that could not take the tables has issued nothing yet.
    const Rows rows = Schema::hasAddedTables(db) ? db.select(sql, values) : Rows();
    for (const Row &r : rows) {
        ReportRow row;
        row.checkNo = r.value(QStringLiteral("CheckNo"));
        row.checkDate = r.text(QStringLiteral("CheckDate"));
        row.payerName = r.text(QStringLiteral("PayableTo"));
        row.amount = r.value(QStringLiteral("Amount"));
        row.voided = r.integer(QStringLiteral("Voided")) != 0;
        row.printedAt = r.text(QStringLiteral("PrintedAt"));
        (row.voided ? voided : issued) += r.number(QStringLiteral("Amount"));
        out << row;
    }
    for (const auto &total :
        { qMakePair(QStringLiteral("Issued total:"), issued), qMakePair(QStringLiteral("Voided total:"), voided) }) {
        ReportRow row;
        row.total = true;
        row.payerName = total.first;
        // Cents, so that a sum of many amounts shows as it would add up on paper.
        row.amount = qRound64(total.second * 100) / 100.0;
        out << row;
    }
    return out;
}

} // namespace

QList<ReportRow> reportRows(const QString &file, const ReportFilter &filter)
{
    Database db(file);
    if (filter.issued)
        return issuedRows(db, filter);
    QString where = QStringLiteral(" where  CheckDate>=? and CheckDate<=?");
    QVariantList values { Formats::storedCheckDate(filter.from), Formats::storedCheckDate(filter.to) };
    if (!filter.payer.isEmpty()) {
        where += QStringLiteral(" and PayerName like ?");
        values << QStringLiteral("%") + filter.payer + QStringLiteral("%");
    }
    if (filter.category > 0) {
        where += QStringLiteral(" and ExField2= ?");
        values << QString::number(filter.category);
    }
    // A void draft says so.
    const QString voided = Schema::hasAddedTables(db)
        ? QStringLiteral("exists (select 1 from CheckVoid V where V.CheckID=T104.CheckID and V.DraftGone=0)")
        : QStringLiteral("0");
    // A union that drops duplicates would hide a payment that the total
    // counts, so every draft is kept; the total row closes the list.
    const QString sql = QStringLiteral("select 0 as TotalRow, checkNo, CheckDate, PayerName, Amount, Memo, ") + voided
        + QStringLiteral(" as Voided from T104") + where
        + QStringLiteral(" union all select 1,'','','Grand Total:',coalesce(sum(amount),0),'',0 from T104") + where
        + QStringLiteral(" order by 1, 2, 3, 4, 5, 6");
    const Rows rows = db.select(sql, values + values);
    QList<ReportRow> out;
    out.reserve(rows.size());
    for (const Row &r : rows) {
        ReportRow row;
        row.total = r.integer(QStringLiteral("TotalRow")) == 1;
        row.checkNo = r.value(QStringLiteral("checkNo"));
        row.checkDate = r.text(QStringLiteral("CheckDate"));
        row.payerName = r.text(QStringLiteral("PayerName"));
        row.amount = r.value(QStringLiteral("Amount"));
        row.memo = r.text(QStringLiteral("Memo"));
        row.voided = r.integer(QStringLiteral("Voided")) != 0;
        out << row;
    }
    return out;
}

} // namespace ReportStore
