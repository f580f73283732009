#pragma once

#include "core/fontstyle.h"

#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>

#include <functional>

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
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // Text: lines separated by CR LF, wrapped inside the box.
    QString text;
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

    ReportItem &addText(int left, int top, int width, int height, const QString &text, const QString &fontName,
        int fontSize, FontStyle style);
    // A horizontal line when width > 0 and height is 0, a vertical one when height > 0.
    ReportItem &addLine(int left, int top, int width, int height, int frameWidth);
    ReportItem &addPicture(int left, int top, int width, int height, const QImage &picture);

    // Turns the page to landscape on the same paper: width and height swap.
    void setLandscape() { orientation = QPageLayout::Landscape; }
};

class Report;

struct PreviewOptions
{
    QString title;
    bool showHelp = true;
    // Builds the pages anew for the printer chosen to print them (its
    // calibration applied); when empty, the pages shown are printed.
    std::function<void(const QString &printer, Report &report)> composeFor;
    // Called once a printer's print service has accepted the job.
    std::function<void(const QString &printer)> accepted;
};

class Report
{
public:
    // The engine's default paper: US Letter, no margins.
    QPageSize pageSize() const { return m_pageSize; }
    void setPageSize(const QPageSize &size) { m_pageSize = size; }

    void Clear() { m_pages.clear(); }
    ReportPage &AddPage();
    int PageCount() const { return int(m_pages.size()); }
    ReportPage &Page(int index) { return m_pages[index]; }
    const ReportPage &Page(int index) const { return m_pages.at(index); }
    ReportPage &LastPage() { return m_pages.last(); }
    const QList<ReportPage> &pages() const { return m_pages; }

    // The paper of a page: the report's size, the page's orientation, no margins.
    QPageLayout pageLayout(const ReportPage &page) const;
    // Paper size of a page in inches, its orientation applied.
    QSizeF pageInches(const ReportPage &page) const;

    // Lays out the pages and hands them to the installed presenter (the
    // preview window in the application, a PDF file on the command line).
    void ShowReport(const PreviewOptions &options = PreviewOptions());

private:
    QPageSize m_pageSize { QPageSize::Letter };
    QList<ReportPage> m_pages;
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
