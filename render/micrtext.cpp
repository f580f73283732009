/*
 * Composes the MICR line from two halves that take the same arguments and ignore those they do not
 * need.
 */
#include "render/micrtext.h"

QString MakeMicrValue(const QString &checkNo, const QString &, const QString &)
{
    // "1234" gives "C000001234C "; a number longer than nine characters is not cut.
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
