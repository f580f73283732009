/*
 * Drives the check layout window through real mouse, key and accessibility events and compares
 * three views of a field: its widget on the face, its record in the window's working copy, and its
 * row in table T200 of the database file. Edits go to the working copy and the face first and
 * reach T200 on Save, while Restore and the MICR switch write to the file at once. Before a test
 * or data row runs, a fresh work folder, data module and prompt recorder are set up; the window is
 * opened by the test itself, so it can alter rows beforehand. Positions are inches kept as text
 * with two decimals, shown at 96 pixels to the inch with the fraction dropped, so 1.34 in stands
 * at pixel 128. Many expected values follow from that loss.
 */
#include "../support/testsupport.h"
#include "fonts/micrfont.h"
#include "render/face/checkface.h"
#include "render/units.h"
#include "reportcatcher.h"
#include "setup/layoutsetupfrm.h"
#include "store/database.h"
#include "store/datamodule.h"
#include "store/settingsfile.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace TestSupport;

namespace {
// Reads the colour from the item's palette and not from drawn pixels. That suits the text fields;
// for lines and pictures the tests ask the face's fieldColor instead.
QColor inkOf(QWidget *item)
{
    return item->palette().color(QPalette::WindowText);
}
} // namespace

// Qt Test runs the private slots as tests, in the order declared, and feeds a test from the slot
// of the same name ending in _data. The members are declared so that default destruction also
// takes the window down first and the work folder last.
class TestLayoutSetupFrm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensWithEveryFieldPlaced();
    void pressAndReleaseStoreTwoDecimals();
    void dragFollowsThePointer();
    void dragPastAnEdgeStopsAtIt_data();
    void dragPastAnEdgeStopsAtIt();
    void draggingALineMovesItsEnd();
    void typedXMovesAWholeLine();
    void propertyControlsFollowTheKind_data();
    void propertyControlsFollowTheKind();
    void selectionIsRed();
    void fontAndTextChanges();
    void badSizesAreRefused();
    void customSwitchIsSavedOnlyBySave();
    void micrSwitchIsWrittenAtOnce();
    void switchesFollowAssistiveToggles_data();
    void switchesFollowAssistiveToggles();
    void pressingTheMicrLineSelectsNothing();
    void fieldWithoutARowSelectsNothing();
    void damagedLayoutOpensNoWindow_data();
    void damagedLayoutOpensNoWindow();
    void restoreThenCloseLeavesTheDefaults();
    void saveKeepsTheWindowAndSelection();
    void signatureFromTheProgramFolder();
    void nudgingWithTheArrows_data();
    void nudgingWithTheArrows();
    void pickingAFieldWithTheKeys();
    void undoTakesBackMovesAndChanges();
    void clearBandWarning();
    void previewPrintUsesTheUnsavedLayout();

