/*
 * Leads the user from a delimited file to drafts in the open account: open the file, map its
 * columns, test, import. Opening a file fills every mapping box with the captions of its first
 * line; testing and importing both read the boxes afresh into an ImportMapping and run a new
 * CheckImporter with it. Buttons are enabled step by step, so a file must be opened before a test,
 * and a test must find good rows before the import or the saving of the mapping is offered. One
 * box index, the position in mappingBoxes, ties together m_boxes, ImportMapping and the layout.
 */
#include "exchange/importcheckfrm.h"

#include "core/errors.h"
#include "core/prompts.h"
#include "exchange/checkimport.h"
#include "exchange/csvsplit.h"
#include "exchange/formcontrols.h"
#include "exchange/inputmappingfrm.h"
#include "store/datamodule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// This is entry 0 of each mapping box, so file column n always stands at entry n + 1. It also
// heads the list of saved mappings.
const QString kNoSelection = QStringLiteral("No Selection");

// Where each box stands in the two columns of the mapping group: the
// check's own fields on the left, the payer and the bank on the right.
const char *const kLeftColumn[] = { "cmbPayableTo", "cmbPayeeName", "cmbPayeeAddress1", "cmbPayeeAddress2",
    "cmbPayeeAddress3", "cmbAmount", "cmbCheckNO", "cmbCheckDate", "cmbMemo", "cmbNote1", "cmbNote2" };
const char *const kRightColumn[]
    = { "cmbPayerName", "cmbPayerAddress1", "cmbPayerAddress2", "cmbPayerAddress3", "cmbBankName", "cmbBankInfo1",
          "cmbBankInfo2", "cmbBankInfo3", "cmbRoutNumber", "cmbBankAccount", "cmbTransitCode" };

// Finds a box by its object name and returns its index in mappingBoxes, or -1 when there is none.
// The layout code uses the result unchecked, so every name in the two column tables must exist in
// mappingBoxes.
int boxByName(const char *objectName)
{
    const QList<MappingBox> &boxes = mappingBoxes();
    for (int i = 0; i < boxes.size(); ++i) {
        if (qstrcmp(boxes.at(i).objectName, objectName) == 0)
            return i;
    }
    return -1;
}

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    return new QLabel(text, parent);
}
} // namespace

