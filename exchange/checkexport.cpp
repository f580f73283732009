/*
 * Writes the drafts of an account as CSV. ExportChecks() reads them through an ExportCursor, sorts
 * the columns once into plain ones and the two date columns, and sends each cell through
 * appendValue(), which has appendValueText() produce the text and then quotes it where needed.
 * Lines gather in a byte buffer that goes in blocks to the file FileAside provides. exportValue()
 * takes a single QVariant through the same functions, so both ways follow the same rules. A stored
 * date that cannot be read throws ConvertError, which ends the export.
 */
#include "exchange/checkexport.h"

#include "core/errors.h"
#include "core/fileaside.h"
#include "exchange/formulaguard.h"
#include "store/exportstore.h"

#include <QFileInfo>
#include <QIODevice>
#include <QLocale>

namespace {
using Cell = ExportCursor::Cell;

// Decides how a cell is written. The two date kinds differ in where the day is read and in whether
// a time follows.
enum class Kind
{
    Plain,
    CheckDate,
    AddDate
};

Kind kindOf(const QString &column)
{
    if (column.compare(QLatin1String("CheckDate"), Qt::CaseInsensitive) == 0)
        return Kind::CheckDate;
    if (column.compare(QLatin1String("AddDate"), Qt::CaseInsensitive) == 0)
        return Kind::AddDate;
    return Kind::Plain;
}

[[noreturn]] void notADate(QByteArrayView stored)
{
    throw ConvertError(QStringLiteral("'%1' is not a valid date").arg(QString::fromUtf8(stored)));
}

// Empty digits fail toInt(), so a stored text too short to hold a month or day ends in notADate(),
// which quotes the whole stored text.
int piece(QByteArrayView digits, QByteArrayView stored)
{
    bool ok = false;
    const int v = digits.toInt(&ok);
    if (!ok)
        notADate(stored);
    return v;
}

// Appends the date in the short date format, MM/dd/yyyy.
void appendShortDate(QByteArray &out, int y, int m, int d, QByteArrayView stored)
{
    // QDate rejects days such as 30 February but accepts years beyond 9999, which the four places
    // written below could not hold.
    if (!QDate(y, m, d).isValid() || y < 0 || y > 9999)
        notADate(stored);
    const char text[] = { char('0' + m / 10), char('0' + m % 10), '/', char('0' + d / 10), char('0' + d % 10), '/',
        char('0' + y / 1000), char('0' + y / 100 % 10), char('0' + y / 10 % 10), char('0' + y % 10) };
    // The array has no terminating zero, so its length is passed: always ten characters, 7 June
    // 2013 giving 06/07/2013.
    out.append(text, sizeof text);
}

// The stored text without its dashes.
QByteArray withoutDashes(QByteArrayView stored)
{
    QByteArray digits = stored.toByteArray();
    digits.replace("-", "");
    return digits;
}

// The value by the value rules (numbers in general format, dates in the
// short format), before quoting.
void appendValueText(QByteArray &out, Kind kind, const Cell &cell)
{
    // Plain columns return from within the switch. A break is reached only by a date column with a
    // value, which goes on to the date rules below; null and empty text append nothing in any
    // column.
    switch (cell.kind) {
    case Cell::Kind::Null:
        return;
    case Cell::Kind::Integer:
        if (kind == Kind::Plain) {
            out += QByteArray::number(cell.integer);
            return;
        }
        break;
    case Cell::Kind::Real:
        // Up to 15 significant digits: 100 and 12.5, not 100.00 and 12.50.
        if (kind == Kind::Plain) {
            out += QByteArray::number(cell.real, 'g', 15);
            return;
        }
        break;
    case Cell::Kind::Text:
        if (cell.utf8.isEmpty())
            return;
        if (kind == Kind::Plain) {
            // The apostrophe is added before appendValue() looks at quoting, so it ends up inside
            // the quotes as part of the value.
            if (FormulaGuard::needed(cell.utf8))
                out += '\'';
            out += cell.utf8;
            return;
        }
        break;
    }
    // A date stored as a number reads as its digits.
    QByteArray stored;
    if (cell.kind == Cell::Kind::Text)
        stored = cell.utf8.toByteArray();
    else if (cell.kind == Cell::Kind::Integer)
        stored = QByteArray::number(cell.integer);
    else
        stored = QByteArray::number(cell.real, 'g', 15);
    // Without dashes "2013-06-07" and "20130607" read alike. Month and day need two digits each:
    // "2013-6-12" becomes "2013612", whose month reads as 61, and throws. The view d points into
    // digits, which must therefore stay alive and unchanged.
    const QByteArray digits = withoutDashes(stored);
    const QByteArrayView d(digits);
    if (kind == Kind::CheckDate) {
        // Year from the first four characters, month from the fifth and sixth, day from the last two.
        appendShortDate(out, piece(d.first(qMin<qsizetype>(4, d.size())), stored),
            piece(d.size() > 4 ? d.sliced(4, qMin<qsizetype>(2, d.size() - 4)) : QByteArrayView(), stored),
            piece(d.last(qMin<qsizetype>(2, d.size())), stored), stored);
        return;
    }
    // "YYYY-MM-DD hh:mm:ss": the date, then the time as stored (its last nine characters).
    appendShortDate(out, piece(d.first(qMin<qsizetype>(4, d.size())), stored),
        piece(d.size() > 4 ? d.sliced(4, qMin<qsizetype>(2, d.size() - 4)) : QByteArrayView(), stored),
        piece(d.size() > 6 ? d.sliced(6, qMin<qsizetype>(2, d.size() - 6)) : QByteArrayView(), stored), stored);
    // Taken from stored, not from digits. For "2013-06-07 08:09:10" the nine characters are the
    // blank and the time, giving "06/07/2013 08:09:10".
    out += QByteArrayView(stored).last(qMin<qsizetype>(9, stored.size()));
}

// Appends one exported value: quotes doubled, and the whole enclosed in
// quotes when it holds a comma, a quote, a carriage return or a line feed.
void appendValue(QByteArray &out, Kind kind, const Cell &cell)
{
    // out already holds the earlier cells of the line, so only the bytes from start on are
    // examined and, if need be, rewritten.
    const qsizetype start = out.size();
    appendValueText(out, kind, cell);
    bool enclose = false;
    qsizetype quotes = 0;
    for (qsizetype i = start; i < out.size(); ++i) {
        const char c = out.at(i);
        if (c == '"')
            ++quotes;
        if (c == ',' || c == '"' || c == '\r' || c == '\n')
            enclose = true;
    }
    if (!enclose)
        return;
    // Only a value that needs quotes is copied out and put back. The inner quotes are doubled
    // before the outer ones are added: say "hi" becomes "say ""hi""".
    QByteArray value = out.mid(start);
    out.truncate(start);
    if (quotes > 0)
        value.replace("\"", "\"\"");
    out += '"';
    out += value;
    out += '"';
}

// For text the cell only refers to the bytes in holder, so the caller must keep holder alive and
// unchanged while it uses the cell.
Cell cellOf(const QVariant &value, QByteArray &holder)
{
    Cell c;
    if (value.isNull())
        return c;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        c.kind = Cell::Kind::Integer;
        c.integer = value.toLongLong();
        return c;
    case QMetaType::Double:
        c.kind = Cell::Kind::Real;
        c.real = value.toDouble();
        return c;
    default:
        holder = value.toString().toUtf8();
        c.kind = Cell::Kind::Text;
        c.utf8 = holder;
        return c;
    }
}

