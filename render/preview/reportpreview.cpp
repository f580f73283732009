/*
 * Shows a private copy of a report in a dialog and sends chosen pages to a print queue or a PDF
 * file. Buttons and shortcuts share the same slots; zoom requests go down to the pages widget,
 * whose signals come back to refresh the two labels. Printing asks for a choice first, then
 * branches on whether a printer or a file was chosen, and errors thrown on either path end in one
 * handler. The presenter at the end runs this dialog modally.
 */
#include "render/preview/reportpreview.h"

#include "core/errors.h"
#include "core/prompts.h"
#include "core/weblinks.h"
#include "printing/printqueues.h"
#include "printing/queuejob.h"
#include "render/preview/previewpages.h"
#include "render/preview/printreport.h"
#include "render/reportpainter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// What screen readers announce: the caption as the name, the object name as the description.
void nameForScreenReaders(QWidget *widget, const QString &objectName, const QString &caption)
{
    widget->setObjectName(objectName);
    QString name = caption;
    // The mnemonic marker would otherwise be part of the spoken name: "Zoom &out" becomes "Zoom
    // out".
    name.remove(QLatin1Char('&'));
    widget->setAccessibleName(name);
    widget->setAccessibleDescription(objectName);
}

void setLabelText(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setAccessibleName(text);
}

// Ties the wait cursor to a scope, so that it is taken back on return and on a throw alike.
// Override cursors form a stack in Qt, so each set needs exactly one restore; copying is disabled
// because a copy would restore twice.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

