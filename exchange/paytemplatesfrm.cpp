/*
 * Shows the positive-pay templates of the open account in a list and lets the user add, edit,
 * copy, delete, export and import them. Ready templates can only be copied or exported, and
 * showChoice sets the buttons to match the chosen one. The handlers work from the chosen name and
 * fetch the template anew by it instead of keeping templates in the window. Those that store a
 * change do so at once and then call fillList, which reads the names again and restores a choice.
 * Failures arrive as QmError and are shown to the user in the handler that met them.
 */
#include "exchange/paytemplatesfrm.h"

#include "core/errors.h"
#include "core/prompts.h"
#include "exchange/formcontrols.h"
#include "exchange/paytemplateeditfrm.h"
#include "exchange/positivepay.h"
#include "exchange/windowtools.h"
#include "store/datamodule.h"
#include "store/payfilestore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kFilter = QStringLiteral("Template files (*.json);;All files (*)");
} // namespace

// The list is filled last, when the label and buttons exist, because filling it runs showChoice,
// which uses them.
TPayTemplatesFrm::TPayTemplatesFrm(TDataModule1 &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("PayTemplatesFrm"));
    setAccessibleDescription(objectName());
    setWindowTitle(QStringLiteral("Positive Pay Templates"));

    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    lstTemplates = new QListWidget(this);
    nameControl(lstTemplates, "lstTemplates", QString());
    left->addWidget(labelFor(lstTemplates, QStringLiteral("Templates"), this));
    left->addWidget(lstTemplates, 1);
    lblKind = new QLabel(this);
    lblKind->setObjectName(QStringLiteral("lblKind"));
    lblKind->setAccessibleDescription(lblKind->objectName());
    lblKind->setWordWrap(true);
    lblKind->setMinimumWidth(260);
    left->addWidget(lblKind);
    layout->addLayout(left, 1);

    auto *buttons = new QVBoxLayout;
    // Adds each button to the column in the order of the calls. The handler may be null, as for
    // Close, which is connected to accept() instead because that is no member of this class's own
    // type.
    const auto button = [&](const char *name, const QString &caption, void (TPayTemplatesFrm::*handler)()) {
        auto *b = new QPushButton(caption, this);
        nameControl(b, name, caption);
        // Keeps the buttons from claiming Enter, which in the list activates the item and so opens
        // the editor.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        if (handler)
            connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    btnAdd = button("btnAdd", QStringLiteral("Add..."), &TPayTemplatesFrm::btnAddClick);
    btnEdit = button("btnEdit", QStringLiteral("Edit..."), &TPayTemplatesFrm::btnEditClick);
    btnCopy = button("btnCopy", QStringLiteral("Copy..."), &TPayTemplatesFrm::btnCopyClick);
    btnDelete = button("btnDelete", QStringLiteral("Delete"), &TPayTemplatesFrm::btnDeleteClick);
    buttons->addSpacing(12);
    btnExport = button("btnExport", QStringLiteral("Export..."), &TPayTemplatesFrm::btnExportClick);
    btnImport = button("btnImport", QStringLiteral("Import..."), &TPayTemplatesFrm::btnImportClick);
    buttons->addStretch();
    btnClose = button("btnClose", QStringLiteral("Close"), nullptr);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    layout->addLayout(buttons);

    connect(lstTemplates, &QListWidget::currentRowChanged, this, &TPayTemplatesFrm::showChoice);
    connect(lstTemplates, &QListWidget::itemActivated, this, &TPayTemplatesFrm::btnEditClick);
    resize(460, 320);
    fillList(PositivePay::kDefaultTemplate);
}

// The handlers store their changes right away, so the way the window is closed undoes nothing.
int TPayTemplatesFrm::run(QWidget *owner, TDataModule1 &dm)
{
    TPayTemplatesFrm frm(dm, owner);
    return frm.exec();
}

void TPayTemplatesFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    WindowTools::centreOnScreen(this);
}

