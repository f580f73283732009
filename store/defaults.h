#pragma once

#include "store/layoutfields.h"

#include <QList>
#include <QString>
#include <QVariant>

// The default rows of a new account: the 38 layout fields and the settings row.
namespace Defaults {

// One layout field of the catalogue; an invalid QVariant is a column the
// defaults leave without a value.
struct Field
{
    LayoutRole role;
    const char *name;
    const char *type;
    QVariant text;
    QVariant fontName;
    int fontSize;
    QVariant fontType;
    QVariant lineThick;
    double x, y, xEnd, yEnd;
    int display;
    int notForPreprint;
};

const QList<Field> &layoutFields();

// The same catalogue as the layout table holds it once written.
QList<LayoutField> layout();

// Column name and value of the default settings row, in writing order.
struct Setting
{
    const char *column;
    QVariant value;
};
const QList<Setting> &settingsRow();

} // namespace Defaults