// The pages widget is given m_report, not the caller's report, and keeps a reference to it.
// m_report must therefore stay declared before m_pages, since members are initialised in the order
// of their declaration.
ReportPreview::ReportPreview(const Report &report, const PreviewOptions &options, QWidget *parent)
    : QDialog(parent)
    , m_report(report)
    , m_pages(new PreviewPages(m_report, this))
    , m_pageLabel(new QLabel(this))
    , m_zoomLabel(new QLabel(this))
    , m_options(options)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setAccessibleDescription(objectName());
    setWindowTitle(options.title.isEmpty() ? QStringLiteral("Preview") : options.title);
    setSizeGripEnabled(true);

    QPushButton *zoomOut
        = addButton(QStringLiteral("btnZoomOut"), QStringLiteral("Zoom &out"), QStringLiteral("Smaller pages (-)"));
    QPushButton *zoomIn
        = addButton(QStringLiteral("btnZoomIn"), QStringLiteral("Zoom &in"), QStringLiteral("Larger pages (+)"));
    QPushButton *zoomFit = addButton(
        QStringLiteral("btnZoomFit"), QStringLiteral("Fit &width"), QStringLiteral("Pages as wide as the window"));
    QPushButton *zoom100
        = addButton(QStringLiteral("btnZoom100"), QStringLiteral("&100%"), QStringLiteral("Actual size (Ctrl+0)"));
    QPushButton *print = addButton(
        QStringLiteral("btnPrint"), QStringLiteral("&Print..."), QStringLiteral("Print the report (Ctrl+P)"));
    QPushButton *help
        = addButton(QStringLiteral("btnHelp"), QStringLiteral("&Help"), QStringLiteral("How to print checks (F1)"));
    QPushButton *close
        = addButton(QStringLiteral("btnClose"), QStringLiteral("&Close"), QStringLiteral("Close the preview (Esc)"));

    nameForScreenReaders(m_pages, QStringLiteral("pnlPages"), QStringLiteral("Report pages"));
    nameForScreenReaders(m_pageLabel, QStringLiteral("lblPages"), QString());
    nameForScreenReaders(m_zoomLabel, QStringLiteral("lblZoom"), QString());
    m_pageLabel->setAlignment(Qt::AlignCenter);
    // Room for the widest expected text keeps the buttons from shifting as the page number or zoom
    // changes.
    m_pageLabel->setMinimumWidth(m_pageLabel->fontMetrics().horizontalAdvance(QStringLiteral("Page 9999 of 9999")));
    m_zoomLabel->setMinimumWidth(m_zoomLabel->fontMetrics().horizontalAdvance(QStringLiteral("Zoom 400%")));

    auto *bar = new QHBoxLayout;
    bar->addWidget(zoomOut);
    bar->addWidget(zoomIn);
    bar->addWidget(zoomFit);
    bar->addWidget(zoom100);
    bar->addSpacing(8);
    bar->addWidget(m_zoomLabel);
    bar->addStretch(1);
    bar->addWidget(m_pageLabel);
    bar->addStretch(1);
    bar->addWidget(print);
    bar->addWidget(help);
    bar->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addLayout(bar);
    layout->addWidget(m_pages, 1);

    help->setVisible(options.showHelp);
    print->setEnabled(m_report.PageCount() > 0);

    connect(zoomOut, &QPushButton::clicked, this, &ReportPreview::zoomOut);
    connect(zoomIn, &QPushButton::clicked, this, &ReportPreview::zoomIn);
    connect(zoomFit, &QPushButton::clicked, this, &ReportPreview::fitWidth);
    connect(zoom100, &QPushButton::clicked, this, &ReportPreview::actualSize);
    connect(print, &QPushButton::clicked, this, &ReportPreview::print);
    connect(help, &QPushButton::clicked, this, &ReportPreview::openHelp);
    connect(close, &QPushButton::clicked, this, &ReportPreview::reject);
    connect(m_pages, &PreviewPages::currentPageChanged, this, &ReportPreview::showCurrentPage);
    connect(m_pages, &PreviewPages::zoomChanged, this, &ReportPreview::showZoom);

    // Each shortcut is a child of the dialog, which deletes it. The slots take no argument, so the
    // same functions serve the buttons and the keys.
    const auto shortcut = [this](const QKeySequence &keys, void (ReportPreview::*slot)()) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence::Print, &ReportPreview::print);
    shortcut(QKeySequence::ZoomIn, &ReportPreview::zoomIn);
    shortcut(QKeySequence(Qt::Key_Plus), &ReportPreview::zoomIn);
    // On many keyboards plus is Shift with the equals key, so the unshifted key zooms in too.
    shortcut(QKeySequence(Qt::Key_Equal), &ReportPreview::zoomIn);
    shortcut(QKeySequence::ZoomOut, &ReportPreview::zoomOut);
    shortcut(QKeySequence(Qt::Key_Minus), &ReportPreview::zoomOut);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), &ReportPreview::actualSize);
    if (options.showHelp)
        shortcut(QKeySequence::HelpContents, &ReportPreview::openHelp);

    // The pages widget was built before its signals were connected, so its present state is read
    // once here; without this the labels would stay blank until the first change.
    showCurrentPage(m_pages->currentPage());
    showZoom(m_pages->zoom());

    // The 12 pixels are the left and right layout margins of 6 each. The result is held to nine
    // tenths of the usable screen: on 1920 by 1040 the limit is 1728 by 936, so the height of 1000
    // becomes 936.
    QSize size(qMax(640, m_pages->sizeHint().width() + 12), 1000);
    if (QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(size);
    // Focus goes to the pages rather than to a button, so that keys reach them at once.
    m_pages->setFocus();
}

ReportPreview::~ReportPreview() = default;

QPushButton *ReportPreview::addButton(const QString &name, const QString &caption, const QString &tip)
{
    auto *button = new QPushButton(caption, this);
    nameForScreenReaders(button, name, caption);
    button->setToolTip(tip);
    // Enter must not print or close by accident.
    button->setAutoDefault(false);
    return button;
}

qreal ReportPreview::zoom() const
{
    return m_pages->zoom();
}

void ReportPreview::zoomIn()
{
    m_pages->zoomIn();
}

void ReportPreview::zoomOut()
{
    m_pages->zoomOut();
}

void ReportPreview::fitWidth()
{
    m_pages->setFitWidth();
}

void ReportPreview::actualSize()
{
    m_pages->setZoom(1.0);
}

