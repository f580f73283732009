#include "../support/testsupport.h"
#include "render/units.h"
#include "store/database.h"

#include <QImage>
#include <QRegularExpression>
#include <QtTest>

using namespace TestSupport;

namespace {

struct Word
{
    double xMin, yMin, xMax, yMax;
    QString text;
};

// The words of one page as pdftotext places them, in points.
QList<Word> wordsOf(const QString &pdf, int page)
{
    QByteArray out;
    const int rc = runProgram(QStringLiteral("pdftotext"),
        { QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
            QString::number(page), pdf, QStringLiteral("-") },
        &out);
    if (rc != 0)
        return {};
    static const char *const pattern
        = R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re";
    static const QRegularExpression re(QString::fromLatin1(pattern));
    QList<Word> words;
    auto it = re.globalMatch(QString::fromUtf8(out));
    while (it.hasNext()) {
        const auto m = it.next();
        words << Word { m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
            m.captured(4).toDouble(), m.captured(5) };
    }
    return words;
}

const Word *find(const QList<Word> &words, const QString &text)
{
    for (const Word &w : words) {
        if (w.text == text)
            return &w;
    }
    return nullptr;
}

QString pdfInfo(const QString &pdf)
{
    QByteArray out;
    runProgram(QStringLiteral("pdfinfo"), { pdf }, &out);
    return QString::fromUtf8(out);
}

// Page units of the report engine to points.
double ptX(int units)
{
    return units / Units::UnitsPerInchX * 72.0;
}

constexpr int Dpi = 1200;

// A band of page 1 rasterised at 1200 dpi, in grey; rows from `top` inches down.
QImage band(const QString &pdf, double top, double height, const QString &prefix)
{
    const int rc = runProgram(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
            QStringLiteral("1"), QStringLiteral("-gray"), QStringLiteral("-aa"), QStringLiteral("no"),
            QStringLiteral("-x"), QStringLiteral("0"), QStringLiteral("-y"), QString::number(qRound(top * Dpi)),
            QStringLiteral("-W"), QString::number(qRound(8.5 * Dpi)), QStringLiteral("-H"),
            QString::number(qRound(height * Dpi)), QStringLiteral("-singlefile"), pdf, prefix });
    if (rc != 0)
        return QImage();
    return QImage(prefix + QStringLiteral(".pgm"));
}

bool ink(const QImage &img, int x, int y)
{
    return qGray(img.pixel(x, y)) < 128;
}

} // namespace

class TestPrintPdf : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void checksLandWhereTheLayoutSays();
    void micrLineOnPaper();
    void textStaysText();
    void badInputWritesNoFile_data();
    void badInputWritesNoFile();
    void signaturePicturePrinted();
    void alignmentPage();

private:
    QTemporaryDir m_dir;
    QString m_pdf;

    struct Result
    {
        int code;
        QByteArray out, err;
    };
    Result quillmoor(const QStringList &args)
    {
        Result r;
        r.code = runProgram(QStringLiteral(QUILLMOOR_BIN),
            QStringList { QStringLiteral("--work-dir"), m_dir.path() } + args, &r.out, &r.err);
        return r;
    }
    QString account() const { return m_dir.filePath(QStringLiteral("Brackenfold.db")); }
};

void TestPrintPdf::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QCOMPARE(quillmoor({ QStringLiteral("init") }).code, 0);
    insertDraft(account(), 1, { { QStringLiteral("CheckNo"), 1001 } });
    insertDraft(account(), 2, { { QStringLiteral("CheckNo"), 1002 } });
    insertDraft(account(), 3,
        { { QStringLiteral("CheckNo"), 1003 }, { QStringLiteral("BankRouteNo"), QStringLiteral("076401251") },
            { QStringLiteral("Amount"), 4321.09 } });
    m_pdf = m_dir.filePath(QStringLiteral("checks.pdf"));
    const Result r = quillmoor(
        { QStringLiteral("print"), QStringLiteral("--ids"), QStringLiteral("3,1,2"), QStringLiteral("--pdf"), m_pdf });
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, QByteArray());
    const QString info = pdfInfo(m_pdf);
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("612 x 792 pts (letter)")), qPrintable(info));
}

