/*
 * Keeps named import mappings in T115 and appends imported drafts to T104. The draft writer
 * prepares one insert statement and opens a transaction when it is made; insert() binds a draft to
 * that statement and commits once the batch is full. The next insert or number reservation then
 * opens another transaction. Rows of a batch that is still open at destruction are lost, so an
 * import has to end with commit().
 */
#include "store/importstore.h"

#include "core/errors.h"
#include "store/accountsettings.h"
#include "store/datamodule.h"
#include "store/sqlitestatement.h"

namespace ImportStore {

QStringList savedMappingNames(const QString &file)
{
    Database db(file);
    QStringList names;
    const Rows rows = db.select(QStringLiteral("select distinct(Name) as Name from T115"));
    for (const Row &r : rows)
        names << r.text(QStringLiteral("Name"));
    return names;
}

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

void saveMapping(const QString &file, const QString &name, const QList<SavedMappingRow> &rows)
{
    Database db(file);
    Database::Transaction tx(db);
    // The old rows go first within the same transaction, so an empty list simply removes the
    // mapping.
    db.exec(QStringLiteral("delete from T115 where Name=?"), { name });
    for (const SavedMappingRow &m : rows) {
        db.exec(QStringLiteral("insert into T115 (Name, FileOrder, FormOrder, FldName) values (?,?,?,?)"),
            { name, m.fileOrder, m.formOrder, m.fldName });
    }
    tx.commit();
}

} // namespace ImportStore

namespace DraftColumn {

namespace {
// Indexed by DraftColumn::Id, so the order must follow the enum exactly.
const char *const kNames[Count] = { "Amount", "CheckNo", "PayerName", "BankRouteNo", "BankAccountNo", "TransitCode",
    "PayerAddr1", "PayerAddr2", "PayerAddr3", "Note1", "Note2", "Memo", "BankName", "BankInfo1", "BankInfo2",
    "BankInfo3", "CheckDate", "AddDate", "ExField2", "PayableTo", "PayeeName", "PayeeAddress1", "PayeeAddress2",
    "PayeeAddress3", "BankAccountNoPre", "BankAccountNoPost", "checked" };
} // namespace

QString name(Id id)
{
    return QString::fromLatin1(kNames[id]);
}

int find(const QString &column)
{
    // The comparison respects case: "checked" gives 26, "Checked" gives -1.
    for (int i = 0; i < Count; ++i) {
        if (column == QLatin1String(kNames[i]))
            return i;
    }
    return -1;
}

} // namespace DraftColumn

namespace {
// Called from the initializer list, so without an open account the constructor throws before any
// database is opened.
QString openAccountFile(const TDataModule1 &dm)
{
    if (!dm.hasAccount())
        throw DbError(QStringLiteral("No account is open."));
    return dm.currentFile();
}
} // namespace

DraftWriter::DraftWriter(TDataModule1 &dm, int batchSize)
    : m_dm(dm)
    , m_db(openAccountFile(dm))
    , m_batchSize(batchSize > 0 ? batchSize : 1)
{
    if (const std::optional<AccountSettings> settings = readAccountSettings(m_db.file()))
        m_defaults = *settings;
    // The identifiers this import hands out are decided inside its first batch.
    begin();
    const Rows next = m_db.select(QStringLiteral("select max(CheckID)+1  as  CheckID from T104"));
    // On an empty T104 max() still yields one row, holding null, so the text is tested as well and
    // numbering starts at 1.
    if (!next.isEmpty() && !next.first().text(QStringLiteral("CheckID")).isEmpty())
        m_nextCheckId = next.first().integer(QStringLiteral("CheckID"));

    // CheckID takes position 0, which is why insert() binds draft column i at i + 1.
    QStringList columns { QStringLiteral("CheckID") };
    for (int i = 0; i < DraftColumn::Count; ++i)
        columns << DraftColumn::name(DraftColumn::Id(i));
    m_insert = std::make_unique<SqliteStatement>(m_db, Database::insertStatement(QStringLiteral("T104"), columns));
}

DraftWriter::~DraftWriter()
{
    // The statement is released before the transaction it worked in is undone.
    m_insert.reset();
    rollback();
}

void DraftWriter::begin()
{
    if (!m_tx)
        m_tx = std::make_unique<Database::Transaction>(m_db);
}

void DraftWriter::rollback()
{
    if (!m_tx)
        return;
    m_tx.reset();
    // The reservations of the lost batch are gone from the file as well.
    if (m_reservedInBatch)
        m_dm.forgetReservedCheckNo();
    m_reservedInBatch = false;
    m_inBatch = 0;
}

int DraftWriter::takeReservedCheckNo()
{
    // A reservation may be the first step of a batch; opening the transaction here lets the number
    // and the draft using it be stored or lost together.
    begin();
    if (m_dm.ReservedCheckNo().isEmpty())
        m_dm.FetchMaxCheckNo(m_db);
    // Copied before the second fetch replaces it: if 105 is held, 105 is returned and its
    // successor stays reserved.
    const QString reserved = m_dm.ReservedCheckNo();
    m_dm.FetchMaxCheckNo(m_db);
    // Set before the conversion that may throw, so that a rollback still makes the data module
    // forget the reservation.
    m_reservedInBatch = true;
    bool ok = false;
    const int n = reserved.toInt(&ok);
    if (!ok)
        throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(reserved));
    return n;
}

void DraftWriter::insert(const DraftValues &values)
{
    begin();
    m_insert->bindInteger(0, m_nextCheckId);
    // Every column is bound on each call, nulls included, so no value of the previous draft
    // carries over.
    for (int i = 0; i < DraftColumn::Count; ++i) {
        const DraftValue &v = values[i];
        switch (v.kind()) {
        case DraftValue::Kind::Null:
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
    // The counters move only after execute() succeeded, so a draft that failed uses up no CheckID.
    ++m_nextCheckId;
    ++m_written;
    if (++m_inBatch >= m_batchSize)
        commit();
}

void DraftWriter::commit()
{
    if (!m_tx)
        return;
    try {
        m_tx->commit();
    } catch (...) {
        // The batch is undone before the caller sees the error, which leaves the writer without an
        // open transaction.
        rollback();
        throw;
    }
    m_tx.reset();
    m_reservedInBatch = false;
    m_inBatch = 0;
}
