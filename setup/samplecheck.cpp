/*
 * Builds a one-check report from the account's settings and a layout still being edited, mixing
 * fixed sample texts with the account's real bank, payee and check number.
 */
#include "setup/samplecheck.h"

#include "core/formats.h"
#include "render/checkprint.h"
#include "render/report.h"

// The current check number is only copied from the settings, which stay unchanged, so a sample
// uses up no number.
Draft SampleDraft(const AccountSettings &s, const QDate &today)
{
    Draft d;
    d.checkId = 1;
    d.checkNo = s.currentCheckNo;
    d.checkDate = Formats::storedCheckDate(today);
    d.amount = 100.0;
    d.payerName = QStringLiteral("Payer Name");
    d.payerAddr1 = QStringLiteral("Payer Address");
    d.bankName = s.bankName;
    d.bankInfo1 = s.bankInfo1;
    d.bankInfo2 = s.bankInfo2;
    d.bankInfo3 = s.bankInfo3;
    d.transitCode = s.transitCode;
    d.bankRouteNo = s.bankRouteNo;
    d.bankAccountNo = s.bankAccountNo;
    d.payableTo = QStringLiteral("Test User");
    d.payeeName = s.payeeName;
    d.payeeAddress1 = s.payeeAddr1;
    d.payeeAddress2 = s.payeeAddr2;
    d.payeeAddress3 = s.payeeAddr3;
    d.memo = QStringLiteral("Test Pay Check....");
    return d;
}

void BuildSampleCheck(const AccountSettings &settings, const QList<TInfoRecord> &layout, const QImage &signature,
    const QDate &today, Report &report)
{
    QList<LayoutField> fields;
    // All layout records are converted before any page is built, so if a conversion throws, the
    // report has not been touched.
    for (const TInfoRecord &r : layout)
        fields << LayoutWorkingCopy::fieldOf(r);
    BuildCheckPages(settings, fields, { SampleDraft(settings, today) }, signature, true, report);
}
