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
    QTest::newRow("0.00") << "0.00" << blanks("·00/100");
    QTest::newRow("0.0") << "0.0" << blanks("·00/100");
    QTest::newRow("0") << "0" << blanks("·00/100");
    QTest::newRow("0.01") << "0.01" << blanks("01·/100");
    QTest::newRow("0.50") << "0.50" << blanks("50·/100");
    QTest::newRow("7.00") << "7.00" << blanks("Seven··and·00/100");
    QTest::newRow("100.00") << "100.00" << blanks("One·Hundred··and·00/100");
    QTest::newRow("115.00") << "115.00" << blanks("One·Hundred··Fifteen··and·00/100");
    QTest::newRow("105.05") << "105.05" << blanks("One·Hundred··Five··and·05·/100");
    QTest::newRow("123.45") << "123.45" << blanks("One·Hundred··Twenty-Three··and·45·/100");
    QTest::newRow("140.00") << "140.00" << blanks("One·Hundred··Forty··and·00/100");
    QTest::newRow("1234.50") << "1234.50" << blanks("One·Thousand·Two·Hundred··Thirty-Four··and·50·/100");
    QTest::newRow("21000.00") << "21000.00" << blanks("Twenty-One·Thousand···and·00/100");
    QTest::newRow("100000.00") << "100000.00" << blanks("One·Hundred·Thousand···and·00/100");
    QTest::newRow("1000000.00") << "1000000.00" << blanks("One·million···and·00/100");
    QTest::newRow("1000001.00") << "1000001.00" << blanks("One·million·One··and·00/100");
    QTest::newRow("12345678.90") << "12345678.90"
                                 << blanks(
                                        "Twelve·million·Three·Hundred·Forty-Five·Thousand·Six·Hundred··Seventy-Eight··"
                                        "and·90·/100");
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
    QTest::newRow("just above") << "99999999.999";
    QTest::newRow("negative") << "-5.00";
    QTest::newRow("zero written long") << "0.000";
}

void TestWords::outOfRange()
{
    QFETCH(QString, amount);
    try {
        DigitToEn(amount);
        QFAIL("no error");
    } catch (const RangeError &e) {
        QCOMPARE(e.message(), QStringLiteral("Out of range, must between 0.01 - 99999999.99"));
    }
}

void TestWords::notANumber()
{
    QVERIFY_THROWS_EXCEPTION(ConvertError, DigitToEn(QStringLiteral("12,50")));
    QVERIFY_THROWS_EXCEPTION(ConvertError, DigitToEn(QStringLiteral("abc")));
    QVERIFY_THROWS_EXCEPTION(ConvertError, DigitToEn(QStringLiteral("nan")));
}

QTEST_GUILESS_MAIN(TestWords)
#include "tst_words.moc"
