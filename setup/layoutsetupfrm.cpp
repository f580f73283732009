/*
 * Lets the user arrange the fields of a check on a face drawn at full size, working on a copy of
 * the layout, m_copy, that goes to the account file on Save. FormCreate fills the face with sample
 * texts, InitXandYPos reads the rows, and placeRecord sets each row's widget. Clicks, drags, arrow
 * keys and the property boxes then change the record at Index together with its widget, between
 * beginEdit and endEdit, so that undoLast can take the change back. Boxes filled by the code
 * itself are set inside programmatic, whose m_quiet count stops their handlers from writing back.
 */
#include "setup/layoutsetupfrm.h"

#include "core/errors.h"
#include "core/formats.h"
#include "core/prompts.h"
#include "render/checkprint.h"
#include "render/face/checkface.h"
#include "render/face/tarnruler.h"
#include "render/facetexts.h"
#include "render/micrtext.h"
#include "render/report.h"
#include "render/units.h"
#include "setup/clearband.h"
#include "setup/runwindow.h"
#include "setup/samplecheck.h"
#include "store/datamodule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

constexpr int kMicrId = int(LayoutRole::Micr);
constexpr int kFirstCustomText = int(LayoutRole::CustomText0); // three texts, then three lines
// The six custom ids must run without a gap, the lines right after the texts. placeRecord and
// customBoxChange go between an id and its box by plain addition and subtraction: id
// kFirstCustomText + 4 is line box 1.
constexpr int kFirstCustomLine = int(LayoutRole::CustomLine0);

bool isCustom(int id)
{
    return id >= kFirstCustomText && id <= kFirstCustomLine + 2;
}

// Hands back the same widget with its own type, so a control can be made, named and stored in one
// expression. The object name is repeated as the accessible description, which makes it readable
// through the accessibility interface too.
template<class W> W *named(W *w, const QString &name, const QString &caption)
{
    w->setObjectName(name);
    w->setAccessibleDescription(name);
    w->setAccessibleName(caption);
    return w;
}

// A value outside the range is pulled to the nearest end, and two decimals are kept: with a max of
// 8.5, setting 9.2 gives 8.50, and 1.237 becomes 1.24.
QDoubleSpinBox *positionBox(const QString &name, const QString &caption, double max, QWidget *parent)
{
    auto *b = named(new QDoubleSpinBox(parent), name, caption);
    // Inches with a point, whatever the system's language.
    b->setLocale(QLocale::c());
    b->setRange(0, max);
    b->setSingleStep(0.01);
    b->setDecimals(2);
    // A typed value counts when it is finished, not at every key.
    b->setKeyboardTracking(false);
    return b;
}

QComboBox *box(const QString &name, const QString &caption, const QStringList &items, bool editable, QWidget *parent)
{
    auto *c = named(new QComboBox(parent), name, caption);
    c->setEditable(editable);
    c->addItems(items);
    // Text typed by the user stays in the edit field and does not join the list when Enter is
    // pressed.
    if (editable)
        c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QLabel *buddyLabel(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

// Drawn under the fields: the outline of the 8.5 x 3.5 in check, the place
// of each picture (an empty one would be impossible to find) and, while a
// field reaches into it, the clear band at the bottom.
class FaceMarks : public QWidget
{
public:
    explicit FaceMarks(CheckFace *face)
        : QWidget(face)
        , m_face(face)
    {
        setObjectName(QStringLiteral("ClearBandMark"));
        setAccessibleDescription(objectName());
        setAccessibleName(QStringLiteral("Check outline and MICR clear band"));
        // The marks cover the whole face; without this they would take the mouse events meant for
        // the face under them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Set by refreshClearBand, which must call update() afterwards, since a plain field does not
    // repaint the widget.
    bool band = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The conversions take inches here, whatever their names say: ClearBand::Top, also passed
        // to them, is 3.5 - 0.625 = 2.875 in from the top of the face.
        const int w = MMToXPoint(Design::FaceWidth);
        const int h = MMToYPoint(Design::FaceHeight);
        QFont f = font();
        f.setPointSize(8);
        p.setFont(f);
        if (band) {
            const int top = MMToYPoint(ClearBand::Top);
            const QRect r(0, top, w, h - top);
            p.fillRect(r, QColor(255, 214, 214));
            p.fillRect(r, QBrush(QColor(230, 120, 120), Qt::BDiagPattern));
            p.setPen(QPen(QColor(200, 0, 0), 1, Qt::DashLine));
            p.drawLine(0, top, w, top);
            QFont bold = f;
            bold.setBold(true);
            p.setFont(bold);
            p.setPen(QColor(170, 0, 0));
            p.drawText(r.adjusted(0, 2, -6, 0), Qt::AlignRight | Qt::AlignTop, QStringLiteral("MICR clear band"));
            p.setFont(f);
        }
        for (const auto &[role, caption] :
            { std::pair { LayoutRole::Logo, "Logo" }, std::pair { LayoutRole::Signature, "Signature" } }) {
            // Visibility is asked relative to the face, so the answer holds even while the window
            // itself is not yet shown. A picture squeezed to no width or height has no frame to
            // draw.
            const QWidget *picture = m_face->fieldWidget(int(role));
            if (!picture || !picture->isVisibleTo(m_face) || picture->width() <= 0 || picture->height() <= 0)
                continue;
            // With a one-pixel pen, drawRect reaches one pixel past the rectangle's width and
            // height; taking one off keeps the frame inside the picture's own area.
            const QRect r = picture->geometry().adjusted(0, 0, -1, -1);
            p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DotLine));
            p.drawRect(r);
            // The caption stands in for a picture that could not be shown, so the user still knows
            // what the empty frame is.
            if (m_face->picture(int(role)).isNull()) {
                p.setPen(QColor(150, 150, 150));
                p.drawText(r, Qt::AlignCenter, QString::fromLatin1(caption));
            }
        }
        // Drawn last so that the fill of the clear band cannot cover the outline.
        p.setPen(QPen(QColor(160, 160, 160), 1, Qt::DashLine));
        p.drawRect(0, 0, w - 1, h - 1);
    }

private:
    const CheckFace *m_face;
};

QString integerError(const QString &text)
{
    return QStringLiteral("\"%1\" is not a valid integer value").arg(text);
}

} // namespace

// The one path by which a property box changes a record. An index outside the copy, such as -1
// when nothing is selected, is ignored. If no edit is open it opens and closes its own, giving one
// undo step; the clear band is checked after the change, when the widget has its new place and
// size.
template<class F> void TLayoutSetupFrm::userEdit(int index, F &&change)
{
    if (index < 0 || index >= m_copy.size())
        return;
    // A drag is one step already; its own changes belong to it.
    const bool own = !m_copy.editing();
    if (own)
        m_copy.beginEdit(index);
    change(m_copy.record(index));
    if (own)
        m_copy.endEdit();
    refreshClearBand();
}

