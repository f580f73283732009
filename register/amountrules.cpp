/*
 * Works out what an amount box would hold after a key and judges that text before the box changes.
 * textAfterKey builds the new text, acceptsKey compares it with the old one, and onExit formats
 * what is left in the box. Nothing is stored between calls, so the caller supplies the text,
 * cursor and selection each time.
 */
#include "register/amountrules.h"

#include "core/formats.h"

#include <algorithm>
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

QString textAfterKey(const QString &text, int cursor, int selectionStart, int selectionLength, QChar key)
{
    if (key == kEnter)
        return text;
    QString after = text;
    int at = std::clamp(cursor, 0, int(after.size()));
    if (selectionStart >= 0 && selectionLength > 0 && selectionStart < after.size()) {
        after.remove(selectionStart, selectionLength);
        at = selectionStart;
    } else if (key == kBackspace) {
        if (at > 0)
            after.remove(at - 1, 1);
        return after;
    } else if (key == kDelete) {
        after.remove(at, 1);
        return after;
    }
    if (key != kBackspace && key != kDelete)
        after.insert(at, key);
    return after;
}

bool acceptsKey(const QString &before, const QString &after, QChar key)
{
    const bool allowed = key == kBackspace || key == kDelete || key == kEnter || key == QLatin1Char('.')
        || (key >= QLatin1Char('0') && key <= QLatin1Char('9'));
    if (!allowed || after.count(QLatin1Char('.')) > 1)
        return false;
    // An empty or pasted text is no number yet; leaving the box deals with it.
    const std::optional<double> now = parse(after);
    if (!now || *now <= kTypingLimit)
        return true;
    const std::optional<double> was = parse(before);
    // Above the limit a key passes if the amount does not grow: 123456789 cut to 12345678 is still
    // too large, yet smaller than before.
    return was && *now <= *was;
}

std::optional<QString> onExit(const QString &text)
{
    const std::optional<double> v = parse(text);
    if (!v)
        return std::nullopt;
    return Formats::amount(*v);
}

} // namespace AmountRules