TImportCheckFrm::TImportCheckFrm(TDataModule1 &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("ImportCheckFrm"));
    setAccessibleDescription(objectName());
    setWindowTitle(QStringLiteral("Import Checks"));

    auto *outer = new QVBoxLayout(this);
    auto *main = new QGroupBox(QStringLiteral("Import general check files"), this);
    outer->addWidget(main);
    auto *layout = new QVBoxLayout(main);

    // Step 1: the file.
    auto *step1 = new QHBoxLayout;
    EdtFile = new QLineEdit(main);
    nameControl(EdtFile, "EdtFile", QStringLiteral("File"));
    // The path shown is set only by openFile, together with m_file, so the two stay in step.
    EdtFile->setReadOnly(true);
    Button4 = new QPushButton(QStringLiteral("Open file"), main);
    nameControl(Button4, "Button4", Button4->text());
    step1->addWidget(plainLabel(QStringLiteral("Step1:"), main));
    step1->addWidget(EdtFile, 1);
    step1->addWidget(Button4);
    layout->addLayout(step1);

    // Step 2: how the file is read, and the mapping.
    auto *step2 = new QHBoxLayout;
    step2->addWidget(plainLabel(QStringLiteral("Step2:"), main));
    step2->addWidget(plainLabel(QStringLiteral("Settings and map colum."), main));
    step2->addWidget(plainLabel(QStringLiteral("(* is required field.)"), main));
    step2->addStretch();
    layout->addLayout(step2);

    auto *settings = new QHBoxLayout;
    CheckBox1 = new QCheckBox(QStringLiteral("First Line Header"), main);
    nameControl(CheckBox1, "CheckBox1", CheckBox1->text());
    CheckBox1->setChecked(true);
    settings->addWidget(CheckBox1);
    settings->addSpacing(16);
    cmbDelimiter = new QComboBox(main);
    nameControl(cmbDelimiter, "cmbDelimiter", QString());
    cmbDelimiter->setEditable(true);
    // The box is editable: delimiterFromText takes the first character of any other text, turns
    // {tab} into a tab and an empty box into a comma.
    cmbDelimiter->addItems({ QStringLiteral(","), QStringLiteral("|"), QStringLiteral("{tab}") });
    cmbDelimiter->setCurrentIndex(0);
    settings->addWidget(labelFor(cmbDelimiter, QStringLiteral("Delimiter:"), main));
    settings->addWidget(cmbDelimiter);
    settings->addSpacing(16);
    ComboBox2 = new QComboBox(main);
    nameControl(ComboBox2, "ComboBox2", QString());
    ComboBox2->addItems({ QStringLiteral("\""), QStringLiteral("'") });
    ComboBox2->setCurrentIndex(0);
    settings->addWidget(labelFor(ComboBox2, QStringLiteral("Text Qualitier:"), main));
    settings->addWidget(ComboBox2);
    settings->addSpacing(16);
    SpinEdit1 = new QSpinBox(main);
    nameControl(SpinEdit1, "SpinEdit1", QString());
    SpinEdit1->setRange(2, 100);
    SpinEdit1->setValue(2);
    settings->addWidget(labelFor(SpinEdit1, QStringLiteral("Start From Line:"), main));
    settings->addWidget(SpinEdit1);
    settings->addStretch();
    layout->addLayout(settings);

    GroupBox3 = new QGroupBox(QStringLiteral("colums"), main);
    nameControl(GroupBox3, "GroupBox3", GroupBox3->title());
    auto *grid = new QGridLayout(GroupBox3);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(6, 1);
    grid->setColumnMinimumWidth(3, 24);
    // Must be sized before place runs, since addMappingBox stores each box by index rather than
    // appending it. Each entry of mappingBoxes needs its name in one of the two column tables;
    // otherwise its slot stays null and LoadFieldInfo would dereference it.
    m_boxes.resize(mappingBoxes().size());
    // Lays out one table of names from the given grid column on: caption there, an optional help
    // button one further, the box two further. The left table thus fills grid columns 0 to 2 and
    // the right one 4 to 6, with column 3 as the gap between them.
    const auto place = [&](const char *const *names, int count, int column) {
        for (int row = 0; row < count; ++row) {
            const int index = boxByName(names[row]);
            QComboBox *box = addMappingBox(index);
            grid->addWidget(
                labelFor(box, QString::fromLatin1(mappingBoxes().at(index).caption), GroupBox3), row, column);
            grid->addWidget(box, row, column + 2);
            // Only these two boxes get a help button, since their meanings are easily confused;
            // the middle grid cell stays empty for the others.
            if (index == boxByName("cmbPayableTo") || index == boxByName("cmbPayeeName")) {
                auto *info = new QToolButton(GroupBox3);
                info->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
                info->setAutoRaise(true);
                info->setIconSize(QSize(14, 14));
                if (index == boxByName("cmbPayableTo")) {
                    Image3 = info;
                    nameControl(info, "Image3", QStringLiteral("About Check Payable to Name"));
                    connect(info, &QToolButton::clicked, this, &TImportCheckFrm::Image3Click);
                } else {
                    Image4 = info;
                    nameControl(info, "Image4", QStringLiteral("About Payee Name"));
                    connect(info, &QToolButton::clicked, this, &TImportCheckFrm::Image4Click);
                }
                grid->addWidget(info, row, column + 1);
                // Tab goes as the eye does: caption, its help, then the box.
                setTabOrder(info, box);
            }
        }
    };
    place(kLeftColumn, int(std::size(kLeftColumn)), 0);
    place(kRightColumn, int(std::size(kRightColumn)), 4);
    layout->addWidget(GroupBox3, 1);

    // Steps 3 and 4: test, then import.
    auto *steps = new QHBoxLayout;
    Button5 = new QPushButton(QStringLiteral("Test Data"), main);
    nameControl(Button5, "Button5", Button5->text());
    steps->addWidget(plainLabel(QStringLiteral("Step3:"), main));
    steps->addWidget(plainLabel(QStringLiteral("Test Parse data:"), main));
    steps->addWidget(Button5);
    steps->addSpacing(40);
    Button6 = new QPushButton(QStringLiteral("Import"), main);
    nameControl(Button6, "Button6", Button6->text());
    steps->addWidget(plainLabel(QStringLiteral("Step4:"), main));
    steps->addWidget(plainLabel(QStringLiteral("Import"), main));
    steps->addWidget(Button6);
    steps->addStretch();
    cmbSavedMapping = new QComboBox(main);
    nameControl(cmbSavedMapping, "cmbSavedMapping", QString());
    cmbSavedMapping->setEditable(true);
    cmbSavedMapping->setMinimumWidth(180);
    steps->addWidget(labelFor(cmbSavedMapping, QStringLiteral("Load Saved Mapping:"), main));
    steps->addWidget(cmbSavedMapping);
    layout->addLayout(steps);

    auto *bottom = new QHBoxLayout;
    btnSaveMap = new QPushButton(QStringLiteral("Save Mapping"), this);
    nameControl(btnSaveMap, "btnSaveMap", btnSaveMap->text());
    Button7 = new QPushButton(QStringLiteral("Close"), this);
    nameControl(Button7, "Button7", Button7->text());
    bottom->addWidget(btnSaveMap);
    bottom->addStretch();
    bottom->addWidget(Button7);
    outer->addLayout(bottom);

    // Push buttons in a QDialog are auto-default, so Enter in one of the fields would otherwise
    // press one of them.
    for (QPushButton *b : { Button4, Button5, Button6, btnSaveMap, Button7 })
        b->setAutoDefault(false);
    // openFile enables the test and the saved mappings; a test that finds good rows enables the
    // import and the saving.
    Button5->setEnabled(false);
    Button6->setEnabled(false);
    btnSaveMap->setEnabled(false);
    cmbSavedMapping->setEnabled(false);

    connect(Button4, &QPushButton::clicked, this, &TImportCheckFrm::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TImportCheckFrm::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TImportCheckFrm::Button6Click);
    connect(btnSaveMap, &QPushButton::clicked, this, &TImportCheckFrm::btnSaveMapClick);
    connect(Button7, &QPushButton::clicked, this, &QDialog::reject);

    resize(810, 563);
    // The first step is opening a file; the file box only shows it.
    Button4->setFocus();
    FormCreate();
    // Connected only after FormCreate, because filling the list changes its text and would
    // otherwise try to load a mapping before any file is open.
    connect(cmbSavedMapping, &QComboBox::currentTextChanged, this, &TImportCheckFrm::cmbSavedMappingChange);
}

