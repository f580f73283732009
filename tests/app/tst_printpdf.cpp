/*
 * Runs the program's command line to print checks, reports and the alignment page to PDF, then
 * examines the files with the Poppler tools: word positions, page sizes, fonts, pictures and, for
 * the MICR line, the ink itself. The tests share one account in m_dir, which initTestCase fills
 * with drafts 1 to 3, and the three-page print m_pdf. Qt runs them in declaration order on that
 * account, so drafts and layout changes made for a single test are undone in it; only draft 9 of
 * the bad-input test stays. The failure tests look at the exit code, the message and whether the
 * target was left as it was.
 */
#include "pdfreader.h"
#include "render/units.h"
#include "store/database.h"
#include "testsupport.h"

#include <QImage>
#include <QProcess>
#include <QtTest>

#include <optional>

using namespace TestSupport;

namespace {

using PdfReader::Word;

// Page units of the report engine to points.
double ptX(int units)
{
    // The units are whole numbers but an inch is 90.72 of them, so the division is done in
    // floating point: 250 units are 198.41 pt.
    return units / Units::UnitsPerInchX * 72.0;
}

// One pixel is 1/1200 in, about 0.0008 in, which is fine enough for the tightest tolerance below,
// 0.002 in.
constexpr int Dpi = 1200;

// A band of page 1 rasterised at 1200 dpi, in grey; rows from `top` inches down.
QImage band(const QString &pdf, double top, double height, const QString &prefix)
{
    // Smoothing is turned off so that glyph edges stay sharp, and -singlefile drops the page
    // number from the name, which makes the output exactly `prefix`.pgm. For the clear band the
    // crop starts at row 3450 (2.875 x 1200) and is 10200 by 750 pixels.
    const int rc = runProgram(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
            QStringLiteral("1"), QStringLiteral("-gray"), QStringLiteral("-aa"), QStringLiteral("no"),
            QStringLiteral("-x"), QStringLiteral("0"), QStringLiteral("-y"), QString::number(qRound(top * Dpi)),
            QStringLiteral("-W"), QString::number(qRound(8.5 * Dpi)), QStringLiteral("-H"),
            QString::number(qRound(height * Dpi)), QStringLiteral("-singlefile"), pdf, prefix });
    // A failed run and an unreadable picture both come back as a null image, which the caller has
    // to test for.
    if (rc != 0)
        return QImage();
    return QImage(prefix + QStringLiteral(".pgm"));
}

