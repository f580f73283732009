/*
 * Produces the captions of a check face as a map from layout field ID to text, either from fixed
 * sample values or from a draft. Multi-line values are joined with the face's line break, and the
 * MICR entry is composed by micrLine().
 */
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
    // The enum is unscoped, so its names serve directly as the int keys of FaceTexts.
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

QString joined(const QStringList &lines)
{
    // Empty lines keep their break, so "A", "" and "C" still take three lines.
    return lines.join(LineBreak);
}
} // namespace

FaceTexts sampleTexts(const QString &reservedCheckNo, const QDate &today)
{
    FaceTexts t;
    t[CompInfo] = QStringLiteral("Payer Name");
    // The two breaks give the sample address three lines, as many as a draft's.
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
    // Without a route and an account, check number "1234" gives "C000001234C AA".
    t[Micr] = micrLine(reservedCheckNo, QString(), QString());
    return t;
}

void fillFromDraft(const Draft &draft, FaceTexts *t)
{
    (*t)[CompInfo] = draft.payerName;
    (*t)[CompAddr] = joined({ draft.payerAddr1, draft.payerAddr2, draft.payerAddr3 });
    (*t)[BankInfo] = joined({ draft.bankName, draft.bankInfo1, draft.bankInfo2, draft.bankInfo3 });
    (*t)[TransitCode] = draft.transitCode;
    (*t)[Date] = Formats::showStoredDate(draft.checkDate);
    (*t)[PayeeName] = draft.payableTo;
    (*t)[PayeeAddr] = joined({ draft.payeeName, draft.payeeAddress1, draft.payeeAddress2, draft.payeeAddress3 });
    (*t)[Memo] = draft.memo;
    (*t)[CheckNo] = draft.checkNo;
    // Both amount entries come from this one text, but the words are made without the leading
    // "**". If formatting throws, the check number is already set, while the amounts and the MICR
    // line keep their previous entries.
    const QString amount = Formats::amount(draft.amount);
    (*t)[Amount] = QStringLiteral("**") + amount;
    (*t)[AmountText] = DigitToEn(amount);
    const QString account = draft.bankAccountNoPre + draft.bankAccountNo + draft.bankAccountNoPost;
    (*t)[Micr] = micrLine(draft.checkNo, draft.bankRouteNo, account);
}

} // namespace Face
