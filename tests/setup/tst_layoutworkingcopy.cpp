/*
 * Tests the working copy of a layout, whose records keep positions and sizes as text. The first
 * tests check how numbers are rounded, clamped to the face and written. The middle ones load
 * hand-built records and check nudging, undo and number parsing; an undoable change there is
 * bracketed by beginEdit() and endEdit(). The last one reads a layout from a database file,
 * changes it, saves it and reads it back through a second copy.
 */
#include "../support/testsupport.h"
#include "core/errors.h"
#include "setup/layoutworkingcopy.h"
#include "store/database.h"
#include "store/datamodule.h"
#include "store/settingsfile.h"

#include <QtTest>

namespace {

// Builds a record with valid numbers in its numeric columns, so a test sets only what it is about.
// The end position defaults to "0", which the text rows below expect to find unchanged after a
// nudge.
TInfoRecord record(
    int id, const char *type, const char *x, const char *y, const char *xEnd = "0", const char *yEnd = "0")
{
    TInfoRecord r;
    r.ID = id;
    r.FldName = QStringLiteral("Field %1").arg(id);
    r.FldType = QString::fromLatin1(type);
    r.FldFontName = QStringLiteral("Times New Roman");
    r.FldFontSize = QStringLiteral("10");
    r.FldFontType = QStringLiteral("0");
    r.LnThick = QStringLiteral("1");
    r.XPos = QString::fromLatin1(x);
    r.YPos = QString::fromLatin1(y);
    r.XEndPos = QString::fromLatin1(xEnd);
    r.YEndPos = QString::fromLatin1(yEnd);
    r.Display = QStringLiteral("1");
    return r;
}

} // namespace

// Lets QtTest carry a TInfoRecord through QVariant as a data column. It has to stand at global
// scope, ahead of the addColumn and QFETCH that use the type.
Q_DECLARE_METATYPE(TInfoRecord)

class TestLayoutWorkingCopy : public QObject
{
    Q_OBJECT
private slots:
    void positionsHaveTwoDecimalsAndAPoint();
    // QtTest pairs this with clampKeepsTheFace by name and runs that test once for each row.
    void clampKeepsTheFace_data();
    void clampKeepsTheFace();
    void nudgeStopsAtTheEdges_data();
    void nudgeStopsAtTheEdges();
    void undoTakesBackChangesLastFirst();
    void unchangedEditLeavesNothingToUndo();
    void badNumbersAreConversionErrors();
    void saveWritesNamedRecordsOnly();
};

void TestLayoutWorkingCopy::positionsHaveTwoDecimalsAndAPoint()
{
    const QLocale before;
    // German writes a decimal comma, so formatting that followed the default locale would give
    // "6,90" here.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(Design::positionText(6.9), QStringLiteral("6.90"));
    QCOMPARE(Design::positionText(0), QStringLiteral("0.00"));
    QCOMPARE(Design::positionText(1.0104166), QStringLiteral("1.01"));
    QLocale::setDefault(before);
}

void TestLayoutWorkingCopy::clampKeepsTheFace_data()
{
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::newRow("inside") << 1.0104166 << 1.01 << 1.01;
    // One input goes to both clamps, so this row shows both limits: 9.3 becomes 8.5 across and 3.5
    // down.
    QTest::newRow("past right and bottom") << 9.3 << 8.5 << 3.5;
    QTest::newRow("between the edges") << 3.456 << 3.46 << 3.46;
    QTest::newRow("negative") << -0.2 << 0.0 << 0.0;
    // NaN compares false with every number, so range checks alone could let it through; the
    // expected result is 0.
    QTest::newRow("not a number") << qQNaN() << 0.0 << 0.0;
}

void TestLayoutWorkingCopy::clampKeepsTheFace()
{
    QFETCH(double, in);
    QFETCH(double, x);
    QFETCH(double, y);
    QCOMPARE(Design::clampX(in), x);
    QCOMPARE(Design::clampY(in), y);
}

