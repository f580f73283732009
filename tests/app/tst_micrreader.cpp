#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>

using namespace TestSupport;

// Prints a table of checks through the print job and reads each MICR line
// back the way a bank's image reader does: rasterised, black and white, read
// by tesseract with an E-13B model trained on thousands of real checks.
namespace {

constexpr int Drafts = 60;
// The bank's clear band: the bottom 5/8 in of the 3.5 in check at the top of the page.
constexpr double BandTop = 3.5 - 0.625;
constexpr double BandHeight = 0.625;
constexpr double PaperWidth = 8.5;

struct Check
{
    qint64 checkNo;
    QString route;
    QString pre;
    QString account;
    QString post;
};

// A valid ABA routing number: a prefix banks use, six digits, the check digit.
QString routingNumber(std::mt19937 &rng)
{
    static const char *const prefixes[]
        = { "01", "04", "07", "09", "11", "12", "21", "26", "32", "61", "66", "72", "80" };
    QString r = QLatin1String(prefixes[rng() % std::size(prefixes)]);
    for (int i = 0; i < 6; ++i)
        r += QChar(u'0' + int(rng() % 10));
    static const int weights[8] = { 3, 7, 1, 3, 7, 1, 3, 7 };
    int sum = 0;
    for (int i = 0; i < 8; ++i)
        sum += weights[i] * (r.at(i).unicode() - u'0');
    return r + QChar(u'0' + (10 - sum % 10) % 10);
}

// Check numbers, routing and account numbers that use every digit many
// times; dashes typed as "-" and as the symbol; amount symbols before and
// inside the account number; every line ends in on-us.
QList<Check> table()
{
    std::mt19937 rng(17);
    QList<Check> checks;
    for (int i = 1; i <= Drafts; ++i) {
        Check c;
        c.checkNo = i % 3 ? qint64(rng() % 999999999) + 1 : qint64(rng() % 99900) + 100;
        c.route = routingNumber(rng);
        const int length = 6 + int(rng() % 7);
        for (int k = 0; k < length; ++k)
            c.account += QChar(u'0' + int(rng() % 10));
        const auto insert = [&](QChar symbol) { c.account.insert(2 + int(rng() % (length - 3)), symbol); };
        if (i % 4 == 0)
            insert(QLatin1Char('-'));
        if (i % 6 == 0)
            insert(QLatin1Char('D'));
        if (i % 9 == 0)
            insert(QLatin1Char('B'));
        if (i % 7 == 0)
            c.pre = QStringLiteral("B");
        c.post = QStringLiteral("C");
        checks << c;
    }
    return checks;
}

// What the line must read, blanks left out: on-us, the check number in nine
// digits, on-us, transit, routing number, transit, the account text with its
// dashes as the dash symbol.
QString expectedLine(const Check &c)
{
    QString account = c.pre + c.account + c.post;
    account.replace(QLatin1Char('-'), QLatin1Char('D'));
    return QStringLiteral("C%1CA%2A%3").arg(c.checkNo, 9, 10, QLatin1Char('0')).arg(c.route, account);
}

// Edits (insertions, deletions, substitutions) that turn one text into the other.
int editDistance(const QString &a, const QString &b)
{
    QList<int> row(b.size() + 1);
    std::iota(row.begin(), row.end(), 0);
    for (int i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] = std::min({ row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1) });
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Black and white at half intensity, the ink grown by `thicken` pixels on
// every side, cut to the line with a white margin of about 1/30 in.
QImage lineImage(const QImage &page, int dpi, int thicken)
{
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    const int w = grey.width();
    const int h = grey.height();
    // Grown along the rows, then along the columns: a square of 2 * thicken + 1.
    QList<uchar> across(qsizetype(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        const uchar *line = grey.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            if (line[x] < 128) {
                for (int dx = qMax(0, x - thicken); dx <= qMin(w - 1, x + thicken); ++dx)
                    across[qsizetype(y) * w + dx] = 1;
            }
        }
    }
    QImage bw(w, h, QImage::Format_Grayscale8);
    bw.fill(255);
    QRect ink;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool on = false;
            for (int dy = qMax(0, y - thicken); dy <= qMin(h - 1, y + thicken) && !on; ++dy)
                on = across[qsizetype(dy) * w + x];
            if (on) {
                bw.scanLine(y)[x] = 0;
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    if (ink.isEmpty())
        return QImage();
    const int margin = dpi / 30;
    QImage out(ink.width() + 2 * margin, ink.height() + 2 * margin, QImage::Format_Grayscale8);
    out.fill(255);
    for (int y = 0; y < ink.height(); ++y)
        memcpy(out.scanLine(y + margin) + margin, bw.constScanLine(y + ink.top()) + ink.left(), ink.width());
    return out;
}

} // namespace

class TestMicrReader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void tableUsesEveryCharacter();
    void everyLineReadsBack_data();
    void everyLineReadsBack();

private:
    QTemporaryDir m_dir;
    QString m_pdf;
    QStringList m_expected;
    QString m_tessdata;
};

