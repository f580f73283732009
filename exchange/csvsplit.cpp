/*
 * Reads delimited text as records and turns amount texts into cents. FileLineSource settles a
 * file's encoding when it is opened, then buffers chunks in m_buffer and cuts lines from m_pos on;
 * UTF-16 is turned into UTF-8 on the way in, so one line scanner serves every encoding.
 * CsvRecordReader takes lines from a LineSource, passes over blank ones and lets splitRecord fetch
 * more while a quoted field is open. SplitStringCSV does the same splitting on a list of lines
 * already in memory. readAmount works on a single field and reports what is wrong with it instead
 * of throwing.
 */
#include "exchange/csvsplit.h"

#include "core/errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QChar kQuote = QLatin1Char('"');
// The bytes asked for in one read, 65,536, both when checking the encoding and when filling the
// line buffer.
constexpr qint64 kChunk = 1 << 16;

// Never a null text: an empty field is stored as an empty text, not as no value.
QString nonNull(QString field)
{
    if (field.isNull())
        return QString(QLatin1String(""));
    return field;
}

// Windows-1252 where it differs from Latin-1. The five bytes it leaves
// undefined keep their C1 code points, as web browsers read them.
const char16_t kWindows1252[32] = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
    0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };

// Where a chunk of UTF-8 may be cut for checking: before a last sequence that
// the next chunk may complete.
qsizetype utf8Cut(const char *data, qsizetype size)
{
    // Steps back over continuation bytes (10xxxxxx) to the byte that leads them. With 10 bytes
    // ending in E2 82, k goes from 10 to 9, the lead byte is at 8, and the cut is 8. A complete
    // sequence at the end is held back too and simply checked with the next chunk.
    qsizetype k = size;
    int continuation = 0;
    while (k > 0 && continuation < 4 && (static_cast<unsigned char>(data[k - 1]) & 0xC0) == 0x80) {
        --k;
        ++continuation;
    }
    if (k > 0 && static_cast<unsigned char>(data[k - 1]) >= 0xC0)
        return k - 1;
    return size;
}

bool isDigitChar(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

LineSource::~LineSource() = default;

bool ListLineSource::readLine(QString &line)
{
    // A start outside the list gives no lines.
    if (m_next < 0 || m_next >= m_lines.size())
        return false;
    line = m_lines.at(m_next++);
    return true;
}

QString encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        break;
    case TextEncoding::Utf16:
        return QStringLiteral("UTF-16");
    case TextEncoding::Windows1252:
        return QStringLiteral("Windows-1252");
    }
    return QStringLiteral("UTF-8");
}

FileLineSource::FileLineSource(const QString &path)
    : m_path(path)
{
    // Opened without waiting, so that a pipe is refused rather than waited on.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, because the calls that build the message may change errno.
        const int error = errno;
        throw QmError(QStringLiteral("Cannot open %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error))));
    }
    struct stat info
    {
    };
    // Asks about the open descriptor, not the path, so the answer holds for the very file that
    // will be read. Until m_file takes the descriptor over, each failure has to close it by hand.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw QmError(QStringLiteral("Cannot read %1: it is not a regular file.").arg(path));
    }
    if (!m_file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw QmError(QStringLiteral("Cannot open %1: %2").arg(path, m_file.errorString()));
    }
    // m_file owns the descriptor by now and closes it even if this throws.
    detectEncoding();
}

FileLineSource::~FileLineSource() = default;

void FileLineSource::detectEncoding()
{
    const auto fail = [this] { throw QmError(QStringLiteral("Cannot read %1: %2").arg(m_path, m_file.errorString())); };
    char head[3] = {};
    const qint64 got = m_file.read(head, 3);
    if (got < 0)
        fail();
    const auto byte = [&](int i) { return static_cast<unsigned char>(head[i]); };
    qint64 start = 0;
    // A byte order mark settles UTF-16 and its byte order: FF FE is little-endian, FE FF
    // big-endian. Only a file without one of these is checked as UTF-8, with a leading EF BB BF
    // left out of the text.
    if (got >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
        m_encoding = TextEncoding::Utf16;
        m_bigEndian = byte(0) == 0xFE;
        start = 2;
    } else {
        if (got == 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF)
            start = 3;
        // The whole file is checked first: its lines must not be read
        // partly one way and partly another.
        if (!m_file.seek(start))
            fail();
        QByteArray data(kChunk + 4, Qt::Uninitialized);
        qsizetype carried = 0;
        for (;;) {
            const qint64 n = m_file.read(data.data() + carried, kChunk);
            if (n < 0)
                fail();
            const qsizetype size = carried + n;
            // At the end of the file nothing can complete a sequence any more, so the held back
            // bytes are checked as they are. A file that breaks off inside a character thus fails
            // as UTF-8.
            const qsizetype cut = n == 0 ? size : utf8Cut(data.constData(), size);
            if (!QByteArrayView(data.constData(), cut).isValidUtf8()) {
                // One invalid sequence anywhere decides for the whole file.
                m_encoding = TextEncoding::Windows1252;
                break;
            }
            if (n == 0)
                break;
            carried = size - cut;
            std::memmove(data.data(), data.constData() + cut, size_t(carried));
        }
    }
    // The check has read ahead, so go back to the first byte after any mark.
    if (!m_file.seek(start))
        fail();
}