// The fonts a PDF uses, by name, as pdffonts lists them.
QStringList fontsOf(const QString &pdf)
{
    QByteArray out;
    if (runProgram(QStringLiteral("pdffonts"), { pdf }, &out) != 0)
        return {};
    QStringList names;
    const QList<QByteArray> lines = out.split('\n');
    // pdffonts prints two header lines, the titles and a rule, before the first font.
    for (int i = 2; i < lines.size(); ++i) {
        const QString name = QString::fromUtf8(lines[i]).section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        if (!name.isEmpty())
            names << name;
    }
    // Sorted so that a comparison does not depend on the order in which the PDF lists its fonts.
    names.sort();
    return names;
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
    void offThePaperWritesNothing_data();
    void offThePaperWritesNothing();
    void notAnAccountWritesNothing();
    void sortColumnInAnyCase();
    void signaturePicturePrinted();
    void alignmentPage();
    void fullDiskKeepsTheOlderPdf_data();
    void fullDiskKeepsTheOlderPdf();
    void specialTargetsAreLeftAlone_data();
    void specialTargetsAreLeftAlone();
    void accountIsNeverPrintedOver();
    void storedBlobAmountIsShownPrintable();
    void dashPrintsInTheMicrFont();
    void unprintableMicrWritesNothing();

private:
    // The work folder of the program runs as well as the place for their output, so a file that
    // the program looks for there affects every later run.
    QTemporaryDir m_dir;
    // Written once by initTestCase and only read afterwards. Page 1 holds check 1003, page 2 check
    // 1002 and page 3 check 1001.
    QString m_pdf;

    struct Result
    {
        int code;
        QByteArray out, err;
    };
    // Runs the program on the shared work folder and returns its exit code and output. A limit of
    // 0 or more is held by this process while the child runs, and the child works under it; the
    // limit ends on return, so the caller's own file work is not affected. The default of -1 sets
    // none.
    Result quillmoor(const QStringList &args, qint64 fileSizeLimit = -1)
    {
        std::optional<FileSizeLimit> limit;
        if (fileSizeLimit >= 0)
            limit.emplace(fileSizeLimit);
        // These tests print the same drafts again and again: the print log's
        // guard against reprints is not what they are about.
        QStringList all = args;
        // Only the print command gets the extra option; alignment and report runs pass through
        // unchanged.
        if (all.contains(QStringLiteral("print")))
            all << QStringLiteral("--reprint");
        Result r;
        r.code = runProgram(QStringLiteral(QUILLMOOR_BIN),
            QStringList { QStringLiteral("--work-dir"), m_dir.path() } + all, &r.out, &r.err);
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
    // Draft 3 has its own routing number and amount so that its page can be told from the others,
    // which use the default values.
    insertDraft(account(), 3,
        { { QStringLiteral("CheckNo"), 1003 }, { QStringLiteral("BankRouteNo"), QStringLiteral("076401251") },
            { QStringLiteral("Amount"), 4321.09 } });
    m_pdf = m_dir.filePath(QStringLiteral("checks.pdf"));
    // The IDs are given out of order on purpose: the pages follow the sort order and not the list.
    const Result r = quillmoor(
        { QStringLiteral("print"), QStringLiteral("--ids"), QStringLiteral("3,1,2"), QStringLiteral("--pdf"), m_pdf });
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(PdfReader::pageCount(m_pdf), 3);
    for (int page = 1; page <= 3; ++page)
        QCOMPARE(PdfReader::pageSize(m_pdf, page), QSizeF(612, 792)); // US Letter
}

// Compares word positions on page 1 with values worked out by hand from the layout. The engine
// cuts positions to whole units, and one unit is about 0.79 pt, so a tolerance of 0.5 pt lets
// rounding in the PDF pass but not a shift by a single unit.
void TestPrintPdf::checksLandWhereTheLayoutSays()
{
    // Default offsets: 0.34 in left, 0.25 in up, on top of the 0.3 / 0.18 in face margin, so a field moves
    // by -0.04 in across and -0.07 in down.
    const double h = 0 - 0.34 + 0.3;
    const QList<Word> words = PdfReader::pageWords(m_pdf, 1);
    const Word *amount = PdfReader::find(words, QStringLiteral("**4321.09"));
    QVERIFY(amount); // CheckID 3 comes first: the register's default order is CheckID desc
    // By hand: the amount (6.94, 1.34 in) lands 6.90 in across and 1.27 in down;
    // 96 x 6.90 x 0.945 = 625.97 -> 625 units, 625 / 90.72 x 72 = 496.03 pt;
    // 96 x 1.27 x 0.9559 = 116.54 -> 116 units, 116 / 91.7664 x 72 = 91.01 pt.
    QVERIFY2(qAbs(amount->box.left() - 496.03) < 0.5, qPrintable(QString::number(amount->box.left())));
    QVERIFY2(qAbs(amount->box.top() - 91.01) < 0.5, qPrintable(QString::number(amount->box.top())));

    const Word *micr = PdfReader::find(words, QStringLiteral("C000001003C"));
    QVERIFY(micr);
    // The MICR line starts at 1.345 - 0.04 = 1.305 in;
    // 96 x 1.305 x 0.945 = 118.39 -> 118 units, 118 / 90.72 x 72 = 93.65 pt.
    QVERIFY2(qAbs(micr->box.left() - 93.65) < 0.5, qPrintable(QString::number(micr->box.left())));
    const Word *route = PdfReader::find(words, QStringLiteral("A076401251A0123456789C"));
    QVERIFY(route);
    // The function takes inches here. The field starts at 2.8025 - 0.04 = 2.7625 in; 96 x 2.7625 x
    // 0.945 = 250.61 -> 250 units, which is 198.41 pt.
    QVERIFY(qAbs(route->box.left() - ptX(MMToXPointPrint(h + 2.8025))) < 0.5);
    QCOMPARE(route->box.top(), micr->box.top());
    // It stands at 3.08 - 0.07 = 3.01 in: 96 x 3.01 x 0.9559 = 276.22 -> 276 units, 276 / 91.7664 x 72 = 216.55 pt.
    QVERIFY2(qAbs(micr->box.top() - 216.55) < 0.5, qPrintable(QString::number(micr->box.top())));

    // The copies follow the check on the same page, without MICR.
    QVERIFY(PdfReader::find(words, QStringLiteral("FILE")));
    QVERIFY(PdfReader::find(words, QStringLiteral("RECEIPT")));
    int micrWords = 0;
    // The check number opens the MICR line with the on-us symbol and leading zeros, so this prefix
    // would also find a MICR line printed on one of the copies.
    for (const Word &w : words)
        micrWords += w.text.startsWith(QStringLiteral("C00000")) ? 1 : 0;
    QCOMPARE(micrWords, 1);
    // The remaining pages go down from 1002 to 1001, the descending default order.
    QVERIFY(PdfReader::find(PdfReader::pageWords(m_pdf, 2), QStringLiteral("C000001002C")));
    QVERIFY(PdfReader::find(PdfReader::pageWords(m_pdf, 3), QStringLiteral("C000001001C")));
}

// Measures the MICR line as ink on paper. The first loop looks in the cell where each character
// should stand and notes its right edge, bottom and height; the checks after it compare these with
// the size, height above the edge, pitch and character positions the bank expects. Last,
// everything outside the cells must be blank.
void TestPrintPdf::micrLineOnPaper()
{
    // The bottom 5/8 in of the 3.5 in check at the top of the page: the bank's clear band.
    const double bandTop = 3.5 - 0.625;
    const QImage img = band(m_pdf, bandTop, 0.625, m_dir.filePath(QStringLiteral("band")));
    QVERIFY(!img.isNull());
    const double h = 0 - 0.34 + 0.3;
    const QString line = QStringLiteral("C000001003C A076401251A0123456789C");
    // The check number and the routing and account numbers are two layout fields with their own
    // starts. Characters within a field are 0.1243 in apart, but the second field begins at 2.8025
    // in, not at 1.345 + 12 x 0.1243 = 2.837 in.
    const QList<double> starts = { 1.345, 2.8025 };

    QList<int> rightEdges;
    QList<int> bottoms;
    QList<int> heights;
    // Marks the pixel columns that belong to a character cell; the blank's cell is marked too, and
    // columns left unmarked must hold no ink.
    QList<bool> inGlyph(img.width(), false);
    for (int half = 0; half < 2; ++half) {
        // The first 12 characters are the check number between its on-us symbols and the blank;
        // the other 22 are the routing number, the account number and their symbols.
        const QString text = half == 0 ? line.left(12) : line.mid(12);
        for (int k = 0; k < text.size(); ++k) {
            // Going through whole units gives the cell the same rounding as the print. The first
            // character is meant for 1.305 in, but 118 units put it at 1.3007 in.
            const double left = MMToXPointPrint(h + starts[half] + k * 0.1243) / Units::UnitsPerInchX;
            // A glyph's ink ends where its cell does and begins 3 squares in at the most.
            const int x0 = qRound((left + 0.01) * Dpi);
            // For the first character the window runs from pixel 1573 up to 1723, which is 150
            // pixels or one eighth of an inch.
            const int x1 = qRound((left + 0.135) * Dpi);
            // The start values lie outside the picture, so the first ink pixel replaces all three,
            // and `right` stays -1 when a cell is empty.
            int right = -1, top = img.height(), bottom = -1;
            for (int x = x0; x < x1 && x < img.width(); ++x) {
                inGlyph[x] = true;
                for (int y = 0; y < img.height(); ++y) {
                    if (ink(img, x, y)) {
                        // Columns are visited from left to right, so the last one with ink is the
                        // right edge.
                        right = x;
                        top = qMin(top, y);
                        bottom = qMax(bottom, y);
                    }
                }
            }
            // Skipped before the lists are filled, so the blank has no entry: entries 0 to 10 are
            // the check number part and 11 is the first transit symbol.
            if (text.at(k) == QLatin1Char(' '))
                continue;
            QVERIFY2(right >= 0, qPrintable(QStringLiteral("no ink for character %1").arg(k)));
            rightEdges << right;
            // Only digits and the transit symbol are measured for height; the on-us and dash
            // symbols are not held to the full height.
            if (text.at(k).isDigit() || text.at(k) == QLatin1Char('A')) {
                bottoms << bottom;
                heights << bottom - top + 1;
            }
        }
    }
    // Full-height characters: 0.117 in tall, bottoms level, centred in the print band.
    for (int height : std::as_const(heights))
        QVERIFY2(qAbs(height / double(Dpi) - 0.117) <= 0.002, qPrintable(QString::number(height / double(Dpi))));
    // Image rows count downwards, so the largest bottom is the lowest point on the paper. The
    // spread may be one pixel, which is what rasterising can add.
    const auto [lowest, highest] = std::minmax_element(bottoms.cbegin(), bottoms.cend());
    QVERIFY(*highest - *lowest <= 1);
    // The picture ends at the check's bottom edge, 3.5 in down. The 1 added counts to the lower
    // side of the last ink row: with that row at 444, the ink ends 0.625 - 445 / 1200 = 0.254 in
    // above the edge.
    const double aboveEdge = 0.625 - (*highest + 1) / double(Dpi);
    QVERIFY2(qAbs(aboveEdge - 0.254) <= 1.0 / 32, qPrintable(QString::number(aboveEdge)));
    QVERIFY(aboveEdge >= 3.0 / 16);

    // Neighbours stay within the bank's pitch tolerance; along the line the layout's pitch holds.
    for (int i = 1; i < 11; ++i) {
        // Each start is rounded to whole units on its own, so a pitch of 11.28 units comes out as
        // a step of 11 or 12, that is 0.121 or 0.132 in. Both lie within 0.115 to 0.135 in.
        const double pitch = (rightEdges[i] - rightEdges[i - 1]) / double(Dpi);
        QVERIFY2(qAbs(pitch - 0.125) <= 0.010, qPrintable(QString::number(pitch)));
    }
    // Entries 11 to 32 are the 22 characters of the second field with 21 steps between them, the
    // 33 entries less 12. Over that many steps the unit rounding averages out, which allows the
    // tighter tolerance.
    const double average = (rightEdges.last() - rightEdges[11]) / double(Dpi) / (rightEdges.size() - 12);
    QVERIFY2(qAbs(average - 0.1243) <= 0.002, qPrintable(QString::number(average)));

    // The bank reads character position n (from the right) with its right edge
    // 5/16 in + (n - 1) / 8 in from the check's right edge, +/- 1/16 in: the
    // transit symbols in positions 43 and 33, the check number's closing on-us
    // symbol in 45.
    const auto fromRight = [&](int rightEdge) { return 8.5 - (rightEdge + 1) / double(Dpi); };
    // Position 33 is 0.3125 + 32 / 8 = 4.3125 in from the right edge, position 43 is at 5.5625 in
    // and position 45 at 5.8125 in.
    const auto position = [](int n) { return 5.0 / 16 + (n - 1) / 8.0; };
    const struct
    {
        // The indexes count characters without the blank: 10 is the eleventh, which closes the
        // check number, and the second transit symbol comes ten after the first, at 21.
        const char *what;
        int edge;
        int position;
    } placed[] = { { "closing on-us", rightEdges[10], 45 }, { "first transit", rightEdges[11], 43 },
        { "second transit", rightEdges[21], 33 } };
    for (const auto &p : placed) {
        const double off = fromRight(p.edge) - position(p.position);
        qInfo("%s: right edge %.4f in from the right edge, position %d at %.4f in: %.4f in %s", p.what,
            fromRight(p.edge), p.position, position(p.position), qAbs(off), off > 0 ? "further left" : "further right");
        QVERIFY2(qAbs(off) <= 1.0 / 16, p.what);
    }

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
    // Words can be found only if the PDF holds them as text and not as outlines or pictures. For
    // the amount in words just the beginning is looked for.
    const QString text = PdfReader::text(m_pdf);
    QVERIFY(text.contains(QStringLiteral("Four Thousand Three Hundred")));
    QVERIFY(text.contains(QStringLiteral("CUSTOMER RECEIPT")));
    QVERIFY(text.contains(QStringLiteral("O'Brien Supplies")));
}

// Code 1 stands for a request that was understood but cannot be carried out, code 2 for a command
// line that is rejected as such. Several rows mix a good draft with a bad one, because one bad
// check must stop the whole file.
void TestPrintPdf::badInputWritesNoFile_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty selection") << QStringList { "--ids", "" } << 1
                                     << "Please select checks by click the checkboxes.";
    QTest::newRow("unknown drafts") << QStringList { "--ids", "77,78" } << 1
                                    << "quillmoor: no draft with CheckID 77, 78";
    QTest::newRow("one id names no draft")
        << QStringList { "--ids", "1,999" } << 1 << "quillmoor: no draft with CheckID 999\n";
    // Draft 9 is stored with 100000000.00, one cent above the highest amount allowed.
    QTest::newRow("amount out of range") << QStringList { "--ids", "1,9" } << 1
                                         << "Out of range, must between 0.01 - 99999999.99";
    QTest::newRow("selection not numbers") << QStringList { "--ids", "1 or 1=1" } << 2 << "--ids";
    QTest::newRow("unknown sort column") << QStringList { "--ids", "1", "--sort", "Amount;drop table T104" } << 2
                                         << "--sort";
    QTest::newRow("bad order") << QStringList { "--ids", "1", "--order", "sideways" } << 2 << "--order";
    QTest::newRow("order with a limit") << QStringList { "--ids", "1,2", "--order", "asc limit 1" } << 2 << "--order";
    QTest::newRow("order with a second column")
        << QStringList { "--ids", "1,2", "--order", "desc, CheckNo" } << 2 << "--order";
    // The test adds its own --pdf after these arguments, which makes the second one.
    QTest::newRow("second --pdf") << QStringList { "--ids", "1", "--pdf", "other.pdf" } << 2
                                  << "option --pdf given twice";
}

