/*
 * Lists the *.db files of a folder and opens or deletes the selected one, depending on the mode
 * fixed at construction. The first showing, Enter in the folder box and the folder chooser all
 * lead to fillList, which fills the list and records its folder in m_listedFolder. The OK and
 * Delete handlers pair the item's text with m_listedFolder, not with the folder box, since the box
 * may hold a path that was typed but not yet listed. Opening an account closes the dialog;
 * deleting one leaves it open for more.
 */
#include "exchange/selectaccountfrm.h"

#include "core/errors.h"
#include "core/prompts.h"
#include "exchange/accounts.h"
#include "exchange/windowtools.h"
#include "store/datamodule.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TselectAccountFrm::TselectAccountFrm(TDataModule1 &dm, int selectMode, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_selectMode(selectMode)
    , m_label2(new QLabel(QStringLiteral("Change Directory"), this))
    , m_edDirectory(new QLineEdit(this))
    , m_btnSelectDirectory(new QPushButton(QStringLiteral("..."), this))
    , m_label1(new QLabel(QStringLiteral("Select Account"), this))
    , m_listBox1(new QListWidget(this))
    , m_label4(new QLabel(QStringLiteral("Current Account: "), this))
    , m_label3(new QLabel(this))
    , m_button1(new QPushButton(QStringLiteral("OK"), this))
    , m_button3(new QPushButton(QStringLiteral("Delete"), this))
    , m_button2(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("selectAccountFrm"));
    setAccessibleDescription(objectName());
    setWindowTitle(QStringLiteral("Select Account"));
    WindowTools::nameControl(m_label2, "Label2", m_label2->text());
    WindowTools::nameControl(m_edDirectory, "edDirectory", m_label2->text());
    // The caption "..." tells a screen reader nothing, so this button gets words instead.
    WindowTools::nameControl(m_btnSelectDirectory, "btnSelectDirectory", QStringLiteral("Choose folder"));
    WindowTools::nameControl(m_label1, "Label1", m_label1->text());
    WindowTools::nameControl(m_listBox1, "ListBox1", m_label1->text());
    WindowTools::nameControl(m_label4, "Label4", m_label4->text());
    WindowTools::nameControl(m_label3, "Label3", m_label4->text().trimmed());
    WindowTools::nameControl(m_button1, "Button1", m_button1->text());
    WindowTools::nameControl(m_button3, "Button3", m_button3->text());
    WindowTools::nameControl(m_button2, "Button2", m_button2->text());
    m_label2->setBuddy(m_edDirectory);
    m_label1->setBuddy(m_listBox1);
    m_btnSelectDirectory->setToolTip(QStringLiteral("Choose a folder"));
    m_btnSelectDirectory->setFixedWidth(36);
    m_listBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listBox1->setMinimumSize(420, 200);
    m_label3->setWordWrap(true);
    m_label3->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_label3->setMinimumWidth(420);
    // Lets eventFilter see Enter in this box before the box and the dialog do.
    m_edDirectory->installEventFilter(this);

    // The open account's file; the list never holds it.
    m_label3->setText(Accounts::wrapPath(m_dm.currentFile()));
    // Replaces the plain name given above, so that the path is read out together with its caption.
    // It has to follow setText, whose text it takes.
    m_label3->setAccessibleName(m_label4->text() + m_label3->text());
    try {
        m_edDirectory->setText(m_dm.GetDBDir());
    } catch (const QmError &) {
        // Said when the list is filled.
    }

    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_edDirectory, 1);
    folderRow->addWidget(m_btnSelectDirectory);
    auto *current = new QHBoxLayout;
    current->addWidget(m_label4, 0, Qt::AlignTop);
    current->addWidget(m_label3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // "OK" and "Delete" share one place; the mode shows one of them.
    buttons->addWidget(m_button1);
    buttons->addWidget(m_button3);
    buttons->addWidget(m_button2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(m_label2);
    layout->addLayout(folderRow);
    layout->addSpacing(6);
    layout->addWidget(m_label1);
    layout->addWidget(m_listBox1, 1);
    layout->addSpacing(6);
    layout->addLayout(current);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    // The mode is a plain int, and any value other than SelectAccount gives the Delete window.
    const bool selecting = m_selectMode == SelectAccount;
    m_button1->setVisible(selecting);
    m_button3->setVisible(!selecting);
    // Enter opens the chosen account; a deletion is never one key away.
    (selecting ? m_button1 : m_button2)->setDefault(true);
    // Buttons in a QDialog are auto-default, so Enter would press Delete while it has the focus.
    // With this off, Enter goes to the default button, which is Cancel in this mode.
    m_button3->setAutoDefault(false);
    WindowTools::fixSize(this);
    setTabOrder(m_edDirectory, m_btnSelectDirectory);
    setTabOrder(m_btnSelectDirectory, m_listBox1);
    setTabOrder(m_listBox1, selecting ? m_button1 : m_button3);
    setTabOrder(selecting ? m_button1 : m_button3, m_button2);

    connect(m_btnSelectDirectory, &QPushButton::clicked, this, &TselectAccountFrm::btnSelectDirectoryClick);
    connect(m_button1, &QPushButton::clicked, this, &TselectAccountFrm::Button1Click);
    connect(m_button3, &QPushButton::clicked, this, &TselectAccountFrm::Button3Click);
    connect(m_button2, &QPushButton::clicked, this, &QDialog::reject);
}

int TselectAccountFrm::run(QWidget *owner, TDataModule1 &dm, int selectMode)
{
    TselectAccountFrm frm(dm, selectMode, owner);
    return frm.exec();
}

void TselectAccountFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    WindowTools::centreOnScreen(this);
    // m_listedFolder is empty until the first fill, so a dialog hidden and shown again keeps the
    // folder and selection the user had. When GetDBDir throws, it stays empty and the next showing
    // tries again.
    if (m_listedFolder.isEmpty()) {
        try {
            fillList(m_dm.GetDBDir());
        } catch (const QmError &e) {
            Prompts::get().error(e.message());
        }
        m_listBox1->setFocus();
    }
}

