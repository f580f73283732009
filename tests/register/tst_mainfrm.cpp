/*
 * Drives the real main window against an account database in a temporary directory and checks what
 * the user would see and what is stored. init() builds a new directory, recording prompts, data
 * module and window for each test, and cleanup() deletes them in reverse. Tests write drafts
 * straight into the database file and then show the window, which lists them; anything written
 * later appears only after a reload. Messages and questions go to m_prompts, so answers must be
 * set before the step that asks. Opener and hook functions take the place of the other windows.
 */
#include "core/formats.h"
#include "core/weblinks.h"
#include "fonts/micrfont.h"
#include "register/checkgrid.h"
#include "register/mainfrm.h"
#include "render/face/checkface.h"
#include "render/facetexts.h"
#include "render/micrtext.h"
#include "store/checklistmodel.h"
#include "store/database.h"
#include "store/datamodule.h"
#include "store/issuedchecks.h"
#include "store/payfilestore.h"
#include "store/settingsfile.h"
#include "testsupport.h"

#include <QAction>
#include <QDateEdit>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QtTest>

using namespace TestSupport;

namespace {
// Drafts are dated relative to now because the shown window lists only the last month; a fixed
// date would drop out of the list as time passes.
QString today(int daysBack = 0)
{
    return Formats::storedCheckDate(QDate::currentDate().addDays(-daysBack));
}

// Fixed, so the printed column and the messages can be compared with the literal 01/06/2014.
const QDateTime kPrinted(QDate(2014, 1, 6), QTime(9, 30, 0));

// Logs a print of the drafts as the print job does.
void logPrint(const QString &file, const QList<qint64> &ids, const QDateTime &when = kPrinted)
{
    QList<IssuedCheck> checks;
    for (qint64 id : ids) {
        IssuedCheck c;
        c.checkId = id;
        // The number is 1000 + id, as the tests expect of the drafts themselves: draft 1 is check
        // 1001.
        c.checkNo = QString::number(1000 + id);
        c.amount = 123.45;
        c.checkDate = Formats::storedCheckDate(QDate::currentDate());
        c.routingNo = QStringLiteral("123456789");
        c.accountNo = QStringLiteral("0123456789C");
        checks << c;
    }
    // One call logs all the checks as a single print at the given time.
    IssuedChecks::logPrint(file, checks, QStringLiteral("checks.pdf"), when);
}

// A missing label gives a text naming it, so the comparison fails readably instead of the test
// crashing on a null pointer.
QString labelText(TmainFrm &w, const char *name)
{
    auto *label = w.findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}
} // namespace

class TestMainFrm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void damageCheckAtStart_data();
    void damageCheckAtStart();
    void init();
    void cleanup();

    void layoutAndNames_data();
    void layoutAndNames();
    void gridColumns();
    void windowTitle();
    void tickingBuildsTheSelection();
    void tickUntickTick();
    void titleClickSortsAndFlips();
    void sortArrowLeavesTheTitleWhole();
    void filterBoundaryDay();
    void deleteGuardAndConfirmedDelete();
    void editorModes_data();
    void editorModes();
    void editWithTicksEditsTheHighlightedRow();
    void editGuardOnEmptyList();
    void refreshClearsTicks();
    void selectAllAndClear();
    void selectAllOnEmptyList();
    void keyboard();
    void summaryLine();
    void longListCompletesOnceShown();
    void closeShowsTheReminderAndStays();
    void reminderEndsTheProgram();
    void sampleTextsOfAnEmptyRegister();
    void draftOnTheFace();
    void hiddenFieldHidesItsControl();
    void micrFollowsTheLayoutFlag_data();
    void micrFollowsTheLayoutFlag();
    void dashedDateShownLikeEightDigits();
    void damagedDateShowsRawInTheGrid();
    void amountOutOfRangeReachesTheUser();
    void pictures();
    void entriesWithoutOpenerSayNotYet_data();
    void entriesWithoutOpenerSayNotYet();
    void refreshAfterOpeners();
    void accountWindowsLeftWithoutAChange_data();
    void accountWindowsLeftWithoutAChange();
    void webPages_data();
    void webPages();
    void printHandsOverTheSelection();
    void printedColumnAndSummary();
    void printRefreshesThePrintedColumn();
    void voidAsksForAReason();
    void unvoidOnlyBeforeTheBankKnows();
    void deleteNamesPrintedAndVoid();

private:
    // Drafts dated today unless given; CheckID id.
    void draft(int id, const QVariantMap &values = {});
    // Call it after the drafts are written; showing the window is what loads the list.
    void showWindow();
    int rowOf(const QString &id) const;
    void clickCell(int row, int column);
    // Column 0 is the tick column. The row is looked up at each click because sorting and
    // reloading move the rows.
    void clickTick(const QString &id) { clickCell(rowOf(id), 0); }
    QTableView *view() const { return m_w->findChild<QTableView *>(QStringLiteral("DBGrid1")); }
    QString bar() const { return m_w->findChild<QLabel *>(QStringLiteral("STEdtIds"))->text(); }
    QStringList listedIds() const;
    QAction *action(const char *name) const { return m_w->findChild<QAction *>(QString::fromLatin1(name)); }

    // These four are created in init() and deleted in cleanup(), which also runs after a failed
    // test.
    TempWorkDir *m_work = nullptr;
    RecordingPrompts *m_prompts = nullptr;
    TDataModule1 *m_dm = nullptr;
    TmainFrm *m_w = nullptr;
    // Path of the account database opened in init(). Tests open connections of their own on it to
    // write drafts and to read back what was stored.
    QString m_file;
};

// Runs once before all the tests, so the MICR font is registered before the first window is built.
void TestMainFrm::initTestCase()
{
    registerMicrFont();
}

void TestMainFrm::init()
{
    // Has to exist before the data module: windowTitle() shows that the database directory is this
    // one.
    m_work = new TempWorkDir;
    // In place before the data module and the window exist, so whatever they report while starting
    // can be recorded.
    m_prompts = new RecordingPrompts;
    SettingsFile::createIfMissing();
    m_dm = new TDataModule1;
    m_dm->DataModuleCreate();
    // Read only after DataModuleCreate(), which has chosen the account by then.
    m_file = m_dm->currentFile();
    m_w = new TmainFrm(*m_dm);
}

void TestMainFrm::damageCheckAtStart_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::newRow("sound") << false;
    QTest::newRow("damaged") << true;
}

// Repeats the program's start on a large account, sound or damaged. The window is built while the
// check is still to be settled, and the test then waits for the verdict and looks at both the
// window's data and the file.
void TestMainFrm::damageCheckAtStart()
{
    // As the program starts: the account's damage check runs while the window
    // is built, and the window takes its verdict once it shows.
    QFETCH(bool, damaged);
    // init() has already built both. The window goes first because it was given a reference to the
    // data module. The pointers are cleared so that cleanup() does not delete them again if a
    // check below ends the test early.
    delete m_w;
    m_w = nullptr;
    delete m_dm;
    m_dm = nullptr;
    {
        // The enclosing block closes this connection before the file is damaged and read further
        // down. One transaction covers all 2000 inserts, which is much faster than committing
        // each.
        Database db(m_file);
        Database::Transaction tx(db);
        for (int id = 1; id <= 2000; ++id) {
            db.exec(QStringLiteral("insert into T104 (CheckID, CheckNo, CheckDate, Amount, Memo) values (?,?,?,?,?)"),
                { id, 1000 + id, today(), 12.5, QString(200, QLatin1Char('m')) });
        }
        tx.commit();
    }
    if (damaged)
        QVERIFY(damageTable(m_file, QStringLiteral("T104")));
    // Kept to show that a damaged file is refused without a byte of it being changed.
    const QByteArray before = readFile(m_file);
    m_dm = new TDataModule1;
    // With the check in the background this call can return before the verdict, which is what lets
    // the window be built first.
    m_dm->DataModuleCreate(TDataModule1::DamageCheckAt::Background);
    QCOMPARE(m_dm->currentFile(), m_file);
    m_w = new TmainFrm(*m_dm);
    showWindow();
    // Runs the event loop until the verdict is in; a plain QVERIFY would look too early.
    QTRY_VERIFY(!m_dm->damageCheckUnsettled());
    QCOMPARE(m_dm->hasAccount(), !damaged);
    if (damaged) {
        // Exactly one message, although both the data module and the window are involved in the
        // verdict.
        QCOMPARE(m_prompts->errors.size(), 1);
        QVERIFY2(m_prompts->errors.first().startsWith(
                     QStringLiteral("The account file %1 is damaged, so it was not opened: ").arg(m_file)),
            qPrintable(m_prompts->errors.first()));
        QCOMPARE(m_dm->dsMain()->rowCount(), 0);
        QCOMPARE(readFile(m_file), before);
    } else {
        QCOMPARE(m_prompts->errors, QStringList());
        // Waited for, because a long list arrives in steps after the window shows.
        QTRY_COMPARE(m_dm->dsMain()->rowCount(), 2000);
    }
}

