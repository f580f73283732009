/*
 * Spells a money amount for the words line. The text is parsed once to check it and to see whether
 * it has a whole part and cents, but the digits themselves are cut from the text. The whole digits
 * are then spelled in groups of three from the right, each through the helpers for hundreds, tens
 * and ones, while the cents stay as figures over 100.
 */
#include "render/words.h"

#include "core/errors.h"
#include "core/formats.h"

#include <cmath>

namespace {

QString DigitToEn1(const QString &digits)
{
    static const char *const ones[] = { "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten",
        "Eleven", "Twelve", "Thirteen", "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen" };
    // toInt yields 0 for an empty or unreadable text, so such a group, like a real zero, adds no
    // word.
    const int n = digits.toInt();
    if (n < 1 || n > 19)
        return QString();
    return QString::fromLatin1(ones[n - 1]);
}

QString DigitToEn2(const QString &digits)
{
    static const char *const tens[] = { "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninety" };
    const int n = digits.toInt();
    if (n < 20)
        return DigitToEn1(digits);
    const QString two = QString::number(n);
    // The table starts at twenty, hence the 2 taken off: "45" picks entry 2, "Forty", and then
    // gains "-Five".
    QString out = QString::fromLatin1(tens[two.at(0).digitValue() - 2]);
    if (two.at(1) != QLatin1Char('0'))
        out += QLatin1Char('-') + DigitToEn1(two.mid(1, 1));
    return out;
}

// groupKind 1 is the lowest group, 2 the thousands and millions.
QString DigitToEn3(const QString &digits, int groupKind)
{
    const int n = digits.toInt();
    // Going through the number drops leading zeros, so "045" is spelled as 45 and not as a
    // hundred.
    const QString normal = QString::number(n);
    if (n <= 19)
        return DigitToEn1(normal);
    if (n <= 99)
        return DigitToEn2(normal);
    QString out = DigitToEn1(normal.left(1)) + QStringLiteral(" Hundred");
    const QString lastTwo = normal.right(2);
    const int r = lastTwo.toInt();
    const QString separator = groupKind == 1 ? QStringLiteral("  ") : QStringLiteral(" ");
    if (r >= 1 && r <= 19)
        out += separator + DigitToEn1(lastTwo);
    else if (r >= 20)
        out += separator + DigitToEn2(lastTwo);
    return out;
}

} // namespace

QString DigitToEn(const QString &amountText)
{
    if (amountText == QLatin1String("0.00") || amountText == QLatin1String("0.0") || amountText == QLatin1String("0"))
        return QStringLiteral(" 00/100");

    const double v = Formats::toDouble(amountText);
    // Tested before the range, since NaN would pass both comparisons there.
    if (!std::isfinite(v))
        throw ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(amountText));
    if (v > 99999999.99 || v < 0.01)
        throw RangeError(kAmountRangeMessage);

    const double w = std::trunc(v);
    // Used only to tell whether there are cents; binary rounding makes it unfit to supply their
    // digits.
    const double f = v - w;
    const int dot = amountText.indexOf(QLatin1Char('.'));
    QString wholeDigits;
    QString centDigits;
    if (w > 0 && f > 0) {
        wholeDigits = amountText.left(dot).trimmed();
        centDigits = amountText.mid(dot + 1).trimmed();
    } else if (w > 0) {
        wholeDigits = QString::number(static_cast<qint64>(w));
    } else {
        centDigits = amountText.mid(dot + 1).trimmed();
    }

    QString words;
    if (!wholeDigits.isEmpty()) {
        words = DigitToEn3(wholeDigits.right(3), 1);
        if (wholeDigits.size() > 3) {
            // For "12345678" the lowest group is 678, this one 345, and the rest, 12, the
            // millions.
            const QString thousands = wholeDigits.left(wholeDigits.size() - 3).right(3);
            if (thousands.toInt() != 0)
                words = DigitToEn3(thousands, 2) + QStringLiteral(" Thousand ") + words;
        }
        if (wholeDigits.size() > 6)
            words = DigitToEn3(wholeDigits.left(wholeDigits.size() - 6), 2) + QStringLiteral(" million ") + words;
    }

    if (!wholeDigits.isEmpty() && !centDigits.isEmpty())
        return words + QStringLiteral("  and ") + centDigits + QStringLiteral(" /100");
    if (!wholeDigits.isEmpty())
        return words + QStringLiteral("  and 00/100");
    return centDigits + QStringLiteral(" /100");
}
