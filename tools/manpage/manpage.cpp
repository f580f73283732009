/*
 * Turns the --help text of a program into a roff page in one pass over its lines. fromHelp()
 * writes the header and synopsis straight to the output of a Writer, then sorts the remaining
 * lines, mostly by indent, into headings, paragraphs and entries. The Writer holds an entry back
 * until something ends it, because its term and text may span lines. Terms go through term() for
 * their fonts and other text through escaped(); both rest on escapeChars().
 */
#include "tools/manpage/manpage.h"

#include <QStringList>

namespace ManPage {

namespace {

int indentOf(const QString &line)
{
    int n = 0;
    while (n < line.size() && line.at(n) == QLatin1Char(' '))
        ++n;
    return n;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// A hyphen that starts or continues an option ("--pdf", "-h") prints as a
// minus sign, so that the option can be copied from the page.
bool isOptionHyphen(const QString &text, int i)
{
    const QChar before = i > 0 ? text.at(i - 1) : QLatin1Char(' ');
    const QChar after = i + 1 < text.size() ? text.at(i + 1) : QLatin1Char(' ');
    // The character before decides: in "check-digit" it is a letter, so the hyphen stays plain,
    // while the bracket in "[--test" lets an option open.
    const bool opens = before.isSpace() || before == QLatin1Char('-') || before == QLatin1Char('[')
        || before == QLatin1Char('(') || before == QLatin1Char('|');
    return opens && (after == QLatin1Char('-') || after.isLetter());
}

// Walks the text with one flag. In "--work-dir" the first hyphen sets it, letters and hyphens keep
// it, and so the third hyphen is escaped though a letter precedes it. A blank or bracket clears
// it. With allHyphens, hyphens outside options are escaped too.
QString escapeChars(const QString &text, bool allHyphens)
{
    QString out;
    out.reserve(text.size() + 8);
    bool inOption = false; // every hyphen of "--work-dir"
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('-') && isOptionHyphen(text, i))
            inOption = true;
        else if (c != QLatin1Char('-') && !isWordChar(c))
            inOption = false;
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\e");
        else if (c == QLatin1Char('-') && (allHyphens || inOption))
            out += QLatin1String("\\-");
        else
            out += c;
    }
    return out;
}

// roff reads a line that starts with a dot or a quote as a request.
QString guardLine(const QString &line)
{
    // The \& prints nothing but keeps the dot or quote from being first on the line.
    if (line.startsWith(QLatin1Char('.')) || line.startsWith(QLatin1Char('\'')))
        return QLatin1String("\\&") + line;
    return line;
}

QString quotedArgument(const QString &text)
{
    QString t = text;
    // A double quote would end the roff argument early, so it becomes a single one.
    t.replace(QLatin1Char('"'), QLatin1Char('\''));
    return QLatin1Char('"') + escapeChars(t, false) + QLatin1Char('"');
}

struct Entry
{
    QStringList term;
    QStringList text;
};

// Entries are buffered and the rest goes out at once, so the last entry is lost unless flush()
// follows it.
class Writer
{
public:
    QString out;

    void section(const QString &title)
    {
        // Flush first: a waiting entry belongs to the section before, and writing it clears
        // m_fresh, which has to be true after the heading.
        flush();
        out += QLatin1String(".SH ") + quotedArgument(title.toUpper()) + QLatin1Char('\n');
        m_fresh = true;
    }
    void paragraphLine(const QString &line)
    {
        // Not flush(), which would also reset m_inParagraph and so put a .PP between lines of the
        // same paragraph.
        flushEntry();
        if (!m_inParagraph && !m_fresh)
            out += QLatin1String(".PP\n");
        m_inParagraph = true;
        m_fresh = false;
        out += guardLine(escaped(line)) + QLatin1Char('\n');
    }
    void startEntry(const QString &termText, const QString &text)
    {
        flush();
        m_entry = Entry();
        m_entry.term << termText;
        if (!text.isEmpty())
            m_entry.text << text;
        m_hasEntry = true;
    }
    bool hasEntry() const { return m_hasEntry; }
    // Has meaning only while hasEntry() is true: a written entry keeps its old lines until
    // startEntry() replaces them.
    bool entryHasText() const { return !m_entry.text.isEmpty(); }
    void continueTerm(const QString &more) { m_entry.term << more; }
    void continueText(const QString &more) { m_entry.text << more; }
    // A blank line ends a paragraph or an entry.
    void blank() { flush(); }
    void flush()
    {
        flushEntry();
        m_inParagraph = false;
    }

private:
    void flushEntry()
    {
        if (!m_hasEntry)
            return;
        // The parts are joined before the markup, so term() looks for a leading word only at the
        // true start of the term.
        out += QLatin1String(".TP\n") + guardLine(term(m_entry.term.join(QLatin1Char(' ')))) + QLatin1Char('\n');
        for (const QString &line : std::as_const(m_entry.text))
            out += guardLine(escaped(line)) + QLatin1Char('\n');
        m_hasEntry = false;
        m_fresh = false;
    }

    Entry m_entry;
    bool m_hasEntry = false;
    bool m_inParagraph = false;
    bool m_fresh = true; // right after a heading: no paragraph break needed
};

} // namespace

QString escaped(const QString &text)
{
    return escapeChars(text, false);
}

