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

// The keys that edit rather than type.
inline constexpr QChar kBackspace = QChar(8);
inline constexpr QChar kEnter = QChar(13);
inline constexpr QChar kDelete = QChar(127);

// The box's text read as a number; none for anything that is not a finite
// decimal number (an empty box included).
std::optional<double> parse(const QString &text);

// The box's text once a typed character has taken effect: it replaces the
// selection (selectionStart -1 or selectionLength 0: none) or goes in at the
// cursor; backspace removes the selection or the character before the
// cursor, Delete the selection or the character after it; Enter changes
// nothing.
QString textAfterKey(const QString &text, int cursor, int selectionStart, int selectionLength, QChar key);

// Whether a typed character may reach the box, judged on the text as it will
// be after the key: only digits, one point, backspace, Delete and Enter, and
// never an amount beyond the typing limit. A text already beyond it (a stored
// amount, a pasted one) may still be shortened.
bool acceptsKey(const QString &before, const QString &after, QChar key);

// The text the box shows once it is left: the number formatted "%.2f"; none
// when the text is not a number.
std::optional<QString> onExit(const QString &text);

} // namespace AmountRules
