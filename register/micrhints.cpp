/*
 * Turns the MICR-related fields of a draft into the line shown in the editor and into warning
 * sentences. The Micr rules decide what is valid; the code here chooses the wording, and an empty
 * result means there is nothing to say.
 */
#include "register/micrhints.h"

#include "render/micrtext.h"

#include <QStringList>

namespace MicrHints {

namespace {
constexpr int kCheckNoDigits = 9;
}

QString micrLine(const QString &checkNo, const QString &routeNo, const QString &prefix, const QString &account,
    const QString &suffix)
{
    // The three account parts are joined without a separator: "12", "345" and "6" go in as
    // "123456".
    return ::micrLine(checkNo, routeNo, prefix + account + suffix);
}

QString routingWarning(const QString &routeNo)
{
    switch (checkRouting(routeNo)) {
    case Routing::NotNineDigits:
        return QStringLiteral("Routing number: a routing number has nine digits, banks will reject this one.");
    case Routing::UnknownPrefix:
        return QStringLiteral(
            "Routing number: no bank uses a routing number starting with %1, please check the number.")
            .arg(routeNo.left(2));
    case Routing::BadCheckDigit:
        return QStringLiteral("Routing number: the check digit does not match, please check the number.");
    // An empty number gets no warning, so a field not filled in yet stays quiet.
    case Routing::Empty:
    case Routing::Valid:
        break;
    }
    return QString();
}

QString micrWarning(const QList<Source> &sources, const QString &checkNo)
{
    QStringList unprintable;
    for (const Source &s : sources) {
        // Whole characters, so that a letter outside the basic plane is named once.
        QList<char32_t> bad;
        for (const char32_t c : s.text.toUcs4()) {
            if (!printable(c) && !bad.contains(c))
                bad << c;
        }
        if (bad.isEmpty())
            continue;
        QStringList quoted;
        for (const char32_t c : bad)
            quoted << QLatin1Char('"') + QString::fromUcs4(&c, 1) + QLatin1Char('"');
        // With # and ? unprintable in the source named CheckNo, this adds "#", "?" (CheckNo).
        unprintable << QStringLiteral("%1 (%2)").arg(quoted.join(QStringLiteral(", ")), s.name);
    }
    QStringList sentences;
    if (!unprintable.isEmpty())
        sentences << QStringLiteral("The MICR font cannot print ") + unprintable.join(QStringLiteral(", "))
                + QLatin1Char('.');
    // Counts characters of any kind, not only digits: ten of them trigger the sentence, nine do
    // not.
    if (checkNo.size() > kCheckNoDigits)
        sentences
            << QStringLiteral("CheckNo has more than %1 digits and runs into the routing number.").arg(kCheckNoDigits);
    return sentences.join(QLatin1Char(' '));
}

} // namespace MicrHints
