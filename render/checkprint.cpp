/*
 * Lays drafts out as text, lines and pictures on report pages. BuildCheckPages works out the face
 * offset once, keeps the displayed fields, then walks the slots and hands each field to
 * placeField, which picks the content by role. Positions stay in inches until they have been
 * checked against the paper, and become print units as the item is added. A refusal is thrown in
 * the middle of the work, so pages added before it remain in the report. LoadAccountPicture stands
 * apart and just reads an image.
 */
#include "render/checkprint.h"

#include "core/errors.h"
#include "core/formats.h"
#include "render/layoutfield.h"
#include "render/micrtext.h"
#include "render/units.h"
#include "render/words.h"
#include "store/helpers.h"

#include <QRectF>
#include <QSizeF>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The MICR line: fixed start of each half and pitch, measured from the face offsets.
constexpr double MicrTop = 3.08;
constexpr double MicrFirstStart = 1.345;
constexpr double MicrSecondStart = 2.8025;
constexpr double MicrPitch = 0.1243;
// Wider than the pitch, so neighbouring character boxes overlap; the left edges alone set the
// spacing.
constexpr double MicrCharWidth = 0.2;
constexpr double MicrCharHeight = 0.4;

// Everything one slot needs to place its items.
struct Slot
{
    // Not owned. It points into the report and is fetched anew for each slot, after any page has
    // been added.
    ReportPage *page;
    QSizeF paper; // inches
    double h; // face offset across, inches
    double v; // face offset down, inches, the slot's top included
    int index; // 0, 1 or 2
    bool three; // "3-per-page"
    bool blank; // blank check stock
};

QString fieldName(const LayoutField &f)
{
    return QStringLiteral("\"%1\" (ID %2)").arg(f.name).arg(f.id);
}

// A box in inches on the paper lies on it when it meets the paper and no edge
// lies more than a paper's size beyond it. Values that fail this are refused
// before they become page units.
void checkOnPaper(const Slot &s, const LayoutField &f, const QRectF &box)
{
    const double w = s.paper.width();
    const double h = s.paper.height();
    // A NaN fails both comparisons and so counts as out of range.
    const auto within = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
    // Sorted first, because a field whose end lies before its start gives a box of negative width
    // or height.
    const double left = qMin(box.left(), box.right());
    const double right = qMax(box.left(), box.right());
    const double top = qMin(box.top(), box.bottom());
    const double bottom = qMax(box.top(), box.bottom());
    // On paper 8.5 in wide, both side edges must lie between -8.5 and 17.
    const bool near
        = within(left, -w, 2 * w) && within(right, -w, 2 * w) && within(top, -h, 2 * h) && within(bottom, -h, 2 * h);
    // Touching the paper's edge is enough, and a box may hang over it.
    if (near && right >= 0 && left <= w && bottom >= 0 && top <= h)
        return;
    // The end positions are named just for the types that have them; for the others the message
    // would show numbers with no effect.
    const bool ends = f.type == QLatin1String("Line") || f.type == QLatin1String("Graph");
    const QString where = ends
        ? QStringLiteral("XPos %1, YPos %2, XEndPos %3, YEndPos %4").arg(f.x).arg(f.y).arg(f.xEnd).arg(f.yEnd)
        : QStringLiteral("XPos %1, YPos %2").arg(f.x).arg(f.y);
    throw RangeError(QStringLiteral("The layout field %1 does not lie on the paper (%2 in, with the print offsets).")
                         .arg(fieldName(f), where));
}

// The field's box in inches on the paper, at its place in the slot.
QRectF placed(const Slot &s, const LayoutField &f, double width, double height)
{
    const QRectF box(s.h + f.x, s.v + f.y, width, height);
    checkOnPaper(s, f, box);
    return box;
}

void addText(
    const Slot &s, const LayoutField &f, double boxW, double boxH, const QString &text, int fontSize, FontStyle style)
{
    // Text boxes are often wider than their text. One of 6.5 in starting at 3 in ends at 9.5, past
    // paper 8.5 in wide, and is still accepted because it overlaps the sheet.
    const QRectF box = placed(s, f, boxW, boxH);
    s.page->addText(Units::inchesToPrintX(box.left()), Units::inchesToPrintY(box.top()), Units::inchesToPrintX(boxW),
        Units::inchesToPrintY(boxH), text, f.fontName, fontSize, style);
}

// A text in the field's own font.
void addText(const Slot &s, const LayoutField &f, double boxW, double boxH, const QString &text)
{
    addText(s, f, boxW, boxH, text, f.fontSize, f.style);
}

