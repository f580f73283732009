/*
 * Runs the modal check editor. The constructor builds the widgets and sets the start values; the
 * first show event fills the lists and the account defaults, and in modes 1 and 2 lays the stored
 * draft over them. The five fields that form the MICR line share one handler, which rebuilds that
 * line and both warnings on each change. Keys typed into the amount box are tested before the box
 * gets them, and leaving it settles the text and updates the words. Saving collects the fields
 * into a Draft, has it checked, adds the dates and passes it to DraftStore.
 */
#include "register/newmiscfrm.h"

#include "core/errors.h"
#include "core/formats.h"
#include "core/prompts.h"
#include "fonts/micrfont.h"
#include "register/amountrules.h"
#include "register/categoryfrm.h"
#include "register/draftrules.h"
#include "register/micrhints.h"
#include "render/checkprint.h"
#include "render/face/bankaccountfrm.h"
#include "render/face/fittinglabel.h"
#include "render/face/helppicture.h"
#include "render/face/micrlabel.h"
#include "render/words.h"
#include "store/accountsettings.h"
#include "store/addressbooks.h"
#include "store/categories.h"
#include "store/datamodule.h"
#include "store/draftstore.h"
#include "store/helpers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace {

const QColor kMoneyGreen(0xc0, 0xdc, 0xc0);

// Errors of a handler stop that handler and reach the error box.
template<class F> void guarded(F &&f)
{
    // Only QmError is caught; other exceptions pass on to the caller. Whatever the handler changed
    // before the throw stays changed.
    try {
        f();
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
    }
}

// A date picker that takes its date from the calendar only.
class PickedDateEdit : public QDateEdit
{
public:
    explicit PickedDateEdit(QWidget *parent)
        : QDateEdit(parent)
    {
        setCalendarPopup(true);
        setDisplayFormat(Formats::ShortDateFormat);
        // Read-only is set on the inner line edit, not on the date edit itself, which would then
        // refuse to open the calendar too.
        lineEdit()->setReadOnly(true);
    }
};

// The object name is also the key by which BtnSaveClick finds the field a problem refers to, so a
// control renamed here must be renamed where DraftRules names it.
void describe(QWidget *w, const char *name, const QString &accessibleName)
{
    w->setObjectName(QLatin1String(name));
    w->setAccessibleDescription(QLatin1String(name));
    w->setAccessibleName(accessibleName);
}

QLineEdit *lineEdit(
    QWidget *parent, const char *name, const QString &accessibleName, const QRect &geometry, int maxLength = 0)
{
    auto *e = new QLineEdit(parent);
    describe(e, name, accessibleName);
    e->setGeometry(geometry);
    // Zero keeps Qt's own limit; passing it on to setMaxLength would let nothing be typed.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QComboBox *editableCombo(QWidget *parent, const char *name, const QString &accessibleName, const QRect &geometry)
{
    auto *c = new QComboBox(parent);
    describe(c, name, accessibleName);
    c->setEditable(true);
    // The books grow on Save, not by typing into the list.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setGeometry(geometry);
    return c;
}

// A caption beside a control; a required field carries a red "*".
QLabel *caption(QWidget *parent, const QString &text, const QRect &geometry, QWidget *buddy, bool required = false)
{
    auto *l = new QLabel(parent);
    // Only the required form is rich text, so only there is the caption escaped. The accessible
    // name below takes the bare text, without markup or asterisk.
    l->setText(required ? text.toHtmlEscaped() + QStringLiteral(" <span style=\"color:#b00000\">*</span>") : text);
    l->setGeometry(geometry);
    l->setAccessibleName(text);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

// The text argument is the plain name for screen readers, and shown is the button's face with its
// mnemonic, such as "Save" and "&Save".
QPushButton *button(QWidget *parent, const char *name, const QString &text, const QString &shown, const QRect &geometry)
{
    auto *b = new QPushButton(shown, parent);
    describe(b, name, text);
    b->setGeometry(geometry);
    // Enter in a field must not save by accident.
    b->setAutoDefault(false);
    return b;
}

// A warning shortened to its label when it is long; the whole text stays in
// the tooltip and for screen readers.
void showHint(QLabel *label, const QString &text)
{
    // The text is cut to the label's present width and font, so both must be set before the first
    // call. An empty text clears the label, the tooltip and the accessible name together.
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, label->width()));
    label->setToolTip(text);
    label->setAccessibleName(text);
}

