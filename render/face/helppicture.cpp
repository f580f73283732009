/*
 * Paints a question mark in a circle and puts it as the icon on a flat, focusable tool button,
 * whose object name and explanatory text come from the caller.
 */
#include "render/face/helppicture.h"

#include <QPainter>
#include <QPixmap>

namespace {
QIcon questionMark()
{
    // Twice the 18-pixel icon size set in the constructor, so that the picture keeps its detail on
    // a high-density screen.
    QPixmap pm(36, 36);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 80, 160), 2));
    p.setBrush(QColor(225, 238, 255));
    p.drawEllipse(QRectF(2, 2, 32, 32));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(24);
    p.setFont(f);
    p.drawText(QRectF(2, 2, 32, 32), Qt::AlignCenter, QStringLiteral("?"));
    return QIcon(pm);
}
} // namespace

HelpPicture::HelpPicture(const QString &name, const QString &about, QWidget *parent)
    : QToolButton(parent)
{
    setObjectName(name);
    setAccessibleDescription(name);
    setAccessibleName(about);
    setToolTip(about);
    setIcon(questionMark());
    setIconSize(QSize(18, 18));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}
