/*
 * Paints a sample MICR line, circles the characters around the account number and ties them to
 * three mock entry boxes, with a legend below. No geometry is stored: the font size, the line's
 * origin and the circles are worked out from the widget's current width whenever they are asked
 * for. lineOrigin() and glyphRect() both build on micrFont(), and paintEvent() uses the same
 * functions, so the public rectangles match what is painted.
 */
#include "render/face/accountillustration.h"

#include "fonts/micrfont.h"
#include "render/micrtext.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// Sample data for the drawing; the account parts appear both in the line and in the entry boxes.
const QString kCheckNo = QStringLiteral("1001");
const QString kRouting = QStringLiteral("021000021");
const QString kPrefix = QStringLiteral("A");
const QString kAccount = QStringLiteral("0123456");
const QString kSuffix = QStringLiteral("C");

const QColor kInk(0x20, 0x20, 0x20);
const QColor kMarker(0xc8, 0x1e, 0x1e);
const QColor kMuted(0x60, 0x60, 0x60);

constexpr qreal kMargin = 14;
constexpr qreal kLineTop = 30;

// Starts from a copy of the base font, so the family follows the widget's own font.
QFont plainFont(const QFont &base, qreal points, bool bold = false)
{
    QFont f = base;
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace

AccountIllustration::AccountIllustration(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("imgBankAccount"));
    setAccessibleDescription(QStringLiteral("imgBankAccount"));
    setAccessibleName(
        QStringLiteral("Sample MICR line with the characters before and after the account number circled"));
    // A virtual call from a constructor reaches this class's own sizeHint(), here 464 x 224, not
    // that of a derived class.
    setMinimumSize(sizeHint());
}

QString AccountIllustration::sampleLine()
{
    return micrLine(kCheckNo, kRouting, kPrefix + kAccount + kSuffix);
}

int AccountIllustration::prefixIndex()
{
    // Counted back from the end, which relies on micrLine() putting the account last with one
    // character for each one given. The parts are 1 + 7 + 1 long, so the prefix is at size - 9 and
    // the suffix at size - 1.
    return sampleLine().size() - kSuffix.size() - kAccount.size() - kPrefix.size();
}

int AccountIllustration::suffixIndex()
{
    return sampleLine().size() - kSuffix.size();
}

QFont AccountIllustration::micrFont() const
{
    QFont f(kMicrFamily);
    // Without this Qt may take a missing glyph from another font, and an ordinary letter would
    // pass for a MICR symbol.
    f.setStyleStrategy(QFont::NoFontMerging);
    // As large as the line allows, so that the symbols can be told apart.
    f.setPixelSize(24);
    const qreal room = width() - 2 * kMargin;
    const qreal needed = QFontMetricsF(f).horizontalAdvance(sampleLine());
    // Shrinks in proportion: at width 464 the room is 436, and a line needing 545 gets 24 * 436 /
    // 545 = 19.2, cut to 19. Below 8 pixels it stops shrinking, so in a very narrow widget the
    // line can overrun the margins.
    if (needed > room)
        f.setPixelSize(qMax(8, static_cast<int>(24 * room / needed)));
    return f;
}

// The MICR font's line box is much taller than its glyphs, so everything here
// is placed by the glyphs' ink, from the baseline.
QPointF AccountIllustration::lineOrigin() const
{
    const QFontMetricsF fm(micrFont());
    const qreal w = fm.horizontalAdvance(sampleLine());
    // The ink's top is negative, measured up from the baseline. Subtracting it puts the upper edge
    // of the digits at y = 42, whatever size was chosen.
    return QPointF((width() - w) / 2, kLineTop + 12 - fm.boundingRect(QLatin1Char('0')).top());
}

QRectF AccountIllustration::glyphRect(int index) const
{
    const QFontMetricsF fm(micrFont());
    const QString line = sampleLine();
    const QPointF o = lineOrigin();
    const QRectF ink = fm.boundingRect(line.at(index));
    // The advance of the characters before index gives the pen position, and the ink box is moved
    // there. The index must lie within the sample line.
    return ink.translated(o.x() + fm.horizontalAdvance(line.left(index)), o.y());
}

QRectF AccountIllustration::mark(int index) const
{
    const QFontMetricsF fm(micrFont());
    const QRectF g = glyphRect(index);
    // Width comes from the advance and not the ink, so a narrow symbol gets as wide a circle as
    // its cell; the height leaves 7 pixels above and below the ink.
    const qreal w = fm.horizontalAdvance(sampleLine().at(index)) + 1;
    const qreal h = g.height() + 14;
    return QRectF(g.center().x() - w / 2, g.center().y() - h / 2, w, h);
}

QRectF AccountIllustration::prefixMark() const
{
    return mark(prefixIndex());
}

QRectF AccountIllustration::suffixMark() const
{
    return mark(suffixIndex());
}

