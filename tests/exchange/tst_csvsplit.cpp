/*
 * Qt Test cases for cutting delimited text into records: reading lines from a file, joining quoted
 * fields that run over several lines, turning the delimiter box's text into a character, and
 * judging amounts. The table-driven slots get their rows from the slot of the same name ending in
 * _data; Qt Test calls the test once per row. The remaining slots build their own input. The
 * splitter is tried first on string lists and then through a record reader that also reports line
 * numbers, while the file tests write real bytes to disk.
 */
#include "../support/testsupport.h"
#include "core/errors.h"
#include "exchange/csvsplit.h"

#include <QtTest>

using namespace TestSupport;

class TestCsvSplit : public QObject
{
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void delimiterOfBox_data();
    void delimiterOfBox();
    void recordsAndLineNumbers();
    void fileEndingInsideQuotesKeepsEarlierRecords();
    void isDigit_data();
    void isDigit();
    void fileLines_data();
    void fileLines();
    void crLfAcrossReadChunks();
    void missingFile();
};

void TestCsvSplit::split_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QStringList>("fields");
    // Number of input lines the call consumes, counted from index 0. It is what a caller must
    // advance by to reach the next record.
    QTest::addColumn<int>("used");

    const QString comma = QStringLiteral(",");
    QTest::newRow("plain") << QStringList { "a,b,c" } << comma << QStringList { "a", "b", "c" } << 1;
    QTest::newRow("empty middle") << QStringList { "a,,b" } << comma << QStringList { "a", "", "b" } << 1;
    QTest::newRow("trailing delimiter") << QStringList { "a,b," } << comma << QStringList { "a", "b", "" } << 1;
    QTest::newRow("only a delimiter") << QStringList { "," } << comma << QStringList { "", "" } << 1;
    // An empty line gives no fields at all, not one empty field, yet still uses up a line. The
    // second line is there to show that it is left alone.
    QTest::newRow("empty line") << QStringList { "", "a" } << comma << QStringList {} << 1;
    QTest::newRow("quoted delimiter") << QStringList { "\"a,b\",c" } << comma << QStringList { "a,b", "c" } << 1;
    QTest::newRow("all quoted") << QStringList { "\"1\",\"x y\",\"\"" } << comma << QStringList { "1", "x y", "" } << 1;
    QTest::newRow("doubled quotes") << QStringList { "\"say \"\"hi\"\", ok\",x" } << comma
                                    << QStringList { "say \"hi\", ok", "x" } << 1;
    // The outer pair encloses the field and the doubled pair inside stands for one quote, so four
    // quotes give a single one.
    QTest::newRow("four quotes") << QStringList { "\"\"\"\"" } << comma << QStringList { "\"" } << 1;
    // Quotes that don't open a field stay in its text but still switch quoting on and off. In
    // ab"c,d"e,f the first comma lies between the two quotes and is kept; the second one splits.
    QTest::newRow("quotes flip inside a field")
        << QStringList { "ab\"c,d\"e,f" } << comma << QStringList { "ab\"c,d\"e", "f" } << 1;
    QTest::newRow("quoted then trailing delimiter")
        << QStringList { "\"a\"," } << comma << QStringList { "a", "" } << 1;
    // The joined parts meet without a line break or a space: "first" and "second" become
    // "firstsecond". Two lines are used, and "next,row" stays for the next call.
    QTest::newRow("field over two lines") << QStringList { "a,\"first", "second\",b", "next,row" } << comma
                                          << QStringList { "a", "firstsecond", "b" } << 2;
    QTest::newRow("field over three lines")
        << QStringList { "a,\"x", "y", "z\",b" } << comma << QStringList { "a", "xyz", "b" } << 3;
    QTest::newRow("joined line ends with delimiter")
        << QStringList { "\"a", "b\"," } << comma << QStringList { "ab", "" } << 2;
    // Input that runs out inside quotes still gives its field, without the opening quote. One line
    // is used because there was only one to take.
    QTest::newRow("ends inside quotes") << QStringList { "a,\"open" } << comma << QStringList { "a", "open" } << 1;
    // Unlike the row above, a quote with nothing after it stays as the field's text.
    QTest::newRow("lone quote") << QStringList { "x,\"" } << comma << QStringList { "x", "\"" } << 1;
    QTest::newRow("tab") << QStringList { "a\t\"b\tc\"\td" } << QStringLiteral("{tab}")
                         << QStringList { "a", "b\tc", "d" } << 1;
    QTest::newRow("tab keeps commas") << QStringList { "1,5\tx" } << QStringLiteral("{tab}")
                                      << QStringList { "1,5", "x" } << 1;
    QTest::newRow("bar") << QStringList { "a|b,c|" } << QStringLiteral("|") << QStringList { "a", "b,c", "" } << 1;
    // Quote handling wins over the delimiter: the line comes back whole, with both quotes in
    // place.
    QTest::newRow("quote as delimiter") << QStringList { "a\"b\"c" } << QStringLiteral("\"")
                                        << QStringList { "a\"b\"c" } << 1;
    QTest::newRow("non-ASCII") << QStringList { "Zoë,\"Ørsted, Søn\"" } << comma << QStringList { "Zoë", "Ørsted, Søn" }
                               << 1;
}