// False once the file refuses bytes (a full disk): the rest need not be
// read, and the writer reports the cause.
bool writeOut(QIODevice &file, QByteArray &pending)
{
    // A short write counts as a failure too. The buffer is emptied in either case.
    const bool whole = file.write(pending) == pending.size();
    pending.truncate(0);
    return whole;
}
} // namespace

QDate StartOfTheMonth(const QDate &date)
{
    return QDate(date.year(), date.month(), 1);
}

QString InsertStr(const QString &insert, const QString &text, int index)
{
    QString out = text;
    // The index is clamped because QString::insert() would fill the gap with blanks when the
    // position lies past the end.
    out.insert(qBound(0, index, int(text.size())), insert);
    return out;
}

QString exportFileName(const QDate &today)
{
    // The C locale keeps the digits of the name the same under any user locale.
    return QStringLiteral("Quillmoor") + QLocale::c().toString(today, QStringLiteral("yyyy-MM-dd"))
        + QStringLiteral(".csv");
}

QString exportValue(const QString &column, const QVariant &value)
{
    QByteArray holder;
    QByteArray out;
    appendValue(out, kindOf(column), cellOf(value, holder));
    return QString::fromUtf8(out);
}

int ExportChecks(const QString &accountFile, const QDate &from, const QDate &to, const QString &path)
{
    // Account and cursor are opened before the output is begun, so an account that cannot be read
    // fails without touching path.
    Database db(accountFile);
    ExportCursor cursor(db, from, to);
    const QStringList &columns = cursor.columns();
    // Worked out once, in column order, so that names are not compared again for each cell;
    // kinds.at(i) belongs to cursor.cell(i).
    QList<Kind> kinds;
    for (const QString &c : columns)
        kinds << kindOf(c);

    int rows = 0;
    FileAside::write(path, QStringLiteral("the CSV file"), [&](QIODevice &file) {
        QByteArray pending = columns.join(QLatin1Char(',')).toUtf8() + '\n';
        // Room for 128 KiB, written out from 64 KiB on. The size is tested only after a complete
        // line, so the buffer need not grow unless a single line exceeds the other 64 KiB.
        pending.reserve(1 << 17);
        while (cursor.next()) {
            for (int i = 0; i < kinds.size(); ++i) {
                if (i > 0)
                    pending += ',';
                appendValue(pending, kinds.at(i), cursor.cell(i));
            }
            pending += '\n';
            ++rows;
            // The return leaves only the lambda; FileAside::write() then deals with the failed
            // file.
            if (pending.size() >= (1 << 16) && !writeOut(file, pending))
                return;
        }
        // Writes what is left below the 64 KiB mark. With no drafts in the range this is the
        // header line alone, and the result is 0.
        writeOut(file, pending);
    });
    return rows;
}

QString exportDoneText(const QString &path)
{
    // A relative path is shown in full, so the user can find the file.
    return QStringLiteral("Successfully export data to:") + QFileInfo(path).absoluteFilePath();
}