void AccountIllustration::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 1));
    // Moved in by half a pixel so that the one-pixel pen falls on whole pixels inside the widget.
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));

    const QFont base = font();
    p.setFont(plainFont(base, 8));
    p.setPen(kMuted);
    p.drawText(QRectF(kMargin, 8, width() - 2 * kMargin, 16), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("MICR line printed on the check"));

    // The line itself, with the two symbols around the account circled.
    p.setFont(micrFont());
    p.setPen(kInk);
    p.drawText(lineOrigin(), sampleLine());
    p.setPen(QPen(kMarker, 2));
    // No fill, since the circles are drawn after the glyphs and would cover them.
    p.setBrush(Qt::NoBrush);
    const QRectF pre = prefixMark();
    const QRectF post = suffixMark();
    p.drawEllipse(pre);
    p.drawEllipse(post);

    // The entry boxes below the account part of the line, joined to the circles.
    const QFont boxFont = plainFont(base, 10);
    const QFontMetricsF bm(boxFont);
    const qreal boxTop = pre.bottom() + 40;
    const qreal boxH = bm.height() + 8;
    // Sized for two wide letters and not for the sample text, so both outer boxes are equal.
    const qreal preW = bm.horizontalAdvance(QStringLiteral("WW")) + 10;
    const qreal accountW = bm.horizontalAdvance(kAccount) + 24;
    const qreal gap = 6;
    const qreal total = preW + gap + accountW + gap + preW;
    const qreal centre = (pre.center().x() + post.center().x()) / 2;
    // Centred between the circles unless that would cross the right margin. At width 464 with a
    // total of 150, the left edge is at most 464 - 14 - 150 = 300.
    const qreal boxLeft = qMin(centre - total / 2, width() - kMargin - total);
    const QRectF preBox(boxLeft, boxTop, preW, boxH);
    const QRectF accountBox(preBox.right() + gap, boxTop, accountW, boxH);
    const QRectF postBox(accountBox.right() + gap, boxTop, preW, boxH);

    p.setPen(QPen(kMarker, 1.5, Qt::DashLine));
    // Runs from the top middle of the box to the lowest point of its circle, so it follows when
    // either moves.
    p.drawLine(QPointF(preBox.center().x(), preBox.top()), QPointF(pre.center().x(), pre.bottom()));
    p.drawLine(QPointF(postBox.center().x(), postBox.top()), QPointF(post.center().x(), post.bottom()));

    p.setFont(boxFont);
    const struct
    {
        QRectF box;
        QString text;
        QString label;
    } boxes[] = {
        { preBox, kPrefix, QStringLiteral("before") },
        { accountBox, kAccount, QStringLiteral("account number") },
        { postBox, kSuffix, QStringLiteral("after") },
    };
    for (const auto &b : boxes) {
        p.setPen(QPen(QColor(0x7a, 0x7a, 0x7a), 1));
        p.setBrush(Qt::white);
        p.drawRect(b.box);
        p.setPen(kInk);
        // Set again on each pass, because the label below leaves its smaller font in the painter.
        p.setFont(boxFont);
        p.drawText(b.box, Qt::AlignCenter, b.text);
        p.setPen(kMuted);
        p.setFont(plainFont(base, 7.5));
        p.drawText(
            QRectF(b.box.center().x() - 60, b.box.bottom() + 2, 120, 14), Qt::AlignHCenter | Qt::AlignTop, b.label);
    }
    p.setFont(plainFont(base, 8));
    p.setPen(kMuted);
    // The width makes the right-aligned caption end 8 pixels before the first box.
    p.drawText(QRectF(kMargin, boxTop, preBox.left() - kMargin - 8, boxH), Qt::AlignRight | Qt::AlignVCenter,
        QStringLiteral("Bank Account"));

    // The legend of MICR equivalents.
    const qreal legendTop = height() - 44;
    p.setPen(QPen(QColor(0xd0, 0xd0, 0xd0), 1));
    p.drawLine(QPointF(kMargin, legendTop - 6), QPointF(width() - kMargin, legendTop - 6));
    p.setPen(kMuted);
    p.setFont(plainFont(base, 8));
    p.drawText(QRectF(kMargin, legendTop - 2, width() - 2 * kMargin, 14), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("MICR Font Equivalent"));
    // Not micrFont(), whose size depends on the line's length; the legend keeps a fixed one.
    QFont symbols(kMicrFamily);
    symbols.setStyleStrategy(QFont::NoFontMerging);
    symbols.setPixelSize(20);
    const QFont letterFont = plainFont(base, 10, true);
    const qreal inkHeight = -QFontMetricsF(symbols).boundingRect(QLatin1Char('0')).top();
    // Centres the ink in a strip of 24 pixels. Ink 14 high puts the baseline 19 below the strip's
    // top, with 5 pixels free above and below.
    const qreal baseline = legendTop + 16 + (24 + inkHeight) / 2;
    const QString letters = QStringLiteral("ABCD");
    // Four equal cells: at width 464 each is 436 / 4 = 109 wide, and "C" starts at 14 + 2 * 109 +
    // 20 = 252.
    const qreal cell = (width() - 2 * kMargin) / letters.size();
    for (int i = 0; i < letters.size(); ++i) {
        const qreal left = kMargin + i * cell + 20;
        const QString plain = letters.at(i) + QStringLiteral(" = ");
        p.setPen(kInk);
        p.setFont(letterFont);
        // The letter's cap height centred on the symbol's ink.
        const qreal capShift = (inkHeight - QFontMetricsF(letterFont).capHeight()) / 2;
        // Letters with a cap height of 10 beside ink of 14 are raised by 2 pixels.
        p.drawText(QPointF(left, baseline - capShift), plain);
        p.setFont(symbols);
        p.drawText(
            QPointF(left + QFontMetricsF(letterFont).horizontalAdvance(plain), baseline), QString(letters.at(i)));
    }
}