QString FileLineSource::decode(const char *bytes, qsizetype size) const
{
    // UTF-16 also takes this way, as readUtf16 has already stored it as UTF-8.
    if (m_encoding != TextEncoding::Windows1252)
        return QString::fromUtf8(bytes, size);
    QString text(size, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Only 0x80 to 0x9F go through the table, byte 0x85 taking entry 5. Every other byte is
        // its own code point, so 0xE9 becomes U+00E9.
        out[i] = b >= 0x80 && b < 0xA0 ? QChar(kWindows1252[b - 0x80]) : QChar(b);
    }
    return text;
}

void FileLineSource::readUtf16(const char *bytes, qsizetype size)
{
    // m_pending holds what the last chunk could not finish: an odd byte, a high surrogate, or
    // both, so up to three bytes.
    const QByteArray data = m_pending + QByteArray::fromRawData(bytes, size);
    const auto *b = reinterpret_cast<const unsigned char *>(data.constData());
    qsizetype units = data.size() / 2;
    QString text(units, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < units; ++i)
        out[i] = m_bigEndian ? char16_t(b[2 * i] << 8 | b[2 * i + 1]) : char16_t(b[2 * i + 1] << 8 | b[2 * i]);
    // A high surrogate at the end waits for its partner in the next chunk.
    if (units > 0 && QChar::isHighSurrogate(out[units - 1]))
        --units;
    for (qsizetype i = 0; i < units; ++i) {
        const bool high = QChar::isHighSurrogate(out[i]);
        // Reading out[i + 1] stays inside the text: a high surrogate in the last place was taken
        // off above, and the text is shortened only after this loop.
        if ((high && !QChar::isLowSurrogate(out[i + 1])) || (!high && QChar::isLowSurrogate(out[i]))) {
            throw QmError(QStringLiteral("Cannot read %1: it is not valid UTF-16 (a lone surrogate).").arg(m_path));
        }
        // Step over the partner, which would count as a lone low surrogate on its own.
        if (high)
            ++i;
    }
    m_pending = data.mid(2 * units);
    text.truncate(units);
    m_buffer += text.toUtf8();
}

bool FileLineSource::fill()
{
    if (m_eof)
        return false;
    // Dropping the consumed bytes moves everything after them. Callers must therefore keep
    // positions relative to m_pos across a call, not plain indexes.
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    if (m_encoding == TextEncoding::Utf16) {
        QByteArray raw(kChunk, Qt::Uninitialized);
        const qint64 got = m_file.read(raw.data(), kChunk);
        if (got < 0)
            throw QmError(QStringLiteral("Cannot read %1: %2").arg(m_path, m_file.errorString()));
        if (got == 0) {
            m_eof = true;
            // An odd byte or a high surrogate is left with nothing to follow it.
            if (!m_pending.isEmpty()) {
                throw QmError(
                    QStringLiteral("Cannot read %1: it ends in the middle of a UTF-16 character.").arg(m_path));
            }
            return false;
        }
        raw.truncate(got);
        readUtf16(raw.constData(), got);
        return true;
    }
    const qint64 before = m_buffer.size();
    // Grow geometrically, so that a very long line is not copied once per chunk.
    if (m_buffer.capacity() < before + kChunk)
        m_buffer.reserve(std::max<qint64>(before + kChunk, 2 * m_buffer.capacity()));
    // Make room for a full chunk, then cut back to what arrived: 100 bytes kept and 50 read leave
    // 150.
    m_buffer.resize(before + kChunk);
    const qint64 got = m_file.read(m_buffer.data() + before, kChunk);
    if (got < 0)
        throw QmError(QStringLiteral("Cannot read %1: %2").arg(m_path, m_file.errorString()));
    m_buffer.resize(before + got);
    if (got == 0)
        m_eof = true;
    return got > 0;
}

