#include "render/units.h"

#include <cmath>

namespace {
int truncated(long double v)
{
    return static_cast<int>(std::trunc(v));
}
} // namespace

int MMToXPoint(double inches)
{
    return truncated(static_cast<long double>(Units::PPI) * inches);
}

int MMToYPoint(double inches)
{
    return truncated(static_cast<long double>(Units::PPI) * inches);
}

int MMToXPointPrint(double inches)
{
    return truncated(static_cast<long double>(Units::PPI) * inches * Units::PrintFactorX);
}

int MMToYPointPrint(double inches)
{
    return truncated(static_cast<long double>(Units::PPI) * inches * Units::PrintFactorY);
}

long double XPointToMM(int pixels)
{
    return static_cast<long double>(pixels) / Units::PPI;
}

long double YPointToMM(int pixels)
{
    return static_cast<long double>(pixels) / Units::PPI;
}
