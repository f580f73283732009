/*
 * Keeps a report's pages and describes their paper, whether the pages were added one by one or are
 * built on demand by a page maker. The two sources exclude each other: setting a maker drops the
 * stored pages, and adding a page while a maker is set throws. Only the last made page is held, so
 * a reference to it shows other content once another index is asked for. Showing a report passes
 * it to one presenter shared by the whole program, which has to be installed beforehand.
 */
#include "render/report.h"

#include "core/errors.h"

#include <utility>

namespace {
ReportPresenter *g_presenter = nullptr;
} // namespace

// The reference returned points into the page's item list, and a later add may move that list.
// Finish changing an item before adding the next one.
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

ReportPageSink::~ReportPageSink() = default;

ReportPageMaker::~ReportPageMaker() = default;

void Report::Clear()
{
    m_pages.clear();
    m_maker.reset();
    m_made = ReportPage();
    // No valid index equals -1, so the first page asked of a new maker is built and never answered
    // from the old one's leftover. The paper size survives a clear.
    m_madeIndex = -1;
}

ReportPage &Report::AddPage()
{
    if (m_maker)
        throw QmError(QStringLiteral("A report made on demand takes no pages of its own"));
    m_pages.append(ReportPage());
    return m_pages.last();
}

int Report::PageCount() const
{
    return m_maker ? m_maker->pageCount() : int(m_pages.size());
}

const ReportPage &Report::Page(int index) const
{
    if (!m_maker)
        return m_pages.at(index);
    if (index < 0 || index >= m_maker->pageCount())
        throw QmError(QStringLiteral("The report has no page %1").arg(index + 1));
    if (index != m_madeIndex) {
        // The index is recorded after the page has arrived: when the maker throws, the held page
        // and its index still match.
        m_made = m_maker->page(index);
        m_madeIndex = index;
    }
    return m_made;
}

ReportPage &Report::Page(int index)
{
    // The const overload checks the index and builds the page. Changes made through this reference
    // touch the held page alone and are gone once another page is built.
    if (m_maker)
        return const_cast<ReportPage &>(std::as_const(*this).Page(index));
    return m_pages[index];
}

void Report::setPageMaker(std::shared_ptr<const ReportPageMaker> maker)
{
    // This has to come first, because it also drops the maker. A null maker leaves an empty report
    // that takes added pages again.
    Clear();
    m_maker = std::move(maker);
}

QPageLayout::Orientation Report::orientation(int index) const
{
    return m_maker ? QPageLayout::Portrait : m_pages.at(index).orientation;
}

QPageLayout Report::pageLayout(int index) const
{
    // A page without items carries the orientation, so the layout is found without having a maker
    // build the page.
    ReportPage shape;
    shape.orientation = orientation(index);
    return pageLayout(shape);
}

QSizeF Report::pageInches(int index) const
{
    ReportPage shape;
    shape.orientation = orientation(index);
    return pageInches(shape);
}

QPageLayout Report::paperLayout(const QPageSize &size, QPageLayout::Orientation orientation)
{
    // Full-page mode keeps zero margins even where a printer reports a smaller printable area.
    QPageLayout layout(size, orientation, QMarginsF(0, 0, 0, 0));
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

QPageLayout Report::pageLayout(const ReportPage &page) const
{
    return paperLayout(m_pageSize, page.orientation);
}

QSizeF Report::pageInches(const ReportPage &page) const
{
    const QSizeF portrait = m_pageSize.size(QPageSize::Inch);
    // US Letter, 8.5 x 11 in, becomes 11 x 8.5 in for a landscape page.
    return page.orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

void Report::ShowReport(const PreviewOptions &options)
{
    if (!g_presenter)
        throw QmError(QStringLiteral("No report preview is available"));
    g_presenter->present(*this, options);
}

ReportPresenter::~ReportPresenter() = default;

ReportPresenter *ReportPresenter::install(ReportPresenter *p)
{
    // Handed back so that the caller can reinstall it later; installing null leaves no presenter,
    // and ShowReport then throws.
    ReportPresenter *previous = g_presenter;
    g_presenter = p;
    return previous;
}

ReportPresenter *ReportPresenter::current()
{
    return g_presenter;
}
