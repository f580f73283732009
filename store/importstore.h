#pragma once

#include "store/accountsettings.h"
#include "store/database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <climits>
#include <functional>
#include <memory>
#include <optional>

class Cursor;
class SqliteStatement;
class TDataModule1;

// One row of a saved import mapping: the file column chosen for the mapping
// box that has the form order, and the caption that box showed.
struct SavedMappingRow
{
    int fileOrder = -1;
    int formOrder = 0;
    QString fldName;
};

// Saved import mappings (T115). A mapping is the set of rows sharing a name.
namespace ImportStore {
// Every name once, in the order the file gives them.
QStringList savedMappingNames(const QString &file);
QList<SavedMappingRow> loadMapping(const QString &file, const QString &name);
// Replaces the mapping of that name with rows, all or nothing.
void saveMapping(const QString &file, const QString &name, const QList<SavedMappingRow> &rows);
// Hands every draft of the account to row, with the columns CheckNo,
// Amount, PayableTo and CheckDate in that order: what tells whether a row
// of a file was imported before.
void scanDraftKeys(const QString &file, const std::function<void(const Cursor &)> &row);
} // namespace ImportStore

// The columns of T104 an imported draft fills, besides CheckID.
namespace DraftColumn {
enum Id
{
    Amount,
    CheckNo,
    PayerName,
    BankRouteNo,
    BankAccountNo,
    TransitCode,
    PayerAddr1,
    PayerAddr2,
    PayerAddr3,
    Note1,
    Note2,
    Memo,
    BankName,
    BankInfo1,
    BankInfo2,
    BankInfo3,
    CheckDate,
    AddDate,
    ExField2,
    PayableTo,
    PayeeName,
    PayeeAddress1,
    PayeeAddress2,
    PayeeAddress3,
    BankAccountNoPre,
    BankAccountNoPost,
    Checked,
    Count
};
// The T104 column name; -1 from find() for a name that is not one of them.
QString name(Id id);
int find(const QString &column);
} // namespace DraftColumn

// A value of an imported draft: none, a whole number, a floating number or a text.
class DraftValue
{
public:
    enum class Kind
    {
        Null,
        Integer,
        Real,
        Text
    };
    void clear() { m_kind = Kind::Null; }
    // A null text is stored as no value, an empty one as an empty text.
    DraftValue &operator=(const QString &text)
    {
        m_kind = text.isNull() ? Kind::Null : Kind::Text;
        m_text = text;
        return *this;
    }
    DraftValue &operator=(qint64 v)
    {
        m_kind = Kind::Integer;
        m_integer = v;
        return *this;
    }
    DraftValue &operator=(int v) { return *this = qint64(v); }
    DraftValue &operator=(double v)
    {
        m_kind = Kind::Real;
        m_real = v;
        return *this;
    }
    Kind kind() const { return m_kind; }
    qint64 integer() const { return m_integer; }
    double real() const { return m_real; }
    const QString &text() const { return m_text; }

private:
    Kind m_kind = Kind::Null;
    qint64 m_integer = 0;
    double m_real = 0;
    QString m_text;
};

using DraftValues = std::array<DraftValue, DraftColumn::Count>;

// Appends imported drafts to the open account's T104 in one write
// transaction, begun (IMMEDIATE) when the writer is made: the CheckIDs and
// the check counter it hands out from are read inside it, so that no other
// writer can take the same ones, and nothing is stored before commit(). A
// writer that goes away without commit() leaves the account as it was.
class DraftWriter
{
public:
    // The largest check number the account's counter can hold and still
    // reserve the next one.
    static constexpr qint64 CounterLimit = INT_MAX - 1;

    // largestImported: the largest check number the drafts bring with them.
    // The counter is moved up to it (never back, and not past CounterLimit),
    // and a reservation it overtakes is dropped, so that neither the editor
    // nor a later import hands that number out again.
    explicit DraftWriter(TDataModule1 &dm, std::optional<qint64> largestImported = std::nullopt);
    ~DraftWriter();
    DraftWriter(const DraftWriter &) = delete;
    DraftWriter &operator=(const DraftWriter &) = delete;

    // The first row of T100, read when the writer was made (all empty when
    // there is none): it supplies the payee and the account number's ends.
    const AccountSettings &defaults() const { return m_defaults; }

    // The check number of a draft that brings none: the one the data module
    // holds reserved (reserving one first when none is), after which the next
    // is reserved for the following draft, as the editor reserves them.
    qint64 takeReservedCheckNo();

    // Appends a draft with the next CheckID.
    void insert(const DraftValues &values);
    // Stores the drafts together with the counter, then tells the data
    // module what is reserved now.
    void commit();
    // Rows appended so far.
    int written() const { return m_written; }

private:
    TDataModule1 &m_dm;
    Database m_db;
    std::unique_ptr<Database::Transaction> m_tx;
    std::unique_ptr<SqliteStatement> m_insert;
    AccountSettings m_defaults;
    qint64 m_nextCheckId = 1;
    qint64 m_storedCounter = 0;
    qint64 m_counter = 0;
    std::optional<qint64> m_reserved;
    bool m_reservationChanged = false;
    int m_written = 0;
};
