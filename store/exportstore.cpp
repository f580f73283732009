/*
 * Steps through the drafts of a date range one row at a time. The constructor prepares the query,
 * binds both dates and notes the column names; next() then moves to a row for value() or cell() to
 * read, so it must be called first. The query asks for no order, so callers cannot rely on one.
 */
#include "store/exportstore.h"

#include "core/errors.h"
#include "core/formats.h"

#include "store/sqlitestatement.h"

namespace {
const char *const kQuery
    = "SELECT CheckNo,PayableTo,CheckDate,Amount,Memo,Note1,Note2,AddDate,PayeeName,PayeeAddress1,PayeeAddress2,"
      "PayeeAddress3,PayerName,PayerAddr1,PayerAddr2,PayerAddr3,BankName,BankInfo1,BankInfo2,BankInfo3,TransitCode,"
      "BankRouteNo,BankAccountNoPre,BankAccountNo,BankAccountNoPost from T104  where  CheckDate>=? and CheckDate<=?";
} // namespace

ExportCursor::ExportCursor(Database &db, const QDate &from, const QDate &to)
    : m_query(std::make_unique<SqliteStatement>(db, QString::fromLatin1(kQuery)))
{
    // Stored dates are YYYYMMDD, so comparing them as text also compares them in time: within a
    // year 0131 sorts before 0201. Both end days are included.
    m_query->bind(0, Formats::storedCheckDate(from));
    m_query->bind(1, Formats::storedCheckDate(to));
    for (int i = 0; i < m_query->columnCount(); ++i)
        m_columns << m_query->columnName(i);
}

// Defined where SqliteStatement is complete, as unique_ptr needs the full type to delete it.
ExportCursor::~ExportCursor() = default;

bool ExportCursor::next()
{
    return m_query->next();
}

QVariant ExportCursor::value(int column) const
{
    return m_query->value(column);
}

ExportCursor::Cell ExportCursor::cell(int column) const
{
    Cell c;
    switch (m_query->kind(column)) {
    case SqliteStatement::Kind::Null:
        break;
    case SqliteStatement::Kind::Integer:
        c.kind = Cell::Kind::Integer;
        c.integer = m_query->integer(column);
        break;
    case SqliteStatement::Kind::Real:
        c.kind = Cell::Kind::Real;
        c.real = m_query->real(column);
        break;
    case SqliteStatement::Kind::Text:
        c.kind = Cell::Kind::Text;
        c.utf8 = m_query->utf8(column);
        break;
    }
    return c;
}
