/*
 * Checks how placeOnScreen turns a layout field, measured in inches, into a pixel placement with a
 * kind, a visibility flag and a font. The default catalogue is loaded once into a map by field id,
 * and the tests take copies from it, changing one value where needed. Further tests compare the
 * role predicates with the catalogue's types and make sure that coordinates too large for a pixel
 * number raise an error.
 */
#include "core/errors.h"
#include "render/layoutfield.h"
#include "store/defaults.h"

#include <QtTest>

using Kind = ScreenPlacement::Kind;

class TestLayoutField : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void defaultsOnScreen_data();
    void defaultsOnScreen();
    void styleCodes_data();
    void styleCodes();
    void roleGroupsMatchTheCatalogue();
    void farOffValuesAreRefused();

private:
    QMap<int, LayoutField> m_fields;
};

// Runs once before the other tests. A repeated id would overwrite its predecessor in the map, so
// the count also proves that the 38 ids differ.
void TestLayoutField::initTestCase()
{
    for (const LayoutField &f : Defaults::layout())
        m_fields.insert(f.id, f);
    QCOMPARE(m_fields.size(), 38);
}

void TestLayoutField::defaultsOnScreen_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("visible");
    // 6.94 in is 666.24 pixels, truncated.
    QTest::newRow("amount label") << 1 << int(Kind::Label) << QRect(666, 128, 0, 0) << true;
    // The width is the difference of the converted ends, 639 - 28 = 611, and the height is the
    // line's thickness. Labels carry no size, so theirs is 0 by 0.
    QTest::newRow("amount line") << 2 << int(Kind::Line) << QRect(28, 170, 639 - 28, 1) << true;
    QTest::newRow("signature picture") << 20 << int(Kind::Picture) << QRect(463, 204, 775 - 463, 266 - 204) << true;
    // A hidden field still gets its full geometry; only the flag changes.
    QTest::newRow("hidden logo") << 11 << int(Kind::Picture) << QRect(312, 28, 408 - 312, 96 - 28) << false;
    QTest::newRow("hidden custom line") << 26 << int(Kind::Line) << QRect(38, 330, 134 - 38, 2) << false;
    QTest::newRow("fixed text") << 14 << int(Kind::Label) << QRect(32, 255, 0, 0) << true;
}

void TestLayoutField::defaultsOnScreen()
{
    QFETCH(int, id);
    QFETCH(int, kind);
    QFETCH(QRect, geometry);
    QFETCH(bool, visible);
    const ScreenPlacement p = placeOnScreen(m_fields.value(id));
    QCOMPARE(int(p.kind), kind);
    QCOMPARE(QRect(p.left, p.top, p.width, p.height), geometry);
    QCOMPARE(p.visible, visible);
    if (p.kind == Kind::Label) {
        QCOMPARE(p.font.family(), QStringLiteral("Times New Roman"));
        QCOMPARE(p.font.pointSize(), 10);
    }
}

void TestLayoutField::styleCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::newRow("1 bold") << "1" << true << false;
    QTest::newRow("2 italic") << "2" << false << true;
    QTest::newRow("0 regular") << "0" << false << false;
    QTest::newRow("empty regular") << "" << false << false;
    // Code 3 is not read as 1 and 2 combined: it falls back to regular, as an empty code does.
    QTest::newRow("3 regular, no bold italic") << "3" << false << false;
}

void TestLayoutField::styleCodes()
{
    QFETCH(QString, code);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    LayoutField f = m_fields.value(12);
    f.style = fontStyleFromCode(code);
    const ScreenPlacement p = placeOnScreen(f);
    QCOMPARE(p.font.bold(), bold);
    QCOMPARE(p.font.italic(), italic);
}

void TestLayoutField::roleGroupsMatchTheCatalogue()
{
    // The print job draws lines and fixed texts by role; the default
    // catalogue gives the same fields those kinds.
    for (const LayoutField &f : std::as_const(m_fields)) {
        QCOMPARE(isLineRole(f.id), f.type == QLatin1String("Line"));
        QCOMPARE(isFixedTextRole(f.id), f.type == QLatin1String("Text") && !isStubRole(f.id));
    }
    // Each predicate must also refuse a number outside its group: 0 is no line and 39 is no fixed
    // text.
    QVERIFY(!isLineRole(0) && !isFixedTextRole(39));
}

void TestLayoutField::farOffValuesAreRefused()
{
    LayoutField f = m_fields.value(1);
    // At 96 pixels to the inch this is 9.6e11, far beyond the largest int.
    f.x = 1e10;
    QVERIFY_THROWS_EXCEPTION(RangeError, placeOnScreen(f));
    f = m_fields.value(2);
    // The far end of a line needs the same check as its start, because the width is computed from
    // it.
    f.xEnd = -1e12;
    QVERIFY_THROWS_EXCEPTION(RangeError, placeOnScreen(f));
}

// Placements carry a QFont, which needs a GUI application object, so the guiless main would not do
// here.
QTEST_MAIN(TestLayoutField)
#include "tst_layoutfield.moc"
