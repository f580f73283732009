/*
 * Checks the texts that go on a check's face, held in a map from field number to text, from two
 * sources. One is the fixed sample that Face::sampleTexts returns, the other a Draft that
 * Face::fillFromDraft writes into a map the caller owns. The draft tests start from one shared
 * draft and change just the values under test. The last test pins the order of filling, since an
 * error leaves the entries written before it in the map.
 */
#include "core/errors.h"
#include "render/facetexts.h"
#include "render/micrtext.h"
#include "render/words.h"
#include "testsupport.h"

#include <QtTest>

namespace {
// The account number is set in three pieces, 00, 12345 and C, which draftTexts expects joined as
// 0012345C.
Draft sampleDraft()
{
    Draft d;
    d.payerName = QStringLiteral("Brackenfold Ltd");
    d.payerAddr1 = QStringLiteral("2 Mill Lane");
    d.payerAddr2 = QStringLiteral("Springfield");
    d.bankName = QStringLiteral("My Bank");
    d.bankInfo1 = QStringLiteral("123 Bank Road");
    d.transitCode = QStringLiteral("67-76890");
    d.checkDate = QStringLiteral("20130607");
    d.payableTo = QStringLiteral("Wren & Daughters");
    d.payeeName = QStringLiteral("Ada Wren");
    d.payeeAddress1 = QStringLiteral("9 Harbour Road");
    d.memo = QStringLiteral("Invoice 7");
    d.checkNo = QStringLiteral("1042");
    d.amount = 1250.5;
    d.bankRouteNo = QStringLiteral("076401251");
    d.bankAccountNoPre = QStringLiteral("00");
    d.bankAccountNo = QStringLiteral("12345");
    d.bankAccountNoPost = QStringLiteral("C");
    return d;
}
} // namespace

class TestFaceTexts : public QObject
{
    Q_OBJECT
private slots:
    void sampleOfAnEmptyRegister();
    void draftTexts();
    void datesWithAndWithoutDashes_data();
    void datesWithAndWithoutDashes();
    void failuresKeepWhatCameBefore_data();
    void failuresKeepWhatCameBefore();
};

void TestFaceTexts::sampleOfAnEmptyRegister()
{
    const FaceTexts t = Face::sampleTexts(QStringLiteral("1001"), QDate(2013, 6, 7));
    QCOMPARE(t.value(7), QStringLiteral("Payer Name"));
    // Both address lines end in a line break even when the second is empty, so the block keeps its
    // number of lines.
    QCOMPARE(t.value(38), QStringLiteral("Payer Address\r\n\r\n"));
    QCOMPARE(t.value(12), QStringLiteral("Test Pay Check...."));
    QCOMPARE(t.value(5), QStringLiteral("1001"));
    QCOMPARE(t.value(19), QStringLiteral("testUser"));
    QCOMPARE(t.value(1), QStringLiteral("**100.00"));
    QCOMPARE(t.value(22), QStringLiteral("One Hundrand and 00/100"));
    QCOMPARE(t.value(8), QStringLiteral("06/07/2013"));
    // The middle dots mark blanks, which makes the trailing ones after the name and the street
    // visible.
    QCOMPARE(t.value(18), TestSupport::blanks("John·Smith·\r\n1000·somewhere·RD·\r\nNoWhere,KY4200\r\n(111)·111-1111"));
    QCOMPARE(t.value(37), MakeMicrValue("1001", "", "") + MakeMicrValue2("1001", "", ""));
    // The bank block and transit code keep the account's values.
    QVERIFY(!t.contains(3));
    QVERIFY(!t.contains(4));
}

void TestFaceTexts::draftTexts()
{
    FaceTexts t;
    Face::fillFromDraft(sampleDraft(), &t);
    QCOMPARE(t.value(7), QStringLiteral("Brackenfold Ltd"));
    QCOMPARE(t.value(38), QStringLiteral("2 Mill Lane\r\nSpringfield\r\n"));
    // An unset third bank line still adds its line break, hence the two in a row at the end.
    QCOMPARE(t.value(3), QStringLiteral("My Bank\r\n123 Bank Road\r\n\r\n"));
    QCOMPARE(t.value(4), QStringLiteral("67-76890"));
    QCOMPARE(t.value(8), QStringLiteral("06/07/2013"));
    QCOMPARE(t.value(19), QStringLiteral("Wren & Daughters"));
    QCOMPARE(t.value(18), QStringLiteral("Ada Wren\r\n9 Harbour Road\r\n\r\n"));
    QCOMPARE(t.value(12), QStringLiteral("Invoice 7"));
    QCOMPARE(t.value(5), QStringLiteral("1042"));
    // The draft holds 1250.5; figures and words must both start from the two-decimal text 1250.50.
    QCOMPARE(t.value(1), QStringLiteral("**1250.50"));
    QCOMPARE(t.value(22), DigitToEn(QStringLiteral("1250.50")));
    QCOMPARE(
        t.value(37), MakeMicrValue("1042", "076401251", "0012345C") + MakeMicrValue2("1042", "076401251", "0012345C"));
}

void TestFaceTexts::datesWithAndWithoutDashes_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("eight digits") << "20130607"
                                  << "06/07/2013";
    QTest::newRow("dashes") << "2013-06-07"
                            << "06/07/2013";
    QTest::newRow("last day of a leap february") << "2024-02-29"
                                                 << "02/29/2024";
}

// Both stored forms must give the same month-first text.
void TestFaceTexts::datesWithAndWithoutDashes()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    Draft d = sampleDraft();
    d.checkDate = stored;
    FaceTexts t;
    Face::fillFromDraft(d, &t);
    QCOMPARE(t.value(8), shown);
}

void TestFaceTexts::failuresKeepWhatCameBefore_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QList<int>>("filled");
    // Field 1, the figures, is filled before the words are made. 100000000.0 is one cent past the
    // top of the range, so 22 is missing, and so is 37, which comes after it.
    QTest::newRow("amount too large") << 100000000.0 << "20130607"
                                      << "Out of range, must between 0.01 - 99999999.99"
                                      << QList<int> { 1, 3, 4, 5, 7, 8, 12, 18, 19, 38 };
    // Month 13 does not exist. The payer and bank fields are filled before the date is read; 8 and
    // the fields after it are not.
    QTest::newRow("no date") << 12.0 << "2013-13-45"
                             << "not a valid date" << QList<int> { 3, 4, 7, 38 };
}

void TestFaceTexts::failuresKeepWhatCameBefore()
{
    QFETCH(double, amount);
    QFETCH(QString, date);
    QFETCH(QString, message);
    QFETCH(QList<int>, filled);
    Draft d = sampleDraft();
    d.amount = amount;
    d.checkDate = date;
    FaceTexts t;
    try {
        Face::fillFromDraft(d, &t);
        // Leaves the test at once, so a missing error is not followed by a misleading key
        // comparison.
        QFAIL("no error");
    } catch (const QmError &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
    // Lists are compared element by element, so the expected numbers have to stand in the map's
    // ascending key order.
    QCOMPARE(t.keys(), filled);
}

QTEST_GUILESS_MAIN(TestFaceTexts)
#include "tst_facetexts.moc"
