/*
 * A modal dialog that keeps a right and down shift for each print queue. loadQueues() fills the
 * list once, and the selected row is the index into m_queues that currentQueue() turns into a name
 * for the other methods. Picking a row, saving and removing all end in showProfile(), which reads
 * the store again, so the boxes follow what is stored rather than what was typed. The boxes work
 * in inches, the store in whole hundredths. Listing and lookup errors appear in the profile label,
 * while those of the buttons go to the error box.
 */
#include "setup/printercalibrationfrm.h"

#include "core/errors.h"
#include "core/prompts.h"
#include "printing/queuejob.h"
#include "render/alignment.h"
#include "render/report.h"
#include "store/printerprofiles.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace {

// For example, a line that belongs at 1.50 in and measures 1.45 in needs Right = 0.05. The
// distances are fixed text, so they have to be kept in step by hand with the outline
// BuildAlignmentPage draws.
const QString kInstructions = QStringLiteral(
    "1. Choose the printer and print the alignment page on it.\n"
    "2. Hold the printed sheet upright, as a page of checks comes out of the printer. The long lines of the check "
    "outline run down the sheet: the one nearer the left edge belongs 1.50 in from it (3.50 in when the printer "
    "turns wide pages the other way), and the outline's end nearer the top belongs 2.00 in from the top edge "
    "(0.50 in).\n"
    "3. Right = where the line belongs minus where you measured it at the left edge; Down = the same at the top "
    "edge. A positive value moves everything printed right or down, a negative one left or up.\n"
    "4. Save. Checks printed on this printer then move by that much on top of each account's offsets.");

// Returns the widget with its own type, so a control can be created and named in one expression.
// The caption is passed without the ampersand that marks a shortcut in the visible text.
template<class W> W *named(W *w, const QString &name, const QString &caption)
{
    w->setObjectName(name);
    w->setAccessibleDescription(name);
    w->setAccessibleName(caption);
    return w;
}

QDoubleSpinBox *shiftBox(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = named(new QDoubleSpinBox(parent), name, caption);
    // Inches with a point, whatever the system's language.
    b->setLocale(QLocale::c());
    // Dividing by 100.0 keeps the fraction; an integer division would cut a limit of 150
    // hundredths to 1 inch.
    const double limit = PrinterProfiles::kMaxHundredths / 100.0;
    b->setRange(-limit, limit);
    b->setSingleStep(0.01);
    b->setDecimals(2);
    b->setSuffix(QStringLiteral(" in"));
    return b;
}

QLabel *buddyLabel(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    // The buddy makes the label's underlined letter move the focus to the control.
    l->setBuddy(buddy);
    return l;
}

int hundredths(const QDoubleSpinBox *box)
{
    // Rounded, not cut off: 0.29 * 100 comes out just under 29 in binary, and a plain cast would
    // give 28.
    return int(std::lround(box->value() * 100));
}

} // namespace