void TestCsvSplit::split()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, delimiter);
    QFETCH(QStringList, fields);
    QFETCH(int, used);
    // Filled beforehand so that a call which appended to the list, or left it untouched, would
    // fail. The "empty line" row depends on this, since it expects an empty list.
    QStringList got { QStringLiteral("left over") };
    QCOMPARE(SplitStringCSV(lines, 0, delimiterFromText(delimiter), got), used);
    QCOMPARE(got, fields);
}

void TestCsvSplit::delimiterOfBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("delimiter");
    QTest::newRow("comma") << QStringLiteral(",") << QChar(QLatin1Char(','));
    QTest::newRow("bar") << QStringLiteral("|") << QChar(QLatin1Char('|'));
    QTest::newRow("tab") << QStringLiteral("{tab}") << QChar(QLatin1Char('\t'));
    QTest::newRow("typed semicolon") << QStringLiteral(";") << QChar(QLatin1Char(';'));
    // The first character decides and the rest of the text is ignored; the exception is {tab},
    // which is matched as a word.
    QTest::newRow("first of several") << QStringLiteral(";x") << QChar(QLatin1Char(';'));
    QTest::newRow("empty box") << QString() << QChar(QLatin1Char(','));
}

void TestCsvSplit::delimiterOfBox()
{
    QFETCH(QString, text);
    QFETCH(QChar, delimiter);
    QCOMPARE(::delimiterFromText(text), delimiter);
}

void TestCsvSplit::recordsAndLineNumbers()
{
    const QStringList lines { "Amount,Memo", "1,\"two", "lines\"", "", "3,x" };
    ListLineSource source(lines);
    CsvRecordReader reader(source, QLatin1Char(','));
    QVERIFY(reader.skipLines(1));
    QStringList fields;
    int line = 0;
    QVERIFY(reader.next(fields, line));
    QCOMPARE(line, 2);
    QCOMPARE(fields, (QStringList { "1", "twolines" }));
    QVERIFY(reader.next(fields, line));
    QCOMPARE(line, 4);
    // An empty line arrives as a record without fields, and next() still returns true. Callers
    // must not take an empty list for the end of the input.
    QCOMPARE(fields, QStringList());
    QVERIFY(reader.next(fields, line));
    QCOMPARE(line, 5);
    QCOMPARE(fields, (QStringList { "3", "x" }));
    QVERIFY(!reader.next(fields, line));
}

void TestCsvSplit::fileEndingInsideQuotesKeepsEarlierRecords()
{
    const QStringList lines { "1,a", "2,\"never closed", "3,c", "4,d" };
    ListLineSource source(lines);
    CsvRecordReader reader(source, QLatin1Char(','));
    QStringList fields;
    int line = 0;
    QVERIFY(reader.next(fields, line));
    QCOMPARE(fields, (QStringList { "1", "a" }));
    QVERIFY(reader.next(fields, line));
    QCOMPARE(line, 2);
    QCOMPARE(fields, (QStringList { "2", "never closed3,c4,d" }));
    QVERIFY(!reader.next(fields, line));
}