// The MICR font's line box is far taller than its glyphs, so the line is
// placed by the ink of a full-height digit.
void centreMicrInk(QLineEdit *edit)
{
    // Must run after the font is set, since the shift comes from its metrics. With ascent 20,
    // descent 4 and a digit 10 high, the shift is (10 + 4 - 20) / 2 = -3, which moves the line up
    // three pixels. The opposite bottom margin keeps the text area's height unchanged.
    const QFontMetricsF fm(edit->font());
    const qreal ink = -fm.boundingRect(QLatin1Char('0')).top();
    const int shift = qRound((ink + fm.descent() - fm.ascent()) / 2);
    edit->setTextMargins(0, shift, 0, -shift);
}

QFont micrFont(int pointSize)
{
    QFont f(kMicrFamily);
    f.setPointSize(pointSize);
    // Without merging, Qt does not borrow a missing glyph from another font, so the line on screen
    // does not pretend that such a character can be printed.
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

QLabel *warningLabel(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *l = new QLabel(parent);
    // The accessible name starts empty; showHint fills it with each warning.
    describe(l, name, QString());
    l->setGeometry(geometry);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color:#8a1c00"));
    return l;
}

} // namespace

TNewMiscFrm::TNewMiscFrm(
    TDataModule1 &dm, int editMode, const QString &editCheckId, const QString &caption, QWidget *owner)
    : QDialog(owner)
    , m_dm(dm)
    , m_editMode(editMode)
    , m_editCheckId(editCheckId)
{
    setObjectName(QStringLiteral("NewMiscFrm"));
    setAccessibleDescription(objectName());
    setWindowTitle(caption);
    // Must come before the centring and FormCreate: it fixes the size that rect() reports and
    // creates the widgets that FormCreate fills.
    buildWindow();
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    // A QmError here is reported and the constructor still finishes, so the editor opens with
    // whatever was set up to that point.
    guarded([this] { FormCreate(); });
}

int TNewMiscFrm::run(QWidget *owner, TDataModule1 &dm, int editMode, const QString &editCheckId, const QString &caption)
{
    TNewMiscFrm frm(dm, editMode, editCheckId, caption, owner);
    return frm.exec();
}

