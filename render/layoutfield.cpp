/*
 * Sorts layout roles into lines and fixed texts, and turns a field's inches into a screen
 * placement. The field's type string selects the branch: lines and pictures get a size, and
 * whatever else is treated as a label with a font.
 */
#include "render/layoutfield.h"

#include "render/units.h"

#include <algorithm>
#include <initializer_list>

namespace {
bool among(int id, std::initializer_list<LayoutRole> roles)
{
    return std::any_of(roles.begin(), roles.end(), [id](LayoutRole r) { return int(r) == id; });
}
} // namespace

bool isLineRole(int id)
{
    using R = LayoutRole;
    return among(id,
        { R::AmountLine, R::MemoLine, R::PayToLine, R::SignatureLine, R::CustomLine0, R::CustomLine1, R::CustomLine2 });
}

bool isFixedTextRole(int id)
{
    using R = LayoutRole;
    return among(id,
        { R::CheckNumberText, R::DateText, R::Dollar, R::MemoText, R::OrderOf, R::PayToTheText, R::CustomText0,
            R::CustomText1, R::CustomText2, R::TextDollars });
}

ScreenPlacement placeOnScreen(const LayoutField &field)
{
    ScreenPlacement p;
    p.left = Units::inchesToScreenX(field.x);
    p.top = Units::inchesToScreenY(field.y);
    p.visible = field.displayed;
    if (field.type == QLatin1String("Line")) {
        p.kind = ScreenPlacement::Kind::Line;
        // Taken between the two converted edges: x 1 and xEnd 3 inches give 288 - 96 = 192 pixels.
        p.width = Units::inchesToScreenX(field.xEnd) - p.left;
        // The thickness is used as pixels, without conversion from inches.
        p.height = field.lineThick;
    } else if (field.type == QLatin1String("Graph")) {
        p.kind = ScreenPlacement::Kind::Picture;
        p.width = Units::inchesToScreenX(field.xEnd) - p.left;
        p.height = Units::inchesToScreenY(field.yEnd) - p.top;
    } else {
        p.kind = ScreenPlacement::Kind::Label;
        p.font = QFont(field.fontName);
        // Qt rejects point sizes of zero or less, so such a field keeps the default size.
        if (field.fontSize > 0)
            p.font.setPointSize(field.fontSize);
        p.font.setBold(field.style == FontStyle::Bold);
        p.font.setItalic(field.style == FontStyle::Italic);
    }
    return p;
}
