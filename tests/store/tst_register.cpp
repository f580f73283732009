/*
 * Checks the register: the list of drafts from table T104, its ticks and their total, and the
 * deletion of drafts. init() gives each run a new account opened in a TDataModule1, and the tests
 * put drafts straight into its file. Most then call setListQuery and open() on the module's
 * CheckListModel, in that order, and compare what the model shows with what was stored. A long
 * list arrives in two steps, open() for the first rows and fetchRest() for the others, and several
 * tests look at what may happen in between. Ticks set in the model stay in memory, while
 * deleteChecks works on the file itself.
 */
#include "core/errors.h"
#include "store/checklistmodel.h"
#include "store/database.h"
#include "store/datamodule.h"
#include "store/register.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace TestSupport;

namespace {
// Many drafts at once: CheckID i, payee "Payee i", amount i dollars, dated
// from `first` on, one day apart every ten drafts.
void insertMany(const QString &file, int count, const QDate &first = QDate(2013, 1, 1))
{
    Database db(file);
    // A single transaction spares a commit for each row, which matters with thousands of them.
    Database::Transaction tx(db);
    for (int i = 1; i <= count; ++i) {
        // The integer division i / 10 sets the day: drafts 1 to 9 fall on the first date, 10 to 19
        // on the next.
        db.exec(QStringLiteral("insert into T104 (CheckID, CheckNo, CheckDate, Amount, PayeeName, checked) "
                               "values (?,?,?,?,?,'0')"),
            { i, 1000 + i, first.addDays(i / 10).toString(QStringLiteral("yyyyMMdd")), double(i),
                QStringLiteral("Payee %1").arg(i) });
    }
    tx.commit();
}

// Covers only the rows the model has so far, so before fetchRest() a long list gives just its
// first part.
QStringList listed(const CheckListModel &m, const QString &column)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.text(r, column);
    return out;
}
} // namespace

class TestRegister : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void filterKeepsTheBoundaryDay();
    void sortsByAnyColumn_data();
    void sortsByAnyColumn();
    void refusesUnknownSortTerms_data();
    void refusesUnknownSortTerms();
    void readsRowsInBlocksAndForgetsOldOnes();
    void longListReadInTwoSteps();
    void listChangedBetweenTheTwoSteps();
    void ticksAndTheirTotal();
    void oddStoredValues();
    void rowGoneUnderneathReadsEmpty();
    void columnNamesInAnotherCase();
    void deletesExactlyTheListed_data();
    void deletesExactlyTheListed();
    void deletesALongSelection();

private:
    // Raw pointers, because both objects are built anew in init() and deleted in cleanup(), which
    // QtTest calls around each test function and each of its data rows.
    TempWorkDir *m_work = nullptr;
    TDataModule1 *m_dm = nullptr;
    QString m_file;
};

void TestRegister::init()
{
    m_work = new TempWorkDir;
    m_dm = new TDataModule1;
    m_file = m_work->file(QStringLiteral("a.db"));
    createAccount(*m_dm, m_file);
    // If this fails, QtTest skips the test itself, so the tests can rely on an open account.
    QVERIFY(m_dm->ChangAccounts(m_file));
}

void TestRegister::cleanup()
{
    // The reverse of the order in init(): the module has its account file in the work folder, so
    // it goes before the folder does.
    delete m_dm;
    delete m_work;
}

void TestRegister::filterKeepsTheBoundaryDay()
{
    // One draft the day before the limit, one on it and one in the next year.
    insertDraft(m_file, 1, { { QStringLiteral("CheckDate"), QStringLiteral("20130606") } });
    insertDraft(m_file, 2, { { QStringLiteral("CheckDate"), QStringLiteral("20130607") } });
    insertDraft(m_file, 3, { { QStringLiteral("CheckDate"), QStringLiteral("20140101") } });
    CheckListModel &m = *m_dm->dsMain();
    RegisterStore::setListQuery(m, QDate(2013, 6, 7), QStringLiteral("CheckID"), QStringLiteral("desc"));
    // The date is a bound value, and >= is what keeps the boundary day. Dates stored as yyyyMMdd
    // sort as text in the order of time.
    QCOMPARE(m.query(), QStringLiteral("Select * from T104 where CheckDate>=? order by CheckID desc"));
    m.open();
    QCOMPARE(listed(m, QStringLiteral("CheckID")), (QStringList { "3", "2" }));
    QCOMPARE(m.currentRow(), 0);
}

