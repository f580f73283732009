/*
 * Checks the reading of CSV imports layer by layer. FileLineSource turns bytes into lines,
 * settling encoding and line breaks; SplitStringCSV and CsvRecordReader join and split lines into
 * records; IsDigit and readAmount judge the amount in a field; FormulaGuard takes off the
 * apostrophe that an export puts before formula-like text. Record tests use a ListLineSource and
 * need no file, while file tests write exact bytes to a temporary folder. Limits and chunk edges
 * get cases of their own, because errors there would shift or damage later records.
 */
#include "../support/testsupport.h"
#include "core/errors.h"
#include "exchange/csvsplit.h"
#include "exchange/formulaguard.h"

#include <QtTest>

using namespace TestSupport;

// There is no shared state: each test builds its own source and, where it needs one, its own
// folder. Qt Test pairs a function with the one of the same name plus _data and runs it once for
// each row.
class TestCsvSplit : public QObject
{
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void delimiterOfBox_data();
    void delimiterOfBox();
    void recordsAndLineNumbers();
    void blankLines_data();
    void blankLines();
    void fileEndingInsideQuotesKeepsEarlierRecords();
    void recordPastTheLimit();
    void isDigit_data();
    void isDigit();
    void readAmount_data();
    void readAmount();
    void formulaGuard_data();
    void formulaGuard();
    void fileLines_data();
    void fileLines();
    void utf8AcrossReadChunks_data();
    void utf8AcrossReadChunks();
    void utf16AcrossReadChunks_data();
    void utf16AcrossReadChunks();
    void crLfAcrossReadChunks();
    void missingFile();
    void specialFiles_data();
    void specialFiles();
    void lineLongerThanAMegabyte();
    void brokenUtf16();
};

