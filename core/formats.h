#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Date, time and number texts of the whole program. They are fixed: the
// system's regional settings never change them.
namespace Formats {

inline const QString ShortDateFormat = QStringLiteral("MM/dd/yyyy");
inline const QString TimeFormat = QStringLiteral("hh:mm:ss");
inline const QChar DateSeparator = QLatin1Char('/');
inline const QChar TimeSeparator = QLatin1Char(':');

// Makes every locale-aware Qt facility of this process (widgets, number
// parsing) use the C locale, so that no system setting leaks in.
void install();

QString shortDate(const QDate &date);
QString time(const QTime &time);
QDate parseShortDate(const QString &text);

// "%.2f" with a period, whatever the locale, rounded half up (away from
// zero) as a person rounds the value written out: 0.125 and 0.295 (stored a
// hair below) give 0.13 and 0.30.
QString amount(double value);
// A sum of cents for people to read: "1,250.00", "-0.05".
QString groupedCents(qint64 cents);

// The stored forms of dates: "YYYYMMDD" for check dates,
// "YYYY-MM-DD hh:mm:ss" for the time of the last save.
QString storedCheckDate(const QDate &date);
QString storedAddDate(const QDateTime &when);

// Shows a stored check date in the short date format: empty stays empty,
// dashes are removed first. Throws ConvertError when the pieces are not a date.
QString showStoredDate(const QString &stored);

// The date of a stored check date read as the print job reads it: year from
// the first four characters, month from the fifth and sixth, day from the last
// two, without removing dashes. Throws ConvertError.
QDate printedCheckDate(const QString &stored);

// Integer and floating point conversion of stored text; throw ConvertError,
// whose message shows the text as printable() does.
int toInt(const QString &text);
double toDouble(const QString &text);

// Text fit for a one-line message: control characters (line breaks, the NUL
// bytes of a stored BLOB) appear as \xNN; past maxChars (when not 0) the
// text is cut and "..." added.
QString printable(const QString &text, int maxChars = 0);

} // namespace Formats
