/*
 * Draws a one-line text in the room it has, first by shrinking the font and then by cutting the
 * text. The measuring is done in fit(), which works from the present font, text and contents
 * rectangle and stores nothing. Painting, the tooltip and the public queries all ask it, so they
 * agree on what is shown without any cache to invalidate.
 */
#include "render/face/fittinglabel.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {
const QString kMark = QStringLiteral("…");

qreal advance(const QFont &font, const QString &text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}
} // namespace

FittingLabel::FittingLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void FittingLabel::setFitting(bool on)
{
    m_fitting = on;
    update();
}

void FittingLabel::setLeastPointSize(qreal points)
{
    if (points > 0) {
        m_least = points;
        update();
    }
}

QFont FittingLabel::markFont(const QFont &shown) const
{
    QFont f = QApplication::font(this);
    // The mark is never larger than the shown text unless the least size demands it: an interface
    // font of 9 beside text at 7 gives 7, beside text at 11 it stays 9. A font sized in pixels
    // reports -1 points, and then the interface font is used unchanged.
    if (f.pointSizeF() > 0 && shown.pointSizeF() > 0)
        f.setPointSizeF(std::max(m_least, std::min(f.pointSizeF(), shown.pointSizeF())));
    return f;
}

FittingLabel::Fit FittingLabel::fit() const
{
    Fit out { font(), text(), false };
    const qreal room = contentsRect().width() - 2 * margin();
    if (!m_fitting || out.text.isEmpty() || advance(out.font, out.text) <= room)
        return out;
    const qreal size = font().pointSizeF();
    // A font sized in pixels has no point size to step down, so its text goes straight to cutting.
    // Otherwise 9.75 points tries 9.5, 9, 8.5 and so on.
    if (size > 0) {
        // Half points, from the largest size that can fit down to the least.
        for (qreal s = std::floor(size * 2) / 2; s >= m_least; s -= 0.5) {
            out.font.setPointSizeF(s);
            if (advance(out.font, out.text) <= room)
                return out;
        }
        out.font.setPointSizeF(m_least);
    }
    // Still too long: as much as fits before the mark.
    const qreal left = room - advance(markFont(out.font), kMark);
    while (!out.text.isEmpty() && advance(out.font, out.text) > left)
        out.text.chop(1);
    out.cut = true;
    return out;
}

QSize FittingLabel::minimumSizeHint() const
{
    QSize least = QLabel::minimumSizeHint();
    if (m_fitting) {
        QFont small = font();
        if (small.pointSizeF() > 0)
            small.setPointSizeF(m_least);
        const QMargins m = contentsMargins();
        // Room for the mark and the first three characters at the least size, but never more than
        // a plain label would ask for.
        least.setWidth(std::min(least.width(),
            qCeil(advance(markFont(small), kMark) + advance(small, text().left(3))) + m.left() + m.right()
                + 2 * margin()));
    }
    return least;
}

QFont FittingLabel::shownFont() const
{
    return fit().font;
}

QString FittingLabel::shownText() const
{
    return fit().text;
}

bool FittingLabel::fitsAsSet() const
{
    const Fit f = fit();
    return !f.cut && f.font == font();
}

void FittingLabel::paintEvent(QPaintEvent *event)
{
    if (!m_fitting) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    const Fit f = fit();
    QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    p.setFont(f.font);
    if (!f.cut) {
        p.drawText(r, int(alignment()), f.text);
        return;
    }
    const int vertical = int(alignment() & Qt::AlignVertical_Mask);
    p.drawText(r, Qt::AlignLeft | vertical, f.text);
    // The mark starts where the cut text ends, rounded up so that the two do not overlap. Cut text
    // is drawn from the left whatever the label's alignment.
    r.setLeft(r.left() + qCeil(advance(f.font, f.text)));
    p.setFont(markFont(f.font));
    p.drawText(r, Qt::AlignLeft | vertical, kMark);
}

bool FittingLabel::event(QEvent *e)
{
    // A shrunk or cut text shows whole in the tooltip.
    if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        auto *help = static_cast<QHelpEvent *>(e);
        if (!fitsAsSet())
            QToolTip::showText(help->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(e);
}