QString joined(std::initializer_list<QString> parts)
{
    return QStringList(parts).join(kCrLf);
}

void placeMicr(const Slot &s, const LayoutField &f, const Draft &draft)
{
    // Joined with no separator, so a space wanted between the parts has to be in the parts
    // themselves.
    const QString account = draft.bankAccountNoPre + draft.bankAccountNo + draft.bankAccountNoPost;
    const struct
    {
        QString text;
        double start;
    } halves[] = { { MakeMicrValue(draft.checkNo, draft.bankRouteNo, account), MicrFirstStart },
        { MakeMicrValue2(draft.checkNo, draft.bankRouteNo, account), MicrSecondStart } };
    // Character by character at a fixed pitch, so that no font can change it.
    const double top = s.v + MicrTop;
    const int w = Units::inchesToPrintX(MicrCharWidth);
    const int h = Units::inchesToPrintY(MicrCharHeight);
    for (const auto &half : halves) {
        // The field gives the font, but its XPos and YPos do not move the line. The fifth
        // character of the first half (k = 4) stands at 1.345 + 4 * 0.1243 = 1.8422 in from the
        // face offset. An empty half adds nothing.
        for (int k = 0; k < half.text.size(); ++k) {
            const double left = s.h + half.start + k * MicrPitch;
            checkOnPaper(s, f, QRectF(left, top, MicrCharWidth, MicrCharHeight));
            s.page->addText(Units::inchesToPrintX(left), Units::inchesToPrintY(top), w, h, half.text.mid(k, 1),
                f.fontName, f.fontSize, f.style);
        }
    }
}

void placeField(const Slot &s, const LayoutField &f, const Draft &draft, const QImage &signature)
{
    // With three checks to a page each slot is a real check; otherwise slots 1 and 2 are copies,
    // which get neither signature nor MICR line.
    const bool signatureSlot = s.three || s.index == 0;
    if (isLineRole(f.id)) {
        if (s.blank) {
            // Height 0 keeps the rule horizontal; the field's YEndPos plays no part.
            const QRectF box = placed(s, f, f.xEnd - f.x, 0);
            s.page->addLine(Units::inchesToPrintX(box.left()), Units::inchesToPrintY(box.top()),
                Units::inchesToPrintX(box.width()), 0, f.lineThick);
        }
        return;
    }
    if (isFixedTextRole(f.id)) {
        if (s.blank)
            addText(s, f, 6.5, 0.4, f.text);
        return;
    }
    // Lines and fixed texts were recognised by identifier and have returned by now, so a new role
    // of those kinds belongs above, not in this switch.
    switch (f.role()) {
    case LayoutRole::Amount:
        // The figures and the words of TextAmount both start from Formats::amount, so they cannot
        // differ in rounding.
        addText(s, f, 1.0, 0.2, QStringLiteral("**") + Formats::amount(draft.amount));
        break;
    case LayoutRole::BankInformation:
        if (s.blank)
            addText(s, f, 5.0, 1.0, joined({ draft.bankName, draft.bankInfo1, draft.bankInfo2, draft.bankInfo3 }));
        break;
    case LayoutRole::BankTransitCode:
        if (s.blank)
            addText(s, f, 2.0, 0.4, draft.transitCode);
        break;
    case LayoutRole::CheckNumber:
        if (s.blank)
            addText(s, f, 2.0, 0.4, draft.checkNo);
        break;
    case LayoutRole::CompanyName:
        if (s.blank)
            addText(s, f, 6.5, 0.2, draft.payerName);
        break;
    case LayoutRole::Date:
        addText(s, f, 1.0, 0.2, Formats::shortDate(Formats::printedCheckDate(draft.checkDate)));
        break;
    case LayoutRole::Memo:
        addText(s, f, 6.5, 0.6, draft.memo);
        break;
    case LayoutRole::PayeeAddress:
        addText(
            s, f, 6.5, 1.0, joined({ draft.payeeName, draft.payeeAddress1, draft.payeeAddress2, draft.payeeAddress3 }));
        break;
    case LayoutRole::PayeeName:
        addText(s, f, 6.5, 0.4, draft.payableTo);
        break;
    case LayoutRole::Signature:
        if (signatureSlot) {
            // The size comes from the field's two corners, so the picture is fitted to the layout
            // and not to its own proportions.
            const QRectF box = placed(s, f, f.xEnd - f.x, f.yEnd - f.y);
            s.page->addPicture(Units::inchesToPrintX(box.left()), Units::inchesToPrintY(box.top()),
                Units::inchesToPrintX(box.width()), Units::inchesToPrintY(box.height()), signature);
        } else {
            // The copies carry their label where the check has its signature.
            addText(s, f, 6.5, 0.6, s.index == 1 ? QStringLiteral("FILE COPY") : QStringLiteral("CUSTOMER RECEIPT"), 12,
                FontStyle::Bold);
        }
        break;
    case LayoutRole::TextAmount:
        addText(s, f, 6.5, 0.4, DigitToEn(Formats::amount(draft.amount)));
        break;
    case LayoutRole::Micr:
        if (s.blank && signatureSlot)
            placeMicr(s, f, draft);
        break;
    case LayoutRole::CompanyAddr:
        if (s.blank)
            addText(s, f, 3.5, 1.0, joined({ draft.payerAddr1, draft.payerAddr2, draft.payerAddr3 }));
        break;
    default:
        // The logo, the stub fields and unknown identifiers print nothing.
        break;
    }
}