// Besides the fields, each row states how many lines the record takes. A caller moves on by that
// number, so a wrong count would skip a record or read one twice.
void TestCsvSplit::split_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<int>("used");

    const QString comma = QStringLiteral(",");
    QTest::newRow("plain") << QStringList { "a,b,c" } << comma << QStringList { "a", "b", "c" } << 1;
    QTest::newRow("empty middle") << QStringList { "a,,b" } << comma << QStringList { "a", "", "b" } << 1;
    // Delimiters outside quotes make one field more than their number, so a delimiter at the end
    // of a line yields a last, empty field.
    QTest::newRow("trailing delimiter") << QStringList { "a,b," } << comma << QStringList { "a", "b", "" } << 1;
    QTest::newRow("only a delimiter") << QStringList { "," } << comma << QStringList { "", "" } << 1;
    // No fields at all, not one empty field, yet the line counts as used so that the caller gets
    // past it.
    QTest::newRow("empty line") << QStringList { "", "a" } << comma << QStringList {} << 1;
    QTest::newRow("quoted delimiter") << QStringList { "\"a,b\",c" } << comma << QStringList { "a,b", "c" } << 1;
    QTest::newRow("all quoted") << QStringList { "\"1\",\"x y\",\"\"" } << comma << QStringList { "1", "x y", "" } << 1;
    // Inside quotes a doubled quote stands for one, and the comma after it is still text. Only the
    // single quote before the last comma closes the field.
    QTest::newRow("doubled quotes") << QStringList { "\"say \"\"hi\"\", ok\",x" } << comma
                                    << QStringList { "say \"hi\", ok", "x" } << 1;
    // The outer two enclose the field and the inner two make one quote character.
    QTest::newRow("four quotes") << QStringList { "\"\"\"\"" } << comma << QStringList { "\"" } << 1;
    // A quote opens a quoted field only as its first character.
    QTest::newRow("quote inside a field is a character")
        << QStringList { "ab\"c,d\"e,f" } << comma << QStringList { "ab\"c", "d\"e", "f" } << 1;
    // The quote follows other characters, so it opens nothing. Were it taken as opening, the field
    // would run on into the second line and two records would be lost in one.
    QTest::newRow("inch mark") << QStringList { "100.00,12\" pipe,Acme", "50.00,next,row" } << comma
                               << QStringList { "100.00", "12\" pipe", "Acme" } << 1;
    QTest::newRow("inch mark at the end of a field")
        << QStringList { "12\",3" } << comma << QStringList { "12\"", "3" } << 1;
    // A quote closes the field only if a delimiter or the end of the line follows, blanks aside.
    // The one after 5 is followed by a word, so it is kept, and the comma after "pipe" is still
    // inside the field.
    QTest::newRow("quote inside quotes not before a delimiter")
        << QStringList { "\"5\" pipe, long\",x" } << comma << QStringList { "5\" pipe, long", "x" } << 1;
    // Blanks after a closing quote pad the column; they never run the field
    // on into the next records.
    QTest::newRow("quoted field then a blank")
        << QStringList { "\"a\" ,b\",c" } << comma << QStringList { "a", "b\"", "c" } << 1;
    // A tab counts as padding here as well, since the delimiter is a comma. The second line must
    // stay untouched.
    QTest::newRow("quoted field padded with blanks") << QStringList { "\"Acme\"   ,021000021,\"m1\"\t", "2,next" }
                                                     << comma << QStringList { "Acme", "021000021", "m1" } << 1;
    QTest::newRow("blank after the closing quote at the end of the line")
        << QStringList { "1,\"m1\" ", "2,\"m2\"" } << comma << QStringList { "1", "m1" } << 1;
    // With tab as delimiter the blank is padding but the tab is not: skipping it along with the
    // blanks would lose the border between the two fields.
    QTest::newRow("tab-delimited quoted field then blanks")
        << QStringList { "\"a\" \tb" } << QStringLiteral("{tab}") << QStringList { "a", "b" } << 1;
    // A blank alone does not settle it: after the blank comes text instead of a delimiter, so the
    // quote and the blank both belong to the field.
    QTest::newRow("quote then blanks then text stays in the field")
        << QStringList { "\"say \" hi\",x" } << comma << QStringList { "say \" hi", "x" } << 1;
    QTest::newRow("quoted then trailing delimiter")
        << QStringList { "\"a\"," } << comma << QStringList { "a", "" } << 1;
    // A line break inside quotes is kept as one blank.
    QTest::newRow("field over two lines") << QStringList { "a,\"Suite 100", "Chicago IL\",b", "next,row" } << comma
                                          << QStringList { "a", "Suite 100 Chicago IL", "b" } << 2;
    QTest::newRow("field over three lines")
        << QStringList { "a,\"x", "y", "z\",b" } << comma << QStringList { "a", "x y z", "b" } << 3;
    // Two line breaks become two blanks, with nothing from the empty line between them.
    QTest::newRow("empty line inside quotes")
        << QStringList { "\"x", "", "y\"" } << comma << QStringList { "x  y" } << 3;
    QTest::newRow("joined line ends with delimiter")
        << QStringList { "\"a", "b\"," } << comma << QStringList { "a b", "" } << 2;
    // The first line ends in a doubled quote, which is one character and closes nothing, so the
    // field goes on. On the second line the first two of three quotes make a character and the
    // third closes.
    QTest::newRow("doubled quotes across lines")
        << QStringList { "\"say \"\"", "hi\"\"\",x" } << comma << QStringList { "say \" hi\"", "x" } << 2;
    // When the lines run out, the open field ends with what has been gathered, without its opening
    // quote.
    QTest::newRow("ends inside quotes") << QStringList { "a,\"open" } << comma << QStringList { "a", "open" } << 1;
    // With nothing after it the quote cannot enclose anything and is kept as the text of the
    // field.
    QTest::newRow("lone quote") << QStringList { "x,\"" } << comma << QStringList { "x", "\"" } << 1;
    QTest::newRow("tab") << QStringList { "a\t\"b\tc\"\td" } << QStringLiteral("{tab}")
                         << QStringList { "a", "b\tc", "d" } << 1;
    QTest::newRow("tab keeps commas") << QStringList { "1,5\tx" } << QStringLiteral("{tab}")
                                      << QStringList { "1,5", "x" } << 1;
    QTest::newRow("bar") << QStringList { "a|b,c|" } << QStringLiteral("|") << QStringList { "a", "b,c", "" } << 1;
    // A quote cannot serve as both delimiter and enclosure; the line comes back whole as a single
    // field.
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
    // Filled beforehand to show that the function replaces the list instead of adding to it. The
    // "empty line" row depends on this, as it expects no fields.
    QStringList got { QStringLiteral("left over") };
    // The delimiter goes through delimiterFromText, so the rows can write a tab as {tab}, the way
    // it is entered in the box.
    QCOMPARE(SplitStringCSV(lines, 0, delimiterFromText(delimiter), got), used);
    QCOMPARE(got, fields);
}

