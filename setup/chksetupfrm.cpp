/*
 * Builds the check setup dialog, loads the account's settings into it and writes the edited values
 * back. The constructor creates and connects the controls first, loads the values next and fixes
 * the window's size last. Loading and saving pass through fill and values, which mirror each other
 * field by field, so a new setting needs a line in both. Typing a prefix, postfix or check number
 * redraws the sample MICR line at once, but nothing is stored until Update is pressed. A save that
 * fails with a QmError leaves the dialog open with what was typed.
 */
#include "setup/chksetupfrm.h"

#include "core/errors.h"
#include "core/prompts.h"
#include "core/weblinks.h"
#include "render/alignment.h"
#include "render/face/bankaccountfrm.h"
#include "render/face/helppicture.h"
#include "render/face/micrlabel.h"
#include "render/report.h"
#include "setup/checksetup.h"
#include "setup/runwindow.h"
#include "store/datamodule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kImagesHelp = QStringLiteral(
    "If you do not need these images, you can clear this text box with DELETE key. you can only use image "
    "file(.bmp,.jpg,.gif) for the logo and signature");
const QString kPayableToHelp = QStringLiteral(
    "This is the default payee name display on \"Pay To The Order Of\" line when you add a new check. For most "
    "customers, \u201cPayable to Name \u201d and \u201cPayee Name\u201d are the same.");
const QString kPayeeHelp = QStringLiteral(
    "This is the default payee name and address information that you can use for windows envelope. For most "
    "customers, \u201cPayable To Name\u201d and \u201cPayee Name\u201d are the same.");

// The opener sits inside the function so that it is set up on first use, whatever the order in
// which other statics start. Returning a reference lets setBankAccountHelp replace the same object
// that Image4Click reads.
TchkSetupFrm::HelpOpener &bankAccountHelp()
{
    static TchkSetupFrm::HelpOpener opener = &TfrmBankAccount::run;
    return opener;
}

// Gives a control its object name, repeated as the accessible description, and its caption as the
// accessible name. The control comes back with its own type, so it can be created, named and
// assigned in one expression.
template<class W> W *named(W *w, const QString &name, const QString &caption)
{
    w->setObjectName(name);
    w->setAccessibleDescription(name);
    w->setAccessibleName(caption);
    return w;
}

QLineEdit *edit(const QString &name, const QString &caption, QWidget *parent)
{
    return named(new QLineEdit(parent), name, caption);
}

QDoubleSpinBox *offsetBox(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = named(new QDoubleSpinBox(parent), name, caption);
    // Inches with a point, whatever the system's language.
    b->setLocale(QLocale::c());
    // The limits match those that CheckSetup::validate applies to an offset, so what this box
    // holds passes that check. The box also corrects what is loaded into it: a stored 120 appears
    // as 100 and a stored 0.126 as 0.13, and Update then saves the number shown.
    b->setRange(0, CheckSetup::OffsetMax);
    b->setSingleStep(0.01);
    b->setDecimals(2);
    return b;
}

// Once a label has a buddy, Qt reads a single ampersand in its text as a shortcut mark, so a
// caption that is to show one must double it.
QLabel *buddyLabel(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

} // namespace

