#pragma once

#include "store/drafts.h"

#include <QDate>
#include <QMap>
#include <QString>

// The texts a check face shows, keyed by layout field ID. Only the roles that
// a draft fills are present; fixed texts come from the layout itself.
using FaceTexts = QMap<int, QString>;

namespace Face {

// Line breaks inside a multi-line value, as the printed check has them.
inline const QString LineBreak = QStringLiteral("\r\n");

// The sample face of an empty register. The bank block and the transit code
// are not part of it: they keep the account's values.
FaceTexts sampleTexts(const QString &reservedCheckNo, const QDate &today);

// The face of one draft, filled in the preview's order: payer, bank, date,
// payee, memo, check number, amounts, MICR line. A date or an amount that
// cannot be shown throws (ConvertError, RangeError) and leaves in *texts what
// was filled before it.
void fillFromDraft(const Draft &draft, FaceTexts *texts);

} // namespace Face
