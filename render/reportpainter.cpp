#include "render/reportpainter.h"

#include "core/errors.h"
#include "core/fileaside.h"
#include "render/units.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <optional>

namespace {

QFont itemFont(const ReportItem &item)
{
    // A field without a font of its own prints in the engine's default face.
    QFont font(item.fontName.isEmpty() ? QStringLiteral("Times New Roman") : item.fontName);
    // The size is in points, which Qt converts with the device's own resolution; a size of 0 or
    // less falls back to 10.
    font.setPointSizeF(item.fontSize > 0 ? item.fontSize : 10);
    font.setBold(item.style == FontStyle::Bold);
    font.setItalic(item.style == FontStyle::Italic);
    // Outlines at their design size, so that positions do not drift with the device.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

bool sameFont(const ReportItem &a, const ReportItem &b)
{
    return a.fontName == b.fontName && a.fontSize == b.fontSize && a.style == b.style;
}

// One line of text: line breaks read as blanks.
QString oneLine(const QString &text)
{
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return line;
}

// The smallest size a figure shrinks to before it is cut after all.
constexpr qreal kSmallestShrink = 4.0;

void drawText(
    QPainter &painter, const QRectF &box, const ReportItem &item, const QFont &font, const QFontMetricsF &metrics)
{
    switch (item.fit) {
    case ReportItem::Fit::Wrap: {
        QString text = item.text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // Wrapped inside the box but never cut off: a value that does not
        // fit must still be seen on paper.
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip, text);
        return;
    }
    case ReportItem::Fit::Elide:
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
            metrics.elidedText(oneLine(item.text), Qt::ElideRight, box.width()));
        return;
    case ReportItem::Fit::Shrink: {
        const QString text = oneLine(item.text);
        const qreal width = metrics.horizontalAdvance(text);
        if (width <= box.width()) {
            painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
            return;
        }
        // Advances do not scale exactly with the size, so the size steps down until the text fits.
        QFont smaller = font;
        qreal size = font.pointSizeF() * box.width() / width;
        smaller.setPointSizeF(qMax(kSmallestShrink, size));
        QFontMetricsF smallerMetrics(smaller, painter.device());
        while (size > kSmallestShrink && smallerMetrics.horizontalAdvance(text) > box.width()) {
            size -= 0.25;
            smaller.setPointSizeF(qMax(kSmallestShrink, size));
            smallerMetrics = QFontMetricsF(smaller, painter.device());
        }
        painter.save();
        painter.setFont(smaller);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
            smallerMetrics.elidedText(text, Qt::ElideRight, box.width()));
        painter.restore();
        return;
    }
    }
}

// Paints pages into a PDF writer as they come, keeping none of them.
class PdfPageSink : public ReportPageSink
{
public:
    PdfPageSink(QIODevice &out, const QPageSize &paper, const QString &file)
        : m_out(out)
        , m_writer(&out)
        , m_paper(paper)
        , m_file(file)
    {
        m_writer.setCreator(QStringLiteral("Quillmoor"));
        m_writer.setResolution(1200);
    }

    void addPage(const ReportPage &page) override
    {
        m_writer.setPageLayout(Report::paperLayout(m_paper, page.orientation));
        if (m_pages == 0) {
            if (!m_painter.begin(&m_writer))
                throw QmError(QStringLiteral("Cannot write the PDF file %1").arg(m_file));
        } else if (!m_writer.newPage()) {
            throw QmError(QStringLiteral("Cannot write the PDF file %1").arg(m_file));
        }
        // A full disk stops the work at once rather than after the last page.
        FileAside::throwIfFailed(m_out);
        paintReportPage(m_painter, page, m_writer.resolution(), m_writer.resolution());
        ++m_pages;
    }

    void finish()
    {
        if (m_pages == 0)
            throw QmError(QStringLiteral("The report has no page to write"));
        if (!m_painter.end())
            throw QmError(QStringLiteral("Cannot write the PDF file %1").arg(m_file));
    }

private:
    QIODevice &m_out;
    QPdfWriter m_writer;
    QPainter m_painter;
    QPageSize m_paper;
    QString m_file;
    int m_pages = 0;
};

} // namespace

void paintReportPage(QPainter &painter, const ReportPage &page, qreal dpiX, qreal dpiY)
{
    const qreal sx = dpiX / Units::UnitsPerInchX;
    const qreal sy = dpiY / Units::UnitsPerInchY;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setPen(Qt::black);
    // Most items share a font with the one before; setting a font is not free.
    const ReportItem *fontItem = nullptr;
    QFont font;
    std::optional<QFontMetricsF> metrics;
    for (const ReportItem &item : page.items) {
        const QRectF box(item.left * sx, item.top * sy, item.width * sx, item.height * sy);
        switch (item.kind) {
        case ReportItem::Kind::Text:
            if (!fontItem || !sameFont(*fontItem, item)) {
                font = itemFont(item);
                painter.setFont(font);
                metrics.emplace(font, painter.device());
                fontItem = &item;
            }
            drawText(painter, box, item, font, *metrics);
            break;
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

void writeReportPdf(const QString &file, const QPageSize &paper, const std::function<void(ReportPageSink &)> &compose)
{
    // Written aside and moved into place at the end: a failed run leaves no
    // half-written file behind and an older file untouched.
    FileAside::write(file, QStringLiteral("the PDF file"), [&](QIODevice &out) {
        PdfPageSink sink(out, paper, file);
        compose(sink);
        sink.finish();
    });
}

void writeReportPdf(const Report &report, const QString &file)
{
    QList<int> pages;
    // An empty report yields an empty list, which the overload below rejects.
    for (int i = 0; i < report.PageCount(); ++i)
        pages << i;
    writeReportPdf(report, file, pages);
}

void writeReportPdf(const Report &report, const QString &file, const QList<int> &pages)
{
    if (pages.isEmpty())
        throw QmError(QStringLiteral("The report has no page to write"));
    writeReportPdf(file, report.pageSize(), [&](ReportPageSink &sink) {
        for (int index : pages)
            sink.addPage(report.Page(index));
    });
}

QImage renderReportPage(const Report &report, int index, qreal dpi)
{
    const ReportPage &page = report.Page(index);
    const QSizeF inches = report.pageInches(page);
    // Letter in portrait at 96 dpi gives 816 by 1056 pixels.
    QImage image(qRound(inches.width() * dpi), qRound(inches.height() * dpi), QImage::Format_RGB32);
    // Dots per metre, as an inch is 0.0254 m: 96 dpi becomes 3780. Qt sizes point fonts by this
    // value, so it must be set before the painter opens, or text would not match the boxes scaled
    // by dpi.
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

// Puts back the presenter found at construction. Nested presenters must therefore end in the
// reverse order of their creation, and the earlier one must still exist.
PdfReportPresenter::~PdfReportPresenter()
{
    ReportPresenter::install(m_previous);
}

void PdfReportPresenter::present(const Report &report, const PreviewOptions &options)
{
    QList<int> pages;
    for (int i = 0; i < report.PageCount(); ++i)
        pages << i;
    writeReportPdf(report, m_file, pages);
    // Where the pages went, as the print log keeps it: the whole path.
    if (options.accepted)
        options.accepted(QFileInfo(m_file).absoluteFilePath(), pages);
}