// The order of the steps matters: FormCreate writes into the controls and relies on the connected
// signals, and the final size depends on the texts it loads.
TchkSetupFrm::TchkSetupFrm(TDataModule1 &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("chkSetupFrm"));
    setAccessibleDescription(objectName());
    setWindowTitle(QStringLiteral("Check Setup"));

    // Left without text or accessible name here; FormCreate sets both once it has the account's
    // name.
    m_header = named(new QLabel(this), QStringLiteral("lblTitle"), QString());
    QFont bold = m_header->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 3);
    m_header->setFont(bold);
    CheckBox1 = named(
        new QCheckBox(QStringLiteral("Use Blank Check Stock(uncheck it to use pre-print check sheet)"), this),
        QStringLiteral("CheckBox1"), QStringLiteral("Use Blank Check Stock(uncheck it to use pre-print check sheet)"));

    // Bank account format.
    auto *format = named(new QGroupBox(QStringLiteral("Default Bank Account Format:"), this),
        QStringLiteral("GroupBox1"), QStringLiteral("Default Bank Account Format:"));
    EdtBankAccountNoPre = edit(QStringLiteral("EdtBankAccountNoPre"), QStringLiteral("Account number prefix"), format);
    // The line edit cuts loaded text as well as typed text, so a stored prefix of 12 characters
    // would show its first 10. Prefix and postfix can therefore not exceed the lengths that
    // validate accepts.
    EdtBankAccountNoPre->setMaxLength(CheckSetup::PrefixMaxLength);
    EdtBankAccountNoPost
        = edit(QStringLiteral("EdtBankAccountNoPost"), QStringLiteral("Account number postfix"), format);
    EdtBankAccountNoPost->setMaxLength(CheckSetup::PostfixMaxLength);
    EdtBankAccountNoPost->setFixedWidth(48);
    EdtBankAccountNoPre->setFixedWidth(110);
    // Fixed digits standing between the two fields, where the account number goes; the account's
    // real number is not shown here.
    auto *sample = named(new MicrLabel(QStringLiteral("0123456789"), format), QStringLiteral("lblAccountSample"),
        QStringLiteral("0123456789"));
    auto *Image4 = new HelpPicture(QStringLiteral("Image4"), QStringLiteral("About the account number format"), format);
    auto *formatRow = new QHBoxLayout(format);
    formatRow->addWidget(buddyLabel(QStringLiteral("Bank Name"), EdtBankAccountNoPre, format));
    formatRow->addWidget(EdtBankAccountNoPre);
    formatRow->addWidget(sample);
    formatRow->addWidget(EdtBankAccountNoPost);
    formatRow->addWidget(Image4);
    formatRow->addStretch();

    // Which typed letter gives which MICR symbol.
    auto *legend = named(new QGroupBox(QStringLiteral("MICR Font Equivalent"), this), QStringLiteral("GroupBox2"),
        QStringLiteral("MICR Font Equivalent"));
    auto *legendRow = new QHBoxLayout(legend);
    // Each letter serves twice, as the plain caption and as the text of the MICR label beside it.
    // The labels' object names run from lblMicrA to lblMicrD.
    for (const QString &letter :
        { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D") }) {
        auto *l = new QLabel(letter + QStringLiteral(" ="), legend);
        // The header's font is borrowed for its weight only. It is 3 points larger than the
        // dialog's, so the size is put back below.
        l->setFont(bold);
        QFont f = l->font();
        f.setPointSize(font().pointSize());
        l->setFont(f);
        auto *symbol = named(new MicrLabel(letter, legend), QStringLiteral("lblMicr") + letter, letter);
        symbol->setPointSize(16);
        legendRow->addWidget(l);
        legendRow->addWidget(symbol);
        legendRow->addSpacing(14);
    }
    legendRow->addStretch();

    auto *previewBox
        = named(new QGroupBox(QStringLiteral("Preview"), this), QStringLiteral("GroupBox3"), QStringLiteral("Preview"));
    lblPreview = named(new MicrLabel(previewBox), QStringLiteral("lblPreview"), QStringLiteral("Preview"));
    lblPreview->setPointSize(14);
    // A longer prefix, postfix or check number typed later makes the line
    // smaller, never cut short while it can be read.
    lblPreview->setFitting(true);
    // From the full size of 14 points the line can come down by half before this floor stops it.
    lblPreview->setLeastPointSize(7);
    // A label leaves its background unpainted by default, so the yellow would not show without
    // this. The text colour is set along with it, because a dark desktop theme could otherwise put
    // light text on yellow.
    lblPreview->setAutoFillBackground(true);
    QPalette yellow = lblPreview->palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    yellow.setColor(QPalette::WindowText, Qt::black);
    lblPreview->setPalette(yellow);
    auto *previewRow = new QHBoxLayout(previewBox);
    previewRow->addWidget(lblPreview);
    previewRow->addStretch();

    auto *info = named(new QGroupBox(QStringLiteral("Check Information"), this), QStringLiteral("GroupBox4"),
        QStringLiteral("Check Information"));
    edtChekNo = edit(QStringLiteral("edtChekNo"), QStringLiteral("Default New Check#"), info);
    auto *infoRow = new QHBoxLayout(info);
    infoRow->addWidget(buddyLabel(QStringLiteral("Default New Check#"), edtChekNo, info));
    infoRow->addWidget(edtChekNo);

    auto *printing = named(new QGroupBox(QStringLiteral("Check Printing"), this), QStringLiteral("GroupBox5"),
        QStringLiteral("Check Printing"));
    fseoffL = offsetBox(QStringLiteral("fseoffL"), QStringLiteral("Offset Left"), printing);
    fseOffR = offsetBox(QStringLiteral("fseOffR"), QStringLiteral("Offset Right"), printing);
    fseOffUp = offsetBox(QStringLiteral("fseOffUp"), QStringLiteral("Offset Up"), printing);
    fseOffD = offsetBox(QStringLiteral("fseOffD"), QStringLiteral("Offset Down"), printing);
    ComboBox1 = named(new QComboBox(printing), QStringLiteral("ComboBox1"), QStringLiteral("Check Position"));
    // An editable box can show a stored position that is not in the list, and values reads it back
    // unchanged. In a fixed list, setCurrentText ignores a text it does not find, and the next
    // save would replace the stored one.
    ComboBox1->setEditable(true);
    ComboBox1->addItems({ QStringLiteral("Top"), QStringLiteral("3-per-page") });
    ComboBox1->setCurrentText(QStringLiteral("Top"));
    Button1 = named(new QPushButton(QStringLiteral("Print Check Alignment"), printing), QStringLiteral("Button1"),
        QStringLiteral("Print Check Alignment"));
    // Captions take columns 0 and 2, their fields columns 1 and 3; the alignment button spans the
    // last two in the row of the check position.
    auto *printGrid = new QGridLayout(printing);
    printGrid->addWidget(buddyLabel(QStringLiteral("Offset Left"), fseoffL, printing), 0, 0);
    printGrid->addWidget(fseoffL, 0, 1);
    printGrid->addWidget(buddyLabel(QStringLiteral("Offset Right"), fseOffR, printing), 0, 2);
    printGrid->addWidget(fseOffR, 0, 3);
    printGrid->addWidget(buddyLabel(QStringLiteral("Offset Up"), fseOffUp, printing), 1, 0);
    printGrid->addWidget(fseOffUp, 1, 1);
    printGrid->addWidget(buddyLabel(QStringLiteral("Offset Down"), fseOffD, printing), 1, 2);
    printGrid->addWidget(fseOffD, 1, 3);
    printGrid->addWidget(buddyLabel(QStringLiteral("Check Position"), ComboBox1, printing), 2, 0);
    printGrid->addWidget(ComboBox1, 2, 1);
    printGrid->addWidget(Button1, 2, 2, 1, 2);

    // Default payee.
    auto *payee = named(new QGroupBox(QStringLiteral("Default Payee Information"), this), QStringLiteral("GroupBox6"),
        QStringLiteral("Default Payee Information"));
    EdtPayableTo = edit(QStringLiteral("EdtPayableTo"), QStringLiteral("Payable to name:"), payee);
    EdtPayeeName = edit(QStringLiteral("EdtPayeeName"), QStringLiteral("Payee Name:"), payee);
    EdtPayeeAddr1 = edit(QStringLiteral("EdtPayeeAddr1"), QStringLiteral("Address Line1"), payee);
    EdtPayeeAddr2 = edit(QStringLiteral("EdtPayeeAddr2"), QStringLiteral("Address Line2"), payee);
    EdtPayeeAddr3 = edit(QStringLiteral("EdtPayeeAddr3"), QStringLiteral("Address Line3"), payee);
    auto *Image5 = new HelpPicture(QStringLiteral("Image5"), QStringLiteral("About the payable to name"), payee);
    auto *Image6 = new HelpPicture(QStringLiteral("Image6"), QStringLiteral("About the payee name"), payee);
    auto *payeeGrid = new QGridLayout(payee);
    // Each row keeps a caption, its field and its help button together, and the order here is the
    // order on screen. A null help button leaves the third column of that row empty.
    const struct
    {
        const char *caption;
        QLineEdit *edit;
        QWidget *help;
    } payeeRows[] = { { "Payable to name:", EdtPayableTo, Image5 }, { "Payee Name:", EdtPayeeName, Image6 },
        { "Address Line1", EdtPayeeAddr1, nullptr }, { "Address Line2", EdtPayeeAddr2, nullptr },
        { "Address Line3", EdtPayeeAddr3, nullptr } };
    int row = 0;
    for (const auto &r : payeeRows) {
        payeeGrid->addWidget(buddyLabel(QString::fromLatin1(r.caption), r.edit, payee), row, 0);
        payeeGrid->addWidget(r.edit, row, 1);
        if (r.help)
            payeeGrid->addWidget(r.help, row, 2);
        ++row;
    }

    // Pictures.
    auto *images
        = named(new QGroupBox(QStringLiteral("Images"), this), QStringLiteral("GroupBox7"), QStringLiteral("Images"));
    EdtSignPath = edit(QStringLiteral("EdtSignPath"), QStringLiteral("Signature Image Path:"), images);
    EdtLogoPath = edit(QStringLiteral("EdtLogoPath"), QStringLiteral("Logo Image Path:"), images);
    SpeedButton1 = named(
        new QToolButton(images), QStringLiteral("SpeedButton1"), QStringLiteral("Choose the signature picture"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton2
        = named(new QToolButton(images), QStringLiteral("SpeedButton2"), QStringLiteral("Choose the logo picture"));
    SpeedButton2->setText(QStringLiteral("..."));
    auto *Image2 = new HelpPicture(QStringLiteral("Image2"), QStringLiteral("About the signature picture"), images);
    auto *Image3 = new HelpPicture(QStringLiteral("Image3"), QStringLiteral("About the logo picture"), images);
    auto *imageGrid = new QGridLayout(images);
    // The caption spans all three columns and the path field goes on the row below, beside its two
    // buttons, so the caption takes no width from the path.
    imageGrid->addWidget(buddyLabel(QStringLiteral("Signature Image Path:"), EdtSignPath, images), 0, 0, 1, 3);
    imageGrid->addWidget(EdtSignPath, 1, 0);
    imageGrid->addWidget(SpeedButton1, 1, 1);
    imageGrid->addWidget(Image2, 1, 2);
    imageGrid->addWidget(buddyLabel(QStringLiteral("Logo Image Path:"), EdtLogoPath, images), 2, 0, 1, 3);
    imageGrid->addWidget(EdtLogoPath, 3, 0);
    imageGrid->addWidget(SpeedButton2, 3, 1);
    imageGrid->addWidget(Image3, 3, 2);

    BtnUpdate
        = named(new QPushButton(QStringLiteral("Update"), this), QStringLiteral("BtnUpdate"), QStringLiteral("Update"));
    BtnHelp = named(new QPushButton(QStringLiteral("Help"), this), QStringLiteral("BtnHelp"), QStringLiteral("Help"));
    // No default button: Enter in a field neither saves nor closes, as in the editor.
    for (QPushButton *b : { Button1, BtnUpdate, BtnHelp })
        b->setAutoDefault(false);

    // The inner layouts start without a parent and are taken over when they are added to an outer
    // one. The outermost is created on the dialog itself, which makes it the dialog's layout.
    auto *left = new QVBoxLayout;
    left->addWidget(format);
    left->addWidget(legend);
    left->addWidget(previewBox);
    left->addWidget(info);
    left->addWidget(printing);
    // Takes up the spare height, so that the groups stay together at the top when the other column
    // is taller.
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(payee);
    right->addWidget(images);
    right->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnUpdate);
    buttons->addWidget(BtnHelp);
    right->addLayout(buttons);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto *top = new QVBoxLayout(this);
    top->addWidget(m_header);
    top->addWidget(CheckBox1);
    top->addLayout(columns);

    // Unlike textEdited, textChanged also fires when the program sets a text, so loading the
    // values already redraws the sample line for each of the three fields that changes. Prefix and
    // postfix share one slot.
    connect(EdtBankAccountNoPre, &QLineEdit::textChanged, this, &TchkSetupFrm::EdtBankAccountNoPreChange);
    connect(EdtBankAccountNoPost, &QLineEdit::textChanged, this, &TchkSetupFrm::EdtBankAccountNoPreChange);
    connect(edtChekNo, &QLineEdit::textChanged, this, &TchkSetupFrm::edtChekNoChange);
    connect(SpeedButton1, &QToolButton::clicked, this, &TchkSetupFrm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TchkSetupFrm::SpeedButton2Click);
    // Both picture buttons lead to the same slot, since one help text covers the signature and the
    // logo.
    connect(Image2, &QToolButton::clicked, this, &TchkSetupFrm::Image2Click);
    connect(Image3, &QToolButton::clicked, this, &TchkSetupFrm::Image2Click);
    connect(Image4, &QToolButton::clicked, this, &TchkSetupFrm::Image4Click);
    connect(Image5, &QToolButton::clicked, this, &TchkSetupFrm::Image5Click);
    connect(Image6, &QToolButton::clicked, this, &TchkSetupFrm::Image6Click);
    connect(BtnUpdate, &QPushButton::clicked, this, &TchkSetupFrm::BtnUpdateClick);
    connect(BtnHelp, &QPushButton::clicked, this, &TchkSetupFrm::BtnHelpClick);
    connect(Button1, &QPushButton::clicked, this, &TchkSetupFrm::Button1Click);

    // Each call places its second control right after its first, so the calls form one chain and
    // must run from start to end. To insert a control, replace the link between its two neighbours
    // by two calls, one into it and one out of it.
    setTabOrder(CheckBox1, EdtBankAccountNoPre);
    setTabOrder(EdtBankAccountNoPre, EdtBankAccountNoPost);
    setTabOrder(EdtBankAccountNoPost, Image4);
    setTabOrder(Image4, edtChekNo);
    setTabOrder(edtChekNo, fseoffL);
    setTabOrder(fseoffL, fseOffR);
    setTabOrder(fseOffR, fseOffUp);
    setTabOrder(fseOffUp, fseOffD);
    setTabOrder(fseOffD, ComboBox1);
    setTabOrder(ComboBox1, Button1);
    setTabOrder(Button1, EdtPayableTo);
    setTabOrder(EdtPayableTo, Image5);
    setTabOrder(Image5, EdtPayeeName);
    setTabOrder(EdtPayeeName, Image6);
    setTabOrder(Image6, EdtPayeeAddr1);
    setTabOrder(EdtPayeeAddr1, EdtPayeeAddr2);
    setTabOrder(EdtPayeeAddr2, EdtPayeeAddr3);
    setTabOrder(EdtPayeeAddr3, EdtSignPath);
    setTabOrder(EdtSignPath, SpeedButton1);
    setTabOrder(SpeedButton1, Image2);
    setTabOrder(Image2, EdtLogoPath);
    setTabOrder(EdtLogoPath, SpeedButton2);
    setTabOrder(SpeedButton2, Image3);
    setTabOrder(Image3, BtnUpdate);
    setTabOrder(BtnUpdate, BtnHelp);

    // Room for a whole street address or picture path.
    for (QLineEdit *e :
        { EdtPayableTo, EdtPayeeName, EdtPayeeAddr1, EdtPayeeAddr2, EdtPayeeAddr3, EdtSignPath, EdtLogoPath })
        e->setMinimumWidth(220);

    // Loaded before the window is measured, so that a long account name in the header or a long
    // sample line gets its room.
    FormCreate();
    // The window is laid out for the line as it opens at full size.
    lblPreview->setMinimumWidth(lblPreview->sizeHint().width());
    // Called last, because the loaded texts and the minimum width above both count in the size
    // hint. The window cannot grow from here on, so a longer sample line has to shrink instead.
    setFixedSize(sizeHint());
}

int TchkSetupFrm::run(QWidget *owner, TDataModule1 &dm)
{
    return runSetupWindow<TchkSetupFrm>(owner, dm);
}

// The previous opener is copied out before it is overwritten, so that the caller can put it back.
// After an empty opener is set, the help button beside the account number does nothing.
TchkSetupFrm::HelpOpener TchkSetupFrm::setBankAccountHelp(HelpOpener opener)
{
    HelpOpener previous = bankAccountHelp();
    bankAccountHelp() = std::move(opener);
    return previous;
}

// Runs once, from the constructor. Nothing is caught here, so an error thrown while the settings
// are read ends the construction and no window appears.
void TchkSetupFrm::FormCreate()
{
    m_header->setText(QStringLiteral("Check Setup(") + m_dm.AccountName() + QStringLiteral(")"));
    m_header->setAccessibleName(m_header->text());
    // An empty result means that the account has no settings row yet, which is no error: the
    // window opens with the empty values, and the first Update creates the row.
    const std::optional<AccountSettings> stored = readAccountSettings(m_dm.currentFile());
    fill(stored ? *stored : CheckSetup::emptyValues());
    if (!stored)
        CheckBox1->setChecked(false);
    // Setting a text equal to the one already there emits no signal. For an account whose prefix,
    // postfix and check number are all empty, this call alone draws the sample line.
    refreshPreview();
}

// The controls may alter what they are given: the prefix and postfix are cut to their maximum
// length, and the offsets are brought into range and rounded to two decimals. Reading the values
// straight back can thus differ from v.
void TchkSetupFrm::fill(const AccountSettings &v)
{
    EdtBankAccountNoPre->setText(v.bankAccountNoPre);
    EdtBankAccountNoPost->setText(v.bankAccountNoPost);
    edtChekNo->setText(v.currentCheckNo);
    EdtSignPath->setText(v.signature);
    EdtLogoPath->setText(v.logo);
    EdtPayableTo->setText(v.payableTo);
    EdtPayeeName->setText(v.payeeName);
    EdtPayeeAddr1->setText(v.payeeAddr1);
    EdtPayeeAddr2->setText(v.payeeAddr2);
    EdtPayeeAddr3->setText(v.payeeAddr3);
    fseoffL->setValue(v.offsetLeft);
    fseOffR->setValue(v.offsetRight);
    fseOffUp->setValue(v.offsetUp);
    fseOffD->setValue(v.offsetDown);
    ComboBox1->setCurrentText(v.exField1);
    CheckBox1->setChecked(v.blankBankStock);
}

// Texts are taken exactly as typed, without trimming. Settings that have no control here keep the
// defaults of AccountSettings; that does no harm to the stored row, because CheckSetup::save
// writes only the columns this window edits.
AccountSettings TchkSetupFrm::values() const
{
    AccountSettings v;
    v.bankAccountNoPre = EdtBankAccountNoPre->text();
    v.bankAccountNoPost = EdtBankAccountNoPost->text();
    v.currentCheckNo = edtChekNo->text();
    v.signature = EdtSignPath->text();
    v.logo = EdtLogoPath->text();
    v.payableTo = EdtPayableTo->text();
    v.payeeName = EdtPayeeName->text();
    v.payeeAddr1 = EdtPayeeAddr1->text();
    v.payeeAddr2 = EdtPayeeAddr2->text();
    v.payeeAddr3 = EdtPayeeAddr3->text();
    v.offsetLeft = fseoffL->value();
    v.offsetRight = fseOffR->value();
    v.offsetUp = fseOffUp->value();
    v.offsetDown = fseOffD->value();
    v.exField1 = ComboBox1->currentText();
    v.blankBankStock = CheckBox1->isChecked();
    return v;
}

// Works from the three fields as they stand, saved or not. The accessible name is read back from
// the label, so it has to be set after the new text.
void TchkSetupFrm::refreshPreview()
{
    lblPreview->setMicrText(
        CheckSetup::micrPreview(edtChekNo->text(), EdtBankAccountNoPre->text(), EdtBankAccountNoPost->text()));
    lblPreview->setAccessibleName(QStringLiteral("Preview: ") + lblPreview->text());
}

void TchkSetupFrm::EdtBankAccountNoPreChange()
{
    refreshPreview();
}

void TchkSetupFrm::edtChekNoChange()
{
    refreshPreview();
}

void TchkSetupFrm::SpeedButton1Click()
{
    const QString file = Prompts::get().openFileName(QStringLiteral("Signature Image Path:"), QString(), QString());
    // An empty name means that no file was chosen, and the path already in the field stays. A
    // chosen path is only shown here and reaches the settings with Update.
    if (!file.isEmpty())
        EdtSignPath->setText(file);
}

void TchkSetupFrm::SpeedButton2Click()
{
    const QString file = Prompts::get().openFileName(QStringLiteral("Logo Image Path:"), QString(), QString());
    // As with the signature, choosing nothing never clears the field; the user empties it by
    // deleting the text.
    if (!file.isEmpty())
        EdtLogoPath->setText(file);
}

// Answers for both picture buttons, Image2 and Image3.
void TchkSetupFrm::Image2Click()
{
    Prompts::get().information(kImagesHelp);
}

void TchkSetupFrm::Image4Click()
{
    // The opener can be replaced or emptied through setBankAccountHelp, so it is tested before
    // each call. It receives this dialog as its argument.
    if (bankAccountHelp())
        bankAccountHelp()(this);
}

void TchkSetupFrm::Image5Click()
{
    Prompts::get().information(kPayableToHelp);
}

void TchkSetupFrm::Image6Click()
{
    Prompts::get().information(kPayeeHelp);
}

void TchkSetupFrm::BtnUpdateClick()
{
    try {
        // The file is asked for again at this moment rather than remembered from loading. The
        // values are read from the controls here too, so the save takes exactly what is on the
        // screen.
        CheckSetup::save(m_dm.currentFile(), values());
    } catch (const QmError &e) {
        // The typed values stay on the screen, so that nothing is lost.
        Prompts::get().error(e.message());
        // Leaving here skips both the success message and accept, so the dialog stays open for
        // another try.
        return;
    }
    Prompts::get().information(QStringLiteral("Database updated."));
    // Closes the dialog with the accepted result, after the message has been given.
    accept();
}

void TchkSetupFrm::BtnHelpClick()
{
    WebLinks::open(WebLinks::Page::Help);
}

// Shows the alignment page in whatever presenter is installed, and the setup window stays open
// afterwards. Without a presenter ShowReport throws a QmError, which ends in the error box.
void TchkSetupFrm::Button1Click()
{
    try {
        Report report;
        // Receives nothing but the report, so offsets and a check position typed in this window
        // are not passed to it.
        BuildAlignmentPage(report);
        PreviewOptions options;
        // Only the title is set. With composeFor left empty the page is printed as shown, and with
        // accepted left empty nobody is told of the print job.
        options.title = QStringLiteral("Print Check Alignment");
        report.ShowReport(options);
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
    }
}
