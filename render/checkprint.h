#pragma once

#include "render/report.h"
#include "store/database.h"

#include <QImage>
#include <QString>

class TDataModule1;

// Turns drafts into check pages: three slots of 3.5 in to a page, the face
// placed by the layout fields and the account's offsets. "Top" puts one
// check on a page, followed (with stubs) by its "FILE COPY" and
// "CUSTOMER RECEIPT" copies; "3-per-page" puts three checks on a page.
// Blank stock gets the whole face with the MICR line, pre-printed stock only
// the draft's own data. Pages are appended to the report.
// Throws RangeError for an amount out of range and ConvertError for a bad date.
void BuildCheckPages(
    const Row &settings, const Rows &layout, const Rows &drafts, const QImage &signature, bool noStubs, Report &report);

// A picture named in the account settings: a bare file name means a file in
// the work folder. A null image when the file is missing or not a picture.
QImage LoadAccountPicture(const QString &stored, const QString &workDir);

inline const QString kSelectChecksMessage = QStringLiteral("Please select checks by click the checkboxes.");

// The print job of the register: the ticked drafts in the register's order.
class CheckPrintJob
{
public:
    CheckPrintJob(TDataModule1 &dm, Report &report);

    // Ticked CheckIDs joined by ","; the register's sort column and direction.
    QString CheckIDs;
    QString SortField = QStringLiteral("CheckID");
    QString SortOrder = QStringLiteral("desc");
    // The signature picture the preview has loaded.
    QImage Signature;

    // Builds the pages of the selection and shows them. Returns false when
    // nothing was selected (after telling the user). Errors are thrown.
    bool PrintData(bool noStubs);

private:
    TDataModule1 &m_dm;
    Report &m_report;
};

// Whether text names a column of the drafts table, and a sort direction.
bool isCheckColumn(const QString &name);
bool isSortOrder(const QString &order);
// Parses "3,1,2" into numbers; false when an element is not a whole number.
bool parseCheckIds(const QString &ids, QList<qint64> *out);