void TestPrintPdf::badInputWritesNoFile()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    // This runs once for each data row, but only the first finds three drafts and adds the fourth.
    // Tests that come earlier must therefore leave exactly three behind.
    if (rowsOf(account(), QStringLiteral("T104")).size() == 3)
        insertDraft(account(), 9, { { QStringLiteral("Amount"), 100000000.0 } });
    const QString pdf = m_dir.filePath(QStringLiteral("bad.pdf"));
    const Result r
        = quillmoor(QStringList { QStringLiteral("print") } + args + QStringList { QStringLiteral("--pdf"), pdf });
    QCOMPARE(r.code, code);
    QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
    QVERIFY(!QFileInfo::exists(pdf));
    // Still four drafts: the SQL hidden in the sort and order values was not executed.
    QCOMPARE(rowsOf(account(), QStringLiteral("T104")).size(), 4);
}

// The values are valid numbers in the database but far beyond the range of the engine's
// whole-number units, so they have to be caught before they are converted. The three rows cover a
// field's start, a line's end and the offsets that move the whole check.
void TestPrintPdf::offThePaperWritesNothing_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    QTest::newRow("field far right") << "update T200 set XPos=1e10 where ID=1"
                                     << "quillmoor: The layout field \"Amount\" (ID 1) does not lie on the paper (XPos "
                                        "1e+10, YPos 1.34 in, with the print offsets).\n";
    QTest::newRow("line end far left")
        << "update T200 set XEndPos=-1e10 where ID=16"
        << "quillmoor: The layout field \"Pay To Line\" (ID 16) does not lie on the paper (XPos 1, YPos 1.5, "
           "XEndPos -1e+10, YEndPos 1.5 in, with the print offsets).\n";
    QTest::newRow("huge offset") << "update T100 set OffsetLeft=1e300"
                                 << "quillmoor: The print offsets OffsetRight (0 in) and OffsetLeft (1e+300 in) move "
                                    "the check off the paper.\n";
}