// The reverse of the order in init(): the window refers to the data module, and the directory goes
// last, after everything that uses files in it.
void TestMainFrm::cleanup()
{
    delete m_w;
    delete m_dm;
    delete m_prompts;
    delete m_work;
}

// Writes a draft into the account file behind the window's back. Only the date is filled in here,
// and only when the caller gave none, so a test can store an old, dashed or broken date.
void TestMainFrm::draft(int id, const QVariantMap &values)
{
    QVariantMap v = values;
    if (!v.contains(QStringLiteral("CheckDate")))
        v.insert(QStringLiteral("CheckDate"), today());
    insertDraft(m_file, id, v);
}

// QVERIFY returns only from this method: if the window is never exposed the failure is recorded,
// but the calling test runs on.
void TestMainFrm::showWindow()
{
    m_w->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_w));
}

// Searches the model for the id and gives -1 when the filter leaves the draft out. The result
// holds only until the next sort or reload.
int TestMainFrm::rowOf(const QString &id) const
{
    const CheckListModel *ds = m_dm->dsMain();
    for (int r = 0; r < ds->rowCount(); ++r) {
        if (ds->checkId(r) == id)
            return r;
    }
    return -1;
}

void TestMainFrm::clickCell(int row, int column)
{
    QTableView *v = view();
    const QModelIndex index = v->model()->index(row, column);
    // A cell outside the visible part has a rectangle outside the viewport, and the click would
    // miss it. The click is sent to the viewport because that is the widget that receives mouse
    // input in an item view.
    v->scrollTo(index);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(index).center());
}

// Reads column 12, the CheckID, from top to bottom, so the result shows both which drafts are
// listed and in which order.
QStringList TestMainFrm::listedIds() const
{
    QStringList ids;
    const QAbstractItemModel *m = view()->model();
    for (int r = 0; r < m->rowCount(); ++r)
        ids << m->index(r, 12).data().toString();
    return ids;
}

void TestMainFrm::layoutAndNames_data()
{
    QTest::addColumn<QString>("name");
    // An empty caption means that the control shows none; it must then still have some accessible
    // name.
    QTest::addColumn<QString>("caption");
    QTest::newRow("new") << "btnNew"
                         << "New";
    QTest::newRow("delete") << "btnDelete"
                            << "Delete";
    QTest::newRow("edit") << "btnEdit"
                          << "Edit";
    QTest::newRow("duplicate") << "btnDuplicate"
                               << "Duplicate";
    QTest::newRow("select all") << "btnSelectAll"
                                << "Select All";
    QTest::newRow("clear") << "btnClear"
                           << "Clear";
    QTest::newRow("refresh") << "btnRefreash"
                             << "Refresh";
    QTest::newRow("print") << "btnPrint"
                           << "Print";
    QTest::newRow("print no stubs") << "btnPrintNoSt"
                                    << "Print No Stubs";
    QTest::newRow("void") << "btnVoid"
                          << "Void";
    QTest::newRow("action bar") << "Panel2"
                                << "Check Actions";
    QTest::newRow("filter date") << "DateEdit1"
                                 << "Check After";
    QTest::newRow("selection bar") << "STEdtIds"
                                   << "Current Selected Check:";
    QTest::newRow("ruler across") << "TarnRuler1"
                                  << "";
    QTest::newRow("ruler down") << "TarnRuler2"
                                << "";
    QTest::newRow("ruler corner") << "TarnRulerCorner1"
                                  << "";
    QTest::newRow("grid") << "DBGrid1"
                          << "";
    QTest::newRow("face") << "Panel4"
                          << "";
    QTest::newRow("payee on the face") << "lblPayeeName"
                                       << "";
}

// Runs once per control of the table. Each run shows the window anew, so the size checks further
// down are repeated for each control.
void TestMainFrm::layoutAndNames()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    showWindow();
    QWidget *w = m_w->findChild<QWidget *>(name);
    QVERIFY2(w, qPrintable(name));
    // The accessible description repeats the object name, so renaming a control means changing
    // both.
    QCOMPARE(w->accessibleDescription(), name);
    if (!caption.isEmpty()) {
        QCOMPARE(w->accessibleName(), caption);
        if (auto *button = qobject_cast<QPushButton *>(w))
            QCOMPARE(button->text(), caption);
        if (auto *box = qobject_cast<QGroupBox *>(w))
            QCOMPARE(box->title(), caption);
    } else {
        QVERIFY(!w->accessibleName().isEmpty());
    }
    // The client area below the menu bar: 844 x 595 with the interface font
    // the window is designed with, larger where a wider font needs it.
    const QSize area = m_w->centralWidget()->size();
    QVERIFY2(area.width() >= 844 && area.height() >= 595,
        qPrintable(QStringLiteral("%1 x %2").arg(area.width()).arg(area.height())));
    // The exact size holds only for this font. QFontInfo tells which font is really in use, which
    // may differ from the one asked for.
    if (QFontInfo(m_w->font()).family() == QLatin1String("DejaVu Sans"))
        QCOMPARE(area, QSize(844, 595));
    // A caption is never cut: the text and the button's frame fit.
    if (auto *button = qobject_cast<QPushButton *>(w)) {
        // The frame is counted on both sides, since it takes width from the text left and right.
        const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        QVERIFY2(
            button->width() >= button->fontMetrics().horizontalAdvance(button->text()) + 2 * frame, qPrintable(name));
    }
    QCOMPARE(m_w->findChild<QWidget *>(QStringLiteral("Panel1"))->height(), 370);
    QCOMPARE(m_w->face()->size(), QSize(817, 351));
    // Nothing sticks out of the window.
    const QRect client = m_w->centralWidget()->rect();
    // Controls on the face are exempt: their place comes from the stored layout, which may put a
    // field anywhere.
    QVERIFY2(
        client.contains(QRect(w->mapTo(m_w->centralWidget(), QPoint(0, 0)), w->size())) || m_w->face()->isAncestorOf(w),
        qPrintable(name));
}

void TestMainFrm::gridColumns()
{
    showWindow();
    // PayerAddress stands twice on purpose of the comparison: titles are checked by position, so
    // both columns must carry it.
    const QStringList titles = { "Select", "Check Num", "Payer Name", "Payable To", "Check Amount", "Check Date",
        "Memo", "Note1", "Note2", "Payee Name", "PayerAddress", "PayerAddress", "Serial Number", "Printed" };
    // Lower bounds only; a column may be wider where its title and the sort arrow need the room.
    const QList<int> widths = { 51, 69, 75, 75, 87, 75, 39, 45, 45, 75, 87, 87, 93, 75 };
    QTableView *v = view();
    QCOMPARE(v->model()->columnCount(), 14);
    for (int c = 0; c < 14; ++c) {
        QCOMPARE(v->model()->headerData(c, Qt::Horizontal).toString(), titles.at(c));
        QVERIFY(v->columnWidth(c) >= widths.at(c));
    }
    QCOMPARE(m_w->gridModel()->fieldName(12), QStringLiteral("CheckID"));
    // The list starts sorted by serial number, newest first.
    QCOMPARE(m_w->SortField(), QStringLiteral("CheckID"));
    QCOMPARE(m_w->SortOrder(), QStringLiteral("desc"));
    // titleImage() is 1 for descending, 0 for ascending and -1 for a column without the arrow.
    QCOMPARE(m_w->gridModel()->titleImage(12), 1);
    QCOMPARE(v->editTriggers(), QAbstractItemView::NoEditTriggers);
}

void TestMainFrm::windowTitle()
{
    showWindow();
    // Compared literally: after a change of account refreshAfterOpeners() expects the title with
    // other capitals and blanks.
    QCOMPARE(m_w->windowTitle(),
        QStringLiteral("Quillmoor, Current account:Brackenfold, Database Directory:") + m_work->path());
}

void TestMainFrm::tickingBuildsTheSelection()
{
    for (int id : { 1, 12, 21, 30 })
        draft(id);
    showWindow();
    clickTick(QStringLiteral("1"));
    clickTick(QStringLiteral("12"));
    clickTick(QStringLiteral("21"));
    // The ids stand in the order of ticking, separated by commas without blanks.
    QCOMPARE(m_w->CheckIDs(), QStringLiteral("1,12,21"));
    clickTick(QStringLiteral("1"));
    // Only the whole entry 1 may go. The digit also occurs in 12 and 21, so cutting it out of the
    // text would damage both.
    QCOMPARE(m_w->CheckIDs(), QStringLiteral("12,21"));
    QCOMPARE(bar(), QStringLiteral("Current Selected Check:12,21"));
    QVERIFY(!m_dm->dsMain()->isTicked(rowOf(QStringLiteral("1"))));
    QVERIFY(m_dm->dsMain()->isTicked(rowOf(QStringLiteral("21"))));
    // A click elsewhere in a row moves the preview, not the ticks.
    clickCell(rowOf(QStringLiteral("30")), 3);
    QCOMPARE(m_w->CheckIDs(), QStringLiteral("12,21"));
    QCOMPARE(m_dm->dsMain()->currentRow(), rowOf(QStringLiteral("30")));
}