void TestPrintPdf::checksLandWhereTheLayoutSays()
{
    // Default offsets: 0.34 in left, 0.25 in up, on top of the 0.3 / 0.18 in face margin, so a field moves
    // by -0.04 in across and -0.07 in down.
    const double h = 0 - 0.34 + 0.3;
    const QList<Word> words = wordsOf(m_pdf, 1);
    const Word *amount = find(words, QStringLiteral("**4321.09"));
    QVERIFY(amount); // CheckID 3 comes first: the register's default order is CheckID desc
    // By hand: the amount (6.94, 1.34 in) lands 6.90 in across and 1.27 in down;
    // 96 x 6.90 x 0.945 = 625.97 -> 625 units, 625 / 90.72 x 72 = 496.03 pt;
    // 96 x 1.27 x 0.9559 = 116.54 -> 116 units, 116 / 91.7664 x 72 = 91.01 pt.
    QVERIFY2(qAbs(amount->xMin - 496.03) < 0.5, qPrintable(QString::number(amount->xMin)));
    QVERIFY2(qAbs(amount->yMin - 91.01) < 0.5, qPrintable(QString::number(amount->yMin)));

    const Word *micr = find(words, QStringLiteral("C000001003C"));
    QVERIFY(micr);
    // The MICR line starts at 1.345 - 0.04 = 1.305 in;
    // 96 x 1.305 x 0.945 = 118.39 -> 118 units, 118 / 90.72 x 72 = 93.65 pt.
    QVERIFY2(qAbs(micr->xMin - 93.65) < 0.5, qPrintable(QString::number(micr->xMin)));
    const Word *route = find(words, QStringLiteral("A076401251A0123456789C"));
    QVERIFY(route);
    QVERIFY(qAbs(route->xMin - ptX(MMToXPointPrint(h + 2.8025))) < 0.5);
    QCOMPARE(route->yMin, micr->yMin);
    // It stands at 3.08 - 0.07 = 3.01 in: 96 x 3.01 x 0.9559 = 276.22 -> 276 units, 276 / 91.7664 x 72 = 216.55 pt.
    QVERIFY2(qAbs(micr->yMin - 216.55) < 0.5, qPrintable(QString::number(micr->yMin)));

    // The copies follow the check on the same page, without MICR.
    QVERIFY(find(words, QStringLiteral("FILE")));
    QVERIFY(find(words, QStringLiteral("RECEIPT")));
    int micrWords = 0;
    for (const Word &w : words)
        micrWords += w.text.startsWith(QStringLiteral("C00000")) ? 1 : 0;
    QCOMPARE(micrWords, 1);
    QVERIFY(find(wordsOf(m_pdf, 2), QStringLiteral("C000001002C")));
    QVERIFY(find(wordsOf(m_pdf, 3), QStringLiteral("C000001001C")));
}

void TestPrintPdf::micrLineOnPaper()
{
    // The bottom 5/8 in of the 3.5 in check at the top of the page: the bank's clear band.
    const double bandTop = 3.5 - 0.625;
    const QImage img = band(m_pdf, bandTop, 0.625, m_dir.filePath(QStringLiteral("band")));
    QVERIFY(!img.isNull());
    const double h = 0 - 0.34 + 0.3;
    const QString line = QStringLiteral("C000001003C A076401251A0123456789C");
    const QList<double> starts = { 1.345, 2.8025 };

    QList<int> rightEdges;
    QList<int> bottoms;
    QList<int> heights;
    QList<bool> inGlyph(img.width(), false);
    for (int half = 0; half < 2; ++half) {
        const QString text = half == 0 ? line.left(12) : line.mid(12);
        for (int k = 0; k < text.size(); ++k) {
            const double left = MMToXPointPrint(h + starts[half] + k * 0.1243) / Units::UnitsPerInchX;
            const int x0 = qRound(left * Dpi);
            const int x1 = qRound((left + 0.125) * Dpi);
            int right = -1, top = img.height(), bottom = -1;
            for (int x = x0; x < x1 && x < img.width(); ++x) {
                inGlyph[x] = true;
                for (int y = 0; y < img.height(); ++y) {
                    if (ink(img, x, y)) {
                        right = x;
                        top = qMin(top, y);
                        bottom = qMax(bottom, y);
                    }
                }
            }
            if (text.at(k) == QLatin1Char(' '))
                continue;
            QVERIFY2(right >= 0, qPrintable(QStringLiteral("no ink for character %1").arg(k)));
            rightEdges << right;
            if (text.at(k).isDigit() || text.at(k) == QLatin1Char('A')) {
                bottoms << bottom;
                heights << bottom - top + 1;
            }
        }
    }
    // Full-height characters: 0.117 in tall, bottoms level, centred in the print band.
    for (int height : std::as_const(heights))
        QVERIFY2(qAbs(height / double(Dpi) - 0.117) <= 0.002, qPrintable(QString::number(height / double(Dpi))));
    const auto [lowest, highest] = std::minmax_element(bottoms.cbegin(), bottoms.cend());
    QVERIFY(*highest - *lowest <= 1);
    const double aboveEdge = 0.625 - (*highest + 1) / double(Dpi);
    QVERIFY2(qAbs(aboveEdge - 0.254) <= 1.0 / 32, qPrintable(QString::number(aboveEdge)));
    QVERIFY(aboveEdge >= 3.0 / 16);

    // Neighbours stay within the bank's pitch tolerance; along the line the layout's pitch holds.
    for (int i = 1; i < 11; ++i) {
        const double pitch = (rightEdges[i] - rightEdges[i - 1]) / double(Dpi);
        QVERIFY2(qAbs(pitch - 0.125) <= 0.010, qPrintable(QString::number(pitch)));
    }
    const double average = (rightEdges.last() - rightEdges[11]) / double(Dpi) / (rightEdges.size() - 12);
    QVERIFY2(qAbs(average - 0.1243) <= 0.002, qPrintable(QString::number(average)));

    // Nothing but MICR characters in the clear band.
    for (int x = 0; x < img.width(); ++x) {
        if (inGlyph[x])
            continue;
        for (int y = 0; y < img.height(); ++y)
            QVERIFY2(!ink(img, x, y), qPrintable(QStringLiteral("stray ink at %1, %2").arg(x).arg(y)));
    }
}

