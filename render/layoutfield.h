#pragma once

#include "store/layoutfields.h"

#include <QFont>

// Roles drawn as lines: the amount, memo, pay-to and signature lines and the
// three custom lines.
bool isLineRole(int id);
// Roles that show their field's own text (FldText): "No.", "Date", "$",
// "Memo:", "Order Of", "Pay To The", the custom texts and "Dollars".
bool isFixedTextRole(int id);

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