void TestPrintPdf::offThePaperWritesNothing()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    // A byte copy of the whole account, so that restoring it does not depend on what the SQL
    // changed. The local name hides the method, hence this->account() here and below.
    const QByteArray account = readFile(this->account());
    {
        Database db(this->account());
        db.exec(sql);
    }
    const QString pdf = m_dir.filePath(QStringLiteral("kept.pdf"));
    QVERIFY(writeFile(pdf, "an older file"));
    const Result r = quillmoor(
        { QStringLiteral("print"), QStringLiteral("--ids"), QStringLiteral("1,2"), QStringLiteral("--pdf"), pdf });
    // Restored before the first comparison, because a failing one leaves the test and the broken
    // layout would spoil those that follow.
    QVERIFY(writeFile(this->account(), account));
    QCOMPARE(r.code, 1);
    QCOMPARE(QString::fromUtf8(r.err), message);
    // The layout is refused before the target is touched, so the older file keeps its contents.
    QCOMPARE(readFile(pdf), QByteArray("an older file"));
}

void TestPrintPdf::notAnAccountWritesNothing()
{
    // A folder of its own, because the settings table is replaced for good and the shared account
    // is still needed.
    QTemporaryDir dir;
    const QString work = dir.path();
    QCOMPARE(
        runProgram(QStringLiteral(QUILLMOOR_BIN), { QStringLiteral("--work-dir"), work, QStringLiteral("init") }), 0);
    const QString file = dir.filePath(QStringLiteral("Brackenfold.db"));
    insertDraft(file, 1);
    {
        // The settings table of some other program: no PayeeName.
        Database db(file);
        db.exec(QStringLiteral("drop table T100"));
        db.exec(QStringLiteral("create table T100 (ID INTEGER, BankName VARCHAR(255))"));
        db.exec(QStringLiteral("insert into T100 values (1, 'Other')"));
    }
    const QString pdf = dir.filePath(QStringLiteral("checks.pdf"));
    QVERIFY(writeFile(pdf, "an older file"));
    QByteArray err;
    // Started directly, since quillmoor() always works on the shared folder.
    const int code = runProgram(QStringLiteral(QUILLMOOR_BIN),
        { QStringLiteral("--work-dir"), work, QStringLiteral("print"), QStringLiteral("--ids"), QStringLiteral("1"),
            QStringLiteral("--pdf"), pdf },
        nullptr, &err);
    QCOMPARE(code, 1);
    const QString text = QString::fromUtf8(err);
    // One line: which account, and why.
    QCOMPARE(text,
        QStringLiteral("quillmoor: the account %1 could not be opened: The database file you selected is not for "
                       "Quillmoor.\n")
            .arg(file));
    QVERIFY2(!text.contains(QStringLiteral("Unable to open")), err.constData());
    QCOMPARE(readFile(pdf), QByteArray("an older file"));
}

