#pragma once

#include <QChar>
#include <QString>

#include <optional>

// The rules of the editor's amount box, apart from the box.
namespace AmountRules {

inline const QString kZero = QStringLiteral("0.00");
// Seven digits before the point: one fewer than the words accept, so that a
// box that is still being typed into can never outgrow them.
inline constexpr double kTypingLimit = 9999999.99;

// The box's text read as a number; none for anything that is not a finite
// decimal number (an empty box included).
std::optional<double> parse(const QString &text);

struct KeyOutcome
{
    bool acceptKey = true; // the key goes on to the box
    bool resetText = false; // the box goes back to "0.00" first
};

// A typed character against the box's text before it takes effect: only
// digits, one point, backspace (8) and Enter (13) get through, and a text
// already beyond the typing limit starts again from "0.00". kept is the text
// that stays when the key replaces a selection; a point is refused only when
// that already holds one.
KeyOutcome onKey(const QString &textBefore, const QString &kept, QChar key);

// The text the box shows once it is left: the number formatted "%.2f"; none
// when the text is not a number.
std::optional<QString> onExit(const QString &text);

} // namespace AmountRules
