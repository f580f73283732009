#pragma once

// Conversions between layout inches and device units.
namespace Units {

// Pixels per inch of the screen rulers.
constexpr int PPI = 96;
// Calibration of printed output: one report page unit across is
// 1/(96 * 0.945) in, one down 1/(96 * 0.9559) in.
constexpr long double PrintFactorX = 0.945L;
constexpr long double PrintFactorY = 0.9559L;
constexpr double UnitsPerInchX = 96 * 0.945; // 90.72
constexpr double UnitsPerInchY = 96 * 0.9559; // 91.7664

// Check-face base margin on paper, inches.
constexpr double FaceMarginX = 0.3;
constexpr double FaceMarginY = 0.18;
// Three check slots to a page, 3.5 in apart.
constexpr double SlotPitch = 3.5;

// Screen pixels: trunc(96 * inches), the same on both axes.
int inchesToScreenX(double inches);
int inchesToScreenY(double inches);
// Report page units: trunc(96 * inches * 0.945) across, trunc(96 * inches * 0.9559) down.
int inchesToPrintX(double inches);
int inchesToPrintY(double inches);
// Pixels back to inches, the exact quotient.
long double screenXToInches(int pixels);
long double screenYToInches(int pixels);

// All of the above truncate toward zero and throw RangeError for a value
// (infinite, not a number, or millions of inches) whose result is no int.

} // namespace Units

// The names the layout code has always used; they work in inches, not
// millimetres.
inline int MMToXPoint(double inches)
{
    return Units::inchesToScreenX(inches);
}
inline int MMToYPoint(double inches)
{
    return Units::inchesToScreenY(inches);
}
inline int MMToXPointPrint(double inches)
{
    return Units::inchesToPrintX(inches);
}
inline int MMToYPointPrint(double inches)
{
    return Units::inchesToPrintY(inches);
}
inline long double XPointToMM(int pixels)
{
    return Units::screenXToInches(pixels);
}
inline long double YPointToMM(int pixels)
{
    return Units::screenYToInches(pixels);
}