void TestPrintPdf::sortColumnInAnyCase()
{
    const QString pdf = m_dir.filePath(QStringLiteral("sorted.pdf"));
    // Ascending by check number is the reverse of the default order, so the pages prove that the
    // lower-case column name and the upper-case order were not just accepted but used.
    const Result r = quillmoor({ QStringLiteral("print"), QStringLiteral("--ids"), QStringLiteral("3,1,2"),
        QStringLiteral("--sort"), QStringLiteral("checkno"), QStringLiteral("--order"), QStringLiteral("ASC"),
        QStringLiteral("--no-stubs"), QStringLiteral("--pdf"), pdf });
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(PdfReader::pageCount(pdf), 3);
    for (int page = 1; page <= 3; ++page) {
        const QString micr = QStringLiteral("C00000100%1C").arg(page);
        QVERIFY2(PdfReader::find(PdfReader::pageWords(pdf, page), micr), qPrintable(micr));
    }
}

// The program takes the signature from the file signature.jpg in its work folder; no option names
// it. The pdfimages listing then shows whether it was placed on the pages.
void TestPrintPdf::signaturePicturePrinted()
{
    QImage sig(300, 60, QImage::Format_RGB32);
    sig.fill(Qt::white);
    // Draws a saw-tooth line between rows 20 and 39, so the picture is not blank.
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
    // Left in the shared work folder, the picture would be printed on the checks of the later
    // tests too.
    QVERIFY(QFile::remove(m_dir.filePath(QStringLiteral("signature.jpg"))));
}

