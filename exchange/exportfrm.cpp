/*
 * Lets the user pick a date range and writes the open account's drafts in that range to a CSV
 * file. The constructor builds the controls, connects the buttons and presets the dates; run wraps
 * that in one modal visit. Pressing Export goes from target path to account check to ExportChecks,
 * and the outcome is shown through Prompts. The data module is held by reference, so it must
 * outlive the dialog.
 */
#include "exchange/exportfrm.h"

#include "core/errors.h"
#include "core/prompts.h"
#include "exchange/checkexport.h"
#include "exchange/formcontrols.h"
#include "exchange/windowtools.h"
#include "store/datamodule.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TExportFrm::TExportFrm(TDataModule1 &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("ExportFrm"));
    setAccessibleDescription(objectName());
    setWindowTitle(QStringLiteral("Export"));

    auto *layout = new QVBoxLayout(this);
    auto *range = new QGroupBox(QStringLiteral("Check Date Range"), this);
    auto *grid = new QGridLayout(range);
    DateEdit1 = dateEdit("DateEdit1", range);
    DateEdit2 = dateEdit("DateEdit2", range);
    grid->addWidget(labelFor(DateEdit1, QStringLiteral("From Date"), range), 0, 0);
    grid->addWidget(DateEdit1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("00:00:00 AM"), range), 0, 2);
    grid->addWidget(labelFor(DateEdit2, QStringLiteral("To Date"), range), 1, 0);
    grid->addWidget(DateEdit2, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("11:59:59 PM"), range), 1, 2);
    grid->setColumnStretch(1, 1);
    layout->addWidget(range);

    auto *hint = new QLabel(
        QStringLiteral("Plaease Select from the period above and export the data in CSV file format"), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addStretch();

    auto *buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Export"), this);
    nameControl(Button1, "Button1", Button1->text());
    Button2 = new QPushButton(QStringLiteral("Close"), this);
    nameControl(Button2, "Button2", Button2->text());
    Button1->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    setFixedSize(359, 213);

    connect(Button1, &QPushButton::clicked, this, &TExportFrm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Must come after both date boxes exist, because it writes to them.
    FormCreate();
}

int TExportFrm::run(QWidget *owner, TDataModule1 &dm)
{
    // Nothing in this class accepts the dialog, so the result does not tell whether a file was
    // written.
    TExportFrm frm(dm, owner);
    return frm.exec();
}

void TExportFrm::FormCreate()
{
    const QDate today = QDate::currentDate();
    // Opened on 17 May, the dialog proposes 1 May to 17 May.
    DateEdit1->setDate(StartOfTheMonth(today));
    DateEdit2->setDate(today);
}

void TExportFrm::Button1Click()
{
    const QString proposed = TDataModule1::GetWorkDir() + QLatin1Char('/') + exportFileName(QDate::currentDate());
    const QString path
        = WindowTools::saveTarget(QStringLiteral("Export"), proposed, QStringLiteral("CSV Format(*.csv) (*.csv)"),
            QStringLiteral(".csv"), m_dm.hasAccount() ? m_dm.currentFile() : QString());
    // An empty path ends the attempt without a message and leaves the dialog open.
    if (path.isEmpty())
        return;
    try {
        // Checked before currentFile is handed to the export, which needs an open account.
        if (!m_dm.hasAccount())
            throw DbError(QStringLiteral("No account is open."));
        ExportChecks(m_dm.currentFile(), DateEdit1->date(), DateEdit2->date(), path);
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
        return;
    }
    // Reached only when the export threw nothing. The dialog stays open, so another range can
    // follow.
    Prompts::get().information(exportDoneText(path));
}
