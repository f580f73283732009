#pragma once

#include "store/database.h"

#include <QDate>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

// The drafts an export writes, read one at a time so that a large account is
// never held whole: the 25 exported columns of the drafts whose check date
// lies between from and to (both included), in stored order.
class ExportCursor
{
public:
    ExportCursor(Database &db, const QDate &from, const QDate &to);
    // The column names of the result, in order.
    const QStringList &columns() const { return m_columns; }
    // Moves to the next draft; false after the last. Throws DbError.
    bool next();
    QVariant value(int column) const { return m_query.value(column); }

private:
    Database &m_db;
    QSqlQuery m_query;
    QStringList m_columns;
};