void TestPrintPdf::alignmentPage()
{
    const QString pdf = m_dir.filePath(QStringLiteral("align.pdf"));
    const Result r = quillmoor({ QStringLiteral("alignment"), QStringLiteral("--pdf"), pdf });
    QCOMPARE(r.code, 0);
    QCOMPARE(PdfReader::pageCount(pdf), 1);
    // The alignment page is US Letter on its side.
    QCOMPARE(PdfReader::pageSize(pdf, 1), QSizeF(792, 612));
    const QList<Word> words = PdfReader::pageWords(pdf, 1);
    const Word *title = PdfReader::find(words, QStringLiteral("Alignment"));
    QVERIFY(title);
    QVERIFY(PdfReader::find(words, QStringLiteral("Rounting")));
    const Word *your = PdfReader::find(words, QStringLiteral("Your"));
    QVERIFY(your);
    // Here the position is used without the check's print offsets: 2.5 in is 226.8, cut to 226
    // units, which is 179.37 pt.
    QVERIFY(qAbs(your->box.left() - ptX(MMToXPointPrint(2.5))) < 0.5);
}

// Room runs out in two ways: a size limit on the file, which needs no privileges, and a small
// tmpfs that is really full. The report command is included beside the check and alignment prints.
void TestPrintPdf::fullDiskKeepsTheOlderPdf_data()
{
    QTest::addColumn<bool>("tmpfs");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("shortBy"); // bytes of the finished file that find no room
    // A few bytes short: the write that fails is the last one, at the end.
    QTest::newRow("file size limit, alignment, end") << false << "alignment" << 1000;
    QTest::newRow("file size limit, print, end") << false << "print" << 1000;
    QTest::newRow("file size limit, print, middle") << false << "print" << 16000;
    QTest::newRow("full tmpfs, print, end") << true << "print" << 1000;
    QTest::newRow("file size limit, report, middle") << false << "report" << 9000;
    QTest::newRow("full tmpfs, report, middle") << true << "report" << 9000;
}

