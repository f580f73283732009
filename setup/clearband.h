#pragma once

#include "store/layoutfields.h"

#include <QList>
#include <QString>

// On blank stock nothing but the MICR line may print in the bottom 5/8 in of
// the check: banks' readers take any ink there for code.
namespace ClearBand {

// Top of the band, inches from the top of the 3.5 in face.
constexpr double Top = 3.5 - 0.625;
constexpr int MicrId = int(LayoutRole::Micr);

// Where a field stands up and down on the face, in inches.
struct Extent
{
    int id = 0;
    QString name; // FldName, for the warning
    double top = 0;
    double bottom = 0;
    bool displayed = true;
};

// The displayed fields other than the MICR line that reach into the band, in the given order.
QList<Extent> intruders(const QList<Extent> &fields);

// The warning naming the fields; empty when there are none.
QString warning(const QList<Extent> &intruders);

} // namespace ClearBand
