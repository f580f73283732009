/*
 * Checks the three functions that build the MICR line. MakeMicrValue gives the check number part,
 * MakeMicrValue2 the routing and account part, and micrLine the two joined.
 */
#include "render/micrtext.h"

#include <QtTest>

class TestMicrText : public QObject
{
    Q_OBJECT
private slots:
    void micrValue_data();
    void micrValue();
    void micrLineJoined();
};

void TestMicrText::micrValue_data()
{
    QTest::addColumn<QString>("checkNo");
    QTest::addColumn<QString>("expected");
    QTest::newRow("four digits") << QStringLiteral("1001") << QStringLiteral("C000001001C ");
    // Nine characters is the padded width: shorter numbers get leading zeros, longer ones are kept
    // whole and not cut.
    QTest::newRow("nine digits") << QStringLiteral("123456789") << QStringLiteral("C123456789C ");
    QTest::newRow("ten digits") << QStringLiteral("1234567890") << QStringLiteral("C1234567890C ");
    QTest::newRow("empty") << QString() << QStringLiteral("C000000000C ");
    // Padding counts characters, not digits: 12-A has four, so five zeros go in front.
    QTest::newRow("non-digits kept") << QStringLiteral("12-A") << QStringLiteral("C0000012-AC ");
}

void TestMicrText::micrValue()
{
    QFETCH(QString, checkNo);
    QFETCH(QString, expected);
    QCOMPARE(MakeMicrValue(checkNo, QStringLiteral("123456789"), QStringLiteral("987C")), expected);
}

void TestMicrText::micrLineJoined()
{
    // The account text is passed with its closing C already attached; no further symbol is added
    // after it.
    QCOMPARE(MakeMicrValue2(QStringLiteral("1001"), QStringLiteral("123456789"), QStringLiteral("987C")),
        QStringLiteral("A123456789A987C"));
    QCOMPARE(micrLine(QStringLiteral("1001"), QStringLiteral("123456789"), QStringLiteral("0123456789C")),
        QStringLiteral("C000001001C A123456789A0123456789C"));
}

QTEST_GUILESS_MAIN(TestMicrText)
#include "tst_micrtext.moc"
