#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>

// Lines of a text, one at a time, line breaks removed.
class LineSource
{
public:
    virtual ~LineSource();
    // False when no line is left.
    virtual bool readLine(QString &line) = 0;
};

// The lines of a list.
class ListLineSource : public LineSource
{
public:
    explicit ListLineSource(const QStringList &lines, int first = 0)
        : m_lines(lines)
        , m_next(first)
    { }
    bool readLine(QString &line) override;

private:
    const QStringList &m_lines;
    int m_next;
};

// How the bytes of a file were turned into text.
enum class TextEncoding
{
    Utf8,
    Utf16,
    Windows1252
};
QString encodingName(TextEncoding encoding);

// The lines of a text file, read as they are needed so that a large file is
// never held whole. LF, CR LF and CR end a line. The encoding is decided for
// the whole file before its first line: a UTF-16 byte order mark means UTF-16,
// a file that is valid UTF-8 (with or without its byte order mark) is UTF-8,
// anything else is read as Windows-1252, so that no byte is ever replaced.
// Only regular files are read (a pipe would block, a device never end), and a
// line longer than MaxLineBytes stops the reading. Throws QmError.
class FileLineSource : public LineSource
{
public:
    static constexpr qsizetype MaxLineBytes = 1 << 20;

    explicit FileLineSource(const QString &path);
    ~FileLineSource() override;
    bool readLine(QString &line) override;
    TextEncoding encoding() const { return m_encoding; }

private:
    void detectEncoding();
    bool fill();
    // Reads until the buffer holds more than before; false at the end.
    bool fillMore();
    QString decode(const char *bytes, qsizetype size) const;
    void readUtf16(const char *bytes, qsizetype size);

    QString m_path;
    QFile m_file;
    QByteArray m_buffer; // UTF-8 (UTF-16 is converted as it is read) or Windows-1252 bytes
    qsizetype m_pos = 0;
    bool m_eof = false;
    int m_lines = 0;
    TextEncoding m_encoding = TextEncoding::Utf8;
    bool m_bigEndian = false;
    // The end of the last chunk that the next one completes: an odd byte, a high surrogate.
    QByteArray m_pending;
};

// The delimiter a delimiter box's text stands for: "{tab}" is the tab, any
// other text its first character; an empty box means the comma.
QChar delimiterFromText(const QString &text);

// What splitting found besides the fields.
struct RecordShape
{
    // The text ended inside a quoted field.
    bool unclosed = false;
    // A quoted field ran on past MaxRecordChars; the record was cut there.
    bool tooLong = false;
};

// The longest record a quoted field may grow to over several lines.
constexpr qsizetype MaxRecordChars = 1 << 20;

// Splits the record that begins with firstLine into fields. A double quote
// opens a quoted field only as the field's first character; anywhere else it
// is an ordinary character. Inside a quoted field a delimiter belongs to the
// field, two double quotes are one, and the quote followed by the delimiter
// or by the end of the line closes it. When a line ends inside a quoted field
// the next line (from more) continues it after one blank. At the end of the
// text inside quotes the field keeps what it has (a field that is only the
// opening quote stays a quote). A trailing delimiter gives a last, empty
// field; an empty line gives no field. The double quote is never a delimiter.
// Returns the lines used.
int splitRecord(const QString &firstLine, const std::function<bool(QString &)> &more, QChar delimiter,
    QStringList &fields, RecordShape *shape = nullptr);

// The record starting at lines[first]; returns the number of lines it used.
int SplitStringCSV(const QStringList &lines, int first, QChar delimiter, QStringList &fields);

// An amount cell read as accounting programs write it: blanks around it, a
// leading currency sign and thousands separators in groups of three are
// allowed; more than two decimals are rounded half up to cents.
struct AmountReading
{
    qint64 cents = 0;
    // Why the cell is not a usable amount ("is negative"); empty when it is.
    QString problem;
    bool usable() const { return problem.isEmpty(); }
};
AmountReading readAmount(const QString &text);

// Whether an amount text is usable: readAmount finds a value a check can
// carry (0.01 to 99999999.99).
bool IsDigit(const QString &text);

// A record of a delimited text.
struct CsvRecord
{
    QStringList fields;
    // The number of its first line, counting from 1.
    int line = 0;
    // The file ended inside a quoted field of this record.
    bool unclosed = false;
};

// Records of a delimited text, from a given line on. Blank lines (empty, or
// only blanks and delimiters) are no records.
class CsvRecordReader
{
public:
    CsvRecordReader(LineSource &source, QChar delimiter);
    // Skips lines before the first record; false when the text ends first.
    bool skipLines(int count);
    // The next record; false at the end. Throws QmError, naming the line, for
    // a record that runs past MaxRecordChars.
    bool next(CsvRecord &record);

private:
    bool blank(const QString &line) const;

    LineSource &m_source;
    QChar m_delimiter;
    int m_linesRead = 0;
};