void TestCsvSplit::delimiterOfBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("delimiter");
    QTest::newRow("comma") << QStringLiteral(",") << QChar(QLatin1Char(','));
    QTest::newRow("bar") << QStringLiteral("|") << QChar(QLatin1Char('|'));
    // The whole word has to be recognised before the rule of taking the first character applies,
    // or the delimiter would be an opening brace.
    QTest::newRow("tab") << QStringLiteral("{tab}") << QChar(QLatin1Char('\t'));
    QTest::newRow("typed semicolon") << QStringLiteral(";") << QChar(QLatin1Char(';'));
    QTest::newRow("first of several") << QStringLiteral(";x") << QChar(QLatin1Char(';'));
    // With nothing entered, the comma is used.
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
    // Skipped lines still count, so the next record reports its place in the file and not its
    // place after the heading.
    QVERIFY(reader.skipLines(1));
    CsvRecord record;
    QVERIFY(reader.next(record));
    // A record over several lines goes by the line on which it begins, here 2 and not 3.
    QCOMPARE(record.line, 2);
    QCOMPARE(record.fields, (QStringList { "1", "two lines" }));
    QVERIFY(!record.unclosed);
    // The empty line 4 is no record.
    QVERIFY(reader.next(record));
    QCOMPARE(record.line, 5);
    QCOMPARE(record.fields, (QStringList { "3", "x" }));
    QVERIFY(!reader.next(record));
}

// A line is blank if its fields hold nothing but blanks. The reader passes over it but counts it,
// so the expected values are the starting lines of the records that remain.
void TestCsvSplit::blankLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QChar>("delimiter");
    QTest::addColumn<QList<int>>("recordLines");
    const QChar comma = QLatin1Char(',');
    QTest::newRow("empty") << QStringList { "1,a", "", "2,b" } << comma << QList<int> { 1, 3 };
    QTest::newRow("blanks") << QStringList { "1,a", "   ", "2,b" } << comma << QList<int> { 1, 3 };
    // The third line has blanks and a tab between its commas and is still blank.
    QTest::newRow("delimiters") << QStringList { "1,a", ",,,", " , ,\t", "2,b" } << comma << QList<int> { 1, 4 };
    QTest::newRow("tabs") << QStringList { "1\ta", "\t\t", "2\tb" } << QChar(QLatin1Char('\t')) << QList<int> { 1, 3 };
    // Blank lines at the end must make next() return false rather than deliver an empty record.
    QTest::newRow("at the end") << QStringList { "1,a", "", " ", ",", "" } << comma << QList<int> { 1 };
    QTest::newRow("at the start") << QStringList { "", ",", "1,a" } << comma << QList<int> { 3 };
    // Quotes hold a field, however empty.
    QTest::newRow("empty quoted fields") << QStringList { "\"\",\"\"", "1,a" } << comma << QList<int> { 1, 2 };
    QTest::newRow("other delimiter's character")
        << QStringList { "1|a", ",,", "2|b" } << QChar(QLatin1Char('|')) << QList<int> { 1, 2, 3 };
}

void TestCsvSplit::blankLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QChar, delimiter);
    QFETCH(QList<int>, recordLines);
    ListLineSource source(lines);
    CsvRecordReader reader(source, delimiter);
    CsvRecord record;
    QList<int> got;
    // The same record object is handed in each time; next() overwrites it and returns false once
    // the lines are used up.
    while (reader.next(record))
        got << record.line;
    QCOMPARE(got, recordLines);
}

void TestCsvSplit::fileEndingInsideQuotesKeepsEarlierRecords()
{
    const QStringList lines { "1,a", "2,\"never closed", "3,c", "4,d" };
    ListLineSource source(lines);
    CsvRecordReader reader(source, QLatin1Char(','));
    CsvRecord record;
    QVERIFY(reader.next(record));
    QCOMPARE(record.fields, (QStringList { "1", "a" }));
    QVERIFY(!record.unclosed);
    QVERIFY(reader.next(record));
    QCOMPARE(record.line, 2);
    // The rest of the file has become part of the field: line breaks turn into blanks and the
    // commas are text. The flag lets a caller tell this record from a sound one, while record 1
    // has already been delivered.
    QCOMPARE(record.fields, (QStringList { "2", "never closed 3,c 4,d" }));
    QVERIFY(record.unclosed);
    QVERIFY(!reader.next(record));
}