QString term(const QString &text)
{
    QString out;
    int i = 0;
    const int n = text.size();
    auto font = [&](const char *f, int from, int to) {
        out += QLatin1String(f) + escapeChars(text.mid(from, to - from), true) + QLatin1String("\\fR");
    };
    // The leading word: a command, a file, an exit status.
    if (n > 0 && text.at(0) != QLatin1Char('-') && !text.at(0).isUpper() && isWordChar(text.at(0))) {
        int end = 0;
        while (end < n && !text.at(end).isSpace() && !text.at(end).isUpper())
            ++end;
        font("\\fB", 0, end);
        i = end;
    }
    while (i < n) {
        const QChar c = text.at(i);
        const bool wordStart = i == 0 || !isWordChar(text.at(i - 1));
        const bool optionStart
            = c == QLatin1Char('-') && isOptionHyphen(text, i) && (i == 0 || text.at(i - 1) != QLatin1Char('-'));
        if (optionStart) {
            int end = i;
            while (end < n && (isWordChar(text.at(end)) || text.at(end) == QLatin1Char('-')))
                ++end;
            font("\\fB", i, end);
            i = end;
        } else if (c.isUpper() && wordStart) {
            int end = i;
            // For "NAME.db" the run stops at the dot and NAME becomes italic. For "Amount" it
            // stops at the m, a word character, so the text up to the next blank is copied plain.
            while (end < n && (text.at(end).isUpper() || text.at(end).isDigit() || text.at(end) == QLatin1Char('_')))
                ++end;
            // "MM/dd/yyyy" is a format, and "Amount" a name: neither is a placeholder.
            const bool placeholder
                = (end >= n || !isWordChar(text.at(end))) && (end >= n || text.at(end) != QLatin1Char('/'));
            if (placeholder)
                font("\\fI", i, end);
            else {
                while (end < n && !text.at(end).isSpace())
                    ++end;
                out += escapeChars(text.mid(i, end - i), true);
            }
            i = end;
        } else {
            out += escapeChars(QString(c), true);
            ++i;
        }
    }
    return out;
}

QString fromHelp(const QString &help, const Page &page, QString *problem)
{
    QStringList lines = help.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        line.replace(QLatin1Char('\t'), QLatin1String("        "));
        // Lines of blanks alone become empty here, and the tests for blank lines below rely on it.
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
    }
    while (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    const QLatin1String usage("usage:");
    // Nothing is written before this check, so a refusal returns an empty page; problem may be
    // null.
    if (lines.isEmpty() || !lines.first().startsWith(usage, Qt::CaseInsensitive)) {
        if (problem)
            *problem = QStringLiteral("the help text does not begin with a \"usage:\" line");
        return QString();
    }

    Writer w;
    w.out += QLatin1String(".\\\" Made from the program's --help text; change that text, not this page.\n");
    w.out += QLatin1String(".TH ") + page.name.toUpper() + QLatin1String(" 1 ") + quotedArgument(page.date)
        + QLatin1Char(' ') + quotedArgument(page.footer) + QLatin1String(" \"User Commands\"\n");
    w.out += QLatin1String(".SH NAME\n") + escapeChars(page.name, true) + QLatin1String(" \\- ") + escaped(page.summary)
        + QLatin1Char('\n');
    w.out += QLatin1String(".SH SYNOPSIS\n");

    int i = 0;
    QStringList synopsis { lines.first().mid(usage.size()).trimmed() };
    // Leaves i at the first line after the synopsis, where the description loop goes on.
    for (i = 1; i < lines.size() && !lines.at(i).isEmpty() && indentOf(lines.at(i)) > 0; ++i)
        synopsis << lines.at(i).trimmed();
    for (int s = 0; s < synopsis.size(); ++s) {
        if (s > 0)
            w.out += QLatin1String(".br\n");
        w.out += guardLine(term(synopsis.at(s))) + QLatin1Char('\n');
    }

    w.section(QStringLiteral("Description"));
    // Starts true so that a heading right below the synopsis counts.
    bool afterBlank = true;
    for (; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.isEmpty()) {
            w.blank();
            afterBlank = true;
            continue;
        }
        const int indent = indentOf(line);
        const QString text = line.mid(indent);
        // Without the blank line before it, a line that happens to end with a colon stays text.
        if (indent == 0 && afterBlank && line.endsWith(QLatin1Char(':'))) {
            w.section(line.chopped(1));
        } else if (indent == 0) {
            w.paragraphLine(text);
        } else if (indent == 2) {
            // Single blanks stay within the term, as in "import FILE"; the first double blank
            // divides it from the text.
            const int gap = text.indexOf(QLatin1String("  "));
            if (gap < 0)
                w.startEntry(text, QString());
            else
                w.startEntry(text.left(gap), text.mid(gap).trimmed());
        } else if (w.hasEntry() && !w.entryHasText() && indent < kTextColumn) {
            // A line at column 9 below "import FILE" joins the term while the entry has no text;
            // after that it would count as text.
            w.continueTerm(text);
        } else if (w.hasEntry()) {
            w.continueText(text);
        } else {
            w.paragraphLine(text);
        }
        afterBlank = false;
    }
    // Writes an entry that ends with the help text, with no blank line after it.
    w.flush();
    return w.out;
}

} // namespace ManPage
