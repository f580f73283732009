/*
 * Turns dates, times, numbers and sums into text and back. The date and time writers name the C
 * locale themselves, so their results do not depend on install() having run. The parsers throw
 * ConvertError instead of returning a default, and quote the refused text through printable(), cut
 * near kShownChars. Both readers of stored check dates end in dateFromPieces(), which cuts by
 * position.
 */
#include "core/formats.h"

#include "core/errors.h"

#include <QLocale>

#include <cmath>
#include <cstdlib>

namespace Formats {

namespace {
// How much of a text that is not a number or a date its message shows.
constexpr int kShownChars = 80;
} // namespace

void install()
{
    // Reaches QLocale objects that are default-constructed from here on, so it belongs before the
    // first widget or conversion that uses one.
    QLocale::setDefault(QLocale::c());
}

QString shortDate(const QDate &date)
{
    return QLocale::c().toString(date, ShortDateFormat);
}

QString time(const QTime &t)
{
    return QLocale::c().toString(t, TimeFormat);
}

QDate parseShortDate(const QString &text)
{
    const QDate d = QLocale::c().toDate(text.trimmed(), ShortDateFormat);
    // Empty text ends here as well; the message quotes the text untrimmed.
    if (!d.isValid())
        throw ConvertError(QStringLiteral("'%1' is not a valid date").arg(printable(text, kShownChars)));
    return d;
}

QString amount(double value)
{
    // Past 1e13 the cents no longer fit the 15 digits a double holds.
    if (!std::isfinite(value) || std::fabs(value) >= 1e13)
        return QString::asprintf("%.2f", value);
    // 15 significant digits drop the binary noise (0.295 * 100 is
    // 29.4999999999999964), leaving the decimal value to round.
    const double cents = std::strtod(QByteArray::number(value * 100, 'g', 15).constData(), nullptr);
    // Rounds the magnitude and puts the sign back, so that halves move away from zero on both
    // sides: 12.5 becomes 13 and -12.5 becomes -13, where a plain floor(x + 0.5) would give -12.
    const double rounded = std::copysign(std::floor(std::fabs(cents) + 0.5), cents);
    return QString::asprintf("%.2f", rounded / 100);
}

QString groupedCents(qint64 cents)
{
    const bool negative = cents < 0;
    // The magnitude as unsigned, so that the smallest qint64 has one too.
    const quint64 magnitude = negative ? 0 - quint64(cents) : quint64(cents);
    QString whole = QString::number(magnitude / 100);
    // Inserts from the right, so the positions still to come do not shift: 123456789 cents give
    // "1234567", then commas at 4 and 1 make "1,234,567", and the fraction adds ".89".
    for (int i = int(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    const QString fraction = QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    return (negative ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.') + fraction;
}

QString storedCheckDate(const QDate &date)
{
    return QLocale::c().toString(date, QStringLiteral("yyyyMMdd"));
}

QString storedAddDate(const QDateTime &when)
{
    return QLocale::c().toString(when, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

namespace {
int pieceToInt(QStringView piece, const QString &whole)
{
    bool ok = false;
    const int v = piece.toInt(&ok);
    if (!ok)
        throw ConvertError(QStringLiteral("'%1' is not a valid date").arg(printable(whole, kShownChars)));
    return v;
}

QDate dateFromPieces(const QString &text, const QString &whole)
{
    // "20240131" is cut into 2024, 01 and 31. Text too short to have a fifth character leaves the
    // month piece empty, which pieceToInt() refuses; `whole` is the text as stored, for the
    // message.
    const QStringView view(text);
    const int y = pieceToInt(view.left(4), whole);
    const int m = pieceToInt(view.mid(4, 2), whole);
    const int d = pieceToInt(view.right(2), whole);
    const QDate date(y, m, d);
    if (!date.isValid())
        throw ConvertError(QStringLiteral("'%1' is not a valid date").arg(printable(whole, kShownChars)));
    return date;
}
} // namespace

QString showStoredDate(const QString &stored)
{
    if (stored.isEmpty())
        return QString();
    QString digits = stored;
    digits.remove(QLatin1Char('-'));
    return shortDate(dateFromPieces(digits, stored));
}

QDate printedCheckDate(const QString &stored)
{
    // A date stored with dashes fails here: "2024-01-31" yields "-0" as its month, which makes no
    // valid date. showStoredDate() accepts the same text.
    return dateFromPieces(stored, stored);
}

int toInt(const QString &text)
{
    bool ok = false;
    // A number beyond the range of int also clears ok, so it throws rather than wraps.
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(printable(text, kShownChars)));
    return v;
}

double toDouble(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        throw ConvertError(
            QStringLiteral("'%1' is not a valid floating point value").arg(printable(text, kShownChars)));
    return v;
}

QString printable(const QString &text, int maxChars)
{
    QString out;
    for (const QChar c : text) {
        // Tested only when another character follows, so text of exactly maxChars is not cut. The
        // count is of output characters: an escape such as \x0a takes four and may overshoot the
        // limit by up to three.
        if (maxChars > 0 && out.size() >= maxChars) {
            out += QStringLiteral("...");
            break;
        }
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

} // namespace Formats
