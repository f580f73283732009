/*
 * Shows a report's pages in a scrolling column, rendering a page only when it comes into view. A
 * change of zoom or window size goes through relayout(), which turns page sizes in inches into
 * pixel rectangles and sets the scroll bars. Painting, scrolling and the current page all read
 * those rectangles, which are in content coordinates, with the scroll bar values as the offset.
 * Rendered pages are cached for one resolution and dropped once they are well out of view.
 */
#include "render/preview/previewpages.h"

#include "render/reportpainter.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <iterator>

namespace {

// The zoom buttons step through these.
constexpr qreal kZoomSteps[] = { 0.25, 0.33, 0.5, 0.67, 0.75, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 4.0 };

const QColor kGround(0x80, 0x80, 0x80);
const QColor kShadow(0, 0, 0, 90);
const QColor kEdge(0, 0, 0, 70);
constexpr int kShadowOffset = 4;

} // namespace

PreviewPages::PreviewPages(const Report &report, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_report(report)
{
    // Always shown, so that fitting the width cannot make it come and go.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
    horizontalScrollBar()->setSingleStep(24);
    // The zoom is still 1.0 here; fit-width mode, on from the start, takes effect with the first
    // resize event. Nobody is connected yet, so an owner reads currentPage() for the first value
    // instead of waiting for the signal.
    relayout();
}

QSize PreviewPages::sizeHint() const
{
    // A letter page across at actual size.
    return QSize(qRound(8.5 * screenDpi()) + 2 * Gap + verticalScrollBar()->sizeHint().width() + 2 * frameWidth(),
        qRound(11 * screenDpi()));
}

qreal PreviewPages::screenDpi() const
{
    return logicalDpiX() > 0 ? logicalDpiX() : 96;
}

qreal PreviewPages::fitWidthZoom() const
{
    qreal widest = 0;
    for (int i = 0; i < m_report.PageCount(); ++i)
        widest = qMax(widest, m_report.pageInches(i).width());
    if (widest <= 0)
        return 1.0;
    const qreal room = viewport()->width() - 2 * Gap;
    // A page 8.5 inches wide takes 816 pixels at 96 dpi; a viewport of 1032 leaves 1000 between
    // the gaps, which gives a zoom of about 1.23.
    return qBound(MinZoom, room / (widest * screenDpi()), MaxZoom);
}

void PreviewPages::setZoom(qreal zoom)
{
    // Cleared before the zoom is applied, so that a slot on zoomChanged already sees fitsWidth()
    // as false.
    m_fitWidth = false;
    applyZoom(qBound(MinZoom, zoom, MaxZoom));
}

void PreviewPages::zoomIn()
{
    for (qreal step : kZoomSteps) {
        // The small tolerance keeps a zoom that equals a step, give or take rounding, from
        // selecting that step again. From 1.0 this goes to 1.1, and from a fitted 1.23 to 1.25.
        if (step > m_zoom * 1.001) {
            setZoom(step);
            return;
        }
    }
    setZoom(MaxZoom);
}

void PreviewPages::zoomOut()
{
    for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it) {
        if (*it < m_zoom / 1.001) {
            setZoom(*it);
            return;
        }
    }
    setZoom(MinZoom);
}

void PreviewPages::setFitWidth()
{
    m_fitWidth = true;
    applyZoom(fitWidthZoom());
}

void PreviewPages::applyZoom(qreal zoom)
{
    QScrollBar *v = verticalScrollBar();
    QScrollBar *h = horizontalScrollBar();
    // Keep the spot in the middle of the view where it is.
    const qreal fy
        = m_contentSize.height() > 0 ? (v->value() + viewport()->height() / 2.0) / m_contentSize.height() : 0;
    const qreal fx = m_contentSize.width() > 0 ? (h->value() + viewport()->width() / 2.0) / m_contentSize.width() : 0;
    const bool changed = !qFuzzyCompare(zoom, m_zoom);
    m_zoom = zoom;
    // The fractions must be taken before this call, which replaces m_contentSize and the bar
    // ranges. With content 2000 high, a view of 600 and the bar at 700, the middle is at 0.5; at
    // double the height the bar goes to 2000 - 300 = 1700.
    relayout();
    v->setValue(qRound(fy * m_contentSize.height() - viewport()->height() / 2.0));
    h->setValue(qRound(fx * m_contentSize.width() - viewport()->width() / 2.0));
    viewport()->update();
    if (changed)
        emit zoomChanged(m_zoom);
}