// First prints without any limit to learn how large the finished file is, then repeats the same
// command with `shortBy` bytes too little room. An older file stands at the target and must
// survive unchanged, with nothing left beside it.
void TestPrintPdf::fullDiskKeepsTheOlderPdf()
{
    QFETCH(bool, tmpfs);
    QFETCH(QString, command);
    QFETCH(int, shortBy);
    QStringList args { command };
    if (command == QLatin1String("print"))
        args << QStringLiteral("--ids") << QStringLiteral("1,2,3");
    if (command == QLatin1String("report"))
        args << QStringLiteral("--from") << QStringLiteral("01/01/2000") << QStringLiteral("--to")
             << QStringLiteral("12/31/2099");
    const QString reference = m_dir.filePath(QStringLiteral("reference.pdf"));
    QCOMPARE(quillmoor(args + QStringList { QStringLiteral("--pdf"), reference }).code, 0);
    const qint64 size = QFileInfo(reference).size();
    QVERIFY(QFile::remove(reference));
    // Leaves more than 4096 bytes of room after the shortage is taken off, so that the failure
    // comes with output already under way.
    QVERIFY2(size > shortBy + 4096, qPrintable(QString::number(size)));

    const QString folder = m_dir.filePath(tmpfs ? QStringLiteral("tmpfs") : QStringLiteral("full"));
    FullFolder full(folder, tmpfs, "512k");
    // Mounting needs rights that a test process may lack, in which case the row is skipped and not
    // failed.
    if (!full.ready())
        QSKIP("this process may not mount a tmpfs");
    const QString pdf = folder + QStringLiteral("/older.pdf");
    const QByteArray older = "%PDF-1.4 the older file\n";
    QVERIFY(writeFile(pdf, older));
    const qint64 room = full.leaveRoom(size - shortBy);
    QVERIFY(room > 0);
    // Listed after the folder has been filled, so whatever takes up the space is in both lists and
    // only a leftover of the failed run would make a difference.
    const QStringList before = entriesOf(folder);

    // On the tmpfs the file system itself sets the bound, so no size limit is passed; otherwise
    // the room is the limit.
    const Result r = quillmoor(args + QStringList { QStringLiteral("--pdf"), pdf }, tmpfs ? -1 : room);
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out, QByteArray());
    // The cause as the system gives it, as for any other file.
    const QByteArray why = tmpfs ? "No space left on device" : "File too large";
    QCOMPARE(r.err, "quillmoor: Cannot write the PDF file " + pdf.toUtf8() + ": " + why + "\n");
    QCOMPARE(readFile(pdf), older);
    // No partly written file may remain next to the older one.
    QCOMPARE(entriesOf(folder), before);
}

void TestPrintPdf::specialTargetsAreLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("command");
    QTest::newRow("FIFO, print") << "fifo"
                                 << "print";
    QTest::newRow("FIFO, alignment") << "fifo"
                                     << "alignment";
    QTest::newRow("folder, print") << "folder"
                                   << "print";
    QTest::newRow("device, alignment") << "device"
                                       << "alignment";
    QTest::newRow("link to a FIFO, print") << "link"
                                           << "print";
}

// Printing to something that is not a regular file must fail with one line of error and must not
// replace the target with a PDF. The link case leads to a FIFO, so the check has to look at what
// the link points to.
void TestPrintPdf::specialTargetsAreLeftAlone()
{
    QFETCH(QString, kind);
    QFETCH(QString, command);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target"));
    if (!makeSpecialTarget(kind, target)) {
        // Making a device node takes special rights, so only that case may be skipped; the others
        // must work for any user.
        if (kind == QLatin1String("device"))
            QSKIP("this process may not make a device node");
        QFAIL("the target could not be made");
    }
    const QStringList before = entriesOf(dir.path());
    const QFileInfo was(target);

    QStringList args { command, QStringLiteral("--pdf"), target };
    if (command == QLatin1String("print"))
        args << QStringLiteral("--ids") << QStringLiteral("1");
    // Opening a FIFO for writing normally waits for a reader, and there is none here, so the
    // program has to look at the target before it opens it.
    const Result r = quillmoor(args);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.startsWith("quillmoor: Cannot write the PDF file " + target.toUtf8()) && r.err.count('\n') == 1,
        r.err.constData());
    QVERIFY2(r.err.contains("not a regular file"), r.err.constData());
    QCOMPARE(entriesOf(dir.path()), before);
    const QFileInfo is(target);
    QCOMPARE(is.isSymLink(), was.isSymLink());
    QCOMPARE(is.isDir(), was.isDir());
    // isFile() follows links, so a link that now led to a regular file would be noticed as well.
    QVERIFY(!is.isFile());
    QVERIFY(is.exists());
}

