/*
 * Runs the modal window that writes a positive-pay file. The constructor builds the controls, sets
 * the date range to the last month and fills the template list; from then on the click handlers do
 * the work. They share the template only as the name shown in the combo box, which is looked up
 * again in the open account's file at the moment of writing. A QmError from the PositivePay
 * functions is shown to the user here, and the window stays open.
 */
#include "exchange/positivepayfrm.h"

#include "core/errors.h"
#include "core/prompts.h"
#include "exchange/formcontrols.h"
#include "exchange/paytemplatesfrm.h"
#include "exchange/positivepay.h"
#include "exchange/windowtools.h"
#include "store/datamodule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

// The data module is kept by reference, so it must outlive the window. The controls come first and
// the filling last, because fillTemplates works on a combo box that must already exist.
TPositivePayFrm::TPositivePayFrm(TDataModule1 &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("PositivePayFrm"));
    setAccessibleDescription(objectName());
    setWindowTitle(QStringLiteral("Positive Pay File"));

    auto *layout = new QVBoxLayout(this);
    auto *range = new QGroupBox(QStringLiteral("Check Date Range"), this);
    auto *grid = new QGridLayout(range);
    DateEdit1 = dateEdit("DateEdit1", range);
    DateEdit2 = dateEdit("DateEdit2", range);
    grid->addWidget(labelFor(DateEdit1, QStringLiteral("From Date"), range), 0, 0);
    grid->addWidget(DateEdit1, 0, 1);
    grid->addWidget(labelFor(DateEdit2, QStringLiteral("To Date"), range), 1, 0);
    grid->addWidget(DateEdit2, 1, 1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(range);

    auto *form = new QGridLayout;
    cmbTemplate = new QComboBox(this);
    nameControl(cmbTemplate, "cmbTemplate", QString());
    cmbTemplate->setMinimumWidth(180);
    btnTemplates = new QPushButton(QStringLiteral("Templates..."), this);
    nameControl(btnTemplates, "btnTemplates", QStringLiteral("Templates..."));
    // Without auto-default, Enter goes to the default button, btnWrite, even while this one has
    // the focus.
    btnTemplates->setAutoDefault(false);
    form->addWidget(labelFor(cmbTemplate, QStringLiteral("Bank's layout (template)"), this), 0, 0);
    form->addWidget(cmbTemplate, 0, 1);
    form->addWidget(btnTemplates, 0, 2);
    form->setColumnStretch(1, 1);
    layout->addLayout(form);

    chkIncludeSent = new QCheckBox(QStringLiteral("Include checks sent in earlier files"), this);
    nameControl(chkIncludeSent, "chkIncludeSent", chkIncludeSent->text());
    layout->addWidget(chkIncludeSent);

    auto *hint = new QLabel(QStringLiteral("The file lists the printed checks and the voided ones of these check "
                                           "dates. Checks written to it are marked as sent."),
        this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addStretch();

    auto *buttons = new QHBoxLayout;
    btnWrite = new QPushButton(QStringLiteral("Write File..."), this);
    nameControl(btnWrite, "btnWrite", QStringLiteral("Write File..."));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    nameControl(btnClose, "btnClose", QStringLiteral("Close"));
    btnWrite->setDefault(true);
    btnClose->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(btnWrite);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    // Comes after the layout is set: fixSize puts its size constraint on the dialog's layout and
    // skips it when there is none.
    WindowTools::fixSize(this);

    connect(btnWrite, &QPushButton::clicked, this, &TPositivePayFrm::btnWriteClick);
    connect(btnTemplates, &QPushButton::clicked, this, &TPositivePayFrm::btnTemplatesClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    const QDate today = QDate::currentDate();
    // addMonths stops at the last day of a shorter month: on 31 March the range starts on 28 or 29
    // February.
    DateEdit1->setDate(today.addMonths(-1));
    DateEdit2->setDate(today);
    fillTemplates();
}

int TPositivePayFrm::run(QWidget *owner, TDataModule1 &dm)
{
    TPositivePayFrm frm(dm, owner);
    return frm.exec();
}

void TPositivePayFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    WindowTools::centreOnScreen(this);
}

void TPositivePayFrm::fillTemplates()
{
    // Read before clear(), which empties the current text. On the first filling it is empty, and
    // kDefaultTemplate is looked for instead.
    const QString chosen = cmbTemplate->currentText();
    QStringList names;
    try {
        names = m_dm.hasAccount() ? PositivePay::templateNames(m_dm.currentFile()) : QStringList();
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
    }
    // No names means that no account is open or that its templates could not be read; the window
    // then still offers the ready ones.
    if (names.isEmpty()) {
        for (const PositivePay::Template &t : PositivePay::readyTemplates())
            names << t.name;
    }
    cmbTemplate->clear();
    cmbTemplate->addItems(names);
    // findText gives -1 when the chosen template is no longer in the list; the first entry is
    // taken then.
    const int at = cmbTemplate->findText(chosen.isEmpty() ? PositivePay::kDefaultTemplate : chosen);
    cmbTemplate->setCurrentIndex(at >= 0 ? at : 0);
}

void TPositivePayFrm::btnTemplatesClick()
{
    TPayTemplatesFrm::run(this, m_dm);
    // Refilled however that window was left, since the account's templates may have changed in it.
    fillTemplates();
}

void TPositivePayFrm::btnWriteClick()
{
    if (!m_dm.hasAccount()) {
        Prompts::get().error(QStringLiteral("No account is open."));
        return;
    }
    PositivePay::Template t;
    try {
        // Looked up before the path is asked for, because the template's layout decides the
        // suffix.
        t = PositivePay::findTemplate(m_dm.currentFile(), cmbTemplate->currentText());
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
        return;
    }
    const QString suffix = t.layout == PositivePay::Layout::Fixed ? QStringLiteral(".txt") : QStringLiteral(".csv");
    // The C locale keeps the date the same in every language: on 5 March 2024 a delimited template
    // proposes PositivePay2024-03-05.csv in the work folder.
    const QString proposed = TDataModule1::GetWorkDir() + QStringLiteral("/PositivePay")
        + QLocale::c().toString(QDate::currentDate(), QStringLiteral("yyyy-MM-dd")) + suffix;
    const QString path = WindowTools::saveTarget(QStringLiteral("Positive Pay File"), proposed,
        QStringLiteral("Positive pay files (*.csv *.txt);;All files (*)"), suffix, m_dm.currentFile());
    // Empty after a cancelled dialog, a refused account file or a declined replacement. The user
    // already knows in each case, so no message follows.
    if (path.isEmpty())
        return;
    PositivePay::WriteResult r;
    try {
        r = PositivePay::writeFile(
            m_dm.currentFile(), t, DateEdit1->date(), DateEdit2->date(), chkIncludeSent->isChecked(), path);
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
        return;
    }
    // Also reached when no check fell in the range; resultText has the wording for both outcomes.
    Prompts::get().information(PositivePay::resultText(r, path), windowTitle());
}