// Sets controls without their handlers acting on it. The handlers return at once, or are not
// called, while m_quiet is above zero.
template<class F> void TLayoutSetupFrm::programmatic(F &&set)
{
    // A count and not a flag, so that one quiet block may run inside another without ending the
    // outer one early.
    ++m_quiet;
    set();
    --m_quiet;
}

// Builds the face with its rulers, the three groups and the bottom row, then connects the
// handlers. The controls must all exist before FormCreate runs, because it fills and disables
// them.
TLayoutSetupFrm::TLayoutSetupFrm(TDataModule1 &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("LayoutSetupFrm"));
    setAccessibleDescription(objectName());
    setWindowTitle(QStringLiteral("Check Layout Setup"));

    // The face at full size between its rulers.
    auto *corner = new TarnRulerCorner(this);
    corner->setToolTip(QStringLiteral("inch"));
    auto *rulerTop = named(
        new TarnRuler(Qt::Horizontal, this), QStringLiteral("TarnRuler1"), QStringLiteral("Horizontal ruler, inches"));
    auto *rulerLeft = named(
        new TarnRuler(Qt::Vertical, this), QStringLiteral("TarnRuler2"), QStringLiteral("Vertical ruler, inches"));
    m_face = new CheckFace(this);
    m_face->setObjectName(QStringLiteral("Panel4"));
    m_face->setAccessibleName(QStringLiteral("Check face"));
    m_face->setAccessibleDescription(m_face->objectName());
    m_face->setFixedSize(819, 347);
    QPalette white = m_face->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_face->setPalette(white);
    m_face->setFocusPolicy(Qt::StrongFocus);
    m_face->installEventFilter(this);
    rulerTop->setFixedWidth(m_face->width());
    rulerLeft->setFixedHeight(m_face->height());
    auto *marks = new FaceMarks(m_face);
    marks->setGeometry(m_face->rect());
    // A new child lies on top of its siblings, so the marks are pushed down to keep the fields
    // visible above them.
    marks->lower();
    m_band = marks;
    for (int id : CheckFace::fieldIds()) {
        QWidget *item = m_face->fieldWidget(id);
        // Mouse presses on a field go to the field's widget and not to the face, so each one needs
        // the filter for eventFilter to see them.
        item->installEventFilter(this);
        // The MICR line keeps the ordinary cursor because itemMouseDown refuses to select it.
        if (id == kMicrId) {
            item->setObjectName(QStringLiteral("lblMICR"));
            item->setAccessibleDescription(item->objectName());
        } else {
            item->setCursor(Qt::PointingHandCursor);
        }
    }
    auto *faceGrid = new QGridLayout;
    faceGrid->setSpacing(0);
    faceGrid->addWidget(corner, 0, 0);
    faceGrid->addWidget(rulerTop, 0, 1);
    faceGrid->addWidget(rulerLeft, 1, 0);
    faceGrid->addWidget(m_face, 1, 1);
    faceGrid->setColumnStretch(2, 1);

    // Item properties.
    auto *props = named(new QGroupBox(QStringLiteral("Item Properties"), this), QStringLiteral("GroupBox1"),
        QStringLiteral("Item Properties"));
    auto *propGrid = new QGridLayout(props);
    propGrid->setVerticalSpacing(3);
    auto *lineRow = new QHBoxLayout;
    auto *textRow = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        const QString line = QStringLiteral("Display Custom line%1").arg(i);
        cbVisCustLine[i] = named(new QCheckBox(line, props), QStringLiteral("cbVisCustLine%1").arg(i), line);
        const QString text = QStringLiteral("Display Custom text%1").arg(i);
        cbVisCustText[i] = named(new QCheckBox(text, props), QStringLiteral("cbVisCustText%1").arg(i), text);
        lineRow->addWidget(cbVisCustLine[i]);
        textRow->addWidget(cbVisCustText[i]);
    }
    CheckBox1 = named(
        new QCheckBox(QStringLiteral("Visible"), props), QStringLiteral("CheckBox1"), QStringLiteral("Visible"));
    CheckBox1->setChecked(true);
    auto *note = named(new QLabel(QStringLiteral("Note: Click and drag the red item to adjust location."), props),
        QStringLiteral("Label1"), QStringLiteral("Note: Click and drag the red item to adjust location."));
    QPalette red = note->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    note->setPalette(red);
    auto *visibleRow = new QHBoxLayout;
    visibleRow->addWidget(CheckBox1);
    visibleRow->addSpacing(12);
    visibleRow->addWidget(note, 1);
    propGrid->addLayout(lineRow, 0, 0, 1, 4);
    propGrid->addLayout(textRow, 1, 0, 1, 4);
    propGrid->addLayout(visibleRow, 2, 0, 1, 4);
    EdtItemName = named(new QLineEdit(props), QStringLiteral("EdtItemName"), QStringLiteral("Item Name"));
    EdtItemText = named(new QLineEdit(props), QStringLiteral("EdtItemText"), QStringLiteral("Item Text"));
    QStringList families = QFontDatabase::families();
    cmbFontName = box(QStringLiteral("cmbFontName"), QStringLiteral("Font Name"), families, true, props);
    cmbFontName->setCurrentIndex(-1);
    QStringList sizes;
    for (int s : { 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30 })
        sizes << QString::number(s);
    cmbFontSize = box(QStringLiteral("cmbFontSize"), QStringLiteral("Font Size"), sizes, true, props);
    cmbFontSize->setCurrentText(QStringLiteral("9"));
    cmbFontStyle = box(QStringLiteral("cmbFontStyle"), QStringLiteral("Font Style"),
        { QStringLiteral("Regular"), QStringLiteral("Bold"), QStringLiteral("Italic") }, false, props);
    propGrid->addWidget(buddyLabel(QStringLiteral("Item Name"), EdtItemName, props), 3, 0);
    propGrid->addWidget(EdtItemName, 3, 1, 1, 3);
    propGrid->addWidget(buddyLabel(QStringLiteral("Item Text"), EdtItemText, props), 4, 0);
    propGrid->addWidget(EdtItemText, 4, 1, 1, 3);
    propGrid->addWidget(buddyLabel(QStringLiteral("Font Name"), cmbFontName, props), 5, 0);
    propGrid->addWidget(cmbFontName, 5, 1, 1, 3);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(cmbFontSize, 1);
    sizeRow->addSpacing(12);
    sizeRow->addWidget(buddyLabel(QStringLiteral("Font Style"), cmbFontStyle, props));
    sizeRow->addWidget(cmbFontStyle, 1);
    propGrid->addWidget(buddyLabel(QStringLiteral("Font Size"), cmbFontSize, props), 6, 0);
    propGrid->addLayout(sizeRow, 6, 1, 1, 3);

    // Actions.
    auto *actions
        = named(new QGroupBox(QStringLiteral("Actions"), this), QStringLiteral("GroupBox2"), QStringLiteral("Actions"));
    btnSave
        = named(new QPushButton(QStringLiteral("Save"), actions), QStringLiteral("btnSave"), QStringLiteral("Save"));
    btnClose
        = named(new QPushButton(QStringLiteral("Close"), actions), QStringLiteral("btnClose"), QStringLiteral("Close"));
    btnRestore = named(new QPushButton(QStringLiteral("Restore to Default"), actions), QStringLiteral("btnRestore"),
        QStringLiteral("Restore to Default"));
    btnHelp
        = named(new QPushButton(QStringLiteral("Help"), actions), QStringLiteral("btnHelp"), QStringLiteral("Help"));
    btnPreviewPrint = named(new QPushButton(QStringLiteral("Preview print"), actions),
        QStringLiteral("btnPreviewPrint"), QStringLiteral("Preview print"));
    btnPreviewPrint->setToolTip(QStringLiteral("One sample check as it will print with this layout, before saving"));
    // Push buttons in a dialog are auto-default, so Enter in an edit field could press one of
    // them. With this off, Enter just finishes the edit.
    for (QPushButton *b : { btnSave, btnClose, btnRestore, btnHelp, btnPreviewPrint })
        b->setAutoDefault(false);
    auto *actionGrid = new QGridLayout(actions);
    actionGrid->setVerticalSpacing(4);
    actionGrid->addWidget(btnSave, 0, 0);
    actionGrid->addWidget(btnClose, 1, 0);
    actionGrid->addWidget(btnRestore, 2, 0);
    actionGrid->addWidget(btnHelp, 3, 0);
    actionGrid->addWidget(btnPreviewPrint, 4, 0);
    actionGrid->setRowStretch(5, 1);

    // Location.
    auto *location = named(new QGroupBox(QStringLiteral("Item Location"), this), QStringLiteral("GroupBox3"),
        QStringLiteral("Item Location"));
    fse_x = positionBox(QStringLiteral("fse_x"), QStringLiteral("X Postion"), Design::FaceWidth, location);
    fse_y = positionBox(QStringLiteral("fse_y"), QStringLiteral("Y Postion"), Design::FaceHeight, location);
    fse_end_x = positionBox(QStringLiteral("fse_end_x"), QStringLiteral("X End Postion"), Design::FaceWidth, location);
    fse_end_y = positionBox(QStringLiteral("fse_end_y"), QStringLiteral("Y End Postion"), Design::FaceHeight, location);
    QStringList lineSizes;
    for (int s = 1; s <= 7; ++s)
        lineSizes << QString::number(s);
    cmbLineSize = box(QStringLiteral("cmbLineSize"), QStringLiteral("Line Size"), lineSizes, true, location);
    ImgPrev = named(new QLabel(location), QStringLiteral("ImgPrev"), QStringLiteral("Image"));
    ImgPrev->setScaledContents(true);
    ImgPrev->setFixedSize(88, 40);
    ImgPrev->setFrameShape(QFrame::StyledPanel);
    auto *locGrid = new QGridLayout(location);
    locGrid->setVerticalSpacing(3);
    const struct
    {
        const char *caption;
        QWidget *control;
    } locRows[] = { { "X Postion", fse_x }, { "Y Postion", fse_y }, { "X End Postion", fse_end_x },
        { "Y End Postion", fse_end_y }, { "Line Size", cmbLineSize }, { "Image", ImgPrev } };
    int locRow = 0;
    for (const auto &r : locRows) {
        locGrid->addWidget(buddyLabel(QString::fromLatin1(r.caption), r.control, location), locRow, 0);
        locGrid->addWidget(r.control, locRow, 1, Qt::AlignLeft);
        ++locRow;
    }
    locGrid->setRowStretch(locRow, 1);

    CheckBox2 = named(new QCheckBox(QStringLiteral("Display MICR line "), this), QStringLiteral("CheckBox2"),
        QStringLiteral("Display MICR line "));
    m_bandWarning = named(new QLabel(this), QStringLiteral("lblClearBand"), QString());
    m_bandWarning->setWordWrap(true);
    QPalette warn = m_bandWarning->palette();
    warn.setColor(QPalette::WindowText, QColor(170, 0, 0));
    m_bandWarning->setPalette(warn);

    auto *lower = new QHBoxLayout;
    lower->addWidget(props, 1);
    lower->addWidget(actions);
    lower->addWidget(location);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CheckBox2);
    bottom->addSpacing(16);
    bottom->addWidget(m_bandWarning, 1);
    auto *top = new QVBoxLayout(this);
    top->setContentsMargins(6, 6, 6, 6);
    top->setSpacing(4);
    top->addLayout(faceGrid);
    top->addLayout(lower, 1);
    top->addLayout(bottom);

    connect(fse_x, &QDoubleSpinBox::valueChanged, this, &TLayoutSetupFrm::fse_xChange);
    connect(fse_y, &QDoubleSpinBox::valueChanged, this, &TLayoutSetupFrm::fse_yChange);
    connect(fse_end_x, &QDoubleSpinBox::valueChanged, this, &TLayoutSetupFrm::fse_end_xChange);
    connect(fse_end_y, &QDoubleSpinBox::valueChanged, this, &TLayoutSetupFrm::fse_end_yChange);
    // An editable box needs two signals: activated comes when the user picks from the list,
    // editingFinished when typed text is ended by Enter or by leaving the field. Neither comes
    // from setCurrentText.
    connect(cmbFontName, &QComboBox::activated, this, &TLayoutSetupFrm::cmbFontNameChange);
    connect(cmbFontName->lineEdit(), &QLineEdit::editingFinished, this, &TLayoutSetupFrm::cmbFontNameChange);
    connect(cmbFontSize, &QComboBox::activated, this, &TLayoutSetupFrm::cmbFontSizeChange);
    connect(cmbFontSize->lineEdit(), &QLineEdit::editingFinished, this, &TLayoutSetupFrm::cmbFontSizeChange);
    connect(cmbFontStyle, &QComboBox::activated, this, &TLayoutSetupFrm::cmbFontStyleChange);
    connect(cmbLineSize, &QComboBox::activated, this, &TLayoutSetupFrm::cmbLineSizeChange);
    connect(cmbLineSize->lineEdit(), &QLineEdit::editingFinished, this, &TLayoutSetupFrm::cmbLineSizeChange);
    connect(EdtItemText, &QLineEdit::editingFinished, this, &TLayoutSetupFrm::EdtItemTextExit);
    // The boxes act on the change itself, however it came (a click, the
    // keyboard, a screen reader's toggle); changes the window makes are quiet.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_quiet)
            CheckBox1Click(on);
    });
    for (int i = 0; i < 3; ++i) {
        connect(cbVisCustText[i], &QCheckBox::toggled, this, [this, i](bool on) {
            if (!m_quiet)
                customBoxChange(i, on);
        });
        connect(cbVisCustLine[i], &QCheckBox::toggled, this, [this, i](bool on) {
            if (!m_quiet)
                customBoxChange(3 + i, on);
        });
    }
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_quiet)
            CheckBox2Change(on);
    });
    connect(btnSave, &QPushButton::clicked, this, &TLayoutSetupFrm::btnSaveClick);
    connect(btnClose, &QPushButton::clicked, this, &TLayoutSetupFrm::btnCloseClick);
    connect(btnRestore, &QPushButton::clicked, this, &TLayoutSetupFrm::btnRestoreClick);
    connect(btnHelp, &QPushButton::clicked, this, &TLayoutSetupFrm::btnHelpClick);
    connect(btnPreviewPrint, &QPushButton::clicked, this, &TLayoutSetupFrm::btnPreviewPrintClick);
    auto *undo = new QShortcut(QKeySequence::Undo, this);
    connect(undo, &QShortcut::activated, this, &TLayoutSetupFrm::undoLast);

    QWidget *order[] = { m_face, cbVisCustLine[0], cbVisCustLine[1], cbVisCustLine[2], cbVisCustText[0],
        cbVisCustText[1], cbVisCustText[2], CheckBox1, EdtItemName, EdtItemText, cmbFontName, cmbFontSize, cmbFontStyle,
        btnSave, btnClose, btnRestore, btnHelp, btnPreviewPrint, fse_x, fse_y, fse_end_x, fse_end_y, cmbLineSize,
        CheckBox2 };
    // setTabOrder links just two widgets, so the chain is made pair by pair in the order of the
    // array.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Comes after the connections, so whatever it sets in a connected box must be set inside
    // programmatic.
    FormCreate();
    setFixedSize(847, 652);
}

