/*
 * Puts questions and messages to the user with Qt's dialogs and hands the answers back as plain
 * values. The message methods go through showBox, which picks a plain or a scrolling box by the
 * length of the text. The dialogs run modally over the window that is active at that moment, so a
 * call returns only after the user has answered. For printing, a PrintChoice is copied into a
 * QPrinter, edited there by the dialog, and copied back only when the dialog is accepted.
 */
#include "app/widgetprompts.h"

#include "core/fileaside.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>

namespace {
// Null when no window of the program is active; the dialog then opens without a parent.
QWidget *owner()
{
    return QApplication::activeWindow();
}

// error() gives no title at all, so its boxes depend on this fallback.
QString caption(const QString &given)
{
    return given.isEmpty() ? QStringLiteral("Quillmoor") : given;
}

// A message box that fits the screen: a long text (the lists of an import)
// keeps its first paragraph beside the icon and shows the rest in a list that
// scrolls.
int showBox(QMessageBox::Icon icon, const QString &title, const QString &text,
    QMessageBox::StandardButtons buttons = QMessageBox::Ok, QMessageBox::StandardButton preset = QMessageBox::Ok)
{
    // Counts line breaks, not lines: a text with 20 breaks (21 lines) still gets the plain box.
    constexpr int kLongText = 20;
    QString normalized = text;
    // Without this a blank line written as CR LF CR LF would not be found by the search for two
    // line feeds.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const qsizetype gap = normalized.indexOf(QStringLiteral("\n\n"));
    // A gap of -1 (no blank line) or 0 (nothing before it) leaves no first paragraph to show, so
    // even a long text goes to the plain box.
    if (normalized.count(QLatin1Char('\n')) <= kLongText || gap <= 0) {
        QMessageBox box(icon, caption(title), text, buttons, owner());
        box.setDefaultButton(preset);
        // A file name or a web address in it can be selected and copied.
        box.setTextInteractionFlags(Qt::TextSelectableByMouse);
        return box.exec();
    }
    QDialog dialog(owner());
    dialog.setObjectName(QStringLiteral("LongMessage"));
    dialog.setAccessibleDescription(dialog.objectName());
    dialog.setWindowTitle(caption(title));
    auto *layout = new QGridLayout(&dialog);
    auto *picture = new QLabel(&dialog);
    // The style's own message box size and icons keep this dialog looking like the plain box.
    const int side = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
    const QStyle::StandardPixmap kind = icon == QMessageBox::Critical ? QStyle::SP_MessageBoxCritical
        : icon == QMessageBox::Question                               ? QStyle::SP_MessageBoxQuestion
        : icon == QMessageBox::Warning                                ? QStyle::SP_MessageBoxWarning
                                                                      : QStyle::SP_MessageBoxInformation;
    picture->setPixmap(dialog.style()->standardIcon(kind, nullptr, &dialog).pixmap(side, side));
    layout->addWidget(picture, 0, 0, Qt::AlignTop);
    auto *summary = new QLabel(normalized.left(gap), &dialog);
    summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    summary->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(summary, 0, 1);
    layout->setColumnStretch(1, 1);
    // Skips both line feeds of the gap: in "Done", blank line, "row 1", gap is 4 and the list
    // starts at index 6.
    auto *rest = new QPlainTextEdit(normalized.mid(gap + 2), &dialog);
    rest->setReadOnly(true);
    rest->setLineWrapMode(QPlainTextEdit::NoWrap);
    rest->setMinimumSize(560, 320);
    // The list has no label of its own, so a screen reader announces it by the first line of the
    // summary.
    rest->setAccessibleName(summary->text().section(QLatin1Char('\n'), 0, 0));
    layout->addWidget(rest, 1, 0, 1, 2);
    // The cast holds because QMessageBox and QDialogButtonBox give their standard buttons the same
    // values.
    auto *box = new QDialogButtonBox(QDialogButtonBox::StandardButtons(int(buttons)), &dialog);
    layout->addWidget(box, 2, 0, 1, 2);
    // Stays Cancel when the dialog is closed by Escape or the title bar, as no button is clicked
    // then; confirm() takes that as a no.
    int answer = QMessageBox::Cancel;
    QObject::connect(box, &QDialogButtonBox::clicked, &dialog, [&](QAbstractButton *b) {
        answer = int(box->standardButton(b));
        dialog.accept();
    });
    // Null when the preset is not among the buttons asked for.
    if (QPushButton *b = box->button(QDialogButtonBox::StandardButton(int(preset))))
        b->setDefault(true);
    dialog.exec();
    return answer;
}
// A print dialog that refuses, before the dialog's own "overwrite?"
// question, a PDF file the program would not write: an account database, a
// device or a FIFO (which the dialog's check would even block on).
class GuardedPrintDialog : public QPrintDialog
{
public:
    using QPrintDialog::QPrintDialog;

