/*
 * Paints an inch scale along a horizontal or vertical strip, and the plain corner piece that joins
 * two such strips. The origin shifts the zero mark from the start of the strip; setting a new one
 * schedules a repaint, and painting then walks the scale in eighths of an inch from the first mark
 * that fits to the far end.
 */
#include "render/face/tarnruler.h"

#include "render/units.h"

#include <QPaintEvent>
#include <QPainter>

namespace {
const QColor kBackground(250, 250, 244);
const QColor kInk(60, 60, 60);

// Scale marks every eighth of an inch; longer at the quarter, half and whole inch.
int markLength(int eighth, int thickness)
{
    // The coarsest unit is tested first, since a multiple of 8 is also one of 4 and 2. For a
    // thickness of 19 the marks are 15, 9, 6 and 3 pixels long.
    if (eighth % 8 == 0)
        return thickness - 4;
    if (eighth % 4 == 0)
        return thickness / 2;
    if (eighth % 2 == 0)
        return thickness / 3;
    return thickness / 5;
}
} // namespace

TarnRuler::TarnRuler(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent)
    , m_orientation(orientation)
{
    if (orientation == Qt::Horizontal)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    else
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    QFont f = font();
    f.setPixelSize(9);
    setFont(f);
}

int TarnRuler::pixelsPerInch() const
{
    return Units::PPI;
}

void TarnRuler::setOrigin(int pixels)
{
    if (m_origin == pixels)
        return;
    m_origin = pixels;
    update();
}

QSize TarnRuler::sizeHint() const
{
    // Room for nine inches past zero: an origin of 24 asks for 24 + 864 = 888 pixels.
    const int along = m_origin + 9 * Units::PPI;
    return m_orientation == Qt::Horizontal ? QSize(along, Thickness) : QSize(Thickness, along);
}

QSize TarnRuler::minimumSizeHint() const
{
    return m_orientation == Qt::Horizontal ? QSize(Units::PPI, Thickness) : QSize(Thickness, Units::PPI);
}

void TarnRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kBackground);
    p.setPen(kInk);
    const bool across = m_orientation == Qt::Horizontal;
    const int length = across ? width() : height();
    const int thick = across ? height() : width();
    // The edge that faces the check carries the marks.
    if (across)
        p.drawLine(0, thick - 1, length, thick - 1);
    else
        p.drawLine(thick - 1, 0, thick - 1, length);

    const QFontMetrics fm(font());
    const int ppi = pixelsPerInch();
    // Starts left of zero where the origin leaves room: origin 24 gives -2, and that mark falls at
    // 24 - 24 = 0.
    const int firstEighth = -((m_origin * 8) / ppi);
    for (int eighth = firstEighth;; ++eighth) {
        // Whole pixels of the inch marks stay exact: 96 is a multiple of 8.
        const int at = m_origin + eighth * ppi / 8;
        // The loop has no other end than this one.
        if (at > length)
            break;
        // Happens with a negative origin: -30 starts at eighth 2, which falls at -6.
        if (at < 0)
            continue;
        const int mark = markLength(eighth, thick);
        if (across)
            p.drawLine(at, thick - 1 - mark, at, thick - 1);
        else
            p.drawLine(thick - 1 - mark, at, thick - 1, at);
        // Zero and the marks before it stay without a number.
        if (eighth % 8 == 0 && eighth > 0) {
            const QString n = QString::number(eighth / 8);
            if (across)
                p.drawText(at + 2, fm.ascent(), n);
            else
                p.drawText(1, at + 2 + fm.ascent(), n);
        }
    }
}

TarnRulerCorner::TarnRulerCorner(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TarnRulerCorner::sizeHint() const
{
    return QSize(TarnRuler::Thickness, TarnRuler::Thickness);
}

void TarnRulerCorner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kBackground);
    p.setPen(kInk);
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
}
