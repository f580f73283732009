#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <vector>

class Database;
struct sqlite3;
struct sqlite3_stmt;

// A statement prepared once on a Database's own SQLite connection and run
// many times. For the bulk paths (import, export) where the generic dataset
// layer's per-value overhead would dominate. Failures throw DbError.
class SqliteStatement
{
public:
    SqliteStatement(Database &db, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // Binds value to the 0-based parameter index: null, whole and floating
    // numbers keep their kind, everything else is bound as text.
    void bind(int index, const QVariant &value);
    void bindNull(int index);
    void bindInteger(int index, qint64 value);
    void bindReal(int index, double value);
    // The text is converted once and held until the statement runs again.
    void bindText(int index, const QString &value);
    // Runs a statement that returns no row, then makes it ready to run again.
    void execute();

    // Steps to the next row of a query; false after the last.
    bool next();
    int columnCount() const;
    QString columnName(int column) const;
    // The column's value: null, a whole number, a floating number or a text.
    QVariant value(int column) const;

    // The same without copying, valid until the next step.
    enum class Kind
    {
        Null,
        Integer,
        Real,
        Text
    };
    Kind kind(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QByteArrayView utf8(int column) const;

private:
    QString failure() const;

    Database &m_db;
    QString m_sql;
    sqlite3 *m_handle = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    std::vector<QByteArray> m_texts;
};
