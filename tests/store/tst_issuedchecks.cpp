/*
 * Checks the record of issued checks in an account file: print runs are logged in batches, drafts
 * are voided and unvoided, and the resulting state is read back by check. Most tests insert drafts
 * into a temporary account, call the store functions, then compare the stored rows as text or ask
 * for the states again. The later tests follow the same data into the register's list model and
 * into an account file that starts without the tables. The last one covers the templates kept in
 * the same account file. Times are passed in, so the expected stamps are constants.
 */
#include "core/errors.h"
#include "store/checklistmodel.h"
#include "store/database.h"
#include "store/datamodule.h"
#include "store/issuedchecks.h"
#include "store/payfilestore.h"
#include "store/register.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using namespace TestSupport;

namespace {

// Later times are derived from this one with addDays: one day on gives 2014-01-07 09:30:00, two
// days on gives 2014-01-08 09:30:00. Changing it means changing the expected strings too.
const QDateTime kMorning(QDate(2014, 1, 6), QTime(9, 30, 0));

// These values are handed to logPrint as what was printed and need not match the draft row. The
// apostrophe in the payee would break any SQL built by pasting text together, so it also tests how
// values are written.
IssuedCheck printed(qint64 id, const QString &checkNo, double amount = 123.45)
{
    IssuedCheck c;
    c.checkId = id;
    c.checkNo = checkNo;
    c.amount = amount;
    c.payableTo = QStringLiteral("O'Brien Supplies");
    c.checkDate = QStringLiteral("20131231");
    c.routingNo = QStringLiteral("076401251");
    c.accountNo = QStringLiteral("0123456789C");
    return c;
}

// Each row becomes one string with its cells joined by a bar, so a whole result compares as a
// list, for example "1|2|1". Row order is only fixed when the query has an order by.
QStringList column(const QString &file, const QString &sql)
{
    Database db(file);
    QStringList out;
    for (const Row &r : db.select(sql)) {
        QStringList cells;
        for (const QString &c : r.columns())
            cells << r.text(c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

// Qt Test runs the private slots in the order declared, except that a slot ending in _data only
// feeds rows to the slot of the same name. Each test makes its own account file, so none depends
// on what an earlier one stored.
class TestIssuedChecks : public QObject
{
    Q_OBJECT
private slots:
    void printRunIsOneBatch();
    void reprintIsMarked();
    void statesOfTheRegister();
    void voidKeepsWhatThePrintSaid_data();
    void voidKeepsWhatThePrintSaid();
    void voidOfAMissingDraftChangesNothing();
    void unvoidOnlyBeforeTheBankKnows();
    void deletedDraftKeepsItsHistoryApart();
    void registerListShowsPrintedAndVoid();
    void olderFileWithoutTheTables();
    void templatesStore();
};

void TestIssuedChecks::printRunIsOneBatch()
{
    TempAccount a;
    insertDraft(a.file, 1);
    insertDraft(a.file, 2);
    const qint64 first = IssuedChecks::logPrint(
        a.file, { printed(1, "1001"), printed(2, "1002") }, QStringLiteral("/x/c.pdf"), kMorning);
    // No draft 3 was inserted, yet a row is expected for it: the log takes its values from the
    // checks passed in. The return value is the batch number, 2 here, while LogID runs on to 3.
    const qint64 second = IssuedChecks::logPrint(a.file, { printed(3, "1003") }, QStringLiteral("Office"), kMorning);
    QCOMPARE(first, 1);
    QCOMPARE(second, 2);
    QCOMPARE(column(a.file,
                 QStringLiteral("select LogID, BatchID, CheckID, CheckNo, Amount, PayableTo, CheckDate, RoutingNo, "
                                "AccountNo, PrintedAt, Destination, Reprint, DraftGone from PrintLog order by LogID")),
        QStringList(
            { "1|1|1|1001|123.45|O'Brien Supplies|20131231|076401251|0123456789C|2014-01-06 09:30:00|/x/c.pdf|0|0",
                "2|1|2|1002|123.45|O'Brien Supplies|20131231|076401251|0123456789C|2014-01-06 09:30:00|/x/c.pdf|0|0",
                "3|2|3|1003|123.45|O'Brien Supplies|20131231|076401251|0123456789C|2014-01-06 09:30:00|Office|0|0" }));
}

void TestIssuedChecks::reprintIsMarked()
{
    TempAccount a;
    IssuedChecks::logPrint(a.file, { printed(1, "1001") }, QStringLiteral("a.pdf"), kMorning);
    // The mark belongs to the check, not to the batch: in batch 2, check 1 is a reprint and check
    // 2, printed for the first time, is not.
    IssuedChecks::logPrint(a.file, { printed(1, "1001"), printed(2, "1002") }, QStringLiteral("b.pdf"), kMorning);
    QCOMPARE(column(a.file, QStringLiteral("select CheckID, BatchID, Reprint from PrintLog order by LogID")),
        QStringList({ "1|1|0", "1|2|1", "2|2|0" }));
}

void TestIssuedChecks::statesOfTheRegister()
{
    TempAccount a;
    for (int id = 1; id <= 3; ++id)
        insertDraft(a.file, id);
    IssuedChecks::logPrint(a.file, { printed(1, "1001") }, QStringLiteral("a.pdf"), kMorning);
    // The second print is two days later, so lastPrinted must give the newer of the two log rows,
    // 2014-01-08.
    IssuedChecks::logPrint(a.file, { printed(1, "1001") }, QStringLiteral("a.pdf"), kMorning.addDays(2));
    IssuedChecks::voidChecks(a.file, { 2 }, QStringLiteral("spoiled"), kMorning);
    const QHash<qint64, IssueState> s = IssuedChecks::states(a.file, { 1, 2, 3 });
    QCOMPARE(s.value(1).lastPrinted, QStringLiteral("2014-01-08 09:30:00"));
    QVERIFY(!s.value(1).voided);
    QVERIFY(s.value(2).voided);
    QCOMPARE(s.value(2).reason, QStringLiteral("spoiled"));
    QVERIFY(!s.value(2).printed());
    // A check neither printed nor voided has no entry at all. Callers that use value() get a
    // default state for it.
    QVERIFY(!s.contains(3));
}

void TestIssuedChecks::voidKeepsWhatThePrintSaid_data()
{
    QTest::addColumn<bool>("printedFirst");
    QTest::addColumn<QString>("expected");
    // Printed: what the bank was told, even when the draft changed since.
    QTest::newRow("printed, then edited") << true << "1|1001|123.45|O'Brien Supplies|20131231|076401251|0123456789C";
    // Never printed: the draft's own values, the account as the MICR line would carry it.
    QTest::newRow("never printed") << false << "1|2001|99.99|Edited Payee|20140105|021000021|D55C";
}

void TestIssuedChecks::voidKeepsWhatThePrintSaid()
{
    QFETCH(bool, printedFirst);
    QFETCH(QString, expected);
    TempAccount a;
    insertDraft(a.file, 1);
    if (printedFirst)
        IssuedChecks::logPrint(a.file, { printed(1, "1001") }, QStringLiteral("a.pdf"), kMorning);
    // The edit comes after the print, so the two data rows tell the sources apart. Unprinted, the
    // amount 99.985 is expected as 99.99, and the account as prefix D, number 55 and suffix C
    // joined to D55C.
    a.exec(QStringLiteral("update T104 set CheckNo=2001, Amount=99.985, PayableTo='Edited Payee', "
                          "CheckDate='20140105', BankRouteNo='021000021', BankAccountNoPre='D', BankAccountNo='55', "
                          "BankAccountNoPost='C' where CheckID=1"));
    const IssuedChecks::VoidOutcome done
        = IssuedChecks::voidChecks(a.file, { 1, 1 }, QStringLiteral("torn"), kMorning.addDays(1));
    // The ID was passed twice, but is reported once, and the query below expects a single row.
    QCOMPARE(done.voided, QList<qint64> { 1 });
    QCOMPARE(column(a.file,
                 QStringLiteral("select CheckID, CheckNo, Amount, PayableTo, CheckDate, RoutingNo, AccountNo from "
                                "CheckVoid")),
        QStringList { expected });
    QCOMPARE(column(a.file, QStringLiteral("select VoidID, VoidedAt, Reason, DraftGone from CheckVoid")),
        QStringList { "1|2014-01-07 09:30:00|torn|0" });
    // Voiding again changes nothing and says so.
    const IssuedChecks::VoidOutcome again = IssuedChecks::voidChecks(a.file, { 1 }, QString(), kMorning);
    QCOMPARE(again.alreadyVoid, QList<qint64> { 1 });
    QVERIFY(again.voided.isEmpty());
    QCOMPARE(rowsOf(a.file, QStringLiteral("CheckVoid")).size(), 1);
}

void TestIssuedChecks::voidOfAMissingDraftChangesNothing()
{
    TempAccount a;
    insertDraft(a.file, 1);
    try {
        // The existing draft comes before the missing one, so a void written one by one would
        // leave a row for draft 1 behind. The empty table below shows that the call is all or
        // nothing.
        IssuedChecks::voidChecks(a.file, { 1, 7 }, QString(), kMorning);
        QFAIL("no error");
    } catch (const QmError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("CheckID 7")), qPrintable(e.message()));
    }
    QVERIFY(rowsOf(a.file, QStringLiteral("CheckVoid")).isEmpty());
}

void TestIssuedChecks::unvoidOnlyBeforeTheBankKnows()
{
    TempAccount a;
    insertDraft(a.file, 1);
    insertDraft(a.file, 2);
    IssuedChecks::voidChecks(a.file, { 1, 2 }, QString(), kMorning);
    // A positive-pay file carried the void of draft 2.
    {
        Database db(a.file);
        Database::Transaction tx(db);
        QList<PayFileSource> sent;
        // The date range takes in the void of 2014-01-06. Draft 2 was never printed, so the one
        // record expected for it is its void.
        PayFileStore::scan(db, QDate(2013, 1, 1), QDate(2014, 12, 31), false, [&](const PayFileRecord &r) {
            if (r.checkId == 2)
                sent << r.source();
        });
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent.first().isVoid);
        PayFileStore::markSent(db, sent, QStringLiteral("/bank/pp.csv"), kMorning);
        // The mark has to be committed before unvoidChecks opens the file through its own call.
        // The inner block then ends the transaction object before the database it refers to.
        tx.commit();
    }
    const IssuedChecks::UnvoidOutcome refused = IssuedChecks::unvoidChecks(a.file, { 1, 2 });
    QCOMPARE(refused.refused.size(), 1);
    QCOMPARE(refused.refused.first().checkId, 2);
    QCOMPARE(refused.refused.first().fileName, QStringLiteral("/bank/pp.csv"));
    QVERIFY(refused.unvoided.isEmpty());
    QCOMPARE(rowsOf(a.file, QStringLiteral("CheckVoid")).size(), 2); // all or nothing

    // Draft 1 was held back above only because it was asked for together with draft 2. Alone, it
    // can be unvoided.
    const IssuedChecks::UnvoidOutcome done = IssuedChecks::unvoidChecks(a.file, { 1 });
    QCOMPARE(done.unvoided, QList<qint64> { 1 });
    QVERIFY(!IssuedChecks::states(a.file, { 1 }).value(1).voided);
    QVERIFY(IssuedChecks::states(a.file, { 2 }).value(2).voided);
}

void TestIssuedChecks::deletedDraftKeepsItsHistoryApart()
{
    TempAccount a;
    insertDraft(a.file, 1);
    insertDraft(a.file, 2);
    IssuedChecks::logPrint(a.file, { printed(2, "1002") }, QStringLiteral("a.pdf"), kMorning);
    IssuedChecks::voidChecks(a.file, { 2 }, QString(), kMorning);
    QCOMPARE(RegisterStore::deleteChecks(a.file, QStringLiteral("2")), 1);
    // The log keeps its rows.
    QCOMPARE(rowsOf(a.file, QStringLiteral("PrintLog")).size(), 1);
    QCOMPARE(rowsOf(a.file, QStringLiteral("CheckVoid")).size(), 1);
    // The next draft takes CheckID 2 again (the largest + 1) and starts afresh.
    insertDraft(a.file, 2);
    // The kept rows of the deleted draft must not count for the new one with the same ID.
    // Otherwise it would start out void, and its first print below would be marked as a reprint.
    QVERIFY(!IssuedChecks::states(a.file, { 2 }).contains(2));
    IssuedChecks::logPrint(a.file, { printed(2, "1003") }, QStringLiteral("b.pdf"), kMorning);
    // DraftGone is compared with zero only, so the test does not fix which value marks a row whose
    // draft was deleted.
    QCOMPARE(column(a.file, QStringLiteral("select CheckNo, Reprint, DraftGone > 0 from PrintLog order by LogID")),
        QStringList({ "1002|0|1", "1003|0|0" }));
    QVERIFY(!IssuedChecks::states(a.file, { 2 }).value(2).voided);
}

void TestIssuedChecks::registerListShowsPrintedAndVoid()
{
    TempAccount a;
    for (int id = 1; id <= 4; ++id)
        insertDraft(a.file, id);
    IssuedChecks::logPrint(a.file, { printed(1, "1001"), printed(2, "1002") }, QStringLiteral("a.pdf"), kMorning);
    IssuedChecks::voidChecks(a.file, { 2, 3 }, QString(), kMorning);
    CheckListModel m;
    // Attached before the file is set, so it watches the model through loading and every later
    // change. Declared after the model, it is also destroyed first.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.setFile(a.file);
    // Sorting by CheckID puts check n in row n - 1, which the row numbers below rely on.
    m.setQuery(QString(), {}, QStringLiteral("CheckID"), QStringLiteral("asc"));
    m.open();
    QCOMPARE(m.printedText(0), QStringLiteral("01/06/2014"));
    // Check 2 is both printed and voided, and the void wins. The counts follow the same rule: with
    // all four ticked, printed is 1 (check 1) and voided is 2 (checks 2 and 3).
    QCOMPARE(m.printedText(1), QStringLiteral("VOID"));
    QCOMPARE(m.printedText(2), QStringLiteral("VOID"));
    QCOMPARE(m.printedText(3), QString());
    QCOMPARE(m.tickedIssues().printed, 0);
    m.setAllChecked(true);
    QCOMPARE(m.tickedIssues().printed, 1);
    QCOMPARE(m.tickedIssues().voided, 2);
    m.setText(1, QStringLiteral("checked"), QStringLiteral("0"));
    QCOMPARE(m.tickedIssues().voided, 1);
    // A print made meanwhile shows once the states are read again; the ticks stay.
    IssuedChecks::logPrint(a.file, { printed(4, "1004") }, QStringLiteral("a.pdf"), kMorning.addDays(1));
    QCOMPARE(m.printedText(3), QString());
    m.refreshIssueStates();
    QCOMPARE(m.printedText(3), QStringLiteral("01/07/2014"));
    QCOMPARE(m.tickedIssues().printed, 2);
    // Checks 1, 3 and 4 are still ticked, since only row 1 was unticked. Of these, 1 and 4 now
    // count as printed.
    QCOMPARE(m.tickedCount(), 3);
}

void TestIssuedChecks::olderFileWithoutTheTables()
{
    // A file that cannot take the tables (here: one that lacks them and is
    // read through the functions that only read) reads as "nothing issued".
    TempWorkDir work;
    TDataModule1 dm;
    const QString file = work.file(QStringLiteral("older.db"));
    createOlderAccount(dm, file);
    insertDraft(file, 1);
    // The reads must come before the print, because logging one creates the tables and the case
    // would be gone.
    QVERIFY(IssuedChecks::states(file, { 1 }).isEmpty());
    QVERIFY(PayFileStore::templateNames(file).isEmpty());
    // Writing one creates them.
    IssuedChecks::logPrint(file, { printed(1, "1001") }, QStringLiteral("a.pdf"), kMorning);
    QVERIFY(IssuedChecks::states(file, { 1 }).value(1).printed());
}

void TestIssuedChecks::templatesStore()
{
    TempAccount a;
    PayFileStore::saveTemplate(a.file, QStringLiteral("Bank B"), "{\"b\":1}", false);
    PayFileStore::saveTemplate(a.file, QStringLiteral("acme"), "{\"a\":1}", false);
    // The list is sorted without regard to case: by character code, "Bank B" would come before
    // "acme".
    QCOMPARE(PayFileStore::templateNames(a.file), QStringList({ "acme", "Bank B" }));
    QCOMPARE(PayFileStore::loadTemplate(a.file, QStringLiteral("bank b")), QByteArray("{\"b\":1}"));
    // A name in use, in any case, is replaced only when asked.
    QVERIFY_THROWS_EXCEPTION(QmError, PayFileStore::saveTemplate(a.file, QStringLiteral("ACME"), "{}", false));
    PayFileStore::saveTemplate(a.file, QStringLiteral("ACME"), "{\"c\":1}", true);
    // Replacing keeps one entry but takes over the new spelling, so "acme" is now listed as
    // "ACME".
    QCOMPARE(PayFileStore::templateNames(a.file), QStringList({ "ACME", "Bank B" }));
    // Renaming onto another template's name is refused and changes nothing.
    QVERIFY_THROWS_EXCEPTION(
        QmError, PayFileStore::replaceTemplate(a.file, QStringLiteral("ACME"), QStringLiteral("bank B"), "{}"));
    QCOMPARE(PayFileStore::templateNames(a.file), QStringList({ "ACME", "Bank B" }));
    PayFileStore::replaceTemplate(a.file, QStringLiteral("ACME"), QStringLiteral("Acme 2"), "{\"d\":1}");
    QCOMPARE(PayFileStore::templateNames(a.file), QStringList({ "Acme 2", "Bank B" }));
    QVERIFY(PayFileStore::removeTemplate(a.file, QStringLiteral("acme 2")));
    // Removing a name that is no longer there returns false and does not throw.
    QVERIFY(!PayFileStore::removeTemplate(a.file, QStringLiteral("acme 2")));
    QCOMPARE(PayFileStore::templateNames(a.file), QStringList({ "Bank B" }));
}

// Runs with a QCoreApplication and no GUI, which is enough because the list model is used without
// a view. The moc include after it is needed because the Q_OBJECT class is defined in a source
// file.
QTEST_GUILESS_MAIN(TestIssuedChecks)
#include "tst_issuedchecks.moc"