void TestCsvSplit::recordPastTheLimit()
{
    // A quote that is never closed would take the rest of the file into one field.
    QStringList lines { "1,a", "2,\"open" };
    const QString line(4096, QLatin1Char('x'));
    // The extra 1 counts the blank that replaces each line break. The loop stops once the added
    // lines alone exceed the limit, whatever its value.
    for (qsizetype size = 0; size <= MaxRecordChars; size += line.size() + 1)
        lines << line;
    ListLineSource source(lines);
    CsvRecordReader reader(source, QLatin1Char(','));
    CsvRecord record;
    // The record before the long one must still be delivered.
    QVERIFY(reader.next(record));
    try {
        reader.next(record);
        QFAIL("the record was read");
    } catch (const QmError &e) {
        QCOMPARE(e.message(), QStringLiteral("Line 2 begins a record longer than 1 MB: is a quote never closed?"));
    }
}

// Despite its name, IsDigit judges a whole amount: it must be readable and, once rounded to cents,
// lie between 0.01 and 99,999,999.99.
void TestCsvSplit::isDigit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("usable");
    QTest::newRow("whole") << QStringLiteral("100") << true;
    QTest::newRow("hundred with cents") << QStringLiteral("100.00") << true;
    QTest::newRow("ten and a half") << QStringLiteral("10.50") << true;
    QTest::newRow("leading zeros") << QStringLiteral("00012.5") << true;
    QTest::newRow("smallest") << QStringLiteral("0.01") << true;
    QTest::newRow("largest") << QStringLiteral("99999999.99") << true;
    QTest::newRow("three decimals") << QStringLiteral("12.345") << true;
    // The limits apply after rounding: 0.005 becomes 0.01 and is accepted, whereas 0.004 becomes
    // 0.00 and is refused.
    QTest::newRow("rounds up to a cent") << QStringLiteral("0.005") << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("zero") << QStringLiteral("0") << false;
    QTest::newRow("zero cents") << QStringLiteral("0.00") << false;
    QTest::newRow("rounds down to nothing") << QStringLiteral("0.004") << false;
    QTest::newRow("too large") << QStringLiteral("100000000") << false;
    // Below 100,000,000 as written, but it rounds up to exactly that and so passes the upper
    // limit.
    QTest::newRow("rounds up past the largest") << QStringLiteral("99999999.995") << false;
    // A dot needs a digit on both sides.
    QTest::newRow("leading dot") << QStringLiteral(".5") << false;
    QTest::newRow("trailing dot") << QStringLiteral("5.") << false;
    QTest::newRow("two dots") << QStringLiteral("1.2.3") << false;
    QTest::newRow("minus") << QStringLiteral("-5") << false;
    // Thousands commas, surrounding blanks and a leading currency sign are accepted, in line with
    // the readAmount cases.
    QTest::newRow("thousands comma") << QStringLiteral("1,000") << true;
    QTest::newRow("blank") << QStringLiteral(" 5") << true;
    QTest::newRow("dollar") << QStringLiteral("$5") << true;
    QTest::newRow("exponent") << QStringLiteral("1e5") << false;
}

void TestCsvSplit::isDigit()
{
    QFETCH(QString, text);
    QFETCH(bool, usable);
    QCOMPARE(IsDigit(text), usable);
}

