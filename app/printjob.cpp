#include "app/printjob.h"

#include "core/errors.h"
#include "core/formats.h"
#include "core/prompts.h"
#include "render/checkprint.h"
#include "render/report.h"
#include "store/accountsettings.h"
#include "store/datamodule.h"
#include "store/issuedchecks.h"
#include "store/layoutfields.h"
#include "store/printerprofiles.h"

#include <QDateTime>
#include <QSet>

namespace {
// A message names at most this many check numbers.
constexpr int kNamedChecks = 12;
} // namespace

CheckPrintJob::CheckPrintJob(TDataModule1 &dm, Report &report)
    : m_dm(dm)
    , m_report(report)
{ }

QString CheckPrintJob::checkNumbers(const QList<Draft> &drafts)
{
    QStringList numbers;
    for (int i = 0; i < drafts.size() && i < kNamedChecks; ++i) {
        const Draft &d = drafts.at(i);
        numbers << (d.checkNo.trimmed().isEmpty() ? QStringLiteral("CheckID %1").arg(d.checkId) : d.checkNo);
    }
    QString text = numbers.join(QStringLiteral(", "));
    if (drafts.size() > kNamedChecks)
        text += QStringLiteral(" and %1 more").arg(drafts.size() - kNamedChecks);
    return text;
}

bool CheckPrintJob::guardSelection(const QList<Draft> &drafts)
{
    QList<qint64> ids;
    for (const Draft &d : drafts)
        ids << d.checkId;
    const QHash<qint64, IssueState> states = IssuedChecks::states(m_dm.currentFile(), ids);
    QList<Draft> voided;
    QList<Draft> printed;
    for (const Draft &d : drafts) {
        const IssueState s = states.value(d.checkId);
        if (s.voided)
            voided << d;
        else if (s.printed())
            printed << d;
    }
    // The window's ticks, or the checks a command names.
    const QString noun = reprints == Reprint::Ask ? QStringLiteral("ticked") : QStringLiteral("selected");
    if (!voided.isEmpty()) {
        Prompts::get().information(
            QStringLiteral("%1 of the %2 %3 checks %4 void and cannot be printed: %5. Nothing was printed.")
                .arg(voided.size())
                .arg(drafts.size())
                .arg(noun, voided.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"), checkNumbers(voided)));
        return false;
    }
    if (printed.isEmpty() || reprints == Reprint::Allow)
        return true;
    const QString summary
        = QStringLiteral("%1 of the %2 %3 checks %4 printed before: %5.")
              .arg(printed.size())
              .arg(drafts.size())
              .arg(noun)
              .arg(printed.size() == 1 ? QStringLiteral("was") : QStringLiteral("were"), checkNumbers(printed));
    if (reprints == Reprint::Ask)
        return Prompts::get().confirm(QStringLiteral("Print again"), summary + QStringLiteral(" Print them again?"));
    Prompts::get().information(summary + QStringLiteral(" Nothing was printed; --reprint prints them again."));
    return false;
}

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
    m_drafts = readDrafts(file, ids, SortField, SortOrder);
    if (m_drafts.isEmpty()) {
        // The ticked drafts are gone (deleted meanwhile); nothing to print.
        Prompts::get().information(kSelectChecksMessage);
        return false;
    }
    if (!guardSelection(m_drafts))
        return false;
    BuildCheckPages(settings, layout, m_drafts, Signature, noStubs, m_report, shiftFor(Printer));
    PreviewOptions options;
    options.title = QStringLiteral("Print Checks");
    options.showHelp = true;
    const QImage signature = Signature;
    const QList<Draft> drafts = m_drafts;
    options.composeFor = [=](const QString &printer, Report &report) {
        report.Clear();
        BuildCheckPages(settings, layout, drafts, signature, noStubs, report, shiftFor(printer));
    };
    options.accepted
        = [this](const QString &destination, const QList<int> &pages) { recordPrinted(destination, checksOn(pages)); };
    m_report.ShowReport(options);
    return true;
}

PrinterShift CheckPrintJob::shiftFor(const QString &printer)
{
    PrinterShift shift;
    shift.printer = printer;
    if (printer.isEmpty())
        return shift;
    if (const std::optional<PrinterProfile> p = PrinterProfiles::find(printer)) {
        shift.right = p->right();
        shift.down = p->down();
    }
    return shift;
}

QList<qint64> CheckPrintJob::checksOn(const QList<int> &pages) const
{
    QList<qint64> ids;
    for (int p : pages) {
        if (p < 0 || p >= m_report.PageCount())
            continue;
        for (qint64 id : m_report.Page(p).keys) {
            if (!ids.contains(id))
                ids << id;
        }
    }
    return ids;
}

void CheckPrintJob::recordPrinted(const QString &destination, const QList<qint64> &ids)
{
    const QSet<qint64> taken(ids.cbegin(), ids.cend());
    QList<IssuedCheck> checks;
    for (const Draft &d : std::as_const(m_drafts)) {
        if (!taken.contains(d.checkId))
            continue;
        IssuedCheck c;
        c.checkId = d.checkId;
        c.checkNo = d.checkNo;
        // As the check shows it in figures.
        c.amount = Formats::amount(d.amount).toDouble();
        c.payableTo = d.payableTo;
        c.checkDate = d.checkDate;
        c.routingNo = d.bankRouteNo;
        c.accountNo = d.bankAccountNoPre + d.bankAccountNo + d.bankAccountNoPost;
        checks << c;
    }
    try {
        IssuedChecks::logPrint(m_dm.currentFile(), checks, destination, QDateTime::currentDateTime());
    } catch (const QmError &e) {
        throw QmError(QStringLiteral("The checks were printed to %1, but the print log could not record them: %2")
                          .arg(destination, e.message()));
    }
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