void ReportPreview::print()
{
    if (m_report.PageCount() == 0)
        return;
    // The report's own page count bounds the dialog, and m_choice carries the answer to both
    // branches below. A cancelled dialog ends here with nothing printed.
    if (!Prompts::get().choosePrint(windowTitle(), m_report.PageCount(), m_choice))
        return;
    try {
        // A printer takes precedence over a file; with neither chosen, nothing is written.
        if (!m_choice.printer.isEmpty()) {
            printOnQueue();
        } else if (!m_choice.file.isEmpty()) {
            // The cursor lives inside the try block, so after a throw it is restored before the
            // handler opens the error box.
            WaitCursor wait;
            // A PDF file is written aside, as every file of the program is: a
            // failure (a full disk) leaves an older file as it was, and a FIFO
            // or device is not written through. It holds each copy itself.
            writeReportPdf(m_report, m_choice.file,
                pageSequence(m_report.PageCount(), m_choice.fromPage, m_choice.toPage, m_choice.lastPageFirst,
                    m_choice.copies, m_choice.collate));
        }
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
    }
}

// Prints on the queue in m_choice. It catches nothing itself: a QmError passes through to print(),
// which shows it.
void ReportPreview::printOnQueue()
{
    const PrintQueue queue = PrintQueues::ready(m_choice.printer);
    const QStringList warnings = PrintQueues::placementWarnings(queue);
    if (!warnings.isEmpty()
        && !Prompts::get().confirm(
            QStringLiteral("Print"), warnings.join(QLatin1Char('\n')) + QStringLiteral("\n\nPrint anyway?")))
        return;
    // Taken only after the question above, so that the user answers it with the normal cursor.
    WaitCursor wait;
    Report forPrinter;
    if (m_options.composeFor)
        m_options.composeFor(queue.name, forPrinter);
    // The pages composed for this printer replace the ones on screen when a composer is given.
    // Their number may differ from the preview's, so the range below is checked against this
    // report and not against m_report.
    const Report &pages = m_options.composeFor ? forPrinter : m_report;
    QueueJobOptions job;
    job.title = windowTitle();
    job.copies = m_choice.copies;
    job.collate = m_choice.collate;
    // The print service makes the copies.
    sendToQueue(pages,
        pageSequence(pages.PageCount(), m_choice.fromPage, m_choice.toPage, m_choice.lastPageFirst, 1, true),
        queue.name, job);
    // Reached only when sendToQueue returned without throwing; declining the warnings or a failure
    // earlier on skips the callback.
    if (m_options.accepted)
        m_options.accepted(queue.name);
}

void ReportPreview::openHelp()
{
    if (!WebLinks::open(WebLinks::Page::PrintingHelp))
        Prompts::get().error(
            QStringLiteral("Cannot open the help page %1").arg(WebLinks::url(WebLinks::Page::PrintingHelp).toString()));
}

void ReportPreview::showCurrentPage(int index)
{
    // An empty report comes with index -1, so the count is tested first; otherwise the label would
    // read "Page 0 of 0". Index 2 of 5 pages reads "Page 3 of 5".
    const int count = m_report.PageCount();
    setLabelText(m_pageLabel,
        count == 0 ? QStringLiteral("No pages")
                   : QStringLiteral("Page %1 of %2").arg(QString::number(index + 1), QString::number(count)));
}

void ReportPreview::showZoom(qreal zoom)
{
    // Rounded to a whole percent for display only: a zoom of 0.847 reads "Zoom 85%" while the
    // pages keep the exact value.
    setLabelText(m_zoomLabel, QStringLiteral("Zoom %1%").arg(QString::number(qRound(zoom * 100))));
}

PreviewPresenter::~PreviewPresenter()
{
    // A presenter installed later must not be removed by this one's end. Nothing earlier is put
    // back: the slot is left null, and ShowReport then throws until another is installed.
    if (ReportPresenter::current() == this)
        ReportPresenter::install(nullptr);
}

void PreviewPresenter::present(const Report &report, const PreviewOptions &options)
{
    // The preview lives on the stack and exec() returns only when it is closed, so the caller
    // waits here. With no active window the parent is null, and the constructor sizes the dialog
    // by the primary screen.
    ReportPreview preview(report, options, QApplication::activeWindow());
    preview.exec();
}
