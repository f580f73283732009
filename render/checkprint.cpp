#include "render/checkprint.h"

#include "core/errors.h"
#include "core/formats.h"
#include "core/prompts.h"
#include "render/layoutfield.h"
#include "render/micrtext.h"
#include "render/units.h"
#include "render/words.h"
#include "store/datamodule.h"
#include "store/helpers.h"
#include "store/schema.h"

#include <QFileInfo>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Layout field roles.
enum Role
{
    Amount = 1,
    BankInformation = 3,
    TransitCode = 4,
    CheckNumber = 5,
    CompanyName = 7,
    Date = 8,
    Logo = 11,
    Memo = 12,
    PayeeAddress = 18,
    PayeeName = 19,
    Signature = 20,
    TextAmount = 22,
    Micr = 37,
    CompanyAddr = 38,
};

bool isLineRole(int id)
{
    return id == 2 || id == 13 || id == 16 || id == 21 || id == 26 || id == 27 || id == 28;
}

bool isFixedTextRole(int id)
{
    return id == 6 || id == 9 || id == 10 || id == 14 || id == 15 || id == 17 || id == 23 || id == 24 || id == 25
        || id == 29;
}

QString joined(const Row &draft, std::initializer_list<const char *> columns)
{
    QStringList parts;
    for (const char *c : columns)
        parts << draft.text(QString::fromLatin1(c));
    return parts.join(kCrLf);
}

// Everything one slot needs to place its items.
struct Slot
{
    ReportPage *page;
    double h; // face offset across, inches
    double v; // face offset down, inches, the slot's top included
    int index; // 0, 1 or 2
    bool three; // "3-per-page"
    bool blank; // blank check stock
};

void addText(const Slot &s, const LayoutField &f, double boxW, double boxH, const QString &text)
{
    s.page->addText(MMToXPointPrint(s.h + f.x), MMToYPointPrint(s.v + f.y), MMToXPointPrint(boxW),
        MMToYPointPrint(boxH), text, f.fontName, f.fontSize, f.style);
}

void placeMicr(const Slot &s, const LayoutField &f, const Row &draft)
{
    const QString account = draft.text(QStringLiteral("BankAccountNoPre")) + draft.text(QStringLiteral("BankAccountNo"))
        + draft.text(QStringLiteral("BankAccountNoPost"));
    const QString checkNo = draft.text(QStringLiteral("CheckNo"));
    const QString route = draft.text(QStringLiteral("BankRouteNo"));
    const struct
    {
        QString text;
        double start;
    } halves[]
        = { { MakeMicrValue(checkNo, route, account), 1.345 }, { MakeMicrValue2(checkNo, route, account), 2.8025 } };
    // Character by character at a fixed pitch, so that no font can change it.
    const int top = MMToYPointPrint(s.v + 3.08);
    const int w = MMToXPointPrint(0.2);
    const int h = MMToYPointPrint(0.4);
    for (const auto &half : halves) {
        for (int k = 0; k < half.text.size(); ++k) {
            s.page->addText(MMToXPointPrint(s.h + half.start + k * 0.1243), top, w, h, half.text.mid(k, 1), f.fontName,
                f.fontSize, f.style);
        }
    }
}

void placeField(const Slot &s, const LayoutField &f, const Row &draft, const QImage &signature)
{
    const bool signatureSlot = s.three || s.index == 0;
    if (isLineRole(f.id)) {
        if (s.blank)
            s.page->addLine(
                MMToXPointPrint(s.h + f.x), MMToYPointPrint(s.v + f.y), MMToXPointPrint(f.xEnd - f.x), 0, f.lineThick);
        return;
    }
    if (isFixedTextRole(f.id)) {
        if (s.blank)
            addText(s, f, 6.5, 0.4, f.text);
        return;
    }
    switch (f.id) {
    case Amount:
        addText(s, f, 1.0, 0.2, QStringLiteral("**") + Formats::amount(draft.number(QStringLiteral("Amount"))));
        break;
    case BankInformation:
        if (s.blank)
            addText(s, f, 5.0, 1.0, joined(draft, { "BankName", "BankInfo1", "BankInfo2", "BankInfo3" }));
        break;
    case TransitCode:
        if (s.blank)
            addText(s, f, 2.0, 0.4, draft.text(QStringLiteral("TransitCode")));
        break;
    case CheckNumber:
        if (s.blank)
            addText(s, f, 2.0, 0.4, draft.text(QStringLiteral("CheckNo")));
        break;
    case CompanyName:
        if (s.blank)
            addText(s, f, 6.5, 0.2, draft.text(QStringLiteral("PayerName")));
        break;
    case Date:
        addText(s, f, 1.0, 0.2, Formats::shortDate(Formats::printedCheckDate(draft.text(QStringLiteral("CheckDate")))));
        break;
    case Memo:
        addText(s, f, 6.5, 0.6, draft.text(QStringLiteral("Memo")));
        break;
    case PayeeAddress:
        addText(s, f, 6.5, 1.0, joined(draft, { "PayeeName", "PayeeAddress1", "PayeeAddress2", "PayeeAddress3" }));
        break;
    case PayeeName:
        addText(s, f, 6.5, 0.4, draft.text(QStringLiteral("PayableTo")));
        break;
    case Signature:
        if (signatureSlot) {
            s.page->addPicture(MMToXPointPrint(s.h + f.x), MMToYPointPrint(s.v + f.y), MMToXPointPrint(f.xEnd - f.x),
                MMToYPointPrint(f.yEnd - f.y), signature);
        } else {
            const QString label = s.index == 1 ? QStringLiteral("FILE COPY") : QStringLiteral("CUSTOMER RECEIPT");
            s.page->addText(MMToXPointPrint(s.h + f.x), MMToYPointPrint(s.v + f.y), MMToXPointPrint(6.5),
                MMToYPointPrint(0.6), label, f.fontName, 12, FontStyle::Bold);
        }
        break;
    case TextAmount:
        addText(s, f, 6.5, 0.4, DigitToEn(Formats::amount(draft.number(QStringLiteral("Amount")))));
        break;
    case Micr:
        if (s.blank && signatureSlot)
            placeMicr(s, f, draft);
        break;
    case CompanyAddr:
        if (s.blank)
            addText(s, f, 3.5, 1.0, joined(draft, { "PayerAddr1", "PayerAddr2", "PayerAddr3" }));
        break;
    default:
        // The logo, the stub fields and unknown identifiers print nothing.
        break;
    }
}

