#include "setup/checksetup.h"

#include "core/errors.h"
#include "render/micrtext.h"
#include "store/accountsettings.h"

#include <cmath>

namespace CheckSetup {

QString micrPreview(const QString &checkNo, const QString &prefix, const QString &postfix)
{
    return micrLine(checkNo, QStringLiteral("123456789"), prefix + QStringLiteral("123456789") + postfix);
}

void validate(const CheckSetupValues &v)
{
    if (v.BankAccountNoPre.size() > PrefixMaxLength)
        throw RangeError(QStringLiteral("The account number prefix is longer than %1 characters").arg(PrefixMaxLength));
    if (v.BankAccountNoPost.size() > PostfixMaxLength)
        throw RangeError(
            QStringLiteral("The account number postfix is longer than %1 characters").arg(PostfixMaxLength));
    const struct
    {
        const char *name;
        double value;
    } offsets[]
        = { { "left", v.OffsetLeft }, { "right", v.OffsetRight }, { "up", v.OffsetUp }, { "down", v.OffsetDown } };
    for (const auto &o : offsets) {
        if (!std::isfinite(o.value) || o.value < 0 || o.value > OffsetMax)
            throw RangeError(QStringLiteral("The offset %1 must lie between 0 and %2 in")
                                 .arg(QString::fromLatin1(o.name))
                                 .arg(OffsetMax));
    }
}

CheckSetupValues emptyValues()
{
    CheckSetupValues v;
    v.ExField1 = QStringLiteral("Top");
    return v;
}

std::optional<CheckSetupValues> read(const QString &file)
{
    const std::optional<AccountSettings> s = readAccountSettings(file);
    if (!s)
        return std::nullopt;
    CheckSetupValues v;
    v.BankAccountNoPre = s->bankAccountNoPre;
    v.BankAccountNoPost = s->bankAccountNoPost;
    v.CurrentCheckNo = s->currentCheckNo;
    v.Signature = s->signature;
    v.Logo = s->logo;
    v.PayableTo = s->payableTo;
    v.PayeeName = s->payeeName;
    v.PayeeAddr1 = s->payeeAddr1;
    v.PayeeAddr2 = s->payeeAddr2;
    v.PayeeAddr3 = s->payeeAddr3;
    v.OffsetLeft = s->offsetLeft;
    v.OffsetRight = s->offsetRight;
    v.OffsetUp = s->offsetUp;
    v.OffsetDown = s->offsetDown;
    v.ExField1 = s->exField1;
    v.BlankBankStock = s->blankBankStock;
    return v;
}

SetupWrite save(const QString &file, const CheckSetupValues &v)
{
    validate(v);
    std::optional<AccountSettings> stored = readAccountSettings(file);
    const bool insert = !stored;
    AccountSettings s = insert ? AccountSettings() : *stored;
    s.bankAccountNoPre = v.BankAccountNoPre;
    s.bankAccountNoPost = v.BankAccountNoPost;
    s.currentCheckNo = v.CurrentCheckNo;
    s.signature = v.Signature;
    s.logo = v.Logo;
    s.payableTo = v.PayableTo;
    s.payeeName = v.PayeeName;
    s.payeeAddr1 = v.PayeeAddr1;
    s.payeeAddr2 = v.PayeeAddr2;
    s.payeeAddr3 = v.PayeeAddr3;
    s.blankBankStock = v.BlankBankStock;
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
    s.offsetLeft = v.OffsetLeft;
    s.offsetRight = v.OffsetRight;
    s.offsetUp = v.OffsetUp;
    s.offsetDown = v.OffsetDown;
    s.exField1 = v.ExField1;
    updateAccountSettings(file, s);
    return SetupWrite::Updated;
}

} // namespace CheckSetup
