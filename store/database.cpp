#include "store/database.h"

#include "core/errors.h"
#include "core/formats.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

#include <memory>
#include <sqlite3.h>

namespace {
QAtomicInt g_connectionCounter;

QString errorText(const QSqlError &e)
{
    QString t = e.databaseText();
    if (t.isEmpty())
        t = e.text();
    return t.trimmed();
}

QString failure(const QSqlQuery &q, const QString &sql, const QString &file)
{
    return QStringLiteral("%1 (%2, in %3)").arg(errorText(q.lastError()), sql, file);
}

// Prepares and runs sql with its values bound in order; throws on failure.
void run(QSqlQuery &q, const QString &sql, const QVariantList &values, const QString &file)
{
    if (!q.prepare(sql))
        throw DbError(failure(q, sql, file));
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec())
        throw DbError(failure(q, sql, file));
}
} // namespace

QString Row::text(const QString &column) const
{
    const QVariant v = m_record.value(column);
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

int Row::integer(const QString &column) const
{
    const QString t = text(column);
    if (t.trimmed().isEmpty())
        return 0;
    return Formats::toInt(t);
}

double Row::number(const QString &column) const
{
    const QString t = text(column);
    if (t.trimmed().isEmpty())
        return 0.0;
    return Formats::toDouble(t);
}

QStringList Row::columns() const
{
    QStringList names;
    for (int i = 0; i < m_record.count(); ++i)
        names << m_record.fieldName(i);
    return names;
}

Database::Database(const QString &file, Open mode)
    : m_file(file)
    , m_name(QStringLiteral("qm-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1)))
{
    if (mode == Open::MustExist && !QFileInfo(file).isFile())
        throw DbError(QStringLiteral("Unable to open database file %1: no such file").arg(file));
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(file);
    // Another process holding the file (a second copy of the program on the
    // same folder) is waited for rather than failed at once.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    if (!m_db.open()) {
        const QString why = errorText(m_db.lastError());
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw DbError(QStringLiteral("Unable to open database file %1: %2").arg(file, why));
    }
}

Database::~Database()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

int Database::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(m_db);
    run(q, sql, values, m_file);
    return q.numRowsAffected();
}

Rows Database::select(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    run(q, sql, values, m_file);
    Rows rows;
    while (q.next())
        rows.append(Row(q.record()));
    if (q.lastError().isValid())
        throw DbError(failure(q, sql, m_file));
    return rows;
}

namespace {
sqlite3_stmt *statementOf(void *p)
{
    return static_cast<sqlite3_stmt *>(p);
}
} // namespace

bool Cursor::isNull(int column) const
{
    return sqlite3_column_type(statementOf(m_statement), column) == SQLITE_NULL;
}

bool Cursor::isInteger(int column) const
{
    return sqlite3_column_type(statementOf(m_statement), column) == SQLITE_INTEGER;
}

qint64 Cursor::integer(int column) const
{
    return sqlite3_column_int64(statementOf(m_statement), column);
}

double Cursor::number(int column, bool *ok) const
{
    sqlite3_stmt *st = statementOf(m_statement);
    switch (sqlite3_column_type(st, column)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        if (ok)
            *ok = true;
        return sqlite3_column_double(st, column);
    case SQLITE_TEXT:
        return text(column).trimmed().toDouble(ok);
    default:
        if (ok)
            *ok = false;
        return 0;
    }
}

QString Cursor::text(int column) const
{
    sqlite3_stmt *st = statementOf(m_statement);
    switch (sqlite3_column_type(st, column)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(st, column));
    case SQLITE_FLOAT:
        return QString::number(sqlite3_column_double(st, column), 'g', 15);
    default: {
        const auto *chars = reinterpret_cast<const char *>(sqlite3_column_text(st, column));
        return QString::fromUtf8(chars, sqlite3_column_bytes(st, column));
    }
    }
}

QByteArrayView Cursor::bytes(int column) const
{
    sqlite3_stmt *st = statementOf(m_statement);
    const auto *chars = reinterpret_cast<const char *>(sqlite3_column_text(st, column));
    return QByteArrayView(chars, chars ? sqlite3_column_bytes(st, column) : 0);
}

int Cursor::columnCount() const
{
    return sqlite3_column_count(statementOf(m_statement));
}

QString Cursor::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(statementOf(m_statement), column));
}

void Database::scan(const QString &sql, const QVariantList &values, const std::function<void(const Cursor &)> &row)
{
    const QVariant handle = m_db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("No SQLite connection to %1").arg(m_file));
    sqlite3 *db = *static_cast<sqlite3 *const *>(handle.constData());
    const auto fail = [&] {
        return DbError(QStringLiteral("%1 (%2, in %3)").arg(QString::fromUtf8(sqlite3_errmsg(db)), sql, m_file));
    };
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &raw, nullptr) != SQLITE_OK)
        throw fail();
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> statement(raw, sqlite3_finalize);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values.at(i);
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(raw, i + 1);
        } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
            rc = sqlite3_bind_int64(raw, i + 1, v.toLongLong());
        } else if (v.typeId() == QMetaType::Double) {
            rc = sqlite3_bind_double(raw, i + 1, v.toDouble());
        } else {
            const QByteArray bytes = v.toString().toUtf8();
            rc = sqlite3_bind_text(raw, i + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            throw fail();
    }
    const Cursor cursor(raw);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW)
        row(cursor);
    if (rc != SQLITE_DONE)
        throw fail();
}

QStringList Database::resultColumns(const QString &sql)
{
    QSqlQuery q(m_db);
    run(q, sql, {}, m_file);
    QStringList names;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        names << r.fieldName(i);
    return names;
}

bool Database::tableExists(const QString &name)
{
    const Rows rows = select(
        QStringLiteral("select name from sqlite_master where type='table' and lower(name)=lower(?)"), { name });
    return !rows.isEmpty();
}

QStringList Database::tableColumns(const QString &table)
{
    QStringList names;
    const Rows rows = select(QStringLiteral("select name from pragma_table_info(?) order by cid"), { table });
    for (const Row &r : rows)
        names << r.text(QStringLiteral("name"));
    return names;
}

Database::Transaction::Transaction(Database &db)
    : m_db(db)
{
    // Immediate: the write lock is taken at the start, so two writers queue
    // up instead of both reading and then failing to upgrade their locks.
    QSqlQuery q(m_db.m_db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw DbError(
            QStringLiteral("Cannot begin a transaction on %1: %2").arg(m_db.m_file, errorText(q.lastError())));
}

Database::Transaction::~Transaction()
{
    if (!m_done) {
        QSqlQuery q(m_db.m_db);
        q.exec(QStringLiteral("ROLLBACK"));
    }
}

void Database::Transaction::commit()
{
    QSqlQuery q(m_db.m_db);
    if (!q.exec(QStringLiteral("COMMIT")))
        throw DbError(QStringLiteral("Cannot commit to %1: %2").arg(m_db.m_file, errorText(q.lastError())));
    m_done = true;
}

QString quoteIdentifier(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}