void TestPrintPdf::accountIsNeverPrintedOver()
{
    // The account's own file given as the PDF: printing it would have put
    // the PDF in its place and every check in it lost.
    const QStringList drafts = rowsOf(account(), QStringLiteral("T104"));
    const QStringList log = rowsOf(account(), QStringLiteral("PrintLog"));
    const Result r = quillmoor(
        { QStringLiteral("print"), QStringLiteral("--ids"), QStringLiteral("1"), QStringLiteral("--pdf"), account() });
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err,
        "quillmoor: Cannot write the PDF file " + account().toUtf8()
            + ": it is an account database; it is left alone\n");
    QCOMPARE(rowsOf(account(), QStringLiteral("T104")), drafts);
    QCOMPARE(rowsOf(account(), QStringLiteral("PrintLog")), log);
}

// The length 5 is passed because the bytes would otherwise end at the NUL. The literal is in two
// pieces because "\034" in one piece would be read as a single octal character.
void TestPrintPdf::storedBlobAmountIsShownPrintable()
{
    // A stored amount that is no number but bytes with a NUL among them.
    insertDraft(account(), 20,
        { { QStringLiteral("Amount"),
            QByteArray("12\0"
                       "34",
                5) } });
    const QString pdf = m_dir.filePath(QStringLiteral("blob.pdf"));
    const Result r = quillmoor(
        { QStringLiteral("print"), QStringLiteral("--ids"), QStringLiteral("20"), QStringLiteral("--pdf"), pdf });
    {
        // The draft goes before the first comparison, so that a failure here leaves nothing behind
        // in the shared account.
        Database db(account());
        db.exec(QStringLiteral("delete from T104 where CheckID=20"));
    }
    QCOMPARE(r.code, 1);
    // The NUL appears as \x00 between the stored digits, so the message stays whole and readable
    // on a terminal.
    QCOMPARE(r.err, QByteArray("quillmoor: '12\\x0034' is not a valid floating point value\n"));
    QVERIFY(!QFileInfo::exists(pdf));
}

void TestPrintPdf::dashPrintsInTheMicrFont()
{
    // A character the MICR font lacks would print in a fallback font. With
    // every other field hidden, the page holds the MICR line alone, so its
    // fonts are exactly the line's.
    insertDraft(account(), 30, { { QStringLiteral("BankAccountNo"), QStringLiteral("12-34") } });
    const QString dash = m_dir.filePath(QStringLiteral("dash.pdf"));
    Result r;
    {
        // This connection has to stay open during the run: the temporary table with the saved
        // Display values belongs to it and disappears when it closes.
        Database db(account());
        db.exec(QStringLiteral("create temp table shown as select ID, Display from T200"));
        // Field 37 is the one that stays visible, the part of the MICR line with the routing and
        // account numbers.
        db.exec(QStringLiteral("update T200 set Display='0' where ID<>37"));
        r = quillmoor(
            { QStringLiteral("print"), QStringLiteral("--ids"), QStringLiteral("30"), QStringLiteral("--pdf"), dash });
        db.exec(QStringLiteral("update T200 set Display=(select Display from shown where shown.ID=T200.ID)"));
        db.exec(QStringLiteral("delete from T104 where CheckID=30"));
    }
    QCOMPARE(r.code, 0);
    QCOMPARE(fontsOf(dash), QStringList { QStringLiteral("MICRCHECK") });
    // The dash typed in the account number comes out as D, the dash symbol of the MICR font.
    QVERIFY(PdfReader::find(PdfReader::pageWords(dash, 1), QStringLiteral("A123456789A12D34C")));
}

void TestPrintPdf::unprintableMicrWritesNothing()
{
    insertDraft(account(), 32, { { QStringLiteral("BankAccountNo"), QStringLiteral("12/34") } });
    const QString pdf = m_dir.filePath(QStringLiteral("slash.pdf"));
    // Draft 1 could be printed by itself; the bad character in draft 32 stops both, and no file is
    // made.
    const Result r = quillmoor(
        { QStringLiteral("print"), QStringLiteral("--ids"), QStringLiteral("1,32"), QStringLiteral("--pdf"), pdf });
    {
        Database db(account());
        db.exec(QStringLiteral("delete from T104 where CheckID=32"));
    }
    QCOMPARE(r.code, 1);
    // The message names the check by its number, 1032, and not by its CheckID, 32, and it says
    // which field holds the character.
    QCOMPARE(r.err,
        QByteArray("quillmoor: Check 1032 cannot be printed: the MICR font cannot print \"/\" (Bank Account).\n"));
    QVERIFY(!QFileInfo::exists(pdf));
}

// No GUI application is needed: the printing happens in the program's own process, and QImage
// works without one.
QTEST_GUILESS_MAIN(TestPrintPdf)
#include "tst_printpdf.moc"