TPrinterCalibrationFrm::TPrinterCalibrationFrm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PrinterCalibrationFrm"));
    setAccessibleDescription(objectName());
    setWindowTitle(QStringLiteral("Printer Calibration"));

    lstPrinters = named(new QListWidget(this), QStringLiteral("lstPrinters"), QStringLiteral("Printers"));
    lblInstructions = named(new QLabel(kInstructions, this), QStringLiteral("lblInstructions"), kInstructions);
    lblInstructions->setWordWrap(true);
    btnPrintAlignment = named(new QPushButton(QStringLiteral("&Print Alignment Page"), this),
        QStringLiteral("btnPrintAlignment"), QStringLiteral("Print Alignment Page"));

    auto *shift = named(new QGroupBox(QStringLiteral("Calibration"), this), QStringLiteral("GroupCalibration"),
        QStringLiteral("Calibration"));
    fseRight = shiftBox(QStringLiteral("fseRight"), QStringLiteral("Right"), shift);
    fseDown = shiftBox(QStringLiteral("fseDown"), QStringLiteral("Down"), shift);
    lblProfile = named(new QLabel(shift), QStringLiteral("lblProfile"), QString());
    lblProfile->setWordWrap(true);
    auto *shiftGrid = new QGridLayout(shift);
    shiftGrid->addWidget(buddyLabel(QStringLiteral("&Right"), fseRight, shift), 0, 0);
    shiftGrid->addWidget(fseRight, 0, 1);
    shiftGrid->addWidget(buddyLabel(QStringLiteral("&Down"), fseDown, shift), 1, 0);
    shiftGrid->addWidget(fseDown, 1, 1);
    shiftGrid->addWidget(lblProfile, 2, 0, 1, 2);

    btnSave = named(new QPushButton(QStringLiteral("&Save"), this), QStringLiteral("btnSave"), QStringLiteral("Save"));
    btnRemove = named(
        new QPushButton(QStringLiteral("R&emove"), this), QStringLiteral("btnRemove"), QStringLiteral("Remove"));
    btnClose
        = named(new QPushButton(QStringLiteral("&Close"), this), QStringLiteral("btnClose"), QStringLiteral("Close"));
    // Buttons in a QDialog are auto-default unless told otherwise, so Enter in a shift box could
    // press one and, say, print a page.
    for (QPushButton *b : { btnPrintAlignment, btnSave, btnRemove, btnClose })
        b->setAutoDefault(false);

    auto *left = new QVBoxLayout;
    left->addWidget(buddyLabel(QStringLiteral("Prin&ters"), lstPrinters, this));
    left->addWidget(lstPrinters, 1);
    left->addWidget(btnPrintAlignment);
    auto *right = new QVBoxLayout;
    right->addWidget(lblInstructions);
    right->addWidget(shift);
    right->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addLayout(left, 2);
    top->addLayout(right, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnRemove);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    connect(lstPrinters, &QListWidget::currentRowChanged, this, &TPrinterCalibrationFrm::queueChanged);
    connect(btnPrintAlignment, &QPushButton::clicked, this, &TPrinterCalibrationFrm::btnPrintAlignmentClick);
    connect(btnSave, &QPushButton::clicked, this, &TPrinterCalibrationFrm::btnSaveClick);
    connect(btnRemove, &QPushButton::clicked, this, &TPrinterCalibrationFrm::btnRemoveClick);
    // Closing asks nothing; values typed but not saved are dropped.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // Each call places its second widget after its first, so the chain has to be built in this
    // order.
    setTabOrder(lstPrinters, btnPrintAlignment);
    setTabOrder(btnPrintAlignment, fseRight);
    setTabOrder(fseRight, fseDown);
    setTabOrder(fseDown, btnSave);
    setTabOrder(btnSave, btnRemove);
    setTabOrder(btnRemove, btnClose);

    resize(760, 420);
    // Runs after the widgets and connections exist, because it selects a row, writes the profile
    // label and may disable controls.
    loadQueues();
    lstPrinters->setFocus();
}

int TPrinterCalibrationFrm::run(QWidget *owner)
{
    TPrinterCalibrationFrm w(owner);
    // Centres on the area free of task bars and panels. At 760 x 420 on a free area of 1920 x 1080
    // at the origin, the corner goes to 960 - 380 = 580 across and 330 down, give or take a pixel
    // of rounding.
    if (const QScreen *screen = w.screen())
        w.move(screen->availableGeometry().center() - w.rect().center());
    return w.exec();
}

QString TPrinterCalibrationFrm::currentQueue() const
{
    const int row = lstPrinters->currentRow();
    // The row is -1 when nothing is selected; the empty name tells the callers to do nothing.
    return row >= 0 && row < m_queues.size() ? m_queues.at(row).name : QString();
}