int TLayoutSetupFrm::run(QWidget *owner, TDataModule1 &dm)
{
    return runSetupWindow<TLayoutSetupFrm>(owner, dm);
}

// Puts sample or account values into the fields and then places them. The texts go in first, and
// the MICR switch is set before InitXandYPos, because placeRecord reads that switch to decide
// whether the line shows.
void TLayoutSetupFrm::FormCreate()
{
    const QString file = m_dm.currentFile();
    m_face->setFieldText(int(LayoutRole::Date), Formats::shortDate(QDate::currentDate()));
    // An account without a settings row gets default values, so the face still opens. The row is
    // kept in m_settings for the preview print.
    m_settings = readAccountSettings(file).value_or(AccountSettings());
    const AccountSettings &st = m_settings;
    const QString br = Face::LineBreak;
    m_face->setFieldText(
        int(LayoutRole::BankInformation), st.bankName + br + st.bankInfo1 + br + st.bankInfo2 + br + st.bankInfo3);
    m_face->setFieldText(int(LayoutRole::BankTransitCode), st.transitCode);
    m_face->setFieldText(int(LayoutRole::CheckNumber), st.currentCheckNo);
    // Kept as a member because btnPreviewPrintClick passes the same picture to the sample check.
    m_signature = LoadAccountPicture(st.signature, TDataModule1::GetWorkDir());
    m_face->setPicture(int(LayoutRole::Signature), m_signature);
    m_face->setPicture(int(LayoutRole::Logo), LoadAccountPicture(st.logo, TDataModule1::GetWorkDir()));
    m_face->setFieldText(
        int(LayoutRole::PayeeAddress), st.payeeName + br + st.payeeAddr1 + br + st.payeeAddr2 + br + st.payeeAddr3);
    m_face->setFieldText(int(LayoutRole::Amount), QStringLiteral("**100.00"));
    m_face->setFieldText(int(LayoutRole::CompanyName), QStringLiteral("Payer Name"));
    m_face->setFieldText(int(LayoutRole::Memo), QStringLiteral("Test Pay Check...."));
    m_face->setFieldText(int(LayoutRole::PayeeName), QStringLiteral("Test User"));
    m_face->setFieldText(int(LayoutRole::TextAmount), QStringLiteral("One Hundrand "));
    m_face->setFieldText(int(LayoutRole::CompanyAddr), QStringLiteral("Payer Address"));
    // The flag works the other way round from its name: true ticks the box, and a ticked box shows
    // the MICR line.
    programmatic([&] { CheckBox2->setChecked(st.noDisplayMicr); });
    // Uses the check number already put on the face above, so this must follow the setting of
    // CheckNumber.
    m_face->setFieldText(
        kMicrId, micrLine(m_face->fieldText(int(LayoutRole::CheckNumber)), st.bankRouteNo, st.bankAccountNo));
    InitXandYPos();
}

