#pragma once

#include <QString>

// The amount in words of the words line, e.g. "One Hundred  Twenty-Three  and 45 /100"
// for "123.45". Throws RangeError outside 0.01 .. 99999999.99 and
// ConvertError for a text that is not a number.
QString DigitToEn(const QString &amountText);

inline const QString kAmountRangeMessage = QStringLiteral("Out of range, must between 0.01 - 99999999.99");
