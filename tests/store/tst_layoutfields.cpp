/*
 * Checks that the rows of table T200 come back as LayoutField values and that an edited field goes
 * back into its row. Each test builds its own temporary account, so a change to the table in one
 * cannot reach another. The tests either read through readLayoutFields and readCheckFaceFields, or
 * first alter the table with SQL or updateLayoutField and then read it again. Where a write is
 * tested, the raw rows are compared too, so a fault shared by reader and writer would still show.
 */
#include "core/errors.h"
#include "store/defaults.h"
#include "store/layoutfields.h"
#include "testsupport.h"

#include <QtTest>

using namespace TestSupport;

namespace {

// Looks a field up by its id instead of its place in the list, reading the file anew on each call,
// so a change just written is seen.
struct Account : TempAccount
{
    LayoutField field(int id) const
    {
        for (const LayoutField &f : readLayoutFields(file)) {
            if (f.id == id)
                return f;
        }
        // Throwing keeps a missing row from passing as a default-built field whose values might
        // match by chance.
        throw QmError(QStringLiteral("no field %1").arg(id));
    }
};

} // namespace

class TestLayoutFields : public QObject
{
    Q_OBJECT
private slots:
    void everyDefaultFieldReadBack();
    void typedValues_data();
    void typedValues();
    void checkFaceLeavesOutTheStubFields();
    void styleCodes_data();
    void styleCodes();
    void updateWritesTheEditableColumns();
    void updateOfAMissingRow();
    void textInANumberColumn();
};

void TestLayoutFields::everyDefaultFieldReadBack()
{
    Account a;
    const QList<LayoutField> fields = readLayoutFields(a.file);
    const QList<LayoutField> defaults = Defaults::layout();
    // Both sizes are checked before the loop because a failed QCOMPARE leaves the function, so
    // at(i) cannot run past the end of either list.
    QCOMPARE(fields.size(), LayoutRoleCount);
    QCOMPARE(defaults.size(), LayoutRoleCount);
    for (int i = 0; i < fields.size(); ++i) {
        const LayoutField &f = fields.at(i);
        const LayoutField &d = defaults.at(i);
        // Ids count from 1 and list places from 0, so the field at place 0 has id 1.
        QCOMPARE(f.id, i + 1);
        QVERIFY(f.is(Defaults::layoutFields().at(i).role));
        QCOMPARE(f.name, d.name);
        QCOMPARE(f.type, d.type);
        QCOMPARE(f.text, d.text);
        QCOMPARE(f.fontName, d.fontName);
        QCOMPARE(f.fontSize, d.fontSize);
        QCOMPARE(f.style, d.style);
        QCOMPARE(f.lineThick, d.lineThick);
        QCOMPARE(f.x, d.x);
        QCOMPARE(f.y, d.y);
        QCOMPARE(f.xEnd, d.xEnd);
        QCOMPARE(f.yEnd, d.yEnd);
        QCOMPARE(f.displayed, d.displayed);
        QCOMPARE(f.notForPreprint, d.notForPreprint);
    }
    // The catalogue as written: a few values checked by hand.
    QCOMPARE(defaults.at(0).name, QStringLiteral("Amount"));
    // Place 25 is the field with id 26; likewise 29 is id 30 and 36 is id 37.
    QCOMPARE(defaults.at(25).lineThick, 2);
    QVERIFY(defaults.at(29).notForPreprint && !defaults.at(0).notForPreprint);
    QCOMPARE(defaults.at(36).fontName, QStringLiteral("MICRCHECK"));
}

void TestLayoutFields::typedValues_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QRectF>("position"); // x, y to x end, y end
    QTest::addColumn<bool>("displayed");
    QTest::addColumn<int>("lineThick");
    // The rectangle only carries four numbers. With an end of 0, 0 its width is negative, here
    // -6.94, so it must not be normalized.
    QTest::newRow("amount") << int(LayoutRole::Amount) << "Amount"
                            << "Regular" << QRectF(QPointF(6.94, 1.34), QPointF(0, 0)) << true << 0;
    QTest::newRow("hidden logo") << int(LayoutRole::Logo) << "Logo"
                                 << "Graph" << QRectF(QPointF(3.25, 0.3), QPointF(4.25, 1)) << false << 0;
    QTest::newRow("custom line") << int(LayoutRole::CustomLine1) << "Custom Line 1"
                                 << "Line" << QRectF(QPointF(2.4, 3.44), QPointF(3.4, 3.44)) << false << 2;
    QTest::newRow("micr") << int(LayoutRole::Micr) << "Micr"
                          << "Regular" << QRectF(QPointF(1.25, 3.09), QPointF(0, 0)) << true << 0;
}

void TestLayoutFields::typedValues()
{
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QRectF, position);
    QFETCH(bool, displayed);
    QFETCH(int, lineThick);
    Account a;
    // The role number doubles as the row's ID, which is why one value serves for the lookup and
    // for the check of role().
    const LayoutField f = a.field(role);
    QCOMPARE(int(f.role()), role);
    QCOMPARE(f.name, name);
    QCOMPARE(f.type, type);
    // Both sides are built from two corners in the same way, so the width and height are derived
    // by the same subtraction.
    QCOMPARE(QRectF(QPointF(f.x, f.y), QPointF(f.xEnd, f.yEnd)), position);
    QCOMPARE(f.displayed, displayed);
    QCOMPARE(f.lineThick, lineThick);
}