// Unticking removes an id from its place and ticking it again appends it: 4 / 4,5 / 5 / 5,3 /
// 5,3,4.
void TestMainFrm::tickUntickTick()
{
    for (int id : { 3, 4, 5 })
        draft(id);
    showWindow();
    clickTick(QStringLiteral("4"));
    clickTick(QStringLiteral("5"));
    clickTick(QStringLiteral("4"));
    clickTick(QStringLiteral("3"));
    clickTick(QStringLiteral("4"));
    QCOMPARE(m_w->CheckIDs(), QStringLiteral("5,3,4"));
}

// Clicks the header once with the mouse and then calls the same handler directly. It follows the
// sort field, the direction, the arrow and the resulting order.
void TestMainFrm::titleClickSortsAndFlips()
{
    // The dates run against the ids, so the two sort orders differ: by id upward 1,2,3, by date
    // upward 1,3,2.
    draft(1, { { QStringLiteral("CheckDate"), today(2) } });
    draft(2, { { QStringLiteral("CheckDate"), today(0) } });
    draft(3, { { QStringLiteral("CheckDate"), today(1) } });
    showWindow();
    QCOMPARE(listedIds(), (QStringList { "3", "2", "1" }));
    // The mouse click below goes to the middle of the section, because a press near its edge would
    // begin resizing the column.
    QHeaderView *titles = view()->horizontalHeader();
    CheckGridModel *grid = m_w->gridModel();

    // Ticked only so that the reload after sorting has a selection to empty.
    clickTick(QStringLiteral("2"));
    // The current column flips its direction.
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
        QPoint(titles->sectionViewportPosition(12) + titles->sectionSize(12) / 2, titles->height() / 2));
    QCOMPARE(m_w->SortOrder(), QStringLiteral("asc"));
    QCOMPARE(grid->titleImage(12), 0);
    QCOMPARE(listedIds(), (QStringList { "1", "2", "3" }));
    // Reloading empties the selection.
    QCOMPARE(m_w->CheckIDs(), QString());
    m_w->DBGrid1TitleClick(12);
    QCOMPARE(m_w->SortOrder(), QStringLiteral("desc"));
    QCOMPARE(grid->titleImage(12), 1);

    // Another column sorts ascending and takes the arrow.
    m_w->DBGrid1TitleClick(5);
    QCOMPARE(m_w->SortField(), QStringLiteral("CheckDate"));
    QCOMPARE(m_w->SortOrder(), QStringLiteral("asc"));
    QCOMPARE(grid->titleImage(5), 0);
    QCOMPARE(grid->titleImage(12), -1);
    QCOMPARE(listedIds(), (QStringList { "1", "3", "2" }));
    // The decoration is the arrow itself; it must have moved to the new column and left the old
    // one.
    QVERIFY(!grid->headerData(5, Qt::Horizontal, Qt::DecorationRole).isNull());
    QVERIFY(grid->headerData(12, Qt::Horizontal, Qt::DecorationRole).isNull());

    // The tick column sorts too.
    m_w->DBGrid1TitleClick(0);
    // checked is a stored field, so sorting by it has to run without an error.
    QCOMPARE(m_w->SortField(), QStringLiteral("checked"));
    QCOMPARE(m_prompts->errors, QStringList());
}

// Sorts by each stored field in turn, so every sortable title carries the arrow once, and checks
// that its section is wide enough.
void TestMainFrm::sortArrowLeavesTheTitleWhole()
{
    draft(1, { { QStringLiteral("PayerName"), QStringLiteral("A payer with a long name") } });
    showWindow();
    QHeaderView *titles = view()->horizontalHeader();
    for (int c = 0; c < m_w->gridModel()->columnCount(); ++c) {
        // The print status is no stored field and does not sort.
        if (m_w->gridModel()->fieldName(c).isEmpty())
            continue;
        m_w->DBGrid1TitleClick(c);
        // Checked before the width: with no arrow set, the size hint would cover the title alone
        // and the next check would prove little.
        QVERIFY(!titles->model()->headerData(c, Qt::Horizontal, Qt::DecorationRole).isNull());
        // The section holds the arrow and the whole title.
        QVERIFY2(titles->sectionSize(c) >= titles->sectionSizeHint(c),
            qPrintable(QStringLiteral("%1: %2 < %3")
                           .arg(titles->model()->headerData(c, Qt::Horizontal).toString())
                           .arg(titles->sectionSize(c))
                           .arg(titles->sectionSizeHint(c))));
    }
}

void TestMainFrm::filterBoundaryDay()
{
    const QDate day(2013, 6, 7);
    // Stored dates are eight digits, year first, so their text order is their date order.
    draft(1, { { QStringLiteral("CheckDate"), QStringLiteral("20130606") } });
    draft(2, { { QStringLiteral("CheckDate"), QStringLiteral("20130607") } });
    draft(3, { { QStringLiteral("CheckDate"), QStringLiteral("20130608") } });
    showWindow();
    auto *date = m_w->findChild<QDateEdit *>(QStringLiteral("DateEdit1"));
    // Shown, the window filters from a month ago.
    QCOMPARE(date->date(), QDate::currentDate().addMonths(-1));
    // All three drafts are from 2013, far before the default filter.
    QCOMPARE(listedIds(), QStringList());
    date->setDate(day);
    // The chosen day itself is included: the 7th is listed and the 6th is not.
    QCOMPARE(listedIds(), (QStringList { "3", "2" }));
}

void TestMainFrm::deleteGuardAndConfirmedDelete()
{
    for (int id : { 1, 2, 3 })
        draft(id);
    showWindow();
    m_w->btnDeleteClick();
    // With nothing ticked the user is only told so; no question is asked and no row is deleted.
    QCOMPARE(m_prompts->informations, QStringList { QStringLiteral("Please Selected the Checks to DELETE.") });
    QVERIFY(m_prompts->confirmations.isEmpty());
    QCOMPARE(rowsOf(m_file, QStringLiteral("T104")).size(), 3);

    clickTick(QStringLiteral("3"));
    clickTick(QStringLiteral("1"));
    // Used one after the other: the first question is answered No, the second Yes.
    m_prompts->confirmAnswers = { false, true };
    m_w->btnDeleteClick();
    QCOMPARE(rowsOf(m_file, QStringLiteral("T104")).size(), 3);
    // After a No the ticks stay, so the user can try again without choosing anew. The ids are in
    // tick order.
    QCOMPARE(m_w->CheckIDs(), QStringLiteral("3,1"));
    QTest::mouseClick(m_w->findChild<QPushButton *>(QStringLiteral("btnDelete")), Qt::LeftButton);
    QCOMPARE(m_prompts->confirmCaptions, (QStringList { "Delete check", "Delete check" }));
    QCOMPARE(m_prompts->confirmations.last(), QStringLiteral("Are you sure to delete the selected check?"));
    QCOMPARE(listedIds(), QStringList { "2" });
    // Checked in the file as well as in the list, since a list that only hid the rows would look
    // the same.
    QCOMPARE(rowsOf(m_file, QStringLiteral("T104")).size(), 1);
    QCOMPARE(m_w->CheckIDs(), QString());
    QCOMPARE(bar(), QStringLiteral("Current Selected Check:"));
}

void TestMainFrm::editorModes_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("caption");
    // A new check carries no id, even though draft 7 is ticked when its button is clicked.
    QTest::addColumn<QString>("id");
    QTest::newRow("new") << "btnNew" << 0 << "Add New Check"
                         << "";
    QTest::newRow("edit") << "btnEdit" << 1 << "Edit Check"
                          << "7";
    QTest::newRow("duplicate") << "btnDuplicate" << 2 << "Duplicate Check"
                               << "7";
}

void TestMainFrm::editorModes()
{
    QFETCH(QString, button);
    QFETCH(int, mode);
    QFETCH(QString, caption);
    QFETCH(QString, id);
    draft(7);
    QList<EditorRequest> requests;
    // Stands in for the editor window and records what it was asked to open. QCOMPARE leaves the
    // function with a plain return, so it can be used here only because the lambda returns
    // nothing.
    m_w->setEditorOpener([&](QWidget *owner, const EditorRequest &r) {
        QCOMPARE(owner, m_w);
        requests << r;
        // What the editor saves shows up in the list afterwards.
        insertDraft(m_file, 8, { { QStringLiteral("CheckDate"), today() } });
    });
    showWindow();
    clickTick(QStringLiteral("7"));
    QTest::mouseClick(m_w->findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().EditMode, mode);
    QCOMPARE(requests.first().caption, caption);
    QCOMPARE(requests.first().EditCheckID, id);
    // The window must have read the list again after the opener returned. Draft 8 comes first
    // because the newest serial number is on top.
    QCOMPARE(listedIds(), (QStringList { "8", "7" }));
    // The tick on 7 is gone, as after any reload.
    QCOMPARE(m_w->CheckIDs(), QString());
    QCOMPARE(bar(), QStringLiteral("Current Selected Check:"));
}