// Reads the stored layout afresh, which replaces whatever was changed in the copy, and leaves
// nothing selected. Used when the window opens and again after the defaults are restored.
void TLayoutSetupFrm::InitXandYPos()
{
    m_copy.read(m_dm.currentFile());
    Index = -1;
    for (int i = 0; i < m_copy.size(); ++i)
        placeRecord(i);
    InitFrmPos();
    // Needed once more at the end, since placeRecord moves and shows widgets without checking the
    // band itself.
    refreshClearBand();
}

// Brings one widget into line with its record: place, look and visibility. It changes no record,
// so it serves after reading, after undo and after a nudge. A row whose ID has no widget on the
// face is passed over.
void TLayoutSetupFrm::placeRecord(int index)
{
    const TInfoRecord &r = m_copy.record(index);
    QWidget *item = m_face->fieldWidget(r.ID);
    if (!item)
        return;
    const LayoutField f = LayoutWorkingCopy::fieldOf(r);
    m_face->placeField(f);
    // Every field stays on the face to be picked, hidden or not; only the
    // custom items and the MICR line follow their switches.
    bool visible = true;
    if (isCustom(r.ID)) {
        visible = f.displayed;
        // Boxes 0 to 2 are the texts and 3 to 5 the lines: an ID four above kFirstCustomText gives
        // k = 4 and ticks cbVisCustLine[1].
        const int k = r.ID - kFirstCustomText;
        programmatic([&] { (k < 3 ? cbVisCustText[k] : cbVisCustLine[k - 3])->setChecked(visible); });
    } else if (r.ID == kMicrId) {
        // The account-wide switch decides here, not the row's own Display value.
        visible = CheckBox2->isChecked();
    }
    m_face->setFieldVisible(r.ID, visible);
}