bool FileLineSource::fillMore()
{
    // Compares unread bytes, not buffer sizes, since fill() also removes bytes. With size 70 and
    // m_pos 60 there are 10 unread; if 20 arrive, the size falls to 30, yet that is progress.
    const qsizetype unread = m_buffer.size() - m_pos;
    // A UTF-16 chunk may hold only half a character and add nothing yet.
    while (fill()) {
        if (m_buffer.size() - m_pos > unread)
            return true;
    }
    return false;
}

bool FileLineSource::readLine(QString &line)
{
    // Looking for the end byte by byte works in each encoding held here, because CR and LF bytes
    // do not occur inside a multibyte UTF-8 character. CR, LF and CR LF each end one line.
    qsizetype scanFrom = m_pos;
    for (;;) {
        qsizetype end = -1;
        const char *data = m_buffer.constData();
        for (qsizetype i = scanFrom; i < m_buffer.size(); ++i) {
            if (data[i] == '\n' || data[i] == '\r') {
                end = i;
                break;
            }
        }
        if (end >= 0) {
            // A CR that ends the buffer may be the first half of CR LF.
            if (m_buffer.at(end) == '\r' && end + 1 == m_buffer.size() && !m_eof) {
                // fillMore() may shift the buffer, so the place of the CR is kept as a distance
                // from m_pos. If nothing more comes, the CR ends the line alone.
                const qsizetype offset = end - m_pos;
                fillMore();
                end = m_pos + offset;
            }
            if (end - m_pos > MaxLineBytes)
                throw QmError(QStringLiteral("Line %1 is longer than 1 MB.").arg(m_lines + 1));
            line = decode(m_buffer.constData() + m_pos, end - m_pos);
            qsizetype next = end + 1;
            if (m_buffer.at(end) == '\r' && next < m_buffer.size() && m_buffer.at(next) == '\n')
                ++next;
            m_pos = next;
            ++m_lines;
            return true;
        }
        const qsizetype scanned = m_buffer.size() - m_pos;
        if (scanned > MaxLineBytes)
            throw QmError(QStringLiteral("Line %1 is longer than 1 MB.").arg(m_lines + 1));
        if (!fillMore()) {
            // A last line without a line end still counts as a line, but a line end at the very
            // end of the file does not start another, empty one.
            if (m_pos >= m_buffer.size())
                return false;
            line = decode(m_buffer.constData() + m_pos, m_buffer.size() - m_pos);
            m_pos = m_buffer.size();
            ++m_lines;
            return true;
        }
        // Go on behind the bytes already searched, at their place after a possible shift.
        scanFrom = m_pos + scanned;
    }
}

QChar delimiterFromText(const QString &text)
{
    // Only the exact text {tab} means a tab. Of any other text the first character counts, so "; "
    // gives a semicolon.
    if (text == QLatin1String("{tab}"))
        return QLatin1Char('\t');
    if (text.isEmpty())
        return QLatin1Char(',');
    return text.at(0);
}