// The folder is recorded and the old names are dropped before the new ones are read. Should the
// reading throw, the list is empty rather than showing names of the former folder under the new
// one. When there are names, the first is selected, so OK or Delete can act at once.
void TselectAccountFrm::fillList(const QString &folder)
{
    m_listedFolder = folder;
    m_listBox1->clear();
    m_listBox1->addItems(Accounts::GetFileNames(folder, QStringLiteral("*.db"), m_dm.currentFile()));
    if (m_listBox1->count() > 0)
        m_listBox1->setCurrentRow(0);
}

// Keys other than the two Enter keys, and events of other objects, go on to the base class, so
// normal typing is untouched.
bool TselectAccountFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edDirectory && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter lists the typed folder; it must not also press the default button.
            edDirectoryKeyPress();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A folder that does not exist leaves the list and m_listedFolder as they were, and the typed text
// stays to be corrected.
void TselectAccountFrm::edDirectoryKeyPress()
{
    const QString folder = m_edDirectory->text();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        Prompts::get().information(QStringLiteral("The folder that you input is not exist."));
        return;
    }
    fillList(folder);
}

void TselectAccountFrm::btnSelectDirectoryClick()
{
    // The chooser starts at the typed folder if it exists, otherwise at the database folder. The
    // typed text need not have been listed.
    QString start = m_edDirectory->text();
    try {
        if (start.isEmpty() || !QFileInfo(start).isDir())
            start = m_dm.GetDBDir();
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
        return;
    }
    const QString folder = Prompts::get().folderName(QStringLiteral("Select Directory"), start);
    // An empty answer changes neither the box nor the list.
    if (folder.isEmpty())
        return;
    // On Windows this turns "C:\data" into "C:/data"; elsewhere the path is unchanged. Setting the
    // text does not list the folder, so fillList is called as well.
    m_edDirectory->setText(QDir::fromNativeSeparators(folder));
    fillList(m_edDirectory->text());
}

void TselectAccountFrm::Button1Click()
{
    QListWidgetItem *item = m_listBox1->currentItem();
    // An item can be current without being selected, for instance after Ctrl+click takes the
    // selection off it, so both are checked.
    if (!item || !item->isSelected()) {
        Prompts::get().information(QStringLiteral("No account selected!"));
        return;
    }
    QString why;
    try {
        // With the list filled from /a and /b typed without Enter, this still opens the account
        // from /a, where the item was found. A refusal keeps the dialog open, and silently so when
        // no reason was given.
        if (!Accounts::selectAccount(m_dm, m_listedFolder, item->text(), &why)) {
            if (!why.isEmpty())
                Prompts::get().information(why);
            return;
        }
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
        return;
    }
    accept();
}

void TselectAccountFrm::Button3Click()
{
    QListWidgetItem *item = m_listBox1->currentItem();
    if (!item || !item->isSelected()) {
        Prompts::get().information(QStringLiteral("Select the account to delete please!"));
        return;
    }
    // The name is copied out for the question and the deletion; the item itself is destroyed
    // further down.
    const QString name = item->text();
    if (!Prompts::get().confirm(
            QStringLiteral("Confirmation"), QStringLiteral("Are you sure you want to delete \"%1\"?").arg(name)))
        return;
    QString why;
    // The row is removed after the deletion succeeded, so a refused account stays in the list.
    if (!Accounts::deleteAccount(m_dm, m_listedFolder, name, &why)) {
        Prompts::get().information(why);
        return;
    }
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete m_listBox1->takeItem(m_listBox1->row(item));
    Prompts::get().information(QStringLiteral("Delete complete!"));
    // Qt moves the current row to a neighbour when a row goes. Clearing it means a second click on
    // Delete asks for a choice instead of aiming at an account the user did not pick.
    m_listBox1->clearSelection();
    m_listBox1->setCurrentRow(-1);
}
