/*
 * Checks how a check number, a routing number and an account number become the text of a MICR
 * line, and which characters may stand in it. Qt Test runs a slot once for each row its _data slot
 * adds; the other slots hold fixed cases. The class has no fields, so no slot depends on what
 * another did.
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
    void dashPrintsAsTheDashSymbol();
    void printable_data();
    void printable();
    void unprintableNamedWithTheirSources();
};

void TestMicrText::micrValue_data()
{
    QTest::addColumn<QString>("checkNo");
    QTest::addColumn<QString>("expected");
    // Short numbers are padded with zeros to nine characters between two C's, with a space after:
    // 1001 gives 000001001.
    QTest::newRow("four digits") << QStringLiteral("1001") << QStringLiteral("C000001001C ");
    QTest::newRow("nine digits") << QStringLiteral("123456789") << QStringLiteral("C123456789C ");
    // Ten digits exceed the padding width and must come through uncut.
    QTest::newRow("ten digits") << QStringLiteral("1234567890") << QStringLiteral("C1234567890C ");
    QTest::newRow("empty") << QString() << QStringLiteral("C000000000C ");
    QTest::newRow("non-digits kept") << QStringLiteral("12/A") << QStringLiteral("C0000012/AC ");
    QTest::newRow("dash as the dash symbol") << QStringLiteral("12-A") << QStringLiteral("C0000012DAC ");
}

void TestMicrText::micrValue()
{
    QFETCH(QString, checkNo);
    QFETCH(QString, expected);
    QCOMPARE(MakeMicrValue(checkNo, QStringLiteral("123456789"), QStringLiteral("987C")), expected);
}

void TestMicrText::micrLineJoined()
{
    // The check number takes no part in this half, and the closing C arrives with the account
    // argument.
    QCOMPARE(MakeMicrValue2(QStringLiteral("1001"), QStringLiteral("123456789"), QStringLiteral("987C")),
        QStringLiteral("A123456789A987C"));
    QCOMPARE(micrLine(QStringLiteral("1001"), QStringLiteral("123456789"), QStringLiteral("0123456789C")),
        QStringLiteral("C000001001C A123456789A0123456789C"));
}

void TestMicrText::dashPrintsAsTheDashSymbol()
{
    // The MICR font has no "-": it would print in some other font.
    QCOMPARE(MakeMicrValue2(QString(), QStringLiteral("12345-678"), QStringLiteral("-12-345-C")),
        QStringLiteral("A12345D678AD12D345DC"));
    QCOMPARE(micrLine(QStringLiteral("1001"), QStringLiteral("076401251"), QStringLiteral("0123-456C")),
        QStringLiteral("C000001001C A076401251A0123D456C"));
}

void TestMicrText::printable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("printable");
    for (const QChar c : QStringLiteral("0123456789 ABCD-"))
        QTest::newRow(qPrintable(QStringLiteral("'%1'").arg(c))) << QString(c) << true;
    // Case matters: a to d are refused though A to D pass. Naming rows by code point keeps the tab
    // readable in the test output.
    for (const QChar c : QStringLiteral("abcdEZ/._+\t\u00a0\u2212\u2448"))
        QTest::newRow(qPrintable(QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'))))
            << QString(c) << false;
    QTest::newRow("outside the basic plane") << QString::fromUtf8("\xF0\x9F\x92\xB2") << false;
}

void TestMicrText::printable()
{
    QFETCH(QString, text);
    QFETCH(bool, printable);
    // toUcs4() joins a surrogate pair into one code point, where a single QChar would hold only
    // half of it.
    QCOMPARE(Micr::printable(text.toUcs4().first()), printable);
}

void TestMicrText::unprintableNamedWithTheirSources()
{
    QCOMPARE(micrUnprintable({ { QStringLiteral("CheckNo"), QStringLiteral("1001") },
                 { QStringLiteral("Bank Account"), QStringLiteral("12-34 5D") } }),
        QString());
    // Fields without bad characters are left out, and a repeated one such as "/" is named once, in
    // order of first appearance.
    QCOMPARE(micrUnprintable({ { QStringLiteral("CheckNo"), QStringLiteral("10x1") },
                 { QStringLiteral("Routing Number"), QStringLiteral("076401251") },
                 { QStringLiteral("Bank Account"), QString::fromUtf8("1/2/\xC3\xA9\xF0\x9F\x92\xB2") } }),
        QString::fromUtf8("\"x\" (CheckNo), \"/\", \"\xC3\xA9\", \"\xF0\x9F\x92\xB2\" (Bank Account)"));
}

QTEST_GUILESS_MAIN(TestMicrText)
#include "tst_micrtext.moc"
