#pragma once

#include "render/report.h"
#include "store/database.h"

#include <QFont>
#include <QString>

// One row of the layout table as the drawing reads it.
struct LayoutField
{
    int id = 0;
    QString type; // "Regular", "Text", "Line" or "Graph"
    QString text; // the fixed text of a "Text" field
    QString fontName;
    int fontSize = 0;
    FontStyle style = FontStyle::Regular;
    int lineThick = 0;
    double x = 0, y = 0, xEnd = 0, yEnd = 0; // inches from the check's top-left corner
    bool displayed = false; // Display is "1"

    static LayoutField fromRow(const Row &row);
};

// Where a field stands on the screen (96 pixels per inch, no offsets): a
// label sizes itself to its text, so only its corner is set; lines and
// pictures get their size.
struct ScreenPlacement
{
    enum class Kind
    {
        Label,
        Line,
        Picture
    };
    Kind kind = Kind::Label;
    int left = 0;
    int top = 0;
    int width = 0; // lines and pictures
    int height = 0; // lines (their thickness) and pictures
    QFont font; // labels
    bool visible = false;
};

ScreenPlacement placeOnScreen(const LayoutField &field);