    // Returning without the base call keeps the dialog open, so the user can correct the name. The
    // box is found by the object name Qt's dialog gives it; if it is missing, disabled or empty,
    // the check is skipped.
    void accept() override
    {
        // The file box of the dialog's "Print to File (PDF)".
        const auto *name = findChild<QLineEdit *>(QStringLiteral("filename"));
        if (name && name->isEnabled() && !name->text().isEmpty()) {
            const QString problem = FileAside::notReplacedProblem(name->text(), QStringLiteral("the PDF file"));
            if (!problem.isEmpty()) {
                showBox(QMessageBox::Information, windowTitle(), problem + QStringLiteral(". Choose another file."));
                return;
            }
        }
        QPrintDialog::accept();
    }
};
} // namespace

void WidgetPrompts::information(const QString &text, const QString &title)
{
    showBox(QMessageBox::Information, title, text);
}

void WidgetPrompts::error(const QString &text)
{
    showBox(QMessageBox::Critical, QString(), text);
}

bool WidgetPrompts::confirm(const QString &title, const QString &text)
{
    // No is the preset, so pressing Enter at once does not confirm.
    return showBox(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

QString WidgetPrompts::openFileName(const QString &title, const QString &dir, const QString &filter)
{
    return QFileDialog::getOpenFileName(owner(), title, dir, filter);
}

QString WidgetPrompts::saveFileName(const QString &title, const QString &dir, const QString &filter)
{
    // The program asks itself about an existing file (and refuses some before
    // asking), so the dialog must not ask as well.
    return QFileDialog::getSaveFileName(owner(), title, dir, filter, nullptr, QFileDialog::DontConfirmOverwrite);
}

QString WidgetPrompts::folderName(const QString &title, const QString &dir)
{
    return QFileDialog::getExistingDirectory(owner(), title, dir);
}

// The incoming text is the initial value of the field. It is replaced only on OK, and an empty
// answer with OK still returns true.
bool WidgetPrompts::askText(const QString &title, const QString &label, QString &text)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(owner(), caption(title), label, QLineEdit::Normal, text, &ok);
    if (ok)
        text = answer;
    return ok;
}

bool WidgetPrompts::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

// Returns false on cancel and leaves choice as it was, since the fields are written only after
// acceptance.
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
    // Applied after the printer name, so the output is a PDF when choice holds both.
    if (!choice.file.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(choice.file);
    }
    // Page 0 stands for no range. An end before the start is raised to it: 5 and 0 become 5 to 5.
    if (choice.fromPage > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(choice.fromPage, qMax(choice.fromPage, choice.toPage));
    }
    printer.setCopyCount(qMax(1, choice.copies));
    printer.setCollateCopies(choice.collate);
    printer.setPageOrder(choice.lastPageFirst ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);

    GuardedPrintDialog dialog(&printer, owner());
    dialog.setWindowTitle(caption(title));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
        | QAbstractPrintDialog::PrintCollateCopies);
    dialog.setMinMax(1, pageCount);
    if (dialog.exec() != QDialog::Accepted)
        return false;

    // At most one of file and printer is filled afterwards, so a later call starts from a single
    // target.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    choice.file = toFile ? printer.outputFileName() : QString();
    choice.printer = toFile ? QString() : printer.printerName();
    // Writes back 0 for both pages when all are printed, the same form the test above reads.
    const bool range = printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0;
    choice.fromPage = range ? printer.fromPage() : 0;
    choice.toPage = range ? printer.toPage() : 0;
    choice.copies = qMax(1, printer.copyCount());
    choice.collate = printer.collateCopies();
    choice.lastPageFirst = printer.pageOrder() == QPrinter::LastPageFirst;
    return true;
}
