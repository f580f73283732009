/*
 * Wraps one SQLite connection per object and turns failed statements into DbError. Writes through
 * exec() and Transaction first pass the file's damage check, while select(), scan() and
 * resultColumns() do not wait for it. Queries either collect whole rows as Row objects through
 * Qt's SQL layer or, in scan(), hand a Cursor over a live SqliteStatement to a callback. A
 * Transaction must end before the Database it refers to.
 */
#include "store/database.h"

#include "core/errors.h"
#include "core/fileaside.h"
#include "core/formats.h"
#include "store/damagecheck.h"
#include "store/sqlitestatement.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

#include <fcntl.h>
#include <unistd.h>

namespace {
// Gives each connection a name unique in the process, because Qt registers connections globally by
// name. Only uniqueness matters, so relaxed ordering is enough.
QAtomicInt g_connectionCounter;

// Prefers SQLite's own text, which DamageCheck searches to recognise a malformed file; Qt's
// combined text is the fallback.
QString errorText(const QSqlError &e)
{
    QString t = e.databaseText();
    if (t.isEmpty())
        t = e.text();
    return t.trimmed();
}

QString failure(const QSqlQuery &q, const QString &sql, const QString &file)
{
    // The three-argument arg() fills all places in one pass, so a "%1" inside the SQL or file name
    // is left alone.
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
    // Fifteen digits hide binary rounding: 0.30000000000000004 reads as "0.3".
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

int Row::integer(const QString &column) const
{
    // Goes through text(), so a number stored as text and one stored as a number are parsed alike;
    // NULL, a missing column and blanks all give 0.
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
    // Checked first because SQLite would otherwise create the missing file; isFile() also turns
    // away a folder.
    if (mode == Open::MustExist && !QFileInfo(file).isFile())
        throw DbError(QStringLiteral("Unable to open database file %1: no such file").arg(file));
    if (mode == Open::CreateIfMissing) {
        // SQLite would make it readable by everyone; account data is the owner's.
        const int fd = ::open(
            QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, FileAside::kNewFileMode);
        if (fd >= 0)
            ::close(fd);
    }
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(file);
    // Another process holding the file (a second copy of the program on the
    // same folder) is waited for rather than failed at once.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    if (!m_db.open()) {
        const QString why = errorText(m_db.lastError());
        // The handle is dropped before the name is removed, since Qt expects no QSqlDatabase to
        // refer to a connection being removed. The destructor does not run when the constructor
        // throws, so this is done here too.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw DbError(QStringLiteral("Unable to open database file %1: %2").arg(file, why));
    }
}

Database::~Database()
{
    m_db.close();
    // Same order as in the constructor's failure path: release the handle, then remove the name.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

int Database::exec(const QString &sql, const QVariantList &values)
{
    // Nothing is written into a file before its damage check has passed.
    DamageCheck::beforeWrite(m_file);
    QSqlQuery q(m_db);
    run(q, sql, values, m_file);
    return q.numRowsAffected();
}

Rows Database::select(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(m_db);
    // Rows are read once in order, so Qt need not cache those already passed.
    q.setForwardOnly(true);
    run(q, sql, values, m_file);
    Rows rows;
    while (q.next())
        rows.append(Row(q.record()));
    // next() returns false both at the end and on an error; without this test a read that broke
    // off would pass for a complete result.
    if (q.lastError().isValid())
        throw DbError(failure(q, sql, m_file));
    return rows;
}

bool Cursor::isNull(int column) const
{
    return m_statement.kind(column) == SqliteStatement::Kind::Null;
}

bool Cursor::isInteger(int column) const
{
    return m_statement.kind(column) == SqliteStatement::Kind::Integer;
}

qint64 Cursor::integer(int column) const
{
    return m_statement.integer(column);
}

double Cursor::number(int column, bool *ok) const
{
    // Text " 12.5 " gives 12.5 with ok true; text such as "abc" gives 0 with ok false, as NULL
    // does. Callers who must tell a real 0 from these need ok.
    switch (m_statement.kind(column)) {
    case SqliteStatement::Kind::Integer:
    case SqliteStatement::Kind::Real:
        if (ok)
            *ok = true;
        return m_statement.real(column);
    case SqliteStatement::Kind::Text:
        return text(column).trimmed().toDouble(ok);
    case SqliteStatement::Kind::Null:
        break;
    }
    if (ok)
        *ok = false;
    return 0;
}

QString Cursor::text(int column) const
{
    switch (m_statement.kind(column)) {
    case SqliteStatement::Kind::Null:
        return QString();
    case SqliteStatement::Kind::Integer:
        return QString::number(m_statement.integer(column));
    // Same 15 digits as Row::text, so both ways of reading show a value alike.
    case SqliteStatement::Kind::Real:
        return QString::number(m_statement.real(column), 'g', 15);
    case SqliteStatement::Kind::Text:
        break;
    }
    const QByteArrayView bytes = m_statement.utf8(column);
    return QString::fromUtf8(bytes.data(), bytes.size());
}

QVariant Cursor::value(int column) const
{
    switch (m_statement.kind(column)) {
    case SqliteStatement::Kind::Null:
        return QVariant();
    case SqliteStatement::Kind::Integer:
        return QVariant(m_statement.integer(column));
    case SqliteStatement::Kind::Real:
        return QVariant(m_statement.real(column));
    case SqliteStatement::Kind::Text:
        break;
    }
    return QVariant(text(column));
}

QByteArrayView Cursor::bytes(int column) const
{
    return m_statement.utf8(column);
}

int Cursor::columnCount() const
{
    return m_statement.columnCount();
}

QString Cursor::columnName(int column) const
{
    return m_statement.columnName(column);
}

// One Cursor serves the whole scan: it refers to the statement, and each next() changes the row it
// shows. Anything kept beyond the callback must be copied, above all the view from bytes(). An
// exception from the callback ends the scan.
void Database::scan(const QString &sql, const QVariantList &values, const std::function<void(const Cursor &)> &row)
{
    SqliteStatement statement(*this, sql);
    for (int i = 0; i < values.size(); ++i)
        statement.bind(i, values.at(i));
    const Cursor cursor(statement);
    while (statement.next())
        row(cursor);
}

QString Database::marks(int n)
{
    QString text;
    // n marks and n-1 commas fit in 2n characters: 3 marks take 5 of the 6 reserved. Zero gives an
    // empty text.
    text.reserve(2 * n);
    for (int i = 0; i < n; ++i)
        text += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    return text;
}

// Names go in unquoted, and the values must be bound in the order of columns.
QString Database::insertStatement(const QString &table, const QStringList &columns)
{
    return QStringLiteral("insert into %1 (%2) values (%3)")
        .arg(table, columns.join(QLatin1Char(',')), marks(int(columns.size())));
}

// Executes the statement to get its record but fetches no row. No values are bound, so sql must
// not contain placeholders.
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
    // Both sides are lowered by SQLite, whose built-in lower() folds ASCII letters only. Views do
    // not count as tables.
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
    // Waits for the check before taking the write lock, so the lock is not held during that wait.
    // If this or BEGIN throws, the destructor does not run and there is nothing to roll back.
    DamageCheck::beforeWrite(m_db.m_file);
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
        // The result is ignored, as a destructor should not throw, least of all while another
        // exception unwinds.
        q.exec(QStringLiteral("ROLLBACK"));
    }
}

void Database::Transaction::commit()
{
    QSqlQuery q(m_db.m_db);
    if (!q.exec(QStringLiteral("COMMIT")))
        throw DbError(QStringLiteral("Cannot commit to %1: %2").arg(m_db.m_file, errorText(q.lastError())));
    // Set only after COMMIT succeeds, so a failed commit is still rolled back by the destructor.
    m_done = true;
}

QString quoteIdentifier(const QString &name)
{
    QString n = name;
    // Doubling keeps an inner quote from ending the name: a"b becomes "a""b".
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}
