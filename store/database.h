#pragma once

#include <QByteArrayView>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class SqliteStatement;

// One row of a result, read by column name.
class Row
{
public:
    Row() = default;
    explicit Row(const QSqlRecord &record)
        : m_record(record)
    { }

    bool has(const QString &column) const { return m_record.indexOf(column) >= 0; }
    QVariant value(const QString &column) const { return m_record.value(column); }
    // The value as text; a missing column or NULL reads as an empty text.
    QString text(const QString &column) const;
    // The value as a number; empty reads as 0, other non-numbers throw ConvertError.
    int integer(const QString &column) const;
    double number(const QString &column) const;
    const QSqlRecord &record() const { return m_record; }
    QStringList columns() const;

private:
    QSqlRecord m_record;
};

using Rows = QList<Row>;

// The current row of a scan: values by column index, read straight from
// SQLite; valid only inside the scan's callback.
class Cursor
{
public:
    explicit Cursor(const SqliteStatement &statement)
        : m_statement(statement)
    { }
    bool isNull(int column) const;
    bool isInteger(int column) const;
    qint64 integer(int column) const;
    // A number stored as text that reads as one counts as that number; 0 otherwise.
    double number(int column, bool *ok = nullptr) const;
    // The value as text, as Row::text reads it.
    QString text(int column) const;
    // The value as the query layer gives it: null, qint64, double or QString.
    QVariant value(int column) const;
    // The value's UTF-8 bytes, without a copy (empty for NULL).
    QByteArrayView bytes(int column) const;
    int columnCount() const;
    QString columnName(int column) const;

private:
    const SqliteStatement &m_statement;
};

// A connection to one SQLite file, held for one operation and released when
// it goes out of scope. Every failure throws DbError with SQLite's message.
class Database
{
public:
    enum class Open
    {
        CreateIfMissing,
        MustExist
    };

    // How long a statement waits for a lock held by another connection.
    static constexpr int BusyTimeoutMs = 30000;

    explicit Database(const QString &file, Open mode = Open::MustExist);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const QString &file() const { return m_file; }

    // Runs a statement with bound values; returns the number of rows changed.
    int exec(const QString &sql, const QVariantList &values = {});
    // Runs a query and reads all of its rows.
    Rows select(const QString &sql, const QVariantList &values = {});
    // Runs a query and hands its rows one by one to row, building nothing
    // per row: for lists of many thousand rows.
    void scan(const QString &sql, const QVariantList &values, const std::function<void(const Cursor &)> &row);
    // Column names of a query's result, even when it has no row.
    QStringList resultColumns(const QString &sql);

    // "?,?,?": n marks for bound values.
    static QString marks(int n);
    // "insert into <table> (<columns>) values (?,...)", for bound values. The
    // names come from the store's own code, never from outside.
    static QString insertStatement(const QString &table, const QStringList &columns);

    // Whether a table of that name exists, ignoring letter case.
    bool tableExists(const QString &name);
    // The table's columns in their order.
    QStringList tableColumns(const QString &table);

    QSqlDatabase &connection() { return m_db; }

    // A write transaction (BEGIN IMMEDIATE: the write lock is taken at once,
    // waiting up to BusyTimeoutMs). Commits on commit(); rolls back when it
    // goes out of scope before that.
    class Transaction
    {
    public:
        explicit Transaction(Database &db);
        ~Transaction();
        void commit();
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;

    private:
        Database &m_db;
        bool m_done = false;
    };

private:
    QString m_file;
    QString m_name;
    QSqlDatabase m_db;
};

// Quotes a name for SQL ("name" with inner quotes doubled).
QString quoteIdentifier(const QString &name);
