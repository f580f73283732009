#pragma once

#include <QList>
#include <QString>

// The texts of the MICR line, drawn in the MICR font, in which "A" is the
// transit symbol, "B" the amount symbol, "C" the on-us symbol and "D" the
// dash symbol.

// Whether the MICR line can print c: the digits, the blank, the four symbols
// and "-", which prints as the dash symbol. Every other character is missing
// from the MICR font and must never reach the line.
bool micrPrintable(char32_t c);

// The check-number half: on-us, the number padded to nine digits, on-us, a blank.
QString MakeMicrValue(const QString &checkNo, const QString &routeNo, const QString &account);

// The routing-and-account half: transit, routing number, transit, account text.
QString MakeMicrValue2(const QString &checkNo, const QString &routeNo, const QString &account);

// The whole line as one text: the check-number half followed directly by the
// routing half. `account` is the account number with whatever stands before
// and after it.
QString micrLine(const QString &checkNo, const QString &routeNo, const QString &account);

// One source of the MICR line with the name the user knows it by.
struct MicrSource
{
    QString name;
    QString text;
};

// The characters of the sources that the MICR line cannot print, each quoted
// once and followed by the names of its sources in brackets:
// "x", "/" (Bank Account). Empty when every character prints.
QString micrUnprintable(const QList<MicrSource> &sources);
