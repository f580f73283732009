/*
 * Shows the categories of the open account in a list and lets the user add one or rename the
 * chosen one. Both commands ask for the text in a TCategoryInputFrm, write it through Categories
 * and then read the whole list again, so the list shows what was stored. The category's ID travels
 * in the list item, not in its row number. A QmError on the way ends in a prompt and leaves the
 * dialog open.
 */
#include "register/categoryfrm.h"

#include "core/errors.h"
#include "core/prompts.h"
#include "register/categoryinputfrm.h"
#include "store/categories.h"
#include "store/datamodule.h"

#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace {

// Only QmError is turned into a prompt; any other exception passes through to the caller.
template<class F> void guarded(F &&f)
{
    try {
        f();
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
    }
}

QPushButton *button(QWidget *parent, const char *name, const QString &text, const QString &shown, int y)
{
    auto *b = new QPushButton(shown, parent);
    b->setObjectName(QLatin1String(name));
    b->setAccessibleDescription(QLatin1String(name));
    b->setAccessibleName(text);
    b->setGeometry(287, y, 88, 28);
    // Keeps Enter in the dialog from pressing whichever button comes first.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TCategoryFrm::TCategoryFrm(TDataModule1 &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , ListBox1(new QListWidget(this))
{
    setObjectName(QStringLiteral("CategoryFrm"));
    setAccessibleDescription(objectName());
    setWindowTitle(QStringLiteral("Edit Category"));
    setFixedSize(387, 280);

    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setAccessibleDescription(QStringLiteral("ListBox1"));
    ListBox1->setAccessibleName(QStringLiteral("Categories"));
    ListBox1->setGeometry(12, 12, 263, 256);

    auto *btnAdd = button(this, "btnAdd", QStringLiteral("Add"), QStringLiteral("&Add"), 12);
    auto *btnEdit = button(this, "btnEdit", QStringLiteral("Edit"), QStringLiteral("&Edit"), 48);
    auto *btnClose = button(this, "btnClose", QStringLiteral("Close"), QStringLiteral("&Close"), 240);
    connect(btnAdd, &QPushButton::clicked, this, [this] { guarded([this] { btnAddClick(); }); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { guarded([this] { btnEditClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { guarded([this] { btnEditClick(); }); });

    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    // Runs last because it fills ListBox1; a failed read gives a prompt and an empty or partly
    // filled list, not a failed construction.
    guarded([this] { FormCreate(); });
}

void TCategoryFrm::fill()
{
    for (const Category &c : Categories::list(m_dm.currentFile())) {
        // Giving ListBox1 as parent both appends the item and makes the list its owner, so clear()
        // deletes it.
        auto *item = new QListWidgetItem(c.text, ListBox1);
        item->setData(IdRole, c.id);
    }
}

void TCategoryFrm::FormCreate()
{
    fill();
    // Starts with nothing chosen, so Edit asks for a choice first.
    ListBox1->setCurrentRow(-1);
}

void TCategoryFrm::RefreashDate()
{
    ListBox1->clear();
    fill();
    // The earlier choice is lost: after an add or a rename the first entry is current. An empty
    // list has no row 0 and stays without one.
    ListBox1->setCurrentRow(0);
}

void TCategoryFrm::btnAddClick()
{
    TCategoryInputFrm input(this);
    if (input.exec() != QDialog::Accepted)
        return;
    Categories::add(m_dm.currentFile(), input.text());
    RefreashDate();
}

void TCategoryFrm::btnEditClick()
{
    const QListWidgetItem *item = ListBox1->currentItem();
    // An item can be current without being selected, so both are tested.
    if (!item || !item->isSelected()) {
        Prompts::get().information(QStringLiteral("Please select the category to rename."));
        return;
    }
    // Copied out before the input dialog runs, so the rename does not depend on the list item any
    // more.
    const QVariant id = item->data(IdRole);
    TCategoryInputFrm input(this);
    input.setText(item->text().trimmed());
    if (input.exec() != QDialog::Accepted)
        return;
    Categories::rename(m_dm.currentFile(), id, input.text());
    RefreashDate();
}

void TCategoryFrm::btnCloseClick()
{
    reject();
}
