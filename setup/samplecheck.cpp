#include "setup/samplecheck.h"

#include "core/formats.h"
#include "render/checkprint.h"
#include "render/report.h"

#include <QSqlField>
#include <QSqlRecord>

namespace {

class RecordBuilder
{
public:
    RecordBuilder &set(const char *column, const QVariant &value)
    {
        const QString name = QString::fromLatin1(column);
        m_record.append(QSqlField(name, value.metaType()));
        m_record.setValue(name, value);
        return *this;
    }
    Row row() const { return Row(m_record); }

private:
    QSqlRecord m_record;
};

Row sampleDraft(const Row &s, const QDate &today)
{
    const auto from = [&s](const char *column) { return s.text(QString::fromLatin1(column)); };
    return RecordBuilder()
        .set("CheckID", 1)
        .set("CheckNo", from("CurrentCheckNo"))
        .set("CheckDate", Formats::storedCheckDate(today))
        .set("Amount", 100.0)
        .set("PayerName", QStringLiteral("Payer Name"))
        .set("PayerAddr1", QStringLiteral("Payer Address"))
        .set("PayerAddr2", QString())
        .set("PayerAddr3", QString())
        .set("BankName", from("BankName"))
        .set("BankInfo1", from("BankInfo1"))
        .set("BankInfo2", from("BankInfo2"))
        .set("BankInfo3", from("BankInfo3"))
        .set("TransitCode", from("TransitCode"))
        .set("BankRouteNo", from("BankRouteNo"))
        .set("BankAccountNo", from("BankAccountNo"))
        .set("BankAccountNoPre", QString())
        .set("BankAccountNoPost", QString())
        .set("PayableTo", QStringLiteral("Test User"))
        .set("PayeeName", from("PayeeName"))
        .set("PayeeAddress1", from("PayeeAddr1"))
        .set("PayeeAddress2", from("PayeeAddr2"))
        .set("PayeeAddress3", from("PayeeAddr3"))
        .set("Memo", QStringLiteral("Test Pay Check...."))
        .row();
}

Row layoutRow(const TInfoRecord &r)
{
    return RecordBuilder()
        .set("ID", r.ID)
        .set("FldName", r.FldName)
        .set("FldText", r.FldText)
        .set("FldFontName", r.FldFontName)
        .set("FldFontSize", r.FldFontSize)
        .set("FldFontType", r.FldFontType)
        .set("FldType", r.FldType)
        .set("LnThick", r.LnThick)
        .set("XPos", r.XPos)
        .set("YPos", r.YPos)
        .set("XEndPos", r.XEndPos)
        .set("YEndPos", r.YEndPos)
        .set("Display", r.Display)
        .row();
}

} // namespace

void BuildSampleCheck(
    const Row &settings, const QList<TInfoRecord> &layout, const QImage &signature, const QDate &today, Report &report)
{
    Rows rows;
    for (const TInfoRecord &r : layout)
        rows << layoutRow(r);
    BuildCheckPages(settings, rows, { sampleDraft(settings, today) }, signature, true, report);
}