void TestRegister::sortsByAnyColumn_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QStringList>("ids");
    // Sorted by month first, as in 01/02/2014, 09/30/2013, 10/01/2013, the order would be 1, 2, 3.
    // The stored form gives 2, 3, 1.
    QTest::newRow("date, chronological") << "CheckDate"
                                         << "asc" << QStringList { "2", "3", "1" };
    // As numbers 1200, 50 and 7.5 give 3, 1, 2; compared as text they would give 2, 1, 3. The
    // capitals show that the order word may come in either case.
    QTest::newRow("amount down") << "Amount"
                                 << "DESC" << QStringList { "3", "1", "2" };
    QTest::newRow("payee") << "PayableTo"
                           << "asc" << QStringList { "1", "3", "2" };
    // The stored texts are 1, 0 and an empty one, which sorts last when descending.
    QTest::newRow("tick column") << "checked"
                                 << "desc" << QStringList { "3", "1", "2" };
}

void TestRegister::sortsByAnyColumn()
{
    QFETCH(QString, field);
    QFETCH(QString, order);
    QFETCH(QStringList, ids);
    insertDraft(
        m_file, 1, { { "CheckDate", "20140102" }, { "Amount", 50.0 }, { "PayableTo", "Adams" }, { "checked", "0" } });
    insertDraft(
        m_file, 2, { { "CheckDate", "20130930" }, { "Amount", 7.5 }, { "PayableTo", "Zeller" }, { "checked", "" } });
    insertDraft(
        m_file, 3, { { "CheckDate", "20131001" }, { "Amount", 1200.0 }, { "PayableTo", "Moss" }, { "checked", "1" } });
    CheckListModel &m = *m_dm->dsMain();
    RegisterStore::setListQuery(m, QDate(2000, 1, 1), field, order);
    m.open();
    QCOMPARE(listed(m, QStringLiteral("CheckID")), ids);
}

void TestRegister::refusesUnknownSortTerms_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("order");
    // A column name and a sort direction cannot be bound as values and become part of the query
    // text, so anything but a known word must be refused.
    QTest::newRow("statement in the column") << "CheckID; drop table T104"
                                             << "asc";
    QTest::newRow("two columns") << "Amount, Memo"
                                 << "asc";
    QTest::newRow("another table's column") << "BankAccountNoSuf"
                                            << "asc";
    QTest::newRow("statement in the order") << "CheckID"
                                            << "asc; delete from T104";
    QTest::newRow("no order") << "CheckID"
                              << "";
}

void TestRegister::refusesUnknownSortTerms()
{
    QFETCH(QString, field);
    QFETCH(QString, order);
    insertDraft(m_file, 1);
    CheckListModel &m = *m_dm->dsMain();
    // A valid query is set first, so there is something to compare with after the refusal: a
    // refused call must leave the model's query alone.
    RegisterStore::setListQuery(m, QDate(2000, 1, 1), QStringLiteral("CheckID"), QStringLiteral("asc"));
    const QString before = m.query();
    QVERIFY_THROWS_EXCEPTION(QmError, RegisterStore::setListQuery(m, QDate(2000, 1, 1), field, order));
    QCOMPARE(m.query(), before);
    m.open();
    // The draft is still there, so no part of the refused text was run.
    QCOMPARE(m.rowCount(), 1);
}

