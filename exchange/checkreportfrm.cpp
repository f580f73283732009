/*
 * Builds the dialog that lists drafts by date range, payer and category, and opens a preview of
 * the same list for printing. The constructor lays out the controls, then runs the first query and
 * fills the category box. After that, the Display button, the issued checks box and the Print
 * button each turn the controls into a ReportFilter with filter() and pass it to runQuery(), which
 * replaces the model's lines. Print then composes its report from those lines, so grid and page
 * show the same rows.
 */
#include "exchange/checkreportfrm.h"

#include "core/errors.h"
#include "core/prompts.h"
#include "exchange/formcontrols.h"
#include "store/categories.h"
#include "store/datamodule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TcheckReportFrm::TcheckReportFrm(TDataModule1 &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_model(new CheckReportModel(this))
{
    setObjectName(QStringLiteral("checkReportFrm"));
    setAccessibleDescription(objectName());
    setWindowTitle(QStringLiteral("Check Report "));

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *selects = new QGroupBox(QStringLiteral("Selects"), this);
    auto *grid = new QGridLayout(selects);
    DateEdit1 = dateEdit("DateEdit1", selects);
    DateEdit2 = dateEdit("DateEdit2", selects);
    EditName = new QLineEdit(selects);
    nameControl(EditName, "EditName", QString());
    ComboBox1 = new QComboBox(selects);
    nameControl(ComboBox1, "ComboBox1", QString());
    ComboBox1->setMinimumWidth(140);
    grid->addWidget(labelFor(DateEdit1, QStringLiteral("From"), selects), 0, 0);
    grid->addWidget(DateEdit1, 0, 1);
    grid->addWidget(labelFor(DateEdit2, QStringLiteral("To"), selects), 0, 2);
    grid->addWidget(DateEdit2, 0, 3);
    grid->addWidget(labelFor(EditName, QStringLiteral("Search by payer"), selects), 1, 0);
    grid->addWidget(EditName, 1, 1);
    grid->addWidget(labelFor(ComboBox1, QStringLiteral("Category"), selects), 1, 2);
    grid->addWidget(ComboBox1, 1, 3);
    chkIssued = new QCheckBox(QStringLiteral("Issued checks only (printed and voided)"), selects);
    nameControl(chkIssued, "chkIssued", chkIssued->text());
    grid->addWidget(chkIssued, 2, 0, 1, 4);
    top->addWidget(selects, 1);

    auto *buttons = new QVBoxLayout;
    btnDisplay = new QPushButton(QStringLiteral("Display"), this);
    nameControl(btnDisplay, "btnDisplay", btnDisplay->text());
    btnPrint = new QPushButton(QStringLiteral("Print"), this);
    nameControl(btnPrint, "btnPrint", btnPrint->text());
    // Return in the payer field presses Display. Print gives up its auto-default, as it would
    // otherwise become the default button on taking the focus.
    btnDisplay->setDefault(true);
    btnPrint->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(btnDisplay);
    buttons->addWidget(btnPrint);
    top->addLayout(buttons);
    layout->addLayout(top);

    DBGrid1 = new QTableView(this);
    nameControl(DBGrid1, "DBGrid1", QStringLiteral("Checks"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setModel(m_model);
    layout->addWidget(DBGrid1, 1);

    connect(btnDisplay, &QPushButton::clicked, this, &TcheckReportFrm::btnDisplayClick);
    connect(btnPrint, &QPushButton::clicked, this, &TcheckReportFrm::btnPrintClick);
    // The list follows the choice at once.
    connect(chkIssued, &QCheckBox::toggled, this, &TcheckReportFrm::btnDisplayClick);

    resize(732, 449);
    // Both calls use the controls made above, and the column widths need the model in place, so
    // they come last.
    FormCreate();
    FormShow();
}

int TcheckReportFrm::run(QWidget *owner, TDataModule1 &dm)
{
    TcheckReportFrm frm(dm, owner);
    return frm.exec();
}

void TcheckReportFrm::FormCreate()
{
    // addMonths keeps to the end of a shorter month: on 31 March the range starts on the last day
    // of February.
    const QDate today = QDate::currentDate();
    DateEdit1->setDate(today.addMonths(-1));
    DateEdit2->setDate(today);
    // The category box is still empty here, so filter() would read its current index as -1. The
    // first query therefore sets only the dates.
    ReportFilter dates;
    dates.from = DateEdit1->date();
    dates.to = DateEdit2->date();
    runQuery(dates);
    const int widths[] = { 60, 100, 160, 90, 180 };
    for (int c = 0; c < 5; ++c)
        DBGrid1->setColumnWidth(c, widths[c]);
}

void TcheckReportFrm::FormShow()
{
    ComboBox1->clear();
    ComboBox1->addItem(QStringLiteral("All"));
    // Without an account, or when the categories cannot be read, the box holds just "All" and the
    // dialog stays usable.
    if (m_dm.hasAccount()) {
        try {
            for (const Category &c : Categories::list(m_dm.currentFile()))
                ComboBox1->addItem(c.text);
        } catch (const QmError &e) {
            Prompts::get().error(e.message());
        }
    }
    ComboBox1->setCurrentIndex(0);
}

ReportFilter TcheckReportFrm::filter() const
{
    ReportFilter f;
    f.from = DateEdit1->date();
    f.to = DateEdit2->date();
    f.payer = EditName->text();
    // The category number is the entry's position, with "All" at 0: the third entry gives 2.
    // Sorting the box or adding entries elsewhere would change which category is asked for.
    f.category = ComboBox1->currentText() == QLatin1String("All") ? 0 : ComboBox1->currentIndex();
    f.issued = chkIssued->isChecked();
    return f;
}

bool TcheckReportFrm::runQuery(const ReportFilter &filter)
{
    try {
        // Thrown inside the try, so that a missing account ends like a failed load: message shown,
        // grid emptied, false returned.
        if (!m_dm.hasAccount())
            throw DbError(QStringLiteral("No account is open."));
        m_model->setLines(loadCheckReport(m_dm.currentFile(), filter), filter.issued);
        return true;
    } catch (const QmError &e) {
        // Rows of an earlier query must not stay under selections they do not match.
        m_model->setLines({});
        Prompts::get().error(e.message());
        return false;
    }
}

void TcheckReportFrm::btnDisplayClick()
{
    runQuery(filter());
}

void TcheckReportFrm::btnPrintClick()
{
    // Queries again, since the selections may have changed after the last Display. On failure
    // runQuery has already told the user.
    if (!runQuery(filter()))
        return;
    CheckReportHeading heading;
    heading.fromText = DateEdit1->text();
    heading.toText = DateEdit2->text();
    heading.categoryText = ComboBox1->currentText();
    heading.issued = chkIssued->isChecked();
    BuildCheckReport(m_report, heading, m_model->lines());
    PreviewOptions options;
    // The window title ends in a blank, which the preview's title drops.
    options.title = windowTitle().trimmed();
    options.showHelp = false;
    try {
        m_report.ShowReport(options);
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
    }
}
