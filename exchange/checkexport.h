#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// The first day of date's month.
QDate StartOfTheMonth(const QDate &date);
// text with insert placed before the character at index (at the end when index is past it).
QString InsertStr(const QString &insert, const QString &text, int index);

// The file name the export proposes: "Quillmoor" and the day, e.g. Quillmoor2013-06-07.csv.
QString exportFileName(const QDate &today);

// An exported value of a column by the export's value rules, quoted when it
// must be; a text that spreadsheets would run as a formula gets the leading
// apostrophe of FormulaGuard. Throws ConvertError for a stored date that is
// not a date.
QString exportValue(const QString &column, const QVariant &value);

// Writes the drafts of the account file whose check date lies between from
// and to (both included) to path as CSV: a header line and one line per
// draft, UTF-8, each line ended by a line feed. The file is written aside and
// moved into place when whole, so that a failure (a full disk) leaves any
// older file as it was; a path that exists and is no regular file (a FIFO, a
// device) is refused and left alone. Returns the number of drafts written;
// throws QmError.
int ExportChecks(const QString &accountFile, const QDate &from, const QDate &to, const QString &path);

// The message after an export.
QString exportDoneText(const QString &path);