void TestRegister::readsRowsInBlocksAndForgetsOldOnes()
{
    insertMany(m_file, 5000);
    CheckListModel &m = *m_dm->dsMain();
    // The tester watches the model's signals and indexes while the test runs and reports a breach
    // of the model rules as a test failure.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    RegisterStore::setListQuery(m, QDate(2000, 1, 1), QStringLiteral("CheckID"), QStringLiteral("asc"));
    m.open();
    // open() stops after FirstRows rows; the row count grows to the full 5000 only with
    // fetchRest().
    QCOMPARE(m.rowCount(), CheckListModel::FirstRows);
    m.fetchRest();
    QCOMPARE(m.rowCount(), 5000);
    // Opening reads no whole row yet.
    QCOMPARE(m.cachedRows(), 0);
    const int payee = m.columnOf(QStringLiteral("PayeeName"));
    // Asking for the last row reads a small block of rows and not the 4999 before it, as the two
    // limits below show.
    QCOMPARE(m.index(4999, payee).data().toString(), QStringLiteral("Payee 5000"));
    QVERIFY(m.cachedRows() > 0);
    QVERIFY(m.cachedRows() < 100);
    // Going through the whole list makes the model drop old blocks on the way; each row must still
    // show its own draft.
    for (int r = 0; r < m.rowCount(); ++r)
        QCOMPARE(m.text(r, QStringLiteral("PayeeName")), QStringLiteral("Payee %1").arg(r + 1));
    // What is held stays small however far the user scrolls.
    QVERIFY2(m.cachedRows() <= 2048, qPrintable(QString::number(m.cachedRows())));
    // Rows read long ago come back right.
    QCOMPARE(m.text(0, QStringLiteral("PayeeName")), QStringLiteral("Payee 1"));
    // Row r holds CheckID r + 1 in this order, so row 2500 is draft 2501, with an amount of 2501
    // dollars.
    QCOMPARE(m.draft(2500).payeeName, QStringLiteral("Payee 2501"));
    QCOMPARE(m.draft(2500).amount, 2501.0);
    QCOMPARE(m.draft(2500).checkId, 2501);
}

void TestRegister::longListReadInTwoSteps()
{
    // The 88 rows past FirstRows are left for the second step. Sorted downwards, row r holds
    // CheckID count - r, so CheckID 1 is in the very last row.
    const int count = CheckListModel::FirstRows + 88;
    insertMany(m_file, count);
    {
        // A stored tick on the last row of the list.
        Database db(m_file);
        db.exec(QStringLiteral("update T104 set checked='1' where CheckID=1"));
    }
    CheckListModel &m = *m_dm->dsMain();
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    RegisterStore::setListQuery(m, QDate(2000, 1, 1), QStringLiteral("CheckID"), QStringLiteral("desc"));
    m.open();
    QVERIFY(!m.isComplete());
    QCOMPARE(m.rowCount(), CheckListModel::FirstRows);
    // The stored tick belongs to a row that has not been read yet, so it is not counted at this
    // point.
    QCOMPARE(m.tickedCount(), 0);
    // Ticked between the two steps, to see that fetchRest() keeps it.
    m.setText(3, QStringLiteral("checked"), QStringLiteral("1"));
    const int last = CheckListModel::FirstRows - 1;
    QCOMPARE(m.text(last, QStringLiteral("PayeeName")), QStringLiteral("Payee %1").arg(count - last));

    // The spies start after open(), so they record only what fetchRest() sends.
    QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);
    QSignalSpy complete(&m, &CheckListModel::listComplete);
    m.fetchRest();
    QVERIFY(m.isComplete());
    QCOMPARE(m.rowCount(), count);
    // The rest arrives as one insertion. Arguments 1 and 2 of rowsInserted are the first and last
    // new row, so the first part is neither reset nor moved.
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.first().at(1).toInt(), CheckListModel::FirstRows);
    QCOMPARE(inserted.first().at(2).toInt(), count - 1);
    QCOMPARE(complete.size(), 1);
    // False says that the rows read earlier still hold; the next test gets true.
    QCOMPARE(complete.first().at(0).toBool(), false);
    // Looks at both sides of the seam between the steps and at the end, where a row skipped or
    // read twice would show.
    for (int row : { last, last + 1, count - 1 })
        QCOMPARE(m.text(row, QStringLiteral("PayeeName")), QStringLiteral("Payee %1").arg(count - row));
    // The tick given meanwhile stays; the stored one of a late row counts.
    QVERIFY(m.isTicked(3));
    QVERIFY(m.isTicked(count - 1));
    QCOMPARE(m.tickedCount(), 2);
    // Draft i is worth i dollars. Row 3 is draft count - 3 and the last row is draft 1, so the sum
    // is count - 3 + 1 dollars, times 100 for cents.
    QCOMPARE(m.tickedCents(), qint64(count - 3 + 1) * 100);
    QCOMPARE(listed(m, QStringLiteral("CheckID")).first(), QString::number(count));
    QCOMPARE(listed(m, QStringLiteral("CheckID")).last(), QStringLiteral("1"));
    // Once whole, the list is not read again.
    m.fetchRest();
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(complete.size(), 1);
}

