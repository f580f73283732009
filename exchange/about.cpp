/*
 * Supplies the fixed texts of the about window; only the version is looked up at run time, from
 * the application object.
 */
#include "exchange/about.h"

#include <QCoreApplication>

namespace About {

QString programName()
{
    return QStringLiteral("Quillmoor");
}

QString version()
{
    // Read on each call rather than stored, so the application version must be set before the
    // window is built.
    const QString v = QCoreApplication::applicationVersion();
    return v.isEmpty() ? QStringLiteral("unknown") : v;
}

QString summary()
{
    return QStringLiteral("Writes and prints bank checks: a register of drafts per account, printing on blank "
                          "stock with the MICR line, CSV import and export, backups.");
}

QString licence()
{
    return QStringLiteral("Copyright the Quillmoor developers. All rights reserved.");
}

QString fontOrigin()
{
    return QStringLiteral("The MICR E-13B font \"MICRCHECK\" is drawn by Quillmoor's own generator, "
                          "tools/micrfont/gen_micr.py, and built into the program.");
}

} // namespace About
