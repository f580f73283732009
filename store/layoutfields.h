#pragma once

#include "core/fontstyle.h"

#include <QList>
#include <QString>

// The roles of the layout fields: a field's ID in T200 says what it draws.
enum class LayoutRole : int
{
    Amount = 1,
    AmountLine,
    BankInformation,
    BankTransitCode,
    CheckNumber,
    CheckNumberText,
    CompanyName,
    Date,
    DateText,
    Dollar,
    Logo,
    Memo,
    MemoLine,
    MemoText,
    OrderOf,
    PayToLine,
    PayToTheText,
    PayeeAddress,
    PayeeName,
    Signature,
    SignatureLine,
    TextAmount,
    CustomText0,
    CustomText1,
    CustomText2,
    CustomLine0,
    CustomLine1,
    CustomLine2,
    TextDollars,
    StubCheckDate,
    StubCheckNo,
    StubCheckAmount,
    StubCheckNote1,
    StubCheckNote2,
    CustomStubText,
    PayTo,
    Micr,
    CompanyAddr,
};

constexpr int LayoutRoleCount = int(LayoutRole::CompanyAddr);

// Stub fields are stored and copied but are never part of the check face.
constexpr bool isStubRole(int id)
{
    return id >= int(LayoutRole::StubCheckDate) && id <= int(LayoutRole::PayTo);
}

// One row of the layout table (T200). Positions are inches from the check
// face's top-left corner.
struct LayoutField
{
    int id = 0; // ID, the role
    QString name; // FldName
    QString text; // FldText: the fixed text of a "Text" field
    QString fontName; // FldFontName
    int fontSize = 0; // FldFontSize, points
    FontStyle style = FontStyle::Regular; // FldFontType
    QString type; // FldType: "Regular", "Text", "Line" or "Graph"
    int lineThick = 0; // LnThick
    double x = 0; // XPos
    double y = 0; // YPos
    double xEnd = 0; // XEndPos
    double yEnd = 0; // YEndPos
    bool displayed = false; // Display is "1"
    bool notForPreprint = false; // NotForPreprint is "1"; read by no drawing

    LayoutRole role() const { return LayoutRole(id); }
    bool is(LayoutRole r) const { return id == int(r); }
};

// Every layout field of the account file, in table order. Throws DbError when
// the file cannot be read and ConvertError for a number column holding text.
QList<LayoutField> readLayoutFields(const QString &file);
// The fields of the check face: every field but the stub fields, in table order.
QList<LayoutField> readCheckFaceFields(const QString &file);

// Writes a field back to the row with its ID: name, text, font, style,
// positions, line thickness and the display flag (not its kind, not
// NotForPreprint). Returns false when the table has no row with that ID.
bool updateLayoutField(const QString &file, const LayoutField &field);
