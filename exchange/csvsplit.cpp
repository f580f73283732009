#include "exchange/csvsplit.h"

#include "core/errors.h"

#include <algorithm>
#include <charconv>

namespace {
const QChar kQuote = QLatin1Char('"');
constexpr qint64 kChunk = 1 << 16;

// A field as the record held it: enclosing quotes dropped, doubled ones made
// single. A field cut off by the end of the file has no closing quote to drop.
QString unquote(QStringView raw, bool unclosed, bool quoted)
{
    if (!quoted)
        return raw.isEmpty() ? QString(QLatin1String("")) : raw.toString();
    if (raw.size() > 1 && raw.front() == kQuote)
        raw = raw.mid(1, raw.size() - (unclosed ? 1 : 2));
    // Never a null text: an empty field is stored as an empty text, not as no value.
    QString field = raw.isEmpty() ? QString(QLatin1String("")) : raw.toString();
    field.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return field;
}
} // namespace

LineSource::~LineSource() = default;

bool ListLineSource::readLine(QString &line)
{
    if (m_next < 0 || m_next >= m_lines.size())
        return false;
    line = m_lines.at(m_next++);
    return true;
}

FileLineSource::FileLineSource(const QString &path)
    : m_file(path)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw QmError(QStringLiteral("Cannot open %1: %2").arg(path, m_file.errorString()));
}

bool FileLineSource::fill()
{
    if (m_eof)
        return false;
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    const qint64 before = m_buffer.size();
    // Grow geometrically, so that a very long line is not copied once per chunk.
    if (m_buffer.capacity() < before + kChunk)
        m_buffer.reserve(std::max<qint64>(before + kChunk, 2 * m_buffer.capacity()));
    m_buffer.resize(before + kChunk);
    const qint64 got = m_file.read(m_buffer.data() + before, kChunk);
    if (got < 0)
        throw QmError(QStringLiteral("Cannot read %1: %2").arg(m_file.fileName(), m_file.errorString()));
    m_buffer.resize(before + got);
    if (got == 0)
        m_eof = true;
    return got > 0;
}

bool FileLineSource::readLine(QString &line)
{
    if (m_first) {
        m_first = false;
        while (m_buffer.size() < 3 && fill()) { }
        if (m_buffer.startsWith("\xEF\xBB\xBF"))
            m_pos = 3;
    }
    int scanFrom = m_pos;
    for (;;) {
        int end = -1;
        const char *data = m_buffer.constData();
        for (int i = scanFrom; i < m_buffer.size(); ++i) {
            if (data[i] == '\n' || data[i] == '\r') {
                end = i;
                break;
            }
        }
        if (end >= 0) {
            // A CR that ends the buffer may be the first half of CR LF.
            if (m_buffer.at(end) == '\r' && end + 1 == m_buffer.size() && !m_eof) {
                const int offset = end - m_pos;
                fill();
                end = m_pos + offset;
            }
            line = QString::fromUtf8(m_buffer.constData() + m_pos, end - m_pos);
            int next = end + 1;
            if (m_buffer.at(end) == '\r' && next < m_buffer.size() && m_buffer.at(next) == '\n')
                ++next;
            m_pos = next;
            return true;
        }
        const int scanned = int(m_buffer.size()) - m_pos;
        if (!fill()) {
            if (m_pos >= m_buffer.size())
                return false;
            line = QString::fromUtf8(m_buffer.constData() + m_pos, m_buffer.size() - m_pos);
            m_pos = int(m_buffer.size());
            return true;
        }
        scanFrom = m_pos + scanned;
    }
}

QChar delimiterFromText(const QString &text)
{
    if (text == QLatin1String("{tab}"))
        return QLatin1Char('\t');
    if (text.isEmpty())
        return QLatin1Char(',');
    return text.at(0);
}

int splitRecord(
    const QString &firstLine, const std::function<bool(QString &)> &more, QChar delimiter, QStringList &fields)
{
    fields.clear();
    QString text = firstLine;
    int used = 1;
    // The unread text is text[start, end); fields are cut off by moving start
    // rather than by removing them, so that a long record is scanned once.
    int start = 0;
    int pos = 0;
    bool inQuotes = false;
    // Whether the field being scanned holds a quote at all: most do not.
    bool quoted = false;
    QString next;
    while (start < text.size()) {
        const int size = text.size();
        const QChar *data = text.constData();
        while (pos < size) {
            const QChar c = data[pos];
            if (c == kQuote) {
                inQuotes = !inQuotes;
                quoted = true;
            } else if (c == delimiter && !inQuotes)
                break;
            ++pos;
        }
        if (pos >= size && inQuotes && more(next)) {
            text += next;
            ++used;
            continue;
        }
        fields << unquote(QStringView(text).mid(start, pos - start), inQuotes, quoted);
        if (pos >= size) {
            // The end of the text (or of the file inside quotes) closes the last field.
            break;
        }
        start = pos + 1;
        pos = start;
        inQuotes = false;
        quoted = false;
        if (start == size)
            fields << QString(QLatin1String(""));
    }
    return used;
}

int SplitStringCSV(const QStringList &lines, int first, QChar delimiter, QStringList &fields)
{
    ListLineSource rest(lines, first + 1);
    const QString line = first >= 0 && first < lines.size() ? lines.at(first) : QString();
    return splitRecord(
        line, [&rest](QString &l) { return rest.readLine(l); }, delimiter, fields);
}

double amountValue(const QString &text, bool *ok)
{
    // Read without a locale, and fast: the import reads one per row.
    const QByteArray latin = text.toLatin1();
    double v = 0;
    const auto [end, error] = std::from_chars(latin.constData(), latin.constData() + latin.size(), v);
    const bool whole = error == std::errc() && end == latin.constData() + latin.size() && !latin.isEmpty();
    if (ok)
        *ok = whole;
    return whole ? v : 0.0;
}

bool IsDigit(const QString &text)
{
    if (text.isEmpty() || text.startsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char('.')))
        return false;
    int dots = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('.'))
            ++dots;
        else if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    if (dots > 1)
        return false;
    bool ok = false;
    const double v = amountValue(text, &ok);
    return ok && v >= 0.01 && v <= 99999999.99;
}

CsvRecordReader::CsvRecordReader(LineSource &source, QChar delimiter)
    : m_source(source)
    , m_delimiter(delimiter)
{ }

bool CsvRecordReader::skipLines(int count)
{
    QString line;
    for (int i = 0; i < count; ++i) {
        if (!m_source.readLine(line))
            return false;
        ++m_linesRead;
    }
    return true;
}

bool CsvRecordReader::next(QStringList &fields, int &lineNumber)
{
    QString first;
    if (!m_source.readLine(first))
        return false;
    lineNumber = m_linesRead + 1;
    const int used = splitRecord(
        first, [this](QString &l) { return m_source.readLine(l); }, m_delimiter, fields);
    m_linesRead += used;
    return true;
}
