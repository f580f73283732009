#include "exchange/checkexport.h"

#include "core/errors.h"
#include "core/formats.h"
#include "store/exportstore.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {
enum class Kind
{
    Plain,
    Integer,
    Number,
    CheckDate,
    AddDate
};

Kind kindOf(const QString &column)
{
    if (column.compare(QLatin1String("CheckNo"), Qt::CaseInsensitive) == 0)
        return Kind::Integer;
    if (column.compare(QLatin1String("Amount"), Qt::CaseInsensitive) == 0)
        return Kind::Number;
    if (column.compare(QLatin1String("CheckDate"), Qt::CaseInsensitive) == 0)
        return Kind::CheckDate;
    if (column.compare(QLatin1String("AddDate"), Qt::CaseInsensitive) == 0)
        return Kind::AddDate;
    return Kind::Plain;
}

int datePiece(const QString &piece, const QString &whole)
{
    bool ok = false;
    const int v = piece.toInt(&ok);
    if (!ok)
        throw ConvertError(QStringLiteral("'%1' is not a valid date").arg(whole));
    return v;
}

// "YYYY-MM-DD hh:mm:ss": the date in the short format, then the time as stored.
QString addDateText(const QString &stored)
{
    QString digits = stored;
    digits.remove(QLatin1Char('-'));
    const QDate d(
        datePiece(digits.left(4), stored), datePiece(digits.mid(4, 2), stored), datePiece(digits.mid(6, 2), stored));
    if (!d.isValid())
        throw ConvertError(QStringLiteral("'%1' is not a valid date").arg(stored));
    return Formats::shortDate(d) + stored.right(9);
}

QString plainText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    // Numbers in general format: 100 and 12.5, not 100.00 and 12.50.
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

QString valueText(Kind kind, const QVariant &value)
{
    QString text = plainText(value);
    if (text.isEmpty())
        return text;
    switch (kind) {
    case Kind::CheckDate:
        return Formats::showStoredDate(text);
    case Kind::AddDate:
        return addDateText(text);
    case Kind::Integer:
    case Kind::Number:
    case Kind::Plain:
        return text;
    }
    return text;
}

QString quoted(QString text)
{
    if (text.contains(QLatin1Char('"')))
        text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    for (const QChar c : std::as_const(text)) {
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return QLatin1Char('"') + text + QLatin1Char('"');
    }
    return text;
}

void writeOut(QSaveFile &file, QByteArray &pending)
{
    if (file.write(pending) != pending.size())
        throw QmError(QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString()));
    pending.clear();
}
} // namespace

QDate StartOfTheMonth(const QDate &date)
{
    return QDate(date.year(), date.month(), 1);
}

QString InsertStr(const QString &insert, const QString &text, int index)
{
    QString out = text;
    out.insert(qBound(0, index, int(text.size())), insert);
    return out;
}

QString exportFileName(const QDate &today)
{
    return QStringLiteral("Quillmoor") + QLocale::c().toString(today, QStringLiteral("yyyy-MM-dd"))
        + QStringLiteral(".csv");
}

QString exportValue(const QString &column, const QVariant &value)
{
    return quoted(valueText(kindOf(column), value));
}

int ExportChecks(const QString &accountFile, const QDate &from, const QDate &to, const QString &path)
{
    Database db(accountFile);
    ExportCursor cursor(db, from, to);
    const QStringList &columns = cursor.columns();
    QList<Kind> kinds;
    for (const QString &c : columns)
        kinds << kindOf(c);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw QmError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    QByteArray pending = columns.join(QLatin1Char(',')).toUtf8() + '\n';
    QString line;
    int rows = 0;
    while (cursor.next()) {
        line.clear();
        for (int i = 0; i < kinds.size(); ++i) {
            if (i > 0)
                line += QLatin1Char(',');
            line += quoted(valueText(kinds.at(i), cursor.value(i)));
        }
        line += QLatin1Char('\n');
        pending += line.toUtf8();
        ++rows;
        if (pending.size() >= (1 << 16))
            writeOut(file, pending);
    }
    writeOut(file, pending);
    if (!file.commit())
        throw QmError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return rows;
}

QString exportDoneText(const QString &path)
{
    return QStringLiteral("Successfully export data to:") + QFileInfo(path).absoluteFilePath();
}
