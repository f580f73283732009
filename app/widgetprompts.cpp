/*
 * Answers the program's prompts with Qt's own dialogs, placed over whichever window is active at
 * the time of the call. The message boxes and the print dialog fall back to the program's name
 * when no title is given; the file and folder dialogs pass their title on unchanged.
 */
#include "app/widgetprompts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace {
// Null when no window of the program is active, for instance during start-up; the dialog then
// opens without a parent.
QWidget *owner()
{
    return QApplication::activeWindow();
}

QString caption(const QString &given)
{
    return given.isEmpty() ? QStringLiteral("Quillmoor") : given;
}
} // namespace

void WidgetPrompts::information(const QString &text, const QString &title)
{
    QMessageBox::information(owner(), caption(title), text, QMessageBox::Ok);
}

void WidgetPrompts::error(const QString &text)
{
    QMessageBox::critical(owner(), caption(QString()), text, QMessageBox::Ok);
}

// No is the default button, so pressing Enter at once declines.
bool WidgetPrompts::confirm(const QString &title, const QString &text)
{
    return QMessageBox::question(owner(), caption(title), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

QString WidgetPrompts::openFileName(const QString &title, const QString &dir, const QString &filter)
{
    return QFileDialog::getOpenFileName(owner(), title, dir, filter);
}

QString WidgetPrompts::saveFileName(const QString &title, const QString &dir, const QString &filter)
{
    return QFileDialog::getSaveFileName(owner(), title, dir, filter);
}

QString WidgetPrompts::folderName(const QString &title, const QString &dir)
{
    return QFileDialog::getExistingDirectory(owner(), title, dir);
}

bool WidgetPrompts::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

// Uses choice both ways: it presets the dialog, and is rewritten from the printer once the user
// accepts. Cancelling returns false and leaves it untouched.
bool WidgetPrompts::choosePrint(const QString &title, int pageCount, PrintChoice &choice)
{
    QPrinter printer(QPrinter::HighResolution);
    // The dialog offers the report engine's paper; the pages keep it whatever is chosen there.
    QPageLayout paper(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    paper.setMode(QPageLayout::FullPageMode);
    printer.setFullPage(true);
    printer.setPageLayout(paper);
    if (!choice.printer.isEmpty())
        printer.setPrinterName(choice.printer);
    // Follows the printer name because naming a valid printer switches the output back from PDF to
    // native.
    if (!choice.file.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(choice.file);
    }
    // A first page of 0 means all pages. An end before the start is raised to it, so 3 to 0
    // becomes the single page 3.
    if (choice.fromPage > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(choice.fromPage, qMax(choice.fromPage, choice.toPage));
    }
    printer.setCopyCount(qMax(1, choice.copies));
    printer.setCollateCopies(choice.collate);
    printer.setPageOrder(choice.lastPageFirst ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);

    QPrintDialog dialog(&printer, owner());
    dialog.setWindowTitle(caption(title));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
        | QAbstractPrintDialog::PrintCollateCopies);
    dialog.setMinMax(1, pageCount);
    if (dialog.exec() != QDialog::Accepted)
        return false;

    // File and printer exclude each other in the result: one of them is emptied, so the caller can
    // tell the target by which is filled.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    choice.file = toFile ? printer.outputFileName() : QString();
    choice.printer = toFile ? QString() : printer.printerName();
    const bool range = printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0;
    choice.fromPage = range ? printer.fromPage() : 0;
    choice.toPage = range ? printer.toPage() : 0;
    choice.copies = qMax(1, printer.copyCount());
    choice.collate = printer.collateCopies();
    choice.lastPageFirst = printer.pageOrder() == QPrinter::LastPageFirst;
    return true;
}
