/*
 * Serves the check import: it keeps named column mappings in T115, reads the drafts' key columns,
 * and writes imported drafts into T104. The writer does its inserts in one transaction on its own
 * connection, held from construction until commit or destruction. It counts CheckIDs and check
 * numbers in members, reading the stored values once at the start. Commit stores the counter with
 * the drafts and only then passes the reservation to the data module.
 */
#include "store/importstore.h"

#include "core/errors.h"
#include "store/accountsettings.h"
#include "store/datamodule.h"
#include "store/sqlitestatement.h"

namespace ImportStore {

// A mapping has one row per field, so distinct reduces the rows to one entry per name.
QStringList savedMappingNames(const QString &file)
{
    Database db(file);
    QStringList names;
    const Rows rows = db.select(QStringLiteral("select distinct(Name) as Name from T115"));
    for (const Row &r : rows)
        names << r.text(QStringLiteral("Name"));
    return names;
}

// An unknown name gives an empty list. The query sets no order, so callers must go by fileOrder
// and formOrder, not by list position.
QList<SavedMappingRow> loadMapping(const QString &file, const QString &name)
{
    Database db(file);
    QList<SavedMappingRow> mapping;
    const Rows rows = db.select(QStringLiteral("select * from T115 where Name=?"), { name });
    for (const Row &r : rows) {
        SavedMappingRow m;
        m.fileOrder = r.integer(QStringLiteral("FileOrder"));
        m.formOrder = r.integer(QStringLiteral("FormOrder"));
        m.fldName = r.text(QStringLiteral("FldName"));
        mapping << m;
    }
    return mapping;
}

// Replaces the whole mapping: delete and inserts share a transaction, so a failure cannot leave
// half a mapping. Empty rows just remove the name.
void saveMapping(const QString &file, const QString &name, const QList<SavedMappingRow> &rows)
{
    Database db(file);
    Database::Transaction tx(db);
    db.exec(QStringLiteral("delete from T115 where Name=?"), { name });
    for (const SavedMappingRow &m : rows) {
        db.exec(QStringLiteral("insert into T115 (Name, FileOrder, FormOrder, FldName) values (?,?,?,?)"),
            { name, m.fileOrder, m.formOrder, m.fldName });
    }
    tx.commit();
}

// The connection closes on return, so row must not keep the cursor for later use.
void scanDraftKeys(const QString &file, const std::function<void(const Cursor &)> &row)
{
    Database db(file);
    db.scan(QStringLiteral("select CheckNo, Amount, PayableTo, CheckDate from T104"), {}, row);
}

} // namespace ImportStore

namespace DraftColumn {

namespace {
// Indexed by Id, so the order must match that enumeration; a missing entry would be a null
// pointer.
const char *const kNames[Count] = { "Amount", "CheckNo", "PayerName", "BankRouteNo", "BankAccountNo", "TransitCode",
    "PayerAddr1", "PayerAddr2", "PayerAddr3", "Note1", "Note2", "Memo", "BankName", "BankInfo1", "BankInfo2",
    "BankInfo3", "CheckDate", "AddDate", "ExField2", "PayableTo", "PayeeName", "PayeeAddress1", "PayeeAddress2",
    "PayeeAddress3", "BankAccountNoPre", "BankAccountNoPost", "checked" };
} // namespace

QString name(Id id)
{
    return QString::fromLatin1(kNames[id]);
}

// Matches case exactly, unlike draftColumn, and returns -1 for an unknown column.
int find(const QString &column)
{
    for (int i = 0; i < Count; ++i) {
        if (column == QLatin1String(kNames[i]))
            return i;
    }
    return -1;
}

} // namespace DraftColumn

namespace {
// Runs in the constructor's initializer list, so with no account open it throws before a
// connection is made.
QString openAccountFile(const TDataModule1 &dm)
{
    if (!dm.hasAccount())
        throw DbError(QStringLiteral("No account is open."));
    return dm.currentFile();
}
} // namespace

