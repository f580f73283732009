#include "render/reportpainter.h"

#include "core/errors.h"
#include "core/fileaside.h"
#include "render/units.h"

#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace {

QFont itemFont(const ReportItem &item)
{
    // A field without a font of its own prints in the engine's default face.
    QFont font(item.fontName.isEmpty() ? QStringLiteral("Times New Roman") : item.fontName);
    font.setPointSizeF(item.fontSize > 0 ? item.fontSize : 10);
    font.setBold(item.style == FontStyle::Bold);
    font.setItalic(item.style == FontStyle::Italic);
    // Outlines at their design size, so that positions do not drift with the device.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

} // namespace

void paintReportPage(QPainter &painter, const ReportPage &page, qreal dpiX, qreal dpiY)
{
    const qreal sx = dpiX / Units::UnitsPerInchX;
    const qreal sy = dpiY / Units::UnitsPerInchY;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setPen(Qt::black);
    for (const ReportItem &item : page.items) {
        const QRectF box(item.left * sx, item.top * sy, item.width * sx, item.height * sy);
        switch (item.kind) {
        case ReportItem::Kind::Text: {
            painter.setFont(itemFont(item));
            QString text = item.text;
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            // Wrapped inside the box but never cut off: a value that does not
            // fit must still be seen on paper.
            painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip, text);
            break;
        }
        case ReportItem::Kind::Line: {
            const int thick = qMax(1, item.frameWidth);
            QRectF bar;
            if (item.height > 0 && item.width <= 0)
                bar = QRectF(box.left(), box.top(), thick * sx, box.height());
            else
                bar = QRectF(box.left(), box.top(), box.width(), thick * sy);
            painter.fillRect(bar, Qt::black);
            break;
        }
        case ReportItem::Kind::Picture:
            if (!item.picture.isNull() && box.width() > 0 && box.height() > 0)
                painter.drawImage(box, item.picture);
            break;
        }
    }
    painter.restore();
}

void writeReportPdf(const Report &report, const QString &file)
{
    QList<int> pages;
    for (int i = 0; i < report.PageCount(); ++i)
        pages << i;
    writeReportPdf(report, file, pages);
}

void writeReportPdf(const Report &report, const QString &file, const QList<int> &pages)
{
    if (pages.isEmpty())
        throw QmError(QStringLiteral("The report has no page to write"));
    // Written aside and moved into place at the end: a failed run leaves no
    // half-written file behind and an older file untouched.
    FileAside::write(file, QStringLiteral("the PDF file"), [&](QIODevice &out) {
        QPdfWriter writer(&out);
        writer.setCreator(QStringLiteral("Quillmoor"));
        writer.setResolution(1200);
        writer.setPageLayout(report.pageLayout(report.Page(pages.first())));
        QPainter painter;
        if (!painter.begin(&writer))
            throw QmError(QStringLiteral("Cannot write the PDF file %1").arg(file));
        for (int i = 0; i < pages.size(); ++i) {
            const ReportPage &page = report.Page(pages.at(i));
            if (i > 0) {
                writer.setPageLayout(report.pageLayout(page));
                writer.newPage();
            }
            paintReportPage(painter, page, writer.resolution(), writer.resolution());
        }
        if (!painter.end())
            throw QmError(QStringLiteral("Cannot write the PDF file %1").arg(file));
    });
}

QImage renderReportPage(const Report &report, int index, qreal dpi)
{
    const ReportPage &page = report.Page(index);
    const QSizeF inches = report.pageInches(page);
    QImage image(qRound(inches.width() * dpi), qRound(inches.height() * dpi), QImage::Format_RGB32);
    const int dpm = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    paintReportPage(painter, page, dpi, dpi);
    painter.end();
    return image;
}

PdfReportPresenter::PdfReportPresenter(const QString &file)
    : m_file(file)
    , m_previous(ReportPresenter::install(this))
{ }

PdfReportPresenter::~PdfReportPresenter()
{
    ReportPresenter::install(m_previous);
}

void PdfReportPresenter::present(const Report &report, const PreviewOptions &options)
{
    writeReportPdf(report, m_file);
    if (options.accepted) {
        QList<int> pages;
        for (int i = 0; i < report.PageCount(); ++i)
            pages << i;
        options.accepted(m_file, pages);
    }
}
