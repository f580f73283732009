/*
 * Checks a draft before it is saved and reports the first thing that stops it, as a field name to
 * go to and a message. The checks run from required texts through the amount to the size of the
 * check number, and later ones rely on earlier ones having passed.
 */
#include "register/draftrules.h"

#include "core/formats.h"
#include "register/amountrules.h"
#include "render/words.h"

#include <QRegularExpression>

namespace {

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// The check number column keeps numbers as numbers: digits beyond a 64-bit
// integer would come back rounded.
bool tooBigForTheRegister(const QString &checkNo)
{
    // Other texts, such as "A-100", are not numbers and pass. 9223372036854775807 still fits; one
    // more does not.
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    const QString t = checkNo.trimmed();
    if (!digits.match(t).hasMatch())
        return false;
    bool ok = false;
    t.toLongLong(&ok);
    return !ok;
}

} // namespace

namespace DraftRules {

std::optional<Problem> firstProblem(const Draft &d, const QString &amountText)
{
    const struct
    {
        // Refers into the caller's draft without copying, which holds because the table lives only
        // during this call.
        const QString &text;
        const char *field;
        const char *message;
    } required[] = {
        { d.payerName, "cbPayerName", "Payer name is blank!" },
        { d.bankName, "edBankName", "Bank name is blank!" },
        { d.payableTo, "CmbPay", "Payee is blank!" },
        { d.bankRouteNo, "edRoutingNumber", "Routing number is blank!" },
        { d.bankAccountNo, "edBankAccount", "Bank account is blank!" },
        { d.checkNo, "edCheckNo", "Check number is blank!" },
    };
    for (const auto &r : required) {
        if (blank(r.text))
            return Problem { QLatin1String(r.field), QLatin1String(r.message) };
    }

    const QString amountField = QStringLiteral("EdtAmount");
    const std::optional<double> amount = AmountRules::parse(amountText);
    if (!amount)
        return Problem { amountField, kAmountBlank };
    // Compared as formatted, so 0.004 counts as zero just as 0 does.
    if (Formats::amount(*amount) == AmountRules::kZero)
        return Problem { amountField, kAmountZero };
    // Stops negative amounts, such as -5, and amounts from 100000000 up.
    if (*amount < 0.01 || *amount > 99999999.99)
        return Problem { amountField, kAmountRangeMessage };

    if (tooBigForTheRegister(d.checkNo))
        return Problem { QStringLiteral("edCheckNo"), kCheckNoTooBig };
    return std::nullopt;
}

} // namespace DraftRules
