#include "store/drafts.h"

#include "core/errors.h"
#include "store/database.h"
#include "store/schema.h"

#include <QSet>

namespace {

qint64 checkIdOf(const Row &r)
{
    const QString t = r.text(QStringLiteral("CheckID"));
    bool ok = false;
    const qint64 id = t.toLongLong(&ok);
    if (!ok)
        throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(t));
    return id;
}

Draft draftOf(const Row &r)
{
    const auto text = [&r](const char *column) { return r.text(QString::fromLatin1(column)); };
    Draft d;
    d.checkId = checkIdOf(r);
    d.checkNo = text("CheckNo");
    d.checkDate = text("CheckDate");
    d.amount = r.number(QStringLiteral("Amount"));
    d.memo = text("Memo");
    d.note1 = text("Note1");
    d.note2 = text("Note2");
    d.addDate = text("AddDate");
    d.payableTo = text("PayableTo");
    d.payeeName = text("PayeeName");
    d.payeeAddress1 = text("PayeeAddress1");
    d.payeeAddress2 = text("PayeeAddress2");
    d.payeeAddress3 = text("PayeeAddress3");
    d.exField1 = text("ExField1");
    d.exField2 = text("ExField2");
    d.exField3 = text("ExField3");
    d.exField4 = text("ExField4");
    d.checked = text("checked") == QLatin1String("1");
    d.stubId = r.integer(QStringLiteral("StubId"));
    d.payerName = text("PayerName");
    d.payerAddr1 = text("PayerAddr1");
    d.payerAddr2 = text("PayerAddr2");
    d.payerAddr3 = text("PayerAddr3");
    d.bankName = text("BankName");
    d.bankInfo1 = text("BankInfo1");
    d.bankInfo2 = text("BankInfo2");
    d.bankInfo3 = text("BankInfo3");
    d.transitCode = text("TransitCode");
    d.bankRouteNo = text("BankRouteNo");
    d.bankAccountNo = text("BankAccountNo");
    d.bankAccountNoPre = text("BankAccountNoPre");
    d.bankAccountNoPost = text("BankAccountNoPost");
    return d;
}

// "1,2,3": the ids are numbers, so they go into the statement as they are
// (a long selection would exceed SQLite's limit of bound values).
QString idList(const QList<qint64> &ids)
{
    QStringList texts;
    texts.reserve(ids.size());
    for (qint64 id : ids)
        texts << QString::number(id);
    return texts.join(QLatin1Char(','));
}

} // namespace

QString draftColumn(const QString &name)
{
    for (const QString &c : Schema::checkColumns()) {
        if (c.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return QString();
}

bool isSortOrder(const QString &order)
{
    return order.compare(QLatin1String("asc"), Qt::CaseInsensitive) == 0
        || order.compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
}

QList<Draft> readDrafts(
    const QString &file, const QList<qint64> &checkIds, const QString &sortField, const QString &sortOrder)
{
    // The column and the direction become part of the statement, so only
    // known names get there.
    const QString column = draftColumn(sortField);
    if (column.isEmpty())
        throw QmError(QStringLiteral("Invalid sort column: %1").arg(sortField));
    if (!isSortOrder(sortOrder))
        throw QmError(QStringLiteral("Invalid sort order: %1").arg(sortOrder));
    if (checkIds.isEmpty())
        return {};
    Database db(file);
    QList<Draft> drafts;
    const Rows rows = db.select(QStringLiteral("select * from T104 where CheckID in (%1) order by %2 %3")
                                    .arg(idList(checkIds), column, sortOrder.toLower()));
    drafts.reserve(rows.size());
    for (const Row &r : rows)
        drafts << draftOf(r);
    return drafts;
}

QList<qint64> missingCheckIds(const QString &file, const QList<qint64> &checkIds)
{
    if (checkIds.isEmpty())
        return {};
    Database db(file);
    QSet<qint64> found;
    for (const Row &r :
        db.select(QStringLiteral("select CheckID from T104 where CheckID in (%1)").arg(idList(checkIds))))
        found.insert(checkIdOf(r));
    QList<qint64> missing;
    for (qint64 id : checkIds) {
        if (!found.contains(id) && !missing.contains(id))
            missing << id;
    }
    return missing;
}
