#pragma once

#include <QString>

// Style of a text: the layout table stores it as a code, "1" bold, "2" italic,
// anything else regular (there is no bold italic).
enum class FontStyle
{
    Regular,
    Bold,
    Italic
};

inline FontStyle fontStyleFromCode(const QString &code)
{
    const QString c = code.trimmed();
    if (c == QLatin1String("1"))
        return FontStyle::Bold;
    if (c == QLatin1String("2"))
        return FontStyle::Italic;
    return FontStyle::Regular;
}

// The stored code of a style: 0 regular, 1 bold, 2 italic.
inline int fontStyleCode(FontStyle style)
{
    return style == FontStyle::Bold ? 1 : style == FontStyle::Italic ? 2 : 0;
}
