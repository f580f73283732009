#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// Reads a PDF back with poppler's command-line tools (pdfinfo, pdftotext):
// its pages, their paper and the words with their places.
namespace PdfReader {

struct Word
{
    QString text;
    QRectF box; // points from the paper's top-left corner
};

// Number of pages; -1 when the file cannot be read.
int pageCount(const QString &file);
// Paper size of one page (1-based) in points, turned as the page is; empty when unreadable.
QSizeF pageSize(const QString &file, int page);
// The text of one page with runs of white space made one blank.
QString pageText(const QString &file, int page);
// The text of the whole document as pdftotext lays it out.
QString text(const QString &file);
// The words of one page in reading order.
QList<Word> pageWords(const QString &file, int page);
// The first word of that text; null when there is none.
const Word *find(const QList<Word> &words, const QString &text);
// The box of the first word of that text on a page; empty when there is none.
QRectF wordBox(const QString &file, int page, const QString &text);

} // namespace PdfReader
