#pragma once

#include <QList>
#include <QString>

class Database;

// The tables of an account file: names, columns in order and declared types.
namespace Schema {

struct Column
{
    const char *name;
    const char *type;
};

struct Table
{
    const char *name;
    QList<Column> columns;
    // Columns of an older layout that its upgrade keeps (their values live on
    // in a current column): a copy leaves them behind.
    QList<const char *> retired = {};
};

// The layout version of every file this program writes (DBVersion of T100).
constexpr int kLayoutVersion = 2;

// Every table an account has, in creation order. Creating, upgrading and
// copying an account (backup, duplicate, restore) all go by this list.
const QList<Table> &tables();
// Whether name is one of them or of the added tables below, ignoring letter case.
bool isAccountTable(const QString &name);
const Table &table(const QString &name);

// "CREATE TABLE name (col type , col type);"
QString createStatement(const Table &table);

// The register lists drafts newest first by CheckID. This index holds every
// column the list reads, so opening a large register walks a small index in
// order instead of sorting the whole table.
extern const char *const kListIndexName;
QString listIndexStatement();

// The tables of issued checks, kept beside the nine: the print log, voids,
// the marks of checks sent in positive-pay files and the positive-pay file
// templates. A new file gets them after the nine; an older one when it is
// opened. Copies of an account carry them.
const QList<Table> &addedTables();
// Their indexes ("CREATE INDEX IF NOT EXISTS ...").
QStringList addedIndexStatements();
// Creates the added tables a file lacks (whatever the letter case of their
// names) and their indexes; the caller holds the write transaction. Returns
// whether anything was missing.
bool ensureAddedTables(Database &db);
// Whether the file holds every added table.
bool hasAddedTables(Database &db);

// Column names of T104 in order.
QStringList checkColumns();

} // namespace Schema
