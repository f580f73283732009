#include "register/draftrules.h"

#include "core/formats.h"
#include "register/amountrules.h"
#include "render/words.h"
#include "store/addressbooks.h"
#include "store/database.h"
#include "store/datamodule.h"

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

std::optional<Problem> firstProblem(const Draft &d)
{
    const struct
    {
        const QString &text;
        const char *field;
        const char *message;
    } required[] = {
        { d.PayerName, "cbPayerName", "Payer name is blank!" },
        { d.BankName, "edBankName", "Bank name is blank!" },
        { d.PayableTo, "CmbPay", "Payee is blank!" },
        { d.BankRouteNo, "edRoutingNumber", "Routing number is blank!" },
        { d.BankAccountNo, "edBankAccount", "Bank account is blank!" },
        { d.CheckNo, "edCheckNo", "Check number is blank!" },
    };
    for (const auto &r : required) {
        if (blank(r.text))
            return Problem { QLatin1String(r.field), QLatin1String(r.message) };
    }

    const QString amountField = QStringLiteral("EdtAmount");
    const std::optional<double> amount = AmountRules::parse(d.Amount);
    if (!amount)
        return Problem { amountField, kAmountBlank };
    if (Formats::amount(*amount) == AmountRules::kZero)
        return Problem { amountField, kAmountZero };
    if (*amount < 0.01 || *amount > 99999999.99)
        return Problem { amountField, kAmountRangeMessage };

    if (tooBigForTheRegister(d.CheckNo))
        return Problem { QStringLiteral("edCheckNo"), kCheckNoTooBig };
    return std::nullopt;
}

} // namespace DraftRules

namespace DraftSave {

namespace {

void fileBooks(Database &db, const Draft &d)
{
    AddressBooks::filePayee(db, Payee { d.PayableTo, d.PayeeName, d.PayeeAddress1, d.PayeeAddress2, d.PayeeAddress3 });
    AddressBooks::filePayer(db,
        Payer { d.PayerName, d.PayerAddr1, d.PayerAddr2, d.PayerAddr3, d.BankName, d.BankInfo1, d.BankInfo2,
            d.BankInfo3, d.TransitCode, d.BankRouteNo, d.BankAccountNo, d.BankAccountNoPre, d.BankAccountNoPost });
}

} // namespace

qint64 save(TDataModule1 &dm, int editMode, const QString &editCheckId, const Draft &d)
{
    if (editMode == 1) {
        Database db(dm.currentFile());
        Database::Transaction tx(db);
        DraftStore::updateDraft(db, editCheckId, d);
        fileBooks(db, d);
        tx.commit();
        return editCheckId.trimmed().toLongLong();
    }
    qint64 checkId = 0;
    dm.FetchMaxCheckNo([&](Database &db) {
        checkId = DraftStore::insertDraft(db, d);
        fileBooks(db, d);
    });
    return checkId;
}

} // namespace DraftSave
