/*
 * Prints a report by writing the chosen pages to a temporary PDF and handing that file to CUPS
 * with a set of job options. QueueReportPresenter is the route for a finished report: present
 * checks the queue, shows its warnings, then calls sendToQueue with all pages. sendToQueue takes
 * the options from queueJobAttributes and returns the job number, or throws. While a presenter
 * lives, it stands in for the one installed before it.
 */
#include "printing/queuejob.h"

#include "core/errors.h"
#include "core/prompts.h"
#include "printing/printqueues.h"
#include "render/reportpainter.h"

#include <QFile>
#include <QTemporaryDir>

#include <cups/cups.h>

namespace {

QString mediaName(const QPageSize &size)
{
    // The service's own name for Letter; other sizes by their common key.
    return size.id() == QPageSize::Letter ? QStringLiteral("na_letter_8.5x11in") : size.key();
}

} // namespace

// One copy gives five pairs; three copies give seven, as the count and the collation are added.
QList<QPair<QString, QString>> queueJobAttributes(const Report &report, const QueueJobOptions &options)
{
    QList<QPair<QString, QString>> attrs;
    const auto add = [&](const char *name, const QString &value) {
        attrs.append({ QString::fromLatin1(name), value });
    };
    add("media", mediaName(report.pageSize()));
    // Nothing may be scaled or fitted: the MICR line's pitch and place are fixed in inches.
    add("print-scaling", QStringLiteral("none"));
    add("fit-to-page", QStringLiteral("false"));
    add("number-up", QStringLiteral("1"));
    // A check's back is not the next check.
    add("sides", QStringLiteral("one-sided"));
    // No orientation is asked for: a wide page is wide in the file itself, and the
    // service turns it onto the sheet as it turns any wide page.
    if (options.copies > 1) {
        add("copies", QString::number(options.copies));
        add("multiple-document-handling",
            options.collate ? QStringLiteral("separate-documents-collated-copies")
                            : QStringLiteral("separate-documents-uncollated-copies"));
    }
    return attrs;
}

int sendToQueue(const Report &report, const QList<int> &pages, const QString &queue, const QueueJobOptions &options)
{
    // Comes first, so that a missing or paused queue throws before any file is written.
    PrintQueues::ready(queue);
    if (options.copies < 1)
        throw PrintError(QStringLiteral("At least one copy must be printed."));

    // The folder and the PDF in it are removed when dir leaves scope, so dir has to outlive the
    // cupsPrintFile2 call.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw QmError(QStringLiteral("Cannot make a temporary folder for the print job: %1").arg(dir.errorString()));
    const QString file = dir.filePath(QStringLiteral("job.pdf"));
    writeReportPdf(report, file, pages);

    const QList<QPair<QString, QString>> attrs = queueJobAttributes(report, options);
    // Names sit at even places and values at odd ones, hence the step of two below.
    QList<QByteArray> bytes;
    for (const auto &a : attrs)
        bytes << a.first.toUtf8() << a.second.toUtf8();
    cups_option_t *cupsOptions = nullptr;
    int count = 0;
    // The call may move the array and returns the new number of options, so both are carried into
    // the next round.
    for (int i = 0; i < bytes.size(); i += 2)
        count = cupsAddOption(bytes.at(i).constData(), bytes.at(i + 1).constData(), count, &cupsOptions);

    const QByteArray title = (options.title.isEmpty() ? QStringLiteral("Quillmoor") : options.title).toUtf8();
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(), QFile::encodeName(file).constData(),
        title.constData(), count, cupsOptions);
    cupsFreeOptions(count, cupsOptions);
    if (job <= 0) {
        throw PrintError(
            QStringLiteral("The printer %1 refused the job: %2").arg(queue, QString::fromUtf8(cupsLastErrorString())));
    }
    return job;
}

QueueReportPresenter::QueueReportPresenter(const QString &queue, int copies)
    : m_queue(queue)
    , m_copies(copies)
    , m_previous(ReportPresenter::install(this))
{ }

QueueReportPresenter::~QueueReportPresenter()
{
    // Puts back the presenter found at construction, so nested presenters must be destroyed in the
    // reverse order of their making.
    ReportPresenter::install(m_previous);
}

void QueueReportPresenter::present(const Report &report, const PreviewOptions &options)
{
    const PrintQueue queue = PrintQueues::ready(m_queue);
    for (const QString &warning : PrintQueues::placementWarnings(queue))
        Prompts::get().information(warning);
    QList<int> pages;
    for (int i = 0; i < report.PageCount(); ++i)
        pages << i;
    QueueJobOptions job;
    job.title = options.title;
    job.copies = m_copies;
    // If this throws, m_jobId keeps the last accepted number and accepted is not called.
    m_jobId = sendToQueue(report, pages, m_queue, job);
    if (options.accepted)
        options.accepted(m_queue);
}
