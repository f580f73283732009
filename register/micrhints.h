#pragma once

#include "render/micrtext.h"

#include <QList>
#include <QString>

// What the editor tells the user about the MICR line while it is typed.
namespace MicrHints {

// The MICR line of a draft: the check-number half, then the routing-and-account
// half, with the account text made of prefix, number and suffix.
QString micrLine(const QString &checkNo, const QString &routeNo, const QString &prefix, const QString &account,
    const QString &suffix);

// The rules live beside the MICR text, so that the import warns by them too.
using Micr::checkRouting;
using Micr::printable;
using Routing = Micr::Routing;

// A plain warning for the routing number; empty when there is nothing to say.
QString routingWarning(const QString &routeNo);

// One source of the MICR line with the name the user knows it by.
struct Source
{
    QString name;
    QString text;
};

// A plain warning for what would print wrongly: characters the font has no
// glyph for (each named with its field) and a check number longer than the
// nine digits of its field. Empty when the line is sound.
QString micrWarning(const QList<Source> &sources, const QString &checkNo);

} // namespace MicrHints
