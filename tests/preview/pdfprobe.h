/*
 * Runs pdfinfo and pdftotext on a finished PDF and picks page counts, sizes, texts and word boxes
 * out of what they print. One runner starts the tools and turns a failed run into an empty text.
 * The patterns then match nothing, so callers get -1, an empty value or an empty list and no
 * exception. Nothing is cached: a lookup starts a new process and sees the file as it is then.
 */
#pragma once

#include "../support/testsupport.h"

#include <QList>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>

// Reads a printed PDF back with poppler's command-line tools.
namespace PdfProbe {

struct Word
{
    QString text;
    QRectF box; // points from the paper's top-left corner
};

inline QString run(const QString &program, const QStringList &args)
{
    QByteArray out;
    if (TestSupport::runProgram(program, args, &out) != 0)
        return QString();
    return QString::fromUtf8(out);
}

inline int pageCount(const QString &file)
{
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
              .match(run(QStringLiteral("pdfinfo"), { file }));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Paper size of one page (1-based) in points; empty when unreadable.
inline QSizeF pageSize(const QString &file, int page)
{
    const QString n = QString::number(page);
    // pdfinfo pads the page number, as in "Page    1 size: 612 x 792 pts", hence \s+ before it.
    // Giving -f and -l the same number limits the output to that page.
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("^Page\\s+%1 size:\\s+([\\d.]+) x ([\\d.]+) pts").arg(n),
            QRegularExpression::MultilineOption)
              .match(run(QStringLiteral("pdfinfo"), { QStringLiteral("-f"), n, QStringLiteral("-l"), n, file }));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

inline QString pageText(const QString &file, int page)
{
    const QString n = QString::number(page);
    // simplified() joins the lines with single spaces and drops the form feed that ends a page.
    return run(
        QStringLiteral("pdftotext"), { QStringLiteral("-f"), n, QStringLiteral("-l"), n, file, QStringLiteral("-") })
        .simplified();
}

inline QList<Word> pageWords(const QString &file, int page)
{
    const QString n = QString::number(page);
    const QString html = run(QStringLiteral("pdftotext"),
        { QStringLiteral("-bbox"), QStringLiteral("-f"), n, QStringLiteral("-l"), n, file, QStringLiteral("-") });
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        // The text stays as escaped in the HTML, so an ampersand reads &amp; here.
        words << Word { m.captured(5), QRectF(topLeft, bottomRight) };
    }
    return words;
}

// Returns the first word that equals text exactly, or a null box when there is none. Boxes are per
// word, so a text with a space in it finds nothing.
inline QRectF wordBox(const QString &file, int page, const QString &text)
{
    for (const Word &w : pageWords(file, page)) {
        if (w.text == text)
            return w.box;
    }
    return QRectF();
}

} // namespace PdfProbe
