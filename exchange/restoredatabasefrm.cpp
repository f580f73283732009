/*
 * Shows a dialog whose main button hands the whole restore to Backup::restoreAccount, with a label
 * above it on what the restore is for and one below on how to change to the restored account. The
 * dialog stays open after a restore, whether it worked or not, so the user can read the second
 * label or try another backup. Its result says nothing about a restore: Close gives Accepted even
 * when nothing was copied.
 */
#include "exchange/restoredatabasefrm.h"

#include "core/errors.h"
#include "core/prompts.h"
#include "core/weblinks.h"
#include "exchange/backup.h"
#include "exchange/windowtools.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TRestoreDatabaseFrm::TRestoreDatabaseFrm(TDataModule1 &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_label1(new QLabel(QStringLiteral("If your backup database file is in USB disk, CD or other folder, you can use "
                                         "this  function to the copy it back to current application folder."),
          this))
    , m_button1(new QPushButton(QStringLiteral("Select backup database to be restored."), this))
    , m_label2(new QLabel(QStringLiteral("If you want to change current database to the restored database, please "
                                         "close  this dialog box and select from  \"Accounts\u2014>Select "
                                         "Account......\" Menu."),
          this))
    , m_btnClose(new QPushButton(QStringLiteral("Close"), this))
    , m_btnHelp(new QPushButton(QStringLiteral("Help"), this))
{
    setObjectName(QStringLiteral("RestoreDatabaseFrm"));
    setAccessibleDescription(objectName());
    setWindowTitle(QStringLiteral("Restore Database "));
    WindowTools::nameControl(m_label1, "Label1", m_label1->text());
    WindowTools::nameControl(m_button1, "Button1", m_button1->text());
    WindowTools::nameControl(m_label2, "Label2", m_label2->text());
    WindowTools::nameControl(m_btnClose, "btnClose", m_btnClose->text());
    WindowTools::nameControl(m_btnHelp, "btnHelp", m_btnHelp->text());
    // Label texts keep their double blanks: plain text, not rich text.
    for (QLabel *l : { m_label1, m_label2 }) {
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        // The height of wrapped text depends on its width. Fixing the width settles the number of
        // lines, and with it the dialog size that fixSize pins.
        l->setFixedWidth(440);
    }
    // Starting from the label's own font keeps its family and size and changes the weight alone.
    QFont bold = m_label1->font();
    bold.setBold(true);
    m_label1->setFont(bold);
    m_button1->setMinimumHeight(56);
    m_button1->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnHelp);
    buttons->addWidget(m_btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 14);
    layout->setSpacing(14);
    layout->addWidget(m_label1);
    layout->addWidget(m_button1);
    layout->addWidget(m_label2);
    layout->addLayout(buttons);
    // Comes after the layout is set, because fixSize pins the size through the dialog's layout and
    // skips that step when there is none.
    WindowTools::fixSize(this);
    // Close was created before Help, so without these calls Tab would reach Close first, against
    // the order on screen.
    setTabOrder(m_button1, m_btnHelp);
    setTabOrder(m_btnHelp, m_btnClose);

    connect(m_button1, &QPushButton::clicked, this, &TRestoreDatabaseFrm::Button1Click);
    connect(m_btnHelp, &QPushButton::clicked, this, &TRestoreDatabaseFrm::btnHelpClick);
    // Bound to accept, not reject, so Close and Escape give run() different results.
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

int TRestoreDatabaseFrm::run(QWidget *owner, TDataModule1 &dm)
{
    TRestoreDatabaseFrm frm(dm, owner);
    return frm.exec();
}

void TRestoreDatabaseFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    WindowTools::centreOnScreen(this);
}

void TRestoreDatabaseFrm::Button1Click()
{
    try {
        // Other exception types are not caught here; a QmError ends as a message and the dialog
        // goes on.
        Backup::restoreAccount(m_dm);
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
    }
}

void TRestoreDatabaseFrm::btnHelpClick()
{
    WebLinks::open(WebLinks::Page::Backups);
}
