#include "store/helpers.h"

#include <QFileInfo>

QString ProcessStr(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return out;
}

QString MakeMicrValue(const QString &checkNo, const QString &, const QString &)
{
    return QLatin1Char('C') + checkNo.rightJustified(9, QLatin1Char('0')) + QStringLiteral("C ");
}

QString MakeMicrValue2(const QString &, const QString &routeNo, const QString &account)
{
    return QLatin1Char('A') + routeNo + QLatin1Char('A') + account;
}

bool IsPicFile(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.exists() || fi.isDir())
        return false;
    const QString name = fi.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString ext = name.mid(dot).toLower();
    return ext == QLatin1String(".gif") || ext == QLatin1String(".jpg") || ext == QLatin1String(".png");
}