// The state with no field selected: no index, no drag, no red item, no picture in the small
// preview.
void TLayoutSetupFrm::InitFrmPos()
{
    Index = -1;
    IsMouseDown = false;
    m_dragItem = nullptr;
    // Being disabled also counts as a guard: the font, line size and item text handlers return
    // when their control is not enabled. ResetEditable turns on those that suit the next field.
    for (QWidget *w : std::initializer_list<QWidget *> { CheckBox1, EdtItemName, EdtItemText, cmbFontName, cmbFontSize,
             cmbFontStyle, fse_x, fse_y, fse_end_x, fse_end_y, cmbLineSize })
        w->setEnabled(false);
    ResetColor();
    ImgPrev->clear();
}

int TLayoutSetupFrm::GetIndex(int id) const
{
    return m_copy.GetIndex(id);
}

// Loads the property boxes from a record and enables those its kind can use. It runs quietly, for
// otherwise each box being filled would write into the record at Index as if the user had typed.
void TLayoutSetupFrm::ResetEditable(const TInfoRecord &r)
{
    const Design::FieldKind kind = Design::kindOf(r.FldType);
    const bool text = kind == Design::FieldKind::Text;
    const bool styled = text || kind == Design::FieldKind::Regular;
    // Lines and graphs are the kinds with a far end of their own; the others take their size from
    // their text and font.
    const bool spans = kind == Design::FieldKind::Line || kind == Design::FieldKind::Graph;
    programmatic([&] {
        CheckBox1->setChecked(r.Display == QLatin1String("1"));
        CheckBox1->setEnabled(true);
        EdtItemName->setText(r.FldName);
        EdtItemName->setEnabled(false);
        EdtItemText->setText(r.FldText);
        // The modified mark means typed but not yet applied. It is cleared here so that the next
        // itemMouseDown does not take loaded text for typing.
        EdtItemText->setModified(false);
        EdtItemText->setEnabled(text);
        cmbFontName->setCurrentText(r.FldFontName);
        cmbFontSize->setCurrentText(r.FldFontSize);
        cmbFontStyle->setCurrentIndex(Design::styleIndex(r.FldFontType));
        for (QComboBox *c : { cmbFontName, cmbFontSize, cmbFontStyle })
            c->setEnabled(styled);
        const LayoutField f = LayoutWorkingCopy::fieldOf(r);
        fse_x->setValue(f.x);
        fse_y->setValue(f.y);
        fse_x->setEnabled(true);
        fse_y->setEnabled(true);
        fse_end_x->setValue(f.xEnd);
        fse_end_y->setValue(f.yEnd);
        fse_end_x->setEnabled(spans);
        fse_end_y->setEnabled(spans);
        cmbLineSize->setCurrentText(r.LnThick);
        cmbLineSize->setEnabled(kind == Design::FieldKind::Line);
        for (QComboBox *c : { cmbFontName, cmbFontSize, cmbLineSize })
            c->lineEdit()->setModified(false);
        // Cleared for all kinds; showSelection puts the picture in afterwards, so it has to call
        // this method first.
        ImgPrev->clear();
    });
}

void TLayoutSetupFrm::ResetColor()
{
    for (int id : CheckFace::fieldIds())
        m_face->setFieldColor(id, Qt::black);
}

// Null when nothing is selected or Index no longer fits the copy; selectNeighbour relies on this
// to find its starting point.
QWidget *TLayoutSetupFrm::selectedItem() const
{
    if (Index < 0 || Index >= m_copy.size())
        return nullptr;
    return m_face->fieldWidget(m_copy.record(Index).ID);
}

// Shows the record at Index in the boxes and marks it on the face. A picture has no text to turn
// red, so it appears in the small preview instead.
void TLayoutSetupFrm::showSelection()
{
    if (Index < 0)
        return;
    const int id = m_copy.record(Index).ID;
    ResetEditable(m_copy.record(Index));
    // All fields go back to black first, so that one field at most is red.
    ResetColor();
    if (CheckFace::kindOf(id) == CheckFace::Kind::Picture)
        ImgPrev->setPixmap(QPixmap::fromImage(m_face->picture(id)));
    else
        m_face->setFieldColor(id, Qt::red);
    // A screen reader says which field the keys now move.
    m_face->setAccessibleName(QStringLiteral("Check face, selected: ") + m_copy.record(Index).FldName);
}