// The editor works on the highlighted row. The ticks on 1 and 3 choose checks for other actions
// and must not decide here.
void TestMainFrm::editWithTicksEditsTheHighlightedRow()
{
    for (int id : { 1, 2, 3 })
        draft(id);
    QStringList edited;
    m_w->setEditorOpener([&](QWidget *, const EditorRequest &r) { edited << r.EditCheckID; });
    showWindow();
    clickTick(QStringLiteral("1"));
    clickTick(QStringLiteral("3"));
    clickCell(rowOf(QStringLiteral("2")), 2);
    m_w->btnEditClick();
    QCOMPARE(edited, QStringList { "2" });
}

void TestMainFrm::editGuardOnEmptyList()
{
    int opened = 0;
    m_w->setEditorOpener([&](QWidget *, const EditorRequest &) { ++opened; });
    showWindow();
    m_w->btnEditClick();
    m_w->btnDuplicateClick();
    QCOMPARE(opened, 0);
    // Duplicate gives the same text as Edit, so the message appears twice and neither click
    // reaches the opener.
    QCOMPARE(m_prompts->informations,
        (QStringList { "Please Selected just ONE Check to edit.", "Please Selected just ONE Check to edit." }));
}

void TestMainFrm::refreshClearsTicks()
{
    draft(1);
    // The tick is stored in the row itself, as opposed to one made by a click.
    draft(2, { { QStringLiteral("checked"), QStringLiteral("1") } });
    showWindow();
    // A stored tick shows, but only what the user ticks is selected.
    QVERIFY(m_dm->dsMain()->isTicked(rowOf(QStringLiteral("2"))));
    QCOMPARE(m_w->CheckIDs(), QString());
    clickTick(QStringLiteral("1"));
    clickTick(QStringLiteral("2"));
    // The click on 2 removed its stored tick, so it did not enter the selection.
    QCOMPARE(m_w->CheckIDs(), QStringLiteral("1"));
    QTest::mouseClick(m_w->findChild<QPushButton *>(QStringLiteral("btnRefreash")), Qt::LeftButton);
    QVERIFY(!m_dm->dsMain()->isTicked(rowOf(QStringLiteral("1"))));
    // Shown again after the refresh, which proves that unticking had not been written to the file.
    QVERIFY(m_dm->dsMain()->isTicked(rowOf(QStringLiteral("2"))));
    QCOMPARE(m_w->CheckIDs(), QString());
    QCOMPARE(bar(), QStringLiteral("Current Selected Check:"));
}

void TestMainFrm::selectAllAndClear()
{
    for (int id : { 4, 9, 2 })
        draft(id);
    showWindow();
    clickTick(QStringLiteral("9"));
    QTest::mouseClick(m_w->findChild<QPushButton *>(QStringLiteral("btnSelectAll")), Qt::LeftButton);
    // 9 was ticked already and is not added twice. The others follow in list order, highest number
    // first.
    QCOMPARE(m_w->CheckIDs(), QStringLiteral("9,4,2"));
    QCOMPARE(bar(), QStringLiteral("Current Selected Check:9,4,2"));
    // Select All leaves the current row on the last one, and the view must agree with the model
    // about it.
    QCOMPARE(m_dm->dsMain()->currentRow(), 2);
    QCOMPARE(view()->currentIndex().row(), 2);
    for (int r = 0; r < 3; ++r)
        QVERIFY(m_dm->dsMain()->isTicked(r));
    // Unticking one after Select All removes just that one.
    clickTick(QStringLiteral("4"));
    QCOMPARE(m_w->CheckIDs(), QStringLiteral("9,2"));
    QTest::mouseClick(m_w->findChild<QPushButton *>(QStringLiteral("btnClear")), Qt::LeftButton);
    QCOMPARE(m_w->CheckIDs(), QString());
    for (int r = 0; r < 3; ++r)
        QVERIFY(!m_dm->dsMain()->isTicked(r));
    // Ticks live in memory only: after Select All and the single clicks no stored row may say
    // checked=1.
    QCOMPARE(rowsOf(m_file, QStringLiteral("T104")).filter(QStringLiteral("checked=1")), QStringList());
}

// Without a row there is nothing to walk through, which must not end in an error or a stray comma
// in the bar.
void TestMainFrm::selectAllOnEmptyList()
{
    showWindow();
    m_w->btnSelectAllClick();
    QCOMPARE(m_w->CheckIDs(), QString());
    QCOMPARE(bar(), QStringLiteral("Current Selected Check:"));
    QCOMPARE(m_prompts->errors, QStringList());
}

// Works through the keys without touching a button: Space ticks the current row, Down moves it,
// Delete asks, Return edits and Ctrl+N starts a new check.
void TestMainFrm::keyboard()
{
    for (int id : { 1, 2, 3 })
        draft(id);
    QList<int> modes;
    m_w->setEditorOpener([&](QWidget *, const EditorRequest &r) { modes << r.EditMode; });
    showWindow();
    QTableView *v = view();
    // The list has the keys from the start.
    QCOMPARE(m_w->focusWidget(), v);
    clickCell(rowOf(QStringLiteral("2")), 3);
    QTest::keyClick(v, Qt::Key_Space);
    QCOMPARE(m_w->CheckIDs(), QStringLiteral("2"));
    // The newest is on top, so one row down from 2 is 1.
    QTest::keyClick(v, Qt::Key_Down);
    QTest::keyClick(v, Qt::Key_Space);
    QCOMPARE(m_w->CheckIDs(), QStringLiteral("2,1"));
    QTest::keyClick(v, Qt::Key_Space);
    QCOMPARE(m_w->CheckIDs(), QStringLiteral("2"));

    // Answered No, so the drafts are still there for the keys that follow.
    m_prompts->confirmAnswers = { false };
    QTest::keyClick(v, Qt::Key_Delete);
    QCOMPARE(m_prompts->confirmations, QStringList { "Are you sure to delete the selected check?" });

    QTest::keyClick(v, Qt::Key_Return);
    QTest::keyClick(m_w, Qt::Key_N, Qt::ControlModifier);
    // 1 is the edit mode from Return, 0 the mode for a new check from Ctrl+N.
    QCOMPARE(modes, (QList<int> { 1, 0 }));
}

void TestMainFrm::summaryLine()
{
    // Quarters are exact in binary, so the sums show no rounding: 1000.25 + 250.25 = 1250.50, and
    // with 7.00 it is 1257.50.
    draft(1, { { QStringLiteral("Amount"), 1000.25 } });
    draft(2, { { QStringLiteral("Amount"), 250.25 } });
    draft(3, { { QStringLiteral("Amount"), 7.0 } });
    showWindow();
    auto summary = [this] { return labelText(*m_w, "lblSummary"); };
    QCOMPARE(summary(), QStringLiteral("0 of 3 ticked, total $0.00"));
    clickTick(QStringLiteral("1"));
    clickTick(QStringLiteral("2"));
    QCOMPARE(summary(), QStringLiteral("2 of 3 ticked, total $1,250.50"));
    clickTick(QStringLiteral("1"));
    QCOMPARE(summary(), QStringLiteral("1 of 3 ticked, total $250.25"));
    m_w->btnSelectAllClick();
    QCOMPARE(summary(), QStringLiteral("3 of 3 ticked, total $1,257.50"));
    m_w->btnClearClick();
    QCOMPARE(summary(), QStringLiteral("0 of 3 ticked, total $0.00"));
}

void TestMainFrm::longListCompletesOnceShown()
{
    // Forty rows more than the first batch, so the list cannot be complete after its first step.
    const int count = CheckListModel::FirstRows + 40;
    {
        Database db(m_file);
        Database::Transaction tx(db);
        for (int id = 1; id <= count; ++id) {
            db.exec(QStringLiteral("insert into T104 (CheckID, CheckNo, CheckDate, Amount, checked) "
                                   "values (?,?,?,1.5,'0')"),
                { id, 1000 + id, today() });
        }
        tx.commit();
    }
    auto summary = [this] { return labelText(*m_w, "lblSummary"); };
    // Select All before the window has shown anything still ticks every draft.
    m_w->GetCheckList();
    QCOMPARE(summary(), QStringLiteral("Listing the checks..."));
    m_w->btnSelectAllClick();
    // Select All has to fetch the remaining rows itself before it ticks, or the selection would
    // stop at the first batch.
    QCOMPARE(m_dm->dsMain()->rowCount(), count);
    QCOMPARE(m_w->CheckIDs().split(QLatin1Char(',')).size(), count);
    // Each draft is 1.50, so the total is count * 3 / 2: 200 drafts would give 300.00. The text
    // holds only for an even count and a total below 1,000, because the summary shows cents and
    // puts in commas.
    QCOMPARE(summary(), QStringLiteral("%1 of %1 ticked, total $%2.00").arg(count).arg(count * 3 / 2));

    // Shown, the window lists the first rows, then the rest by itself.
    showWindow();
    // The rest arrives through the event loop, so the test has to wait for it.
    QTRY_VERIFY(m_dm->dsMain()->isComplete());
    QCOMPARE(view()->model()->rowCount(), count);
    // Showing the window loads the list again, and the ticks made before are gone.
    QCOMPARE(summary(), QStringLiteral("0 of %1 ticked, total $0.00").arg(count));
    QCOMPARE(m_prompts->errors, QStringList());
}

