/*
 * Checks the printing code without a printer: the warnings raised from a queue's defaults, the
 * attributes built for a job, and the error when the print service cannot be reached. The first
 * two are table-driven: a _data method fills rows, and Qt Test runs the method of the same name
 * once per row, with QFETCH reading the columns by name and type. Small helpers build the queue
 * and the report in memory for those rows. The last test changes CUPS_SERVER for the whole
 * process, so a test added after it would inherit the dead socket.
 */
#include "core/errors.h"
#include "printing/printqueues.h"
#include "printing/queuejob.h"
#include "render/report.h"
#include "testsupport.h"

#include <QtTest>

namespace {

// The name is set because placementWarnings() is expected to mention Office in each warning; the
// map becomes the queue's defaults unchanged.
PrintQueue queueWith(const QMap<QString, QString> &defaults)
{
    PrintQueue q;
    q.name = QStringLiteral("Office");
    q.defaults = defaults;
    return q;
}

// Makes one page per entry, in order: { false, true } gives two pages, the second one landscape.
// An empty list gives a report to which no page was added.
Report pages(const QList<bool> &landscape)
{
    Report r;
    for (bool wide : landscape) {
        ReportPage &p = r.AddPage();
        if (wide)
            p.setLandscape();
    }
    return r;
}

// Takes the first pair with this name and keeps the cases apart: a missing name gives a null
// string, a name with a null value gives "(set)". Comparing the result with QString() therefore
// fails when an attribute was added without a value.
QString attribute(const QList<QPair<QString, QString>> &attrs, const QString &name)
{
    for (const auto &a : attrs) {
        if (a.first == name)
            return a.second.isNull() ? QStringLiteral("(set)") : a.second;
    }
    return QString();
}

} // namespace

class TestPrintQueues : public QObject
{
    Q_OBJECT
private slots:
    void placementWarnings_data();
    void placementWarnings();
    void jobAttributes_data();
    void jobAttributes();
    void unreachableServiceIsSaid();
};

void TestPrintQueues::placementWarnings_data()
{
    QTest::addColumn<QStringList>("defaults"); // name=value
    QTest::addColumn<QStringList>("expected"); // a piece of each warning; empty: none
    QTest::newRow("letter, no scaling") << QStringList { "media=na_letter_8.5x11in", "number-up=1",
        "print-scaling=none", "printer-resolution=600dpi" }
                                        << QStringList {};
    QTest::newRow("nothing reported") << QStringList {} << QStringList {};
    QTest::newRow("letter by its other name") << QStringList { "media=Letter" } << QStringList {};
    QTest::newRow("A4 paper") << QStringList { "media=iso_a4_210x297mm" }
                              << QStringList { "uses iso_a4_210x297mm paper by default" };
    QTest::newRow("fit to page") << QStringList { "fit-to-page=true" } << QStringList { "(fit-to-page)" };
    QTest::newRow("print scaling fit") << QStringList { "print-scaling=fit" } << QStringList { "print-scaling fit" };
    QTest::newRow("print scaling auto leaves letter alone") << QStringList { "print-scaling=auto" } << QStringList {};
    QTest::newRow("scaled to 90 %") << QStringList { "scaling=90" } << QStringList { "scaling 90 %" };
    QTest::newRow("two pages a sheet") << QStringList { "number-up=2" } << QStringList { "2 pages per sheet" };
    QTest::newRow("coarse resolution") << QStringList { "printer-resolution=150dpi" }
                                       << QStringList { "prints at 150dpi by default" };
    // One coarse direction is enough for a warning; 600 one way does not make up for 200 the other
    // way.
    QTest::newRow("coarse across only") << QStringList { "printer-resolution=600x200dpi" }
                                        << QStringList { "prints at 600x200dpi" };
    // 236 dots per cm are 236 * 2.54, about 599 dpi, so the unit has to count when the value is
    // judged.
    QTest::newRow("fine in dots per cm") << QStringList { "printer-resolution=236dpcm" } << QStringList {};
    // fit-to-page and number-up are reported inside one pair of parentheses, joined by a comma.
    QTest::newRow("A4 and scaling") << QStringList { "media=iso_a4_210x297mm", "fit-to-page=true", "number-up=4" }
                                    << QStringList { "iso_a4_210x297mm", "(fit-to-page, 4 pages per sheet)" };
}