// The result is either a whole number of cents or a problem worded to follow a subject, such as
// "is empty". Rows with a problem carry 0 only to fill the column.
void TestCsvSplit::readAmount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("problem");
    QTest::newRow("currency and thousands") << QStringLiteral("$1,234.56") << qint64(123456) << QString();
    QTest::newRow("thousands") << QStringLiteral("1,234.56") << qint64(123456) << QString();
    QTest::newRow("blanks around") << QStringLiteral(" 1234.56 ") << qint64(123456) << QString();
    QTest::newRow("blank after the sign") << QStringLiteral("$ 12.00") << qint64(1200) << QString();
    QTest::newRow("other currency sign") << QString::fromUtf8("\u20AC12.5") << qint64(1250) << QString();
    // One decimal means tenths: .9 is 90 cents, which gives 1234567890.
    QTest::newRow("millions") << QStringLiteral("12,345,678.9") << qint64(1234567890) << QString();
    // The third decimal decides, with 5 going up, so 1.5 cents become 2. The double nearest to
    // 0.015 is slightly smaller, so rounding from a double could come out as 1.
    QTest::newRow("half a cent rounds up") << QStringLiteral("0.015") << qint64(2) << QString();
    QTest::newRow("third decimal rounds up") << QStringLiteral("12.345") << qint64(1235) << QString();
    QTest::newRow("third decimal rounds down") << QStringLiteral("12.344") << qint64(1234) << QString();
    // Rounding 99.5 cents up gives 100, which has to carry: 12.995 becomes 13.00, or 1300 cents.
    QTest::newRow("carries into the units") << QStringLiteral("12.995") << qint64(1300) << QString();
    // Only the third decimal counts; here it is 4, so the rest is dropped and 123 remains.
    QTest::newRow("many decimals") << QStringLiteral("1.23456789") << qint64(123) << QString();
    QTest::newRow("leading zeros") << QStringLiteral("000000000000012.50") << qint64(1250) << QString();
    QTest::newRow("empty") << QString() << qint64(0) << QStringLiteral("is empty");
    QTest::newRow("only blanks") << QStringLiteral("   ") << qint64(0) << QStringLiteral("is empty");
    // Negative amounts are recognised in each usual notation: a minus in front, behind or after
    // the currency sign, and brackets. They get their own problem text instead of passing as
    // unreadable.
    QTest::newRow("minus") << QStringLiteral("-12.50") << qint64(0) << QStringLiteral("is negative");
    QTest::newRow("brackets") << QStringLiteral("(12.50)") << qint64(0) << QStringLiteral("is negative");
    QTest::newRow("brackets and sign") << QStringLiteral("($1,234.56)") << qint64(0) << QStringLiteral("is negative");
    QTest::newRow("minus after the sign") << QStringLiteral("$-12.50") << qint64(0) << QStringLiteral("is negative");
    QTest::newRow("trailing minus") << QStringLiteral("12.50-") << qint64(0) << QStringLiteral("is negative");
    QTest::newRow("words") << QStringLiteral("twelve") << qint64(0) << QStringLiteral("is not a number");
    // Once a comma is used, each group after the first must have exactly three digits, and the
    // first no more than three.
    QTest::newRow("groups of two") << QStringLiteral("1,23.45") << qint64(0) << QStringLiteral("is not a number");
    QTest::newRow("first group of four") << QStringLiteral("1234,567") << qint64(0)
                                         << QStringLiteral("is not a number");
    QTest::newRow("leading separator") << QStringLiteral(",123") << qint64(0) << QStringLiteral("is not a number");
    // Simply dropping commas would read this as 1250.00, a hundred times the amount meant by
    // someone who writes decimals with a comma.
    QTest::newRow("decimal comma") << QStringLiteral("12,50") << qint64(0) << QStringLiteral("is not a number");
    QTest::newRow("two signs") << QStringLiteral("$$5") << qint64(0) << QStringLiteral("is not a number");
    QTest::newRow("sign after") << QStringLiteral("5$") << qint64(0) << QStringLiteral("is not a number");
    // Brackets make an amount negative only if what they enclose is a number.
    QTest::newRow("words in brackets") << QStringLiteral("(n/a)") << qint64(0) << QStringLiteral("is not a number");
    // Unicode counts these as digits, and QChar::isDigit would accept them; an amount takes 0 to 9
    // only.
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("\u0661\u0662") << qint64(0)
                                         << QStringLiteral("is not a number");
    QTest::newRow("zero") << QStringLiteral("0.00") << qint64(0) << QStringLiteral("is less than 0.01");
    QTest::newRow("too large") << QStringLiteral("100,000,000.00") << qint64(0)
                               << QStringLiteral("is more than 99,999,999.99");
    // Thirty digits do not fit into a qint64, so the size has to be noticed before the value
    // overflows.
    QTest::newRow("far too large") << QStringLiteral("123456789012345678901234567890") << qint64(0)
                                   << QStringLiteral("is more than 99,999,999.99");
}

void TestCsvSplit::readAmount()
{
    QFETCH(QString, text);
    QFETCH(qint64, cents);
    QFETCH(QString, problem);
    // The :: reaches the free function; the test function of the same name hides it here.
    const AmountReading r = ::readAmount(text);
    QCOMPARE(r.problem, problem);
    // When a problem is reported, the cents are not compared.
    if (problem.isEmpty())
        QCOMPARE(r.cents, cents);
}

