/*
 * Loads the bundled font at the first call and keeps its id, so later calls just look up the
 * family.
 */
#include "fonts/micrfont.h"

#include "core/errors.h"

#include <QFontDatabase>
#include <QStringList>

QString registerMicrFont()
{
    // A failed load leaves this negative, so the next call tries again.
    static int id = -1;
    if (id < 0) {
        id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/micrcheck.ttf"));
        if (id < 0)
            throw QmError(QStringLiteral("Cannot load the MICR font from the program's resources"));
    }
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}