// With a new draft at the head, each old row moves down by one. Appending the rest to the rows
// already read would repeat the draft at the seam and miss the new one, so the list has to be read
// again from the start.
void TestRegister::listChangedBetweenTheTwoSteps()
{
    const int count = CheckListModel::FirstRows + 10;
    insertMany(m_file, count);
    CheckListModel &m = *m_dm->dsMain();
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    RegisterStore::setListQuery(m, QDate(2000, 1, 1), QStringLiteral("CheckID"), QStringLiteral("desc"));
    m.open();
    // This tick belongs to the list as first read and is expected to be gone after the second
    // reading.
    m.setText(0, QStringLiteral("checked"), QStringLiteral("1"));
    // Another program adds a draft that heads the list.
    insertDraft(m_file, count + 1, { { QStringLiteral("CheckDate"), QStringLiteral("20200101") } });
    QSignalSpy complete(&m, &CheckListModel::listComplete);
    m.fetchRest();
    QCOMPARE(complete.size(), 1);
    // True tells the receiver that the list was replaced: ticks given since open() are lost and
    // the current row is back at 0.
    QCOMPARE(complete.first().at(0).toBool(), true);
    QCOMPARE(m.rowCount(), count + 1);
    QCOMPARE(m.checkId(0), QString::number(count + 1));
    QCOMPARE(m.checkId(count), QStringLiteral("1"));
    QCOMPARE(m.tickedCount(), 0);
    QCOMPARE(m.currentRow(), 0);
}

