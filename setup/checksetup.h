#pragma once

#include <QString>

#include <optional>

// The columns of the settings row (T100) that the check setup window edits.
struct CheckSetupValues
{
    QString BankAccountNoPre;
    QString BankAccountNoPost;
    QString CurrentCheckNo;
    QString Signature;
    QString Logo;
    QString PayableTo;
    QString PayeeName;
    QString PayeeAddr1;
    QString PayeeAddr2;
    QString PayeeAddr3;
    double OffsetLeft = 0; // inches
    double OffsetRight = 0;
    double OffsetUp = 0;
    double OffsetDown = 0;
    QString ExField1; // check position: "Top", "3-per-page" or as typed
    bool BlankBankStock = false; // stored "1" exactly when set
};

enum class SetupWrite
{
    Updated,
    Inserted
};

// The account-wide check settings that the check setup window edits.
namespace CheckSetup {

// The first settings row's values; none when the account has no settings
// row. Throws DbError, and ConvertError for a number column holding text.
std::optional<CheckSetupValues> read(const QString &file);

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

// Validates, then writes the values into the first settings row. When there
// is none, a row with ID 1 is made: empty bank texts, an 8.5 x 3.5 in check,
// position "Top" and no offsets, whatever the values say of these two.
// Throws RangeError, DbError or ConvertError.
SetupWrite save(const QString &file, const CheckSetupValues &values);

} // namespace CheckSetup
