/*
 * Reads the print queues from CUPS and judges whether one can print checks. list() copies each
 * queue with its default options into a PrintQueue; find() and ready() build on it, and ready()
 * throws PrintError for a queue that is missing, paused or not accepting jobs. placementWarnings()
 * then looks at the copied defaults for paper, scaling and resolution that would spoil the placing
 * of a check. Its findings are only texts and stop nothing here.
 */
#include "printing/printqueues.h"

#include "core/errors.h"

#include <QRegularExpression>

#include <cups/cups.h>

namespace PrintQueues {

namespace {

// A null pointer becomes an empty string, so CUPS fields can be passed in unchecked.
QString text(const char *s)
{
    return QString::fromUtf8(s ? s : "");
}

// Coarser than this, the device grid alone moves a character noticeably, and
// E-13B shapes come out ragged.
constexpr int kMinDpi = 300;

// The coarser direction in dots per inch, or 0 when the text is not a resolution. "600x300dpi"
// gives 300, "600dpi" gives 600, and "120dpcm" gives 304 (120 * 2.54 = 304.8, cut to a whole
// number).
int lowestDpi(const QString &resolution)
{
    static const QRegularExpression re(QStringLiteral("^(\\d+)(?:x(\\d+))?(dpi|dpcm)$"));
    const QRegularExpressionMatch m = re.match(resolution.trimmed().toLower());
    if (!m.hasMatch())
        return 0;
    int value = m.captured(1).toInt();
    if (!m.captured(2).isEmpty())
        value = qMin(value, m.captured(2).toInt());
    if (m.captured(3) == QLatin1String("dpcm"))
        value = int(value * 2.54);
    return value;
}

bool isTrue(const QString &v)
{
    const QString s = v.trimmed().toLower();
    return s == QLatin1String("true") || s == QLatin1String("yes") || s == QLatin1String("on");
}

} // namespace

// Whole names are compared, apart from case and outer blanks; a name not listed here counts as
// other paper and leads to a warning.
bool isLetter(const QString &media)
{
    const QString m = media.trimmed().toLower();
    return m == QLatin1String("na_letter_8.5x11in") || m == QLatin1String("letter") || m == QLatin1String("na-letter")
        || m == QLatin1String("us-letter");
}

QList<PrintQueue> list()
{
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    // Taken right after the call, since a later CUPS request replaces the last error.
    const ipp_status_t status = cupsLastError();
    // Finding no queue is an error only when CUPS reports one too. "Not found" just means that
    // there are no printers, and the result is an empty list.
    if (count == 0 && status > IPP_STATUS_OK_EVENTS_COMPLETE && status != IPP_STATUS_ERROR_NOT_FOUND) {
        // The reason alone ("Bad file descriptor") does not say that nothing answers where the service should be.
        throw PrintError(QStringLiteral("Cannot reach the print service at %1: %2. Is CUPS running?")
                             .arg(text(cupsServer()), text(cupsLastErrorString())));
    }
    QList<PrintQueue> queues;
    for (int i = 0; i < count; ++i) {
        const cups_dest_t &d = dests[i];
        // Instances are the user's saved option sets for a queue, not queues.
        if (d.instance)
            continue;
        PrintQueue q;
        q.name = text(d.name);
        q.isDefault = d.is_default != 0;
        for (int k = 0; k < d.num_options; ++k)
            q.defaults.insert(text(d.options[k].name), text(d.options[k].value));
        q.description = q.defaults.value(QStringLiteral("printer-info"));
        // 5 is the IPP printer-state "stopped". A queue that reports no state counts as not
        // paused, and below, one that does not say whether it accepts jobs counts as accepting.
        q.paused = q.defaults.value(QStringLiteral("printer-state")) == QLatin1String("5");
        q.accepting = q.defaults.value(QStringLiteral("printer-is-accepting-jobs"), QStringLiteral("true"))
            != QLatin1String("false");
        queues << q;
    }
    // Frees the strings along with the array; text() has copied them into the queues by now.
    cupsFreeDests(count, dests);
    return queues;
}

// Asks CUPS anew on each call, so the state is current, and lets the PrintError of list() through.
// The name must match exactly, case included.
std::optional<PrintQueue> find(const QString &name)
{
    for (const PrintQueue &q : list()) {
        if (q.name == name)
            return q;
    }
    return std::nullopt;
}

// Paused is tested first, so a queue that is also refusing jobs is reported as paused. The answer
// holds for the moment of the call only.
PrintQueue ready(const QString &name)
{
    const std::optional<PrintQueue> q = find(name);
    if (!q)
        throw PrintError(QStringLiteral("There is no printer %1 ('quillmoor printers' lists them).").arg(name));
    if (q->paused)
        throw PrintError(
            QStringLiteral("The printer %1 is paused; resume it (cupsenable %1) and print again.").arg(name));
    if (!q->accepting)
        throw PrintError(
            QStringLiteral("The printer %1 does not accept jobs; let it (cupsaccept %1) and print again.").arg(name));
    return *q;
}

// Works from the defaults stored in the queue, without asking CUPS again. An option that is absent
// reads as empty and gives no warning.
QStringList placementWarnings(const PrintQueue &queue)
{
    QStringList warnings;
    const auto value = [&](const char *name) { return queue.defaults.value(QString::fromLatin1(name)).trimmed(); };

    const QString media = value("media");
    if (!media.isEmpty() && !isLetter(media)) {
        warnings << QStringLiteral("The printer %1 uses %2 paper by default: checks are laid out on US Letter and "
                                   "would come out moved or scaled. Load Letter paper and make Letter its default "
                                   "paper size.")
                        .arg(queue.name, media);
    }

    // Each cause adds a part, and all go into one warning: fit-to-page with two pages per sheet
    // reads "fit-to-page, 2 pages per sheet".
    QStringList scaling;
    if (isTrue(value("fit-to-page")))
        scaling << QStringLiteral("fit-to-page");
    const QString printScaling = value("print-scaling").toLower();
    if (printScaling == QLatin1String("fit") || printScaling == QLatin1String("fill")
        || printScaling == QLatin1String("auto-fit"))
        scaling << QStringLiteral("print-scaling %1").arg(printScaling);
    const QString scale = value("scaling");
    if (!scale.isEmpty() && scale != QLatin1String("100"))
        scaling << QStringLiteral("scaling %1 %").arg(scale);
    const QString natural = value("natural-scaling");
    if (!natural.isEmpty() && natural != QLatin1String("100"))
        scaling << QStringLiteral("natural-scaling %1 %").arg(natural);
    const QString numberUp = value("number-up");
    if (!numberUp.isEmpty() && numberUp != QLatin1String("1"))
        scaling << QStringLiteral("%1 pages per sheet").arg(numberUp);
    if (!scaling.isEmpty()) {
        warnings << QStringLiteral("The printer %1 scales pages by default (%2), which would move the MICR line. "
                                   "Set its scaling to 100 %, with no fit to page and one page per sheet.")
                        .arg(queue.name, scaling.join(QStringLiteral(", ")));
    }

    const QString resolution = value("printer-resolution");
    const int dpi = lowestDpi(resolution);
    // 0 stands for a missing or unreadable resolution and is passed over. "600x200dpi" is judged
    // by its 200 and warned about, while 300 itself is fine enough.
    if (dpi > 0 && dpi < kMinDpi) {
        warnings << QStringLiteral("The printer %1 prints at %2 by default, too coarse to place the MICR line "
                                   "exactly. Set its resolution to %3 dpi or finer.")
                        .arg(queue.name, resolution)
                        .arg(kMinDpi);
    }
    return warnings;
}

} // namespace PrintQueues
