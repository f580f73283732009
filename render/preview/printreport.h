#pragma once

#include "render/report.h"

#include <QList>

class QPrinter;

// Page indexes for printing pageCount pages: from `from` to `to` (from 1; 0
// for all), in that order or last page first, each copy made here (collated
// or not). Throws QmError when the range lies outside the pages.
QList<int> pageSequence(int pageCount, int from, int to, bool lastFirst, int copies, bool collate);

// Page indexes in the order they go to the printer: the range chosen on it,
// its page order, and the copies it does not make itself. Throws QmError when
// the report is empty or the range lies outside it.
QList<int> printSequence(const Report &report, const QPrinter &printer);

// Prints every page (or the page range chosen on the printer) on the
// report's paper, each page in its own orientation. Positions are measured
// from the paper's corner and nothing is scaled to fit, so that a check's
// MICR line keeps its pitch; the printer's margins are not added.
// Throws QmError when the report is empty or the printer cannot print.
void printReport(const Report &report, QPrinter &printer);