void TestPrintPdf::textStaysText()
{
    QByteArray out;
    QCOMPARE(runProgram(QStringLiteral("pdftotext"), { m_pdf, QStringLiteral("-") }, &out), 0);
    const QString text = QString::fromUtf8(out);
    QVERIFY(text.contains(QStringLiteral("Four Thousand Three Hundred")));
    QVERIFY(text.contains(QStringLiteral("CUSTOMER RECEIPT")));
    QVERIFY(text.contains(QStringLiteral("O'Brien Supplies")));
}

void TestPrintPdf::badInputWritesNoFile_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty selection") << QStringList { "--ids", "" } << 1
                                     << "Please select checks by click the checkboxes.";
    QTest::newRow("unknown drafts") << QStringList { "--ids", "77,78" } << 1
                                    << "Please select checks by click the checkboxes.";
    QTest::newRow("amount out of range") << QStringList { "--ids", "1,9" } << 1
                                         << "Out of range, must between 0.01 - 99999999.99";
    QTest::newRow("selection not numbers") << QStringList { "--ids", "1 or 1=1" } << 2 << "--ids";
    QTest::newRow("unknown sort column") << QStringList { "--ids", "1", "--sort", "Amount;drop table T104" } << 2
                                         << "--sort";
    QTest::newRow("bad order") << QStringList { "--ids", "1", "--order", "sideways" } << 2 << "--order";
    QTest::newRow("order with a limit") << QStringList { "--ids", "1,2", "--order", "asc limit 1" } << 2 << "--order";
    QTest::newRow("order with a second column")
        << QStringList { "--ids", "1,2", "--order", "desc, CheckNo" } << 2 << "--order";
}

void TestPrintPdf::badInputWritesNoFile()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    if (rowsOf(account(), QStringLiteral("T104")).size() == 3)
        insertDraft(account(), 9, { { QStringLiteral("Amount"), 100000000.0 } });
    const QString pdf = m_dir.filePath(QStringLiteral("bad.pdf"));
    const Result r
        = quillmoor(QStringList { QStringLiteral("print") } + args + QStringList { QStringLiteral("--pdf"), pdf });
    QCOMPARE(r.code, code);
    QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
    QVERIFY(!QFileInfo::exists(pdf));
    QCOMPARE(rowsOf(account(), QStringLiteral("T104")).size(), 4);
}

void TestPrintPdf::signaturePicturePrinted()
{
    QImage sig(300, 60, QImage::Format_RGB32);
    sig.fill(Qt::white);
    for (int x = 10; x < 290; ++x)
        sig.setPixel(x, 30 + (x % 20) - 10, qRgb(0, 0, 0));
    QVERIFY(sig.save(m_dir.filePath(QStringLiteral("signature.jpg"))));
    const QString pdf = m_dir.filePath(QStringLiteral("signed.pdf"));
    const Result r = quillmoor({ QStringLiteral("print"), QStringLiteral("--ids"), QStringLiteral("1,2"),
        QStringLiteral("--no-stubs"), QStringLiteral("--pdf"), pdf });
    QCOMPARE(r.code, 0);
    QByteArray out;
    QCOMPARE(runProgram(QStringLiteral("pdfimages"), { QStringLiteral("-list"), pdf }, &out), 0);
    // Header lines, then one line per placed picture: one check per page.
    QCOMPARE(QString::fromUtf8(out).trimmed().split(QLatin1Char('\n')).size() - 2, 2);
    QVERIFY(QFile::remove(m_dir.filePath(QStringLiteral("signature.jpg"))));
}

void TestPrintPdf::alignmentPage()
{
    const QString pdf = m_dir.filePath(QStringLiteral("align.pdf"));
    const Result r = quillmoor({ QStringLiteral("alignment"), QStringLiteral("--pdf"), pdf });
    QCOMPARE(r.code, 0);
    const QString info = pdfInfo(pdf);
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("792 x 612 pts")), qPrintable(info));
    const QList<Word> words = wordsOf(pdf, 1);
    const Word *title = find(words, QStringLiteral("Alignment"));
    QVERIFY(title);
    QVERIFY(find(words, QStringLiteral("Rounting")));
    const Word *your = find(words, QStringLiteral("Your"));
    QVERIFY(your);
    QVERIFY(qAbs(your->xMin - ptX(MMToXPointPrint(2.5))) < 0.5);
}

QTEST_GUILESS_MAIN(TestPrintPdf)
#include "tst_printpdf.moc"