// Handles keys sent to the face and mouse events sent to its fields. Returning true ends the event
// here; whatever is not handled goes on to QDialog, so keys such as Tab and Esc keep their usual
// work.
bool TLayoutSetupFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_face) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (faceKey(key->key(), key->modifiers()))
                return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    auto *item = qobject_cast<QWidget *>(watched);
    // An id of 0 means the widget is not one of the fields.
    if (!item || item->parentWidget() != m_face || m_face->fieldIdOf(item) == 0)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends the second press of a quick pair as a double click, not as a press. Treating both
    // alike lets a drag start from it.
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            itemMouseDown(item, mouse->globalPosition().toPoint());
        return true;
    }
    case QEvent::MouseMove:
        itemMouseMove(item, static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            itemMouseUp(item);
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

// Selects the field and starts a drag. The order matters: pending typing is applied while Index
// still names the old field, then Index moves on, the undo step opens, and the boxes load the new
// field before their values are used. selectNeighbour calls it too, to select without a mouse.
void TLayoutSetupFrm::itemMouseDown(QWidget *item, const QPoint &pointer)
{
    const int id = m_face->fieldIdOf(item);
    if (id == kMicrId)
        return;
    // What was typed for the field selected so far belongs to it.
    for (QDoubleSpinBox *b : { fse_x, fse_y, fse_end_x, fse_end_y })
        b->interpretText();
    // A press on a field need not take the focus from the edit box, so editingFinished may not
    // have come yet; the modified mark shows that text is still waiting.
    if (EdtItemText->isModified())
        EdtItemTextExit();
    if (cmbFontName->lineEdit()->isModified())
        cmbFontNameChange();
    if (cmbFontSize->lineEdit()->isModified())
        cmbFontSizeChange();
    if (cmbLineSize->lineEdit()->isModified())
        cmbLineSizeChange();

    const int index = GetIndex(id);
    if (index < 0)
        return; // the layout has no row for this item
    Index = index;
    // Stays open until itemMouseUp. userEdit sees the open edit and adds to it, so the press, all
    // moves and the release are taken back by one undo.
    m_copy.beginEdit(Index);
    ResetEditable(m_copy.record(Index));
    // The item stands where its two-decimal position puts it.
    fse_xChange(fse_x->value());
    fse_yChange(fse_y->value());
    // The far end comes after the start, because the width and height are worked out from where
    // the item now stands.
    if (CheckFace::kindOf(id) == CheckFace::Kind::Line || CheckFace::kindOf(id) == CheckFace::Kind::Picture) {
        fse_end_xChange(fse_end_x->value());
        fse_end_yChange(fse_end_y->value());
    }
    IsMouseDown = true;
    m_dragItem = item;
    // The pointer is in screen coordinates and the item in those of the face, but the difference
    // between them cancels out on a move. A press at screen x 530 on an item at x 200 gives PosX
    // 330; the pointer at 541 then puts the item at 211.
    PosX = pointer.x() - item->x();
    PosY = pointer.y() - item->y();
    // Loads the boxes again, now from the rounded values just written to the record.
    showSelection();
    // The arrow keys are seen when the face has the focus, so a click makes the item ready to be
    // nudged.
    m_face->setFocus(Qt::MouseFocusReason);
}

void TLayoutSetupFrm::itemMouseMove(QWidget *item, const QPoint &pointer)
{
    // Moves also arrive with no drag going on, or for the MICR line, which never starts one.
    if (!IsMouseDown || item != m_dragItem)
        return;
    // Kept in whole pixels while dragging: going through two-decimal inches
    // at every move would let a line lose a pixel each time.
    const int right = MMToXPoint(Design::FaceWidth);
    const int bottom = MMToYPoint(Design::FaceHeight);
    // The limit is on the top left corner alone, which may go as far as the right and bottom
    // edges.
    const int left = std::clamp(pointer.x() - PosX, 0, right);
    const int top = std::clamp(pointer.y() - PosY, 0, bottom);
    item->move(left, top);
    TInfoRecord &r = m_copy.record(Index);
    r.XPos = Design::positionText(double(XPointToMM(left)));
    r.YPos = Design::positionText(double(YPointToMM(top)));
    // Quiet, because the boxes round to two decimals: their handlers would otherwise move the item
    // again to the rounded place during the drag.
    programmatic([&] {
        fse_x->setValue(double(XPointToMM(left)));
        fse_y->setValue(double(YPointToMM(top)));
    });
    const CheckFace::Kind kind = CheckFace::kindOf(r.ID);
    if (kind != CheckFace::Kind::Line && kind != CheckFace::Kind::Picture) {
        refreshClearBand();
        return;
    }
    // The far end follows, stopping at the face's edge.
    const int endX = std::min(left + item->width(), right);
    int endY = std::min(top + item->height(), bottom);
    // A line's height is its thickness, so only its length may shrink. If the right edge is at
    // 816, an item 100 wide dragged to 766 ends at 816 and is 50 wide from then on.
    if (kind == CheckFace::Kind::Line)
        item->resize(std::max(0, endX - left), item->height());
    else
        item->resize(std::max(0, endX - left), std::max(0, endY - top));
    r.XEndPos = Design::positionText(double(XPointToMM(endX)));
    r.YEndPos = Design::positionText(double(YPointToMM(endY)));
    programmatic([&] {
        fse_end_x->setValue(double(XPointToMM(endX)));
        fse_end_y->setValue(double(YPointToMM(endY)));
    });
    refreshClearBand();
}

// Ends the drag that itemMouseDown began. A release with no drag behind it, as after a press on
// the MICR line, does nothing.
void TLayoutSetupFrm::itemMouseUp(QWidget *item)
{
    if (!IsMouseDown || item != m_dragItem)
        return;
    IsMouseDown = false;
    m_dragItem = nullptr;
    TInfoRecord &r = m_copy.record(Index);
    // During the drag the record was written from pixels. Now it takes the boxes' two-decimal
    // values, so that record and boxes agree.
    r.XPos = Design::positionText(fse_x->value());
    r.YPos = Design::positionText(fse_y->value());
    const CheckFace::Kind kind = CheckFace::kindOf(r.ID);
    if (kind == CheckFace::Kind::Line || kind == CheckFace::Kind::Picture) {
        r.XEndPos = Design::positionText(fse_end_x->value());
        r.YEndPos = Design::positionText(fse_end_y->value());
    }
    // Closes the step opened by itemMouseDown. Left open, later edits would join this drag and
    // could not be undone apart from it.
    m_copy.endEdit();
    refreshClearBand();
}

// Returns true when the key was used, which stops the event in eventFilter. During a drag it takes
// no keys, since a nudge or a new selection would break into the open undo step.
bool TLayoutSetupFrm::faceKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (IsMouseDown)
        return false;
    // Without a mouse a field is picked with Page Down and Page Up.
    if (key == Qt::Key_PageDown || key == Qt::Key_PageUp) {
        selectNeighbour(key == Qt::Key_PageDown ? 1 : -1);
        return true;
    }
    // Page Down and Page Up are handled before this test because they work with nothing selected;
    // the arrows need a field to move.
    if (Index < 0)
        return false;
    const double step = (modifiers & Qt::ShiftModifier) ? Design::BigNudge : Design::Nudge;
    double dx = 0, dy = 0;
    switch (key) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = -step;
        break;
    case Qt::Key_Down:
        dy = step;
        break;
    default:
        return false;
    }
    // Each key press is its own edit, so undo goes back one nudge at a time.
    m_copy.beginEdit(Index);
    const bool moved = m_copy.nudge(Index, dx, dy);
    m_copy.endEdit();
    // nudge changes the record alone, so the widget and then the boxes are brought up to date from
    // it. If nothing moved there is nothing to redraw, yet the key still counts as used.
    if (moved) {
        placeRecord(Index);
        showSelection();
        refreshClearBand();
    }
    return true;
}

