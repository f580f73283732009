/*
 * Checks small text and file helpers: doubling quotes, recognising picture files, turning stored
 * dates into shown ones and writing cents as grouped amounts. Every test is driven by a table of
 * inputs and expected results, and only the picture test touches the disk.
 */
#include "core/errors.h"
#include "core/formats.h"
#include "store/helpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestHelpers : public QObject
{
    Q_OBJECT
private slots:
    void processStr_data();
    void processStr();
    void isPicFile_data();
    void isPicFile();
    void storedDateShown_data();
    void storedDateShown();
    void damagedStoredDate_data();
    void damagedStoredDate();
    void groupedCents_data();
    void groupedCents();
};

void TestHelpers::processStr_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("no quotes") << QStringLiteral("Main St.") << QStringLiteral("Main St.");
    QTest::newRow("one") << QStringLiteral("O'Brien") << QStringLiteral("O''Brien");
    // Every quote is doubled on its own, even next to another: two become four, so text that
    // already looks doubled is not left alone.
    QTest::newRow("two") << QStringLiteral("''") << QStringLiteral("''''");
    QTest::newRow("ends") << QStringLiteral("'a'") << QStringLiteral("''a''");
}

void TestHelpers::processStr()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(ProcessStr(in), out);
}

void TestHelpers::isPicFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("makeFile");
    QTest::addColumn<bool>("makeFolder");
    QTest::addColumn<bool>("expected");
    QTest::newRow("upper-case png") << QStringLiteral("Logo.PNG") << true << false << true;
    QTest::newRow("jpg") << QStringLiteral("sign.jpg") << true << false << true;
    // Only the part after the last dot decides, so further dots in the name do no harm.
    QTest::newRow("gif") << QStringLiteral("a.b.gif") << true << false << true;
    // The accepted spelling is jpg; the longer jpeg is refused although the format is the same.
    QTest::newRow("jpeg refused") << QStringLiteral("logo.jpeg") << true << false << false;
    QTest::newRow("bmp refused") << QStringLiteral("logo.bmp") << true << false << false;
    QTest::newRow("no extension") << QStringLiteral("signature") << true << false << false;
    // A folder with a picture's extension is not a picture file, so the name alone is not enough.
    QTest::newRow("folder") << QStringLiteral("pics.png") << false << true << false;
    QTest::newRow("missing") << QStringLiteral("sign.jpg") << false << false << false;
}

void TestHelpers::isPicFile()
{
    QFETCH(QString, name);
    QFETCH(bool, makeFile);
    QFETCH(bool, makeFolder);
    QFETCH(bool, expected);
    // Every case gets a new folder, so the missing sign.jpg cannot be found as a leftover of the
    // earlier case with that name.
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (makeFile) {
        // The inner scope closes the file before the check. Its single letter is no picture data,
        // so the expected true rests on the name and the file's existence, not its contents.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    if (makeFolder)
        QVERIFY(QDir().mkpath(path));
    QCOMPARE(IsPicFile(path), expected);
}

void TestHelpers::storedDateShown_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("eight digits") << QStringLiteral("20131231") << QStringLiteral("12/31/2013");
    QTest::newRow("dashes") << QStringLiteral("2013-12-31") << QStringLiteral("12/31/2013");
    // Both 06 and 07 could be a month, so this case catches a swap of day and month that the 31st
    // would not show in the same way.
    QTest::newRow("june") << QStringLiteral("20130607") << QStringLiteral("06/07/2013");
    // An empty stored date is shown as empty and is not treated as damaged.
    QTest::newRow("empty") << QString() << QString();
}

void TestHelpers::storedDateShown()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(Formats::showStoredDate(stored), shown);
}

void TestHelpers::damagedStoredDate_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("month 13") << QStringLiteral("20131301");
    QTest::newRow("letters") << QStringLiteral("2013AB01");
    // Eight digits and a valid month are not enough: the day must exist in that month.
    QTest::newRow("february 30") << QStringLiteral("20130230");
}

void TestHelpers::damagedStoredDate()
{
    QFETCH(QString, stored);
    QVERIFY_THROWS_EXCEPTION(ConvertError, Formats::showStoredDate(stored));
    // The screen and the printed form must refuse the same damaged dates.
    QVERIFY_THROWS_EXCEPTION(ConvertError, Formats::printedCheckDate(stored));
}

void TestHelpers::groupedCents_data()
{
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("shown");
    QTest::newRow("nothing") << qint64(0) << "0.00";
    // Amounts below one unit need a leading zero and two padded digits: 1 cent is 0.01.
    QTest::newRow("a cent") << qint64(1) << "0.01";
    QTest::newRow("under a thousand") << qint64(99999) << "999.99";
    // The first value that needs a separator, one cent above the case before it.
    QTest::newRow("a thousand") << qint64(100000) << "1,000.00";
    QTest::newRow("millions") << qint64(123456789012) << "1,234,567,890.12";
    QTest::newRow("negative") << qint64(-125000) << "-1,250.00";
    // The smallest qint64 has no positive counterpart, so negating it as a qint64 would overflow.
    // Its last two digits, 08, are the cents and the rest is grouped in threes.
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << "-92,233,720,368,547,758.08";
}

void TestHelpers::groupedCents()
{
    QFETCH(qint64, cents);
    QFETCH(QString, shown);
    QCOMPARE(Formats::groupedCents(cents), shown);
}

// No GUI application is needed, since these helpers are tested on plain values and files.
QTEST_GUILESS_MAIN(TestHelpers)
#include "tst_helpers.moc"