void TestLayoutWorkingCopy::nudgeStopsAtTheEdges_data()
{
    QTest::addColumn<TInfoRecord>("start");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<QStringList>("expected"); // XPos, YPos, XEndPos, YEndPos
    QTest::addColumn<bool>("moved");
    QTest::newRow("text right") << record(1, "Regular", "6.94", "1.34") << 0.01 << 0.0
                                << QStringList { "6.95", "1.34", "0", "0" } << true;
    // The expected text is still "8.5", not "8.50": a nudge that moves nothing leaves the stored
    // text unformatted.
    QTest::newRow("text at the right edge")
        << record(1, "Regular", "8.5", "1.34") << 0.01 << 0.0 << QStringList { "8.5", "1.34", "0", "0" } << false;
    // The step is cut short on each axis: 8.45 + 0.1 stops at 8.50 and 3.46 + 0.1 at 3.50. A
    // partial move still counts as moved.
    QTest::newRow("text stops at the edge")
        << record(1, "Regular", "8.45", "3.46") << 0.1 << 0.1 << QStringList { "8.50", "3.50", "0", "0" } << true;
    QTest::newRow("text at the top-left corner")
        << record(1, "text", "0.00", "0.00") << -0.1 << -0.01 << QStringList { "0.00", "0.00", "0", "0" } << false;
    // The right end has only 0.05 left before 8.50, so both ends move by 0.05 and the length stays
    // 1.05.
    QTest::newRow("line keeps its length at the right edge")
        << record(2, "Line", "7.40", "1.78", "8.45", "1.78") << 0.1 << 0.0
        << QStringList { "7.45", "1.78", "8.50", "1.78" } << true;
    // The type is in capitals here, yet both ends must move as they do for "Line".
    QTest::newRow("line moves whole to the left") << record(2, "LINE", "0.30", "1.78", "6.66", "1.78") << -0.1 << 0.0
                                                  << QStringList { "0.20", "1.78", "6.56", "1.78" } << true;
    QTest::newRow("picture stops at the bottom") << record(20, "Graph", "4.83", "2.13", "8.08", "3.45") << 0.0 << 0.1
                                                 << QStringList { "4.83", "2.18", "8.08", "3.50" } << true;
    // The end at 9.00 is already outside. A step to the right is refused, and the line is not
    // pulled back to 8.50 either.
    QTest::newRow("line past the edge only comes back")
        << record(2, "Line", "8.00", "1.00", "9.00", "1.00") << 0.01 << 0.0
        << QStringList { "8.00", "1.00", "9.00", "1.00" } << false;
}

void TestLayoutWorkingCopy::nudgeStopsAtTheEdges()
{
    QFETCH(TInfoRecord, start);
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(QStringList, expected);
    QFETCH(bool, moved);
    LayoutWorkingCopy copy;
    copy.load({ start });
    QCOMPARE(copy.nudge(0, dx, dy), moved);
    const TInfoRecord &r = copy.record(0);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE((QStringList { r.XPos, r.YPos, r.XEndPos, r.YEndPos }), expected);
}

void TestLayoutWorkingCopy::undoTakesBackChangesLastFirst()
{
    LayoutWorkingCopy copy;
    copy.load({ record(1, "Regular", "6.94", "1.34"), record(12, "Regular", "0.88", "2.66") });
    copy.beginEdit(0);
    copy.nudge(0, 0.01, 0);
    QVERIFY(copy.endEdit());
    copy.beginEdit(1);
    // This writes to the record directly instead of through nudge(), and endEdit() must still
    // notice the change.
    copy.record(1).FldFontSize = QStringLiteral("14");
    QVERIFY(copy.endEdit());
    copy.beginEdit(0);
    copy.nudge(0, 0, 0.1);
    QVERIFY(copy.endEdit());

    // undo() returns the list index of the restored record, not its ID. Only the last edit is
    // taken back, so XPos keeps the 6.95 from the first one.
    QCOMPARE(copy.undo(), 0);
    QCOMPARE(copy.record(0).YPos, QStringLiteral("1.34"));
    QCOMPARE(copy.record(0).XPos, QStringLiteral("6.95"));
    QCOMPARE(copy.undo(), 1);
    QCOMPARE(copy.record(1).FldFontSize, QStringLiteral("10"));
    QCOMPARE(copy.undo(), 0);
    QCOMPARE(copy.record(0).XPos, QStringLiteral("6.94"));
    QVERIFY(!copy.canUndo());
    QCOMPARE(copy.undo(), -1);
}