void TNewMiscFrm::buildWindow()
{
    // The two panels fill this height exactly: 368 for the check and 142 for the notes make 510.
    // Positions are absolute, so a change to one panel must be carried into the other.
    setFixedSize(705, 510);

    auto *upper = new QFrame(this);
    upper->setObjectName(QStringLiteral("pnlCheck"));
    upper->setAccessibleDescription(upper->objectName());
    upper->setGeometry(0, 0, 705, 368);
    // Without this a child frame does not paint its Window colour, and the green would not show.
    upper->setAutoFillBackground(true);
    QPalette green = upper->palette();
    green.setColor(QPalette::Window, kMoneyGreen);
    upper->setPalette(green);

    auto *lower = new QFrame(this);
    lower->setObjectName(QStringLiteral("pnlNotes"));
    lower->setAccessibleDescription(lower->objectName());
    lower->setGeometry(0, 368, 705, 142);
    lower->setAutoFillBackground(true);
    QPalette white = lower->palette();
    white.setColor(QPalette::Window, Qt::white);
    lower->setPalette(white);

    // Created in tab order: payer, bank, number and date, pay line, payee,
    // memo, bank numbers, then the notes and the buttons.
    const int ax = 12, aw = 244; // payer
    // The columns span 12 to 256, 270 to 480 and 494 to 693. That leaves gaps of 14 pixels between
    // them and a margin of 12 on both sides of the 705 wide window.
    const int bx = 270, bw = 210; // bank
    const int cx = 494, cw = 199; // number, date, transit

    cbPayerName = editableCombo(upper, "cbPayerName", QStringLiteral("Payer Name"), QRect(ax, 20, aw, 24));
    caption(upper, QStringLiteral("Payer Name"), QRect(ax, 4, aw, 17), cbPayerName, true);
    caption(upper, QStringLiteral("Address"), QRect(ax, 46, aw, 16), nullptr);
    edPayerAddr1 = lineEdit(upper, "edPayerAddr1", QStringLiteral("Address"), QRect(ax, 62, aw, 22));
    edPayerAddr2 = lineEdit(upper, "edPayerAddr2", QStringLiteral("Address line 2"), QRect(ax, 85, aw, 22));
    edPayerAddr3 = lineEdit(upper, "edPayerAddr3", QStringLiteral("Address line 3"), QRect(ax, 108, aw, 22));

    edBankName = lineEdit(upper, "edBankName", QStringLiteral("Bank"), QRect(bx, 20, bw, 24));
    caption(upper, QStringLiteral("Bank"), QRect(bx, 4, bw, 17), edBankName, true);
    edBankInfo1 = lineEdit(upper, "edBankInfo1", QStringLiteral("Bank information line 1"), QRect(bx, 62, bw, 22));
    edBankInfo2 = lineEdit(upper, "edBankInfo2", QStringLiteral("Bank information line 2"), QRect(bx, 85, bw, 22));
    edBankInfo3 = lineEdit(upper, "edBankInfo3", QStringLiteral("Bank information line 3"), QRect(bx, 108, bw, 22));

    // The limit is 50, well above the nine digits the MICR field holds: a longer number can be
    // typed, and lblMicrWarning then points it out instead of the text being cut silently.
    edCheckNo = lineEdit(upper, "edCheckNo", QStringLiteral("CheckNo"), QRect(cx, 20, cw, 24), 50);
    caption(upper, QStringLiteral("CheckNo"), QRect(cx, 4, cw, 17), edCheckNo, true);
    DateEdit1 = new PickedDateEdit(upper);
    describe(DateEdit1, "DateEdit1", QStringLiteral("Date"));
    DateEdit1->setGeometry(cx, 62, cw, 22);
    caption(upper, QStringLiteral("Date"), QRect(cx, 46, cw, 16), DateEdit1);
    edTransitCode = lineEdit(upper, "edTransitCode", QStringLiteral("Transit Code"), QRect(cx, 108, cw, 22));
    caption(upper, QStringLiteral("Transit Code"), QRect(cx, 90, cw, 17), edTransitCode);

    const int fx = 104; // fields of the pay line and the payee
    CmbPay = editableCombo(upper, "CmbPay", QStringLiteral("Pay of The Order Of"), QRect(fx, 136, bx + bw - fx, 26));
    // Built by hand because caption() escapes the text of a required field and would show the line
    // break tag as characters.
    auto *pay = new QLabel(upper);
    pay->setText(QStringLiteral("Pay of The<br>Order Of <span style=\"color:#b00000\">*</span>"));
    pay->setAccessibleName(QStringLiteral("Pay of The Order Of"));
    pay->setGeometry(ax, 132, fx - ax - 4, 34);
    pay->setBuddy(CmbPay);
    EdtAmount = lineEdit(upper, "EdtAmount", QStringLiteral("$"), QRect(cx + 18, 136, cw - 18, 26));
    EdtAmount->setText(AmountRules::kZero);
    EdtAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont amountFont = EdtAmount->font();
    amountFont.setBold(true);
    EdtAmount->setFont(amountFont);
    auto *dollar = caption(upper, QStringLiteral("$"), QRect(cx, 136, 16, 26), EdtAmount);
    dollar->setFont(amountFont);
    // From here on eventFilter sees the key presses and focus changes of the box before the box
    // does.
    EdtAmount->installEventFilter(this);

    // The words of an eight-digit amount are longer than the line: they are
    // drawn smaller rather than cut.
    lblUpperAmount = new FittingLabel(upper);
    describe(lblUpperAmount, "lblUpperAmount", QStringLiteral("Amount in words"));
    lblUpperAmount->setGeometry(fx, 164, cx + cw - fx, 20);
    lblUpperAmount->setStyleSheet(QStringLiteral("QLabel { border: none; border-bottom: 1px solid #4d6b4d; }"));

    EdtPayeeName = lineEdit(upper, "EdtPayeeName", QStringLiteral("Payee Name"), QRect(fx, 189, 250, 22));
    caption(upper, QStringLiteral("Payee Name"), QRect(ax, 189, fx - ax, 22), EdtPayeeName);
    EdtPayAddr1 = lineEdit(upper, "EdtPayAddr1", QStringLiteral("Payee Address"), QRect(fx, 212, 250, 22));
    caption(upper, QStringLiteral("Payee Address"), QRect(ax, 212, fx - ax, 22), EdtPayAddr1);
    EdtPayAddr2 = lineEdit(upper, "EdtPayAddr2", QStringLiteral("Payee Address line 2"), QRect(fx, 235, 250, 22));
    EdtPayAddr3 = lineEdit(upper, "EdtPayAddr3", QStringLiteral("Payee Address line 3"), QRect(fx, 258, 250, 22));

    EdtMemo = lineEdit(upper, "EdtMemo", QStringLiteral("Memo"), QRect(404, 258, cx + cw - 404, 22), 50);
    caption(upper, QStringLiteral("Memo"), QRect(364, 258, 40, 22), EdtMemo);

    imgSignare = new QLabel(upper);
    describe(imgSignare, "imgSignare", QStringLiteral("Signature"));
    imgSignare->setGeometry(cx, 192, cw, 56);
    // The picture is stretched to the full 199 by 56 label, whatever its own proportions are.
    imgSignare->setScaledContents(true);
    auto *signLine = new QFrame(upper);
    signLine->setFrameShape(QFrame::HLine);
    signLine->setGeometry(cx, 249, cw, 2);

    const int ry = 285; // bank numbers
    edRoutingNumber = lineEdit(upper, "edRoutingNumber", QStringLiteral("Routing Number"), QRect(122, ry, 102, 22), 50);
    caption(upper, QStringLiteral("Routing Number"), QRect(ax, ry, 110, 22), edRoutingNumber, true);
    edBankAccountPre = lineEdit(
        upper, "edBankAccountPre", QStringLiteral("Bank Account, before the number"), QRect(318, ry, 40, 22), 10);
    edBankAccount = lineEdit(upper, "edBankAccount", QStringLiteral("Bank Account"), QRect(361, ry, 120, 22), 50);
    caption(upper, QStringLiteral("Bank Account"), QRect(232, ry, 84, 22), edBankAccount);
    edBankAccountPost = lineEdit(
        upper, "edBankAccountPost", QStringLiteral("Bank Account, after the number"), QRect(484, ry, 32, 22), 3);
    Image4 = new HelpPicture(QStringLiteral("Image4"), QStringLiteral("About Bank Account"), upper);
    Image4->setGeometry(519, ry - 1, 24, 24);

    EdtMICR = new QLineEdit(upper);
    describe(EdtMICR, "EdtMICR", QStringLiteral("MICR line"));
    EdtMICR->setReadOnly(true);
    // The line is derived from other fields, so Tab passes over it and a click does not put the
    // cursor in it.
    EdtMICR->setFocusPolicy(Qt::NoFocus);
    EdtMICR->setGeometry(ax, 311, 530, 25);
    // The warnings span the panel under the MICR line and the legend.
    lblRoutingWarning = warningLabel(upper, "lblRoutingWarning", QRect(ax, 338, 681, 14));
    lblMicrWarning = warningLabel(upper, "lblMicrWarning", QRect(ax, 352, 681, 14));

    auto *legend = new QGroupBox(QStringLiteral("MICR Font Equivalent"), upper);
    describe(legend, "grpMicrEquivalent", legend->title());
    legend->setGeometry(552, 277, 141, 60);
    const QString letters = QStringLiteral("ABCD");
    // Fills two columns and two rows: A at (10, 15), B at (76, 15), C at (10, 36) and D at (76,
    // 36).
    for (int i = 0; i < letters.size(); ++i) {
        const int x = 10 + (i % 2) * 66;
        const int y = 15 + (i / 2) * 21;
        auto *plain = new QLabel(QString(letters.at(i)) + QStringLiteral(" ="), legend);
        plain->setGeometry(x, y, 26, 21);
        plain->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        auto *symbol = new MicrLabel(QString(letters.at(i)), legend);
        symbol->setObjectName(QStringLiteral("lblMicr") + letters.at(i));
        symbol->setAccessibleDescription(symbol->objectName());
        symbol->setPointSize(16);
        // The digits' baseline centred on the row, so that each symbol shows
        // where it stands in the line.
        const QFontMetricsF fm(symbol->font());
        const qreal full = -fm.tightBoundingRect(QStringLiteral("0")).top();
        // The sum up to the division is the baseline, and taking off the ascent gives the label's
        // top. With y 15, a digit 11 high and ascent 20, the baseline is 15 + 16 = 31 and the top
        // 11; the digit then covers 20 to 31, with five pixels free above and below it in the 21
        // pixel row.
        symbol->move(x + 28, qRound(y + (21 + full) / 2 - fm.ascent()));
        symbol->setAccessibleName(QStringLiteral("MICR symbol ") + letters.at(i));
    }

    // The lower panel.
    cmbGategory = new QComboBox(lower);
    describe(cmbGategory, "cmbGategory", QStringLiteral("Category"));
    cmbGategory->setGeometry(96, 10, 260, 24);
    caption(lower, QStringLiteral("Category"), QRect(ax, 10, 80, 24), cmbGategory);
    btnEdit = button(lower, "btnEdit", QStringLiteral("Edit"), QStringLiteral("&Edit"), QRect(362, 10, 70, 24));
    EdtNote1 = lineEdit(lower, "EdtNote1", QStringLiteral("Note 1:"), QRect(96, 44, 597, 22));
    caption(lower, QStringLiteral("Note 1:"), QRect(ax, 44, 80, 22), EdtNote1);
    EdtNote2 = lineEdit(lower, "EdtNote2", QStringLiteral("Note 2:"), QRect(96, 72, 597, 22));
    caption(lower, QStringLiteral("Note 2:"), QRect(ax, 72, 80, 22), EdtNote2);
    BtnSave = button(lower, "BtnSave", QStringLiteral("Save"), QStringLiteral("&Save"), QRect(513, 104, 86, 30));
    btnClose = button(lower, "btnClose", QStringLiteral("Close"), QStringLiteral("&Close"), QRect(607, 104, 86, 30));

    // The activated signal comes from a choice by the user, not from setCurrentIndex or from
    // filling the list. Loading therefore does not run the handlers, and GetEditData has to call
    // cbPayerNameSelect itself.
    connect(cbPayerName, QOverload<int>::of(&QComboBox::activated), this,
        [this] { guarded([this] { cbPayerNameSelect(); }); });
    connect(CmbPay, QOverload<int>::of(&QComboBox::activated), this, [this] { guarded([this] { CmbPaySelect(); }); });
    // Unlike activated, textChanged also fires on setText, so the MICR line and its warnings
    // follow values loaded by code as well as typed ones.
    for (QLineEdit *e : { edCheckNo, edRoutingNumber, edBankAccountPre, edBankAccount, edBankAccountPost })
        connect(e, &QLineEdit::textChanged, this, [this] { edRoutingNumberChange(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { guarded([this] { btnEditClick(); }); });
    connect(Image4, &QToolButton::clicked, this, [this] { Image4Click(); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TNewMiscFrm::FormCreate()
{
    // The font comes first because centreMicrInk measures it.
    EdtMICR->setFont(micrFont(12));
    centreMicrInk(EdtMICR);
    DateEdit1->setDate(QDate::currentDate());
    // The five source fields are still empty and have sent no signal, so the first line has to be
    // built by an explicit call.
    edRoutingNumberChange();
    // Asked for only while no number is reserved. GetCompanyList reads ReservedCheckNo later, when
    // the window is first shown. Being last, a failure here leaves the font, the date and the MICR
    // line in place.
    if (m_dm.ReservedCheckNo().isEmpty())
        m_dm.FetchMaxCheckNo();
}

void TNewMiscFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Set before FormShow runs, so that a further show event, even one during its error box,
    // cannot load the fields again over the user's input.
    m_shown = true;
    guarded([this] { FormShow(); });
}

// The order matters. GetPayList clears CmbPay, so it must precede GetCompanyList, which puts the
// default payee text there. GetEditData comes last because it overwrites those defaults and needs
// the category and payer lists filled.
void TNewMiscFrm::FormShow()
{
    GetGategoryData();
    GetPayList();
    GetCompanyList();
    if (m_editMode == 1 || m_editMode == 2)
        GetEditData();
    if (!EdtAmount->text().isEmpty())
        showWords();
}

void TNewMiscFrm::GetGategoryData()
{
    cmbGategory->clear();
    // Row 0 stands for no category and carries no ID. A draft stores the row number, not the ID,
    // so the first category is 1 and the order of Categories::list decides what a stored number
    // means.
    cmbGategory->addItem(QStringLiteral("Unspecified"));
    for (const Category &c : Categories::list(m_dm.currentFile()))
        cmbGategory->addItem(c.text, c.id);
    cmbGategory->setCurrentIndex(0);
}

void TNewMiscFrm::selectCategory(const QString &exField2)
{
    // Parsed before m_keptCategory is written, because btnEditClick passes that very member in. An
    // empty text means row 0. In a list of four rows, "2" selects row 2 and keeps nothing, while
    // "7" selects no row and is kept, so that draftFromFields can write "7" back.
    const int category = exField2.isEmpty() ? 0 : Formats::toInt(exField2);
    // A position the list does not have (a category filed elsewhere) stays as
    // it was unless the user picks another.
    m_keptCategory = category >= 0 && category < cmbGategory->count() ? QString() : exField2;
    cmbGategory->setCurrentIndex(m_keptCategory.isEmpty() ? category : -1);
}

void TNewMiscFrm::GetPayList()
{
    CmbPay->clear();
    // The blank first row lets the user choose no payee, and it is the one selected at the start.
    CmbPay->addItem(QString());
    CmbPay->addItems(AddressBooks::payeeNames(m_dm.currentFile()));
    CmbPay->setCurrentIndex(0);
}

void TNewMiscFrm::GetCompanyList()
{
    cbPayerName->clear();
    // An account without stored settings yields a default object, so the fields below are still
    // assigned rather than left as they were.
    const AccountSettings d = readAccountSettings(m_dm.currentFile()).value_or(AccountSettings());
    CmbPay->setEditText(d.payableTo);
    EdtPayeeName->setText(d.payeeName);
    EdtPayAddr1->setText(d.payeeAddr1);
    EdtPayAddr2->setText(d.payeeAddr2);
    EdtPayAddr3->setText(d.payeeAddr3);
    edCheckNo->setText(m_dm.ReservedCheckNo());
    edBankAccountPre->setText(d.bankAccountNoPre);
    edBankAccountPost->setText(d.bankAccountNoPost);
    loadSignature(d.signature);
    cbPayerName->addItems(AddressBooks::payerNames(m_dm.currentFile()));
    // Qt selects the first row when items enter an empty combo box. This undoes that, so the payer
    // starts blank and has to be chosen or typed.
    cbPayerName->setCurrentIndex(-1);
}

void TNewMiscFrm::loadSignature(const QString &signature)
{
    // Found where the preview and the print job find it.
    const QImage picture = LoadAccountPicture(signature, m_dm.GetWorkDir());
    // When no picture can be loaded, the label keeps the one it already shows.
    if (!picture.isNull())
        imgSignare->setPixmap(QPixmap::fromImage(picture));
}

void TNewMiscFrm::GetEditData()
{
    const std::optional<Draft> found = DraftStore::loadDraft(m_dm.currentFile(), m_editCheckId);
    // A draft that is not found leaves the defaults of GetCompanyList in the fields, without a
    // message.
    if (!found)
        return;
    const Draft &d = *found;
    cbPayerName->setEditText(d.payerName);
    edPayerAddr1->setText(d.payerAddr1);
    edPayerAddr2->setText(d.payerAddr2);
    edPayerAddr3->setText(d.payerAddr3);
    edBankName->setText(d.bankName);
    edBankInfo1->setText(d.bankInfo1);
    edBankInfo2->setText(d.bankInfo2);
    edBankInfo3->setText(d.bankInfo3);
    edTransitCode->setText(d.transitCode);
    edRoutingNumber->setText(d.bankRouteNo);
    edBankAccount->setText(d.bankAccountNo);
    edBankAccountPre->setText(d.bankAccountNoPre);
    edBankAccountPost->setText(d.bankAccountNoPost);
    EdtPayeeName->setText(d.payeeName);
    EdtPayAddr1->setText(d.payeeAddress1);
    EdtPayAddr2->setText(d.payeeAddress2);
    EdtPayAddr3->setText(d.payeeAddress3);
    EdtMemo->setText(d.memo);
    CmbPay->setEditText(d.payableTo);
    EdtNote1->setText(d.note1);
    EdtNote2->setText(d.note2);
    // Only a changed draft keeps its own number. A copy keeps the one GetCompanyList set, unless
    // the payer step at the end replaces it.
    if (m_editMode == 1)
        edCheckNo->setText(d.checkNo);
    selectCategory(d.exField2);
    EdtAmount->setText(Formats::amount(d.amount));
    edRoutingNumberChange();
    // A copy keeps today's date from FormCreate. For a changed draft the stored date is first
    // turned into the short form and then parsed back into a QDate.
    if (m_editMode == 1)
        DateEdit1->setDate(Formats::parseShortDate(Formats::showStoredDate(d.checkDate)));
    // When the draft's payer heads the list, this acts as if the user had picked it: the address
    // book's payer and bank details replace the stored ones loaded above. In mode 2 the check
    // number is replaced as well. A payer further down the list keeps the stored values.
    if (cbPayerName->count() > 0 && cbPayerName->itemText(0) == d.payerName) {
        cbPayerName->setCurrentIndex(0);
        cbPayerNameSelect();
    }
}

void TNewMiscFrm::cbPayerNameSelect()
{
    const AccountSettings d = readAccountSettings(m_dm.currentFile()).value_or(AccountSettings());
    // A changed draft (mode 1) keeps its number; a new one or a copy takes the account's current
    // number. This precedes the lookup, so it happens even for a payer the book does not have.
    if (m_editMode == 0 || m_editMode == 2)
        edCheckNo->setText(d.currentCheckNo);
    loadSignature(d.signature);
    const std::optional<Payer> p = AddressBooks::findPayer(m_dm.currentFile(), cbPayerName->currentText());
    // A name missing from the book leaves the address and bank fields as they are.
    if (!p)
        return;
    edPayerAddr1->setText(p->PayerAddr1);
    edPayerAddr2->setText(p->PayerAddr2);
    edPayerAddr3->setText(p->PayerAddr3);
    edBankName->setText(p->BankName);
    edBankInfo1->setText(p->BankInfo1);
    edBankInfo2->setText(p->BankInfo2);
    edBankInfo3->setText(p->BankInfo3);
    edTransitCode->setText(p->TransitCode);
    edRoutingNumber->setText(p->BankRouteNo);
    edBankAccount->setText(p->BankAccountNo);
    edBankAccountPre->setText(p->BankAccountNoPre);
    edBankAccountPost->setText(p->BankAccountNoPost);
}

void TNewMiscFrm::CmbPaySelect()
{
    const std::optional<Payee> p = AddressBooks::findPayee(m_dm.currentFile(), CmbPay->currentText());
    if (!p)
        return;
    // The book's four address lines are shifted by one here: the first goes into the payee name,
    // and the second to fourth into the three address fields.
    EdtPayeeName->setText(p->PayeeAddress1);
    EdtPayAddr1->setText(p->PayeeAddress2);
    EdtPayAddr2->setText(p->PayeeAddress3);
    EdtPayAddr3->setText(p->PayeeAddress4);
}

void TNewMiscFrm::edRoutingNumberChange()
{
    EdtMICR->setText(MicrHints::micrLine(edCheckNo->text(), edRoutingNumber->text(), edBankAccountPre->text(),
        edBankAccount->text(), edBankAccountPost->text()));
    // setText leaves the cursor at the end, which would scroll a long line to its tail; going back
    // to 0 shows its start.
    EdtMICR->setCursorPosition(0);
    showHint(lblRoutingWarning, MicrHints::routingWarning(edRoutingNumber->text()));
    // Each name given here is what the warning prints after the bad characters, so it should match
    // what the user sees beside the field.
    showHint(lblMicrWarning,
        MicrHints::micrWarning(
            {
                { QStringLiteral("CheckNo"), edCheckNo->text() },
                { QStringLiteral("Routing Number"), edRoutingNumber->text() },
                { QStringLiteral("before the account"), edBankAccountPre->text() },
                { QStringLiteral("Bank Account"), edBankAccount->text() },
                { QStringLiteral("after the account"), edBankAccountPost->text() },
            },
            edCheckNo->text()));
}

bool TNewMiscFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EdtAmount) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Editing shortcuts (copy, paste, select all) are not typed characters.
            const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
            // Stays null for keys that type nothing, such as the arrows and Tab; those go on to
            // the box untested.
            QChar typed;
            if (key->key() == Qt::Key_Backspace)
                typed = AmountRules::kBackspace;
            else if (key->key() == Qt::Key_Delete)
                typed = AmountRules::kDelete;
            else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                typed = AmountRules::kEnter;
            else if (!key->text().isEmpty() && key->text().at(0).isPrint())
                typed = key->text().at(0);
            // Returning true swallows the key, hence the negation. Shortcuts skip the test, so
            // pasted text is not examined until EdtAmountExit.
            if (!shortcut && !typed.isNull())
                return !EdtAmountKeyPress(typed);
        } else if (event->type() == QEvent::FocusOut) {
            // The popup reason covers the box's own context menu: without that test, opening it to
            // paste would already settle a half-typed amount.
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // Another window coming to the front does not leave the box.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                guarded([this] { EdtAmountExit(); });
        }
    }
    // The focus event is passed on after its handling, since the box needs it for its own state.
    return QDialog::eventFilter(watched, event);
}

