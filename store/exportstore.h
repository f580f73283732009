#pragma once

#include "store/database.h"

#include <QByteArrayView>
#include <QDate>
#include <QStringList>
#include <QVariant>

#include <memory>

class SqliteStatement;

// The drafts an export writes, read one at a time so that a large account is
// never held whole: the 25 exported columns of the drafts whose check date
// lies between from and to (both included), in stored order.
class ExportCursor
{
public:
    ExportCursor(Database &db, const QDate &from, const QDate &to);
    ~ExportCursor();
    // The column names of the result, in order.
    const QStringList &columns() const { return m_columns; }
    // Moves to the next draft; false after the last. Throws DbError.
    bool next();
    QVariant value(int column) const;
    // The current draft's value without copying, valid until next().
    struct Cell
    {
        enum class Kind
        {
            Null,
            Integer,
            Real,
            Text
        };
        Kind kind = Kind::Null;
        qint64 integer = 0;
        double real = 0;
        QByteArrayView utf8;
    };
    Cell cell(int column) const;

private:
    std::unique_ptr<SqliteStatement> m_query;
    QStringList m_columns;
};
