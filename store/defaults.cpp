/*
 * Holds the starting content of an account in two constant tables, the layout catalogue and the
 * settings row, and touches no database itself. Both tables are function statics, built on the
 * first call and then shared by reference for the rest of the run. The catalogue keeps a missing
 * value apart from a zero or a text by means of an invalid QVariant. layout() reads that same
 * catalogue and flattens it to plain LayoutField members, where the difference is gone, so an edit
 * to the catalogue reaches both forms.
 */
#include "store/defaults.h"

namespace Defaults {

const QList<Field> &layoutFields()
{
    // role, name, kind, text, font, size, style, line thickness, x, y, x end, y end, display, not for pre-printed
    static const QList<Field> fields = {
        { LayoutRole::Amount, "Amount", "Regular", QVariant(), QStringLiteral("Times New Roman"), 10, QVariant(0),
            QVariant(0), 6.94, 1.34, 0, 0, 1, 0 },
        { LayoutRole::AmountLine, "Amount Line", "Line", QVariant(), QVariant(), 0, QVariant(), QVariant(1), 0.3, 1.78,
            6.66, 1.78, 1, 1 },
        { LayoutRole::BankInformation, "Bank Information", "Regular", QVariant(), QStringLiteral("Times New Roman"), 10,
            QVariant(0), QVariant(0), 5.13, 0.38, 0, 0, 1, 1 },
        { LayoutRole::BankTransitCode, "Bank Transit Code", "Regular", QVariant(), QStringLiteral("Times New Roman"), 6,
            QVariant(0), QVariant(0), 7.41, 0.57, 0, 0, 1, 1 },
        { LayoutRole::CheckNumber, "Check Number", "Regular", QVariant(), QStringLiteral("Times New Roman"), 10,
            QVariant(0), QVariant(0), 7.27, 0.3, 0, 0, 1, 1 },
        { LayoutRole::CheckNumberText, "Check Number Text", "Text", QStringLiteral("No."),
            QStringLiteral("Times New Roman"), 10, QVariant(0), QVariant(0), 7.04, 0.3, 0, 0, 1, 1 },
        { LayoutRole::CompanyName, "Company Name", "Regular", QVariant(), QStringLiteral("Times New Roman"), 10,
            QVariant(0), QVariant(0), 1.5, 0.38, 0, 0, 1, 1 },
        { LayoutRole::Date, "Date", "Regular", QVariant(), QStringLiteral("Times New Roman"), 10, QVariant(0),
            QVariant(0), 6.99, 0.81, 0, 0, 1, 0 },
        { LayoutRole::DateText, "Date Text", "Text", QStringLiteral("Date"), QStringLiteral("Times New Roman"), 10,
            QVariant(0), QVariant(0), 6.59, 0.81, 0, 0, 1, 1 },
        { LayoutRole::Dollar, "Dollar", "Text", QStringLiteral("$"), QStringLiteral("Times New Roman"), 10, QVariant(0),
            QVariant(0), 6.75, 1.34, 0, 0, 1, 1 },
        { LayoutRole::Logo, "Logo", "Graph", QVariant(), QVariant(), 0, QVariant(), QVariant(0), 3.25, 0.3, 4.25, 1, 0,
            1 },
        { LayoutRole::Memo, "Memo", "Regular", QVariant(), QStringLiteral("Times New Roman"), 10, QVariant(0),
            QVariant(0), 0.88, 2.66, 0, 0, 1, 0 },
        { LayoutRole::MemoLine, "Memo Line", "Line", QVariant(), QVariant(), 0, QVariant(), QVariant(1), 0.82, 2.85,
            3.32, 2.85, 1, 1 },
        { LayoutRole::MemoText, "Memo Text", "Text", QStringLiteral("Memo:"), QStringLiteral("Times New Roman"), 10,
            QVariant(0), QVariant(0), 0.34, 2.66, 0, 0, 1, 1 },
        { LayoutRole::OrderOf, "Order Of", "Text", QStringLiteral("Order Of"), QStringLiteral("Times New Roman"), 10,
            QVariant(0), QVariant(0), 0.34, 1.38, 0, 0, 1, 1 },
        { LayoutRole::PayToLine, "Pay To Line", "Line", QVariant(), QVariant(), 0, QVariant(), QVariant(1), 1, 1.5,
            6.66, 1.5, 1, 1 },
        { LayoutRole::PayToTheText, "Pay To The Text", "Text", QStringLiteral("Pay To The"),
            QStringLiteral("Times New Roman"), 10, QVariant(0), QVariant(0), 0.34, 1.23, 0, 0, 1, 1 },
        { LayoutRole::PayeeAddress, "Payee Address", "Regular", QVariant(), QStringLiteral("Times New Roman"), 10,
            QVariant(0), QVariant(0), 0.99, 1.9, 0, 0, 1, 0 },
        { LayoutRole::PayeeName, "Payee Name", "Regular", QVariant(), QStringLiteral("Times New Roman"), 10,
            QVariant(0), QVariant(0), 1.13, 1.31, 0, 0, 1, 0 },
        { LayoutRole::Signature, "Signature", "Graph", QVariant(), QVariant(), 0, QVariant(), QVariant(0), 4.83, 2.13,
            8.08, 2.78, 1, 0 },
        { LayoutRole::SignatureLine, "Signature Line", "Line", QVariant(), QVariant(), 0, QVariant(), QVariant(1), 5.44,
            2.79, 7.93, 2.79, 1, 1 },
        { LayoutRole::TextAmount, "Text Amount", "Regular", QVariant(), QStringLiteral("Times New Roman"), 10,
            QVariant(0), QVariant(0), 0.29, 1.63, 0, 0, 1, 0 },
        { LayoutRole::CustomText0, "Custom Text 0", "Text", QStringLiteral("CHANGE TO YOUR TEXT"),
            QStringLiteral("Times New Roman"), 10, QVariant(0), QVariant(0), 0.4, 3.25, 0, 0, 0, 1 },
        { LayoutRole::CustomText1, "Custom Text 1", "Text", QStringLiteral("CHANGE TO YOUR TEXT"),
            QStringLiteral("Times New Roman"), 10, QVariant(0), QVariant(0), 2.4, 3.25, 0, 0, 0, 1 },
        { LayoutRole::CustomText2, "Custom Text 2", "Text", QStringLiteral("CHANGE TO YOUR TEXT"),
            QStringLiteral("Times New Roman"), 10, QVariant(0), QVariant(0), 4.4, 3.25, 0, 0, 0, 1 },
        { LayoutRole::CustomLine0, "Custom Line 0", "Line", QVariant(), QVariant(), 0, QVariant(), QVariant(2), 0.4,
            3.44, 1.4, 3.44, 0, 1 },
        { LayoutRole::CustomLine1, "Custom Line 1", "Line", QVariant(), QVariant(), 0, QVariant(), QVariant(2), 2.4,
            3.44, 3.4, 3.44, 0, 1 },
        { LayoutRole::CustomLine2, "Custom Line 2", "Line", QVariant(), QVariant(), 0, QVariant(), QVariant(2), 4.4,
            3.44, 5.4, 3.44, 0, 1 },
        { LayoutRole::TextDollars, "Text Dollars", "Text", QStringLiteral("Dollars"), QStringLiteral("Times New Roman"),
            10, QVariant(0), QVariant(), 6.78, 1.66, 0, 0, 1, 1 },
        { LayoutRole::StubCheckDate, "Stub Check Date", "Regular", QStringLiteral("Check Date"),
            QStringLiteral("Times New Roman"), 10, QVariant(1), QVariant(), 6.67, 0.34, 0, 0, 1, 1 },
        { LayoutRole::StubCheckNo, "Stub Check No", "Regular", QStringLiteral("Check Number"),
            QStringLiteral("Times New Roman"), 10, QVariant(1), QVariant(), 0.63, 0.34, 0, 0, 1, 1 },
        { LayoutRole::StubCheckAmount, "Stub Check Amount", "Regular", QStringLiteral("Check Amount"),
            QStringLiteral("Times New Roman"), 10, QVariant(1), QVariant(), 3.54, 0.34, 0, 0, 1, 1 },
        { LayoutRole::StubCheckNote1, "Stub Check Note1", "Regular", QStringLiteral("Note1"),
            QStringLiteral("Times New Roman"), 10, QVariant(1), QVariant(), 0.65, 0.92, 0, 0, 1, 1 },
        { LayoutRole::StubCheckNote2, "Stub Check Note2", "Regular", QStringLiteral("Note2"),
            QStringLiteral("Times New Roman"), 10, QVariant(1), QVariant(), 0.65, 0.19, 0, 0, 1, 1 },
        { LayoutRole::CustomStubText, "Custom Stub Text", "Text", QStringLiteral("Custom Stub Text"),
            QStringLiteral("Times New Roman"), 10, QVariant(1), QVariant(), 0.65, 1.59, 0, 0, 1, 1 },
        { LayoutRole::PayTo, "Pay To", "Regular", QStringLiteral("Pay To"), QStringLiteral("Times New Roman"), 10,
            QVariant(1), QVariant(), 0.65, 0.62, 0, 0, 1, 1 },
        { LayoutRole::Micr, "Micr", "Regular", QVariant(), QStringLiteral("MICRCHECK"), 11, QVariant(0), QVariant(),
            1.25, 3.09, 0, 0, 1, 1 },
        { LayoutRole::CompanyAddr, "Company Addr", "Regular", QVariant(), QStringLiteral("Times New Roman"), 10,
            QVariant(0), QVariant(), 1.5, 0.55, 0, 0, 1, 1 },
    };
    // The reference stays valid until the program ends, since the list is static; the name and
    // type pointers in it refer to string literals and need no owner.
    return fields;
}

// Converts the catalogue row by row in its own order and returns a fresh list, which a caller may
// change without touching the shared catalogue. Amount Line, for instance, becomes a field of type
// Line from (0.3, 1.78) to (6.66, 1.78) with thickness 1, an empty font name, font size 0 and both
// flags true.
QList<LayoutField> layout()
{
    QList<LayoutField> fields;
    for (const Field &d : layoutFields()) {
        LayoutField f;
        // The id is the numeric value of the role, not the row's position, so moving a row leaves
        // its id alone, whereas renumbering LayoutRole changes the ids.
        f.id = int(d.role);
        f.name = QString::fromLatin1(d.name);
        // An invalid QVariant turns into an empty string, so a row without a text and one with an
        // empty text look alike from here on.
        f.text = d.text.toString();
        f.fontName = d.fontName.toString();
        f.fontSize = d.fontSize;
        // The code travels as text: 0 arrives as "0", 1 as "1", and the missing style of a Line or
        // Graph row as an empty string, so fontStyleFromCode is handed all three.
        f.style = fontStyleFromCode(d.fontType.toString());
        f.type = QString::fromLatin1(d.type);
        // toInt() gives 0 for an invalid QVariant, so Text Dollars, which has no thickness, and
        // Amount, which has 0, both end up with 0.
        f.lineThick = d.lineThick.toInt();
        f.x = d.x;
        f.y = d.y;
        f.xEnd = d.xEnd;
        f.yEnd = d.yEnd;
        // Exactly 1 means true in both flag columns; any other number would read as false.
        f.displayed = d.display == 1;
        f.notForPreprint = d.notForPreprint == 1;
        fields << f;
    }
    return fields;
}

// Apart from DBVersion, an integer, the values are text, even the check size of 8.5 by 3.5 and the
// offsets, so code that calculates with them has to convert them. StartCheckNo and CurrentCheckNo
// both begin at 1000. A column that is not listed gets no value from here. DBVersion 2 places a
// new account past the version-1 files that TDataModule1::CheckDBVersion upgrades, so its tables
// must have the version 2 form from the start.
const QList<Setting> &settingsRow()
{
    static const QList<Setting> row = {
        { "ID", QStringLiteral("1") },
        { "BankName", QStringLiteral("My Bank") },
        { "BankInfo1", QStringLiteral("123 Bank Road") },
        { "BankInfo2", QString(QLatin1String("")) },
        { "BankInfo3", QString(QLatin1String("")) },
        { "TransitCode", QStringLiteral("67-76890") },
        { "BankRouteNo", QStringLiteral("123456789") },
        { "BankAccountNo", QStringLiteral("0123456789C") },
        { "BankAccountNoPre", QString(QLatin1String("")) },
        { "BankAccountNoPost", QStringLiteral("C") },
        { "StartCheckNo", QStringLiteral("1000") },
        { "CurrentCheckNo", QStringLiteral("1000") },
        { "Logo", QString(QLatin1String("")) },
        { "CheckWidth", QStringLiteral("8.5") },
        { "CheckHeight", QStringLiteral("3.5") },
        { "OffsetLeft", QStringLiteral("0.34") },
        { "OffsetUp", QStringLiteral("0.25") },
        { "OffsetRight", QStringLiteral("0") },
        { "OffsetDown", QStringLiteral("0") },
        { "ExField1", QStringLiteral("Top") },
        { "ExField3", QStringLiteral("Quillmoor") },
        { "BlankBankStock", QStringLiteral("1") },
        { "Signature", QStringLiteral("signature.jpg") },
        { "PayableTo", QStringLiteral("Payee Name") },
        { "PayeeName", QStringLiteral("Payee Name") },
        { "PayeeAddr1", QStringLiteral("100 Somewhere Rd.") },
        { "PayeeAddr2", QStringLiteral("Nowhere CA 90000") },
        { "PayeeAddr3", QStringLiteral("(111) 111-1111") },
        { "nodisplaymicr", QStringLiteral("Y") },
        { "DBVersion", 2 },
    };
    return row;
}

} // namespace Defaults