// The item text is the template's name and the only key the handlers have; an empty string means
// that nothing is chosen.
QString TPayTemplatesFrm::chosen() const
{
    const QListWidgetItem *item = lstTemplates->currentItem();
    return item ? item->text() : QString();
}

// MatchFixedString compares the whole name without regard to case. When nothing matches, the
// current choice stays, and fillList relies on that to fall back to the first row.
void TPayTemplatesFrm::choose(const QString &name)
{
    const QList<QListWidgetItem *> found = lstTemplates->findItems(name, Qt::MatchFixedString);
    if (!found.isEmpty())
        lstTemplates->setCurrentItem(found.first());
}

// Reads the names again and chooses select, or the first row if that name is gone. When reading
// fails, the error is shown and the list stays empty.
void TPayTemplatesFrm::fillList(const QString &select)
{
    lstTemplates->clear();
    try {
        lstTemplates->addItems(PositivePay::templateNames(m_dm.currentFile()));
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
    }
    choose(select);
    if (!lstTemplates->currentItem() && lstTemplates->count() > 0)
        lstTemplates->setCurrentRow(0);
    // Called directly because an empty list may fire no change of row, which would leave the label
    // and buttons as they were.
    showChoice();
}

// Sets the text and buttons for three cases: nothing chosen, a ready template, or the account's
// own. Add and Import need no choice and are left alone.
void TPayTemplatesFrm::showChoice()
{
    const QString name = chosen();
    const bool ready = PositivePay::isReadyName(name);
    QString text;
    if (name.isEmpty())
        text = QStringLiteral("No template is chosen.");
    else if (ready)
        text = QStringLiteral("\"%1\" is a ready template: copy it to make one of your own.").arg(name);
    else
        text = QStringLiteral("\"%1\" is this account's own template.").arg(name);
    lblKind->setText(text);
    lblKind->setAccessibleName(text);
    btnEdit->setEnabled(!name.isEmpty() && !ready);
    btnDelete->setEnabled(!name.isEmpty() && !ready);
    btnCopy->setEnabled(!name.isEmpty());
    btnExport->setEnabled(!name.isEmpty());
}

void TPayTemplatesFrm::btnAddClick()
{
    // A new template begins as a copy of the first ready one, so the editor opens with usable
    // fields; this needs at least one ready template. The name is cleared so that the user has to
    // enter one.
    PositivePay::Template t = PositivePay::readyTemplates().first();
    t.name.clear();
    if (!TPayTemplateEditFrm::edit(this, t, QStringLiteral("New Template")))
        return;
    try {
        // The last argument tells whether an existing template may be replaced, which adding
        // doesn't ask for.
        PositivePay::saveTemplate(m_dm.currentFile(), t, false);
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
        return;
    }
    fillList(t.name);
}

void TPayTemplatesFrm::btnEditClick()
{
    const QString name = chosen();
    // Tested here as well as in showChoice, because a double-click or Enter in the list calls this
    // handler even while the Edit button is disabled.
    if (name.isEmpty() || PositivePay::isReadyName(name)) {
        if (!name.isEmpty())
            Prompts::get().information(
                QStringLiteral("\"%1\" is a ready template and cannot be changed; copy it to make your own.")
                    .arg(name));
        return;
    }
    try {
        PositivePay::Template t = PositivePay::findTemplate(m_dm.currentFile(), name);
        if (!TPayTemplateEditFrm::edit(this, t, QStringLiteral("Edit Template")))
            return;
        // Thrown inside the try so that it is reported like a storage error and nothing is
        // written.
        if (PositivePay::isReadyName(t.name))
            throw QmError(
                QStringLiteral("\"%1\" is the name of a ready template; give yours another name.").arg(t.name));
        // Takes the old name and the new one, since the editor can rename the template. The list
        // is then filled with the new name chosen.
        PayFileStore::replaceTemplate(m_dm.currentFile(), name, t.name.trimmed(), PositivePay::toJson(t));
        fillList(t.name.trimmed());
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
    }
}