// The first column is the cell as it stands in the file, the second the text it holds. The
// apostrophe is a guard only if a character that starts a formula, or a tab or carriage return,
// follows it, directly or after more apostrophes.
void TestCsvSplit::formulaGuard_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("text");
    QTest::newRow("formula") << QStringLiteral("'=SUM(A1:A3)") << QStringLiteral("=SUM(A1:A3)");
    QTest::newRow("plus") << QStringLiteral("'+1") << QStringLiteral("+1");
    QTest::newRow("minus") << QStringLiteral("'-5") << QStringLiteral("-5");
    QTest::newRow("at") << QStringLiteral("'@cmd") << QStringLiteral("@cmd");
    QTest::newRow("tab") << QStringLiteral("'\tx") << QStringLiteral("\tx");
    QTest::newRow("carriage return") << QStringLiteral("'\rx") << QStringLiteral("\rx");
    // Just one apostrophe is removed. The text that remains still needs a guard when exported,
    // which is how the third apostrophe comes back.
    QTest::newRow("apostrophes before a formula") << QStringLiteral("'''=x") << QStringLiteral("''=x");
    // Any other apostrophe is the text's own.
    QTest::newRow("name") << QStringLiteral("'Tis") << QStringLiteral("'Tis");
    QTest::newRow("lone apostrophe") << QStringLiteral("'") << QStringLiteral("'");
    QTest::newRow("only apostrophes") << QStringLiteral("''") << QStringLiteral("''");
    QTest::newRow("inside") << QStringLiteral("O'=x") << QStringLiteral("O'=x");
}

// Checks both directions: removing the guard gives the text, and guarding that text gives the same
// cell again. Texts that begin with an apostrophe are left out of the last check, since removing
// from them a second time may take one that belongs to the text.
void TestCsvSplit::formulaGuard()
{
    QFETCH(QString, cell);
    QFETCH(QString, text);
    QCOMPARE(FormulaGuard::removed(cell), text);
    // The export writes the text as this cell again.
    QCOMPARE(FormulaGuard::needed(QStringView(text)) ? QLatin1Char('\'') + text : text, cell);
    // The UTF-16 and UTF-8 overloads must reach the same answer for the same text.
    QCOMPARE(FormulaGuard::needed(QStringView(text)), FormulaGuard::needed(QByteArrayView(text.toUtf8())));
    // A formula written by someone else has no guard to lose.
    if (!text.startsWith(QLatin1Char('\'')))
        QCOMPARE(FormulaGuard::removed(text), text);
}

// Bytes on one side, the decoded lines and the recognised encoding on the other. The encoding is
// held as int, which a test column takes without registering the enum.
void TestCsvSplit::fileLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("encoding");
    const int utf8 = int(TextEncoding::Utf8);
    const int utf16 = int(TextEncoding::Utf16);
    const int cp1252 = int(TextEncoding::Windows1252);
    QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList { "a", "b" } << utf8;
    QTest::newRow("no final break") << QByteArray("a\nb") << QStringList { "a", "b" } << utf8;
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList { "a", "b" } << utf8;
    QTest::newRow("CR") << QByteArray("a\rb\r") << QStringList { "a", "b" } << utf8;
    // The three breaks are LF, CR LF and LF. Reading CR and LF as separate breaks would give one
    // empty line too many.
    QTest::newRow("empty lines kept") << QByteArray("a\n\r\n\nb") << QStringList { "a", "", "", "b" } << utf8;
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFx,y\n1,2\n") << QStringList { "x,y", "1,2" } << utf8;
    QTest::newRow("UTF-8") << QByteArray("Zo\xC3\xAB\n") << QStringList { QStringLiteral("Zoë") } << utf8;
    QTest::newRow("empty file") << QByteArray() << QStringList {} << utf8;
    // The length is passed because the data contains zero bytes, at the first of which a plain C
    // string would end. The bytes 20 20 are one character, a dagger, and not two blanks.
    QTest::newRow("UTF-16 little-endian") << QByteArray("\xFF\xFEZ\0o\0\xEB\0,\0\x20\x20\r\0\n\0"
                                                        "2\0",
        18) << QStringList { "Zoë,†", "2" }
                                          << utf16;
    // High byte first. D83D and DE00 are a surrogate pair and together make one character.
    QTest::newRow("UTF-16 big-endian") << QByteArray("\xFE\xFF\0a\0\n\xD8\x3D\xDE\x00", 10)
                                       << QStringList { "a", QString::fromUtf8("\xF0\x9F\x98\x80") } << utf16;
    // The literal is cut into pieces so that a digit cannot join the escape before it: \xFE
    // followed by 1 would be read as a single longer escape.
    QTest::newRow("UTF-16 without a break") << QByteArray("\xFF\xFE"
                                                          "1\0,\0"
                                                          "2\0",
        8) << QStringList { "1,2" } << utf16;
    // Not UTF-8: every byte is read as Windows-1252, even those that would be UTF-8 elsewhere.
    QTest::newRow("Windows-1252") << QByteArray("Caf\xE9,\x80 5\n\x93quoted\x94\n")
                                  << QStringList { "Café,€ 5", "“quoted”" } << cp1252;
    QTest::newRow("Windows-1252 with UTF-8 before")
        << QByteArray("Zo\xC3\xAB\nCaf\xE9\n") << QStringList { "ZoÃ«", "Café" } << cp1252;
    // These five bytes become the control characters of the same value, such as U+0081, so that
    // nothing is replaced or lost.
    QTest::newRow("bytes Windows-1252 leaves undefined")
        << QByteArray("\x81\x8D\x8F\x90\x9D")
        << QStringList { QString::fromUtf8("\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D") } << cp1252;
    // C0 AF is a two-byte form of the slash, which UTF-8 forbids. A lenient check would take the
    // file for UTF-8.
    QTest::newRow("overlong UTF-8") << QByteArray("\xC0\xAF") << QStringList { "À¯" } << cp1252;
    // The mark is left out of the text even though the rest turns out not to be UTF-8.
    QTest::newRow("byte order mark then not UTF-8") << QByteArray("\xEF\xBB\xBF"
                                                                  "a\xFF")
                                                    << QStringList { "aÿ" } << cp1252;
}

