#pragma once

#include "render/report.h"
#include "store/accountsettings.h"
#include "store/drafts.h"
#include "store/layoutfields.h"

#include <QImage>
#include <QList>
#include <QString>

// A printer's calibration: everything on the check face moves by these
// inches (positive: right and down) on top of the account's offsets.
struct PrinterShift
{
    double right = 0;
    double down = 0;
    // The printer's queue name, for messages.
    QString printer;
};

// Turns drafts into check pages: three slots of 3.5 in to a page, the face
// placed by the layout fields and the account's offsets. "Top" puts one
// check on a page, followed (with stubs) by its "FILE COPY" and
// "CUSTOMER RECEIPT" copies; "3-per-page" puts three checks on a page.
// Blank stock gets the whole face with the MICR line, pre-printed stock only
// the draft's own data. Fields are placed in the order given; pages are
// appended to the report.
// The printer's shift adds to the account's offsets, and the sum is checked
// against the paper like every placement.
// Throws RangeError for an amount out of range and for a field or offset that
// puts something off the paper, ConvertError for a bad date.
void BuildCheckPages(const AccountSettings &settings, const QList<LayoutField> &layout, const QList<Draft> &drafts,
    const QImage &signature, bool noStubs, Report &report, const PrinterShift &shift = PrinterShift());

// A picture named in the account settings: a bare file name means a file in
// the work folder. A null image when the file is missing or not a picture.
QImage LoadAccountPicture(const QString &stored, const QString &workDir);