void TestMicrReader::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_tessdata = sourceDir() + QStringLiteral("/tests/fixtures/e13b");
    QVERIFY2(QFile::exists(m_tessdata + QStringLiteral("/e13b.traineddata")), qPrintable(m_tessdata));
    QByteArray version;
    QVERIFY2(runProgram(QStringLiteral("tesseract"), { QStringLiteral("--version") }, &version) == 0,
        "tesseract is missing: run tools/setup-deps.sh --test");

    const QString work = m_dir.filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(work));
    QCOMPARE(
        runProgram(QStringLiteral(QUILLMOOR_BIN), { QStringLiteral("--work-dir"), work, QStringLiteral("init") }), 0);
    const QString account = work + QStringLiteral("/Brackenfold.db");
    const QList<Check> checks = table();
    QStringList ids;
    for (int i = 0; i < checks.size(); ++i) {
        const Check &c = checks[i];
        insertDraft(account, i + 1,
            { { QStringLiteral("CheckNo"), c.checkNo }, { QStringLiteral("BankRouteNo"), c.route },
                { QStringLiteral("BankAccountNoPre"), c.pre }, { QStringLiteral("BankAccountNo"), c.account },
                { QStringLiteral("BankAccountNoPost"), c.post } });
        m_expected << expectedLine(c);
        ids << QString::number(i + 1);
    }
    // One check to a page, in the table's order.
    m_pdf = m_dir.filePath(QStringLiteral("checks.pdf"));
    QByteArray err;
    QCOMPARE(runProgram(QStringLiteral(QUILLMOOR_BIN),
                 { QStringLiteral("--work-dir"), work, QStringLiteral("print"), QStringLiteral("--ids"),
                     ids.join(QLatin1Char(',')), QStringLiteral("--no-stubs"), QStringLiteral("--sort"),
                     QStringLiteral("CheckID"), QStringLiteral("--order"), QStringLiteral("asc"),
                     QStringLiteral("--pdf"), m_pdf },
                 nullptr, &err),
        0);
    QCOMPARE(err, QByteArray());
}

void TestMicrReader::tableUsesEveryCharacter()
{
    const QString all = m_expected.join(QString());
    for (const QChar c : QStringLiteral("0123456789"))
        QVERIFY2(all.count(c) >= 60, qPrintable(QStringLiteral("%1: %2 times").arg(c).arg(all.count(c))));
    for (const QChar c : QStringLiteral("ABCD"))
        QVERIFY2(all.count(c) >= 10, qPrintable(QStringLiteral("%1: %2 times").arg(c).arg(all.count(c))));
    for (const QString &line : std::as_const(m_expected))
        QVERIFY(line.endsWith(QLatin1Char('C')));
}

void TestMicrReader::everyLineReadsBack_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("thicken"); // pixels of toner spread on every side
    QTest::addColumn<int>("psm"); // tesseract's page layout: 7 a line, 13 a raw line
    QTest::addColumn<double>("minCharacters"); // share of characters read right
    QTest::addColumn<bool>("everyLine"); // every line exactly
    QTest::newRow("300 dpi") << 300 << 0 << 7 << 1.0 << true;
    QTest::newRow("200 dpi") << 200 << 0 << 7 << 1.0 << true;
    QTest::newRow("300 dpi, ink thickened, raw line") << 300 << 1 << 13 << 1.0 << true;
    // A pixel more ink on every side costs even true E-13B shapes a few lines here.
    QTest::newRow("300 dpi, ink thickened") << 300 << 1 << 7 << 0.99 << false;
}