QList<LayoutField> displayedFields(const Rows &layout)
{
    QList<LayoutField> fields;
    for (const Row &r : layout) {
        const LayoutField f = LayoutField::fromRow(r);
        if (f.displayed)
            fields << f;
    }
    return fields;
}

} // namespace

void BuildCheckPages(
    const Row &settings, const Rows &layout, const Rows &drafts, const QImage &signature, bool noStubs, Report &report)
{
    const QString position = settings.text(QStringLiteral("ExField1")).toLower();
    const bool three = position == QLatin1String("3-per-page");
    const bool blank = settings.text(QStringLiteral("BlankBankStock")) == QLatin1String("1");
    if (three)
        noStubs = false;
    const double h = settings.number(QStringLiteral("OffsetRight")) - settings.number(QStringLiteral("OffsetLeft"))
        + Units::FaceMarginX;
    const double v = settings.number(QStringLiteral("OffsetDown")) - settings.number(QStringLiteral("OffsetUp"))
        + Units::FaceMarginY;
    const QList<LayoutField> fields = displayedFields(layout);

    int c = 0;
    for (int i = 0; i < drafts.size();) {
        if (c % 3 == 0)
            report.AddPage();
        const int slotIndex = c % 3;
        const Slot slot { &report.LastPage(), h, v + Units::SlotPitch * slotIndex, slotIndex, three, blank };
        for (const LayoutField &f : fields)
            placeField(slot, f, drafts.at(i), signature);
        c += noStubs ? 3 : 1;
        if (three || c % 3 == 0)
            ++i;
    }
}

QImage LoadAccountPicture(const QString &stored, const QString &workDir)
{
    if (stored.trimmed().isEmpty())
        return QImage();
    const QString path = stored.contains(QLatin1Char('/')) ? stored : workDir + QLatin1Char('/') + stored;
    if (!IsPicFile(path))
        return QImage();
    return QImage(path);
}

bool isCheckColumn(const QString &name)
{
    return Schema::checkColumns().contains(name);
}

bool isSortOrder(const QString &order)
{
    return order.compare(QLatin1String("asc"), Qt::CaseInsensitive) == 0
        || order.compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
}

bool parseCheckIds(const QString &ids, QList<qint64> *out)
{
    QList<qint64> values;
    for (const QString &part : ids.split(QLatin1Char(','))) {
        bool ok = false;
        const qint64 v = part.trimmed().toLongLong(&ok);
        if (!ok)
            return false;
        values << v;
    }
    if (out)
        *out = values;
    return true;
}

CheckPrintJob::CheckPrintJob(TDataModule1 &dm, Report &report)
    : m_dm(dm)
    , m_report(report)
{ }

bool CheckPrintJob::PrintData(bool noStubs)
{
    if (CheckIDs.isEmpty()) {
        Prompts::get().information(kSelectChecksMessage);
        return false;
    }
    // The selection, column and direction become part of the statement, so
    // only numbers and known names get there.
    QList<qint64> ids;
    if (!parseCheckIds(CheckIDs, &ids))
        throw QmError(QStringLiteral("Invalid check selection: %1").arg(CheckIDs));
    if (!isCheckColumn(SortField))
        throw QmError(QStringLiteral("Invalid sort column: %1").arg(SortField));
    if (!isSortOrder(SortOrder))
        throw QmError(QStringLiteral("Invalid sort order: %1").arg(SortOrder));

    m_report.Clear();
    QStringList idTexts;
    for (qint64 id : std::as_const(ids))
        idTexts << QString::number(id);
    Rows settings;
    Rows layout;
    Rows drafts;
    {
        Database db(m_dm.currentFile());
        settings = db.select(QStringLiteral("select * from T100"));
        layout = db.select(QStringLiteral("select * from T200"));
        drafts = db.select(QStringLiteral("select * from T104 where CheckID in (") + idTexts.join(QLatin1Char(','))
            + QStringLiteral(") order by ") + SortField + QLatin1Char(' ') + SortOrder);
    }
    if (drafts.isEmpty()) {
        // The ticked drafts are gone (deleted meanwhile); nothing to print.
        Prompts::get().information(kSelectChecksMessage);
        return false;
    }
    BuildCheckPages(settings.isEmpty() ? Row() : settings.first(), layout, drafts, Signature, noStubs, m_report);
    PreviewOptions options;
    options.title = QStringLiteral("Print Checks");
    options.showHelp = true;
    m_report.ShowReport(options);
    return true;
}