// Judges the text the key would produce, with the cursor and selection taken into account, rather
// than the key alone. Nothing is changed here: on true the box applies the key itself.
bool TNewMiscFrm::EdtAmountKeyPress(QChar key)
{
    const QString before = EdtAmount->text();
    const QString after = AmountRules::textAfterKey(
        before, EdtAmount->cursorPosition(), EdtAmount->selectionStart(), EdtAmount->selectionLength(), key);
    return AmountRules::acceptsKey(before, after, key);
}

void TNewMiscFrm::EdtAmountExit()
{
    const std::optional<QString> text = AmountRules::onExit(EdtAmount->text());
    if (!text) {
        // The zero and its words are set before the message, so the window behind the message box
        // already agrees with what it says.
        EdtAmount->setText(AmountRules::kZero);
        showWords();
        Prompts::get().information(QStringLiteral("The amount must be a number, such as 125.50. It is 0.00 again."));
        return;
    }
    EdtAmount->setText(*text);
    showWords();
}

// No signal ties this to the amount box, so code that sets the amount has to call it. The words
// therefore change on leaving the box, not while typing. The accessible name is built from the
// label after its text is set.
void TNewMiscFrm::showWords()
{
    lblUpperAmount->setText(DigitToEn(EdtAmount->text()));
    lblUpperAmount->setAccessibleName(QStringLiteral("Amount in words: ") + lblUpperAmount->text());
}

