#pragma once

#include "store/drafts.h"

#include <QImage>
#include <QList>
#include <QString>

struct PrinterShift;

class Report;
class TDataModule1;

inline const QString kSelectChecksMessage = QStringLiteral("Please select checks by click the checkboxes.");

// The print job of the register: reads the open account's settings, layout
// and ticked drafts, builds the check pages and hands them to the installed
// presenter (the preview window; a PDF file or a printer on the command
// line). Every
// print that a destination accepts is recorded in the account's print log.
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
    // The print queue the pages are built for: its calibration applies. Empty
    // for the preview, whose print dialog builds them anew for the printer
    // chosen there, and for PDF files.
    QString Printer;

    // What happens to drafts that were printed before: the window asks once
    // for the whole selection, the command line refuses them unless told.
    enum class Reprint
    {
        Ask,
        Allow,
        Refuse
    };
    Reprint reprints = Reprint::Ask;

    // Builds the pages of the selection and shows them. Returns false when
    // nothing was printed on purpose: nothing selected, a void draft among
    // the selection, printed drafts not to be printed again (the user has
    // been told why). Errors are thrown.
    bool PrintData(bool noStubs);

    // Records a print that a destination (a printer's print service or a PDF
    // file) has accepted: one log row per check of these drafts of the last
    // PrintData, with one batch id. Every printing path reaches it through
    // the report's `accepted`. Throws QmError saying that the checks were
    // printed but could not be logged.
    void recordPrinted(const QString &destination, const QList<qint64> &ids);

    // CheckNos of a list of drafts for a message: the first few, then how many more.
    static QString checkNumbers(const QList<Draft> &drafts);

    // The calibration of a print queue; none when it has no profile.
    static PrinterShift shiftFor(const QString &printer);

private:
    bool guardSelection(const QList<Draft> &drafts);
    // The drafts on these pages of the job's report.
    QList<qint64> checksOn(const QList<int> &pages) const;

    TDataModule1 &m_dm;
    Report &m_report;
    QList<Draft> m_drafts;
};

// Parses "3,1,2" into numbers; false when an element is not a whole number.
bool parseCheckIds(const QString &ids, QList<qint64> *out);
