/*
 * Asks whether to back up and offers three ways on. A backup that is written closes the dialog as
 * accepted without calling the quit handler; ordering paper opens a web page and keeps the dialog
 * open; the Close button rejects the dialog and then runs the quit handler. That handler is one
 * function for the whole process, so one set through setQuitHandler() holds for later dialogs as
 * well.
 */
#include "exchange/backupfrm.h"

#include "core/errors.h"
#include "core/prompts.h"
#include "core/weblinks.h"
#include "exchange/backup.h"
#include "exchange/windowtools.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Returns a reference to the function-local static, so that setQuitHandler() can assign to it.
std::function<void()> &quitHandler()
{
    // exit(), not quit(): quit() asks every window to close first, and the
    // main window answers a close with this reminder.
    static std::function<void()> handler = [] { QCoreApplication::exit(0); };
    return handler;
}
} // namespace

TbackupFrm::TbackupFrm(TDataModule1 &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_label1(new QLabel(QStringLiteral("Do you want to backup database?"), this))
    , m_button1(new QPushButton(QStringLiteral("Backup databases now"), this))
    , m_button2(new QPushButton(QStringLiteral("Order check paper"), this))
    , m_btnclose(new QPushButton(QStringLiteral("Close"), this))
{
    setObjectName(QStringLiteral("backupFrm"));
    setAccessibleDescription(objectName());
    setWindowTitle(QStringLiteral("Backup reminder"));
    WindowTools::nameControl(m_label1, "Label1", m_label1->text());
    WindowTools::nameControl(m_button1, "Button1", m_button1->text());
    WindowTools::nameControl(m_button2, "Button2", m_button2->text());
    WindowTools::nameControl(m_btnclose, "btnclose", m_btnclose->text());
    QFont bigger = m_label1->font();
    bigger.setPointSizeF(bigger.pointSizeF() * 1.2);
    m_label1->setFont(bigger);
    m_label1->setAlignment(Qt::AlignCenter);
    m_button1->setDefault(true);
    for (QPushButton *b : { m_button1, m_button2, m_btnclose })
        b->setMinimumHeight(30);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_button1);
    buttons->addWidget(m_button2);
    buttons->addWidget(m_btnclose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(18);
    layout->addWidget(m_label1);
    layout->addLayout(buttons);
    WindowTools::fixSize(this);
    setTabOrder(m_button1, m_button2);
    setTabOrder(m_button2, m_btnclose);

    connect(m_button1, &QPushButton::clicked, this, &TbackupFrm::Button1Click);
    connect(m_button2, &QPushButton::clicked, this, &TbackupFrm::Button2Click);
    connect(m_btnclose, &QPushButton::clicked, this, &TbackupFrm::btncloseClick);
}

int TbackupFrm::run(QWidget *owner, TDataModule1 &dm)
{
    TbackupFrm frm(dm, owner);
    return frm.exec();
}

void TbackupFrm::setQuitHandler(std::function<void()> handler)
{
    quitHandler() = std::move(handler);
}

void TbackupFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    WindowTools::centreOnScreen(this);
}

void TbackupFrm::Button1Click()
{
    Backup::Outcome outcome = Backup::Outcome::Failed;
    // A failure of the copy itself comes back as an outcome, already told to the user. The catch
    // is for a QmError thrown outside that step, which would otherwise escape from the slot.
    try {
        outcome = Backup::backupFromReminder(m_dm);
    } catch (const QmError &) {
        // The reminder names no causes.
        Prompts::get().information(QStringLiteral("Backup finished fail!"));
        return;
    }
    // After a cancelled, refused or failed backup the reminder stays open, so the user can try
    // again or close.
    if (outcome == Backup::Outcome::Written)
        accept();
}

void TbackupFrm::Button2Click()
{
    WebLinks::open(WebLinks::Page::OrderChecks);
}

void TbackupFrm::btncloseClick()
{
    // Sets the result first, so that run() returns Rejected even when the handler is one that does
    // not exit. Escape rejects the dialog without coming through this slot and so does not run the
    // handler.
    done(QDialog::Rejected);
    // The handler may have been set to an empty function, and calling that would throw
    // std::bad_function_call.
    if (quitHandler())
        quitHandler()();
}
