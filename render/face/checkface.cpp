/*
 * Builds the drawn check as a panel with one child widget per row of a static role table, and
 * fills it by role ID. The constructor creates the children hidden; placing a field then converts
 * its inches to pixels through placeOnScreen(), styles the child and shows or hides it, while
 * captions, pictures and colours have setters of their own. The table's kind for an ID decides
 * which widget class was created, and the setters check that kind before they cast. m_controls
 * maps IDs to the children, and m_texts keeps the captions as given.
 */
#include "render/face/checkface.h"

#include "core/errors.h"
#include "render/face/micrlabel.h"
#include "render/layoutfield.h"
#include "store/defaults.h"

#include <QLabel>
#include <QPainter>

#include <cmath>

namespace {

// One row of the role table. The kind chooses the widget class in the constructor and guards the
// casts in the setters, so both places must agree when a kind changes.
struct Control
{
    LayoutRole role;
    const char *name;
    CheckFace::Kind kind;
};

const QList<Control> &controls()
{
    using K = CheckFace::Kind;
    using R = LayoutRole;
    // The constructor creates the widgets in this order, and Qt stacks later siblings above
    // earlier ones, so a field further down covers one above it where they overlap.
    static const QList<Control> table = {
        { R::Amount, "lblAmount", K::Label },
        { R::AmountLine, "ShpAmount", K::Line },
        { R::BankInformation, "lblBankInfo", K::Label },
        { R::BankTransitCode, "lblTransitCode", K::Label },
        { R::CheckNumber, "lblCheckNO", K::Label },
        { R::CheckNumberText, "lblCheckNOTxt", K::Label },
        { R::CompanyName, "lblCompInfo", K::Label },
        { R::Date, "lblDate", K::Label },
        { R::DateText, "lblDateText", K::Label },
        { R::Dollar, "LblDollar", K::Label },
        { R::Logo, "ImgLogo", K::Picture },
        { R::Memo, "lblMemo", K::Label },
        { R::MemoLine, "ShpMemo", K::Line },
        { R::MemoText, "lblMemoText", K::Label },
        { R::OrderOf, "lblOrder", K::Label },
        { R::PayToLine, "ShpPayLine", K::Line },
        { R::PayToTheText, "LblPayToText", K::Label },
        { R::PayeeAddress, "lblPayeeAddr", K::Label },
        { R::PayeeName, "lblPayeeName", K::Label },
        { R::Signature, "imgSignature", K::Picture },
        { R::SignatureLine, "ShpSignature", K::Line },
        { R::TextAmount, "lblAounmtText", K::Label },
        { R::CustomText0, "LblCustom1", K::Label },
        { R::CustomText1, "LblCustom2", K::Label },
        { R::CustomText2, "LblCustom3", K::Label },
        { R::CustomLine0, "ShpCustom1", K::Line },
        { R::CustomLine1, "ShpCustom2", K::Line },
        { R::CustomLine2, "ShpCustom3", K::Line },
        { R::TextDollars, "lblDollarText", K::Label },
        { R::Micr, "LblMICR", K::Label },
        { R::CompanyAddr, "lblCompAddr", K::Label },
    };
    return table;
}

const Control *controlOf(int id)
{
    // An ID without a row gives null, which kindOf() turns into Kind::None and controlName() into
    // an empty string.
    for (const Control &c : controls()) {
        if (int(c.role) == id)
            return &c;
    }
    return nullptr;
}

constexpr int kMicrId = int(LayoutRole::Micr);

// The role as the layout names it ("Amount Line", "Logo").
QString roleCaption(LayoutRole role)
{
    for (const Defaults::Field &f : Defaults::layoutFields()) {
        if (f.role == role)
            return QString::fromLatin1(f.name);
    }
    return QString();
}

// A filled bar, black unless a designer marks it.
class FaceLine : public QWidget
{
public:
    using QWidget::QWidget;
    // Read at the next paint, so a change needs an update() as well, as in setFieldColor().
    QColor color = Qt::black;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), color);
    }
};

// A picture stretched to the control's bounds; transparent where there is none.
class FacePicture : public QWidget
{
public:
    using QWidget::QWidget;
    QImage image;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (image.isNull())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), image);
    }
};

// What a label shows: the stored "\r\n" breaks become plain line breaks.
QString shown(const QString &text)
{
    QString t = text;
    // The pairs must go first: replacing the lone "\r" before them would turn "A\r\nB" into
    // "A\n\nB", with an empty line between.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// Positions far beyond any check would not survive the conversion to pixels.
void checkRange(const LayoutField &f, double inches)
{
    constexpr double limit = 1000;
    // NaN compares false with the limit, so finiteness is tested on its own. The limit itself
    // passes: 1000 and -1000 are accepted, 1000.5 throws.
    if (!std::isfinite(inches) || std::fabs(inches) > limit)
        throw RangeError(QStringLiteral("Layout field %1 lies outside the check: %2 in").arg(f.id).arg(inches));
}

} // namespace

CheckFace::CheckFace(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("Panel4"));
    setAccessibleName(QStringLiteral("Check preview"));
    setAccessibleDescription(objectName());
    setFixedSize(FaceWidth, FaceHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    // The children inherit this palette, so label text is black on the pale ground even under a
    // dark desktop theme.
    pal.setColor(QPalette::Window, QColor(236, 246, 249));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    for (const Control &c : controls()) {
        QWidget *w = nullptr;
        // The row's kind is Label, so this test must come before the general label branch.
        // MicrLabel is a QLabel, which lets the label setters treat it like the others.
        if (c.role == LayoutRole::Micr) {
            w = new MicrLabel(this);
        } else if (c.kind == Kind::Label) {
            auto *label = new QLabel(this);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(false);
            w = label;
        } else if (c.kind == Kind::Line) {
            w = new FaceLine(this);
        } else {
            w = new FacePicture(this);
        }
        const QString name = QString::fromLatin1(c.name);
        w->setObjectName(name);
        w->setAccessibleDescription(name);
        // A label reads out its text (set with it); a line or a picture its role.
        if (c.kind != Kind::Label)
            w->setAccessibleName(roleCaption(c.role));
        // Hidden explicitly, the child stays out of sight when the panel is shown, until
        // placeField() or setFieldVisible() shows it.
        w->hide();
        m_controls.insert(int(c.role), w);
    }
}

