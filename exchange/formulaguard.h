#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Spreadsheets run a cell that begins with "=", "+", "-", "@", a tab or a
// carriage return as a formula. The export writes such a text with a leading
// apostrophe, which spreadsheets show as text, and the import takes exactly
// that apostrophe off again. Texts that already begin with apostrophes before
// such a character get one more, so that every text comes back as it was.
namespace FormulaGuard {

// Whether the text (after any apostrophes) begins like a formula.
bool needed(QStringView text);
bool needed(QByteArrayView utf8);

// The cell without the apostrophe the export put before it.
QString removeGuard(const QString &cell);
inline QString removed(const QString &cell)
{
    return cell.startsWith(QLatin1Char('\'')) ? removeGuard(cell) : cell;
}

} // namespace FormulaGuard
