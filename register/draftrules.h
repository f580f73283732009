#pragma once

#include "store/drafts.h"

#include <QString>

#include <optional>

namespace DraftRules {

// The field a save stops at (its object name in the editor) and what the user is told.
struct Problem
{
    QString field;
    QString message;
};

inline const QString kAmountBlank = QStringLiteral("Amount is blank!");
inline const QString kAmountZero = QStringLiteral("Amount is 0.00! A check must be for at least 0.01.");
inline const QString kCheckNoTooBig = QStringLiteral("Check number is too big to be stored!");

// The first reason the draft cannot be saved: the six required fields in
// their order, then an amount text that is not a number, is 0.00 or has no
// words, then a check number too big for the register to keep.
std::optional<Problem> firstProblem(const Draft &d, const QString &amountText);

} // namespace DraftRules
