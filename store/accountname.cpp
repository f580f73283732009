/*
 * Tests a proposed account name against four rules in turn and returns the reason for the first
 * one broken, or an empty string when all pass.
 */
#include "store/accountname.h"

QString accountNameProblem(const QString &name)
{
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QStringLiteral("it holds a path separator");
    if (name.contains(QLatin1String("..")))
        return QStringLiteral("it holds \"..\"");
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("it holds a control character");
    }
    if (name.startsWith(QLatin1Char('.')))
        return QStringLiteral("it starts with a dot");
    return QString();
}
