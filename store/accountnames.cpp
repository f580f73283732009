/*
 * Checks an account name rule by rule and returns a complete message for the first rule broken,
 * quoting the name with its control characters replaced.
 */
#include "store/accountnames.h"

namespace AccountNames {

namespace {
bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

// The name as it may appear in a message: control characters shown as "?".
QString printable(QString name)
{
    for (QChar &c : name) {
        if (isControl(c))
            c = QLatin1Char('?');
    }
    return name;
}
} // namespace

QString problem(const QString &name)
{
    // Both texts go in through a single arg() call, so a name that itself holds "%2" is shown as
    // typed and not filled in with the reason.
    const auto refuse = [&name](const QString &why) {
        return QStringLiteral("The account name \"%1\" cannot be used: %2").arg(printable(name), why);
    };
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return refuse(QStringLiteral("it must not contain \"/\" or \"\\\"."));
    if (name.contains(QLatin1String("..")))
        return refuse(QStringLiteral("it must not contain \"..\"."));
    if (name.startsWith(QLatin1Char('.')))
        return refuse(QStringLiteral("it must not start with \".\"."));
    for (const QChar c : name) {
        if (isControl(c))
            return refuse(QStringLiteral("it must not contain control characters."));
    }
    return QString();
}

} // namespace AccountNames
