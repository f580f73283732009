#pragma once

#include "render/report.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>

// The pages of a report as they come out on paper: white sheets with a shadow
// on a grey ground, one under the other. Zoom 1 is actual size on the screen.
class PreviewPages : public QAbstractScrollArea
{
    Q_OBJECT
public:
    // Grey space around and between the pages, in pixels.
    static constexpr int Gap = 16;
    static constexpr qreal MinZoom = 0.25;
    static constexpr qreal MaxZoom = 4.0;

    // The report must outlive the widget.
    explicit PreviewPages(const Report &report, QWidget *parent = nullptr);

    qreal zoom() const { return m_zoom; }
    // A fixed zoom; leaves fit-width mode.
    void setZoom(qreal zoom);
    void zoomIn();
    void zoomOut();
    // The widest page fills the width, and keeps doing so as the window is resized.
    void setFitWidth();
    bool fitsWidth() const { return m_fitWidth; }

    // Where a page lies in the scrolled area, in pixels.
    QRect pageRect(int index) const { return m_rects.value(index); }
    // The page most in view; -1 when the report is empty.
    int currentPage() const { return m_current; }

    QSize sizeHint() const override;

signals:
    void zoomChanged(qreal zoom);
    void currentPageChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    qreal screenDpi() const;
    qreal fitWidthZoom() const;
    void applyZoom(qreal zoom);
    void relayout();
    void updateCurrentPage();
    QImage pageImage(int index);

    const Report &m_report;
    qreal m_zoom = 1.0;
    bool m_fitWidth = true;
    QList<QRect> m_rects;
    QSize m_contentSize;
    int m_current = -1;
    // Rendered pages near the view, at m_cacheDpi.
    QHash<int, QImage> m_cache;
    qreal m_cacheDpi = 0;
};