void TestCsvSplit::isDigit_data()
{
    // The function under test judges a whole amount, not one character: digits with at most one
    // dot between them, and a value from 0.01 to 99999999.99. Signs, blanks, currency marks and
    // thousands separators are refused. More than two decimals are accepted, as 12.345 shows.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("usable");
    QTest::newRow("whole") << QStringLiteral("100") << true;
    QTest::newRow("hundred with cents") << QStringLiteral("100.00") << true;
    QTest::newRow("ten and a half") << QStringLiteral("10.50") << true;
    QTest::newRow("leading zeros") << QStringLiteral("00012.5") << true;
    QTest::newRow("smallest") << QStringLiteral("0.01") << true;
    QTest::newRow("largest") << QStringLiteral("99999999.99") << true;
    QTest::newRow("three decimals") << QStringLiteral("12.345") << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("zero") << QStringLiteral("0") << false;
    QTest::newRow("zero cents") << QStringLiteral("0.00") << false;
    // Greater than zero but under one cent, so a check for "not zero" would not be enough.
    QTest::newRow("below a cent") << QStringLiteral("0.009") << false;
    QTest::newRow("too large") << QStringLiteral("100000000") << false;
    QTest::newRow("leading dot") << QStringLiteral(".5") << false;
    QTest::newRow("trailing dot") << QStringLiteral("5.") << false;
    QTest::newRow("two dots") << QStringLiteral("1.2.3") << false;
    QTest::newRow("minus") << QStringLiteral("-5") << false;
    QTest::newRow("thousands comma") << QStringLiteral("1,000") << false;
    QTest::newRow("blank") << QStringLiteral(" 5") << false;
    QTest::newRow("dollar") << QStringLiteral("$5") << false;
    QTest::newRow("exponent") << QStringLiteral("1e5") << false;
}

void TestCsvSplit::isDigit()
{
    QFETCH(QString, text);
    QFETCH(bool, usable);
    QCOMPARE(IsDigit(text), usable);
}

void TestCsvSplit::fileLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList { "a", "b" };
    QTest::newRow("no final break") << QByteArray("a\nb") << QStringList { "a", "b" };
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList { "a", "b" };
    QTest::newRow("CR") << QByteArray("a\rb\r") << QStringList { "a", "b" };
    // The first LF ends "a", the CR LF pair is one break that ends an empty line, and the next LF
    // ends another. That makes two empty lines before "b", not three.
    QTest::newRow("empty lines kept") << QByteArray("a\n\r\n\nb") << QStringList { "a", "", "", "b" };
    // The mark must not become part of the first heading. In the literal, the x after \xBF ends
    // the escape; a letter from a to f there would be read as another hex digit.
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFx,y\n1,2\n") << QStringList { "x,y", "1,2" };
    QTest::newRow("UTF-8") << QByteArray("Zo\xC3\xAB\n") << QStringList { QStringLiteral("Zoë") };
    QTest::newRow("empty file") << QByteArray() << QStringList {};
}

void TestCsvSplit::fileLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    TempWorkDir dir;
    const QString path = dir.file(QStringLiteral("in.csv"));
    QVERIFY(writeFile(path, bytes));
    FileLineSource source(path);
    QStringList got;
    QString line;
    while (source.readLine(line))
        got << line;
    QCOMPARE(got, lines);
}

void TestCsvSplit::crLfAcrossReadChunks()
{
    // Line breaks that straddle the reader's 64 KiB chunks, at every offset near the edge.
    TempWorkDir dir;
    const QString path = dir.file(QStringLiteral("long.csv"));
    QByteArray bytes;
    QStringList expected;
    // The CR sits at offset n and the LF at n + 1. With n = 65535 the CR is the last byte of the
    // first 65536 and the LF opens the next chunk; a reader that forgot the CR would report an
    // extra empty line.
    for (int n = 65530; n < 65540; ++n) {
        bytes.clear();
        expected.clear();
        const QByteArray first(n, 'x');
        bytes += first + "\r\n" + "second\r\n";
        expected << QString::fromLatin1(first) << QStringLiteral("second");
        QVERIFY(writeFile(path, bytes));
        FileLineSource source(path);
        QStringList got;
        QString line;
        while (source.readLine(line))
            got << line;
        QCOMPARE(got, expected);
    }
}

void TestCsvSplit::missingFile()
{
    TempWorkDir dir;
    // The constructor itself throws, so a missing file can't be mistaken for an empty one, which
    // simply yields no lines.
    QVERIFY_THROWS_EXCEPTION(QmError, FileLineSource(dir.file(QStringLiteral("none.csv"))));
}

// Runs without a GUI application object, as nothing here needs widgets. The moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCsvSplit)
#include "tst_csvsplit.moc"
