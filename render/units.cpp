/*
 * Turns layout inches into whole device units and pixels back into inches. The four forward
 * conversions form their product in long double and hand it to one helper, which drops the
 * fraction and refuses a result that int cannot hold.
 */
#include "render/units.h"

#include "core/errors.h"

#include <climits>
#include <cmath>

namespace Units {

namespace {
// Converting a value outside int's range is undefined, so it is refused first.
int truncated(long double v, double inches)
{
    const long double t = std::trunc(v);
    // The test is negated so that NaN, which fails both comparisons, is refused as well.
    if (!(t >= INT_MIN && t <= INT_MAX))
        throw RangeError(QStringLiteral("%1 in is too far off the page to be drawn").arg(inches));
    return static_cast<int>(t);
}
} // namespace

int inchesToScreenX(double inches)
{
    return truncated(static_cast<long double>(PPI) * inches, inches);
}

int inchesToScreenY(double inches)
{
    return truncated(static_cast<long double>(PPI) * inches, inches);
}

int inchesToPrintX(double inches)
{
    // 1 in gives 96 * 0.945 = 90.72, hence 90.
    return truncated(static_cast<long double>(PPI) * inches * PrintFactorX, inches);
}

int inchesToPrintY(double inches)
{
    return truncated(static_cast<long double>(PPI) * inches * PrintFactorY, inches);
}

long double screenXToInches(int pixels)
{
    return static_cast<long double>(pixels) / PPI;
}

long double screenYToInches(int pixels)
{
    return static_cast<long double>(pixels) / PPI;
}

} // namespace Units
