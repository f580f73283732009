/*
 * Runs pdfinfo and pdftotext on a PDF and picks page count, paper size and words out of their text
 * output with regular expressions. The tools' output passes through run(), which turns a failed or
 * timed-out program into an empty string, so a failure shows up as a pattern without a match or as
 * empty text.
 */
#include "pdfreader.h"

#include "testsupport.h"

#include <QRegularExpression>

namespace PdfReader {

namespace {

QString run(const QString &program, const QStringList &args)
{
    QByteArray out;
    if (TestSupport::runProgram(program, args, &out) != 0)
        return QString();
    return QString::fromUtf8(out);
}

QStringList onePage(int page)
{
    const QString n = QString::number(page);
    return { QStringLiteral("-f"), n, QStringLiteral("-l"), n };
}

// pdftotext -bbox writes the words as XHTML text.
QString unescaped(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    // The ampersand comes last: "&amp;lt;" must end as the literal text "&lt;", and replacing it
    // first would turn that into "<".
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

} // namespace

int pageCount(const QString &file)
{
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = pages.match(run(QStringLiteral("pdfinfo"), { file }));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QSizeF pageSize(const QString &file, int page)
{
    // Built anew per call because the page number is part of the pattern.
    const QRegularExpression size(QStringLiteral("^Page\\s+%1 size:\\s+([\\d.]+) x ([\\d.]+) pts").arg(page),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = size.match(run(QStringLiteral("pdfinfo"), onePage(page) << file));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

QString pageText(const QString &file, int page)
{
    return run(QStringLiteral("pdftotext"), onePage(page) << file << QStringLiteral("-")).simplified();
}

QString text(const QString &file)
{
    return run(QStringLiteral("pdftotext"), { file, QStringLiteral("-") });
}

QList<Word> pageWords(const QString &file, int page)
{
    const QString html = run(QStringLiteral("pdftotext"),
        QStringList { QStringLiteral("-bbox") } + onePage(page) << file << QStringLiteral("-"));
    // The text group may stop at the next "<", since a literal one arrives escaped as "&lt;" and
    // is restored by unescaped() afterwards.
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        words << Word { unescaped(m.captured(5)), QRectF(topLeft, bottomRight) };
    }
    return words;
}

// The result points into the given list, so that list must outlive it and stay unchanged.
const Word *find(const QList<Word> &words, const QString &text)
{
    for (const Word &w : words) {
        if (w.text == text)
            return &w;
    }
    return nullptr;
}

QRectF wordBox(const QString &file, int page, const QString &text)
{
    // The list is kept in a local because find() points into it; the box is copied out before it
    // goes.
    const QList<Word> words = pageWords(file, page);
    const Word *w = find(words, text);
    return w ? w->box : QRectF();
}

} // namespace PdfReader
