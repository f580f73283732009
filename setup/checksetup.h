#pragma once

#include "store/accountsettings.h"

#include <QString>

enum class SetupWrite
{
    Updated,
    Inserted
};

// The account-wide check settings that the check setup window edits: of the
// settings row, the account number's prefix and postfix, the check number,
// the signature and logo, the payee, the four offsets, the check position
// (ExField1) and the stock (BlankBankStock).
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
void validate(const AccountSettings &values);

// The values of an account without a settings row: empty texts, no offsets,
// position "Top", pre-printed stock.
AccountSettings emptyValues();

// Validates, then writes the columns the window edits from values into the
// first settings row; its other columns stay as stored. When there is no
// row, a row with ID 1 is made: empty bank texts, an 8.5 x 3.5 in check,
// position "Top" and no offsets, whatever the values say of these two.
// Throws RangeError, DbError or ConvertError.
SetupWrite save(const QString &file, const AccountSettings &values);

} // namespace CheckSetup