void TestMainFrm::closeShowsTheReminderAndStays()
{
    QList<QWidget *> owners;
    // Returning false means that the program is not to end. The owner is recorded to show that the
    // reminder belongs to this window.
    m_w->setBackupReminder([&](QWidget *owner) {
        owners << owner;
        return false;
    });
    showWindow();
    // close() returns false when the window refuses the close event.
    QVERIFY(!m_w->close());
    QVERIFY(m_w->isVisible());
    // The menu entry takes the same way out, so the reminder is called a second time.
    action("MenuItem2")->trigger();
    QVERIFY(m_w->isVisible());
    QCOMPARE(owners, (QList<QWidget *> { m_w, m_w }));

    // With no reminder installed the user is asked; No keeps the window.
    m_w->setBackupReminder(nullptr);
    m_prompts->confirmAnswers = { false };
    QVERIFY(!m_w->close());
    QVERIFY(m_w->isVisible());
    QCOMPARE(m_prompts->confirmCaptions, QStringList { "Backup reminder" });
}

// The counterpart of the test above: true from the reminder lets the window close, with no further
// question.
void TestMainFrm::reminderEndsTheProgram()
{
    m_w->setBackupReminder([](QWidget *) { return true; });
    showWindow();
    QVERIFY(m_w->close());
    QVERIFY(!m_w->isVisible());
}

// With no draft to show, the face carries sample texts, while the bank block and the fixed texts
// still come from the account and its layout. Fields are read by their number or by the name of
// their label.
void TestMainFrm::sampleTextsOfAnEmptyRegister()
{
    showWindow();
    CheckFace *face = m_w->face();
    QCOMPARE(face->fieldText(7), QStringLiteral("Payer Name"));
    QCOMPARE(face->fieldText(38), QStringLiteral("Payer Address\r\n\r\n"));
    QCOMPARE(labelText(*m_w, "lblMemo"), QStringLiteral("Test Pay Check...."));
    QCOMPARE(labelText(*m_w, "lblPayeeName"), QStringLiteral("testUser"));
    QCOMPARE(labelText(*m_w, "lblAmount"), QStringLiteral("**100.00"));
    QCOMPARE(labelText(*m_w, "lblAounmtText"), QStringLiteral("One Hundrand and 00/100"));
    QCOMPARE(labelText(*m_w, "lblDate"), Formats::shortDate(QDate::currentDate()));
    QCOMPARE(face->fieldText(18), blanks("John·Smith·\r\n1000·somewhere·RD·\r\nNoWhere,KY4200\r\n(111)·111-1111"));
    QCOMPARE(labelText(*m_w, "lblCheckNO"), QString());
    // The bank block is the account's.
    QCOMPARE(face->fieldText(3), QStringLiteral("My Bank\r\n123 Bank Road\r\n\r\n"));
    QCOMPARE(labelText(*m_w, "lblTransitCode"), QStringLiteral("67-76890"));
    // The label holds both halves of the MICR text joined together, here made from empty parts.
    QCOMPARE(labelText(*m_w, "LblMICR"), MakeMicrValue("", "", "") + MakeMicrValue2("", "", ""));
    // Fixed texts come from the layout.
    QCOMPARE(labelText(*m_w, "lblMemoText"), QStringLiteral("Memo:"));
    QCOMPARE(labelText(*m_w, "LblPayToText"), QStringLiteral("Pay To The"));
    QCOMPARE(m_prompts->errors, QStringList());

    // A reserved check number shows once the register reloads.
    m_dm->FetchMaxCheckNo();
    m_w->GetCheckList();
    QCOMPARE(labelText(*m_w, "lblCheckNO"), QStringLiteral("1001"));
}

void TestMainFrm::draftOnTheFace()
{
    draft(1, { { QStringLiteral("PayableTo"), QStringLiteral("Ada Wren") }, { QStringLiteral("Amount"), 12.5 } });
    // The payee's tags are part of the name and must come back unchanged.
    draft(2,
        { { QStringLiteral("PayableTo"), QStringLiteral("<b>Moss</b>") }, { QStringLiteral("Amount"), 99.0 },
            { QStringLiteral("CheckNo"), 4242 }, { QStringLiteral("BankAccountNoPre"), QStringLiteral("77") } });
    showWindow();
    // The first row of the list (highest serial number) is on the face.
    QCOMPARE(labelText(*m_w, "lblPayeeName"), QStringLiteral("<b>Moss</b>"));
    QCOMPARE(labelText(*m_w, "lblAmount"), QStringLiteral("**99.00"));
    QCOMPARE(labelText(*m_w, "lblCheckNO"), QStringLiteral("4242"));
    // The prefix 77 is put before the account number and its C: 77 + 0123456789 + C. Both halves
    // of the MICR text use the same joined number.
    QCOMPARE(labelText(*m_w, "LblMICR"),
        MakeMicrValue("4242", "123456789", "770123456789C") + MakeMicrValue2("4242", "123456789", "770123456789C"));
    clickCell(rowOf(QStringLiteral("1")), 4);
    QCOMPARE(labelText(*m_w, "lblPayeeName"), QStringLiteral("Ada Wren"));
    QCOMPARE(labelText(*m_w, "lblAmount"), QStringLiteral("**12.50"));
    // Moving by keyboard has to update the face just as a click does.
    QTest::keyClick(view(), Qt::Key_Up);
    QCOMPARE(labelText(*m_w, "lblAmount"), QStringLiteral("**99.00"));
}

void TestMainFrm::hiddenFieldHidesItsControl()
{
    draft(1, { { QStringLiteral("Memo"), QStringLiteral("Rent") } });
    // Written before the window shows, so the first load already reads it. The row with ID 12
    // controls lblMemo; its caption lblMemoText is separate and stays visible.
    Database(m_file).exec(QStringLiteral("update T200 set Display='0' where ID=12"));
    showWindow();
    auto *memo = m_w->findChild<QLabel *>(QStringLiteral("lblMemo"));
    // The text is filled in although the label is hidden; only its visibility follows the layout.
    QCOMPARE(memo->text(), QStringLiteral("Rent"));
    QVERIFY(!memo->isVisible());
    QVERIFY(m_w->findChild<QLabel *>(QStringLiteral("lblMemoText"))->isVisible());
    // A custom text hidden by the defaults stays hidden; showing it after the
    // designer closes takes effect.
    QVERIFY(!m_w->findChild<QLabel *>(QStringLiteral("LblCustom1"))->isVisible());
    // Stands in for the layout designer by changing the stored row. The window has to read the
    // layout again once the opener returns.
    m_w->setOpener(Opener::LayoutSetup,
        [this](QWidget *) { Database(m_file).exec(QStringLiteral("update T200 set Display='1' where ID=23")); });
    action("MenuItem5")->trigger();
    QVERIFY(m_w->findChild<QLabel *>(QStringLiteral("LblCustom1"))->isVisible());
    QCOMPARE(labelText(*m_w, "LblCustom1"), QStringLiteral("CHANGE TO YOUR TEXT"));
}

void TestMainFrm::micrFollowsTheLayoutFlag_data()
{
    QTest::addColumn<QString>("nodisplaymicr");
    QTest::addColumn<QString>("display");
    QTest::addColumn<bool>("visible");
    // All four combinations, because only the layout's flag decides: visible is true exactly where
    // display is "1".
    QTest::newRow("both on") << "Y"
                             << "1" << true;
    QTest::newRow("account off, layout on") << "N"
                                            << "1" << true;
    QTest::newRow("account on, layout off") << "Y"
                                            << "0" << false;
    QTest::newRow("both off") << "N"
                              << "0" << false;
}

void TestMainFrm::micrFollowsTheLayoutFlag()
{
    QFETCH(QString, nodisplaymicr);
    QFETCH(QString, display);
    QFETCH(bool, visible);
    {
        // The block closes the connection before the window reads the account.
        Database db(m_file);
        db.exec(QStringLiteral("update T100 set nodisplaymicr=?"), { nodisplaymicr });
        db.exec(QStringLiteral("update T200 set Display=? where ID=37"), { display });
    }
    showWindow();
    QCOMPARE(m_w->findChild<QLabel *>(QStringLiteral("LblMICR"))->isVisible(), visible);
}

void TestMainFrm::dashedDateShownLikeEightDigits()
{
    const QDate d = QDate::currentDate().addDays(-3);
    draft(1, { { QStringLiteral("CheckDate"), Formats::storedCheckDate(d) } });
    // Dates are compared as text, and '-' comes before every digit: 2014-05-20 sorts before
    // 20140101. The default filter could therefore leave this draft out.
    draft(2, { { QStringLiteral("CheckDate"), d.toString(QStringLiteral("yyyy-MM-dd")) } });
    showWindow();
    // A dashed date sorts before every eight-digit one; an earlier filter lists it.
    m_w->findChild<QDateEdit *>(QStringLiteral("DateEdit1"))->setDate(d.addYears(-1));
    // The order is by serial number, so the two spellings of the date have no influence on it.
    QCOMPARE(listedIds(), (QStringList { "2", "1" }));
    const QAbstractItemModel *m = view()->model();
    QCOMPARE(m->index(0, 5).data().toString(), Formats::shortDate(d));
    QCOMPARE(m->index(1, 5).data().toString(), Formats::shortDate(d));
    // The draft with the dashed date is on top and so on the face; the click on row 1 further down
    // shows the other spelling.
    QCOMPARE(labelText(*m_w, "lblDate"), Formats::shortDate(d));
    clickCell(1, 5);
    QCOMPARE(labelText(*m_w, "lblDate"), Formats::shortDate(d));
}