void PreviewPages::relayout()
{
    const qreal dpi = screenDpi() * m_zoom;
    QList<QSize> sizes;
    int widest = 0;
    // Sizes only: a report made on demand makes no page here.
    for (int i = 0; i < m_report.PageCount(); ++i) {
        const QSizeF inches = m_report.pageInches(i);
        const QSize size(qRound(inches.width() * dpi), qRound(inches.height() * dpi));
        widest = qMax(widest, size.width());
        sizes << size;
    }
    const QSize view = viewport()->size();
    // Never narrower than the view, so that small pages are centred in it.
    const int width = qMax(view.width(), widest + 2 * Gap);
    int y = Gap;
    m_rects.clear();
    for (const QSize &size : sizes) {
        m_rects << QRect(QPoint((width - size.width()) / 2, y), size);
        y += size.height() + Gap;
    }
    // y already includes the gap below the last page: one page 1056 high gives 16 + 1056 + 16 =
    // 1088.
    m_contentSize = QSize(width, sizes.isEmpty() ? 0 : y);

    // The rectangles and the content size must be complete by now: a new range can clamp a bar's
    // value, which calls scrollContentsBy() and from there updateCurrentPage().
    QScrollBar *v = verticalScrollBar();
    QScrollBar *h = horizontalScrollBar();
    v->setPageStep(view.height());
    v->setRange(0, qMax(0, m_contentSize.height() - view.height()));
    h->setPageStep(view.width());
    h->setRange(0, qMax(0, m_contentSize.width() - view.width()));
    updateCurrentPage();
}

void PreviewPages::updateCurrentPage()
{
    int current = m_rects.isEmpty() ? -1 : 0;
    const QScrollBar *v = verticalScrollBar();
    if (v->maximum() > 0 && v->value() >= v->maximum()) {
        // At the end the last page counts, however little of the one above shows.
        current = int(m_rects.size()) - 1;
    } else {
        // The current page is the last one whose top has reached a line a third of the way down
        // the view. With a second page starting at 1088 and a view 900 high, it takes over at a
        // scroll value of 788.
        const int line = v->value() + viewport()->height() / 3;
        for (int i = 0; i < m_rects.size(); ++i) {
            if (m_rects.at(i).top() <= line)
                current = i;
        }
    }
    if (current != m_current) {
        m_current = current;
        emit currentPageChanged(current);
    }
}

QImage PreviewPages::pageImage(int index)
{
    const qreal ratio = devicePixelRatioF();
    // Rendered in device pixels so that the page stays sharp on a scaled screen: 96 dpi at zoom
    // 1.5 and ratio 2 gives 288. The ratio set on the image below brings it back to the logical
    // size of its rectangle.
    const qreal dpi = screenDpi() * m_zoom * ratio;
    if (!qFuzzyCompare(dpi, m_cacheDpi)) {
        m_cache.clear();
        m_cacheDpi = dpi;
    }
    auto it = m_cache.find(index);
    if (it == m_cache.end()) {
        QImage image = renderReportPage(m_report, index, dpi);
        image.setDevicePixelRatio(ratio);
        it = m_cache.insert(index, image);
    }
    return it.value();
}

void PreviewPages::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), kGround);
    if (m_rects.isEmpty()) {
        painter.setPen(Qt::white);
        painter.drawText(viewport()->rect(), Qt::AlignCenter, QStringLiteral("The report has no pages."));
        return;
    }
    const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRect visible(offset, viewport()->size());
    painter.translate(-offset);
    for (int i = 0; i < m_rects.size(); ++i) {
        const QRect &page = m_rects.at(i);
        // The shadow counts too, or it would vanish while its page is just outside the view.
        if (!page.adjusted(0, 0, kShadowOffset, kShadowOffset).intersects(visible))
            continue;
        painter.fillRect(page.translated(kShadowOffset, kShadowOffset), kShadow);
        painter.drawImage(page, pageImage(i));
        painter.setPen(kEdge);
        // drawRect() covers one pixel more than the rectangle's size, so this outline lies just
        // outside the page on all four sides.
        painter.drawRect(page.adjusted(-1, -1, 0, 0));
    }
    // Pages well out of view are drawn again when they come back.
    const QRect keep = visible.adjusted(0, -visible.height(), 0, visible.height());
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        // An index with no rectangle yields a null one, which intersects nothing, so its image is
        // dropped as well.
        if (m_rects.value(it.key()).intersects(keep))
            ++it;
        else
            it = m_cache.erase(it);
    }
}

void PreviewPages::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Fitting depends on the viewport's width, so the zoom is worked out again; a fixed zoom only
    // needs new positions and ranges.
    if (m_fitWidth)
        applyZoom(fitWidthZoom());
    else
        relayout();
}

void PreviewPages::scrollContentsBy(int, int)
{
    viewport()->update();
    updateCurrentPage();
}

void PreviewPages::keyPressEvent(QKeyEvent *event)
{
    QScrollBar *v = verticalScrollBar();
    if (event->key() == Qt::Key_Home) {
        v->setValue(v->minimum());
    } else if (event->key() == Qt::Key_End) {
        v->setValue(v->maximum());
    } else if (event->key() == Qt::Key_Space) {
        v->triggerAction(event->modifiers() & Qt::ShiftModifier ? QAbstractSlider::SliderPageStepSub
                                                                : QAbstractSlider::SliderPageStepAdd);
    } else {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PreviewPages::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // A purely horizontal turn has a delta of 0 here: it leaves the zoom alone but is still
        // consumed, so the view does not scroll while Ctrl is held.
        const int delta = event->angleDelta().y();
        if (delta > 0)
            zoomIn();
        else if (delta < 0)
            zoomOut();
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}