void TestMicrReader::everyLineReadsBack()
{
    QFETCH(int, dpi);
    QFETCH(int, thicken);
    QFETCH(int, psm);
    QFETCH(double, minCharacters);
    QFETCH(bool, everyLine);

    const QString dir = m_dir.filePath(QStringLiteral("%1-%2-%3").arg(dpi).arg(thicken).arg(psm));
    QVERIFY(QDir().mkpath(dir));
    const auto px = [dpi](double inches) { return QString::number(qRound(inches * dpi)); };
    QCOMPARE(runProgram(QStringLiteral("pdftoppm"),
                 { QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-x"),
                     QStringLiteral("0"), QStringLiteral("-y"), px(BandTop), QStringLiteral("-W"), px(PaperWidth),
                     QStringLiteral("-H"), px(BandHeight), m_pdf, dir + QStringLiteral("/band") }),
        0);
    QStringList images;
    for (int page = 1; page <= m_expected.size(); ++page) {
        const QString band = dir + QStringLiteral("/band-%1.pgm").arg(page, 2, 10, QLatin1Char('0'));
        const QImage line = lineImage(QImage(band), dpi, thicken);
        QVERIFY2(!line.isNull(), qPrintable(QStringLiteral("no MICR line on page %1").arg(page)));
        images << dir + QStringLiteral("/line-%1.png").arg(page, 2, 10, QLatin1Char('0'));
        QVERIFY(line.save(images.last()));
    }
    const QString list = dir + QStringLiteral("/lines.txt");
    QVERIFY(writeFile(list, images.join(QLatin1Char('\n')).toUtf8() + '\n'));

    // One run for all lines; the model loads once. One thread: the machine is shared.
    QByteArray err;
    const int rc = runProgram(QStringLiteral("tesseract"),
        { list, dir + QStringLiteral("/read"), QStringLiteral("--tessdata-dir"), m_tessdata, QStringLiteral("-l"),
            QStringLiteral("e13b"), QStringLiteral("--psm"), QString::number(psm), QStringLiteral("-c"),
            QStringLiteral("tessedit_char_whitelist=0123456789ABCD") },
        nullptr, &err, { QStringLiteral("OMP_THREAD_LIMIT=1") });
    QVERIFY2(rc == 0, err.constData());
    // Pages of the output are separated by form feeds.
    QStringList read = QString::fromUtf8(readFile(dir + QStringLiteral("/read.txt"))).split(QLatin1Char('\f'));
    QVERIFY(read.size() >= m_expected.size());

    int characters = 0;
    int edits = 0;
    QStringList wrong;
    QStringList lines;
    for (int i = 0; i < m_expected.size(); ++i) {
        QString got = read[i];
        got.remove(QRegularExpression(QStringLiteral("\\s")));
        lines << got;
        characters += m_expected[i].size();
        const int e = editDistance(m_expected[i], got);
        edits += e;
        if (e > 0)
            wrong << QStringLiteral("  check %1: %2 read as %3").arg(i + 1).arg(m_expected[i], got);
    }
    const double right = 1.0 - double(edits) / characters;
    qInfo("%d dpi, ink +%d px, psm %d: %.1f %% of characters right, %lld of %lld lines exact", dpi, thicken, psm,
        100 * right, qlonglong(m_expected.size() - wrong.size()), qlonglong(m_expected.size()));
    for (const QString &w : std::as_const(wrong))
        qInfo("%s", qPrintable(w));
    QVERIFY2(right >= minCharacters, qPrintable(QString::number(right)));
    if (!everyLine)
        return;
    for (int i = 0; i < m_expected.size(); ++i)
        QCOMPARE(lines[i], m_expected[i]);
}

QTEST_GUILESS_MAIN(TestMicrReader)
#include "tst_micrreader.moc"