int TImportCheckFrm::run(QWidget *owner, TDataModule1 &dm)
{
    // Nothing here accepts the dialog, so the result does not tell whether drafts were imported.
    TImportCheckFrm frm(dm, owner);
    return frm.exec();
}

// Creates the box for one entry of mappingBoxes and stores it under that same index. Boxes are
// created in layout order, which may differ from the index order, so callers must not rely on the
// order of creation.
QComboBox *TImportCheckFrm::addMappingBox(int index)
{
    const MappingBox &b = mappingBoxes().at(index);
    auto *box = new QComboBox(GroupBox3);
    nameControl(box, b.objectName, QString());
    box->addItem(kNoSelection);
    // Stays disabled until LoadFieldInfo has captions to offer.
    box->setEnabled(false);
    box->setMinimumWidth(150);
    // Keeps long captions from widening the box and with it the window.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_boxes[index] = box;
    return box;
}

// Runs the step at once and shows a QmError as a message instead of letting it leave the slot.
// Whatever the step changed before it threw stays changed, so steps should do what can fail first.
// Other exceptions pass through.
template<typename Step> void TImportCheckFrm::guarded(Step step)
{
    try {
        step();
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
    }
}

void TImportCheckFrm::FormCreate()
{
    cmbSavedMapping->clear();
    cmbSavedMapping->addItem(kNoSelection);
    // Saved mappings are kept per account file; without an account the list holds only the first
    // entry.
    if (m_dm.hasAccount())
        cmbSavedMapping->addItems(ImportStore::savedMappingNames(m_dm.currentFile()));
    cmbSavedMapping->setCurrentIndex(0);
}

void TImportCheckFrm::Button4Click()
{
    const QString path = Prompts::get().openFileName(QStringLiteral("Select file"), TDataModule1::GetWorkDir(),
        QStringLiteral("CSV/TXT Format(*.csv;*.txt) (*.csv *.txt)"));
    // Without a choice, the file opened before, its captions and its mapping all stay.
    if (path.isEmpty())
        return;
    guarded([&] { openFile(path); });
}

void TImportCheckFrm::openFile(const QString &path)
{
    // Read the captions first: a file that cannot be read changes nothing.
    FileLineSource source(path);
    QString first;
    // The result is not needed: for an empty file the line stays empty and splits into no
    // captions, so the boxes offer only "No Selection".
    source.readLine(first);
    m_file = path;
    EdtFile->setText(path);
    QStringList captions;
    // The line "Name,Amount," with a comma as delimiter gives three captions, the last one empty,
    // so columns without a caption can still be mapped.
    SplitStringCSV({ first }, 0, delimiterFromText(cmbDelimiter->currentText()), captions);
    m_captions = captions;
    LoadFieldInfo();
    Button5->setEnabled(true);
    cmbSavedMapping->setEnabled(true);
}

