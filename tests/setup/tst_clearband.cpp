/*
 * Checks the rule that on a blank check only the MICR line may print in the bottom 5/8 in. One
 * test feeds lists of field extents to intruders() and compares the ids it returns; the other
 * checks the sentence warning() makes of such a list.
 */
#include "setup/clearband.h"

#include <QtTest>

using ClearBand::Extent;

// Lets QtTest keep the list in a QVariant as a table column.
Q_DECLARE_METATYPE(QList<Extent>)

class TestClearBand : public QObject
{
    Q_OBJECT
private slots:
    void fieldsReachingIntoTheBand_data();
    void fieldsReachingIntoTheBand();
    void warningNamesTheFields();
};

// On a check 3.5 in high the band starts at 3.5 - 0.625 = 2.875 in. A line ending at 2.875 only
// touches it, while one ending at 2.885 is inside. Hidden fields and id 37, the MICR line, do not
// count.
void TestClearBand::fieldsReachingIntoTheBand_data()
{
    QTest::addColumn<QList<Extent>>("fields");
    QTest::addColumn<QList<int>>("intruders");
    const Extent memo { 12, "Memo", 2.66, 2.83, true };
    const Extent micr { 37, "Micr", 3.09, 3.27, true };
    const Extent custom { 23, "Custom Text 0", 3.25, 3.42, true };
    const Extent hiddenCustom { 24, "Custom Text 1", 3.25, 3.42, false };
    const Extent touching { 13, "Memo Line", 2.865, 2.875, true };
    const Extent justIn { 21, "Signature Line", 2.87, 2.885, true };
    const Extent signature { 20, "Signature", 2.13, 3.10, true };
    QTest::newRow("default face") << QList<Extent> { memo, micr, hiddenCustom } << QList<int> {};
    QTest::newRow("custom text shown") << QList<Extent> { memo, custom, micr } << QList<int> { 23 };
    QTest::newRow("a line touching the band") << QList<Extent> { touching } << QList<int> {};
    QTest::newRow("a line just inside") << QList<Extent> { justIn } << QList<int> { 21 };
    QTest::newRow("a picture hanging in") << QList<Extent> { signature, custom } << QList<int> { 20, 23 };
    QTest::newRow("only the MICR line") << QList<Extent> { micr } << QList<int> {};
}

void TestClearBand::fieldsReachingIntoTheBand()
{
    QFETCH(QList<Extent>, fields);
    QFETCH(QList<int>, intruders);
    QList<int> ids;
    for (const Extent &e : ClearBand::intruders(fields))
        ids << e.id;
    QCOMPARE(ids, intruders);
}

// No fields give an empty text, and the verb follows their number: reaches for one, reach for two.
void TestClearBand::warningNamesTheFields()
{
    QCOMPARE(ClearBand::warning({}), QString());
    QCOMPARE(ClearBand::warning({ { 23, "Custom Text 0", 3.25, 3.42, true } }),
        QStringLiteral("Only the MICR line may print in the bottom 5/8 in of a blank check. \"Custom Text 0\" reaches "
                       "into it."));
    QCOMPARE(
        ClearBand::warning({ { 23, "Custom Text 0", 3.25, 3.42, true }, { 26, "Custom Line 0", 3.44, 3.45, true } }),
        QStringLiteral("Only the MICR line may print in the bottom 5/8 in of a blank check. \"Custom Text 0\", "
                       "\"Custom Line 0\" reach into it."));
}

QTEST_GUILESS_MAIN(TestClearBand)
#include "tst_clearband.moc"
