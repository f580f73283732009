#include "render/micrtext.h"

#include <QStringList>

namespace {

// The MICR font draws the dash symbol at "D"; an ASCII "-" would fall back
// to another font.
QString inMicrLetters(QString text)
{
    return text.replace(QLatin1Char('-'), QLatin1Char('D'));
}

} // namespace

QString MakeMicrValue(const QString &checkNo, const QString &, const QString &)
{
    return QLatin1Char('C') + inMicrLetters(checkNo.rightJustified(9, QLatin1Char('0'))) + QStringLiteral("C ");
}

QString MakeMicrValue2(const QString &, const QString &routeNo, const QString &account)
{
    return QLatin1Char('A') + inMicrLetters(routeNo) + QLatin1Char('A') + inMicrLetters(account);
}

QString micrLine(const QString &checkNo, const QString &routeNo, const QString &account)
{
    return MakeMicrValue(checkNo, routeNo, account) + MakeMicrValue2(checkNo, routeNo, account);
}

namespace Micr {

bool printable(char32_t c)
{
    return (c >= U'0' && c <= U'9') || c == U' ' || (c >= U'A' && c <= U'D') || c == U'-';
}

Routing checkRouting(const QString &routeNo)
{
    if (routeNo.isEmpty())
        return Routing::Empty;
    if (routeNo.size() != 9)
        return Routing::NotNineDigits;
    for (const QChar c : routeNo) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return Routing::NotNineDigits;
    }
    // Federal Reserve districts (01-12), thrifts (21-32), electronic
    // transactions (61-72), travellers' checks (80) and the government (00).
    const int prefix = (routeNo.at(0).unicode() - '0') * 10 + (routeNo.at(1).unicode() - '0');
    const bool known = prefix <= 12 || (prefix >= 21 && prefix <= 32) || (prefix >= 61 && prefix <= 72) || prefix == 80;
    if (!known)
        return Routing::UnknownPrefix;
    static const int weights[9] = { 3, 7, 1, 3, 7, 1, 3, 7, 1 };
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += weights[i] * (routeNo.at(i).unicode() - '0');
    return sum % 10 == 0 ? Routing::Valid : Routing::BadCheckDigit;
}

} // namespace Micr

QString micrUnprintable(const QList<MicrSource> &sources)
{
    QStringList parts;
    for (const MicrSource &s : sources) {
        // Whole characters, so that a letter outside the basic plane is named once.
        QList<char32_t> bad;
        for (const char32_t c : s.text.toUcs4()) {
            if (!Micr::printable(c) && !bad.contains(c))
                bad << c;
        }
        if (bad.isEmpty())
            continue;
        QStringList quoted;
        for (const char32_t c : std::as_const(bad))
            quoted << QLatin1Char('"') + QString::fromUcs4(&c, 1) + QLatin1Char('"');
        parts << QStringLiteral("%1 (%2)").arg(quoted.join(QStringLiteral(", ")), s.name);
    }
    return parts.join(QStringLiteral(", "));
}
