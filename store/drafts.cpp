/*
 * Reads drafts from an account file and finds out which ids have none. Each read opens its own
 * Database on the given file and selects rows of T104 by id; readDrafts turns them into Draft
 * values through draftOf, which fills the text members from draftTextColumns and converts the four
 * remaining columns itself. Ids and sort terms become part of the statement text, so ids pass as
 * numbers and sort terms go through draftColumn and isSortOrder first.
 */
#include "store/drafts.h"

#include "core/errors.h"
#include "store/database.h"
#include "store/schema.h"

#include <QSet>

namespace {

// Reads the id as text first, so that an empty or non-numeric value raises ConvertError instead of
// passing as 0.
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
    Draft d;
    d.checkId = checkIdOf(r);
    // Writes through the member pointer, so a new text column needs only its member and its row in
    // draftTextColumns to be read; select * already fetches it.
    for (const DraftTextColumn &c : draftTextColumns())
        d.*c.member = r.text(QLatin1String(c.column));
    d.amount = r.number(QStringLiteral("Amount"));
    d.checked = r.text(QStringLiteral("checked")) == QLatin1String("1");
    d.stubId = r.integer(QStringLiteral("StubId"));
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

const QList<DraftTextColumn> &draftTextColumns()
{
    static const QList<DraftTextColumn> columns = {
        { "CheckNo", &Draft::checkNo },
        { "CheckDate", &Draft::checkDate },
        { "Memo", &Draft::memo },
        { "Note1", &Draft::note1 },
        { "Note2", &Draft::note2 },
        { "AddDate", &Draft::addDate },
        { "PayableTo", &Draft::payableTo },
        { "PayeeName", &Draft::payeeName },
        { "PayeeAddress1", &Draft::payeeAddress1 },
        { "PayeeAddress2", &Draft::payeeAddress2 },
        { "PayeeAddress3", &Draft::payeeAddress3 },
        { "ExField1", &Draft::exField1 },
        { "ExField2", &Draft::exField2 },
        { "ExField3", &Draft::exField3 },
        { "ExField4", &Draft::exField4 },
        { "PayerName", &Draft::payerName },
        { "PayerAddr1", &Draft::payerAddr1 },
        { "PayerAddr2", &Draft::payerAddr2 },
        { "PayerAddr3", &Draft::payerAddr3 },
        { "BankName", &Draft::bankName },
        { "BankInfo1", &Draft::bankInfo1 },
        { "BankInfo2", &Draft::bankInfo2 },
        { "BankInfo3", &Draft::bankInfo3 },
        { "TransitCode", &Draft::transitCode },
        { "BankRouteNo", &Draft::bankRouteNo },
        { "BankAccountNo", &Draft::bankAccountNo },
        { "BankAccountNoPre", &Draft::bankAccountNoPre },
        { "BankAccountNoPost", &Draft::bankAccountNoPost },
    };
    return columns;
}

QString draftColumn(const QString &name)
{
    // Hands back the schema's spelling, never the caller's, so what enters a statement is a name
    // from checkColumns().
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
    // Both sort terms are checked before the empty list, so a wrong one throws even when there is
    // nothing to read.
    if (column.isEmpty())
        throw QmError(QStringLiteral("Invalid sort column: %1").arg(sortField));
    if (!isSortOrder(sortOrder))
        throw QmError(QStringLiteral("Invalid sort order: %1").arg(sortOrder));
    if (checkIds.isEmpty())
        return {};
    Database db(file);
    QList<Draft> drafts;
    // The "in" test ignores repeats and unknown ids: for 3, 3, 9 with no draft 9, draft 3 comes
    // once.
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
    // With 7, 5, 7, 2 asked for and only 5 stored, the result is 7, 2: the second test drops the
    // repeat and the loop keeps the caller's order.
    QList<qint64> missing;
    for (qint64 id : checkIds) {
        if (!found.contains(id) && !missing.contains(id))
            missing << id;
    }
    return missing;
}
