/*
 * Judges the text of an amount box while it is typed and when it is left, with parse as the shared
 * reading of text as a number.
 */
#include "register/amountrules.h"

#include "core/formats.h"

#include <cmath>

namespace AmountRules {

std::optional<double> parse(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

KeyOutcome onKey(const QString &textBefore, const QString &kept, QChar key)
{
    KeyOutcome out;
    const bool allowed = key == QChar(8) || key == QChar(13) || key == QLatin1Char('.')
        || (key >= QLatin1Char('0') && key <= QLatin1Char('9'));
    if (!allowed || (key == QLatin1Char('.') && kept.contains(QLatin1Char('.'))))
        out.acceptKey = false;
    // An empty or pasted text is no number yet; leaving the box deals with it.
    const std::optional<double> v = parse(textBefore);
    // 9999999.99 itself still passes; 10000000 drops the key and asks for a reset.
    if (v && *v > kTypingLimit) {
        out.resetText = true;
        out.acceptKey = false;
    }
    return out;
}

std::optional<QString> onExit(const QString &text)
{
    const std::optional<double> v = parse(text);
    if (!v)
        return std::nullopt;
    return Formats::amount(*v);
}

} // namespace AmountRules
