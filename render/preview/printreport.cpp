/*
 * Turns a choice of pages into a list of zero-based page indexes and paints those pages on a
 * QPrinter. The list arithmetic needs no printer; printSequence feeds it the printer's settings,
 * and printReport walks the result, one sheet per entry. The list is complete before painting
 * begins, so a bad range throws before a job starts.
 */
#include "render/preview/printreport.h"

#include "core/errors.h"
#include "render/reportpainter.h"

#include <QList>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

QList<int> pageSequence(int pageCount, int from, int to, bool lastFirst, int copies, bool collate)
{
    if (pageCount == 0)
        throw QmError(QStringLiteral("The report has no page to print"));
    int first = 1;
    int last = pageCount;
    if (from > 0) {
        first = from;
        // With 5 pages, from 2 and to 9 give last = 5 and the indexes 1 to 4; from 7 gives none
        // and ends in the throw below. When from is 0, to is ignored.
        last = qMin(last, to > 0 ? to : last);
    }
    QList<int> pages;
    for (int n = first; n <= last; ++n)
        pages << n - 1;
    if (lastFirst)
        std::reverse(pages.begin(), pages.end());

    copies = qMax(1, copies);
    QList<int> sequence;
    // Pages 0 and 1 in two copies become 0, 1, 0, 1 collated and 0, 0, 1, 1 otherwise.
    if (collate) {
        for (int c = 0; c < copies; ++c)
            sequence << pages;
    } else {
        for (int index : pages)
            for (int c = 0; c < copies; ++c)
                sequence << index;
    }
    if (sequence.isEmpty())
        throw QmError(QStringLiteral("The chosen pages are not in the report, which has %1 pages")
                          .arg(QString::number(pageCount)));
    return sequence;
}

QList<int> printSequence(const Report &report, const QPrinter &printer)
{
    const bool range = printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0;
    return pageSequence(report.PageCount(), range ? printer.fromPage() : 0, range ? printer.toPage() : 0,
        printer.pageOrder() == QPrinter::LastPageFirst, printer.supportsMultipleCopies() ? 1 : printer.copyCount(),
        printer.collateCopies());
}

void printReport(const Report &report, QPrinter &printer)
{
    const QList<int> sequence = printSequence(report, printer);

    printer.setFullPage(true);
    // The first sheet has no newPage call, so its layout must be set before the painter begins.
    printer.setPageLayout(report.pageLayout(report.Page(sequence.first())));

    QPainter painter;
    if (!painter.begin(&printer))
        throw QmError(QStringLiteral("Cannot start printing on %1")
                          .arg(printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName()));
    for (int i = 0; i < sequence.size(); ++i) {
        const ReportPage &page = report.Page(sequence.at(i));
        if (i > 0) {
            // The new layout applies from the next page on.
            printer.setPageLayout(report.pageLayout(page));
            if (!printer.newPage()) {
                painter.end();
                throw QmError(QStringLiteral("The printer stopped before page %1").arg(sequence.at(i) + 1));
            }
        }
        paintReportPage(painter, page, printer.logicalDpiX(), printer.logicalDpiY());
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw QmError(QStringLiteral("Printing did not finish"));
}
