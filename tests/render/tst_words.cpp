/*
 * Pins the English words that DigitToEn makes from an amount given as text, down to each blank.
 * Accepted amounts, amounts out of range and texts that are no number have a test each. Amounts
 * out of range must raise RangeError with one exact message, unreadable texts ConvertError.
 * Expected words are written with middle dots where blanks belong, so that double and triple
 * blanks can be counted in the source.
 */
#include "core/errors.h"
#include "render/words.h"
#include "testsupport.h"

#include <QtTest>

using TestSupport::blanks;

class TestWords : public QObject
{
    Q_OBJECT
private slots:
    void words_data();
    void words();
    void outOfRange_data();
    void outOfRange();
    void notANumber();
};

void TestWords::words_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("expected");
    // Zero is accepted in these three spellings although the range starts at 0.01. It gives no
    // words and no "and", just a blank and 00/100.
    QTest::newRow("0.00") << "0.00" << blanks("·00/100");
    QTest::newRow("0.0") << "0.0" << blanks("·00/100");
    QTest::newRow("0") << "0" << blanks("·00/100");
    // Cents without dollars also drop the "and". Cents other than 00 have a blank before the
    // slash, 00 has none.
    QTest::newRow("0.01") << "0.01" << blanks("01·/100");
    QTest::newRow("0.50") << "0.50" << blanks("50·/100");
    QTest::newRow("7.00") << "7.00" << blanks("Seven··and·00/100");
    // The teens come from the ones table alone, after a hundred and before a scale word.
    QTest::newRow("11.00") << "11.00" << blanks("Eleven··and·00/100");
    QTest::newRow("12.00") << "12.00" << blanks("Twelve··and·00/100");
    QTest::newRow("13.00") << "13.00" << blanks("Thirteen··and·00/100");
    QTest::newRow("14.00") << "14.00" << blanks("Fourteen··and·00/100");
    QTest::newRow("15.00") << "15.00" << blanks("Fifteen··and·00/100");
    QTest::newRow("16.00") << "16.00" << blanks("Sixteen··and·00/100");
    QTest::newRow("17.00") << "17.00" << blanks("Seventeen··and·00/100");
    QTest::newRow("18.00") << "18.00" << blanks("Eighteen··and·00/100");
    QTest::newRow("19.00") << "19.00" << blanks("Nineteen··and·00/100");
    QTest::newRow("11111.00") << "11111.00" << blanks("Eleven·Thousand·One·Hundred··Eleven··and·00/100");
    QTest::newRow("12112.00") << "12112.00" << blanks("Twelve·Thousand·One·Hundred··Twelve··and·00/100");
    QTest::newRow("13113.00") << "13113.00" << blanks("Thirteen·Thousand·One·Hundred··Thirteen··and·00/100");
    QTest::newRow("14114.00") << "14114.00" << blanks("Fourteen·Thousand·One·Hundred··Fourteen··and·00/100");
    QTest::newRow("15115.00") << "15115.00" << blanks("Fifteen·Thousand·One·Hundred··Fifteen··and·00/100");
    QTest::newRow("16116.00") << "16116.00" << blanks("Sixteen·Thousand·One·Hundred··Sixteen··and·00/100");
    QTest::newRow("17117.00") << "17117.00" << blanks("Seventeen·Thousand·One·Hundred··Seventeen··and·00/100");
    QTest::newRow("18118.00") << "18118.00" << blanks("Eighteen·Thousand·One·Hundred··Eighteen··and·00/100");
    QTest::newRow("19119.00") << "19119.00" << blanks("Nineteen·Thousand·One·Hundred··Nineteen··and·00/100");
    // With nothing left after the scale word, three blanks precede the "and"; when the last group
    // has words there are two.
    QTest::newRow("119000.00") << "119000.00" << blanks("One·Hundred·Nineteen·Thousand···and·00/100");
    QTest::newRow("19000000.00") << "19000000.00" << blanks("Nineteen·million···and·00/100");
    // In the last group "Hundred" is followed by two blanks, but before a scale word, as in
    // 119000.00, by one.
    QTest::newRow("100.00") << "100.00" << blanks("One·Hundred··and·00/100");
    QTest::newRow("115.00") << "115.00" << blanks("One·Hundred··Fifteen··and·00/100");
    QTest::newRow("105.05") << "105.05" << blanks("One·Hundred··Five··and·05·/100");
    QTest::newRow("123.45") << "123.45" << blanks("One·Hundred··Twenty-Three··and·45·/100");
    QTest::newRow("140.00") << "140.00" << blanks("One·Hundred··Forty··and·00/100");
    QTest::newRow("1234.50") << "1234.50" << blanks("One·Thousand·Two·Hundred··Thirty-Four··and·50·/100");
    QTest::newRow("21000.00") << "21000.00" << blanks("Twenty-One·Thousand···and·00/100");
    QTest::newRow("100000.00") << "100000.00" << blanks("One·Hundred·Thousand···and·00/100");
    QTest::newRow("1000000.00") << "1000000.00" << blanks("One·million···and·00/100");
    // The thousands group is empty here, so its scale word is left out altogether.
    QTest::newRow("1000001.00") << "1000001.00" << blanks("One·million·One··and·00/100");
    // Splits into 12, 345 and 678: each group is spelled like a number of its own and followed by
    // its scale word, the last one by the cents.
    QTest::newRow("12345678.90") << "12345678.90"
                                 << blanks(
                                        "Twelve·million·Three·Hundred·Forty-Five·Thousand·Six·Hundred··Seventy-Eight··"
                                        "and·90·/100");
    // The largest accepted amount.
    QTest::newRow("99999999.99") << "99999999.99"
                                 << blanks("Ninety-Nine·million·Nine·Hundred·Ninety-Nine·Thousand·Nine·Hundred··Ninety-"
                                           "Nine··and·99·/100");
}

void TestWords::words()
{
    QFETCH(QString, amount);
    QFETCH(QString, expected);
    QCOMPARE(DigitToEn(amount), expected);
}

void TestWords::outOfRange_data()
{
    QTest::addColumn<QString>("amount");
    QTest::newRow("below a cent") << "0.009";
    QTest::newRow("above the top") << "100000000.00";
    // Less than a cent above the top must be refused, not cut or rounded to a valid amount first.
    QTest::newRow("just above") << "99999999.999";
    QTest::newRow("negative") << "-5.00";
    // Equal to zero in value, but not one of the three accepted spellings.
    QTest::newRow("zero written long") << "0.000";
}

void TestWords::outOfRange()
{
    QFETCH(QString, amount);
    try {
        DigitToEn(amount);
        QFAIL("no error");
    } catch (const RangeError &e) {
        // The whole message is compared, because tst_facetexts also looks for this wording when a
        // draft's amount is too large.
        QCOMPARE(e.message(), QStringLiteral("Out of range, must between 0.01 - 99999999.99"));
    }
}

void TestWords::notANumber()
{
    // A comma is not taken as a decimal sign, whatever the system's language.
    QVERIFY_THROWS_EXCEPTION(ConvertError, DigitToEn(QStringLiteral("12,50")));
    QVERIFY_THROWS_EXCEPTION(ConvertError, DigitToEn(QStringLiteral("abc")));
    // Floating-point parsers commonly accept this text as a value, so it needs a refusal of its
    // own.
    QVERIFY_THROWS_EXCEPTION(ConvertError, DigitToEn(QStringLiteral("nan")));
}

QTEST_GUILESS_MAIN(TestWords)
#include "tst_words.moc"