// Picks the next or previous field in reading order, going round at the ends. The order is made
// anew on each call because the fields can be moved.
void TLayoutSetupFrm::selectNeighbour(int step)
{
    // The fields a click could select, top to bottom, left to right.
    QList<QWidget *> items;
    for (int id : CheckFace::fieldIds()) {
        QWidget *w = m_face->fieldWidget(id);
        // Leaves out what itemMouseDown would refuse: the MICR line and fields with no row in the
        // layout. Hidden custom items are left out as well.
        if (id != kMicrId && w->isVisibleTo(m_face) && GetIndex(id) >= 0)
            items << w;
    }
    if (items.isEmpty())
        return;
    // Sorted by top edge, then by left edge. Being stable, the sort keeps fields at the very same
    // place in the order of fieldIds, so paging through them does not jump about.
    std::stable_sort(items.begin(), items.end(),
        [](const QWidget *a, const QWidget *b) { return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x(); });
    const qsizetype at = items.indexOf(selectedItem());
    // Adding the size keeps the remainder from going negative: with 5 fields, stepping back from 0
    // gives (0 - 1 + 5) % 5 = 4, and forward from 4 gives 0. With no selection it starts at the
    // first or the last field.
    const qsizetype next = at < 0 ? (step > 0 ? 0 : items.size() - 1) : (at + step + items.size()) % items.size();
    QWidget *item = items.at(next);
    // A press and release on the spot take the same path as a click, including the applying of
    // typed values. The pointer equals the item's position, so the grab offset is zero.
    itemMouseDown(item, item->pos());
    itemMouseUp(item);
}

// Moves the widget and writes the record in one edit. The item keeps its width; itemMouseDown also
// calls this directly to put the item at the rounded value.
void TLayoutSetupFrm::fse_xChange(double value)
{
    if (m_quiet)
        return;
    userEdit(Index, [&](TInfoRecord &r) {
        if (QWidget *w = m_face->fieldWidget(r.ID))
            w->move(MMToXPoint(value), w->y());
        r.XPos = Design::positionText(value);
    });
}

void TLayoutSetupFrm::fse_yChange(double value)
{
    if (m_quiet)
        return;
    userEdit(Index, [&](TInfoRecord &r) {
        if (QWidget *w = m_face->fieldWidget(r.ID))
            w->move(w->x(), MMToYPoint(value));
        r.YPos = Design::positionText(value);
    });
}

void TLayoutSetupFrm::fse_end_xChange(double value)
{
    if (m_quiet)
        return;
    userEdit(Index, [&](TInfoRecord &r) {
        const CheckFace::Kind kind = CheckFace::kindOf(r.ID);
        if (kind != CheckFace::Kind::Line && kind != CheckFace::Kind::Picture)
            return;
        QWidget *w = m_face->fieldWidget(r.ID);
        // The width is the far end less the left edge: an item at pixel 200 with its end at 500
        // becomes 300 wide. An end left of the start gives width 0, while the record keeps the
        // entered value.
        w->resize(std::max(0, MMToXPoint(value) - w->x()), w->height());
        r.XEndPos = Design::positionText(value);
    });
}

void TLayoutSetupFrm::fse_end_yChange(double value)
{
    if (m_quiet)
        return;
    userEdit(Index, [&](TInfoRecord &r) {
        const CheckFace::Kind kind = CheckFace::kindOf(r.ID);
        if (kind == CheckFace::Kind::Picture) {
            QWidget *w = m_face->fieldWidget(r.ID);
            w->resize(w->width(), std::max(0, MMToYPoint(value) - w->y()));
        }
        // A line's drawn thickness is its line size; only the record changes.
        if (kind == CheckFace::Kind::Line || kind == CheckFace::Kind::Picture)
            r.YEndPos = Design::positionText(value);
    });
}

void TLayoutSetupFrm::cmbFontNameChange()
{
    // Cleared before anything can return, so that itemMouseDown does not apply the same text a
    // second time.
    cmbFontName->lineEdit()->setModified(false);
    if (m_quiet || !cmbFontName->isEnabled())
        return;
    const QString name = cmbFontName->currentText();
    userEdit(Index, [&](TInfoRecord &r) {
        if (auto *label = qobject_cast<QLabel *>(m_face->fieldWidget(r.ID))) {
            QFont f = label->font();
            f.setFamily(name);
            label->setFont(f);
            // The label is fitted to its text again at once, because userEdit checks the clear
            // band right after and takes the height from the widget.
            label->adjustSize();
        }
        r.FldFontName = name;
    });
}

// Text that is not a whole number, such as "9.5" or "abc", brings an error box, and the size in
// the record is shown again; neither record nor widget changes.
void TLayoutSetupFrm::cmbFontSizeChange()
{
    cmbFontSize->lineEdit()->setModified(false);
    // Index is tested here and not left to userEdit, because the error branch reads the record
    // directly.
    if (m_quiet || !cmbFontSize->isEnabled() || Index < 0)
        return;
    const QString text = cmbFontSize->currentText();
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    if (!ok) {
        Prompts::get().error(integerError(text));
        programmatic([&] { cmbFontSize->setCurrentText(m_copy.record(Index).FldFontSize); });
        return;
    }
    userEdit(Index, [&](TInfoRecord &r) {
        if (auto *label = qobject_cast<QLabel *>(m_face->fieldWidget(r.ID))) {
            // A point size must be above zero for QFont, so for 0 or less the label keeps its font
            // and just the record takes the text.
            if (size > 0) {
                QFont f = label->font();
                f.setPointSize(size);
                label->setFont(f);
                label->adjustSize();
            }
        }
        r.FldFontSize = text;
    });
}

void TLayoutSetupFrm::cmbFontStyleChange()
{
    if (m_quiet || !cmbFontStyle->isEnabled())
        return;
    // The list position is the stored value: 0 regular, 1 bold, 2 italic. Bold and italic
    // therefore exclude each other, and the order of the items in cmbFontStyle must not change.
    const int style = cmbFontStyle->currentIndex();
    userEdit(Index, [&](TInfoRecord &r) {
        if (auto *label = qobject_cast<QLabel *>(m_face->fieldWidget(r.ID))) {
            QFont f = label->font();
            f.setBold(style == 1);
            f.setItalic(style == 2);
            label->setFont(f);
            label->adjustSize();
        }
        r.FldFontType = QString::number(style);
    });
}

// Works like the font size: a bad number is reported and the stored one put back. A good one
// becomes the line's height in pixels on the face.
void TLayoutSetupFrm::cmbLineSizeChange()
{
    cmbLineSize->lineEdit()->setModified(false);
    if (m_quiet || !cmbLineSize->isEnabled() || Index < 0)
        return;
    const QString text = cmbLineSize->currentText();
    bool ok = false;
    const int thick = text.trimmed().toInt(&ok);
    if (!ok) {
        Prompts::get().error(integerError(text));
        programmatic([&] { cmbLineSize->setCurrentText(m_copy.record(Index).LnThick); });
        return;
    }
    userEdit(Index, [&](TInfoRecord &r) {
        if (CheckFace::kindOf(r.ID) == CheckFace::Kind::Line) {
            QWidget *w = m_face->fieldWidget(r.ID);
            w->resize(w->width(), std::max(0, thick));
        }
        r.LnThick = text;
    });
}