QList<int> CheckFace::fieldIds()
{
    QList<int> ids;
    for (const Control &c : controls())
        ids << int(c.role);
    return ids;
}

CheckFace::Kind CheckFace::kindOf(int id)
{
    const Control *c = controlOf(id);
    return c ? c->kind : Kind::None;
}

QString CheckFace::controlName(int id)
{
    const Control *c = controlOf(id);
    return c ? QString::fromLatin1(c->name) : QString();
}

bool CheckFace::isFixedText(int id)
{
    return isFixedTextRole(id);
}

QWidget *CheckFace::fieldWidget(int id) const
{
    return m_controls.value(id);
}

int CheckFace::fieldIdOf(const QWidget *control) const
{
    // The hash is keyed by ID, so the reverse lookup walks its values. Null or a foreign widget
    // matches nothing and gives 0.
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
        if (it.value() == control)
            return it.key();
    }
    return 0;
}

void CheckFace::placeField(const LayoutField &field)
{
    QWidget *w = m_controls.value(field.id);
    if (!w)
        return;
    // All four values are checked before the control is touched, so a throw leaves it as it was.
    // In placeFields() the fields before the bad one stay placed and those after it are not
    // reached.
    for (double v : { field.x, field.y, field.xEnd, field.yEnd })
        checkRange(field, v);
    // The control's kind decides how the field is drawn, whatever FldType says.
    LayoutField f = field;
    const Kind kind = kindOf(field.id);
    // placeOnScreen() picks its branch by this string: a logo field stored as "Regular" would
    // otherwise get a font and no size.
    f.type = kind == Kind::Line ? QStringLiteral("Line")
        : kind == Kind::Picture ? QStringLiteral("Graph")
                                : QStringLiteral("Regular");
    const ScreenPlacement p = placeOnScreen(f);
    if (kind == Kind::Label) {
        auto *label = static_cast<QLabel *>(w);
        QFont font = p.font;
        // The layout's font replaces the one MicrLabel set up, so font merging must be switched
        // off again; otherwise Qt may draw missing characters from another font.
        if (field.id == kMicrId)
            font.setStyleStrategy(QFont::NoFontMerging);
        label->setFont(font);
        if (isFixedText(field.id))
            setFieldText(field.id, field.text);
        label->move(p.left, p.top);
        // Needed even where no caption was set here, because a new font changes the room the
        // present text takes.
        label->adjustSize();
    } else {
        // An end before the start gives a negative size: x 3 and xEnd 2 inches make -96 pixels,
        // which becomes 0.
        w->setGeometry(p.left, p.top, std::max(0, p.width), std::max(0, p.height));
    }
    w->setVisible(p.visible);
}

void CheckFace::placeFields(const QList<LayoutField> &fields)
{
    for (const LayoutField &f : fields)
        placeField(f);
}

void CheckFace::setFieldText(int id, const QString &text)
{
    // An ID without a control has Kind::None and stops here too, so the lookup below finds a
    // widget.
    if (kindOf(id) != Kind::Label)
        return;
    auto *label = static_cast<QLabel *>(m_controls.value(id));
    // fieldText() answers from this copy, since the label's own text has lost its "\r\n" breaks.
    m_texts.insert(id, text);
    label->setText(shown(text));
    label->setAccessibleName(label->text());
    label->adjustSize();
}

QString CheckFace::fieldText(int id) const
{
    return m_texts.value(id);
}

void CheckFace::setFieldTexts(const FaceTexts &texts)
{
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        setFieldText(it.key(), it.value());
}

void CheckFace::setPicture(int id, const QImage &picture)
{
    if (kindOf(id) != Kind::Picture)
        return;
    // FacePicture has no Q_OBJECT, so qobject_cast is not available; the kind check above is what
    // makes this cast valid.
    auto *w = static_cast<FacePicture *>(m_controls.value(id));
    w->image = picture;
    w->update();
}

QImage CheckFace::picture(int id) const
{
    if (kindOf(id) != Kind::Picture)
        return QImage();
    return static_cast<const FacePicture *>(m_controls.value(id))->image;
}

void CheckFace::setFieldVisible(int id, bool visible)
{
    if (QWidget *w = m_controls.value(id))
        w->setVisible(visible);
}

void CheckFace::setFieldColor(int id, const QColor &color)
{
    QWidget *w = m_controls.value(id);
    if (!w)
        return;
    // A picture role matches neither branch and is left unchanged.
    if (kindOf(id) == Kind::Line) {
        static_cast<FaceLine *>(w)->color = color;
        w->update();
    } else if (kindOf(id) == Kind::Label) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::WindowText, color);
        w->setPalette(pal);
    }
}

QColor CheckFace::fieldColor(int id) const
{
    const QWidget *w = m_controls.value(id);
    if (!w)
        return QColor();
    if (kindOf(id) == Kind::Line)
        return static_cast<const FaceLine *>(w)->color;
    return w->palette().color(QPalette::WindowText);
}

QSize CheckFace::sizeHint() const
{
    return QSize(FaceWidth, FaceHeight);
}