int splitRecord(const QString &firstLine, const std::function<bool(QString &)> &more, QChar delimiter,
    QStringList &fields, RecordShape *shape)
{
    fields.clear();
    RecordShape ignored;
    RecordShape &found = shape ? *shape : ignored;
    found = RecordShape();
    // An empty line uses one line and gives no fields at all, not one empty field.
    if (firstLine.isEmpty())
        return 1;
    // A quote as delimiter would clash with quoting, so nothing is split then and the record is
    // one field.
    const bool splits = delimiter != kQuote;
    QString line = firstLine;
    int used = 1;
    qsizetype total = line.size();
    qsizetype pos = 0;
    for (;;) {
        // pos stands at the start of a field.
        if (pos < line.size() && line.at(pos) == kQuote) {
            QString field;
            qsizetype from = pos + 1;
            for (;;) {
                const qsizetype q = line.indexOf(kQuote, from);
                if (q < 0) {
                    // The line ends inside the quotes: the next line goes on with the field.
                    field += QStringView(line).mid(from);
                    QString next;
                    // Tested before another line is fetched, so a record can pass the limit by its
                    // last line but does not go on growing. The field read so far is still handed
                    // over.
                    if (total > MaxRecordChars) {
                        found.tooLong = true;
                    } else if (more(next)) {
                        ++used;
                        total += next.size();
                        line = next;
                        from = 0;
                        // The line break inside the quotes becomes one blank: "Main St on one line
                        // and Apt 4" on the next give Main St Apt 4.
                        field += QLatin1Char(' ');
                        continue;
                    } else {
                        found.unclosed = true;
                        // A single quote that ends the last line stands for itself: 12," gives 12
                        // and a quote character. While used is 1, pos still refers to this line.
                        if (used == 1 && pos + 1 == line.size())
                            field = QString(kQuote);
                    }
                    fields << nonNull(field);
                    return used;
                }
                // A doubled quote stands for one: the first is copied, both are passed over, and
                // the field stays open. So "a ""b""" gives a "b".
                if (q + 1 < line.size() && line.at(q + 1) == kQuote) {
                    field += QStringView(line).mid(from, q + 1 - from);
                    from = q + 2;
                    continue;
                }
                // Blanks between the closing quote and the delimiter (as some
                // writers pad their columns) are dropped; taking the quote for
                // text there would run the field on into the next records.
                qsizetype after = q + 1;
                while (after < line.size()
                    && (line.at(after) == QLatin1Char(' ')
                        || (line.at(after) == QLatin1Char('\t') && delimiter != QLatin1Char('\t'))))
                    ++after;
                if (after == line.size()) {
                    field += QStringView(line).mid(from, q - from);
                    fields << nonNull(field);
                    return used;
                }
                if (splits && line.at(after) == delimiter) {
                    field += QStringView(line).mid(from, q - from);
                    fields << nonNull(field);
                    pos = after + 1;
                    break;
                }
                // Followed by anything else, the quote is part of the text.
                field += QStringView(line).mid(from, q + 1 - from);
                // Searching goes on right behind the quote, so blanks skipped while looking for
                // the delimiter stay in the field: "5" pipe",x gives 5" pipe and x.
                from = q + 1;
            }
        } else {
            // Quotes have no meaning in a field that does not start with one: 5" pipe,x splits at
            // the comma.
            const qsizetype d = splits ? line.indexOf(delimiter, pos) : -1;
            if (d < 0) {
                fields << nonNull(line.mid(pos));
                return used;
            }
            fields << nonNull(line.mid(pos, d - pos));
            pos = d + 1;
        }
        // The delimiter was the last character, so one more, empty field follows it: "a," gives
        // two fields.
        if (pos == line.size()) {
            fields << QString(QLatin1String(""));
            return used;
        }
    }
}

int SplitStringCSV(const QStringList &lines, int first, QChar delimiter, QStringList &fields)
{
    ListLineSource rest(lines, first + 1);
    // An index outside the list counts as an empty line: no fields, and 1 returned.
    const QString line = first >= 0 && first < lines.size() ? lines.at(first) : QString();
    return splitRecord(
        line, [&rest](QString &l) { return rest.readLine(l); }, delimiter, fields);
}

