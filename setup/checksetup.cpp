/*
 * Holds the rules of the check setup window apart from its widgets: the limits, the starting
 * values, the sample line and the write to the settings row. Saving checks the values first, then
 * reads the stored row and lays the edited columns over it, or builds a new row when there is
 * none.
 */
#include "setup/checksetup.h"

#include "core/errors.h"
#include "render/micrtext.h"

#include <cmath>

namespace CheckSetup {

QString micrPreview(const QString &checkNo, const QString &prefix, const QString &postfix)
{
    // Prefix "12" and postfix "3" give the account part 121234567893.
    return micrLine(checkNo, QStringLiteral("123456789"), prefix + QStringLiteral("123456789") + postfix);
}

void validate(const AccountSettings &v)
{
    if (v.bankAccountNoPre.size() > PrefixMaxLength)
        throw RangeError(QStringLiteral("The account number prefix is longer than %1 characters").arg(PrefixMaxLength));
    if (v.bankAccountNoPost.size() > PostfixMaxLength)
        throw RangeError(
            QStringLiteral("The account number postfix is longer than %1 characters").arg(PostfixMaxLength));
    const struct
    {
        const char *name;
        double value;
    } offsets[]
        = { { "left", v.offsetLeft }, { "right", v.offsetRight }, { "up", v.offsetUp }, { "down", v.offsetDown } };
    for (const auto &o : offsets) {
        // The finite test is what stops NaN, for which both comparisons are false.
        if (!std::isfinite(o.value) || o.value < 0 || o.value > OffsetMax)
            throw RangeError(QStringLiteral("The offset %1 must lie between 0 and %2 in")
                                 .arg(QString::fromLatin1(o.name))
                                 .arg(OffsetMax));
    }
}

AccountSettings emptyValues()
{
    AccountSettings v;
    v.exField1 = QStringLiteral("Top");
    return v;
}

SetupWrite save(const QString &file, const AccountSettings &v)
{
    // Comes before any access to the file, so a refused value leaves the row untouched.
    validate(v);
    std::optional<AccountSettings> stored = readAccountSettings(file);
    const bool insert = !stored;
    // Starting from the stored row is what preserves the columns that the window does not edit.
    AccountSettings s = insert ? AccountSettings() : *stored;
    // These texts are copied for a new row and an old one alike. A text column missing from this
    // list would silently keep its stored value, or its default in a new row.
    for (QString AccountSettings::*text : { &AccountSettings::bankAccountNoPre, &AccountSettings::bankAccountNoPost,
             &AccountSettings::currentCheckNo, &AccountSettings::signature, &AccountSettings::logo,
             &AccountSettings::payableTo, &AccountSettings::payeeName, &AccountSettings::payeeAddr1,
             &AccountSettings::payeeAddr2, &AccountSettings::payeeAddr3 })
        s.*text = v.*text;
    s.blankBankStock = v.blankBankStock;
    if (insert) {
        // A new row keeps the plain sizes and position, not the window's.
        s.id = 1;
        const QString empty = QStringLiteral("");
        for (QString *text : { &s.bankName, &s.bankInfo3, &s.transitCode, &s.bankRouteNo, &s.bankAccountNo })
            *text = empty;
        s.checkWidth = 8.5;
        s.checkHeight = 3.5;
        s.exField1 = QStringLiteral("Top");
        insertAccountSettings(file, s);
        return SetupWrite::Inserted;
    }
    // Reached only for an existing row; the insert branch has returned by now.
    s.offsetLeft = v.offsetLeft;
    s.offsetRight = v.offsetRight;
    s.offsetUp = v.offsetUp;
    s.offsetDown = v.offsetDown;
    s.exField1 = v.exField1;
    updateAccountSettings(file, s);
    return SetupWrite::Updated;
}

} // namespace CheckSetup
