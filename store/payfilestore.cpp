/*
 * Picks the issued and voided checks to report to the bank, remembers which of them have been
 * sent, and keeps the named templates. scan runs the query of selectionSql and hands out records
 * that carry the rowid of their source row; markSent takes those rowids back and copies the rows
 * into PayFileSent, where the next selection finds them. Both work on the caller's Database, and
 * rowids stay meaningful only if the two calls share one transaction. The template functions open
 * the file themselves and match names without regard to case.
 */
#include "store/payfilestore.h"

#include "core/errors.h"
#include "core/formats.h"
#include "store/database.h"
#include "store/schema.h"
#include "store/sqlitestatement.h"

#include <algorithm>

namespace PayFileStore {

// Joins issues from PrintLog with voids from CheckVoid; ?1 and ?2 are the inclusive date bounds of
// both halves. An issue is the last print of its draft, chosen before the dates are looked at, so
// an earlier print in range doesn't stand in for a later one outside it. A voided draft gives no
// issue. An issue counts as sent only with the same amount: sent at 12.34 (1234 cents) and
// reprinted at 15.00 (1500), it is selected again. A void is matched without its amount.
QString selectionSql(bool includeSent)
{
    // An issue's amount is compared in cents: the log holds two-decimal values.
    QString sql = QStringLiteral(
        "select Kind, CheckID, CheckNo, Amount, PayableTo, CheckDate, RoutingNo, AccountNo, Sent, Source from ("
        "select 'I' as Kind, L.CheckID, L.CheckNo, L.Amount, L.PayableTo, L.CheckDate, L.RoutingNo, L.AccountNo, "
        "exists (select 1 from PayFileSent S where S.AccountNo=L.AccountNo and S.CheckNo=L.CheckNo and S.Kind='I' "
        "and S.RoutingNo=L.RoutingNo and S.AmountCents=cast(round(L.Amount*100) as integer)) as Sent, "
        "L.rowid as Source from PrintLog L where L.CheckDate>=?1 and L.CheckDate<=?2 "
        "and L.LogID=(select max(M.LogID) from PrintLog M where M.CheckID=L.CheckID and M.DraftGone=L.DraftGone) "
        "and not exists (select 1 from CheckVoid V where V.CheckID=L.CheckID and V.DraftGone=L.DraftGone) "
        "union all "
        "select 'V', V.CheckID, V.CheckNo, V.Amount, V.PayableTo, V.CheckDate, V.RoutingNo, V.AccountNo, "
        "exists (select 1 from PayFileSent S where S.AccountNo=V.AccountNo and S.CheckNo=V.CheckNo and S.Kind='V' "
        "and S.RoutingNo=V.RoutingNo), V.rowid "
        "from CheckVoid V where V.CheckDate>=?1 and V.CheckDate<=?2)");
    if (!includeSent)
        sql += QStringLiteral(" where Sent=0");
    // The cast puts check 9 before 10; the text then separates numbers such as "007" and "7", and
    // Kind puts an issue before a void of the same number.
    sql += QStringLiteral(" order by RoutingNo, AccountNo, cast(CheckNo as integer), CheckNo, Kind");
    return sql;
}

void scan(Database &db, const QDate &from, const QDate &to, bool includeSent,
    const std::function<void(const PayFileRecord &)> &each)
{
    if (!Schema::hasAddedTables(db))
        return;
    // One record is refilled for each row, so the callback must copy what it wants to keep.
    PayFileRecord r;
    // The bounds are compared as text, which works because dates stored as YYYYMMDD sort in
    // calendar order.
    db.scan(selectionSql(includeSent), { Formats::storedCheckDate(from), Formats::storedCheckDate(to) },
        [&](const Cursor &c) {
            r.isVoid = c.bytes(0) == "V";
            r.checkId = c.integer(1);
            r.checkNo = c.text(2);
            r.amount = c.number(3);
            r.payableTo = c.text(4);
            r.checkDate = c.text(5);
            r.routingNo = c.text(6);
            r.accountNo = c.text(7);
            r.sent = c.integer(8) != 0;
            r.row = c.integer(9);
            each(r);
        });
}

// Opens no transaction of its own; the caller must hold one and commit it.
void markSent(Database &db, const QList<PayFileSource> &sources, const QString &fileName, const QDateTime &when)
{
    Schema::ensureAddedTables(db);
    // Each mark is copied from the row its record was read from, in the same
    // transaction: what is marked is what the file holds. The rows go over as
    // one JSON list per table, so that each table takes a single statement.
    QByteArray rows[2] = { QByteArray("["), QByteArray("[") };
    // Issue 3, void 8 and issue 5 become "[3,5" and "[8"; the closing bracket is added below. A
    // size above 1 means that a number is already there and a comma is due.
    for (const PayFileSource &source : sources) {
        QByteArray &list = rows[source.isVoid ? 1 : 0];
        if (list.size() > 1)
            list += ',';
        list += QByteArray::number(source.row);
    }
    // The cents must be rounded exactly as in selectionSql, or a marked issue would not be
    // recognised as sent. A rowid listed twice still gives one mark, since it is just tested with
    // "in".
    const QString sql = QStringLiteral(
        "insert into PayFileSent (Kind, CheckID, CheckNo, AmountCents, RoutingNo, AccountNo, CheckDate, FileName, "
        "SentAt) "
        "select '%1', CheckID, CheckNo, cast(round(Amount*100) as integer), RoutingNo, AccountNo, CheckDate, ?1, ?2 "
        "from %2 where rowid in (select value from json_each(?3))");
    const QString at = Formats::storedAddDate(when);
    for (int kind = 0; kind < 2; ++kind) {
        // Nothing but the opening bracket: there are no records of this kind.
        if (rows[kind].size() == 1)
            continue;
        rows[kind] += ']';
        SqliteStatement insert(db,
            kind == 0 ? sql.arg(QStringLiteral("I"), QStringLiteral("PrintLog"))
                      : sql.arg(QStringLiteral("V"), QStringLiteral("CheckVoid")));
        insert.bindText(0, fileName);
        insert.bindText(1, at);
        insert.bindText(2, QString::fromLatin1(rows[kind]));
        insert.execute();
    }
}

QStringList templateNames(const QString &file)
{
    Database db(file);
    QStringList names;
    if (!Schema::hasAddedTables(db))
        return names;
    for (const Row &r : db.select(QStringLiteral("select Name from PayFileTemplate")))
        names << r.text(QStringLiteral("Name"));
    std::sort(names.begin(), names.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

// Gives an empty array, not an exception, when the file has no template table or no template of
// that name.
QByteArray loadTemplate(const QString &file, const QString &name)
{
    Database db(file);
    if (!Schema::hasAddedTables(db))
        return QByteArray();
    const Rows rows
        = db.select(QStringLiteral("select Definition from PayFileTemplate where Name=? collate nocase"), { name });
    return rows.isEmpty() ? QByteArray() : rows.first().text(QStringLiteral("Definition")).toUtf8();
}

namespace {
// Deletes and inserts instead of updating, so the name takes its new spelling: replacing "Bank"
// with "bank" leaves one row, "bank". Callers wrap it in a transaction, without which a failed
// insert would lose the old template.
void store(Database &db, const QString &name, const QByteArray &definition, bool replace)
{
    const bool exists
        = !db.select(QStringLiteral("select Name from PayFileTemplate where Name=? collate nocase"), { name })
               .isEmpty();
    if (exists && !replace)
        throw QmError(QStringLiteral("A template named \"%1\" exists already.").arg(name));
    db.exec(QStringLiteral("delete from PayFileTemplate where Name=? collate nocase"), { name });
    db.exec(QStringLiteral("insert into PayFileTemplate (Name, Definition) values (?,?)"),
        { name, QString::fromUtf8(definition) });
}
} // namespace

void saveTemplate(const QString &file, const QString &name, const QByteArray &definition, bool replace)
{
    Database db(file);
    Database::Transaction tx(db);
    Schema::ensureAddedTables(db);
    store(db, name, definition, replace);
    tx.commit();
}

// Saves an edited template, possibly under a new name. From "Main" to "main" is no rename, and
// store replaces the row. From "Main" to "Backup" the old row is deleted first and store may not
// replace: if "Backup" exists it throws before the commit, and "Main" is kept.
void replaceTemplate(const QString &file, const QString &oldName, const QString &name, const QByteArray &definition)
{
    Database db(file);
    Database::Transaction tx(db);
    Schema::ensureAddedTables(db);
    const bool renamed = oldName.compare(name, Qt::CaseInsensitive) != 0;
    if (renamed)
        db.exec(QStringLiteral("delete from PayFileTemplate where Name=? collate nocase"), { oldName });
    store(db, name, definition, !renamed);
    tx.commit();
}

// False means that nothing was deleted, whether the table or the name was absent.
bool removeTemplate(const QString &file, const QString &name)
{
    Database db(file);
    if (!Schema::hasAddedTables(db))
        return false;
    return db.exec(QStringLiteral("delete from PayFileTemplate where Name=? collate nocase"), { name }) > 0;
}

} // namespace PayFileStore