DraftWriter::DraftWriter(TDataModule1 &dm, std::optional<qint64> largestImported)
    : m_dm(dm)
    , m_db(openAccountFile(dm))
{
    if (const std::optional<AccountSettings> settings = readAccountSettings(m_db.file()))
        m_defaults = *settings;
    m_tx = std::make_unique<Database::Transaction>(m_db);
    // On an empty table max is null and so is the sum; m_nextCheckId then keeps its initial value.
    const Rows next = m_db.select(QStringLiteral("select max(CheckID)+1  as  CheckID from T104"));
    const QString nextId = next.isEmpty() ? QString() : next.first().text(QStringLiteral("CheckID"));
    if (!nextId.isEmpty()) {
        bool ok = false;
        m_nextCheckId = nextId.toLongLong(&ok);
        if (!ok)
            throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(nextId));
    }
    const Rows counter = m_db.select(QStringLiteral("select CurrentCheckNo from T100 where ID=1"));
    m_storedCounter = counter.isEmpty() ? 0 : counter.first().integer(QStringLiteral("CurrentCheckNo"));
    m_counter = m_storedCounter;
    const QString reserved = m_dm.ReservedCheckNo();
    if (!reserved.isEmpty()) {
        bool ok = false;
        m_reserved = reserved.toLongLong(&ok);
        if (!ok)
            throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(reserved));
    }
    // Moves numbering past the imported numbers. With counter and reservation at 102 and a largest
    // import of 500, the counter becomes 500 and the reservation is dropped, so the next number
    // taken is 501. Imports above CounterLimit are ignored here.
    if (largestImported && *largestImported <= CounterLimit) {
        m_counter = std::max(m_counter, *largestImported);
        if (m_reserved && *m_reserved <= *largestImported) {
            m_reserved.reset();
            m_reservationChanged = true;
        }
    }

    // CheckID comes first and the rest follow in Id order; insert binds by these positions.
    QStringList columns { QStringLiteral("CheckID") };
    for (int i = 0; i < DraftColumn::Count; ++i)
        columns << DraftColumn::name(DraftColumn::Id(i));
    m_insert = std::make_unique<SqliteStatement>(m_db, Database::insertStatement(QStringLiteral("T104"), columns));
}

DraftWriter::~DraftWriter()
{
    // The statement goes first, while the transaction and connection it was prepared on still
    // exist.
    m_insert.reset();
    m_tx.reset();
}

qint64 DraftWriter::takeReservedCheckNo()
{
    // The editor's reservation, kept in memory and stored once at the end:
    // reserve when nothing is, hand out the reserved number, reserve the next.
    if (!m_reserved)
        m_reserved = ++m_counter;
    // From a counter of 100 with nothing reserved, this returns 101 and leaves both reservation
    // and counter at 102; the next call returns 102.
    const qint64 n = *m_reserved;
    m_reserved = ++m_counter;
    m_reservationChanged = true;
    return n;
}

void DraftWriter::insert(const DraftValues &values)
{
    if (!m_tx)
        throw DbError(QStringLiteral("The import's transaction has ended."));
    m_insert->bindInteger(0, m_nextCheckId);
    for (int i = 0; i < DraftColumn::Count; ++i) {
        const DraftValue &v = values[i];
        switch (v.kind()) {
        case DraftValue::Kind::Null:
            // Parameter 0 is CheckID, hence the shift by one.
            m_insert->bindNull(i + 1);
            break;
        case DraftValue::Kind::Integer:
            m_insert->bindInteger(i + 1, v.integer());
            break;
        case DraftValue::Kind::Real:
            m_insert->bindReal(i + 1, v.real());
            break;
        case DraftValue::Kind::Text:
            m_insert->bindText(i + 1, v.text());
            break;
        }
    }
    m_insert->execute();
    // Reached only when execute did not throw, so a failed row uses up no CheckID.
    ++m_nextCheckId;
    ++m_written;
}

// A second call does nothing, because the transaction is already gone.
void DraftWriter::commit()
{
    if (!m_tx)
        return;
    if (m_counter != m_storedCounter)
        m_db.exec(QStringLiteral("update T100 set CurrentCheckNo=? where ID=1"), { m_counter });
    m_insert.reset();
    m_tx->commit();
    m_tx.reset();
    // Done after the database commit, so a throw above leaves the data module's reservation as it
    // was.
    if (m_reservationChanged) {
        if (m_reserved)
            m_dm.setReservedCheckNo(*m_reserved);
        else
            m_dm.forgetReservedCheckNo();
    }
}