void TPayTemplatesFrm::btnCopyClick()
{
    const QString name = chosen();
    if (name.isEmpty())
        return;
    // Only a suggestion: "Weekly" is offered as "Weekly copy", and askText puts the user's answer
    // in the same variable.
    QString copyName = name + QStringLiteral(" copy");
    if (!Prompts::get().askText(
            QStringLiteral("Copy Template"), QStringLiteral("Name of the copy of \"%1\":").arg(name), copyName))
        return;
    try {
        // The source may be a ready template or one of the account's own, as Copy is enabled for
        // both. An error here or in saving skips fillList, so the list and the choice stay as they
        // are.
        PositivePay::Template t = PositivePay::findTemplate(m_dm.currentFile(), name);
        t.name = copyName.trimmed();
        PositivePay::saveTemplate(m_dm.currentFile(), t, false);
        fillList(t.name);
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
    }
}

void TPayTemplatesFrm::btnDeleteClick()
{
    const QString name = chosen();
    if (name.isEmpty() || PositivePay::isReadyName(name))
        return;
    if (!Prompts::get().confirm(
            QStringLiteral("Delete template"), QStringLiteral("Delete the template \"%1\"?").arg(name)))
        return;
    try {
        PayFileStore::removeTemplate(m_dm.currentFile(), name);
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
    }
    // Runs after a failed removal too, so the list shows what is really stored. The deleted name
    // can't be chosen again, hence the default template.
    fillList(PositivePay::kDefaultTemplate);
}

void TPayTemplatesFrm::btnExportClick()
{
    const QString name = chosen();
    if (name.isEmpty())
        return;
    // Suggests a file in the work folder named after the template; an empty path means that no
    // target was chosen.
    const QString path = WindowTools::saveTarget(QStringLiteral("Export Template"),
        TDataModule1::GetWorkDir() + QLatin1Char('/') + name + QStringLiteral(".json"), kFilter,
        QStringLiteral(".json"), m_dm.currentFile());
    if (path.isEmpty())
        return;
    try {
        PositivePay::exportTemplate(PositivePay::findTemplate(m_dm.currentFile(), name), path);
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
        // Leaves before the message below, which would otherwise report a file that wasn't
        // written.
        return;
    }
    // Both values go into one arg call, so a name that itself contains %2 isn't taken for the
    // place of the path.
    Prompts::get().information(QStringLiteral("The template \"%1\" was written to %2.").arg(name, path));
}

void TPayTemplatesFrm::btnImportClick()
{
    const QString path
        = Prompts::get().openFileName(QStringLiteral("Import Template"), TDataModule1::GetWorkDir(), kFilter);
    if (path.isEmpty())
        return;
    try {
        PositivePay::Template t = PositivePay::importTemplate(path);
        // Ready names are reserved, so an imported template with such a name gets another before
        // it is stored. Cancelling the question ends the import with nothing saved.
        if (PositivePay::isReadyName(t.name)) {
            QString other = t.name + QStringLiteral(" (imported)");
            if (!Prompts::get().askText(QStringLiteral("Import Template"),
                    QStringLiteral("\"%1\" is the name of a ready template. Name of the imported one:").arg(t.name),
                    other))
                return;
            t.name = other.trimmed();
        }
        bool replace = false;
        // Comes after the renaming so that the final name is the one looked up. A result that
        // isn't empty means that the account has a template of that name, and only the user's
        // consent sets replace.
        if (!PayFileStore::loadTemplate(m_dm.currentFile(), t.name).isEmpty()) {
            if (!Prompts::get().confirm(QStringLiteral("Import Template"),
                    QStringLiteral("A template named \"%1\" exists already. Replace it?").arg(t.name)))
                return;
            replace = true;
        }
        PositivePay::saveTemplate(m_dm.currentFile(), t, replace);
        fillList(t.name);
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
    }
}
