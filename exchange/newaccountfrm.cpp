/*
 * Asks for an account name, gives it to Accounts::addAccount and acts on the status: Created
 * closes the dialog, while another status or a QmError shows a message and keeps it open. After a
 * creation it calls the opener kept in a program-wide slot, which ties this window to the check
 * settings without including their code. setCheckSetupOpener has to fill that slot beforehand;
 * while it is empty the step is skipped.
 */
#include "exchange/newaccountfrm.h"

#include "core/errors.h"
#include "core/prompts.h"
#include "exchange/accounts.h"
#include "exchange/windowtools.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The static is built at the first call, so an opener can be set at any point of the program's
// start. All dialogs share the one slot, and a later setCheckSetupOpener replaces the earlier
// opener.
TnewAccountFrm::CheckSetupOpener &checkSetupOpener()
{
    static TnewAccountFrm::CheckSetupOpener opener;
    return opener;
}
} // namespace

TnewAccountFrm::TnewAccountFrm(TDataModule1 &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_label1(new QLabel(QStringLiteral("Account Name:"), this))
    , m_edtName(new QLineEdit(this))
    , m_btnAdd(new QPushButton(QStringLiteral("Add Account"), this))
    , m_button2(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("newAccountFrm"));
    setAccessibleDescription(objectName());
    setWindowTitle(QStringLiteral("Add New Account"));
    WindowTools::nameControl(m_label1, "Label1", m_label1->text());
    // The box has no caption of its own, so a screen reader is given the label's.
    WindowTools::nameControl(m_edtName, "EdtName", m_label1->text());
    WindowTools::nameControl(m_btnAdd, "btnAdd", m_btnAdd->text());
    WindowTools::nameControl(m_button2, "Button2", m_button2->text());
    m_label1->setBuddy(m_edtName);
    m_edtName->setMinimumWidth(260);
    m_btnAdd->setDefault(true);

    auto *row = new QHBoxLayout;
    row->addWidget(m_label1);
    row->addWidget(m_edtName, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnAdd);
    buttons->addWidget(m_button2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(14);
    layout->addLayout(row);
    layout->addLayout(buttons);
    WindowTools::fixSize(this);
    setTabOrder(m_edtName, m_btnAdd);
    setTabOrder(m_btnAdd, m_button2);

    connect(m_btnAdd, &QPushButton::clicked, this, &TnewAccountFrm::btnAddClick);
    connect(m_button2, &QPushButton::clicked, this, &QDialog::reject);
}

int TnewAccountFrm::run(QWidget *owner, TDataModule1 &dm)
{
    TnewAccountFrm frm(dm, owner);
    return frm.exec();
}

void TnewAccountFrm::setCheckSetupOpener(CheckSetupOpener opener)
{
    checkSetupOpener() = std::move(opener);
}

void TnewAccountFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    WindowTools::centreOnScreen(this);
    m_edtName->setFocus();
}

void TnewAccountFrm::btnAddClick()
{
    Accounts::Added added;
    try {
        added = Accounts::addAccount(m_dm, m_edtName->text());
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
        return;
    }
    if (added.status != Accounts::Added::Created) {
        Prompts::get().information(added.message);
        // A name already taken is cleared for a new one; after any other refusal the text stays,
        // to be corrected.
        if (added.status == Accounts::Added::Exists)
            m_edtName->clear();
        m_edtName->setFocus();
        return;
    }
    // Called before accept(), while this dialog is still open to own the settings window. The
    // opener returns nothing, so a user who cancels there still gets Accepted: the account exists
    // by then.
    if (checkSetupOpener())
        checkSetupOpener()(this, m_dm);
    accept();
}
