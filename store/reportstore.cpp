#include "store/reportstore.h"

#include "core/formats.h"
#include "store/database.h"
#include "store/schema.h"

namespace ReportStore {

namespace {

// A LIKE pattern (with escape character '\') that matches texts containing `text`.
QString containsPattern(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// The payer and category conditions on the drafts' columns, named with prefix.
QString draftConditions(const ReportFilter &filter, const QString &prefix, QVariantList &values)
{
    QString conditions;
    if (!filter.payer.isEmpty()) {
        conditions += QStringLiteral(" and %1PayerName like ? escape '\\'").arg(prefix);
        values << containsPattern(filter.payer);
    }
    if (filter.category > 0) {
        conditions += QStringLiteral(" and %1ExField2= ?").arg(prefix);
        values << QString::number(filter.category);
    }
    return conditions;
}

void scanIssuedRows(Database &db, const ReportFilter &filter, const std::function<void(const ReportRow &)> &row)
{
    QVariantList values { Formats::storedCheckDate(filter.from), Formats::storedCheckDate(filter.to) };
    const QString draft = draftConditions(filter, QStringLiteral("D."), values);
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
    QString sql = QStringLiteral("select C.CheckNo, C.CheckDate, C.PayableTo, C.Amount, C.PrintedAt, C.Voided from (")
        + checks + QStringLiteral(") C where C.CheckDate>=? and C.CheckDate<=?");
    if (!draft.isEmpty())
        sql += QStringLiteral(" and exists (select 1 from T104 D where D.CheckID=C.CheckID and C.DraftGone=0") + draft
            + QLatin1Char(')');
    sql += QStringLiteral(" order by C.Voided, cast(C.CheckNo as integer), C.CheckNo, C.CheckDate");
    double issued = 0;
    double voided = 0;
    // An account file that could not take the tables has issued nothing yet.
    if (Schema::hasAddedTables(db)) {
        ReportRow r;
        db.scan(sql, values, [&](const Cursor &c) {
            r.checkNo = c.value(0);
            r.checkDate = c.text(1);
            r.payerName = c.text(2);
            r.amount = c.value(3);
            r.printedAt = c.text(4);
            r.voided = c.integer(5) != 0;
            (r.voided ? voided : issued) += c.number(3);
            row(r);
        });
    }
    for (const auto &total :
        { qMakePair(QStringLiteral("Issued total:"), issued), qMakePair(QStringLiteral("Voided total:"), voided) }) {
        ReportRow r;
        r.total = true;
        r.payerName = total.first;
        // Cents, so that a sum of many amounts shows as it would add up on paper.
        r.amount = qRound64(total.second * 100) / 100.0;
        row(r);
    }
}

} // namespace

void scanReportRows(const QString &file, const ReportFilter &filter, const std::function<void(const ReportRow &)> &row)
{
    Database db(file);
    if (filter.issued)
        return scanIssuedRows(db, filter, row);
    QVariantList values { Formats::storedCheckDate(filter.from), Formats::storedCheckDate(filter.to) };
    const QString where
        = QStringLiteral(" where  CheckDate>=? and CheckDate<=?") + draftConditions(filter, QString(), values);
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
    ReportRow r;
    db.scan(sql, values + values, [&](const Cursor &c) {
        r.total = c.integer(0) == 1;
        r.checkNo = c.value(1);
        r.checkDate = c.text(2);
        r.payerName = c.text(3);
        r.amount = c.value(4);
        r.memo = c.text(5);
        r.voided = c.integer(6) != 0;
        row(r);
    });
}

} // namespace ReportStore
