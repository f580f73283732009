#include "render/preview/printreport.h"

#include "core/errors.h"
#include "render/reportpainter.h"

#include <QList>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

QList<int> printSequence(const Report &report, const QPrinter &printer)
{
    if (report.PageCount() == 0)
        throw QmError(QStringLiteral("The report has no page to print"));
    int first = 1;
    int last = report.PageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage();
        last = qMin(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    QList<int> pages;
    for (int n = first; n <= last; ++n)
        pages << n - 1;
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(pages.begin(), pages.end());

    const int copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());
    QList<int> sequence;
    if (printer.collateCopies()) {
        for (int c = 0; c < copies; ++c)
            sequence << pages;
    } else {
        for (int index : pages)
            for (int c = 0; c < copies; ++c)
                sequence << index;
    }
    if (sequence.isEmpty())
        throw QmError(QStringLiteral("The chosen pages are not in the report, which has %1 pages")
                          .arg(QString::number(report.PageCount())));
    return sequence;
}

void printReport(const Report &report, QPrinter &printer)
{
    const QList<int> sequence = printSequence(report, printer);

    printer.setFullPage(true);
    printer.setPageLayout(report.pageLayout(sequence.first()));

    QPainter painter;
    if (!painter.begin(&printer))
        throw QmError(QStringLiteral("Cannot start printing on %1")
                          .arg(printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName()));
    for (int i = 0; i < sequence.size(); ++i) {
        if (i > 0) {
            // The new layout applies from the next page on.
            printer.setPageLayout(report.pageLayout(sequence.at(i)));
            if (!printer.newPage()) {
                painter.end();
                throw QmError(QStringLiteral("The printer stopped before page %1").arg(sequence.at(i) + 1));
            }
        }
        paintReportPage(painter, report.Page(sequence.at(i)), printer.logicalDpiX(), printer.logicalDpiY());
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw QmError(QStringLiteral("Printing did not finish"));
}