private:
    // Holds the database and the files a test writes, so it has to outlive the other members.
    std::unique_ptr<TempWorkDir> m_work;
    // The window is built on a reference to this object, so the window must be gone before it is
    // reset.
    std::unique_ptr<TDataModule1> m_dm;
    // Collects error and information messages in lists. The lists grow through a test, which is
    // why later checks compare a running count.
    std::unique_ptr<RecordingPrompts> m_prompts;
    std::unique_ptr<TLayoutSetupFrm> m_w;

    QString file() const { return m_dm->currentFile(); }
    // Stops the whole run with qFatal when the window does not appear, because a QVERIFY in a
    // helper would only return from the helper and let the test go on with a window that is not
    // there.
    TLayoutSetupFrm &open()
    {
        m_w = std::make_unique<TLayoutSetupFrm>(*m_dm);
        m_w->show();
        if (!QTest::qWaitForWindowExposed(m_w.get()))
            qFatal("designer not shown");
        return *m_w;
    }
    // Destroys the old window before building the new one, so what the new one shows can only come
    // from the file. Calling open() alone would construct the second window while the first still
    // exists. Widget pointers taken earlier are dead afterwards and have to be fetched again.
    TLayoutSetupFrm &reopen()
    {
        m_w.reset();
        return open();
    }
    QWidget *item(int id) { return m_w->face()->fieldWidget(id); }
    // Looks a control up by object name and type, and ends the run if there is none, so callers
    // can use the result without a null check. Renaming a control in the window breaks the tests
    // here at run time, not at compile time.
    template<class T> T *child(const char *name)
    {
        T *c = m_w->findChild<T *>(QString::fromLatin1(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    // Reads the window's unsaved working copy. The ID must have a row there, because GetIndex
    // gives -1 for one that has none.
    const TInfoRecord &record(int id) { return m_w->workingCopy().record(m_w->workingCopy().GetIndex(id)); }
    // Opens the file anew for each call, so it sees what has really been written and not what the
    // window holds in memory.
    QString stored(int id, const char *column)
    {
        return Database(file())
            .select(QStringLiteral("select * from T200 where ID=?"), { id })
            .first()
            .text(QString::fromLatin1(column));
    }
    // Writes past the window, straight into the file. Call it before open() to prepare a field.
    // The column name is pasted into the statement because SQL cannot bind names; the value and
    // the ID are bound in the order of the question marks.
    void setStored(int id, const char *column, const QVariant &value)
    {
        Database(file()).exec(
            QStringLiteral("update T200 set %1=? where ID=?").arg(QString::fromLatin1(column)), { value, id });
    }
    // Press and release on the same spot: selects the field and moves nothing, but still rewrites
    // its position with two decimals.
    void click(int id) { QTest::mouseClick(item(id), Qt::LeftButton, {}, QPoint(2, 2)); }
    // Presses an item, moves the pointer by delta in steps, releases.
    void drag(int id, const QPoint &delta)
    {
        QWidget *w = item(id);
        const QPoint start(2, 2);
        // The start is kept in global coordinates because the item moves under the pointer. A
        // local point would shift along with it and the distance would be counted wrongly; mapping
        // back from global before each event gives the true pointer place.
        const QPoint global = w->mapToGlobal(start);
        QTest::mousePress(w, Qt::LeftButton, {}, start);
        // Four steps make it a real drag and not one jump. For a delta of 96 the pointer stands at
        // 24, 48, 72 and 96, so the last move already reaches the release point.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(w, w->mapFromGlobal(global + delta * step / 4));
        QTest::mouseRelease(w, Qt::LeftButton, {}, w->mapFromGlobal(global + delta));
    }
    void save() { QTest::mouseClick(child<QPushButton>("btnSave"), Qt::LeftButton); }
    void key(int k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(m_w->face(), Qt::Key(k), mods); }
};

// The font is registered once for the whole run, before any window asks for the MICRCHECK family.
void TestLayoutSetupFrm::initTestCase()
{
    registerMicrFont();
}

// Runs before each test and each data row, so no row sees the changes of another. The work folder
// comes first, as the settings and the database are to be created in it.
void TestLayoutSetupFrm::init()
{
    m_work = std::make_unique<TempWorkDir>();
    SettingsFile::createIfMissing();
    m_dm = std::make_unique<TDataModule1>();
    m_dm->DataModuleCreate();
    m_prompts = std::make_unique<RecordingPrompts>();
}

// Takes things down in the reverse order of init(), the window first because it refers to the data
// module. Qt Test calls this after a failed test as well.
void TestLayoutSetupFrm::cleanup()
{
    m_w.reset();
    m_prompts.reset();
    m_dm.reset();
    m_work.reset();
}

void TestLayoutSetupFrm::opensWithEveryFieldPlaced()
{
    open();
    QCOMPARE(m_w->windowTitle(), QStringLiteral("Check Layout Setup"));
    QCOMPARE(m_w->size(), QSize(847, 652));
    QCOMPARE(m_w->face()->size(), QSize(819, 347));
    QCOMPARE(m_w->workingCopy().size(), 31);
    QCOMPARE(item(1)->pos(), QPoint(MMToXPoint(6.94), MMToYPoint(1.34)));
    // The width is the difference of two converted ends: 6.66 in is pixel 639, less 96 gives 543.
    // The height of 1 is the line's thickness.
    QCOMPARE(item(16)->geometry(), QRect(96, 144, MMToXPoint(6.66) - 96, 1));
    // A picture is placed by two corners: 8.08 in is pixel 775 and 2.78 in is pixel 266, which
    // gives 312 by 62 pixels.
    QCOMPARE(item(20)->geometry(), QRect(463, 204, MMToXPoint(8.08) - 463, MMToYPoint(2.78) - 204));
    QCOMPARE(m_w->face()->fieldText(1), QStringLiteral("**100.00"));
    QCOMPARE(m_w->face()->fieldText(3), QStringLiteral("My Bank\r\n123 Bank Road\r\n\r\n"));
    QCOMPARE(m_w->face()->fieldText(5), QStringLiteral("1000"));
    QCOMPARE(m_w->face()->fieldText(15), QStringLiteral("Order Of"));
    QCOMPARE(m_w->face()->fieldText(18),
        QStringLiteral("Payee Name\r\n100 Somewhere Rd.\r\nNowhere CA 90000\r\n(111) 111-1111"));
    QCOMPARE(m_w->face()->fieldText(19), QStringLiteral("Test User"));
    QCOMPARE(m_w->face()->fieldText(22), QStringLiteral("One Hundrand "));
    QCOMPARE(m_w->face()->fieldText(8), QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
    // The sample MICR line leaves out the account number's prefix and postfix.
    QCOMPARE(m_w->face()->fieldText(37), QStringLiteral("C000001000C A123456789A0123456789C"));
    QCOMPARE(item(37)->objectName(), QStringLiteral("lblMICR"));
    QVERIFY(item(37)->isVisible());
    QCOMPARE(item(37)->font().family(), QStringLiteral("MICRCHECK"));
    QVERIFY(child<QCheckBox>("CheckBox2")->isChecked());
    // Hidden fields stay on the face to be picked; the custom items follow their switches.
    QVERIFY(item(11)->isVisible());
    // IDs 23 to 25 are the custom texts and 26 to 28 the custom lines. Unlike field 11, they leave
    // the face when they are switched off.
    for (int id = 23; id <= 28; ++id)
        QVERIFY(!item(id)->isVisible());
    for (const char *box :
        { "cbVisCustText0", "cbVisCustText1", "cbVisCustText2", "cbVisCustLine0", "cbVisCustLine1", "cbVisCustLine2" })
        QVERIFY(!child<QCheckBox>(box)->isChecked());
    // An index of -1 means that no field is selected, and the property controls stay disabled
    // until one is.
    QCOMPARE(m_w->selectedIndex(), -1);
    for (const char *name : { "CheckBox1", "EdtItemName", "EdtItemText", "cmbFontName", "cmbFontSize", "cmbFontStyle",
             "fse_x", "fse_y", "fse_end_x", "fse_end_y", "cmbLineSize" })
        QVERIFY2(!child<QWidget>(name)->isEnabled(), name);
    // The cursor tells the user what can be picked: a hand over a field, a plain arrow over the
    // MICR line, which cannot be selected.
    QCOMPARE(item(1)->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(item(37)->cursor().shape(), Qt::ArrowCursor);
}

// A press without movement must round the stored text and not convert the pixel back. 6.937 in
// stands at pixel 665, which would read back as 6.93, while rounding the text gives 6.94. In the
// same way 1.3 becomes 1.30 and not 1.29.
void TestLayoutSetupFrm::pressAndReleaseStoreTwoDecimals()
{
    setStored(1, "XPos", QStringLiteral("6.937"));
    setStored(1, "YPos", QStringLiteral("1.3"));
    open();
    QCOMPARE(record(1).XPos, QStringLiteral("6.937"));
    click(1);
    QCOMPARE(record(1).XPos, QStringLiteral("6.94"));
    QCOMPARE(record(1).YPos, QStringLiteral("1.30"));
    QCOMPARE(child<QDoubleSpinBox>("fse_x")->value(), 6.94);
    QCOMPARE(item(1)->pos(), QPoint(MMToXPoint(6.94), MMToYPoint(1.3)));
    save();
    QCOMPARE(stored(1, "XPos"), QStringLiteral("6.94"));
}

void TestLayoutSetupFrm::dragFollowsThePointer()
{
    open();
    const QPoint before = item(15)->pos(); // "Order Of" at 0.34, 1.38
    // Pixel 32 plus 96 is 128, or 1.33 in; pixel 132 less 48 is 84, or 0.875 in, written as 0.88.
    // The result is therefore not simply 0.34 plus 1.00.
    drag(15, QPoint(96, -48));
    QCOMPARE(item(15)->pos(), before + QPoint(96, -48));
    QCOMPARE(record(15).XPos, Design::positionText(double(XPointToMM(before.x() + 96))));
    QCOMPARE(record(15).YPos, Design::positionText(double(YPointToMM(before.y() - 48))));
    QCOMPARE(record(15).XPos, QStringLiteral("1.33"));
    QCOMPARE(record(15).YPos, QStringLiteral("0.88"));
    QCOMPARE(m_w->selectedIndex(), m_w->workingCopy().GetIndex(15));
}

// The limits of 0 to 8.50 in and 0 to 3.50 in hold for the top-left corner of an item, not for its
// far edges. A text or picture can thus stand with its left side at 8.50 in. The coordinate that
// is not dragged still passes through pixels.
void TestLayoutSetupFrm::dragPastAnEdgeStopsAtIt_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    // Dragging works in pixels: 1.34 in stands at pixel 128, which is 1.33 in.
    QTest::newRow("text past the right edge") << 1 << QPoint(400, 0) << "8.50"
                                              << "1.33";
    QTest::newRow("text past the bottom edge") << 1 << QPoint(0, 400) << "6.94"
                                               << "3.50";
    QTest::newRow("text past the left edge") << 1 << QPoint(-900, 0) << "0.00"
                                             << "1.33";
    QTest::newRow("text past the top edge") << 1 << QPoint(0, -300) << "6.94"
                                            << "0.00";
    QTest::newRow("picture past the bottom-right corner") << 20 << QPoint(500, 300) << "8.50"
                                                          << "3.50";
    QTest::newRow("line past the top-left corner") << 16 << QPoint(-300, -300) << "0.00"
                                                   << "0.00";
}

void TestLayoutSetupFrm::dragPastAnEdgeStopsAtIt()
{
    QFETCH(int, id);
    QFETCH(QPoint, delta);
    QFETCH(QString, x);
    QFETCH(QString, y);
    open();
    drag(id, delta);
    QCOMPARE(record(id).XPos, x);
    QCOMPARE(record(id).YPos, y);
    // It stands at the edge on the face too.
    if (x == QLatin1String("8.50") || x == QLatin1String("0.00"))
        QCOMPARE(item(id)->x(), MMToXPoint(x.toDouble()));
    // Only a coordinate at a limit is compared on the face. The untouched 1.33 would fail here: it
    // converts to pixel 127, while the item still stands at pixel 128.
    if (y == QLatin1String("3.50") || y == QLatin1String("0.00"))
        QCOMPARE(item(id)->y(), MMToYPoint(y.toDouble()));
    save();
    // Compared as numbers, so that 8.5 and 8.50 count as equal.
    QCOMPARE(stored(id, "XPos").toDouble(), x.toDouble());
    QCOMPARE(stored(id, "YPos").toDouble(), y.toDouble());
}

void TestLayoutSetupFrm::draggingALineMovesItsEnd()
{
    open();
    // The end moves by the same 48 pixels as the start: 639 plus 48 is 687, which is 7.16 in. The
    // top goes from pixel 144 to 154, which is 1.60 in. The width on the face must stay at 543
    // pixels.
    drag(16, QPoint(48, 10)); // "Pay To Line", 1.00 to 6.66 at 1.5
    QCOMPARE(record(16).XPos, QStringLiteral("1.50"));
    QCOMPARE(record(16).YPos, QStringLiteral("1.60"));
    QCOMPARE(record(16).XEndPos, QStringLiteral("7.16"));
    QCOMPARE(item(16)->width(), MMToXPoint(6.66) - 96);
    save();
    QCOMPARE(stored(16, "XEndPos"), QStringLiteral("7.16"));
}

void TestLayoutSetupFrm::typedXMovesAWholeLine()
{
    open();
    click(16);
    const int width = item(16)->width();
    auto *x = child<QDoubleSpinBox>("fse_x");
    // With the old value selected, the typed digits replace it instead of being added to it. Enter
    // then commits the entry.
    x->selectAll();
    QTest::keyClicks(x, QStringLiteral("2.00"));
    QTest::keyClick(x, Qt::Key_Enter);
    QCOMPARE(record(16).XPos, QStringLiteral("2.00"));
    QCOMPARE(record(16).XEndPos, QStringLiteral("6.66"));
    QCOMPARE(item(16)->geometry(), QRect(192, 144, width, 1));
    save();
    reopen();
    // Saved with its old end: from the new X to 6.66 in.
    QCOMPARE(item(16)->geometry(), QRect(192, 144, MMToXPoint(6.66) - 192, 1));
}

// The flags say which groups of controls must be enabled. Text that comes from data has a font but
// no editable wording, and a picture has an end corner like a line but no thickness.
void TestLayoutSetupFrm::propertyControlsFollowTheKind_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("text");
    QTest::addColumn<bool>("font");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<bool>("lineSize");
    QTest::newRow("fixed text") << 15 << true << true << false << false;
    QTest::newRow("data text") << 1 << false << true << false << false;
    QTest::newRow("line") << 16 << false << false << true << true;
    QTest::newRow("picture") << 20 << false << false << true << false;
}

void TestLayoutSetupFrm::propertyControlsFollowTheKind()
{
    QFETCH(int, id);
    QFETCH(bool, text);
    QFETCH(bool, font);
    QFETCH(bool, ends);
    QFETCH(bool, lineSize);
    open();
    click(id);
    QCOMPARE(child<QLineEdit>("EdtItemName")->text(), record(id).FldName);
    // The name is shown for information only and stays disabled even with a field selected.
    QVERIFY(!child<QLineEdit>("EdtItemName")->isEnabled());
    QVERIFY(child<QCheckBox>("CheckBox1")->isEnabled());
    QVERIFY(child<QDoubleSpinBox>("fse_x")->isEnabled());
    QVERIFY(child<QDoubleSpinBox>("fse_y")->isEnabled());
    QCOMPARE(child<QLineEdit>("EdtItemText")->isEnabled(), text);
    for (const char *name : { "cmbFontName", "cmbFontSize", "cmbFontStyle" })
        QCOMPARE(child<QComboBox>(name)->isEnabled(), font);
    QCOMPARE(child<QDoubleSpinBox>("fse_end_x")->isEnabled(), ends);
    QCOMPARE(child<QDoubleSpinBox>("fse_end_y")->isEnabled(), ends);
    QCOMPARE(child<QComboBox>("cmbLineSize")->isEnabled(), lineSize);
    QCOMPARE(child<QDoubleSpinBox>("fse_x")->value(), record(id).XPos.toDouble());
    QCOMPARE(child<QDoubleSpinBox>("fse_end_x")->value(), record(id).XEndPos.toDouble());
}

void TestLayoutSetupFrm::selectionIsRed()
{
    open();
    click(15);
    QCOMPARE(inkOf(item(15)), QColor(Qt::red));
    QCOMPARE(inkOf(item(1)), QColor(Qt::black));
    click(16);
    QCOMPARE(inkOf(item(15)), QColor(Qt::black));
    QCOMPARE(m_w->face()->fieldColor(16), QColor(Qt::red));
    // The red line is drawn red.
    const QImage shot = item(16)->grab().toImage();
    // The line is one pixel high, so row 0 is the line itself; the middle column keeps away from
    // its ends.
    QCOMPARE(QColor(shot.pixel(shot.width() / 2, 0)), QColor(Qt::red));
    click(1);
    QCOMPARE(m_w->face()->fieldColor(16), QColor(Qt::black));
}

void TestLayoutSetupFrm::fontAndTextChanges()
{
    open();
    click(15);
    auto *size = child<QComboBox>("cmbFontSize");
    size->lineEdit()->selectAll();
    QTest::keyClicks(size->lineEdit(), QStringLiteral("14"));
    QTest::keyClick(size->lineEdit(), Qt::Key_Enter);
    QCOMPARE(record(15).FldFontSize, QStringLiteral("14"));
    QCOMPARE(item(15)->font().pointSize(), 14);
    auto *style = child<QComboBox>("cmbFontStyle");
    style->setCurrentIndex(1);
    // setCurrentIndex does not send activated, which Qt keeps for a choice by the user, so the
    // test sends it itself. Without it the window would not learn of the new style.
    emit style->activated(1);
    QCOMPARE(record(15).FldFontType, QStringLiteral("1"));
    QVERIFY(item(15)->font().bold());
    auto *text = child<QLineEdit>("EdtItemText");
    text->selectAll();
    // No Enter follows, so the text is still pending when the next field is clicked. It must land
    // in record 15 and not in the newly selected record 1. The apostrophes also have to come back
    // unchanged from the database.
    QTest::keyClicks(text, QStringLiteral("O'Brien's Order"));
    // Picking another field takes the typed text along to the first.
    click(1);
    QCOMPARE(record(15).FldText, QStringLiteral("O'Brien's Order"));
    QCOMPARE(m_w->face()->fieldText(15), QStringLiteral("O'Brien's Order"));
    save();
    reopen();
    QCOMPARE(m_w->face()->fieldText(15), QStringLiteral("O'Brien's Order"));
    QCOMPARE(item(15)->font().pointSize(), 14);
    QVERIFY(item(15)->font().bold());
    QCOMPARE(stored(15, "FldFontType"), QStringLiteral("1"));
}

// A size that is not a whole number must leave the record and the face alone, put the old value
// back into the box and report one error. The error list keeps the first message, so the second
// refusal brings the count to 2.
void TestLayoutSetupFrm::badSizesAreRefused()
{
    open();
    click(15);
    auto *size = child<QComboBox>("cmbFontSize");
    size->lineEdit()->selectAll();
    QTest::keyClicks(size->lineEdit(), QStringLiteral("1x"));
    QTest::keyClick(size->lineEdit(), Qt::Key_Enter);
    QCOMPARE(m_prompts->errors, QStringList { QStringLiteral("\"1x\" is not a valid integer value") });
    QCOMPARE(record(15).FldFontSize, QStringLiteral("10"));
    QCOMPARE(size->currentText(), QStringLiteral("10"));
    QCOMPARE(item(15)->font().pointSize(), 10);

    click(16);
    auto *line = child<QComboBox>("cmbLineSize");
    line->lineEdit()->selectAll();
    QTest::keyClicks(line->lineEdit(), QStringLiteral("thick"));
    QTest::keyClick(line->lineEdit(), Qt::Key_Enter);
    QCOMPARE(m_prompts->errors.size(), 2);
    QCOMPARE(record(16).LnThick, QStringLiteral("1"));
    line->setCurrentIndex(3);
    emit line->activated(3);
    // The thickness list starts at 1, so index 3 stands for 4, and the line becomes 4 pixels high
    // on the face.
    QCOMPARE(record(16).LnThick, QStringLiteral("4"));
    QCOMPARE(item(16)->height(), 4);
}

void TestLayoutSetupFrm::customSwitchIsSavedOnlyBySave()
{
    open();
    auto *box = child<QCheckBox>("cbVisCustText1");
    QCOMPARE(box->text(), QStringLiteral("Display Custom text1"));
    QTest::keyClick(box, Qt::Key_Space);
    QVERIFY(item(24)->isVisible());
    QCOMPARE(record(24).Display, QStringLiteral("1"));
    // Closing without Save drops the working copy, so the file still holds the old flag.
    m_w->reject();
    QCOMPARE(stored(24, "Display"), QStringLiteral("0"));

    reopen();
    QVERIFY(!item(24)->isVisible());
    QTest::keyClick(child<QCheckBox>("cbVisCustText1"), Qt::Key_Space);
    save();
    QCOMPARE(stored(24, "Display"), QStringLiteral("1"));
    reopen();
    QVERIFY(item(24)->isVisible());
    QVERIFY(child<QCheckBox>("cbVisCustText1")->isChecked());
    // Off: hidden at once, stored by the next Save.
    QTest::keyClick(child<QCheckBox>("cbVisCustText1"), Qt::Key_Space);
    QVERIFY(!item(24)->isVisible());
    // The item is already off the face, but the file keeps 1 until the next Save.
    QCOMPARE(stored(24, "Display"), QStringLiteral("1"));
    save();
    QCOMPARE(stored(24, "Display"), QStringLiteral("0"));
    // The line switches work the same way.
    QTest::keyClick(child<QCheckBox>("cbVisCustLine2"), Qt::Key_Space);
    QVERIFY(item(28)->isVisible());
    QCOMPARE(record(28).Display, QStringLiteral("1"));
}

// The MICR switch touches two places. The setting in T100 is written the moment the box changes
// and survives closing without Save, while the Display flag in T200 waits for Save like other
// layout changes.
void TestLayoutSetupFrm::micrSwitchIsWrittenAtOnce()
{
    // The values run against the column's name: Y goes with a MICR line that is shown, N with one
    // that is hidden. The file is read anew on each call.
    auto nodisplaymicr = [this] {
        return Database(file())
            .select(QStringLiteral("select nodisplaymicr from T100"))
            .first()
            .text(QStringLiteral("nodisplaymicr"));
    };
    open();
    auto *box = child<QCheckBox>("CheckBox2");
    QCOMPARE(box->text(), QStringLiteral("Display MICR line "));
    QTest::keyClick(box, Qt::Key_Space);
    QCOMPARE(nodisplaymicr(), QStringLiteral("N"));
    QVERIFY(!item(37)->isVisible());
    QCOMPARE(record(37).Display, QStringLiteral("0"));
    m_w->reject();
    QCOMPARE(nodisplaymicr(), QStringLiteral("N"));
    // The layout's own flag waits for Save.
    QCOMPARE(stored(37, "Display"), QStringLiteral("1"));
    reopen();
    // T200 still says 1 for the MICR line here, so the unchecked box shows that the window opens
    // by the T100 setting and not by the layout's own flag.
    QVERIFY(!child<QCheckBox>("CheckBox2")->isChecked());
    QVERIFY(!item(37)->isVisible());
    QTest::keyClick(child<QCheckBox>("CheckBox2"), Qt::Key_Space);
    QCOMPARE(nodisplaymicr(), QStringLiteral("Y"));
    QVERIFY(item(37)->isVisible());
}

void TestLayoutSetupFrm::switchesFollowAssistiveToggles_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("id");
    QTest::newRow("MICR line") << "CheckBox2" << 37;
    QTest::newRow("custom text") << "cbVisCustText1" << 24;
    QTest::newRow("custom line") << "cbVisCustLine0" << 26;
    QTest::newRow("visible") << "CheckBox1" << 12;
}

// The accessible toggle changes the state without sending clicked, so a window listening only for
// clicks would show a changed box and an unchanged layout. The record must follow in either
// direction, whatever the box showed at first.
void TestLayoutSetupFrm::switchesFollowAssistiveToggles()
{
    QFETCH(QString, box);
    QFETCH(int, id);
    open();
    // CheckBox1 belongs to the selected field and is disabled while there is none, so field 12 has
    // to be picked first.
    if (box == QLatin1String("CheckBox1"))
        click(id);
    auto *b = child<QCheckBox>(qPrintable(box));
    const bool was = b->isChecked();
    // A screen reader or switch access toggles the box without a click.
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(b);
    QVERIFY(a && a->actionInterface());
    QVERIFY(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(b->isChecked(), !was);
    QCOMPARE(record(id).Display, was ? QStringLiteral("0") : QStringLiteral("1"));
    // Field 12 is left out because an ordinary field that is switched off stays on the face to be
    // picked; only its record changes.
    if (id != 12)
        QCOMPARE(item(id)->isVisible(), !was);
    if (id == 37) {
        QCOMPARE(Database(file())
                     .select(QStringLiteral("select nodisplaymicr from T100"))
                     .first()
                     .text(QStringLiteral("nodisplaymicr")),
            was ? QStringLiteral("N") : QStringLiteral("Y"));
    }
}

void TestLayoutSetupFrm::pressingTheMicrLineSelectsNothing()
{
    open();
    const QPoint before = item(37)->pos();
    drag(37, QPoint(50, -50));
    QCOMPARE(m_w->selectedIndex(), -1);
    QCOMPARE(item(37)->pos(), before);
    QVERIFY(!child<QDoubleSpinBox>("fse_x")->isEnabled());
    // A selection stays when the MICR line is pressed afterwards.
    click(1);
    click(37);
    QCOMPARE(m_w->selectedIndex(), m_w->workingCopy().GetIndex(1));
}

void TestLayoutSetupFrm::fieldWithoutARowSelectsNothing()
{
    // The row is removed before opening, since the working copy is filled when the window opens.
    // The face still has a widget for ID 19, and pressing it must neither select nor move
    // anything.
    Database(file()).exec(QStringLiteral("delete from T200 where ID=19"));
    open();
    QCOMPARE(m_w->workingCopy().GetIndex(19), -1);
    const QPoint before = item(19)->pos();
    drag(19, QPoint(40, 40));
    QCOMPARE(m_w->selectedIndex(), -1);
    QCOMPARE(item(19)->pos(), before);
}

void TestLayoutSetupFrm::damagedLayoutOpensNoWindow_data()
{
    QTest::addColumn<QString>("column");
    QTest::newRow("position") << "XPos";
    QTest::newRow("font size") << "FldFontSize";
    QTest::newRow("line thickness") << "LnThick";
}

// One unreadable value is enough for run() to report an error and return Rejected. Row 16 is a
// line, yet a bad font size in it counts too, so the check does not depend on the kind of field.
// The message has to quote the bad value.
void TestLayoutSetupFrm::damagedLayoutOpensNoWindow()
{
    QFETCH(QString, column);
    setStored(16, column.toLatin1().constData(), QStringLiteral("wide"));
    QCOMPARE(TLayoutSetupFrm::run(nullptr, *m_dm), int(QDialog::Rejected));
    QCOMPARE(m_prompts->errors.size(), 1);
    QVERIFY2(m_prompts->errors.first().contains(QStringLiteral("wide")), qPrintable(m_prompts->errors.first()));
}

void TestLayoutSetupFrm::restoreThenCloseLeavesTheDefaults()
{
    // Taken before the window opens, as the state that Restore has to bring back row for row.
    const QStringList defaults = rowsOf(file(), QStringLiteral("T200"));
    open();
    drag(1, QPoint(-100, 30));
    QTest::keyClick(child<QCheckBox>("cbVisCustLine0"), Qt::Key_Space);
    save();
    // Changes a row behind the window's back, after the Save. Restore must therefore reset the
    // rows in the file, not just undo what the window itself has changed.
    setStored(31, "XPos", 5.0); // a stub field
    QVERIFY(rowsOf(file(), QStringLiteral("T200")) != defaults);
    QTest::mouseClick(child<QPushButton>("btnRestore"), Qt::LeftButton);
    QCOMPARE(m_w->selectedIndex(), -1);
    QCOMPARE(item(1)->pos(), QPoint(MMToXPoint(6.94), MMToYPoint(1.34)));
    QVERIFY(!item(26)->isVisible());
    QVERIFY(!child<QCheckBox>("cbVisCustLine0")->isChecked());
    QVERIFY(!child<QDoubleSpinBox>("fse_x")->isEnabled());
    // Nothing before the Restore can be undone into the restored layout.
    QTest::keyClick(m_w->face(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(record(1).XPos, QStringLiteral("6.94"));
    QTest::mouseClick(child<QPushButton>("btnClose"), Qt::LeftButton);
    QVERIFY(!m_w->isVisible());
    // No Save came after the Restore, so the defaults were written by Restore itself and closing
    // did not put the earlier layout back.
    QCOMPARE(rowsOf(file(), QStringLiteral("T200")), defaults);
}

void TestLayoutSetupFrm::saveKeepsTheWindowAndSelection()
{
    open();
    drag(12, QPoint(20, 0));
    save();
    QCOMPARE(m_prompts->informations, QStringList { QStringLiteral("The database updated.") });
    QVERIFY(m_w->isVisible());
    QCOMPARE(m_w->selectedIndex(), m_w->workingCopy().GetIndex(12));
    QCOMPARE(inkOf(item(12)), QColor(Qt::red));
    // A failing save says so and not that it worked.
    Database(file()).exec(QStringLiteral("drop table T200"));
    save();
    QCOMPARE(m_prompts->errors.size(), 1);
    // Still the one message from the first save: the failed one added an error and no second
    // report of success.
    QCOMPARE(m_prompts->informations.size(), 1);
}

void TestLayoutSetupFrm::signatureFromTheProgramFolder()
{
    QImage picture(60, 20, QImage::Format_RGB32);
    picture.fill(QColor(10, 120, 30));
    // The picture must be in the folder before the window opens, because it is expected on the
    // face right after opening. Only its size is compared later, as JPEG does not keep colours
    // exactly.
    QVERIFY(picture.save(m_work->file(QStringLiteral("signature.jpg")), "JPG"));
    open();
    QVERIFY(!m_w->face()->picture(20).isNull());
    // The face keeps the picture at its own 60 by 20 pixels and not at the size of the field.
    QCOMPARE(m_w->face()->picture(20).size(), QSize(60, 20));
    click(20);
    auto *preview = child<QLabel>("ImgPrev");
    QVERIFY(!preview->pixmap().isNull());
    // A picture is not coloured.
    QCOMPARE(m_w->face()->fieldColor(15), QColor(Qt::black));
    click(1);
    // Selecting a text field empties the preview, so it never shows a picture that belongs to
    // another selection.
    QVERIFY(preview->pixmap().isNull());
}

// An arrow moves by 0.01 in, with Shift by 0.10 in, and stops at the limits: 0.05 less 0.10 gives
// 0.00, and 3.45 plus 0.10 gives 3.50. The step is added to the stored inches and not to pixels,
// so the other coordinate stays 1.34 and does not turn into 1.33 as it does in a drag.
void TestLayoutSetupFrm::nudgingWithTheArrows_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("startX");
    QTest::addColumn<QString>("startY");
    QTest::addColumn<int>("arrow");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::newRow("right") << 1 << "6.94"
                           << "1.34" << int(Qt::Key_Right) << false << "6.95"
                           << "1.34";
    QTest::newRow("shift down") << 1 << "6.94"
                                << "1.34" << int(Qt::Key_Down) << true << "6.94"
                                << "1.44";
    QTest::newRow("left at the edge") << 1 << "0"
                                      << "1.34" << int(Qt::Key_Left) << false << "0.00"
                                      << "1.34";
    QTest::newRow("right at the edge") << 1 << "8.5"
                                       << "1.34" << int(Qt::Key_Right) << true << "8.50"
                                       << "1.34";
    QTest::newRow("shift up near the top") << 1 << "6.94"
                                           << "0.05" << int(Qt::Key_Up) << true << "6.94"
                                           << "0.00";
    QTest::newRow("shift down near the bottom") << 1 << "6.94"
                                                << "3.45" << int(Qt::Key_Down) << true << "6.94"
                                                << "3.50";
}

void TestLayoutSetupFrm::nudgingWithTheArrows()
{
    QFETCH(int, id);
    QFETCH(QString, startX);
    QFETCH(QString, startY);
    QFETCH(int, arrow);
    QFETCH(bool, shift);
    QFETCH(QString, x);
    QFETCH(QString, y);
    setStored(id, "XPos", startX);
    setStored(id, "YPos", startY);
    open();
    click(id);
    // The click has to hand the focus to the face, or a user's arrow keys would go to some other
    // control.
    QVERIFY(m_w->face()->hasFocus());
    key(arrow, shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(record(id).XPos, x);
    QCOMPARE(record(id).YPos, y);
    QCOMPARE(item(id)->pos(), QPoint(MMToXPoint(x.toDouble()), MMToYPoint(y.toDouble())));
    QCOMPARE(child<QDoubleSpinBox>("fse_x")->value(), x.toDouble());
    QCOMPARE(child<QDoubleSpinBox>("fse_y")->value(), y.toDouble());
}

void TestLayoutSetupFrm::pickingAFieldWithTheKeys()
{
    open();
    // Nothing has been clicked yet, so the focus is set by hand. The first Page Down then starts
    // from no selection and picks the first field.
    m_w->face()->setFocus();
    QVERIFY(!child<QDoubleSpinBox>("fse_x")->isEnabled());
    // Reading order: the logo (0.30 in from the top) heads the default check.
    const int logo = int(LayoutRole::Logo);
    key(Qt::Key_PageDown);
    QCOMPARE(child<QLineEdit>("EdtItemName")->text(), QStringLiteral("Logo"));
    QVERIFY(child<QDoubleSpinBox>("fse_x")->isEnabled());
    // The face names the picked field in its accessible name, so that a screen reader can announce
    // it.
    QVERIFY(m_w->face()->accessibleName().endsWith(QStringLiteral("Logo")));
    key(Qt::Key_PageDown);
    const QString second = child<QLineEdit>("EdtItemName")->text();
    QVERIFY(second != QStringLiteral("Logo"));
    key(Qt::Key_PageUp);
    QCOMPARE(child<QLineEdit>("EdtItemName")->text(), QStringLiteral("Logo"));
    // Back past the first is the last; the MICR line is never picked.
    key(Qt::Key_PageUp);
    QVERIFY(child<QLineEdit>("EdtItemName")->text() != QStringLiteral("Logo"));
    QVERIFY(child<QLineEdit>("EdtItemName")->text() != record(int(LayoutRole::Micr)).FldName);
    // The picked field moves with the arrows, as a clicked one does.
    key(Qt::Key_PageDown);
    const double x = record(logo).XPos.toDouble();
    key(Qt::Key_Right, Qt::ShiftModifier);
    // The sum is written with two decimals to match the form the record uses.
    QCOMPARE(record(logo).XPos, QString::number(x + 0.1, 'f', 2));
}

// Leaves four steps to undo, newest first: the font size, the drag, the nudge, and the rounding of
// 1 to 1.00 when the line was selected. Clicking field 1 adds no step of its own, as its position
// already has two decimals.
void TestLayoutSetupFrm::undoTakesBackMovesAndChanges()
{
    open();
    click(16); // "Pay To Line", 1.00 to 6.66
    key(Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(record(16).XPos, QStringLiteral("1.10"));
    QCOMPARE(record(16).XEndPos, QStringLiteral("6.76"));
    drag(1, QPoint(-96, 0));
    QCOMPARE(record(1).XPos, QStringLiteral("5.94"));
    auto *size = child<QComboBox>("cmbFontSize");
    size->setCurrentIndex(size->findText(QStringLiteral("16")));
    emit size->activated(size->currentIndex());
    QCOMPARE(record(1).FldFontSize, QStringLiteral("16"));

    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(record(1).FldFontSize, QStringLiteral("10"));
    QCOMPARE(item(1)->font().pointSize(), 10);
    QCOMPARE(size->currentText(), QStringLiteral("10"));
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(record(1).XPos, QStringLiteral("6.94"));
    // The drag had also turned Y from 1.34 into 1.33, because pixel 128 reads back that way. Undo
    // restores the earlier record instead of moving back by the same distance, so Y is 1.34 again.
    QCOMPARE(item(1)->pos(), QPoint(MMToXPoint(6.94), MMToYPoint(1.34)));
    QCOMPARE(child<QDoubleSpinBox>("fse_x")->value(), 6.94);
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(record(16).XPos, QStringLiteral("1.00"));
    QCOMPARE(record(16).XEndPos, QStringLiteral("6.66"));
    QCOMPARE(item(16)->geometry(), QRect(96, 144, MMToXPoint(6.66) - 96, 1));
    // Selecting the line wrote its place with two decimals: that is the last step.
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(record(16).XPos, QStringLiteral("1"));
    // One more undo than there are steps: it must change nothing, and the save that follows writes
    // the line's X as the plain 1 it started with.
    key(Qt::Key_Z, Qt::ControlModifier);
    save();
    reopen();
    QCOMPARE(item(1)->pos(), QPoint(MMToXPoint(6.94), MMToYPoint(1.34)));
    QCOMPARE(stored(16, "XPos"), QStringLiteral("1"));
}

void TestLayoutSetupFrm::clearBandWarning()
{
    open();
    // The custom text already lies in the band by default but is switched off, so it raises no
    // warning until it is shown.
    QCOMPARE(m_w->clearBandWarning(), QString());
    QTest::keyClick(child<QCheckBox>("cbVisCustText0"), Qt::Key_Space);
    QCOMPARE(m_w->clearBandWarning(),
        QStringLiteral("Only the MICR line may print in the bottom 5/8 in of a blank check. \"Custom Text 0\" reaches "
                       "into it."));
    QTest::keyClick(child<QCheckBox>("cbVisCustText0"), Qt::Key_Space);
    QCOMPARE(m_w->clearBandWarning(), QString());

    // The memo moved down into the band: warned, marked, not blocked.
    drag(12, QPoint(0, 30));
    QVERIFY2(m_w->clearBandWarning().contains(QStringLiteral("\"Memo\"")), qPrintable(m_w->clearBandWarning()));
    // Pixel 255 plus 30 is 285, which is 2.97 in. The move is stored as asked, without being
    // pushed back out of the band.
    QCOMPARE(record(12).YPos, QStringLiteral("2.97"));
    const QImage face = m_w->face()->grab().toImage();
    // The point at 400 across and 3.4 in down lies in the band and away from any field. Full red
    // with less green means a reddish tint; after the undo the same point must be white again.
    QCOMPARE(QColor(face.pixel(400, MMToYPoint(3.4))).red(), 255);
    QVERIFY(QColor(face.pixel(400, MMToYPoint(3.4))).green() < 230);
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_w->clearBandWarning(), QString());
    QCOMPARE(QColor(m_w->face()->grab().toImage().pixel(400, MMToYPoint(3.4))), QColor(Qt::white));
}

void TestLayoutSetupFrm::previewPrintUsesTheUnsavedLayout()
{
    // Set up before the button is pressed, so the report ends up in its list where the test can
    // examine it.
    ReportCatcher catcher;
    const QStringList before = rowsOf(file(), QStringLiteral("T200"));
    open();
    drag(1, QPoint(-96, 48)); // the amount from pixels 666, 128 to 570, 176
    QCOMPARE(record(1).XPos, QStringLiteral("5.94"));
    QCOMPARE(record(1).YPos, QStringLiteral("1.83"));
    QTest::mouseClick(child<QPushButton>("btnPreviewPrint"), Qt::LeftButton);
    QCOMPARE(catcher.reports.size(), 1);
    QCOMPARE(catcher.titles, QStringList { QStringLiteral("Preview print") });
    const Report &r = catcher.reports.first();
    QCOMPARE(r.PageCount(), 1);
    // Default offsets: 0.34 in left and 0.25 in up on top of the 0.3 / 0.18 in margin.
    const double h = 0 - 0.34 + 0.3;
    // The offsets come to -0.04 in across and -0.07 in down, so the amount is expected at 5.90 and
    // 1.76 in. It is reckoned from the record's rounded inches, 5.94 and 1.83, and not from the
    // pixels on the screen.
    const double v = 0 - 0.25 + 0.18;
    const ReportItem *amount = nullptr;
    int micr = 0;
    for (const ReportItem &i : r.Page(0).items) {
        if (i.text == QLatin1String("**100.00"))
            amount = &i;
        // Counts the items set in the MICR font. The test asks only that there is at least one,
        // not how many pieces the line is printed in.
        micr += i.fontName == QLatin1String("MICRCHECK") ? 1 : 0;
    }
    QVERIFY(amount);
    QCOMPARE(amount->left, MMToXPointPrint(h + 5.94));
    QCOMPARE(amount->top, MMToYPointPrint(v + 1.83));
    QVERIFY(micr > 0);
    // One check, no stub copies.
    for (const ReportItem &i : r.Page(0).items)
        QVERIFY(i.text != QLatin1String("FILE COPY"));
    // Printing the preview must not save: the moved amount went to the report while T200 stayed as
    // it was.
    QCOMPARE(rowsOf(file(), QStringLiteral("T200")), before);
}

// Supplies main() with the GUI application that widgets need. The moc file is included because the
// Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestLayoutSetupFrm)
#include "tst_layoutsetupfrm.moc"