void TestCsvSplit::fileLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(int, encoding);
    TempWorkDir dir;
    const QString path = dir.file(QStringLiteral("in.csv"));
    // The bytes are written as they stand, since the line breaks and marks are what is being
    // tested.
    QVERIFY(writeFile(path, bytes));
    FileLineSource source(path);
    QStringList got;
    QString line;
    while (source.readLine(line))
        got << line;
    QCOMPARE(got, lines);
    QCOMPARE(int(source.encoding()), encoding);
    // A U+FFFD would mean that some byte could not be decoded and its value was lost.
    for (const QString &l : std::as_const(got))
        QVERIFY(!l.contains(QChar::ReplacementCharacter));
}

void TestCsvSplit::utf8AcrossReadChunks_data()
{
    QTest::addColumn<int>("before");
    // A chunk ends at 65536. Starting at 65533, 65534 or 65535, the four bytes are split 3 + 1, 2
    // + 2 and 1 + 3; the other offsets lie just before or after the edge.
    for (int n = 65530; n < 65540; ++n)
        QTest::newRow(qPrintable(QString::number(n))) << n;
}

void TestCsvSplit::utf8AcrossReadChunks()
{
    // A four-byte character at every offset around the checker's 64 KiB chunks stays UTF-8.
    QFETCH(int, before);
    TempWorkDir dir;
    const QString path = dir.file(QStringLiteral("long.csv"));
    // The short second line shows that reading carries on correctly beyond the edge.
    QVERIFY(writeFile(path, QByteArray(before, 'x') + "\xF0\x9F\x98\x80\n\xC3\xAB"));
    FileLineSource source(path);
    QCOMPARE(source.encoding(), TextEncoding::Utf8);
    QString line;
    QVERIFY(source.readLine(line));
    QCOMPARE(line, QString(before, QLatin1Char('x')) + QString::fromUtf8("\xF0\x9F\x98\x80"));
    QVERIFY(source.readLine(line));
    QCOMPARE(line, QStringLiteral("ë"));
}

void TestCsvSplit::utf16AcrossReadChunks_data()
{
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QStringList>("lines");
    // These take 65534 bytes, so the first character of the tail fills the last two bytes of the
    // chunk and whatever follows it opens the next one.
    const QString x(32767, QLatin1Char('x'));
    // The reader takes 64 KiB at a time after the byte order mark: the 32768th character ends the first.
    QTest::newRow("surrogate pair") << QString::fromUtf8("\xF0\x9F\x98\x80\nz")
                                    << QStringList { x + QString::fromUtf8("\xF0\x9F\x98\x80"), "z" };
    // The CR ends one chunk and the LF starts the next. Together they must still be one break,
    // with no empty line between x and z.
    QTest::newRow("CR LF") << QStringLiteral("\r\nz") << QStringList { x, "z" };
    // The character after the CR is not an LF, so it must not be swallowed while looking for one.
    QTest::newRow("CR then a surrogate pair")
        << QString::fromUtf8("\r\xF0\x9F\x98\x80") << QStringList { x, QString::fromUtf8("\xF0\x9F\x98\x80") };
}