AmountReading readAmount(const QString &text)
{
    // Signs and currency are taken off first, then the digits are checked and added up in whole
    // numbers, free of floating-point error. For $1,234.565, units becomes 1234 and cents 50 + 6 +
    // 1 = 57, which gives 123457.
    AmountReading r;
    QStringView t = QStringView(text).trimmed();
    if (t.isEmpty()) {
        r.problem = QStringLiteral("is empty");
        return r;
    }
    // Accounting programs write a debit as -12.50, (12.50), $-12.50 or 12.50-.
    bool negative = false;
    const auto minusFirst = [&] {
        if (!t.isEmpty() && t.front() == QLatin1Char('-')) {
            negative = true;
            t = t.mid(1).trimmed();
        }
    };
    if (t.size() >= 2 && t.front() == QLatin1Char('(') && t.back() == QLatin1Char(')')) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    minusFirst();
    if (!t.isEmpty() && t.front().category() == QChar::Symbol_Currency)
        t = t.mid(1).trimmed();
    // Called on both sides of the currency sign, for -$12.50 as well as $-12.50. The flag is set,
    // not toggled, so (-5.00) is negative too.
    minusFirst();
    if (!t.isEmpty() && t.back() == QLatin1Char('-')) {
        negative = true;
        t.chop(1);
        t = t.trimmed();
    }

    // Whole part: digits, or groups of three after a first group of one to three.
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    const QStringView whole = dot < 0 ? t : t.left(dot);
    const QStringView decimals = dot < 0 ? QStringView() : t.mid(dot + 1);
    // Digits are required before the point, and after it if there is one: .50 and 5. are both
    // refused.
    bool number = !whole.isEmpty() && (dot < 0 || !decimals.isEmpty());
    const qsizetype firstComma = whole.indexOf(QLatin1Char(','));
    // Each group after the first takes four characters with its comma. 12,345 has 6 - 2 = 4 and
    // passes; 1,23 has 4 - 1 = 3 and fails, as does 1234,567 with its first comma at 4.
    if (firstComma >= 0 && (firstComma < 1 || firstComma > 3 || (whole.size() - firstComma) % 4 != 0))
        number = false;
    qint64 units = 0;
    int digits = 0;
    for (qsizetype i = 0; number && i < whole.size(); ++i) {
        const QChar c = whole.at(i);
        if (firstComma >= 0 && i >= firstComma && (i - firstComma) % 4 == 0) {
            number = c == QLatin1Char(',');
            continue;
        }
        if (!isDigitChar(c)) {
            number = false;
            break;
        }
        // Significant digits only; past twelve the amount is too large anyway.
        if (units > 0 || c != QLatin1Char('0'))
            ++digits;
        // Stopping after twelve digits keeps units, and units times 100, well within 64 bits. The
        // loop still runs on, so a long text with a letter in it is reported as no number rather
        // than as too large.
        if (digits <= 12)
            units = units * 10 + (c.unicode() - '0');
    }
    int cents = 0;
    for (qsizetype i = 0; number && i < decimals.size(); ++i) {
        const QChar c = decimals.at(i);
        if (!isDigitChar(c)) {
            number = false;
            break;
        }
        const int d = c.unicode() - '0';
        // The third decimal alone decides the rounding; later ones need only be digits. For 1.999
        // this gives 90 + 9 + 1 = 100 cents, which the sum below carries over to 2.00.
        if (i == 0)
            cents += 10 * d;
        else if (i == 1)
            cents += d;
        else if (i == 2 && d >= 5)
            cents += 1;
    }
    if (!number) {
        r.problem = QStringLiteral("is not a number");
        return r;
    }
    // Tested before the size, so (0.00) is called negative, not too small.
    if (negative) {
        r.problem = QStringLiteral("is negative");
        return r;
    }
    // Must come before the sum, as units is incomplete beyond twelve digits.
    if (digits > 12) {
        r.problem = QStringLiteral("is more than 99,999,999.99");
        return r;
    }
    r.cents = units * 100 + cents;
    // Judged after rounding: 0.005 becomes one cent and passes, 0.004 becomes 0 and does not.
    if (r.cents < 1)
        r.problem = QStringLiteral("is less than 0.01");
    else if (r.cents > Q_INT64_C(9999999999))
        r.problem = QStringLiteral("is more than 99,999,999.99");
    return r;
}

bool IsDigit(const QString &text)
{
    // Judges the text as a whole amount by readAmount's rules, so grouping commas and a currency
    // sign are allowed.
    return readAmount(text).usable();
}

CsvRecordReader::CsvRecordReader(LineSource &source, QChar delimiter)
    : m_source(source)
    , m_delimiter(delimiter)
{ }

bool CsvRecordReader::skipLines(int count)
{
    // Counts lines as they stand in the source, not records: a heading whose quoted title runs
    // over two lines needs a count of 2. Lines taken before the source ran out stay counted.
    QString line;
    for (int i = 0; i < count; ++i) {
        if (!m_source.readLine(line))
            return false;
        ++m_linesRead;
    }
    return true;
}

bool CsvRecordReader::blank(const QString &line) const
{
    for (const QChar c : line) {
        // A row of nothing but delimiters, such as ,,, from an empty spreadsheet row, is blank
        // too. A quote makes the line count as filled, even when it is the delimiter.
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && (c != m_delimiter || c == kQuote))
            return false;
    }
    return true;
}

bool CsvRecordReader::next(CsvRecord &record)
{
    QString first;
    for (;;) {
        if (!m_source.readLine(first))
            return false;
        if (!blank(first))
            break;
        // Blank lines are passed over only between records, but still counted, so that line
        // numbers match the source. Inside an open quoted field they belong to the text.
        ++m_linesRead;
    }
    record.line = m_linesRead + 1;
    RecordShape shape;
    const int used = splitRecord(
        first, [this](QString &l) { return m_source.readLine(l); }, m_delimiter, record.fields, &shape);
    m_linesRead += used;
    // A record that is too long ends the reading with an error, while a quote left open at the end
    // of the source is only passed on as a flag for the caller to judge.
    if (shape.tooLong) {
        throw QmError(
            QStringLiteral("Line %1 begins a record longer than 1 MB: is a quote never closed?").arg(record.line));
    }
    record.unclosed = shape.unclosed;
    return true;
}
