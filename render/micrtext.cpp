/*
 * Composes the MICR line by joining strings, and separately tests what such a line may carry. The
 * composing functions do not call the tests, so a caller that needs a valid routing number or
 * printable characters has to ask for them itself.
 */
#include "render/micrtext.h"

QString MakeMicrValue(const QString &checkNo, const QString &, const QString &)
{
    // Number 1234 gives "C000001234C " with its closing blank; a number longer than nine
    // characters is kept whole, not shortened.
    return QLatin1Char('C') + checkNo.rightJustified(9, QLatin1Char('0')) + QStringLiteral("C ");
}

QString MakeMicrValue2(const QString &, const QString &routeNo, const QString &account)
{
    return QLatin1Char('A') + routeNo + QLatin1Char('A') + account;
}

QString micrLine(const QString &checkNo, const QString &routeNo, const QString &account)
{
    return MakeMicrValue(checkNo, routeNo, account) + MakeMicrValue2(checkNo, routeNo, account);
}

namespace Micr {

bool printable(char32_t c)
{
    return (c >= U'0' && c <= U'9') || c == U' ' || (c >= U'A' && c <= U'D');
}

Routing checkRouting(const QString &routeNo)
{
    if (routeNo.isEmpty())
        return Routing::Empty;
    if (routeNo.size() != 9)
        return Routing::NotNineDigits;
    // Only the ASCII digits pass, which the subtractions of '0' below rely on.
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
    // For 123456780 the sum is 3 + 14 + 3 + 12 + 35 + 6 + 21 + 56 + 0 = 150, a multiple of ten, so
    // it is valid.
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += weights[i] * (routeNo.at(i).unicode() - '0');
    return sum % 10 == 0 ? Routing::Valid : Routing::BadCheckDigit;
}

} // namespace Micr