void TestCsvSplit::utf16AcrossReadChunks()
{
    QFETCH(QString, tail);
    QFETCH(QStringList, lines);
    TempWorkDir dir;
    const QString path = dir.file(QStringLiteral("wide.csv"));
    const QString text = QString(32767, QLatin1Char('x')) + tail;
    // Writes the string's own code units, two bytes each, in the order of the machine; the mark FF
    // FE announces little-endian, so the two agree on a little-endian machine.
    QVERIFY(writeFile(
        path, QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2)));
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
    // At 65535 the CR is the last byte of a chunk and the LF the first of the next; at 65534 both
    // still fit. Treating the halves as two breaks would put an empty line before "second".
    for (int n = 65530; n < 65540; ++n) {
        bytes.clear();
        expected.clear();
        const QByteArray first(n, 'x');
        bytes += first + "\r\n" + "second\r\n";
        expected << QString::fromLatin1(first) << QStringLiteral("second");
        QVERIFY(writeFile(path, bytes));
        // Made anew for each length, after the file has been rewritten, and closed at the end of
        // the turn.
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
    // The constructor itself must throw, so a caller learns of the missing file before asking for
    // a line.
    QVERIFY_THROWS_EXCEPTION(QmError, FileLineSource(dir.file(QStringLiteral("none.csv"))));
}

void TestCsvSplit::specialFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("endless device") << QStringLiteral("/dev/zero");
    QTest::newRow("folder") << QDir::tempPath();
    // Only a marker: the test replaces it with a path in its own folder, which does not exist yet
    // when the rows are set up.
    QTest::newRow("pipe") << QStringLiteral("fifo");
}

void TestCsvSplit::specialFiles()
{
    // A pipe would block the import for ever and /dev/zero fill the memory:
    // both are refused before anything is read.
    QFETCH(QString, path);
    TempWorkDir dir;
    // The path is overwritten with the real one, so that the message compared below names the pipe
    // as it was opened.
    if (path == QLatin1String("fifo")) {
        path = dir.file(path);
        QVERIFY(makeSpecialTarget(QStringLiteral("fifo"), path));
    }
    try {
        FileLineSource source(path);
        QFAIL("the file was opened");
    } catch (const QmError &e) {
        QCOMPARE(e.message(), QStringLiteral("Cannot read %1: it is not a regular file.").arg(path));
    }
}

void TestCsvSplit::lineLongerThanAMegabyte()
{
    TempWorkDir dir;
    const QString path = dir.file(QStringLiteral("long.csv"));
    // The long line is the third, one byte over the bound, to show that the lines before it are
    // still read and that the message counts from 1.
    QVERIFY(writeFile(path, "a,b\n1,2\n" + QByteArray(FileLineSource::MaxLineBytes + 1, 'x') + "\n3,4\n"));
    FileLineSource source(path);
    QString line;
    QVERIFY(source.readLine(line));
    QVERIFY(source.readLine(line));
    // The line must be refused when it is reached, not cut off at the bound.
    try {
        source.readLine(line);
        QFAIL("the long line was read");
    } catch (const QmError &e) {
        QCOMPARE(e.message(), QStringLiteral("Line 3 is longer than 1 MB."));
    }
    // Just within the bound is a line like any other.
    QVERIFY(writeFile(path, QByteArray(FileLineSource::MaxLineBytes, 'y') + "\n"));
    // The line break does not count towards the bound: the file has one byte more than
    // MaxLineBytes, and the line exactly that many. All of them are ASCII, so bytes and characters
    // agree in number.
    FileLineSource within(path);
    QVERIFY(within.readLine(line));
    QCOMPARE(line.size(), FileLineSource::MaxLineBytes);
}

void TestCsvSplit::brokenUtf16()
{
    // A lone surrogate would become U+FFFD: the file is refused instead.
    TempWorkDir dir;
    const QString path = dir.file(QStringLiteral("broken.csv"));
    // After "a" and a line break comes DC00, the second half of a pair with no first half before
    // it. The literal is split before b because b is a hex digit and would join the escape.
    QVERIFY(writeFile(path,
        QByteArray("\xFF\xFE"
                   "a\0\n\0\x00\xDC"
                   "b\0",
            10)));
    FileLineSource source(path);
    // The mark alone settles the encoding, so opening succeeds; the damage shows only once the
    // lines are read, which is why the whole loop is expected to throw.
    QCOMPARE(source.encoding(), TextEncoding::Utf16);
    QString line;
    QVERIFY_THROWS_EXCEPTION(QmError, while (source.readLine(line)) {});
}

QTEST_GUILESS_MAIN(TestCsvSplit)
#include "tst_csvsplit.moc"