void TestLayoutWorkingCopy::unchangedEditLeavesNothingToUndo()
{
    LayoutWorkingCopy copy;
    copy.load({ record(1, "Regular", "8.50", "1.34") });
    copy.beginEdit(0);
    // The field already sits at 8.50, so the edit ends with the record as it began and adds no
    // undo step.
    copy.nudge(0, 0.01, 0);
    QVERIFY(!copy.endEdit());
    QVERIFY(!copy.canUndo());
    // Loading another layout (Restore) forgets what came before.
    copy.beginEdit(0);
    copy.nudge(0, -0.01, 0);
    QVERIFY(copy.endEdit());
    copy.load({ record(1, "Regular", "1", "1") });
    QVERIFY(!copy.canUndo());
}

void TestLayoutWorkingCopy::badNumbersAreConversionErrors()
{
    TInfoRecord r = record(1, "Regular", "6.94", "1.34");
    r.FldFontSize = QStringLiteral("ten");
    QVERIFY_THROWS_EXCEPTION(ConvertError, LayoutWorkingCopy::fieldOf(r));
    // A decimal comma is an error, not another way to write 6.94.
    r = record(1, "Regular", "6,94", "1.34");
    QVERIFY_THROWS_EXCEPTION(ConvertError, LayoutWorkingCopy::fieldOf(r));
    // Empty columns read as nothing, as the defaults leave them.
    r = record(2, "Line", "0.3", "1.78", "6.66", "1.78");
    r.FldFontSize.clear();
    r.LnThick.clear();
    const LayoutField f = LayoutWorkingCopy::fieldOf(r);
    QCOMPARE(f.fontSize, 0);
    QCOMPARE(f.xEnd, 6.66);
}

void TestLayoutWorkingCopy::saveWritesNamedRecordsOnly()
{
    TempWorkDir work;
    SettingsFile::createIfMissing();
    TDataModule1 dm;
    dm.DataModuleCreate();
    const QString file = dm.currentFile();
    LayoutWorkingCopy copy;
    copy.read(file);
    QCOMPARE(copy.size(), 31);
    const int amount = copy.GetIndex(1);
    const int memo = copy.GetIndex(14);
    // The indexes from GetIndex() are used again on the list read back, so the checks below rely
    // on both reads giving the same order.
    copy.record(amount).XPos = QStringLiteral("7.25");
    // The apostrophes would end a quoted SQL string early if they reached the statement unescaped.
    copy.record(amount).FldText = QStringLiteral("O'Neil's");
    copy.record(memo).FldName.clear();
    // The changed position makes the skipped write visible: the file must still hold 0.34, not
    // 5.00.
    copy.record(memo).XPos = QStringLiteral("5.00");
    copy.save(file);

    LayoutWorkingCopy back;
    back.read(file);
    const QList<TInfoRecord> saved = back.records();
    QCOMPARE(saved.at(amount).XPos, QStringLiteral("7.25"));
    QCOMPARE(saved.at(amount).FldText, QStringLiteral("O'Neil's"));
    // A record without a name is not written.
    QCOMPARE(saved.at(memo).XPos, QStringLiteral("0.34"));
    QCOMPARE(saved.at(memo).FldName, QStringLiteral("Memo Text"));
    // The stub fields are no part of the face and stay as they were.
    const Rows stubs = Database(file).select(QStringLiteral("select XPos from T200 where ID=30"));
    // The row is queried straight from the table, because the working copy does not hold it.
    QCOMPARE(stubs.first().text(QStringLiteral("XPos")), QStringLiteral("6.67"));
}

QTEST_GUILESS_MAIN(TestLayoutWorkingCopy)
#include "tst_layoutworkingcopy.moc"
