#pragma once

#include <QString>

// The texts of the MICR line, drawn in the MICR font, in which "C" is the
// on-us symbol and "A" the transit symbol.

// The check-number half: on-us, the number padded to nine digits, on-us, a blank.
QString MakeMicrValue(const QString &checkNo, const QString &routeNo, const QString &account);

// The routing-and-account half: transit, routing number, transit, account text.
QString MakeMicrValue2(const QString &checkNo, const QString &routeNo, const QString &account);

// The whole line as one text: the check-number half followed directly by the
// routing half. `account` is the account number with whatever stands before
// and after it.
QString micrLine(const QString &checkNo, const QString &routeNo, const QString &account);

// What the MICR line can carry, for the editor's hints and the import's list.
namespace Micr {

// The characters the MICR font prints: digits, the blank and the four symbols.
bool printable(char32_t c);

enum class Routing
{
    Empty,
    Valid,
    NotNineDigits,
    UnknownPrefix,
    BadCheckDigit
};

// The routing number: nine digits, the first two in a range that banks use
// (00 to 12, 21 to 32, 61 to 72 or 80), and a sum weighted 3, 7, 1, 3, 7, 1,
// 3, 7, 1 that is a multiple of ten. The first rule broken is named.
Routing checkRouting(const QString &routeNo);

} // namespace Micr