void TPrinterCalibrationFrm::loadQueues()
{
    QString problem;
    try {
        m_queues = PrintQueues::list();
    } catch (const QmError &e) {
        // The message is kept for the label below, since m_queues stays empty when the listing
        // fails.
        problem = e.message();
    }
    // The first printer is selected when none is marked as the default.
    int current = 0;
    for (int i = 0; i < m_queues.size(); ++i) {
        const PrintQueue &q = m_queues.at(i);
        QString text = q.name;
        if (q.isDefault) {
            text += QStringLiteral(" (default)");
            current = i;
        }
        // One note at most: a paused queue is shown as paused even if it also refuses jobs.
        if (q.paused)
            text += QStringLiteral(" (paused)");
        else if (!q.accepting)
            text += QStringLiteral(" (not accepting jobs)");
        // Items go in the order of m_queues and must stay so: the row is the index, and the item
        // text, with its notes, is no queue name.
        lstPrinters->addItem(text);
    }
    // Either the listing failed or there are no printers; the label tells which. Close stays
    // enabled.
    if (m_queues.isEmpty()) {
        const QString text = problem.isEmpty() ? QStringLiteral("No printer is set up on this computer.") : problem;
        lblProfile->setText(text);
        lblProfile->setAccessibleName(text);
        for (QWidget *w : std::initializer_list<QWidget *> { btnPrintAlignment, fseRight, fseDown, btnSave, btnRemove })
            w->setEnabled(false);
        return;
    }
    lstPrinters->setCurrentRow(current);
    // setCurrentRow() signals only when the row changes, so this call makes sure the profile is
    // shown in any case.
    queueChanged();
}

void TPrinterCalibrationFrm::queueChanged()
{
    showProfile();
}

void TPrinterCalibrationFrm::showProfile()
{
    const QString queue = currentQueue();
    if (queue.isEmpty())
        return;
    QString text;
    try {
        // Without a stored profile the boxes go to 0 and Remove is disabled, as there is nothing
        // to remove.
        const std::optional<PrinterProfile> p = PrinterProfiles::find(queue);
        fseRight->setValue(p ? p->right() : 0);
        fseDown->setValue(p ? p->down() : 0);
        btnRemove->setEnabled(p.has_value());
        text = p ? QStringLiteral("Saved for %1: right %2 in, down %3 in.")
                       .arg(queue, PrinterProfiles::inchesText(p->rightHundredths),
                           PrinterProfiles::inchesText(p->downHundredths))
                 : QStringLiteral("%1 has no calibration: the account offsets alone apply.").arg(queue);
    } catch (const QmError &e) {
        text = e.message();
    }
    lblProfile->setText(text);
    // The accessible name follows the text, so a screen reader gets the same message.
    lblProfile->setAccessibleName(text);
}

void TPrinterCalibrationFrm::btnPrintAlignmentClick()
{
    const QString queue = currentQueue();
    if (queue.isEmpty())
        return;
    try {
        // Asked for again by name at the moment of printing, because m_queues dates from when the
        // dialog opened.
        const PrintQueue q = PrintQueues::ready(queue);
        const QStringList warnings = PrintQueues::placementWarnings(q);
        // The question comes up only when there are warnings; declining leaves without sending a
        // job.
        if (!warnings.isEmpty()
            && !Prompts::get().confirm(
                QStringLiteral("Print"), warnings.join(QLatin1Char('\n')) + QStringLiteral("\n\nPrint anyway?")))
            return;
        // Printed as it is, without the printer's calibration: it measures the printer.
        Report report;
        BuildAlignmentPage(report);
        QueueJobOptions job;
        job.title = QStringLiteral("Check Alignment");
        sendToQueue(report, { 0 }, queue, job);
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
    }
}

void TPrinterCalibrationFrm::btnSaveClick()
{
    const QString queue = currentQueue();
    if (queue.isEmpty())
        return;
    try {
        // Inches become hundredths here: 0.05 and -0.12 are stored as 5 and -12.
        PrinterProfiles::set(PrinterProfile { queue, hundredths(fseRight), hundredths(fseDown) });
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
    }
    // Also runs after a failed save, and then puts the stored values back in place of the typed
    // ones.
    showProfile();
}

void TPrinterCalibrationFrm::btnRemoveClick()
{
    const QString queue = currentQueue();
    if (queue.isEmpty())
        return;
    try {
        PrinterProfiles::remove(queue);
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
    }
    // After a removal this sets both boxes to 0 and disables Remove.
    showProfile();
}
