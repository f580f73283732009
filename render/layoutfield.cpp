#include "render/layoutfield.h"

#include "render/units.h"

LayoutField LayoutField::fromRow(const Row &row)
{
    LayoutField f;
    f.id = row.integer(QStringLiteral("ID"));
    f.type = row.text(QStringLiteral("FldType"));
    f.text = row.text(QStringLiteral("FldText"));
    f.fontName = row.text(QStringLiteral("FldFontName"));
    f.fontSize = row.integer(QStringLiteral("FldFontSize"));
    f.style = fontStyleFromCode(row.text(QStringLiteral("FldFontType")));
    f.lineThick = row.integer(QStringLiteral("LnThick"));
    f.x = row.number(QStringLiteral("XPos"));
    f.y = row.number(QStringLiteral("YPos"));
    f.xEnd = row.number(QStringLiteral("XEndPos"));
    f.yEnd = row.number(QStringLiteral("YEndPos"));
    f.displayed = row.text(QStringLiteral("Display")) == QLatin1String("1");
    return f;
}

ScreenPlacement placeOnScreen(const LayoutField &field)
{
    ScreenPlacement p;
    p.left = MMToXPoint(field.x);
    p.top = MMToYPoint(field.y);
    p.visible = field.displayed;
    if (field.type == QLatin1String("Line")) {
        p.kind = ScreenPlacement::Kind::Line;
        p.width = MMToXPoint(field.xEnd) - p.left;
        p.height = field.lineThick;
    } else if (field.type == QLatin1String("Graph")) {
        p.kind = ScreenPlacement::Kind::Picture;
        p.width = MMToXPoint(field.xEnd) - p.left;
        p.height = MMToYPoint(field.yEnd) - p.top;
    } else {
        p.kind = ScreenPlacement::Kind::Label;
        p.font = QFont(field.fontName);
        if (field.fontSize > 0)
            p.font.setPointSize(field.fontSize);
        p.font.setBold(field.style == FontStyle::Bold);
        p.font.setItalic(field.style == FontStyle::Italic);
    }
    return p;
}