// editingFinished also comes when the field is merely left, so the modified mark decides whether
// there is anything to apply. It is read before being cleared, and cleared before any return.
void TLayoutSetupFrm::EdtItemTextExit()
{
    const bool modified = EdtItemText->isModified();
    EdtItemText->setModified(false);
    if (m_quiet || !modified || !EdtItemText->isEnabled())
        return;
    const QString text = EdtItemText->text();
    userEdit(Index, [&](TInfoRecord &r) {
        // For the other fields the face goes on showing its sample or account text, and the new
        // text goes to the record alone.
        if (CheckFace::isFixedText(r.ID))
            m_face->setFieldText(r.ID, text);
        r.FldText = text;
    });
}

// An ordinary field switched off stays on the face so it can still be picked; what changes at once
// is that refreshClearBand no longer counts it.
void TLayoutSetupFrm::CheckBox1Click(bool checked)
{
    userEdit(Index, [&](TInfoRecord &r) { r.Display = checked ? QStringLiteral("1") : QStringLiteral("0"); });
}

// boxIndex runs over both rows of boxes, 0 to 2 for texts and 3 to 5 for lines. If the layout has
// no row for the item, userEdit ignores the index -1 and just the face changes.
void TLayoutSetupFrm::customBoxChange(int boxIndex, bool checked)
{
    const int id = kFirstCustomText + boxIndex;
    const int index = GetIndex(id);
    userEdit(index, [&](TInfoRecord &r) { r.Display = checked ? QStringLiteral("1") : QStringLiteral("0"); });
    m_face->setFieldVisible(id, checked);
    // The item may also be the selected one, whose Visible box shows the same value and has to
    // follow quietly.
    if (index >= 0 && index == Index)
        programmatic([&] { CheckBox1->setChecked(checked); });
    // userEdit checked the band before the widget was shown or hidden, and visibility counts in
    // that check, so it is done again.
    refreshClearBand();
}

void TLayoutSetupFrm::CheckBox2Change(bool checked)
{
    try {
        // Written at once, not with Save: the switch belongs to the account's settings.
        const QString file = m_dm.currentFile();
        // The row is read again just before writing, so the other columns go back as they are
        // stored now and not as they were when the window opened.
        std::optional<AccountSettings> s = readAccountSettings(file);
        if (s && s->id == 1) {
            s->noDisplayMicr = checked;
            updateAccountSettings(file, *s);
        }
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
        // The write failed, so the box returns to its former state; quietly, or the change back
        // would start another write.
        programmatic([&] { CheckBox2->setChecked(!checked); });
        return;
    }
    m_face->setFieldVisible(kMicrId, checked);
    const int index = GetIndex(kMicrId);
    // Set directly, without an edit, so undo does not take it back; the switch itself is already
    // stored with the account.
    if (index >= 0)
        m_copy.record(index).Display = checked ? QStringLiteral("1") : QStringLiteral("0");
}

// Writes the copy and leaves the window open. On failure the copy is kept, so the user can try
// again.
void TLayoutSetupFrm::btnSaveClick()
{
    try {
        m_copy.save(m_dm.currentFile());
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
        return;
    }
    Prompts::get().information(QStringLiteral("The database updated."));
}

void TLayoutSetupFrm::btnRestoreClick()
{
    try {
        m_dm.InitFldData(m_dm.currentFile());
        // InitFldData is given the account file and not m_copy, so the copy and the face must be
        // read again to show its result. Unsaved changes are lost here.
        InitXandYPos();
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
    }
}

// Changes in the copy that were not saved go with the window, without a question. The MICR switch
// is not among them, having been written when it was clicked.
void TLayoutSetupFrm::btnCloseClick()
{
    reject();
}

void TLayoutSetupFrm::btnHelpClick()
{
    Prompts::get().information(
        QStringLiteral(
            "Click an item on the check to select it (it turns red), then drag it with the mouse or move it with the "
            "arrow keys: 0.01 in a step, 0.10 in with Shift. Ctrl+Z takes back the last change. The boxes below "
            "change the selected item's text, font, place and line size. \"Preview print\" shows a sample check as "
            "it will print; \"Save\" keeps the layout, \"Close\" leaves without saving."),
        QStringLiteral("Check Layout Setup"));
}

void TLayoutSetupFrm::btnPreviewPrintClick()
{
    try {
        Report report;
        // Takes the records from the working copy, so the preview shows changes that have not been
        // saved.
        BuildSampleCheck(m_settings, m_copy.records(), m_signature, QDate::currentDate(), report);
        PreviewOptions options;
        options.title = QStringLiteral("Preview print");
        report.ShowReport(options);
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
    }
}

void TLayoutSetupFrm::undoLast()
{
    // A drag holds an edit open, and undoing in the middle would change records under the item
    // being moved.
    if (IsMouseDown)
        return;
    // Gives the index of the record that was put back, or a negative number when there is nothing
    // to undo.
    const int index = m_copy.undo();
    if (index < 0)
        return;
    placeRecord(index);
    // The boxes show the selected field alone, so they are loaded again just when that field was
    // the one put back. The selection itself does not move.
    if (index == Index)
        showSelection();
    refreshClearBand();
}

// Measures the fields as they stand on the face and updates the coloured band and the warning text
// together. The height comes from the widget, so a larger font can bring a field into the band
// without its position changing.
void TLayoutSetupFrm::refreshClearBand()
{
    QList<ClearBand::Extent> extents;
    for (const TInfoRecord &r : m_copy.records()) {
        const QWidget *w = m_face->fieldWidget(r.ID);
        if (!w)
            continue;
        ClearBand::Extent e;
        e.id = r.ID;
        e.name = r.FldName;
        // Both are needed: a field switched off may still be on the face for picking, and a custom
        // item may be hidden there.
        e.displayed = r.Display == QLatin1String("1") && w->isVisibleTo(m_face);
        e.top = double(YPointToMM(w->y()));
        // The band starts at 2.875 in, so a field with its top at 2.70 in and a height of 0.20 in
        // ends at 2.90 in and reaches into it.
        e.bottom = double(YPointToMM(w->y() + w->height()));
        extents << e;
    }
    const QList<ClearBand::Extent> intruders = ClearBand::intruders(extents);
    // m_band always holds the FaceMarks made in the constructor, which makes the static cast
    // valid.
    auto *marks = static_cast<FaceMarks *>(m_band);
    marks->band = !intruders.isEmpty();
    marks->update();
    // With no intruders the warning is empty, which clears an earlier one from the label.
    m_bandWarning->setText(ClearBand::warning(intruders));
    m_bandWarning->setAccessibleName(m_bandWarning->text());
}

QString TLayoutSetupFrm::clearBandWarning() const
{
    return m_bandWarning->text();
}
