#pragma once

#include "store/setupstore.h"

#include <QString>

// The account-wide check settings that the check setup window edits.
namespace CheckSetup {

// Limits of the window's controls.
constexpr int PrefixMaxLength = 10;
constexpr int PostfixMaxLength = 3;
constexpr double OffsetMax = 100;

// The sample MICR line of the window: the check number as typed, the routing
// number 123456789 and the account number 123456789 between the typed prefix
// and postfix.
QString micrPreview(const QString &checkNo, const QString &prefix, const QString &postfix);

// Throws RangeError when a value lies outside the window's limits: a prefix
// longer than 10 or a postfix longer than 3 characters, an offset that is not
// a number from 0 to 100.
void validate(const CheckSetupValues &values);

// The values of an account without a settings row: empty texts, no offsets,
// position "Top", pre-printed stock.
CheckSetupValues emptyValues();

// Validates, then writes (Algorithms of the window: update, or insert when
// there is no row). Throws RangeError or DbError.
SetupWrite save(const QString &file, const CheckSetupValues &values);

} // namespace CheckSetup
