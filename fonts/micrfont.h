#pragma once

#include <QString>

// The bundled E-13B font. Registers it with the application's font database
// (once; later calls do nothing) and returns its family, "MICRCHECK".
// Needs a QGuiApplication. Throws QmError when the font cannot be loaded.
QString registerMicrFont();

inline const QString kMicrFamily = QStringLiteral("MICRCHECK");
