#include "core/errors.h"
#include "fonts/micrfont.h"
#include "render/report.h"
#include "render/reportpainter.h"
#include "render/units.h"
#include "testsupport.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <climits>
#include <cmath>
#include <numeric>

namespace {

constexpr qreal Dpi = 1200;
constexpr int PointSize = 11; // the MICR field of the default layout
constexpr qreal FullHeight = 0.117;
// The on-us symbol is shorter and does not stand on the baseline.
constexpr qreal OnUsHeight = 6.75 * 0.013;
constexpr qreal OnUsBottom = 1.7 * 0.013;
// The amount symbol stands on the baseline, a little shorter than the digits.
constexpr qreal AmountHeight = 8.82 * 0.013;
constexpr qreal HalfSquare = 0.0065;
constexpr qreal Pitch = 0.125;
const QString kMicrChars = QStringLiteral("0123456789ABCD");

// The check is the top 3.5 in of the page.
constexpr qreal CheckBottom = 3.5;
constexpr qreal GlyphBottomAboveEdge = 0.254;
constexpr qreal BandLow = 3.0 / 16; // print band, above the bottom edge
constexpr qreal BandHigh = 7.0 / 16;
constexpr qreal ClearBand = 5.0 / 8;
constexpr qreal MicrLeft = 0.5;

// The print job's MICR box top in report page units for a new account
// (OffsetDown 0, OffsetUp 0.25): trunc(96 * (V + 3.08) * 0.9559) with
// V = OffsetDown - OffsetUp + 0.18.
int micrBoxTop()
{
    return MMToYPointPrint(3.08 + (0.0 - 0.25 + 0.18));
}

QByteArray shippedFont()
{
    QFile file(QStringLiteral(":/fonts/micrcheck.ttf"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// At this size one pixel is 1/1200 in of the printed 11 pt MICR text.
QRawFont rawFont()
{
    return QRawFont(shippedFont(), Dpi * PointSize / 72, QFont::PreferNoHinting);
}

quint32 glyphOf(const QRawFont &font, QChar c)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(QString(c));
    return glyphs.size() == 1 ? glyphs.first() : 0;
}

qreal advanceInches(const QRawFont &font, quint32 glyph)
{
    const QList<QPointF> advances = font.advancesForGlyphIndexes(QList<quint32> { glyph }, QRawFont::UseDesignMetrics);
    return advances.isEmpty() ? 0 : advances.first().x() / Dpi;
}

// Outline extent in inches, y down from the baseline as Qt draws it.
QRectF outlineInches(const QRawFont &font, quint32 glyph)
{
    const QRectF r = font.pathForGlyph(glyph).boundingRect();
    return QRectF(r.left() / Dpi, r.top() / Dpi, r.width() / Dpi, r.height() / Dpi);
}

qint16 s16(const QByteArray &table, int offset)
{
    return qFromBigEndian<qint16>(table.constData() + offset);
}

quint16 u16(const QByteArray &table, int offset)
{
    return qFromBigEndian<quint16>(table.constData() + offset);
}

// The bottom 5/8 in of a check, 1200 dpi, with text printed the way the print
// job places the MICR line: report engine, MICRCHECK 11 pt, box at the MICR top.
struct PrintedBand
{
    QImage image;
    qreal top = CheckBottom - ClearBand; // inches from the paper top
    bool ink(int x, int y) const { return qGray(image.pixel(x, y)) < 128; }
    qreal rowInches(int y) const { return top + y / Dpi; }
};

PrintedBand printMicr(const QString &text)
{
    ReportPage page;
    page.addText(MMToXPointPrint(MicrLeft), micrBoxTop(), MMToXPointPrint(2.5), MMToYPointPrint(0.3), text, kMicrFamily,
        PointSize, FontStyle::Regular);
    PrintedBand band;
    band.image = QImage(int(2.5 * Dpi), int(ClearBand * Dpi), QImage::Format_RGB32);
    const int dotsPerMeter = qRound(Dpi / 0.0254);
    band.image.setDotsPerMeterX(dotsPerMeter);
    band.image.setDotsPerMeterY(dotsPerMeter);
    band.image.fill(Qt::white);
    QPainter painter(&band.image);
    painter.translate(0, -band.top * Dpi);
    paintReportPage(painter, page, Dpi, Dpi);
    painter.end();
    return band;
}

// Ink bounding box in pixels of the columns [x0, x1); empty when none.
QRect inkBox(const PrintedBand &band, int x0, int x1)
{
    QRect box;
    for (int y = 0; y < band.image.height(); ++y)
        for (int x = qMax(0, x0); x < qMin(x1, band.image.width()); ++x)
            if (band.ink(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Shortest run of ink along any row or column: the thinnest stroke.
int thinnestRun(const PrintedBand &band, const QRect &box)
{
    int shortest = INT_MAX;
    auto scan = [&](int count, int length, auto inkAt) {
        for (int i = 0; i < count; ++i) {
            int run = 0;
            for (int j = 0; j <= length; ++j) {
                if (j < length && inkAt(i, j)) {
                    ++run;
                } else if (run > 0) {
                    shortest = qMin(shortest, run);
                    run = 0;
                }
            }
        }
    };
    scan(box.height(), box.width(), [&](int i, int j) { return band.ink(box.left() + j, box.top() + i); });
    scan(box.width(), box.height(), [&](int i, int j) { return band.ink(box.left() + i, box.top() + j); });
    return shortest;
}

// A crude read head, after the magnetic readers: the document passes right
// to left, and each vertical edge of ink gives a peak, positive where ink
// begins. The signal is the change of the column ink sums, blurred by the
// head's resolution.
constexpr qreal HeadBlur = 0.004; // in, standard deviation
constexpr int SignalLength = int(0.15 * Dpi); // the widest character and some white
constexpr int SignalLead = 4; // white columns before the right edge

// A silhouette of real printed characters: cells of half a square, rows
// from the top of the full-height characters to the baseline.
struct Silhouette
{
    QChar ch;
    int widthSquares = 0; // ink width of the real characters
    QStringList rows;
};

QList<Silhouette> silhouettes()
{
    QFile file(TestSupport::sourceDir() + QStringLiteral("/tests/fixtures/e13b/shapes.txt"));
    QList<Silhouette> out;
    if (!file.open(QIODevice::ReadOnly))
        return out;
    static const QRegularExpression head(QStringLiteral("^char (\\S) width (\\d+)"));
    static const QRegularExpression row(QStringLiteral("^[.#]+$"));
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const QRegularExpressionMatch m = head.match(line);
        if (m.hasMatch())
            out << Silhouette { m.captured(1).at(0), m.captured(2).toInt(), {} };
        else if (!out.isEmpty() && row.match(line).hasMatch())
            out.last().rows << line;
    }
    return out;
}

// Ink per pixel column, from the left edge of the ink to its right edge.
QList<qreal> glyphColumns(QChar c)
{
    const PrintedBand band = printMicr(QString(c));
    const QRect box = inkBox(band, 0, band.image.width());
    QList<qreal> columns;
    for (int x = box.left(); x <= box.right(); ++x) {
        int ink = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            ink += band.ink(x, y) ? 1 : 0;
        columns << ink;
    }
    return columns;
}

// The silhouette's ink per pixel column at 1200 dpi, stretched to the real
// characters' width: thresholding the average of many prints narrows it.
QList<qreal> silhouetteColumns(const Silhouette &s)
{
    const int cells = s.rows.first().size();
    int first = cells, last = -1;
    QList<int> cellInk(cells, 0);
    for (const QString &row : s.rows) {
        for (int c = 0; c < cells; ++c) {
            if (row.at(c) == QLatin1Char('#')) {
                ++cellInk[c];
                first = qMin(first, c);
                last = qMax(last, c);
            }
        }
    }
    const int inked = last - first + 1;
    const int width = qRound(s.widthSquares * 2 * HalfSquare * Dpi);
    QList<qreal> columns;
    for (int x = 0; x < width; ++x)
        columns << cellInk[first + int((x + 0.5) * inked / width)] * HalfSquare * Dpi;
    return columns;
}

QList<qreal> headSignal(const QList<qreal> &columns)
{
    // Read right to left, starting just right of the ink.
    QList<qreal> read(SignalLength + 1, 0.0);
    for (int i = 0; i < columns.size() && SignalLead + i < read.size(); ++i)
        read[SignalLead + i] = columns[columns.size() - 1 - i];
    QList<qreal> change(SignalLength, 0.0);
    for (int i = 0; i < SignalLength; ++i)
        change[i] = read[i + 1] - read[i];
    const qreal sigma = HeadBlur * Dpi;
    const int reach = int(3 * sigma) + 1;
    QList<qreal> signal(SignalLength, 0.0);
    for (int i = 0; i < SignalLength; ++i) {
        for (int d = -reach; d <= reach; ++d) {
            if (i + d >= 0 && i + d < SignalLength)
                signal[i] += change[i + d] * std::exp(-0.5 * d * d / (sigma * sigma));
        }
    }
    return signal;
}

qreal pearson(const QList<qreal> &a, const QList<qreal> &b)
{
    const qsizetype n = a.size();
    const qreal ma = std::accumulate(a.cbegin(), a.cend(), 0.0) / n;
    const qreal mb = std::accumulate(b.cbegin(), b.cend(), 0.0) / n;
    qreal ab = 0, aa = 0, bb = 0;
    for (qsizetype i = 0; i < n; ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// How alike two signals are: their correlation where they line up best,
// within half a square (a reader locks onto the first peak).
qreal alike(const QList<qreal> &a, const QList<qreal> &b)
{
    const int reach = qRound(HalfSquare * Dpi);
    qreal best = -1;
    for (int shift = -reach; shift <= reach; ++shift) {
        QList<qreal> x, y;
        for (int i = 0; i < a.size(); ++i) {
            if (i + shift >= 0 && i + shift < b.size()) {
                x << a[i];
                y << b[i + shift];
            }
        }
        best = qMax(best, pearson(x, y));
    }
    return best;
}

// The peaks of a signal from the right: extremes above a sixth of the
// largest, alternating in sign (of two alike in a row, the larger).
QList<qreal> peaks(const QList<qreal> &signal)
{
    qreal largest = 0;
    for (const qreal v : signal)
        largest = qMax(largest, qAbs(v));
    QList<qreal> out;
    for (int i = 1; i + 1 < signal.size(); ++i) {
        const qreal v = signal[i];
        const bool extreme
            = (v > 0 && v >= signal[i - 1] && v > signal[i + 1]) || (v < 0 && v <= signal[i - 1] && v < signal[i + 1]);
        if (!extreme || qAbs(v) < largest / 6)
            continue;
        if (!out.isEmpty() && (out.last() > 0) == (v > 0))
            out.last() = qAbs(v) > qAbs(out.last()) ? v : out.last();
        else
            out << v;
    }
    return out;
}

// Each character's signal level is read at fixed peaks (counted from the
// right, averaged where two are given), relative to the on-us symbol's.
struct Level
{
    QChar ch;
    int nominal;
    QList<int> at;
};
const Level kLevels[]
    = { { u'0', 130, { 1 } }, { u'1', 85, { 1 } }, { u'2', 105, { 2 } }, { u'3', 85, { 1 } }, { u'4', 105, { 1 } },
          { u'5', 105, { 3 } }, { u'6', 105, { 1 } }, { u'7', 75, { 5 } }, { u'8', 105, { 1 } }, { u'9', 165, { 4 } },
          { u'A', 105, { 3 } }, { u'B', 70, { 1, 5 } }, { u'C', 100, { 3, 5 } }, { u'D', 67, { 3, 5 } } };

qreal levelOf(const QList<qreal> &signal, const QList<int> &at)
{
    const QList<qreal> p = peaks(signal);
    qreal sum = 0;
    for (const int k : at)
        sum += k <= p.size() ? qAbs(p[k - 1]) : qQNaN();
    return sum / at.size();
}

} // namespace

class TestMicrFont : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void registration();
    void familyAndGlyphs();
    void embeddingAllowed();
    void glyphMetrics_data();
    void glyphMetrics();
    void verticalMetrics();
    void printedGlyph_data();
    void printedGlyph();
    void printedLine();
    void digitsDifferInVerticalStrokes();
    void readHeadSignalLikeRealPrints_data();
    void readHeadSignalLikeRealPrints();
    void readHeadSignalsDiffer();
    void pdfKeepsFontEmbedded();
    void screenLabelShowsWholeGlyphs();
};

void TestMicrFont::initTestCase()
{
    QVERIFY2(!shippedFont().isEmpty(), "the program carries no :/fonts/micrcheck.ttf");
    QVERIFY(rawFont().isValid());
    try {
        registerMicrFont();
    } catch (const QmError &e) {
        QFAIL(qPrintable(e.message()));
    }
}

void TestMicrFont::registration()
{
    QCOMPARE(registerMicrFont(), kMicrFamily);
    QCOMPARE(registerMicrFont(), kMicrFamily);
    QVERIFY(QFontDatabase::families().contains(kMicrFamily));
    const QFontInfo info(QFont(kMicrFamily, PointSize));
    QCOMPARE(info.family(), kMicrFamily);
}

void TestMicrFont::familyAndGlyphs()
{
    const QRawFont font = rawFont();
    QCOMPARE(font.familyName(), kMicrFamily);
    QSet<quint32> seen;
    for (const QChar c : kMicrChars + QLatin1Char(' ')) {
        QVERIFY2(font.supportsCharacter(c), qPrintable(QStringLiteral("no glyph for '%1'").arg(c)));
        const quint32 glyph = glyphOf(font, c);
        QVERIFY2(glyph != 0, qPrintable(QStringLiteral("'%1' maps to .notdef").arg(c)));
        seen.insert(glyph);
        QCOMPARE(font.pathForGlyph(glyph).isEmpty(), c == QLatin1Char(' '));
    }
    QCOMPARE(seen.size(), kMicrChars.size() + 1);
}

void TestMicrFont::embeddingAllowed()
{
    // fsType 0 (installable): PDF writers and printer drivers may embed it.
    const QByteArray os2 = rawFont().fontTable("OS/2");
    QVERIFY(os2.size() >= 78);
    QCOMPARE(u16(os2, 8), quint16(0));
}

void TestMicrFont::glyphMetrics_data()
{
    QTest::addColumn<QChar>("ch");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("squares"); // ink width of real printed characters
    const int digitSquares[] = { 7, 4, 4, 5, 6, 5, 6, 5, 7, 6 };
    for (int d = 0; d < 10; ++d)
        QTest::newRow(qPrintable(QStringLiteral("digit %1").arg(d)))
            << QChar(u'0' + d) << QStringLiteral("full") << digitSquares[d];
    QTest::newRow("transit A") << QChar('A') << QStringLiteral("full") << 7;
    QTest::newRow("amount B") << QChar('B') << QStringLiteral("amount") << 7;
    QTest::newRow("on-us C") << QChar('C') << QStringLiteral("onus") << 7;
    QTest::newRow("dash D") << QChar('D') << QStringLiteral("dash") << 7;
    QTest::newRow("space") << QChar(' ') << QStringLiteral("blank") << 0;
}

void TestMicrFont::glyphMetrics()
{
    QFETCH(QChar, ch);
    QFETCH(QString, kind);
    const QRawFont font = rawFont();
    const quint32 glyph = glyphOf(font, ch);
    QVERIFY(glyph != 0);
    const qreal advance = advanceInches(font, glyph);
    QVERIFY2(qAbs(advance - Pitch) <= 0.001, qPrintable(QString::number(advance, 'f', 5)));
    if (kind == QLatin1String("blank"))
        return;

    // Right edges line up: the same right side bearing as the zero.
    const quint32 zero = glyphOf(font, QLatin1Char('0'));
    const qreal bearing = advance - outlineInches(font, glyph).right();
    const qreal zeroBearing = advanceInches(font, zero) - outlineInches(font, zero).right();
    QVERIFY2(qAbs(bearing - zeroBearing) < 1e-4,
        qPrintable(QStringLiteral("%1 in, zero has %2 in").arg(bearing, 0, 'f', 5).arg(zeroBearing, 0, 'f', 5)));

    const QRectF ink = outlineInches(font, glyph);
    QFETCH(int, squares);
    QVERIFY2(qAbs(ink.width() - squares * 2 * HalfSquare) < 1e-4, qPrintable(QString::number(ink.width(), 'f', 5)));
    const qreal height = ink.height();
    const qreal bottom = -ink.bottom(); // above the baseline
    const qreal middle = bottom + height / 2;
    if (kind == QLatin1String("full")) {
        QVERIFY2(qAbs(height - FullHeight) <= 0.001, qPrintable(QString::number(height, 'f', 5)));
        QVERIFY2(qAbs(bottom) <= 0.0005, qPrintable(QString::number(bottom, 'f', 5)));
    } else if (kind == QLatin1String("amount")) {
        QVERIFY2(qAbs(height - AmountHeight) <= HalfSquare, qPrintable(QString::number(height, 'f', 5)));
        QVERIFY2(qAbs(bottom) <= 0.0005, qPrintable(QString::number(bottom, 'f', 5)));
    } else if (kind == QLatin1String("onus")) {
        QVERIFY2(qAbs(height - OnUsHeight) <= HalfSquare, qPrintable(QString::number(height, 'f', 5)));
        QVERIFY2(qAbs(bottom - OnUsBottom) <= HalfSquare, qPrintable(QString::number(bottom, 'f', 5)));
    } else {
        QVERIFY2(height <= FullHeight - 2 * HalfSquare, qPrintable(QString::number(height, 'f', 5)));
        QVERIFY2(qAbs(middle - FullHeight / 2) <= HalfSquare, qPrintable(QString::number(middle, 'f', 5)));
    }
}

void TestMicrFont::verticalMetrics()
{
    const QRawFont font = rawFont();
    const QByteArray hhea = font.fontTable("hhea");
    const QByteArray os2 = font.fontTable("OS/2");
    const QByteArray head = font.fontTable("head");
    QVERIFY(hhea.size() >= 10 && os2.size() >= 78 && head.size() >= 20);
    // Renderers pick different tables; they must all put the baseline alike.
    const int ascent = s16(hhea, 4);
    const int descent = -s16(hhea, 6);
    QCOMPARE(int(s16(os2, 68)), ascent);
    QCOMPARE(int(u16(os2, 74)), ascent);
    QCOMPARE(int(-s16(os2, 70)), descent);
    QCOMPARE(int(u16(os2, 76)), descent);
    QVERIFY(descent >= 0);

    // Baseline = box top + ascent, so the ascent decides where the line prints.
    const int unitsPerEm = u16(head, 18);
    const qreal ascentInches = qreal(ascent) / unitsPerEm * PointSize / 72;
    QVERIFY2(qAbs(font.ascent() / Dpi - ascentInches) < 1e-4, qPrintable(QString::number(font.ascent() / Dpi, 'f', 5)));
    const qreal baseline = micrBoxTop() / Units::UnitsPerInchY + ascentInches;
    QVERIFY2(qAbs(baseline - (CheckBottom - GlyphBottomAboveEdge)) <= 1.0 / 32,
        qPrintable(QStringLiteral("baseline %1 in from the paper top").arg(baseline, 0, 'f', 4)));

    // A label one line high shows every glyph whole.
    for (const QChar c : kMicrChars) {
        const QRectF ink = outlineInches(font, glyphOf(font, c));
        QVERIFY2(-ink.top() <= font.ascent() / Dpi + 1e-6, qPrintable(QString(c)));
        QVERIFY2(ink.bottom() <= font.descent() / Dpi + 1e-6, qPrintable(QString(c)));
    }
}

void TestMicrFont::printedGlyph_data()
{
    glyphMetrics_data();
}

void TestMicrFont::printedGlyph()
{
    QFETCH(QChar, ch);
    QFETCH(QString, kind);
    if (kind == QLatin1String("blank"))
        QSKIP("no ink to measure");
    const PrintedBand band = printMicr(QString(ch));
    const QRect box = inkBox(band, 0, band.image.width());
    QVERIFY2(!box.isEmpty(), "nothing printed");
    const qreal height = box.height() / Dpi;
    const qreal bottom = band.rowInches(box.bottom() + 1);
    const qreal top = band.rowInches(box.top());

    // All ink inside the print band.
    QVERIFY2(bottom <= CheckBottom - BandLow && top >= CheckBottom - BandHigh,
        qPrintable(QStringLiteral("ink from %1 to %2 in").arg(top, 0, 'f', 4).arg(bottom, 0, 'f', 4)));
    if (kind == QLatin1String("full")) {
        QVERIFY2(qAbs(height - FullHeight) <= 0.002, qPrintable(QString::number(height, 'f', 4)));
        QVERIFY2(qAbs(CheckBottom - bottom - GlyphBottomAboveEdge) <= 1.0 / 32,
            qPrintable(QStringLiteral("bottom %1 in above the edge").arg(CheckBottom - bottom, 0, 'f', 4)));
    } else if (kind == QLatin1String("amount")) {
        QVERIFY2(qAbs(height - AmountHeight) <= HalfSquare + 0.002, qPrintable(QString::number(height, 'f', 4)));
        QVERIFY2(qAbs(CheckBottom - bottom - GlyphBottomAboveEdge) <= 1.0 / 32,
            qPrintable(QStringLiteral("bottom %1 in above the edge").arg(CheckBottom - bottom, 0, 'f', 4)));
    } else if (kind == QLatin1String("onus")) {
        QVERIFY2(qAbs(height - OnUsHeight) <= HalfSquare + 0.002, qPrintable(QString::number(height, 'f', 4)));
    } else {
        QVERIFY2(height < FullHeight - 0.013, qPrintable(QString::number(height, 'f', 4)));
    }
    // Strokes never thinner than 0.011 in (one pixel for edge rounding).
    const int thinnest = thinnestRun(band, box);
    QVERIFY2(thinnest >= int(0.011 * Dpi) - 1, qPrintable(QStringLiteral("%1 px").arg(thinnest)));
}

void TestMicrFont::printedLine()
{
    const PrintedBand band = printMicr(kMicrChars);
    // A character's ink ends where its cell does; the narrowest begins 3 squares in.
    const qreal left = MMToXPointPrint(MicrLeft) * Dpi / Units::UnitsPerInchX + Pitch / 8 * Dpi;
    QList<QRect> boxes;
    for (int i = 0; i < kMicrChars.size(); ++i) {
        const QRect box = inkBox(band, qRound(left + i * Pitch * Dpi), qRound(left + (i + 1) * Pitch * Dpi));
        QVERIFY2(!box.isEmpty(), qPrintable(QStringLiteral("no ink in cell %1").arg(i)));
        boxes << box;
    }
    // Pitch is measured right edge to right edge.
    for (int i = 1; i < boxes.size(); ++i) {
        const qreal pitch = (boxes[i].right() - boxes[i - 1].right()) / Dpi;
        QVERIFY2(qAbs(pitch - Pitch) <= 0.002,
            qPrintable(
                QStringLiteral("%1 to %2: %3 in").arg(kMicrChars[i - 1]).arg(kMicrChars[i]).arg(pitch, 0, 'f', 4)));
    }
    // Full-height characters (digits, transit, amount: the first 12) stand on one line.
    int lowest = INT_MIN;
    int highest = INT_MAX;
    for (int i = 0; i < 12; ++i) {
        lowest = qMax(lowest, boxes[i].bottom());
        highest = qMin(highest, boxes[i].bottom());
    }
    QVERIFY2(lowest - highest <= 1, qPrintable(QStringLiteral("bottoms differ by %1 px").arg(lowest - highest)));
    // The on-us symbol stands above the digits' baseline, as on real checks.
    const QRect onUs = boxes[kMicrChars.indexOf(QLatin1Char('C'))];
    const qreal onUsBottom = (boxes[0].bottom() - onUs.bottom()) / Dpi;
    QVERIFY2(qAbs(onUsBottom - OnUsBottom) <= HalfSquare + 1 / Dpi, qPrintable(QString::number(onUsBottom)));
}

void TestMicrFont::digitsDifferInVerticalStrokes()
{
    // A reader scans left to right and sees how much ink each column holds.
    // Profiles are aligned at the right edge, where the pitch is measured.
    const int width = qRound(Pitch * Dpi);
    QList<QList<int>> profiles;
    for (const QChar c : QStringLiteral("0123456789")) {
        const PrintedBand band = printMicr(QString(c));
        const QRect box = inkBox(band, 0, band.image.width());
        QVERIFY(!box.isEmpty());
        QList<int> profile(width, 0);
        for (int x = box.left(); x <= box.right(); ++x) {
            const int column = width - 1 - (box.right() - x);
            for (int y = box.top(); y <= box.bottom(); ++y)
                if (column >= 0 && band.ink(x, y))
                    ++profile[column];
        }
        profiles << profile;
    }
    for (int a = 0; a < profiles.size(); ++a) {
        for (int b = a + 1; b < profiles.size(); ++b) {
            qint64 differ = 0, inkA = 0, inkB = 0;
            for (int x = 0; x < width; ++x) {
                differ += qAbs(profiles[a][x] - profiles[b][x]);
                inkA += profiles[a][x];
                inkB += profiles[b][x];
            }
            // At least a fifth of the ink sits in other columns.
            const qreal share = qreal(differ) / qMax(inkA, inkB);
            QVERIFY2(share >= 0.2, qPrintable(QStringLiteral("%1 and %2 differ by %3").arg(a).arg(b).arg(share)));
        }
    }
}

void TestMicrFont::readHeadSignalLikeRealPrints_data()
{
    QTest::addColumn<QChar>("ch");
    for (const QChar c : kMicrChars)
        QTest::newRow(qPrintable(QString(c))) << c;
}

void TestMicrFont::readHeadSignalLikeRealPrints()
{
    QFETCH(QChar, ch);
    const QList<Silhouette> references = silhouettes();
    QCOMPARE(references.size(), kMicrChars.size());
    const QList<qreal> glyph = headSignal(glyphColumns(ch));
    qreal own = -1;
    qreal other = -1;
    QChar nearest;
    for (const Silhouette &r : references) {
        QCOMPARE(r.rows.size(), 18);
        const qreal c = alike(glyph, headSignal(silhouetteColumns(r)));
        if (r.ch == ch) {
            own = c;
        } else if (c > other) {
            other = c;
            nearest = r.ch;
        }
    }
    qInfo("%c: %.3f with real prints of it; next %c at %.3f", ch.toLatin1(), own, nearest.toLatin1(), other);
    QVERIFY2(own >= 0.9, qPrintable(QString::number(own)));
    QVERIFY2(own > other, qPrintable(QStringLiteral("%1 is closer to %2 (%3)").arg(own).arg(nearest).arg(other)));
}

void TestMicrFont::readHeadSignalsDiffer()
{
    QList<QList<qreal>> heads;
    for (const QChar c : kMicrChars)
        heads << headSignal(glyphColumns(c));
    qreal closest = -1;
    QString pair;
    for (int a = 0; a < heads.size(); ++a) {
        for (int b = a + 1; b < heads.size(); ++b) {
            const qreal c = alike(heads[a], heads[b]);
            if (c > closest) {
                closest = c;
                pair = QStringLiteral("%1/%2").arg(kMicrChars[a]).arg(kMicrChars[b]);
            }
        }
    }
    qInfo("most alike glyphs: %s at %.3f", qPrintable(pair), closest);
    // The same crude head over the real prints' silhouettes, for comparison.
    QList<QList<qreal>> real;
    for (const Silhouette &r : silhouettes())
        real << headSignal(silhouetteColumns(r));
    QCOMPARE(real.size(), heads.size());
    const int onUsAt = kMicrChars.indexOf(QLatin1Char('C'));
    const qreal onUs = levelOf(heads[onUsAt], { 3, 5 });
    const qreal realOnUs = levelOf(real[onUsAt], { 3, 5 });
    // Every peak is listed too: where this crude head finds fewer peaks than
    // the table counts (the 7), the level itself cannot be read.
    const auto levels = [](const QList<qreal> &signal, qreal onUsLevel) {
        QStringList out;
        for (const qreal p : peaks(signal))
            out << QString::number(qRound(100 * p / onUsLevel));
        return out.join(QLatin1Char(' '));
    };
    for (const Level &l : kLevels) {
        const int i = kMicrChars.indexOf(l.ch);
        qInfo("%c: signal level %3.0f (real prints %3.0f), nominal %d; peaks %s (real prints %s)", l.ch.toLatin1(),
            100 * levelOf(heads[i], l.at) / onUs, 100 * levelOf(real[i], l.at) / realOnUs, l.nominal,
            qPrintable(levels(heads[i], onUs)), qPrintable(levels(real[i], realOnUs)));
    }
    // A reader tells characters apart by their signals.
    QVERIFY2(closest < 0.9, qPrintable(pair));
}

void TestMicrFont::pdfKeepsFontEmbedded()
{
    // The MICR line goes into the PDF as text in MICRCHECK with the font
    // inside the file, so whoever prints the PDF needs no MICR font.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Report report;
    report.AddPage().addText(MMToXPointPrint(MicrLeft), micrBoxTop(), MMToXPointPrint(2.5), MMToYPointPrint(0.3),
        QStringLiteral("A076401251A 1234C"), kMicrFamily, PointSize, FontStyle::Regular);
    const QString file = dir.filePath(QStringLiteral("micr.pdf"));
    writeReportPdf(report, file);
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY2(bytes.contains("MICRCHECK"), "no MICRCHECK font in the PDF");
    QVERIFY2(bytes.contains("/FontFile2"), "the TrueType font is not embedded");
}

void TestMicrFont::screenLabelShowsWholeGlyphs()
{
    // A label is as tall as the font's line; at screen resolution nothing may fall outside it.
    QFont font(kMicrFamily);
    font.setPointSize(PointSize);
    const QString text = QStringLiteral("C000001001C A123456789A0123456789C");
    QImage label(1, 1, QImage::Format_RGB32);
    label.setDotsPerMeterX(qRound(96 / 0.0254));
    label.setDotsPerMeterY(qRound(96 / 0.0254));
    const QFontMetrics fm(font, &label);
    label = label.scaled(fm.horizontalAdvance(text) + 2, fm.height());
    label.fill(Qt::white);
    QPainter p(&label);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, label.width(), label.height()), Qt::AlignLeft | Qt::AlignTop, text);
    p.end();
    int top = INT_MAX, bottom = -1;
    for (int y = 0; y < label.height(); ++y) {
        for (int x = 0; x < label.width(); ++x) {
            if (qGray(label.pixel(x, y)) < 128) {
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
    }
    QVERIFY(bottom >= 0);
    // Whole glyphs: about 11 pixels tall at 96 dpi, clear of both edges of the label.
    QVERIFY2(bottom - top + 1 >= int(FullHeight * 96) - 1, qPrintable(QString::number(bottom - top + 1)));
    QVERIFY(top > 0);
    QVERIFY2(bottom < label.height() - 1, qPrintable(QStringLiteral("%1 of %2").arg(bottom).arg(label.height())));
}

QTEST_MAIN(TestMicrFont)
#include "tst_micrfont.moc"
