#include "store/exportstore.h"

#include "core/errors.h"
#include "core/formats.h"

#include <QSqlError>
#include <QSqlRecord>

namespace {
const char *const kQuery
    = "SELECT CheckNo,PayableTo,CheckDate,Amount,Memo,Note1,Note2,AddDate,PayeeName,PayeeAddress1,PayeeAddress2,"
      "PayeeAddress3,PayerName,PayerAddr1,PayerAddr2,PayerAddr3,BankName,BankInfo1,BankInfo2,BankInfo3,TransitCode,"
      "BankRouteNo,BankAccountNoPre,BankAccountNo,BankAccountNoPost from T104  where  CheckDate>=? and CheckDate<=?";
} // namespace

ExportCursor::ExportCursor(Database &db, const QDate &from, const QDate &to)
    : m_db(db)
    , m_query(db.connection())
{
    const QString sql = QString::fromLatin1(kQuery);
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        throw DbError(QStringLiteral("%1 (%2, in %3)").arg(m_query.lastError().text(), sql, db.file()));
    m_query.bindValue(0, Formats::storedCheckDate(from));
    m_query.bindValue(1, Formats::storedCheckDate(to));
    if (!m_query.exec())
        throw DbError(QStringLiteral("%1 (%2, in %3)").arg(m_query.lastError().text(), sql, db.file()));
    const QSqlRecord r = m_query.record();
    for (int i = 0; i < r.count(); ++i)
        m_columns << r.fieldName(i);
}

bool ExportCursor::next()
{
    if (m_query.next())
        return true;
    if (m_query.lastError().isValid())
        throw DbError(QStringLiteral("%1 (reading T104, in %2)").arg(m_query.lastError().text(), m_db.file()));
    return false;
}
