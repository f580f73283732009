#pragma once

#include <QList>
#include <QString>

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
};

// The nine tables in creation order.
const QList<Table> &tables();
const Table &table(const QString &name);

// "CREATE TABLE name (col type , col type);"
QString createStatement(const Table &table);

// The register lists drafts newest first by CheckID. This index holds every
// column the list reads, so opening a large register walks a small index in
// order instead of sorting the whole table.
extern const char *const kListIndexName;
QString listIndexStatement();

// Column names of T104 in order.
QStringList checkColumns();

// Order in which an account's tables are copied into another file.
const QStringList &copyOrder();

} // namespace Schema
