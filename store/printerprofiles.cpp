/*
 * Stores one shift per printer queue in an XML file of the work folder. load() and save() do the
 * file work: list() and find() parse the file on each call, while set() and remove() load the
 * whole list, change it in memory and write it anew. A file that cannot be read or parsed makes
 * them throw before anything is written, so it stays as it was. Shifts are whole hundredths in
 * memory and decimal inches in the file.
 */
#include "store/printerprofiles.h"

#include "core/errors.h"
#include "core/fileaside.h"
#include "store/settingsfile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace PrinterProfiles {

namespace {

const QString kRoot = QStringLiteral("printers");
const QString kPrinter = QStringLiteral("printer");

QList<PrinterProfile> load()
{
    const QString file = path();
    const QFileInfo info(file);
    // A missing file means no profiles yet, which lets set() create it from an empty list.
    if (!info.exists())
        return {};
    // A FIFO would block the read for ever, a device never end.
    if (!info.isFile())
        throw SettingsError(QStringLiteral("Cannot read the printer profiles %1: it is not a regular file").arg(file));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw SettingsError(QStringLiteral("Cannot read the printer profiles %1: %2").arg(file, f.errorString()));
    if (f.size() > kMaxBytes)
        throw SettingsError(QStringLiteral("The printer profiles %1 are too large (%2 bytes, at most %3)")
                                .arg(file)
                                .arg(f.size())
                                .arg(kMaxBytes));
    // The read is bounded too, so a file that grows after the size check cannot fill the memory.
    const QByteArray bytes = f.read(kMaxBytes + 1);
    if (f.error() != QFileDevice::NoError)
        throw SettingsError(QStringLiteral("Cannot read the printer profiles %1: %2").arg(file, f.errorString()));

    QList<PrinterProfile> profiles;
    QXmlStreamReader xml(bytes);
    // Builds the error for the caller to throw; the line number is the reader's position at that
    // moment.
    const auto bad = [&](const QString &why) {
        return SettingsError(
            QStringLiteral("The printer profiles %1 are damaged: %2 (line %3)").arg(file, why).arg(xml.lineNumber()));
    };
    if (!xml.readNextStartElement() || xml.name() != kRoot)
        throw bad(xml.hasError() ? xml.errorString() : QStringLiteral("the root element is not <printers>"));
    while (xml.readNextStartElement()) {
        if (xml.name() != kPrinter) {
            xml.skipCurrentElement();
            continue;
        }
        const QXmlStreamAttributes a = xml.attributes();
        PrinterProfile p;
        p.queue = a.value(QStringLiteral("queue")).toString();
        // A missing attribute arrives as an empty text, which parseInches() refuses, so both
        // shifts must be present.
        const std::optional<int> right = parseInches(a.value(QStringLiteral("right")).toString());
        const std::optional<int> down = parseInches(a.value(QStringLiteral("down")).toString());
        // Tested before the shifts because their message names the queue.
        if (p.queue.isEmpty())
            throw bad(QStringLiteral("a printer without a queue name"));
        if (!right || !down)
            throw bad(QStringLiteral("the shift of %1 is no number of inches from -%2 to %2")
                          .arg(p.queue, inchesText(kMaxHundredths)));
        p.rightHundredths = *right;
        p.downHundredths = *down;
        profiles << p;
        // Moves past the printer's end tag; otherwise the next readNextStartElement() would stop
        // there and end the loop after one printer.
        xml.skipCurrentElement();
    }
    // The loop ends on a parse error just as it does at the closing root tag, so a cut-off file is
    // only told apart here.
    if (xml.hasError())
        throw bad(xml.errorString());
    return profiles;
}

void save(const QList<PrinterProfile> &profiles)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(kRoot);
    for (const PrinterProfile &p : profiles) {
        xml.writeEmptyElement(kPrinter);
        xml.writeAttribute(QStringLiteral("queue"), p.queue);
        xml.writeAttribute(QStringLiteral("right"), inchesText(p.rightHundredths));
        xml.writeAttribute(QStringLiteral("down"), inchesText(p.downHundredths));
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    try {
        FileAside::write(path(), QStringLiteral("the printer profiles"), [&](QIODevice &out) { out.write(bytes); });
    } catch (const SettingsError &) {
        throw;
    } catch (const QmError &e) {
        // Other failures of the write become SettingsError with their text kept, so callers of
        // set() and remove() meet the same type as for reading.
        throw SettingsError(e.message());
    }
}

bool inRange(int hundredths)
{
    return hundredths >= -kMaxHundredths && hundredths <= kMaxHundredths;
}

} // namespace

QString path()
{
    return SettingsFile::workDir() + QStringLiteral("/printers.xml");
}

QList<PrinterProfile> list()
{
    return load();
}

std::optional<PrinterProfile> find(const QString &queue)
{
    for (const PrinterProfile &p : load()) {
        if (p.queue == queue)
            return p;
    }
    return std::nullopt;
}

void set(const PrinterProfile &profile)
{
    // load() refuses a whole file that holds a nameless printer or a shift out of range, so
    // neither may ever be saved.
    if (profile.queue.isEmpty())
        throw RangeError(QStringLiteral("A printer profile needs the printer's queue name."));
    if (!inRange(profile.rightHundredths) || !inRange(profile.downHundredths))
        throw RangeError(
            QStringLiteral("A printer's shift must lie between -%1 and %1 in.").arg(inchesText(kMaxHundredths)));
    QList<PrinterProfile> profiles = load();
    bool replaced = false;
    // The loop runs on after a match: if the file lists the queue twice, both entries take the new
    // shift.
    for (PrinterProfile &p : profiles) {
        if (p.queue == profile.queue) {
            p = profile;
            replaced = true;
        }
    }
    if (!replaced)
        profiles << profile;
    save(profiles);
}

bool remove(const QString &queue)
{
    QList<PrinterProfile> profiles = load();
    const qsizetype before = profiles.size();
    profiles.removeIf([&](const PrinterProfile &p) { return p.queue == queue; });
    // Nothing matched, so the file is not rewritten.
    if (profiles.size() == before)
        return false;
    save(profiles);
    return true;
}

std::optional<int> parseInches(const QString &text)
{
    // Digits are optional on either side of the point: "5" and ".5" match, "5." does not. An empty
    // text or a lone sign matches as well, so the captures are checked next.
    static const QRegularExpression re(QStringLiteral("^([+-]?)(\\d{0,3})(?:\\.(\\d{1,2}))?$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    const int whole = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    QString decimals = m.captured(3);
    // Padding goes on the right: in "-1.5" the decimals become "50", so 1 * 100 + 50 makes 150 and
    // the sign gives -150.
    while (decimals.size() < 2)
        decimals += QLatin1Char('0');
    int value = whole * 100 + decimals.toInt();
    // The sign is applied to the sum, since "-.1" has no whole part that could carry it.
    if (m.captured(1) == QLatin1String("-"))
        value = -value;
    if (!inRange(value))
        return std::nullopt;
    return value;
}

QString inchesText(int hundredths)
{
    // The sign is split off first: -5 gives "-", 0 and "05", so "-0.05". Dividing -5 by 100 would
    // give 0 and lose the sign.
    const int magnitude = hundredths < 0 ? -hundredths : hundredths;
    return QStringLiteral("%1%2.%3")
        .arg(hundredths < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

} // namespace PrinterProfiles