void TestPrintQueues::placementWarnings()
{
    QFETCH(QStringList, defaults);
    QFETCH(QStringList, expected);
    QMap<QString, QString> map;
    // Section 0 is the text before the first '=', and section 1 runs to the end, so a value
    // holding another '=' would stay whole.
    for (const QString &d : defaults)
        map.insert(d.section(QLatin1Char('='), 0, 0), d.section(QLatin1Char('='), 1));
    const QStringList warnings = PrintQueues::placementWarnings(queueWith(map));
    // Pieces are looked up in the joined text, so a row does not fix which warning holds which
    // piece.
    const QString all = warnings.join(QLatin1Char('\n'));
    // Without this a row that expects nothing would pass whatever came back, since the loop over
    // expected would have nothing to check.
    QCOMPARE(warnings.isEmpty(), expected.isEmpty());
    for (const QString &piece : expected)
        QVERIFY2(all.contains(piece), qPrintable(all));
    // Each warning says what to change.
    for (const QString &w : warnings)
        QVERIFY2(w.contains(QStringLiteral("Office"))
                && (w.contains(QStringLiteral("Set ")) || w.contains(QStringLiteral("Load "))),
            qPrintable(w));
}

void TestPrintQueues::jobAttributes_data()
{
    QTest::addColumn<QList<bool>>("landscape");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QString>("copiesAttr");
    QTest::addColumn<QString>("handling");
    // An empty expected text means the attribute is absent: attribute() then returns a null
    // string, which compares equal to an empty one. A single copy adds neither copies nor a
    // handling.
    QTest::newRow("one portrait page") << QList<bool> { false } << 1 << true << ""
                                       << "";
    QTest::newRow("a wide page asks for no turning") << QList<bool> { true } << 1 << true << ""
                                                     << "";
    QTest::newRow("two collated copies") << QList<bool> { false, false } << 2 << true << "2"
                                         << "separate-documents-collated-copies";
    QTest::newRow("three uncollated copies") << QList<bool> { false } << 3 << false << "3"
                                             << "separate-documents-uncollated-copies";
}

void TestPrintQueues::jobAttributes()
{
    QFETCH(QList<bool>, landscape);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(QString, copiesAttr);
    QFETCH(QString, handling);
    QueueJobOptions options;
    options.copies = copies;
    options.collate = collate;
    const auto attrs = queueJobAttributes(pages(landscape), options);
    // These five are the same in each row, whatever the pages and copies are. Media, scaling and
    // number-up match the first row of placementWarnings_data(), which raises no warning.
    QCOMPARE(attribute(attrs, QStringLiteral("media")), QStringLiteral("na_letter_8.5x11in"));
    QCOMPARE(attribute(attrs, QStringLiteral("print-scaling")), QStringLiteral("none"));
    QCOMPARE(attribute(attrs, QStringLiteral("fit-to-page")), QStringLiteral("false"));
    QCOMPARE(attribute(attrs, QStringLiteral("number-up")), QStringLiteral("1"));
    QCOMPARE(attribute(attrs, QStringLiteral("sides")), QStringLiteral("one-sided"));
    QCOMPARE(attribute(attrs, QStringLiteral("copies")), copiesAttr);
    QCOMPARE(attribute(attrs, QStringLiteral("multiple-document-handling")), handling);
    // Neither way of asking for a turn may appear, not even in the row with a wide page.
    QCOMPARE(attribute(attrs, QStringLiteral("landscape")), QString());
    QCOMPARE(attribute(attrs, QStringLiteral("orientation-requested")), QString());
}

void TestPrintQueues::unreachableServiceIsSaid()
{
    // A scheduler socket where none listens: no queue is made up, and a job
    // is refused with the reason instead of going anywhere else.
    QTemporaryDir dir;
    // The directory is new, so no socket of that name exists in it. The variable must be set
    // before list() tries to connect.
    qputenv("CUPS_SERVER", QFile::encodeName(dir.filePath(QStringLiteral("none.sock"))));
    try {
        PrintQueues::list();
        // Reached only when list() returns normally; QFAIL then records the failure and leaves the
        // test.
        QFAIL("no error");
    } catch (const PrintError &e) {
        const QString where
            = QStringLiteral("Cannot reach the print service at %1: ").arg(dir.filePath(QStringLiteral("none.sock")));
        // Only the two ends of the message are fixed. The reason between them is left open.
        QVERIFY2(e.message().startsWith(where) && e.message().endsWith(QStringLiteral(". Is CUPS running?")),
            qPrintable(e.message()));
    }
    Report report = pages({ false });
    // The macro passes only if the call throws a PrintError; returning normally or throwing
    // another type fails.
    QVERIFY_THROWS_EXCEPTION(PrintError, sendToQueue(report, { 0 }, QStringLiteral("Office"), QueueJobOptions()));
}

// Runs on a QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class lives in this source file.
QTEST_GUILESS_MAIN(TestPrintQueues)
#include "tst_printqueues.moc"
