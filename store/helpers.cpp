/*
 * Doubles quotes for SQL literals and recognises existing picture files by the ending of their
 * name.
 */
#include "store/helpers.h"

#include <QFileInfo>

QString ProcessStr(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return out;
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
    // The dot is kept, so "A.JPG" gives ".jpg"; only the last ending counts.
    const QString ext = name.mid(dot).toLower();
    return ext == QLatin1String(".gif") || ext == QLatin1String(".jpg") || ext == QLatin1String(".png");
}
