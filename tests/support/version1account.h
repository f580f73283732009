#pragma once

#include <QString>
#include <QStringList>

// A whole account file of the older layout (version 1): every table and
// column such a file has, rows in each, and no T115 unless asked for.
namespace Version1Account {

// The statements that make it, as a file of that layout was made.
QStringList statements(bool withMappings);
// Writes it to path (which must not exist).
void create(const QString &path, bool withMappings = false);
// Each table's rows as text over the columns the current layout gives it, in
// the current order: what a copy of the upgraded file must hold.
QStringList rowsByCurrentColumns(const QString &path, const QString &table);

} // namespace Version1Account
