#include "render/facetexts.h"

#include "core/formats.h"
#include "render/micrtext.h"
#include "render/words.h"
#include "store/layoutfields.h"

namespace Face {

namespace {
// Layout field IDs of the roles a draft fills.
enum Role
{
    Amount = int(LayoutRole::Amount),
    BankInfo = int(LayoutRole::BankInformation),
    TransitCode = int(LayoutRole::BankTransitCode),
    CheckNo = int(LayoutRole::CheckNumber),
    CompInfo = int(LayoutRole::CompanyName),
    Date = int(LayoutRole::Date),
    Memo = int(LayoutRole::Memo),
    PayeeAddr = int(LayoutRole::PayeeAddress),
    PayeeName = int(LayoutRole::PayeeName),
    AmountText = int(LayoutRole::TextAmount),
    Micr = int(LayoutRole::Micr),
    CompAddr = int(LayoutRole::CompanyAddr),
};

QString joined(const Row &row, std::initializer_list<const char *> columns)
{
    QStringList parts;
    for (const char *c : columns)
        parts << row.text(QString::fromLatin1(c));
    return parts.join(LineBreak);
}
} // namespace

QString micrLine(const QString &checkNo, const QString &routeNo, const QString &account)
{
    return MakeMicrValue(checkNo, routeNo, account) + MakeMicrValue2(checkNo, routeNo, account);
}

FaceTexts sampleTexts(const QString &reservedCheckNo, const QDate &today)
{
    FaceTexts t;
    t[CompInfo] = QStringLiteral("Payer Name");
    t[CompAddr] = QStringLiteral("Payer Address") + LineBreak + LineBreak;
    t[Memo] = QStringLiteral("Test Pay Check....");
    t[CheckNo] = reservedCheckNo;
    t[PayeeName] = QStringLiteral("testUser");
    t[Amount] = QStringLiteral("**100.00");
    t[AmountText] = QStringLiteral("One Hundrand and 00/100");
    t[Date] = Formats::shortDate(today);
    t[PayeeAddr] = QStringList { QStringLiteral("John Smith "), QStringLiteral("1000 somewhere RD "),
        QStringLiteral("NoWhere,KY4200"), QStringLiteral("(111) 111-1111") }
                       .join(LineBreak);
    t[Micr] = micrLine(reservedCheckNo, QString(), QString());
    return t;
}

void fillFromDraft(const Row &draft, FaceTexts *t)
{
    (*t)[CompInfo] = draft.text(QStringLiteral("PayerName"));
    (*t)[CompAddr] = joined(draft, { "PayerAddr1", "PayerAddr2", "PayerAddr3" });
    (*t)[BankInfo] = joined(draft, { "BankName", "BankInfo1", "BankInfo2", "BankInfo3" });
    (*t)[TransitCode] = draft.text(QStringLiteral("TransitCode"));
    (*t)[Date] = Formats::showStoredDate(draft.text(QStringLiteral("CheckDate")));
    (*t)[PayeeName] = draft.text(QStringLiteral("PayableTo"));
    (*t)[PayeeAddr] = joined(draft, { "PayeeName", "PayeeAddress1", "PayeeAddress2", "PayeeAddress3" });
    (*t)[Memo] = draft.text(QStringLiteral("Memo"));
    const QString checkNo = draft.text(QStringLiteral("CheckNo"));
    (*t)[CheckNo] = checkNo;
    const QString amount = Formats::amount(draft.number(QStringLiteral("Amount")));
    (*t)[Amount] = QStringLiteral("**") + amount;
    (*t)[AmountText] = DigitToEn(amount);
    const QString account = draft.text(QStringLiteral("BankAccountNoPre")) + draft.text(QStringLiteral("BankAccountNo"))
        + draft.text(QStringLiteral("BankAccountNoPost"));
    (*t)[Micr] = micrLine(checkNo, draft.text(QStringLiteral("BankRouteNo")), account);
}

} // namespace Face
