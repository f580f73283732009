#pragma once

#include <QImage>
#include <QList>
#include <QString>

struct PrinterShift;

class Report;
class TDataModule1;

inline const QString kSelectChecksMessage = QStringLiteral("Please select checks by click the checkboxes.");

// The print job of the register: reads the open account's settings, layout
// and ticked drafts, builds the check pages and hands them to the installed
// presenter (the preview window, or a PDF file on the command line).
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

    // Builds the pages of the selection and shows them. Returns false when
    // nothing was selected (after telling the user). Errors are thrown.
    bool PrintData(bool noStubs);

    // The calibration of a print queue; none when it has no profile.
    static PrinterShift shiftFor(const QString &printer);

private:
    // A printer's service accepted the job of these drafts.
    void printerAccepted(const QString &printer, const QList<qint64> &ids);

    TDataModule1 &m_dm;
    Report &m_report;
};

// Parses "3,1,2" into numbers; false when an element is not a whole number.
bool parseCheckIds(const QString &ids, QList<qint64> *out);
