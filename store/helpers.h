#pragma once

#include <QString>

// Doubles every single quote, so that "'" + ProcessStr(v) + "'" is an SQL
// literal whose value is v.
QString ProcessStr(const QString &text);

// The check-number half of the MICR line: on-us, the number padded to nine
// digits, on-us, a blank. In the MICR font "C" is on-us and "A" transit.
QString MakeMicrValue(const QString &checkNo, const QString &routeNo, const QString &account);

// The routing-and-account half: transit, routing number, transit, account text.
QString MakeMicrValue2(const QString &checkNo, const QString &routeNo, const QString &account);

// True when path names an existing file (not a folder) ending in .gif, .jpg or .png.
bool IsPicFile(const QString &path);
