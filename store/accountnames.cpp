/*
 * Decides whether a text may serve as an account's file name and words the refusal for the user.
 * Both checks return an empty string for a good name and a full message otherwise, with control
 * characters masked before the name is quoted.
 */
#include "store/accountnames.h"

#include "core/fileaside.h"

#include <QFile>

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

QString lengthProblem(const QString &name, const QString &folder)
{
    const int room = FileAside::nameRoom(folder);
    // The limit counts encoded bytes, not characters: in UTF-8 "é" takes two, so 30 such letters
    // and ".db" need 63.
    if (QFile::encodeName(name + QStringLiteral(".db")).size() <= room)
        return QString();
    // Only the quoted name is cut: one of 60 characters shows its first 40 and three dots.
    const QString shown = name.size() > 40 ? name.left(40) + QStringLiteral("...") : name;
    return QStringLiteral("The account name \"%1\" cannot be used: name too long. With \".db\" it may have at most %2 "
                          "bytes in this folder.")
        .arg(printable(shown))
        .arg(room);
}

} // namespace AccountNames
