/*
 * Checks the conversions between inches and whole units on the screen and on the printed page. The
 * screen uses 96 units to the inch both ways, while print units differ between x and y. Results
 * are truncated toward zero, and values that cannot fit an int must raise RangeError.
 */
#include "core/errors.h"
#include "render/units.h"

#include <QtTest>

#include <limits>

class TestUnits : public QObject
{
    Q_OBJECT
private slots:
    void conversions_data();
    void conversions();
    void backToInches();
    void farOffValuesAreRefused_data();
    void farOffValuesAreRefused();
};

void TestUnits::conversions_data()
{
    QTest::addColumn<double>("inches");
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("printX");
    QTest::addColumn<int>("printY");
    QTest::newRow("1 in") << 1.0 << 96 << 90 << 91;
    // Shows that the print scales are not whole numbers: 8.5 times 90 would be 765, not 771.
    QTest::newRow("8.5 in") << 8.5 << 816 << 771 << 780;
    QTest::newRow("3.5 in") << 3.5 << 336 << 317 << 321;
    // 3.01 times 96 is 288.96, which rounding would turn into 289.
    QTest::newRow("MICR top with default offsets") << 3.01 << 288 << 273 << 276;
    QTest::newRow("negative truncates toward zero") << -0.005 << 0 << 0 << 0;
    // -0.07 times 96 is -6.72; rounding down instead of toward zero would give -7.
    QTest::newRow("negative whole units") << -0.07 << -6 << -6 << -6;
    QTest::newRow("zero") << 0.0 << 0 << 0 << 0;
}

void TestUnits::conversions()
{
    QFETCH(double, inches);
    QFETCH(int, screen);
    QFETCH(int, printX);
    QFETCH(int, printY);
    QCOMPARE(MMToXPoint(inches), screen);
    QCOMPARE(MMToYPoint(inches), screen);
    QCOMPARE(MMToXPointPrint(inches), printX);
    QCOMPARE(MMToYPointPrint(inches), printY);
}

void TestUnits::backToInches()
{
    QCOMPARE(double(XPointToMM(96)), 1.0);
    QCOMPARE(double(YPointToMM(97)), 97.0 / 96.0);
    // The tolerance demands at least double precision: a float result would be off by about 4e-8.
    QVERIFY(std::abs(double(XPointToMM(97)) - 1.0104166666666667) < 1e-15);
}

void TestUnits::farOffValuesAreRefused_data()
{
    QTest::addColumn<double>("inches");
    QTest::newRow("far right") << 1e10;
    QTest::newRow("far left") << -1e300;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    // Every ordered comparison with NaN is false, so a check that only looks for values beyond the
    // limits would let it through.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
    // Divided by 90, the smallest whole scale in use, so the product reaches 2147483648, one past
    // the largest int, for the other scales too.
    QTest::newRow("just past int, print units") << 2147483648.0 / 90.0;
}

void TestUnits::farOffValuesAreRefused()
{
    QFETCH(double, inches);
    QVERIFY_THROWS_EXCEPTION(RangeError, MMToXPointPrint(inches));
    QVERIFY_THROWS_EXCEPTION(RangeError, MMToYPointPrint(inches));
    QVERIFY_THROWS_EXCEPTION(RangeError, Units::inchesToScreenX(inches));
    QVERIFY_THROWS_EXCEPTION(RangeError, Units::inchesToScreenY(inches));
}

QTEST_GUILESS_MAIN(TestUnits)
#include "tst_units.moc"
