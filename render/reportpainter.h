#pragma once

#include "render/report.h"

#include <QImage>
#include <QPageSize>
#include <QString>

#include <functional>

class QPainter;

// Draws one page. The painter's origin must be the paper's top-left corner
// and dpiX/dpiY the resolution of its device; nothing is scaled, so a layout
// inch prints as one inch.
void paintReportPage(QPainter &painter, const ReportPage &page, qreal dpiX, qreal dpiY);

// Writes a PDF file on that paper from the pages `compose` hands to its sink,
// painting each as it comes and keeping none: memory stays flat however long
// the report. Written aside; throws QmError when the file cannot be written
// (with the cause, e.g. "No space left on device") or no page came.
void writeReportPdf(const QString &file, const QPageSize &paper, const std::function<void(ReportPageSink &)> &compose);

// Writes every page to a PDF file on the report's paper, no margins, text
// kept as text. Throws QmError when the file cannot be written.
void writeReportPdf(const Report &report, const QString &file);
// The same with the pages given by index, in that order (a page may come
// more than once).
void writeReportPdf(const Report &report, const QString &file, const QList<int> &pages);

// One page as a picture on white paper at the given resolution.
QImage renderReportPage(const Report &report, int index, qreal dpi);

// Shows a finished report by writing it to a PDF file; installed for its lifetime.
class PdfReportPresenter : public ReportPresenter
{
public:
    explicit PdfReportPresenter(const QString &file);
    ~PdfReportPresenter() override;
    void present(const Report &report, const PreviewOptions &options) override;

private:
    QString m_file;
    ReportPresenter *m_previous;
};
