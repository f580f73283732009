/*
 * Runs prepared statements through SQLite's C interface on the connection that Qt's driver already
 * holds open. The constructor prepares the statement; after that a caller either binds and calls
 * execute() repeatedly, or steps with next() and reads the columns of the current row. The
 * Database must outlive the object, which keeps a reference to it and the raw handle. failure()
 * reads the connection's latest message, so it has to be called before another SQLite call
 * replaces that message.
 */
#include "store/sqlitestatement.h"

#include "core/errors.h"
#include "store/database.h"

#include <QSqlDriver>

#include <sqlite3.h>

namespace {
sqlite3 *handleOf(Database &db)
{
    const QVariant h = db.connection().driver()->handle();
    // constData() is untyped, so the type name is checked before the cast; a driver for another
    // database would hold a different kind of handle.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("No SQLite connection to %1").arg(db.file()));
    // constData() points at the stored pointer, not at the connection, hence the extra
    // dereference.
    sqlite3 *handle = *static_cast<sqlite3 *const *>(h.constData());
    if (!handle)
        throw DbError(QStringLiteral("No SQLite connection to %1").arg(db.file()));
    return handle;
}
} // namespace

SqliteStatement::SqliteStatement(Database &db, const QString &sql)
    : m_db(db)
    , m_sql(sql)
    , m_handle(handleOf(db))
{
    // The length -1 means up to the terminating zero, which utf16() provides. No tail pointer is
    // asked for, so just the first statement in the text is prepared.
    if (sqlite3_prepare16_v2(m_handle, sql.utf16(), -1, &m_stmt, nullptr) != SQLITE_OK) {
        const QString why = failure();
        // The destructor does not run when a constructor throws, so the clean-up happens here,
        // after the message has been copied.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw DbError(why);
    }
    m_texts.resize(size_t(sqlite3_bind_parameter_count(m_stmt)));
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

QString SqliteStatement::failure() const
{
    return QStringLiteral("%1 (%2, in %3)").arg(QString::fromUtf8(sqlite3_errmsg(m_handle)), m_sql, m_db.file());
}

void SqliteStatement::bind(int index, const QVariant &value)
{
    int rc = SQLITE_OK;
    const int i = index + 1;
    // In Qt 6 a variant holding a null QString is not itself null, so it is bound as an empty text
    // and not as NULL.
    if (value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, i);
    } else {
        // A bool is not among the number kinds and is bound as the text "true" or "false".
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
            rc = sqlite3_bind_int64(m_stmt, i, value.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(m_stmt, i, value.toDouble());
            break;
        default: {
            // Account files hold UTF-8: converting here is cheaper than letting SQLite do it.
            const QByteArray text = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite take its own copy, which it needs because text is gone
            // at the end of this block.
            rc = sqlite3_bind_text(m_stmt, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        throw DbError(failure());
}

void SqliteStatement::bindNull(int index)
{
    if (sqlite3_bind_null(m_stmt, index + 1) != SQLITE_OK)
        throw DbError(failure());
}

void SqliteStatement::bindInteger(int index, qint64 value)
{
    if (sqlite3_bind_int64(m_stmt, index + 1, value) != SQLITE_OK)
        throw DbError(failure());
}

void SqliteStatement::bindReal(int index, double value)
{
    if (sqlite3_bind_double(m_stmt, index + 1, value) != SQLITE_OK)
        throw DbError(failure());
}

void SqliteStatement::bindText(int index, const QString &value)
{
    if (index < 0 || size_t(index) >= m_texts.size())
        throw DbError(QStringLiteral("No parameter %1 (%2)").arg(index + 1).arg(m_sql));
    // Account files hold UTF-8: converting here is cheaper than letting SQLite do it.
    QByteArray &text = m_texts[size_t(index)];
    text = value.toUtf8();
    // SQLITE_STATIC makes SQLite keep the bare pointer, so the bytes must stay unchanged in
    // m_texts while the statement uses them. One buffer per parameter keeps two bound texts from
    // overwriting each other.
    if (sqlite3_bind_text(m_stmt, index + 1, text.constData(), int(text.size()), SQLITE_STATIC) != SQLITE_OK)
        throw DbError(failure());
}

void SqliteStatement::execute()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        const QString why = failure();
        // SQLite refuses new bindings on a statement that is still under way, so it is reset after
        // a failure too.
        sqlite3_reset(m_stmt);
        throw DbError(why);
    }
    // A reset keeps the bindings: a parameter not bound again has its last value in the next run.
    sqlite3_reset(m_stmt);
}

bool SqliteStatement::next()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Busy and constraint errors end up here as well, so false always means that the rows ran out.
    throw DbError(failure());
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString SqliteStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QVariant SqliteStatement::value(int column) const
{
    // The type is asked for first, because fetching a value in another form may convert it and
    // make its type undefined.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        // Asked for after the text, so that it counts the bytes of the UTF-8 form. The same order
        // matters in utf8().
        const int bytes = sqlite3_column_bytes(m_stmt, column);
        return QVariant(QString::fromUtf8(text, bytes));
    }
    }
}

SqliteStatement::Kind SqliteStatement::kind(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL:
        return Kind::Null;
    case SQLITE_INTEGER:
        return Kind::Integer;
    case SQLITE_FLOAT:
        return Kind::Real;
    default:
        return Kind::Text;
    }
}

qint64 SqliteStatement::integer(int column) const
{
    // There is no check of the kind: SQLite converts, and NULL gives 0. Ask kind() first where
    // that difference matters.
    return sqlite3_column_int64(m_stmt, column);
}

double SqliteStatement::real(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QByteArrayView SqliteStatement::utf8(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QByteArrayView(text, sqlite3_column_bytes(m_stmt, column));
}
