/*
 * Writes print runs to PrintLog and voids to CheckVoid, and reads back from the two what has
 * happened to a draft of T104. A row with DraftGone 0 belongs to the draft that now has its
 * CheckID; detachDeleted gives the rows of deleted drafts a higher number, which is why the
 * queries here filter on 0. logPrint, voidChecks and unvoidChecks open their own transaction,
 * create the tables if needed, read, write and then commit, so an exception or early return on the
 * way stores nothing. The states functions create no tables and return an empty result when they
 * are absent.
 */
#include "store/issuedchecks.h"

#include "core/errors.h"
#include "core/formats.h"
#include "store/database.h"
#include "store/schema.h"
#include "store/sqlitestatement.h"

#include <QSet>

namespace IssuedChecks {

namespace {

// SQLite limits the marks of one statement; long lists go in parts.
constexpr int kChunk = 500;

// Calls each with at most kChunk ids at a time, already as variants to bind: 1200 ids give parts
// of 500, 500 and 200. An empty list makes no call, so no query with an empty "in ()" is built.
template<typename F> void inChunks(const QList<qint64> &ids, F &&each)
{
    for (qsizetype i = 0; i < ids.size(); i += kChunk) {
        QVariantList part;
        for (qint64 id : ids.mid(i, kChunk))
            part << id;
        each(part);
    }
}

// Drops repeats and keeps the order of first appearance: 7, 3, 7 becomes 7, 3. Without it a
// repeated id could fall into two chunks, and voidChecks, which reads the known voids before it
// inserts, would void the same draft twice.
QList<qint64> distinct(const QList<qint64> &ids)
{
    QList<qint64> out;
    QSet<qint64> seen;
    for (qint64 id : ids) {
        if (!seen.contains(id)) {
            seen.insert(id);
            out << id;
        }
    }
    return out;
}

// Takes the highest number in use plus one; coalesce makes that 1 for an empty table. The result
// holds just as long as no one else inserts, so call it inside the transaction that uses the
// number. Column and table go into the SQL as text and must be fixed names.
qint64 nextId(Database &db, const char *column, const char *table)
{
    const Rows r = db.select(QStringLiteral("select coalesce(max(%1),0)+1 as Next from %2")
                                 .arg(QLatin1String(column), QLatin1String(table)));
    return r.first().value(QStringLiteral("Next")).toLongLong();
}

// The drafts' own values as they would print, by CheckID; throws QmError
// naming the ids that have no draft.
QHash<qint64, IssuedCheck> draftValues(Database &db, const QList<qint64> &ids)
{
    QHash<qint64, IssuedCheck> found;
    inChunks(ids, [&](const QVariantList &part) {
        const Rows rows = db.select(
            QStringLiteral("select CheckID, CheckNo, Amount, PayableTo, CheckDate, BankRouteNo, BankAccountNoPre, "
                           "BankAccountNo, BankAccountNoPost from T104 where CheckID in (")
                + Database::marks(int(part.size())) + QLatin1Char(')'),
            part);
        for (const Row &r : rows) {
            const qint64 id = r.value(QStringLiteral("CheckID")).toLongLong();
            // If T104 has several rows with one CheckID, the first one read supplies the values.
            if (found.contains(id))
                continue;
            IssuedCheck c;
            c.checkId = id;
            c.checkNo = r.text(QStringLiteral("CheckNo"));
            // The amount goes through its printed form and back, so that a never printed draft is
            // voided with the same two-decimal value a print would have logged.
            c.amount = Formats::amount(r.number(QStringLiteral("Amount"))).toDouble();
            c.payableTo = r.text(QStringLiteral("PayableTo"));
            c.checkDate = r.text(QStringLiteral("CheckDate"));
            c.routingNo = r.text(QStringLiteral("BankRouteNo"));
            c.accountNo = r.text(QStringLiteral("BankAccountNoPre")) + r.text(QStringLiteral("BankAccountNo"))
                + r.text(QStringLiteral("BankAccountNoPost"));
            found.insert(id, c);
        }
    });
    // Gathered after the last chunk, so that the message names the missing ids of the whole list
    // and not just those of one part.
    QStringList missing;
    for (qint64 id : ids) {
        if (!found.contains(id))
            missing << QString::number(id);
    }
    if (!missing.isEmpty())
        throw QmError(QStringLiteral("No draft has the CheckID %1; nothing was changed.")
                          .arg(missing.join(QStringLiteral(", "))));
    return found;
}

// Creates an empty state on first use. The two queries of readStates thus fill the same entry, and
// a draft that was voided without being printed gets one with lastPrinted empty.
IssueState &stateOf(QHash<qint64, IssueState> &states, const Row &r)
{
    return states[r.value(QStringLiteral("CheckID")).toLongLong()];
}

// Adds the print and void states to out. The text in where is appended to both queries, so it must
// be empty or begin with " and ", and may name only columns that both tables have; values fills
// its marks in each of them.
void readStates(Database &db, const QString &where, const QVariantList &values, QHash<qint64, IssueState> &out)
{
    // The latest print of each draft (SQLite takes the other columns from the row with the max).
    for (const Row &r :
        db.select(QStringLiteral("select CheckID, PrintedAt, max(LogID) from PrintLog where DraftGone=0") + where
                + QStringLiteral(" group by CheckID"),
            values))
        stateOf(out, r).lastPrinted = r.text(QStringLiteral("PrintedAt"));
    for (const Row &r : db.select(
             QStringLiteral("select CheckID, VoidedAt, Reason from CheckVoid where DraftGone=0") + where, values)) {
        IssueState &s = stateOf(out, r);
        s.voided = true;
        s.voidedAt = r.text(QStringLiteral("VoidedAt"));
        s.reason = r.text(QStringLiteral("Reason"));
    }
}

} // namespace

// Logs the checks as the caller passes them, without rereading T104, so the log keeps what was
// printed even if the draft is edited later. The drafts printed earlier are looked up before the
// first insert: a draft that appears twice in its first run gets two rows, both with Reprint 0.
qint64 logPrint(
    const QString &file, const QList<IssuedCheck> &checks, const QString &destination, const QDateTime &when)
{
    // Returns before the file is opened. Batches are numbered from 1, so 0 can't be mistaken for
    // one.
    if (checks.isEmpty())
        return 0;
    Database db(file);
    Database::Transaction tx(db);
    Schema::ensureAddedTables(db);
    const qint64 batch = nextId(db, "BatchID", "PrintLog");
    // Must keep rising from row to row, because the latest print of a draft is found by its
    // highest LogID and not by PrintedAt, which is the same for a whole run.
    qint64 logId = nextId(db, "LogID", "PrintLog");
    QSet<qint64> before;
    QList<qint64> ids;
    for (const IssuedCheck &c : checks)
        ids << c.checkId;
    inChunks(distinct(ids), [&](const QVariantList &part) {
        for (const Row &r : db.select(QStringLiteral("select distinct CheckID from PrintLog where DraftGone=0 and "
                                                     "CheckID in (")
                     + Database::marks(int(part.size())) + QLatin1Char(')'),
                 part))
            before.insert(r.value(QStringLiteral("CheckID")).toLongLong());
    });
    // Prepared once: a print run may hold thousands of checks.
    SqliteStatement insert(db,
        Database::insertStatement(QStringLiteral("PrintLog"),
            { QStringLiteral("LogID"), QStringLiteral("BatchID"), QStringLiteral("CheckID"), QStringLiteral("CheckNo"),
                QStringLiteral("Amount"), QStringLiteral("PayableTo"), QStringLiteral("CheckDate"),
                QStringLiteral("RoutingNo"), QStringLiteral("AccountNo"), QStringLiteral("PrintedAt"),
                QStringLiteral("Destination"), QStringLiteral("Reprint"), QStringLiteral("DraftGone") }));
    const QString at = Formats::storedAddDate(when);
    for (const IssuedCheck &c : checks) {
        // The positions follow the column list given to insertStatement, 0 for LogID to 12 for
        // DraftGone; a change to one needs the same change to the other.
        insert.bindInteger(0, logId++);
        insert.bindInteger(1, batch);
        insert.bindInteger(2, c.checkId);
        insert.bindText(3, c.checkNo);
        insert.bindReal(4, c.amount);
        insert.bindText(5, c.payableTo);
        insert.bindText(6, c.checkDate);
        insert.bindText(7, c.routingNo);
        insert.bindText(8, c.accountNo);
        insert.bindText(9, at);
        insert.bindText(10, destination);
        insert.bindInteger(11, before.contains(c.checkId) ? 1 : 0);
        insert.bindInteger(12, 0);
        insert.execute();
    }
    tx.commit();
    return batch;
}

// With no condition added, readStates covers the whole of both tables except the rows of deleted
// drafts.
QHash<qint64, IssueState> states(Database &db)
{
    QHash<qint64, IssueState> out;
    if (Schema::hasAddedTables(db))
        readStates(db, QString(), {}, out);
    return out;
}

// Asking for a draft that was neither printed nor voided leaves it out of the result, so look ids
// up with a default.
QHash<qint64, IssueState> states(const QString &file, const QList<qint64> &checkIds)
{
    QHash<qint64, IssueState> out;
    Database db(file);
    if (!Schema::hasAddedTables(db))
        return out;
    inChunks(distinct(checkIds), [&](const QVariantList &part) {
        readStates(
            db, QStringLiteral(" and CheckID in (") + Database::marks(int(part.size())) + QLatin1Char(')'), part, out);
    });
    return out;
}

// Builds the values to keep in two layers, first the draft's own and then its last print over
// them, and inserts one row per draft not yet void. The existing voids are read inside the same
// transaction, which keeps a draft to one void row with DraftGone 0.
VoidOutcome voidChecks(const QString &file, const QList<qint64> &checkIds, const QString &reason, const QDateTime &when)
{
    const QList<qint64> ids = distinct(checkIds);
    VoidOutcome outcome;
    Database db(file);
    Database::Transaction tx(db);
    Schema::ensureAddedTables(db);
    // Throws for an id without a draft before any void is written. It also guarantees an entry for
    // each id, which the lookups by [] below rely on.
    QHash<qint64, IssuedCheck> values = draftValues(db, ids);
    QHash<qint64, IssueState> known;
    inChunks(ids, [&](const QVariantList &part) {
        readStates(db, QStringLiteral(" and CheckID in (") + Database::marks(int(part.size())) + QLatin1Char(')'), part,
            known);
        // What the bank has been or would be told: the last print.
        for (const Row &r :
            db.select(QStringLiteral("select CheckID, CheckNo, Amount, PayableTo, CheckDate, RoutingNo, AccountNo, "
                                     "max(LogID) from PrintLog where DraftGone=0 and CheckID in (")
                    + Database::marks(int(part.size())) + QStringLiteral(") group by CheckID"),
                part)) {
            // Overwrites the draft's values with the logged ones. If a draft was printed for 50.00
            // and then edited to 60.00, the void carries 50.00.
            IssuedCheck &c = values[r.value(QStringLiteral("CheckID")).toLongLong()];
            c.checkNo = r.text(QStringLiteral("CheckNo"));
            c.amount = r.number(QStringLiteral("Amount"));
            c.payableTo = r.text(QStringLiteral("PayableTo"));
            c.checkDate = r.text(QStringLiteral("CheckDate"));
            c.routingNo = r.text(QStringLiteral("RoutingNo"));
            c.accountNo = r.text(QStringLiteral("AccountNo"));
        }
    });
    qint64 voidId = nextId(db, "VoidID", "CheckVoid");
    const QString insert = Database::insertStatement(QStringLiteral("CheckVoid"),
        { QStringLiteral("VoidID"), QStringLiteral("CheckID"), QStringLiteral("CheckNo"), QStringLiteral("Amount"),
            QStringLiteral("PayableTo"), QStringLiteral("CheckDate"), QStringLiteral("RoutingNo"),
            QStringLiteral("AccountNo"), QStringLiteral("VoidedAt"), QStringLiteral("Reason"),
            QStringLiteral("DraftGone") });
    const QString at = Formats::storedAddDate(when);
    for (qint64 id : ids) {
        // A draft without a state yields a default one here, with voided false. An existing void
        // keeps its first time and reason, and uses up no VoidID.
        if (known.value(id).voided) {
            outcome.alreadyVoid << id;
            continue;
        }
        const IssuedCheck &c = values[id];
        db.exec(insert,
            { voidId++, id, c.checkNo, c.amount, c.payableTo, c.checkDate, c.routingNo, c.accountNo, at, reason, 0 });
        outcome.voided << id;
    }
    tx.commit();
    return outcome;
}

// Checks everything before deleting anything: the drafts must exist, then the ids are sorted into
// void, not void and already sent, and only when none was sent are the void rows removed.
UnvoidOutcome unvoidChecks(const QString &file, const QList<qint64> &checkIds)
{
    const QList<qint64> ids = distinct(checkIds);
    UnvoidOutcome outcome;
    Database db(file);
    Database::Transaction tx(db);
    Schema::ensureAddedTables(db);
    // Called for its exception alone; the values aren't needed.
    draftValues(db, ids);
    QList<qint64> voided;
    inChunks(ids, [&](const QVariantList &part) {
        const QString in = Database::marks(int(part.size()));
        QSet<qint64> here;
        for (const Row &r : db.select(
                 QStringLiteral("select CheckID from CheckVoid where DraftGone=0 and CheckID in (") + in + ')', part))
            here.insert(r.value(QStringLiteral("CheckID")).toLongLong());
        // A void the bank has been sent stays: the bank would refuse the check.
        for (const Row &r : db.select(
                 QStringLiteral("select V.CheckID, V.CheckNo, S.FileName, S.SentAt from CheckVoid V join PayFileSent S "
                                "on S.Kind='V' and S.RoutingNo=V.RoutingNo and S.AccountNo=V.AccountNo and "
                                "S.CheckNo=V.CheckNo where V.DraftGone=0 and V.CheckID in (")
                     + in + QStringLiteral(") order by S.SentAt"),
                 part)) {
            const qint64 id = r.value(QStringLiteral("CheckID")).toLongLong();
            // A void sent in several files comes back once per file. Since the rows are ordered by
            // SentAt, the one kept names the earliest file.
            bool listed = false;
            for (const SentVoid &s : std::as_const(outcome.refused))
                listed = listed || s.checkId == id;
            if (!listed)
                outcome.refused << SentVoid { id, r.text(QStringLiteral("CheckNo")), r.text(QStringLiteral("FileName")),
                    r.text(QStringLiteral("SentAt")) };
        }
        for (const QVariant &v : part) {
            const qint64 id = v.toLongLong();
            if (here.contains(id))
                voided << id;
            else
                outcome.notVoid << id;
        }
    });
    // One sent void holds back the whole call. With drafts 4 and 5 both void and 5 sent, refused
    // names 5, unvoided stays empty and 4 remains void. notVoid is filled even then.
    if (!outcome.refused.isEmpty())
        return outcome;
    inChunks(voided, [&](const QVariantList &part) {
        db.exec(QStringLiteral("delete from CheckVoid where DraftGone=0 and CheckID in (")
                + Database::marks(int(part.size())) + QLatin1Char(')'),
            part);
    });
    outcome.unvoided = voided;
    tx.commit();
    return outcome;
}

// Relies on the caller's transaction, so that the drafts and their log rows change together.
// Skipping it would let a new draft with a reused CheckID appear as printed or void.
void detachDeleted(Database &db, const QVariantList &checkIds)
{
    if (checkIds.isEmpty() || !Schema::hasAddedTables(db))
        return;
    // One number for the drafts deleted together; their CheckIDs tell them apart.
    const qint64 gone = db.select(QStringLiteral("select max(coalesce((select max(DraftGone) from PrintLog),0), "
                                                 "coalesce((select max(DraftGone) from CheckVoid),0))+1 as Gone"))
                            .first()
                            .value(QStringLiteral("Gone"))
                            .toLongLong();
    // The number is the highest DraftGone of both tables plus one: with 3 in PrintLog and 5 in
    // CheckVoid it is 6. Both tables get the same one, because a print and its void are matched by
    // CheckID and DraftGone together. Rows set apart earlier no longer have 0 and keep their
    // number.
    for (qsizetype i = 0; i < checkIds.size(); i += kChunk) {
        const QVariantList part = checkIds.mid(i, kChunk);
        const QString in = Database::marks(int(part.size()));
        for (const char *table : { "PrintLog", "CheckVoid" }) {
            db.exec(QStringLiteral("update %1 set DraftGone=? where DraftGone=0 and CheckID in (%2)")
                        .arg(QLatin1String(table), in),
                QVariantList { gone } + part);
        }
    }
}

// Reads just the first ten characters, so the time of day is dropped. Text that is shorter or
// doesn't begin with a valid date is returned unchanged rather than blanked.
QString shownDay(const QString &stored)
{
    if (stored.size() < 10)
        return stored;
    const QDate day = QDate::fromString(stored.left(10), QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? Formats::shortDate(day) : stored;
}

} // namespace IssuedChecks