void TestMainFrm::damagedDateShowsRawInTheGrid()
{
    // As text this lies after any current date, so the filter lets it through and the row is
    // listed.
    draft(1, { { QStringLiteral("CheckDate"), QStringLiteral("9999-99-99") } });
    draft(2);
    showWindow();
    QCOMPARE(listedIds(), (QStringList { "2", "1" }));
    QCOMPARE(view()->model()->index(1, 5).data().toString(), QStringLiteral("9999-99-99"));
    // Forces the cells to be painted now, since a complaint raised while painting would otherwise
    // come after the check below.
    view()->viewport()->repaint();
    QCOMPARE(m_prompts->errors, QStringList());
    // The face cannot show it: the user is told once per visit of that row.
    clickCell(1, 3);
    QCOMPARE(m_prompts->errors.size(), 1);
    QVERIFY2(m_prompts->errors.first().contains(QStringLiteral("9999-99-99")), qPrintable(m_prompts->errors.first()));
}

// The amount is too large to be written in words. The error must reach the user without stopping
// the window, once per visit of the row and not once per reload.
void TestMainFrm::amountOutOfRangeReachesTheUser()
{
    draft(1);
    draft(
        2, { { QStringLiteral("Amount"), 123456789.0 }, { QStringLiteral("PayableTo"), QStringLiteral("Too Much") } });
    showWindow();
    const QStringList once { QStringLiteral("Out of range, must between 0.01 - 99999999.99") };
    // Draft 2 is on top, so its error appears as soon as the window shows.
    QCOMPARE(m_prompts->errors, once);
    // What came before the words is on the face.
    QCOMPARE(labelText(*m_w, "lblPayeeName"), QStringLiteral("Too Much"));
    QCOMPARE(labelText(*m_w, "lblAmount"), QStringLiteral("**123456789.00"));
    QVERIFY(m_w->isVisible());

    // Reloads that land on the same draft at the top say it no more.
    QTest::mouseClick(m_w->findChild<QPushButton *>(QStringLiteral("btnRefreash")), Qt::LeftButton);
    m_w->GetCheckList();
    auto *date = m_w->findChild<QDateEdit *>(QStringLiteral("DateEdit1"));
    // Changing the filter date reloads the list, one more way to land on the same draft.
    date->setDate(date->date().addDays(-1));
    m_w->ShowEveryone();
    QCOMPARE(listedIds(), (QStringList { "2", "1" }));
    QCOMPARE(labelText(*m_w, "lblPayeeName"), QStringLiteral("Too Much"));
    QCOMPARE(m_prompts->errors, once);

    // A new visit of the row tells it again.
    clickCell(rowOf(QStringLiteral("1")), 3);
    QCOMPARE(m_prompts->errors, once);
    clickCell(rowOf(QStringLiteral("2")), 3);
    // Adding the lists gives the same message twice.
    QCOMPARE(m_prompts->errors, once + once);
}

// Covers where pictures are looked for and what happens when one cannot be loaded. It uses one
// small image under two paths, and its size, 40 by 10, shows that the file was really read.
void TestMainFrm::pictures()
{
    QImage sig(40, 10, QImage::Format_RGB32);
    sig.fill(Qt::blue);
    QVERIFY(sig.save(m_work->file(QStringLiteral("sig.png"))));
    QVERIFY(QDir().mkpath(m_work->file(QStringLiteral("pics"))));
    QVERIFY(sig.save(m_work->file(QStringLiteral("pics/logo.png"))));
    // The signature is given as a bare name and the logo as a full path in a subfolder.
    Database(m_file).exec(QStringLiteral("update T100 set Signature='sig.png', Logo=?"),
        { m_work->file(QStringLiteral("pics/logo.png")) });
    showWindow();
    // A bare file name lives in the program's folder; a full path is taken as it is.
    QCOMPARE(m_w->face()->picture(20).size(), QSize(40, 10));
    QCOMPARE(m_w->signature().size(), QSize(40, 10));
    QCOMPARE(m_w->face()->picture(11).size(), QSize(40, 10));

    // Two ways to fail: a file that does not exist and one that is not a picture.
    Database(m_file).exec(QStringLiteral("update T100 set Signature='gone.png', Logo='notes.txt'"));
    QVERIFY(writeFile(m_work->file(QStringLiteral("notes.txt")), "not a picture"));
    m_w->ShowEveryone();
    // Both end as a null picture and, as the last checks show, without a message. The earlier
    // pictures must not linger.
    QVERIFY(m_w->face()->picture(20).isNull());
    QVERIFY(m_w->signature().isNull());
    QVERIFY(m_w->face()->picture(11).isNull());
    QCOMPARE(m_prompts->errors, QStringList());
    QCOMPARE(m_prompts->informations, QStringList());
}

void TestMainFrm::entriesWithoutOpenerSayNotYet_data()
{
    QTest::addColumn<QString>("entry");
    // Used twice: as the text of the menu entry and as the start of the message, dots included.
    QTest::addColumn<QString>("caption");
    QTest::newRow("check setup") << "MenuItem4"
                                 << "Check Setup";
    QTest::newRow("layout setup") << "MenuItem5"
                                  << "Layout Setup";
    QTest::newRow("new account") << "MenuItem15"
                                 << "New Account...";
    QTest::newRow("select account") << "MenuItem16"
                                    << "Select Account...";
    QTest::newRow("delete account") << "MenuItem17"
                                    << "Delete Account...";
    QTest::newRow("duplicate account") << "MenuItem19"
                                       << "Duplicate Account";
    QTest::newRow("backup") << "MenuItem18"
                            << "Backup Current Account";
    QTest::newRow("restore") << "MenuItem20"
                             << "Restore Account";
    QTest::newRow("report") << "MenuItem11"
                            << "Report";
    QTest::newRow("import") << "MenuItem28"
                            << "Import Checks";
    QTest::newRow("export") << "MenuItem29"
                            << "Export to csv file";
    QTest::newRow("about") << "MenuItem25"
                           << "About Quillmoor ...";
}

void TestMainFrm::entriesWithoutOpenerSayNotYet()
{
    QFETCH(QString, entry);
    QFETCH(QString, caption);
    showWindow();
    QAction *a = m_w->findChild<QAction *>(entry);
    QVERIFY(a);
    // The '&' only marks the shortcut letter. It is taken out of a copy, so the action keeps its
    // text.
    QCOMPARE(a->text().remove(QLatin1Char('&')), caption);
    QVERIFY(a->isVisible());
    QVERIFY(a->isEnabled());
    a->trigger();
    // An entry without an opener stays visible and enabled, and says so when chosen instead of
    // doing nothing.
    QCOMPARE(m_prompts->informations, QStringList { caption + QStringLiteral(" is not available yet.") });
}

// Runs one opener after another. Each changes the database as its window would, and the test then
// checks that exactly the affected part is shown anew. The steps build on each other, so their
// order matters.
void TestMainFrm::refreshAfterOpeners()
{
    showWindow();
    QList<Opener> opened;
    // Check setup: everything is read again.
    m_w->setOpener(Opener::CheckSetup, [&](QWidget *owner) {
        QCOMPARE(owner, m_w);
        opened << Opener::CheckSetup;
        // Changes the stored bank name while the window still shows the old one; the new text can
        // appear only through a reload after the opener returns.
        Database(m_file).exec(QStringLiteral("update T100 set BankName='Harbour Trust'"));
    });
    action("MenuItem4")->trigger();
    QCOMPARE(m_w->face()->fieldText(3), QStringLiteral("Harbour Trust\r\n123 Bank Road\r\n\r\n"));

    // Layout setup: a field moved by an inch moves 96 pixels.
    const QPoint before = m_w->face()->fieldWidget(19)->pos();
    m_w->setOpener(Opener::LayoutSetup, [&](QWidget *) {
        opened << Opener::LayoutSetup;
        Database(m_file).exec(QStringLiteral("update T200 set XPos=XPos+1, YPos=YPos+0.5 where ID=19"));
    });
    action("MenuItem5")->trigger();
    // One inch is 96 pixels here, so the half inch downward is 48.
    QCOMPARE(m_w->face()->fieldWidget(19)->pos(), before + QPoint(96, 48));

    // Import: the list is read again.
    m_w->setOpener(Opener::ImportChecks, [&](QWidget *) {
        opened << Opener::ImportChecks;
        draft(5);
    });
    action("MenuItem28")->trigger();
    QCOMPARE(listedIds(), QStringList { "5" });

    // Selecting another account shows it.
    const QString other = m_work->file(QStringLiteral("Harbour.db"));
    // Creating the account is kept outside the opener, so what the opener does is only the switch.
    createAccount(*m_dm, other);
    insertDraft(other, 77, { { QStringLiteral("CheckDate"), today() } });
    m_w->setOpener(Opener::SelectAccount, [&](QWidget *) {
        opened << Opener::SelectAccount;
        // The opener itself switches the account; the window only has to notice it afterwards.
        QVERIFY(m_dm->ChangAccounts(other));
    });
    action("MenuItem16")->trigger();
    QCOMPARE(listedIds(), QStringList { "77" });
    QCOMPARE(m_w->windowTitle(),
        QStringLiteral("Quillmoor,current account:Harbour, Database Directory:") + m_dm->GetDBDir());

    // The report changes nothing the window shows.
    m_w->setOpener(Opener::Report, [&](QWidget *) { opened << Opener::Report; });
    action("MenuItem11")->trigger();
    // Each opener ran once and in this order, so no menu entry led to another one's window.
    QCOMPARE(opened,
        (QList<Opener> {
            Opener::CheckSetup, Opener::LayoutSetup, Opener::ImportChecks, Opener::SelectAccount, Opener::Report }));
    QCOMPARE(m_prompts->informations, QStringList());
    QCOMPARE(m_prompts->errors, QStringList());
}

