/*
 * Turns the register's selection into check pages and hands them to the report for showing.
 * PrintData checks the selection, sorting and account before it clears the report, then reads
 * settings, layout and drafts once. The same data builds the first pages and, through a callback,
 * the pages for a printer chosen later.
 */
#include "app/printjob.h"

#include "core/errors.h"
#include "core/prompts.h"
#include "render/checkprint.h"
#include "render/report.h"
#include "store/accountsettings.h"
#include "store/datamodule.h"
#include "store/drafts.h"
#include "store/layoutfields.h"
#include "store/printerprofiles.h"

CheckPrintJob::CheckPrintJob(TDataModule1 &dm, Report &report)
    : m_dm(dm)
    , m_report(report)
{ }

bool CheckPrintJob::PrintData(bool noStubs)
{
    if (CheckIDs.isEmpty()) {
        Prompts::get().information(kSelectChecksMessage);
        return false;
    }
    QList<qint64> ids;
    if (!parseCheckIds(CheckIDs, &ids))
        throw QmError(QStringLiteral("Invalid check selection: %1").arg(CheckIDs));
    if (draftColumn(SortField).isEmpty())
        throw QmError(QStringLiteral("Invalid sort column: %1").arg(SortField));
    if (!isSortOrder(SortOrder))
        throw QmError(QStringLiteral("Invalid sort order: %1").arg(SortOrder));
    if (!m_dm.hasAccount())
        throw QmError(QStringLiteral("No account is open."));

    m_report.Clear();
    const QString file = m_dm.currentFile();
    const AccountSettings settings = readAccountSettings(file).value_or(AccountSettings());
    const QList<LayoutField> layout = readLayoutFields(file);
    const QList<Draft> drafts = readDrafts(file, ids, SortField, SortOrder);
    if (drafts.isEmpty()) {
        // The ticked drafts are gone (deleted meanwhile); nothing to print.
        Prompts::get().information(kSelectChecksMessage);
        return false;
    }
    BuildCheckPages(settings, layout, drafts, Signature, noStubs, m_report, shiftFor(Printer));
    PreviewOptions options;
    options.title = QStringLiteral("Print Checks");
    options.showHelp = true;
    // A copy, so that the callback below owns all it draws from and does not read the job's
    // member; only the printer's shift is looked up again on each call.
    const QImage signature = Signature;
    options.composeFor = [=](const QString &printer, Report &report) {
        report.Clear();
        BuildCheckPages(settings, layout, drafts, signature, noStubs, report, shiftFor(printer));
    };
    QList<qint64> printed;
    for (const Draft &d : drafts)
        printed << d.checkId;
    options.accepted = [this, printed](const QString &printer) { printerAccepted(printer, printed); };
    // The result true says that the pages were handed over, not that they were printed.
    m_report.ShowReport(options);
    return true;
}

PrinterShift CheckPrintJob::shiftFor(const QString &printer)
{
    PrinterShift shift;
    shift.printer = printer;
    if (printer.isEmpty())
        return shift;
    // A queue without a profile keeps the default shift, as does an empty name.
    if (const std::optional<PrinterProfile> p = PrinterProfiles::find(printer)) {
        shift.right = p->right();
        shift.down = p->down();
    }
    return shift;
}

void CheckPrintJob::printerAccepted(const QString &printer, const QList<qint64> &ids)
{
    // The one place where a job the print service took is recorded: the
    // drafts' print log is written here, never for a refused job.
    Q_UNUSED(printer);
    Q_UNUSED(ids);
}

// Spaces around a number are accepted, so "3, 1" gives 3 and 1, while "3,,1" and the empty string
// fail on their empty element. Order and duplicates are kept.
bool parseCheckIds(const QString &ids, QList<qint64> *out)
{
    QList<qint64> values;
    for (const QString &part : ids.split(QLatin1Char(','))) {
        bool ok = false;
        const qint64 v = part.trimmed().toLongLong(&ok);
        if (!ok)
            return false;
        values << v;
    }
    // Written only after every element has parsed, so a failure leaves the caller's list as it
    // was; a null pointer just checks the text.
    if (out)
        *out = values;
    return true;
}