// A face offset that moves the check by more than the paper's size leaves
// nothing on it; checked first, so that the message names the offsets.
double faceOffset(double plus, const char *plusName, double minus, const char *minusName, double margin, double paper,
    double shift, const QString &printer)
{
    // Plus and minus settings cancel: 0.25 right and 0.10 left leave 0.15 in, to which the margin
    // and the printer's shift are added.
    const double offset = plus - minus + margin + shift;
    // Written as a negated range so that a NaN is refused too.
    if (!(offset >= -paper && offset <= paper)) {
        QString message = QStringLiteral("The print offsets %1 (%2 in) and %3 (%4 in)")
                              .arg(QLatin1String(plusName))
                              .arg(plus)
                              .arg(QLatin1String(minusName))
                              .arg(minus);
        if (shift != 0)
            message += QStringLiteral(" with the calibration of the printer %1 (%2 in)").arg(printer).arg(shift);
        throw RangeError(message + QStringLiteral(" move the check off the paper."));
    }
    return offset;
}

} // namespace

void BuildCheckPages(const AccountSettings &settings, const QList<LayoutField> &layout, const QList<Draft> &drafts,
    const QImage &signature, bool noStubs, Report &report, const PrinterShift &shift)
{
    const bool three = settings.threePerPage();
    const bool blank = settings.blankBankStock;
    // Stubs exist just in the one-check layout. If noStubs stayed set here, the step of 3 below
    // would leave two slots of each page empty.
    if (three)
        noStubs = false;
    // Asked of a default page before any is added; the pages below keep their default orientation,
    // so the size holds for them.
    const QSizeF paper = report.pageInches(ReportPage());
    const double h = faceOffset(settings.offsetRight, "OffsetRight", settings.offsetLeft, "OffsetLeft",
        Units::FaceMarginX, paper.width(), shift.right, shift.printer);
    const double v = faceOffset(settings.offsetDown, "OffsetDown", settings.offsetUp, "OffsetUp", Units::FaceMarginY,
        paper.height(), shift.down, shift.printer);
    QList<LayoutField> fields;
    for (const LayoutField &f : layout) {
        if (f.displayed)
            fields << f;
    }

    int c = 0;
    // c counts slots and i counts drafts. With stubs, draft 0 takes c = 0, 1 and 2 and draft 1
    // starts a page at c = 3. Without stubs c goes 0, 3, 6, one draft each. Three to a page,
    // drafts 0 to 2 fill the first page and draft 3 opens the second. An empty list adds no page.
    for (int i = 0; i < drafts.size();) {
        if (c % 3 == 0)
            report.AddPage();
        const int slotIndex = c % 3;
        // The page must exist before LastPage() is taken, so this follows the AddPage step. The
        // slot's distance down the page goes into v, and fields need not know which slot they are
        // in.
        const Slot slot { &report.LastPage(), paper, h, v + Units::SlotPitch * slotIndex, slotIndex, three, blank };
        for (const LayoutField &f : std::as_const(fields))
            placeField(slot, f, drafts.at(i), signature);
        c += noStubs ? 3 : 1;
        // Tested after c has moved on: a check with stubs gives way to the next draft once its
        // third slot is done.
        if (three || c % 3 == 0)
            ++i;
    }
}

QImage LoadAccountPicture(const QString &stored, const QString &workDir)
{
    // A name of nothing but blanks counts as unset.
    if (stored.trimmed().isEmpty())
        return QImage();
    // Any slash makes the name a path used as it stands; "logo.png" is looked for directly in
    // workDir.
    const QString path = stored.contains(QLatin1Char('/')) ? stored : workDir + QLatin1Char('/') + stored;
    if (!IsPicFile(path))
        return QImage();
    // QImage gives a null image when the file cannot be read, so callers have one case to test.
    return QImage(path);
}
