#pragma once

#include <QString>

// The texts of the about window.
namespace About {

QString programName();
// The version the program was built as; "unknown" when the application did not set it.
QString version();
QString summary();
QString licence();
// Where the MICR font comes from.
QString fontOrigin();

} // namespace About
