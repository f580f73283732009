/*
 * Offers one name box and passes the trimmed name, with the rows taken at construction, to
 * ImportStore::saveMapping. The account file and the rows are kept as members of the dialog, so
 * what is saved is the mapping as it stood when the dialog was made. The dialog ends as accepted
 * after a save that did not throw; an empty name or a QmError leaves it open for another try.
 */
#include "exchange/inputmappingfrm.h"

#include "core/errors.h"
#include "core/prompts.h"
#include "exchange/formcontrols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TfrmInputMapping::TfrmInputMapping(
    const QString &accountFile, const QList<SavedMappingRow> &rows, const QString &name, QWidget *parent)
    : QDialog(parent)
    , m_accountFile(accountFile)
    , m_rows(rows)
    , edMappingName(new QLineEdit(name, this))
    , Button1(new QPushButton(QStringLiteral("Save"), this))
    , Button2(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("frmInputMapping"));
    setAccessibleDescription(objectName());
    setWindowTitle(QStringLiteral("Input Mapping Name"));
    nameControl(edMappingName, "edMappingName", QString());
    // The box itself cuts longer input, and also a longer name handed in by the caller, so
    // Button1Click does not check the length.
    edMappingName->setMaxLength(50);
    nameControl(Button1, "Button1", Button1->text());
    nameControl(Button2, "Button2", Button2->text());
    Button1->setDefault(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(labelFor(edMappingName, QStringLiteral("Input Mapping Name:"), this), 0, 0);
    grid->addWidget(edMappingName, 0, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, 1, 0, 1, 2);
    setFixedSize(372, 127);

    connect(Button1, &QPushButton::clicked, this, &TfrmInputMapping::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmInputMapping::Button2Click);
}

void TfrmInputMapping::Button1Click()
{
    // Blanks alone count as no name, and "  Main " is saved as "Main".
    const QString name = edMappingName->text().trimmed();
    if (name.isEmpty()) {
        Prompts::get().information(QStringLiteral("Please input mapping name!"));
        edMappingName->setFocus();
        return;
    }
    try {
        // A failed save returns before accept(), so the typed name stays in the box.
        ImportStore::saveMapping(m_accountFile, name, m_rows);
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
        return;
    }
    accept();
}

void TfrmInputMapping::Button2Click()
{
    reject();
}