void TestLayoutFields::checkFaceLeavesOutTheStubFields()
{
    Account a;
    QList<int> ids;
    for (const LayoutField &f : readCheckFaceFields(a.file))
        ids << f.id;
    QList<int> expected;
    // Ids 30 to 36, seven in all, are left out. Comparing whole lists also fixes the order in
    // which the rest are returned.
    for (int id = 1; id <= LayoutRoleCount; ++id) {
        if (id < 30 || id > 36)
            expected << id;
    }
    QCOMPARE(ids, expected);
    // The ids just inside and just outside both ends of the range are tried, to catch a limit that
    // is off by one.
    QVERIFY(isStubRole(30) && isStubRole(36) && !isStubRole(29) && !isStubRole(37));
}

void TestLayoutFields::styleCodes_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("style");
    QTest::newRow("1 bold") << "1" << int(FontStyle::Bold);
    QTest::newRow("2 italic") << "2" << int(FontStyle::Italic);
    QTest::newRow("0 regular") << "0" << int(FontStyle::Regular);
    // Read as bit flags, 3 would be bold and italic together; here the codes are separate values
    // and an unlisted one falls back to regular.
    QTest::newRow("3 regular, no bold italic") << "3" << int(FontStyle::Regular);
    QTest::newRow("text regular") << "bold" << int(FontStyle::Regular);
    QTest::newRow("null regular") << "NULL" << int(FontStyle::Regular);
}

void TestLayoutFields::styleCodes()
{
    QFETCH(QString, stored);
    QFETCH(int, style);
    Account a;
    // NULL goes into the statement bare to store a real null; other values are quoted, so 1 is
    // sent as '1'. None of them holds a quote, so no escaping is needed.
    const QString value = stored == QLatin1String("NULL") ? stored : QLatin1Char('\'') + stored + QLatin1Char('\'');
    a.exec(QStringLiteral("update T200 set FldFontType=%1 where ID=12").arg(value));
    QCOMPARE(int(a.field(12).style), style);
}

void TestLayoutFields::updateWritesTheEditableColumns()
{
    Account a;
    const QStringList before = rowsOf(a.file, QStringLiteral("T200"));
    LayoutField f = a.field(int(LayoutRole::PayToLine));
    // The quotes in the name would end an SQL text literal early if the value were pasted into the
    // statement.
    f.name = QStringLiteral("Pay 'To' Line");
    f.text = QStringLiteral("unused");
    f.fontName = QStringLiteral("Arial");
    f.fontSize = 14;
    f.style = FontStyle::Italic;
    f.lineThick = 3;
    f.x = 1.0104166; // moved by a pixel
    f.y = 1.55;
    f.xEnd = 6.7;
    f.yEnd = 1.6;
    f.displayed = false;
    f.type = QStringLiteral("Graph"); // the kind is not written
    f.notForPreprint = false; // nor is NotForPreprint
    QVERIFY(updateLayoutField(a.file, f));
    // Starting from the old rows and replacing one means the comparison also fails if any other
    // row was touched.
    QStringList expected = before;
    // Place 15 is the row with ID 16. FldType and NotForPreprint keep their stored values, Line
    // and 1, although f now holds others.
    expected[15] = QStringLiteral(
        "ID=16|FldName=Pay 'To' Line|FldText=unused|FldFontName=Arial|FldFontSize=14|FldFontType=2|FldType=Line|"
        "LnThick=3|XPos=1.0104166|YPos=1.55|XEndPos=6.7|YEndPos=1.6|Display=0|NotForPreprint=1");
    QCOMPARE(rowsOf(a.file, QStringLiteral("T200")), expected);
    const LayoutField back = a.field(16);
    QCOMPARE(back.x, f.x);
    QCOMPARE(back.style, FontStyle::Italic);
    QVERIFY(!back.displayed);
}

void TestLayoutFields::updateOfAMissingRow()
{
    Account a;
    const QStringList before = rowsOf(a.file, QStringLiteral("T200"));
    LayoutField f = a.field(1);
    // The other values come from a real row, so only the id can make the update fail. It must
    // return false and must not insert a row 99.
    f.id = 99;
    QVERIFY(!updateLayoutField(a.file, f));
    QCOMPARE(rowsOf(a.file, QStringLiteral("T200")), before);
}

void TestLayoutFields::textInANumberColumn()
{
    Account a;
    // One bad value in one row makes the whole read throw, instead of passing for a position of 0.
    a.exec(QStringLiteral("update T200 set XPos='left' where ID=3"));
    QVERIFY_THROWS_EXCEPTION(ConvertError, readLayoutFields(a.file));
}

// Runs under QCoreApplication, so no display is needed. The moc include below belongs here because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestLayoutFields)
#include "tst_layoutfields.moc"