void TestMainFrm::accountWindowsLeftWithoutAChange_data()
{
    // The opener's value travels as int, so the enum needs no metatype for the column.
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("entry");
    QTest::newRow("new account") << int(Opener::NewAccount) << "MenuItem15";
    QTest::newRow("select account") << int(Opener::SelectAccount) << "MenuItem16";
    QTest::newRow("delete account") << int(Opener::DeleteAccount) << "MenuItem17";
    QTest::newRow("duplicate account") << int(Opener::DuplicateAccount) << "MenuItem19";
}

// An account window may be left without a choice. The first half shows that filter, list, ticks
// and title then stay as they are; the second half that a real switch resets them.
void TestMainFrm::accountWindowsLeftWithoutAChange()
{
    QFETCH(int, which);
    QFETCH(QString, entry);
    // Sixty days old, so it is listed only because the filter is set back three months. Falling
    // back to the default month would lose it from the list and reveal an unwanted reset.
    draft(1, { { QStringLiteral("CheckDate"), today(60) } });
    draft(2);
    showWindow();
    auto *date = m_w->findChild<QDateEdit *>(QStringLiteral("DateEdit1"));
    const QDate filter = QDate::currentDate().addMonths(-3);
    date->setDate(filter);
    clickTick(QStringLiteral("1"));
    QCOMPARE(m_w->CheckIDs(), QStringLiteral("1"));
    const QString title = m_w->windowTitle();
    int opened = 0;
    // This opener does nothing but count, like a window that was cancelled.
    m_w->setOpener(Opener(which), [&](QWidget *) { ++opened; });
    m_w->findChild<QAction *>(entry)->trigger();
    QCOMPARE(opened, 1);
    QCOMPARE(date->date(), filter);
    QCOMPARE(listedIds(), (QStringList { "2", "1" }));
    QCOMPARE(m_w->CheckIDs(), QStringLiteral("1"));
    QCOMPARE(bar(), QStringLiteral("Current Selected Check:1"));
    QCOMPARE(m_w->windowTitle(), title);

    // A window that did switch the account shows the new one.
    const QString other = m_work->file(QStringLiteral("Harbour.db"));
    createAccount(*m_dm, other);
    insertDraft(other, 77, { { QStringLiteral("CheckDate"), today() } });
    // The window must react to the change of account and not to the kind of window, so each of the
    // four rows switches in the same way.
    m_w->setOpener(Opener(which), [&](QWidget *) { QVERIFY(m_dm->ChangAccounts(other)); });
    m_w->findChild<QAction *>(entry)->trigger();
    QCOMPARE(listedIds(), QStringList { "77" });
    QCOMPARE(m_w->CheckIDs(), QString());
    // The new account starts with the default filter of one month, not with the one set for the
    // old account.
    QCOMPARE(date->date(), QDate::currentDate().addMonths(-1));
    QCOMPARE(m_prompts->errors, QStringList());
}

void TestMainFrm::webPages_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("page");
    QTest::newRow("order checks") << "MenuItem13" << int(WebLinks::Page::OrderChecks);
    QTest::newRow("special orders") << "MenuItem14" << int(WebLinks::Page::SpecialOrders);
    // Only the ends of the product list are tried; indexes 0 and 3 belong to MenuItem21 and
    // MenuItem24.
    QTest::newRow("first product") << "MenuItem21" << int(WebLinks::products().at(0));
    QTest::newRow("last product") << "MenuItem24" << int(WebLinks::products().at(3));
    QTest::newRow("help") << "MenuItem26" << int(WebLinks::Page::Help);
}

void TestMainFrm::webPages()
{
    QFETCH(QString, entry);
    QFETCH(int, page);
    showWindow();
    QAction *a = m_w->findChild<QAction *>(entry);
    QVERIFY(a);
    // The help entry is left out of this comparison; its menu text is not checked here.
    if (entry != QLatin1String("MenuItem26"))
        QCOMPARE(a->text(), WebLinks::caption(WebLinks::Page(page)));
    a->trigger();
    const QUrl url = WebLinks::url(WebLinks::Page(page));
    // The address is recorded by the prompts, so no browser starts during the test.
    QCOMPARE(m_prompts->openedUrls, QList<QUrl> { url });
    QCOMPARE(m_prompts->informations, QStringList());

    // Without a browser the user is given the address.
    m_prompts->browserOpens = false;
    a->trigger();
    // The browser is still tried first, so the address is recorded a second time before the user
    // is told.
    QCOMPARE(m_prompts->openedUrls.size(), 2);
    QCOMPARE(m_prompts->informations.size(), 1);
    QVERIFY2(m_prompts->informations.first().endsWith(url.toString()), qPrintable(m_prompts->informations.first()));
}

// First clicks Print with no hook installed, then records what both print buttons hand over: the
// ids, the sort order, the signature and whether stubs are wanted.
void TestMainFrm::printHandsOverTheSelection()
{
    for (int id : { 1, 2, 3 })
        draft(id);
    QImage sig(30, 10, QImage::Format_RGB32);
    sig.fill(Qt::darkBlue);
    QVERIFY(sig.save(m_work->file(QStringLiteral("signature.png"))));
    Database(m_file).exec(QStringLiteral("update T100 set Signature='signature.png'"));
    showWindow();
    m_w->btnPrintClick();
    QCOMPARE(m_prompts->informations, QStringList { QStringLiteral("Printing is not available yet.") });

    QList<PrintRequest> requests;
    m_w->setPrintHook([&](QWidget *owner, const PrintRequest &r) {
        QCOMPARE(owner, m_w);
        requests << r;
    });
    // Sorting comes before the ticks because it reloads the list, which would empty the selection.
    m_w->DBGrid1TitleClick(1);
    clickTick(QStringLiteral("3"));
    clickTick(QStringLiteral("1"));
    QTest::mouseClick(m_w->findChild<QPushButton *>(QStringLiteral("btnPrint")), Qt::LeftButton);
    QTest::mouseClick(m_w->findChild<QPushButton *>(QStringLiteral("btnPrintNoSt")), Qt::LeftButton);
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(0).noStubs, false);
    QCOMPARE(requests.at(1).noStubs, true);
    // The ids are handed over in tick order. The sort field and direction travel beside them, so
    // the receiver can arrange the checks as listed.
    QCOMPARE(requests.at(0).CheckIDs, QStringLiteral("3,1"));
    QCOMPARE(requests.at(0).SortField, QStringLiteral("CheckNo"));
    QCOMPARE(requests.at(0).SortOrder, QStringLiteral("asc"));
    // The picture itself is handed over, already loaded, and not its file name.
    QCOMPARE(requests.at(0).Signature.size(), QSize(30, 10));
}

// Gives the four drafts the four possible states: 1 printed, 2 printed and void, 3 void without
// being printed, 4 neither.
void TestMainFrm::printedColumnAndSummary()
{
    for (int id : { 1, 2, 3, 4 })
        draft(id);
    logPrint(m_file, { 1, 2 });
    IssuedChecks::voidChecks(m_file, { 2, 3 }, QString(), kPrinted);
    showWindow();
    const int printed = m_w->gridModel()->columnCount() - 1;
    QStringList shown;
    for (const char *id : { "1", "2", "3", "4" })
        shown << m_w->gridModel()->index(rowOf(QLatin1String(id)), printed).data().toString();
    // Void wins over the print date: draft 2 has both and shows only VOID.
    QCOMPARE(shown, QStringList({ "01/06/2014", "VOID", "VOID", "" }));
    // Clicking its title sorts by nothing: it is not a column of the drafts.
    m_w->DBGrid1TitleClick(printed);
    QCOMPARE(m_w->SortField(), QStringLiteral("CheckID"));

    const auto summary = [this] { return labelText(*m_w, "lblSummary"); };
    clickTick(QStringLiteral("4"));
    // Nothing ticked is printed or void, so the counts are left out altogether.
    QCOMPARE(summary(), QStringLiteral("1 of 4 ticked, total $123.45"));
    m_w->btnSelectAllClick();
    // 4 * 123.45 = 493.80. Draft 2 counts as void only, so one is printed and two are void.
    QCOMPARE(summary(), QStringLiteral("4 of 4 ticked, total $493.80; 1 printed, 2 void"));
    clickTick(QStringLiteral("3"));
    // Without draft 3 the sum is 3 * 123.45 = 370.35, and one void is left.
    QCOMPARE(summary(), QStringLiteral("3 of 4 ticked, total $370.35; 1 printed, 1 void"));
}