// Refills every box with the current captions and drops earlier choices, because a choice is a
// position and could mean another column in the new file.
void TImportCheckFrm::LoadFieldInfo()
{
    for (QComboBox *box : std::as_const(m_boxes)) {
        box->setEnabled(true);
        box->clear();
        box->addItem(kNoSelection);
        box->addItems(m_captions);
        box->setCurrentIndex(0);
    }
}

ImportMapping TImportCheckFrm::mapping() const
{
    ImportMapping m;
    // Entry 0 gives -1, meaning not mapped; entry 3 gives file column 2, the third one. A box with
    // no current entry gives -2, which setPosition also stores as -1.
    for (int i = 0; i < m_boxes.size(); ++i)
        m.setPosition(i, m_boxes.at(i)->currentIndex() - 1);
    return m;
}

// Builds an importer from what the controls show at this moment, so the import uses the present
// settings and not those of the last test. A missing required box ends the call with its message
// before any importer exists. The importer lives only for this one call, so work must not keep a
// reference to it.
template<typename Work> void TImportCheckFrm::withImporter(Work work)
{
    const ImportMapping m = mapping();
    const QString missing = m.missingRequired();
    if (!missing.isEmpty()) {
        Prompts::get().information(missing);
        return;
    }
    guarded([&] {
        CheckImporter importer(m, delimiterFromText(cmbDelimiter->currentText()), SpinEdit1->value(), m_captions);
        work(importer);
    });
}

void TImportCheckFrm::Button5Click()
{
    withImporter([this](CheckImporter &importer) {
        // A test also works without an open account; the importer then gets an empty account file
        // name.
        const ImportFindings found = importer.test(m_file, m_dm.hasAccount() ? m_dm.currentFile() : QString());
        // Set both ways, so a later test without good rows disables the import and the saving
        // again.
        Button6->setEnabled(found.counts.good > 0);
        btnSaveMap->setEnabled(found.counts.good > 0);
        Prompts::get().information(resultWithFindings(testResultText(found.counts), found));
    });
}

void TImportCheckFrm::Button6Click()
{
    withImporter([this](CheckImporter &importer) {
        // The importer calls back with its findings when it needs the user's decision on
        // duplicates, and the answer decides whether it goes on.
        const ImportFindings found = importer.import(m_file, m_dm, [](const ImportFindings &f) {
            return Prompts::get().confirm(QStringLiteral("Import Checks"), duplicatesQuestion(f));
        });
        // A stopped import is reported first and as an error, so the success text below can't
        // appear for it.
        if (found.stopped()) {
            Prompts::get().error(importStoppedText(found));
            return;
        }
        // Otherwise the user chose not to import rows that match drafts of the account.
        if (found.written)
            Prompts::get().information(resultWithFindings(importResultText(found.counts), found));
    });
}

// Runs on every change of the text, typing included, as the box is editable. The rows are loaded
// and converted before any box is touched, so a failed load leaves the present choices alone.
void TImportCheckFrm::cmbSavedMappingChange()
{
    if (!m_dm.hasAccount())
        return;
    guarded([&] {
        const QList<SavedMappingRow> rows
            = ImportStore::loadMapping(m_dm.currentFile(), cmbSavedMapping->currentText());
        // The caption count limits the positions to entries the boxes have: with three captions, a
        // saved position 4 becomes -1 and the box goes back to "No Selection".
        const ImportMapping m = ImportMapping::fromSaved(rows, int(m_captions.size()));
        for (int i = 0; i < m_boxes.size(); ++i)
            m_boxes.at(i)->setCurrentIndex(m.position(i) + 1);
    });
}

void TImportCheckFrm::btnSaveMapClick()
{
    QString name = QFileInfo(m_file).fileName();
    // Cuts at the first dot, not the last, to propose a name: "checks.may.csv" becomes "checks". A
    // name without a dot is kept whole.
    const int dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    TfrmInputMapping dialog(m_dm.currentFile(), mapping().toSaved(m_captions), name, this);
    dialog.exec();
}

void TImportCheckFrm::Image3Click()
{
    // The escapes are curly quotation marks; written this way they do not depend on the encoding
    // in which the source is read.
    Prompts::get().information(QStringLiteral(
        "This is the default payee name display on \"Pay To The Order Of\" line on check. For most customers, "
        "\u201cPayable to Name \u201d and \u201cPayee Name\u201d are the same."));
}

void TImportCheckFrm::Image4Click()
{
    Prompts::get().information(QStringLiteral(
        "This is the default payee name and address information that you can use for windows envelope. For most "
        "customers, \u201cPayable To Name\u201d and \u201cPayee Name\u201d are the same."));
}
