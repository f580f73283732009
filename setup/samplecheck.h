#pragma once

#include "setup/layoutworkingcopy.h"
#include "store/accountsettings.h"
#include "store/drafts.h"

#include <QDate>
#include <QImage>
#include <QList>

class Report;

// The draft of the designer's sample face: the sample texts it shows, the
// account's bank, payee and check number.
Draft SampleDraft(const AccountSettings &settings, const QDate &today);

// One check of the sample draft, placed by an unsaved layout and the
// account's settings, as it will come out on paper; the stub copies are left
// off. Appends to the report. Throws ConvertError for a layout value that is
// not a number, RangeError for a field off the paper.
void BuildSampleCheck(const AccountSettings &settings, const QList<TInfoRecord> &layout, const QImage &signature,
    const QDate &today, Report &report);