void TestRegister::ticksAndTheirTotal()
{
    // Neither 10.10 nor 0.20 is exact in binary, so a total kept in whole cents avoids small
    // errors adding up.
    insertDraft(m_file, 1, { { QStringLiteral("Amount"), 10.10 } });
    insertDraft(m_file, 2, { { QStringLiteral("Amount"), 0.20 } });
    insertDraft(
        m_file, 3, { { QStringLiteral("Amount"), 1250.0 }, { QStringLiteral("checked"), QStringLiteral("1") } });
    CheckListModel &m = *m_dm->dsMain();
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    RegisterStore::setListQuery(m, QDate(2000, 1, 1), QStringLiteral("CheckID"), QStringLiteral("asc"));
    m.open();
    // A stored tick shows as stored.
    QCOMPARE(m.tickedCount(), 1);
    QCOMPARE(m.tickedCents(), 125000);
    m.setText(0, QStringLiteral("checked"), QStringLiteral("1"));
    m.setText(1, QStringLiteral("checked"), QStringLiteral("1"));
    QCOMPARE(m.tickedCount(), 3);
    // 1010 + 20 + 125000 = 126030. Taking the tick off row 0 below leaves 125020.
    QCOMPARE(m.tickedCents(), 126030);
    m.setText(0, QStringLiteral("checked"), QStringLiteral("0"));
    QCOMPARE(m.tickedCents(), 125020);
    QVERIFY(!m.isTicked(0));
    QVERIFY(m.isTicked(1));

    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    m.setAllChecked(true);
    // One signal covers all rows; one for each row would make views repaint again and again on a
    // long list.
    QCOMPARE(changed.size(), 1);
    // Row 0 was unticked and the other two were ticked, so a total that simply added each row
    // again would come out too high.
    QCOMPARE(m.tickedCount(), 3);
    QCOMPARE(m.tickedCents(), 126030);
    QCOMPARE(m.index(0, m.columnOf(QStringLiteral("checked"))).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    m.setAllChecked(false);
    QCOMPARE(m.tickedCount(), 0);
    QCOMPARE(m.tickedCents(), 0);
    // Nothing reached the file.
    QVERIFY(rowsOf(m_file, QStringLiteral("T104")).at(0).contains(QStringLiteral("checked=0")));
    // refresh() takes the ticks from the file again, so row 2, unticked only in memory, is ticked
    // once more.
    m.refresh();
    QCOMPARE(m.tickedCount(), 1);
    QVERIFY(m.isTicked(2));
}

// The file may hold values the columns were not meant for. The list shows them as they are stored,
// and they must neither stop the reading nor count as ticks.
void TestRegister::oddStoredValues()
{
    insertDraft(m_file, 1, { { QStringLiteral("checked"), QString(QLatin1String("")) } });
    insertDraft(m_file, 2, { { QStringLiteral("checked"), QStringLiteral("2") } });
    {
        Database db(m_file);
        db.exec(QStringLiteral("update T104 set CheckID='A7' where CheckID=2"));
        db.exec(QStringLiteral("update T104 set CheckID=NULL, Amount='lots' where CheckID=1"));
    }
    CheckListModel &m = *m_dm->dsMain();
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Sorted by CheckNo because one CheckID is now null and the other is text; the drafts keep
    // their order, with draft 1 in row 0.
    RegisterStore::setListQuery(m, QDate(2000, 1, 1), QStringLiteral("CheckNo"), QStringLiteral("asc"));
    m.open();
    QCOMPARE(m.checkId(0), QString());
    QCOMPARE(m.checkId(1), QStringLiteral("A7"));
    QCOMPARE(m.text(1, QStringLiteral("CheckID")), QStringLiteral("A7"));
    QCOMPARE(m.text(0, QStringLiteral("checked")), QString());
    QCOMPARE(m.text(1, QStringLiteral("checked")), QStringLiteral("2"));
    // Only a stored 1 is a tick. An empty text is not, and neither is a 2, though both are shown
    // as stored.
    QVERIFY(!m.isTicked(0));
    QVERIFY(!m.isTicked(1));
    QCOMPARE(m.index(0, m.columnOf(QStringLiteral("Amount"))).data().toString(), QStringLiteral("lots"));
    m.setText(1, QStringLiteral("checked"), QStringLiteral("1"));
    QCOMPARE(m.tickedCount(), 1);
    // Row 1 alone is ticked, so the 123.45 is its own amount; the text in row 0's amount does not
    // disturb the total.
    QCOMPARE(m.tickedCents(), 12345);
}

void TestRegister::rowGoneUnderneathReadsEmpty()
{
    insertDraft(m_file, 1);
    insertDraft(m_file, 2);
    CheckListModel &m = *m_dm->dsMain();
    RegisterStore::setListQuery(m, QDate(2000, 1, 1), QStringLiteral("CheckID"), QStringLiteral("asc"));
    m.open();
    // The draft is deleted after open(), so the model still has two rows while the file has one.
    QCOMPARE(RegisterStore::deleteChecks(m_file, QStringLiteral("1")), 1);
    QCOMPARE(m.text(0, QStringLiteral("PayeeName")), QString());
    // Row 1 must keep its own draft and not slide up into the place of the deleted one.
    QCOMPARE(m.text(1, QStringLiteral("PayeeName")), QStringLiteral("O'Brien Supplies"));
}

void TestRegister::columnNamesInAnotherCase()
{
    // An older file may spell its columns differently; SQL does not mind the case, nor does the list.
    const QString file = m_work->file(QStringLiteral("old.db"));
    {
        Database db(file, Database::Open::CreateIfMissing);
        db.exec(QStringLiteral("create table t104 (CHECKID integer, checkdate varchar(20), amount float, "
                               "payeename varchar(200), CHECKED varchar(2))"));
        db.exec(QStringLiteral("insert into t104 values (4, '20130607', 2.5, 'Ada Wren', '1')"));
    }
    // A model of its own, apart from the data module's, so it has to be given its file before the
    // query is set and opened.
    CheckListModel m;
    m.setFile(file);
    // The query names CheckID while the file has CHECKID, and the table itself is t104 here.
    RegisterStore::setListQuery(m, QDate(2013, 6, 7), QStringLiteral("CheckID"), QStringLiteral("asc"));
    m.open();
    QCOMPARE(m.rowCount(), 1);
    QCOMPARE(m.checkId(0), QStringLiteral("4"));
    QVERIFY(m.isTicked(0));
    QCOMPARE(m.tickedCents(), 250);
    QCOMPARE(m.text(0, QStringLiteral("PayeeName")), QStringLiteral("Ada Wren"));
    QCOMPARE(m.draft(0).checkDate, QStringLiteral("20130607"));
    // Columns the file lacks read as empty.
    QCOMPARE(m.text(0, QStringLiteral("Memo")), QString());
}

void TestRegister::deletesExactlyTheListed_data()
{
    QTest::addColumn<QString>("ids");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QStringList>("left");
    // Ids are compared whole: draft 1 stays, although the digit 1 occurs in both listed numbers.
    QTest::newRow("two") << "12,21" << 2 << QStringList { "1", "5" };
    QTest::newRow("one") << "5" << 1 << QStringList { "1", "12", "21" };
    QTest::newRow("unknown id") << "99" << 0 << QStringList { "1", "5", "12", "21" };
    // Pasted into a list in brackets, this text would close the bracket and match each row. As a
    // value it equals no id, so nothing is removed.
    QTest::newRow("text is a value, not SQL") << "1) or (1=1" << 0 << QStringList { "1", "5", "12", "21" };
    QTest::newRow("nothing") << "" << 0 << QStringList { "1", "5", "12", "21" };
}

void TestRegister::deletesExactlyTheListed()
{
    QFETCH(QString, ids);
    QFETCH(int, removed);
    QFETCH(QStringList, left);
    for (int id : { 1, 5, 12, 21 })
        insertDraft(m_file, id);
    QCOMPARE(RegisterStore::deleteChecks(m_file, ids), removed);
    QStringList remaining;
    Database db(m_file);
    for (const Row &r : db.select(QStringLiteral("select CheckID from T104 order by CheckID")))
        remaining << r.text(QStringLiteral("CheckID"));
    // Reads the table directly instead of through the model, so the result does not depend on
    // anything the list holds in memory.
    QCOMPARE(remaining, left);
}

void TestRegister::deletesALongSelection()
{
    insertMany(m_file, 1500);
    QStringList ids;
    // Ids 2 to 1500 make 1499 values. Databases limit how many values one statement may bind, so a
    // long selection must work as well as a short one, and the returned count must cover all of
    // it.
    for (int i = 2; i <= 1500; ++i)
        ids << QString::number(i);
    QCOMPARE(RegisterStore::deleteChecks(m_file, ids.join(QLatin1Char(','))), 1499);
    Database db(m_file);
    const Rows rest = db.select(QStringLiteral("select CheckID from T104"));
    QCOMPARE(rest.size(), 1);
    QCOMPARE(rest.first().text(QStringLiteral("CheckID")), QStringLiteral("1"));
}

QTEST_GUILESS_MAIN(TestRegister)
#include "tst_register.moc"
