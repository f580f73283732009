#include "setup/checksetup.h"

#include "core/errors.h"
#include "render/micrtext.h"

#include <cmath>

namespace CheckSetup {

QString micrPreview(const QString &checkNo, const QString &prefix, const QString &postfix)
{
    const QString route = QStringLiteral("123456789");
    const QString account = prefix + QStringLiteral("123456789") + postfix;
    return MakeMicrValue(checkNo, route, account) + MakeMicrValue2(checkNo, route, account);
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
    } offsets[] = { { "left", v.OffsetLeft }, { "right", v.OffsetRight }, { "up", v.OffsetUp },
        { "down", v.OffsetDown } };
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

SetupWrite save(const QString &file, const CheckSetupValues &values)
{
    validate(values);
    return writeCheckSetup(file, values);
}

} // namespace CheckSetup
