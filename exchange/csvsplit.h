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

// The lines of a UTF-8 text file, read as they are needed so that a large
// file is never held whole. LF, CR LF and CR end a line; a leading byte order
// mark is dropped. Throws QmError when the file cannot be opened or read.
class FileLineSource : public LineSource
{
public:
    explicit FileLineSource(const QString &path);
    bool readLine(QString &line) override;

private:
    bool fill();

    QFile m_file;
    QByteArray m_buffer;
    int m_pos = 0;
    bool m_eof = false;
    bool m_first = true;
};

// The delimiter a delimiter box's text stands for: "{tab}" is the tab, any
// other text its first character; an empty box means the comma.
QChar delimiterFromText(const QString &text);

// Splits the record that begins with firstLine into fields. A double quote
// anywhere flips between inside and outside quotes; a delimiter inside quotes
// belongs to the field; when the text ends inside quotes the next line (from
// more) is appended without a line break and scanning goes on. A field longer
// than one character that begins with a double quote loses its first and last
// characters, then each pair of double quotes in it becomes one. A file that
// ends inside quotes ends the record there, its last field losing only the
// opening quote. A trailing delimiter gives a
// last, empty field; an empty line gives no field. Returns the lines used.
int splitRecord(
    const QString &firstLine, const std::function<bool(QString &)> &more, QChar delimiter, QStringList &fields);

// The record starting at lines[first]; returns the number of lines it used.
int SplitStringCSV(const QStringList &lines, int first, QChar delimiter, QStringList &fields);

// The number an amount text holds, read with "." as the decimal point
// whatever the locale; ok is false (and the result 0) when it is not one.
double amountValue(const QString &text, bool *ok = nullptr);

// Whether an amount text is usable: only digits and at most one ".", which
// neither begins nor ends it, and a value a check can carry (0.01 to 99999999.99).
bool IsDigit(const QString &text);

// Records of a delimited text, from a given line on.
class CsvRecordReader
{
public:
    CsvRecordReader(LineSource &source, QChar delimiter);
    // Skips lines before the first record; false when the text ends first.
    bool skipLines(int count);
    // The next record and the number of its first line (counting from 1); false at the end.
    bool next(QStringList &fields, int &lineNumber);

private:
    LineSource &m_source;
    QChar m_delimiter;
    int m_linesRead = 0;
};
