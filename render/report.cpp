/*
 * Builds reports from pages and items, works out each page's paper, and passes a finished report
 * to whichever presenter is installed. Items are kept in the order they are added, which is also
 * the order they are painted in. One process-wide pointer links reports to the presenter, so a
 * presenter must be installed before a report is shown.
 */
#include "render/report.h"

#include "core/errors.h"

namespace {
ReportPresenter *g_presenter = nullptr;
} // namespace

ReportItem &ReportPage::addText(int left, int top, int width, int height, const QString &text, const QString &fontName,
    int fontSize, FontStyle style)
{
    ReportItem item;
    item.kind = ReportItem::Kind::Text;
    item.left = left;
    item.top = top;
    item.width = width;
    item.height = height;
    item.text = text;
    item.fontName = fontName;
    item.fontSize = fontSize;
    item.style = style;
    items.append(item);
    // The reference points into the list and holds only until the next item is added, as appending
    // may move the items.
    return items.last();
}

ReportItem &ReportPage::addLine(int left, int top, int width, int height, int frameWidth)
{
    ReportItem item;
    item.kind = ReportItem::Kind::Line;
    item.left = left;
    item.top = top;
    item.width = width;
    item.height = height;
    item.frameWidth = frameWidth;
    items.append(item);
    return items.last();
}

ReportItem &ReportPage::addPicture(int left, int top, int width, int height, const QImage &picture)
{
    ReportItem item;
    item.kind = ReportItem::Kind::Picture;
    item.left = left;
    item.top = top;
    item.width = width;
    item.height = height;
    item.picture = picture;
    items.append(item);
    return items.last();
}

ReportPage &Report::AddPage()
{
    m_pages.append(ReportPage());
    return m_pages.last();
}

QPageLayout Report::pageLayout(const ReportPage &page) const
{
    // Full-page mode keeps zero margins even where a printer reports a smaller printable area.
    QPageLayout layout(m_pageSize, page.orientation, QMarginsF(0, 0, 0, 0));
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

QSizeF Report::pageInches(const ReportPage &page) const
{
    const QSizeF portrait = m_pageSize.size(QPageSize::Inch);
    // Letter is 8.5 by 11 inches in portrait and becomes 11 by 8.5 in landscape.
    return page.orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

void Report::ShowReport(const PreviewOptions &options)
{
    if (!g_presenter)
        throw QmError(QStringLiteral("No report preview is available"));
    g_presenter->present(*this, options);
}

ReportPresenter::~ReportPresenter() = default;

// The caller keeps ownership of both presenters and can hand the returned one back later to
// restore it.
ReportPresenter *ReportPresenter::install(ReportPresenter *p)
{
    ReportPresenter *previous = g_presenter;
    g_presenter = p;
    return previous;
}

ReportPresenter *ReportPresenter::current()
{
    return g_presenter;
}
