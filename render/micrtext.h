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
