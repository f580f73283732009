#include "render/micrtext.h"

#include <QStringList>

namespace {

// The MICR font draws the dash symbol at "D"; an ASCII "-" would fall back
// to another font.
QString inMicrLetters(QString text)
{
    return text.replace(QLatin1Char('-'), QLatin1Char('D'));
}

} // namespace

bool micrPrintable(char32_t c)
{
    return (c >= U'0' && c <= U'9') || c == U' ' || (c >= U'A' && c <= U'D') || c == U'-';
}

QString MakeMicrValue(const QString &checkNo, const QString &, const QString &)
{
    return QLatin1Char('C') + inMicrLetters(checkNo.rightJustified(9, QLatin1Char('0'))) + QStringLiteral("C ");
}

QString MakeMicrValue2(const QString &, const QString &routeNo, const QString &account)
{
    return QLatin1Char('A') + inMicrLetters(routeNo) + QLatin1Char('A') + inMicrLetters(account);
}

QString micrLine(const QString &checkNo, const QString &routeNo, const QString &account)
{
    return MakeMicrValue(checkNo, routeNo, account) + MakeMicrValue2(checkNo, routeNo, account);
}

QString micrUnprintable(const QList<MicrSource> &sources)
{
    QStringList parts;
    for (const MicrSource &s : sources) {
        // Whole characters, so that a letter outside the basic plane is named once.
        QList<char32_t> bad;
        for (const char32_t c : s.text.toUcs4()) {
            if (!micrPrintable(c) && !bad.contains(c))
                bad << c;
        }
        if (bad.isEmpty())
            continue;
        QStringList quoted;
        for (const char32_t c : std::as_const(bad))
            quoted << QLatin1Char('"') + QString::fromUcs4(&c, 1) + QLatin1Char('"');
        parts << QStringLiteral("%1 (%2)").arg(quoted.join(QStringLiteral(", ")), s.name);
    }
    return parts.join(QStringLiteral(", "));
}
