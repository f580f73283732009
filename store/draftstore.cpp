/*
 * Loads one draft for the check editor and saves one with its address book entries. save() chooses
 * between two paths: an update in a transaction opened here, or an insert run as a callback inside
 * the transaction of TDataModule1::FetchMaxCheckNo. Both paths take their columns from
 * insertColumns and call fileBooks on the same connection as the draft, so draft, payee and payer
 * are stored together or not at all.
 */
#include "store/draftstore.h"

#include "core/formats.h"
#include "store/addressbooks.h"
#include "store/database.h"
#include "store/datamodule.h"

#include <QStringList>
#include <QVariantList>

namespace {

using Column = std::pair<const char *, QVariant>;

// The columns a save writes, in the order of the insert; the update names
// the same columns with the account number last.
QList<Column> insertColumns(const Draft &d)
{
    // ExField1, ExField3, ExField4 and StubId are not in the list, so an update leaves their
    // stored values alone; checked is written as 0 by an update too.
    return {
        { "CheckNo", d.checkNo },
        { "PayableTo", d.payableTo },
        { "CheckDate", d.checkDate },
        { "Amount", d.amount },
        { "Memo", d.memo },
        { "Note1", d.note1 },
        { "Note2", d.note2 },
        { "AddDate", d.addDate },
        { "PayeeName", d.payeeName },
        { "PayeeAddress1", d.payeeAddress1 },
        { "PayeeAddress2", d.payeeAddress2 },
        { "PayeeAddress3", d.payeeAddress3 },
        { "ExField2", d.exField2 },
        { "checked", 0 },
        { "PayerName", d.payerName },
        { "PayerAddr1", d.payerAddr1 },
        { "PayerAddr2", d.payerAddr2 },
        { "PayerAddr3", d.payerAddr3 },
        { "BankName", d.bankName },
        { "BankInfo1", d.bankInfo1 },
        { "BankInfo2", d.bankInfo2 },
        { "BankInfo3", d.bankInfo3 },
        { "TransitCode", d.transitCode },
        { "BankRouteNo", d.bankRouteNo },
        { "BankAccountNo", d.bankAccountNo },
        { "BankAccountNoPre", d.bankAccountNoPre },
        { "BankAccountNoPost", d.bankAccountNoPost },
    };
}

QList<Column> updateColumns(const Draft &d)
{
    QList<Column> c = insertColumns(d);
    // BankAccountNo is third from the end of the 27 columns, index 24, and moves to the last
    // place. Adding a column after it shifts this offset.
    const Column account = c.takeAt(c.size() - 3);
    c.append(account);
    return c;
}

void fileBooks(Database &db, const Draft &d)
{
    AddressBooks::filePayee(db, Payee { d.payableTo, d.payeeName, d.payeeAddress1, d.payeeAddress2, d.payeeAddress3 });
    AddressBooks::filePayer(db,
        Payer { d.payerName, d.payerAddr1, d.payerAddr2, d.payerAddr3, d.bankName, d.bankInfo1, d.bankInfo2,
            d.bankInfo3, d.transitCode, d.bankRouteNo, d.bankAccountNo, d.bankAccountNoPre, d.bankAccountNoPost });
}

} // namespace

namespace DraftStore {

std::optional<Draft> loadDraft(const QString &file, const QString &checkId)
{
    bool ok = false;
    const qint64 id = checkId.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    const QList<Draft> found = readDrafts(file, { id }, QStringLiteral("CheckID"), QStringLiteral("asc"));
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

qint64 insertDraft(Database &db, const Draft &d)
{
    // max() over an empty table yields NULL, read as empty text, hence 1; with 41 as the largest
    // id the result is 42. The lookup and the insert need one transaction, or another writer could
    // take the same id in between.
    const Rows next = db.select(QStringLiteral("select max(CheckID)+1  as  CheckID from T104"));
    const QString text = next.isEmpty() ? QString() : next.first().text(QStringLiteral("CheckID"));
    const qint64 checkId = text.isEmpty() ? 1 : static_cast<qint64>(Formats::toDouble(text));

    QStringList names { QStringLiteral("CheckID") };
    QVariantList values { checkId };
    for (const Column &c : insertColumns(d)) {
        names << QLatin1String(c.first);
        values << c.second;
    }
    db.exec(Database::insertStatement(QStringLiteral("T104"), names), values);
    return checkId;
}

void updateDraft(Database &db, const QString &checkId, const Draft &d)
{
    QStringList sets;
    QVariantList values;
    for (const Column &c : updateColumns(d)) {
        sets << QLatin1String(c.first) + QStringLiteral("=?");
        values << c.second;
    }
    // Placeholders are bound by position, so the id goes last, after the set values.
    values << checkId;
    db.exec(QStringLiteral("update T104 set %1 where CheckID=?").arg(sets.join(QLatin1Char(','))), values);
}

qint64 save(TDataModule1 &dm, int editMode, const QString &editCheckId, const Draft &d)
{
    if (editMode == 1) {
        Database db(dm.currentFile());
        Database::Transaction tx(db);
        updateDraft(db, editCheckId, d);
        fileBooks(db, d);
        tx.commit();
        return editCheckId.trimmed().toLongLong();
    }
    qint64 checkId = 0;
    // The draft is written inside the reservation, so a failure of either undoes both; checkId
    // comes back through the reference capture.
    dm.FetchMaxCheckNo([&](Database &db) {
        checkId = insertDraft(db, d);
        fileBooks(db, d);
    });
    return checkId;
}

} // namespace DraftStore
