/*
 * Picks out the fields that reach into the band kept for the MICR line and words the warning that
 * names them; it keeps no state.
 */
#include "setup/clearband.h"

#include <QStringList>

namespace ClearBand {

QList<Extent> intruders(const QList<Extent> &fields)
{
    QList<Extent> out;
    for (const Extent &e : fields) {
        // The test is strict: a field ending exactly at 2.875 in stays out.
        if (e.displayed && e.id != MicrId && e.bottom > Top)
            out << e;
    }
    return out;
}

QString warning(const QList<Extent> &intruders)
{
    if (intruders.isEmpty())
        return QString();
    QStringList names;
    for (const Extent &e : intruders)
        names << QStringLiteral("\"%1\"").arg(e.name.isEmpty() ? QString::number(e.id) : e.name);
    return QStringLiteral("Only the MICR line may print in the bottom 5/8 in of a blank check. %1 %2 into it.")
        .arg(names.join(QStringLiteral(", ")),
            intruders.size() == 1 ? QStringLiteral("reaches") : QStringLiteral("reach"));
}

} // namespace ClearBand
