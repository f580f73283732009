#include "app/printjob.h"

#include "core/errors.h"
#include "core/prompts.h"
#include "render/checkprint.h"
#include "render/report.h"
#include "store/accountsettings.h"
#include "store/datamodule.h"
#include "store/drafts.h"
#include "store/layoutfields.h"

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
    BuildCheckPages(settings, layout, drafts, Signature, noStubs, m_report);
    PreviewOptions options;
    options.title = QStringLiteral("Print Checks");
    options.showHelp = true;
    m_report.ShowReport(options);
    return true;
}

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
    if (out)
        *out = values;
    return true;
}
