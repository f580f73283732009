#pragma once

// Conversions between layout inches and device units. The names speak of
// millimetres but every one of them works in inches.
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

} // namespace Units

// Screen: trunc(96 * v), the same on both axes.
int MMToXPoint(double inches);
int MMToYPoint(double inches);
// Report page units: trunc(96 * v * 0.945) across, trunc(96 * v * 0.9559) down.
int MMToXPointPrint(double inches);
int MMToYPointPrint(double inches);
// Pixels back to inches, exact quotient.
long double XPointToMM(int pixels);
long double YPointToMM(int pixels);
