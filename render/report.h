#pragma once

#include "core/fontstyle.h"

#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

// Pages of freely placed items. Positions and sizes are report page units:
// 1/90.72 in across and 1/91.7664 in down (the print conversion of a layout
// inch), measured from the paper's top-left corner.
struct ReportItem
{
    enum class Kind
    {
        Text,
        Line,
        Picture
    };
    Kind kind = Kind::Text;
    // How a text meets the width of its box.
    enum class Fit
    {
        Wrap, // wrapped onto further lines, drawn past the box rather than lost
        Elide, // one line, cut with "…" at the box's right edge
        Shrink // one line, in a smaller size when needed; cut only below 4 pt
    };
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // Text: lines separated by CR LF, fitted to the box as `fit` says.
    QString text;
    Fit fit = Fit::Wrap;
    QString fontName;
    int fontSize = 0;
    FontStyle style = FontStyle::Regular;
    // Line: a width (horizontal) or a height (vertical) and the frame width.
    int frameWidth = 0;
    // Picture: stretched to the box.
    QImage picture;
};

struct ReportPage
{
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QList<ReportItem> items;
    // What the page shows, for whoever builds it (the print job: the CheckIDs
    // of its checks).
    QList<qint64> keys;

    ReportItem &addText(int left, int top, int width, int height, const QString &text, const QString &fontName,
        int fontSize, FontStyle style);
    // A horizontal line when width > 0 and height is 0, a vertical one when height > 0.
    ReportItem &addLine(int left, int top, int width, int height, int frameWidth);
    ReportItem &addPicture(int left, int top, int width, int height, const QImage &picture);

    // Turns the page to landscape on the same paper: width and height swap.
    void setLandscape() { orientation = QPageLayout::Landscape; }
};

// Takes the pages of a report one by one, as a composer finishes them.
class ReportPageSink
{
public:
    virtual ~ReportPageSink();
    virtual void addPage(const ReportPage &page) = 0;
};

// Makes the pages of a report when they are asked for, so that a long report
// is never held whole.
class ReportPageMaker
{
public:
    virtual ~ReportPageMaker();
    virtual int pageCount() const = 0;
    virtual ReportPage page(int index) const = 0;
};

class Report;

struct PreviewOptions
{
    QString title;
    bool showHelp = true;
    // Builds the pages anew for the printer chosen to print them (its
    // calibration applied); when empty, the pages shown are printed.
    std::function<void(const QString &printer, Report &report)> composeFor;
    // Called once a destination took pages, never after a failure or a
    // cancelled print dialog: the printer's name or the PDF file, and the
    // indexes of the pages it took (pages composeFor built keep the shown
    // pages' order). May throw QmError, which reaches the user as the print's
    // error.
    std::function<void(const QString &destination, const QList<int> &pages)> accepted;
};

class Report
{
public:
    // The engine's default paper: US Letter, no margins.
    QPageSize pageSize() const { return m_pageSize; }
    void setPageSize(const QPageSize &size) { m_pageSize = size; }

    void Clear();
    ReportPage &AddPage();
    int PageCount() const;
    // Pages kept by the report; with a page maker, the page last asked for,
    // valid until the next call.
    ReportPage &Page(int index);
    const ReportPage &Page(int index) const;
    ReportPage &LastPage() { return m_pages.last(); }
    // The kept pages; none with a page maker.
    const QList<ReportPage> &pages() const { return m_pages; }

    // Replaces the pages by a maker of pages (all portrait).
    void setPageMaker(std::shared_ptr<const ReportPageMaker> maker);

    // The paper of a page: the report's size, the page's orientation, no margins.
    static QPageLayout paperLayout(const QPageSize &size, QPageLayout::Orientation orientation);
    QPageLayout pageLayout(const ReportPage &page) const;
    QPageLayout pageLayout(int index) const;
    // Paper size of a page in inches, its orientation applied.
    QSizeF pageInches(const ReportPage &page) const;
    QSizeF pageInches(int index) const;

    // Lays out the pages and hands them to the installed presenter (the
    // preview window in the application, a PDF file on the command line).
    void ShowReport(const PreviewOptions &options = PreviewOptions());

private:
    QPageLayout::Orientation orientation(int index) const;

    QPageSize m_pageSize { QPageSize::Letter };
    QList<ReportPage> m_pages;
    std::shared_ptr<const ReportPageMaker> m_maker;
    // The page the maker made last.
    mutable ReportPage m_made;
    mutable int m_madeIndex = -1;
};

// Whoever shows a finished report.
class ReportPresenter
{
public:
    virtual ~ReportPresenter();
    virtual void present(const Report &report, const PreviewOptions &options) = 0;

    // Installs p (not owned) and returns the previous one; null when none.
    static ReportPresenter *install(ReportPresenter *p);
    static ReportPresenter *current();
};