void TestMainFrm::printRefreshesThePrintedColumn()
{
    for (int id : { 1, 2 })
        draft(id);
    showWindow();
    // Does what the print job would: it logs the print. The ids convert to one number only because
    // a single check is ticked.
    m_w->setPrintHook([&](QWidget *, const PrintRequest &r) { logPrint(m_file, { r.CheckIDs.toLongLong() }); });
    clickTick(QStringLiteral("2"));
    m_w->btnPrintClick();
    const int printed = m_w->gridModel()->columnCount() - 1;
    // The new state shows although nothing asked for a refresh; the window updates the column
    // after the hook returns.
    QCOMPARE(
        m_w->gridModel()->index(rowOf(QStringLiteral("2")), printed).data().toString(), QStringLiteral("01/06/2014"));
    // Unlike a refresh, printing leaves the ticks in place.
    QCOMPARE(m_w->CheckIDs(), QStringLiteral("2"));
    // Once one of the two counts is above zero both are written, so "0 void" appears.
    QCOMPARE(labelText(*m_w, "lblSummary"), QStringLiteral("1 of 2 ticked, total $123.45; 1 printed, 0 void"));
}

// Follows the Void button from an empty selection through a cancelled and an answered prompt. At
// the end it turns into Unvoid, because everything ticked is void by then.
void TestMainFrm::voidAsksForAReason()
{
    for (int id : { 1, 2, 3 })
        draft(id);
    // Draft 2 starts out void, which makes the selection below a mixed one.
    IssuedChecks::voidChecks(m_file, { 2 }, QStringLiteral("earlier"), kPrinted);
    showWindow();
    m_w->btnVoidClick();
    QCOMPARE(m_prompts->informations, QStringList { QStringLiteral("Please select the checks to void.") });

    clickTick(QStringLiteral("1"));
    clickTick(QStringLiteral("2"));
    // Cancelled: nothing happens.
    QTest::mouseClick(m_w->findChild<QPushButton *>(QStringLiteral("btnVoid")), Qt::LeftButton);
    // No answer was set, and that counts as cancelling. Two checks are ticked, but the prompt
    // names only 1001, the one not void yet.
    QCOMPARE(m_prompts->textLabels.size(), 1);
    QVERIFY2(m_prompts->textLabels.first().startsWith(QStringLiteral("Void 1 ticked check: 1001?")),
        qPrintable(m_prompts->textLabels.first()));
    // Only the void made at the start of the test is stored.
    QCOMPARE(rowsOf(m_file, QStringLiteral("CheckVoid")).size(), 1);

    // The blanks at both ends must be gone from the stored reason.
    m_prompts->textAnswers = { QStringLiteral("  torn in the printer ") };
    m_w->btnVoidClick();
    Database db(m_file);
    QCOMPARE(db.select(QStringLiteral("select Reason from CheckVoid where CheckID=1"))
                 .first()
                 .text(QStringLiteral("Reason")),
        QStringLiteral("torn in the printer"));
    const int printed = m_w->gridModel()->columnCount() - 1;
    QCOMPARE(m_w->gridModel()->index(rowOf(QStringLiteral("1")), printed).data().toString(), QStringLiteral("VOID"));
    // Voiding keeps the selection, and so the button can change its meaning for the same two
    // checks.
    QCOMPARE(m_w->CheckIDs(), QStringLiteral("1,2"));
    QCOMPARE(m_prompts->errors, QStringList());

    // Both void now: the button takes the void off instead, and says so.
    auto *button = m_w->findChild<QPushButton *>(QStringLiteral("btnVoid"));
    QCOMPARE(button->text(), QStringLiteral("Unvoid"));
    QCOMPARE(button->accessibleName(), QStringLiteral("Unvoid"));
    m_w->btnVoidClick();
    QCOMPARE(m_prompts->confirmCaptions, QStringList { "Unvoid checks" });
    // The question was asked but no answer was set, which counts as No, so both voids remain.
    QCOMPARE(rowsOf(m_file, QStringLiteral("CheckVoid")).size(), 2);
    clickTick(QStringLiteral("3"));
    // Draft 3 is not void. One such check among the ticked ones is enough for the button to offer
    // Void again.
    QCOMPARE(button->text(), QStringLiteral("Void"));
}

// A void can be taken back only while no pay file has reported it. The test marks one of two voids
// as sent, tries both together, and then the other one alone.
void TestMainFrm::unvoidOnlyBeforeTheBankKnows()
{
    for (int id : { 1, 2 })
        draft(id);
    IssuedChecks::voidChecks(m_file, { 1, 2 }, QString(), kPrinted);
    {
        Database db(m_file);
        Database::Transaction tx(db);
        QList<PayFileSource> sent;
        // The wide range of dates catches both voids whatever today is; only the record of check 1
        // is kept and marked as sent.
        PayFileStore::scan(db, QDate(2000, 1, 1), QDate(2100, 1, 1), false, [&](const PayFileRecord &r) {
            if (r.checkId == 1)
                sent << r.source();
        });
        PayFileStore::markSent(db, sent, QStringLiteral("/bank/pp.csv"), kPrinted);
        tx.commit();
    }
    showWindow();
    clickTick(QStringLiteral("1"));
    clickTick(QStringLiteral("2"));
    m_prompts->confirmAnswers = { true };
    m_w->btnUnvoidClick();
    // The question comes first; whether the bank knows of a void is told only after the Yes.
    QCOMPARE(m_prompts->confirmations,
        QStringList { "Take the void off 2 ticked checks: 1001, 1002? They can then be printed again." });
    // All or nothing: 1002 alone could be unvoided, but with 1001 in the selection neither is
    // touched.
    QCOMPARE(m_prompts->informations,
        QStringList { "1001 was sent to the bank as void in /bank/pp.csv on 01/06/2014.\nA void the bank knows of "
                      "stays void. Nothing was changed." });
    QCOMPARE(rowsOf(m_file, QStringLiteral("CheckVoid")).size(), 2);

    // Unticks the check already sent, which leaves only 2 selected.
    clickTick(QStringLiteral("1"));
    m_prompts->confirmAnswers = { true };
    QCOMPARE(m_w->findChild<QPushButton *>(QStringLiteral("btnVoid"))->text(), QStringLiteral("Unvoid"));
    QTest::mouseClick(m_w->findChild<QPushButton *>(QStringLiteral("btnVoid")), Qt::LeftButton);
    QCOMPARE(rowsOf(m_file, QStringLiteral("CheckVoid")).size(), 1);
    const int printed = m_w->gridModel()->columnCount() - 1;
    // Draft 2 was never printed, so without the void its cell is empty.
    QCOMPARE(m_w->gridModel()->index(rowOf(QStringLiteral("2")), printed).data().toString(), QString());
}

// The question before deleting must name the printed and the void checks among those ticked. Draft
// 3 is neither and is only deleted along with them.
void TestMainFrm::deleteNamesPrintedAndVoid()
{
    for (int id : { 1, 2, 3 })
        draft(id);
    logPrint(m_file, { 1 });
    IssuedChecks::voidChecks(m_file, { 2 }, QString(), kPrinted);
    showWindow();
    for (const char *id : { "1", "2", "3" })
        clickTick(QLatin1String(id));
    m_prompts->confirmAnswers = { false };
    m_w->btnDeleteClick();
    QCOMPARE(m_prompts->confirmations,
        QStringList { "Are you sure to delete the selected check?\n\n1 of them was printed: 1001.\n\n1 of them is "
                      "void: 1002.\nThe print log keeps their record, and positive-pay files still list them." });
    // The answer was No, so nothing has been deleted yet.
    QCOMPARE(rowsOf(m_file, QStringLiteral("T104")).size(), 3);
    m_prompts->confirmAnswers = { true };
    m_w->btnDeleteClick();
    QCOMPARE(rowsOf(m_file, QStringLiteral("T104")).size(), 0);
    // The print log and the void records outlive the drafts, as the question promised.
    QCOMPARE(rowsOf(m_file, QStringLiteral("PrintLog")).size(), 1);
    QCOMPARE(rowsOf(m_file, QStringLiteral("CheckVoid")).size(), 1);
}

// Unlike the guiless tests this one builds real widgets, so it runs on a full QApplication and
// needs a display or a platform plugin that does without one.
QTEST_MAIN(TestMainFrm)
#include "tst_mainfrm.moc"