void TNewMiscFrm::btnEditClick()
{
    // The draft stays filed where it was: the chosen category is found again
    // by its ID, since the window may have renamed or added categories.
    const int before = cmbGategory->currentIndex();
    // Read before GetGategoryData clears the list and the ID with it.
    const QVariant id = cmbGategory->currentData();
    TCategoryFrm frm(m_dm, this);
    if (frm.exec() != QDialog::Rejected)
        return;
    GetGategoryData();
    // With no row selected, the kept position is tried again, since the list may have grown to
    // include it. Row 0 needs nothing, as the reload has selected it already. Otherwise the ID
    // decides: a category that moved from row 2 to row 3 is then saved as 3, and a deleted one
    // falls back to row 0.
    if (before < 0) {
        selectCategory(m_keptCategory);
    } else if (before > 0) {
        const int found = cmbGategory->findData(id);
        cmbGategory->setCurrentIndex(found >= 0 ? found : 0);
    }
}

void TNewMiscFrm::Image4Click()
{
    TfrmBankAccount::run(this);
}

Draft TNewMiscFrm::draftFromFields() const
{
    Draft d;
    d.checkNo = edCheckNo->text();
    d.payableTo = CmbPay->currentText();
    // Text that is no number becomes 0 here, which is why BtnSaveClick also hands the raw text to
    // the check.
    d.amount = AmountRules::parse(EdtAmount->text()).value_or(0);
    d.memo = EdtMemo->text();
    d.note1 = EdtNote1->text();
    d.note2 = EdtNote2->text();
    d.payeeName = EdtPayeeName->text();
    d.payeeAddress1 = EdtPayAddr1->text();
    d.payeeAddress2 = EdtPayAddr2->text();
    d.payeeAddress3 = EdtPayAddr3->text();
    // The reverse of selectCategory: with no row selected, the stored position goes back
    // unchanged.
    d.exField2 = cmbGategory->currentIndex() < 0 ? m_keptCategory : QString::number(cmbGategory->currentIndex());
    d.payerName = cbPayerName->currentText();
    d.payerAddr1 = edPayerAddr1->text();
    d.payerAddr2 = edPayerAddr2->text();
    d.payerAddr3 = edPayerAddr3->text();
    d.bankName = edBankName->text();
    d.bankInfo1 = edBankInfo1->text();
    d.bankInfo2 = edBankInfo2->text();
    d.bankInfo3 = edBankInfo3->text();
    d.transitCode = edTransitCode->text();
    d.bankRouteNo = edRoutingNumber->text();
    d.bankAccountNo = edBankAccount->text();
    d.bankAccountNoPre = edBankAccountPre->text();
    d.bankAccountNoPost = edBankAccountPost->text();
    return d;
}

void TNewMiscFrm::BtnSaveClick()
{
    Draft d = draftFromFields();
    // Checked before the button is disabled and before the dates are set, so a refused draft
    // leaves the form ready for correction.
    if (const std::optional<DraftRules::Problem> problem = DraftRules::firstProblem(d, EdtAmount->text())) {
        Prompts::get().information(problem->message);
        // The search goes by object name; if no child has that name, the message is shown but the
        // focus stays put.
        if (auto *field = findChild<QWidget *>(problem->field))
            field->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Enabled again only after a failure. After a success it stays disabled while the window
    // remains open, so one visit cannot write the draft twice.
    BtnSave->setEnabled(false);
    // The add date is the moment of saving, also for a changed draft, while the check date is the
    // one picked in the form.
    d.addDate = Formats::storedAddDate(QDateTime::currentDateTime());
    d.checkDate = Formats::storedCheckDate(DateEdit1->date());
    try {
        DraftStore::save(m_dm, m_editMode, m_editCheckId, d);
    } catch (const QmError &e) {
        // Nothing was written: the user may fix the cause and save again.
        BtnSave->setEnabled(true);
        Prompts::get().error(e.message());
        return;
    }
    Prompts::get().information(QStringLiteral("The database is saved!"));
}
