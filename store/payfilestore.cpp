#include "store/payfilestore.h"

#include "core/errors.h"
#include "core/formats.h"
#include "store/database.h"
#include "store/schema.h"
#include "store/sqlitestatement.h"

#include <QLocale>

#include <algorithm>

namespace PayFileStore {

QString selectionSql(bool includeSent)
{
    // An issue's amount is compared in cents: the log holds two-decimal values.
    QString sql = QStringLiteral(
        "select Kind, CheckID, CheckNo, Amount, PayableTo, CheckDate, RoutingNo, AccountNo, Sent from ("
        "select 'I' as Kind, L.CheckID, L.CheckNo, L.Amount, L.PayableTo, L.CheckDate, L.RoutingNo, L.AccountNo, "
        "exists (select 1 from PayFileSent S where S.AccountNo=L.AccountNo and S.CheckNo=L.CheckNo and S.Kind='I' "
        "and S.RoutingNo=L.RoutingNo and S.AmountCents=cast(round(L.Amount*100) as integer)) as Sent "
        "from PrintLog L where L.CheckDate>=?1 and L.CheckDate<=?2 "
        "and L.LogID=(select max(M.LogID) from PrintLog M where M.CheckID=L.CheckID and M.DraftGone=L.DraftGone) "
        "and not exists (select 1 from CheckVoid V where V.CheckID=L.CheckID and V.DraftGone=L.DraftGone) "
        "union all "
        "select 'V', V.CheckID, V.CheckNo, V.Amount, V.PayableTo, V.CheckDate, V.RoutingNo, V.AccountNo, "
        "exists (select 1 from PayFileSent S where S.AccountNo=V.AccountNo and S.CheckNo=V.CheckNo and S.Kind='V' "
        "and S.RoutingNo=V.RoutingNo) "
        "from CheckVoid V where V.CheckDate>=?1 and V.CheckDate<=?2)");
    if (!includeSent)
        sql += QStringLiteral(" where Sent=0");
    sql += QStringLiteral(" order by RoutingNo, AccountNo, cast(CheckNo as integer), CheckNo, Kind");
    return sql;
}

void scan(Database &db, const QDate &from, const QDate &to, bool includeSent,
    const std::function<void(const PayFileRecord &)> &each)
{
    if (!Schema::hasAddedTables(db))
        return;
    PayFileRecord r;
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
            each(r);
        });
}

void markSent(Database &db, const QList<PayFileRecord> &records, const QString &fileName, const QDateTime &when)
{
    Schema::ensureAddedTables(db);
    SqliteStatement insert(db,
        Database::insertStatement(QStringLiteral("PayFileSent"),
            { QStringLiteral("Kind"), QStringLiteral("CheckID"), QStringLiteral("CheckNo"),
                QStringLiteral("AmountCents"), QStringLiteral("RoutingNo"), QStringLiteral("AccountNo"),
                QStringLiteral("CheckDate"), QStringLiteral("FileName"), QStringLiteral("SentAt") }));
    const QString at = QLocale::c().toString(when, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QString issue = QStringLiteral("I");
    const QString voided = QStringLiteral("V");
    for (const PayFileRecord &r : records) {
        insert.bindText(0, r.isVoid ? voided : issue);
        insert.bindInteger(1, r.checkId);
        insert.bindText(2, r.checkNo);
        insert.bindInteger(3, qRound64(r.amount * 100));
        insert.bindText(4, r.routingNo);
        insert.bindText(5, r.accountNo);
        insert.bindText(6, r.checkDate);
        insert.bindText(7, fileName);
        insert.bindText(8, at);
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

bool removeTemplate(const QString &file, const QString &name)
{
    Database db(file);
    if (!Schema::hasAddedTables(db))
        return false;
    return db.exec(QStringLiteral("delete from PayFileTemplate where Name=? collate nocase"), { name }) > 0;
}

} // namespace PayFileStore
