/*
 * Feeds files of check records to the importer and compares what lands in the account database
 * with fixed expectations. init() sets up a work directory and a data module with an open account,
 * and cleanup() removes them in reverse order. A typical test maps file columns to draft columns,
 * imports a fixture or a file it wrote itself, then reads the drafts (T104) and the stored check
 * number counter (T100) back through its own Database objects. Several tests also compare that
 * counter with the number reserved in the data module, since the two must agree after an import.
 */
#include "../fuzz/importinput.h"
#include "../support/testsupport.h"
#include "exchange/checkimport.h"
#include "exchange/csvsplit.h"
#include "store/database.h"
#include "store/datamodule.h"
#include "store/importstore.h"
#include "store/settingsfile.h"

#include <QtTest>

using namespace TestSupport;

namespace {
// A fixed clock for the imports, so that the date defaults can be compared exactly. Month, day,
// minute or second below ten also shows zero padding: 9 March becomes 20140309.
const QDateTime kNow(QDate(2014, 3, 9), QTime(14, 5, 9));

// A mapping from draft column names to file columns.
ImportMapping mappingOf(const QList<QPair<const char *, int>> &columns)
{
    ImportMapping m;
    for (const auto &c : columns) {
        // Setting a position needs the index of the mapping box, not the column name. The
        // assertion stops a misspelt name here, before a negative index is used.
        const int box = mappingBoxByColumn(QLatin1String(c.first));
        Q_ASSERT(box >= 0);
        m.setPosition(box, c.second);
    }
    return m;
}

// Amount, Payer, Route, Account, Bank, Memo: the layout of most fixtures.
ImportMapping sixColumns()
{
    // Positions count file columns from 0, and -1 stands for unmapped. All five required columns
    // are here, so an import with this mapping is accepted; Memo is the optional sixth.
    return mappingOf({ { "Amount", 0 }, { "PayerName", 1 }, { "BankRouteNo", 2 }, { "BankAccountNo", 3 },
        { "BankName", 4 }, { "Memo", 5 } });
}

// Ordered by CheckID, so that rows come back in the order they were imported and can be compared
// as plain lists. The Database object lives for this one call.
Rows drafts(const QString &file)
{
    Database db(file);
    return db.select(QStringLiteral("select * from T104 order by CheckID"));
}

// Reads the counter as stored in the file, which is not the same as ReservedCheckNo(), the number
// the data module holds. first() needs a row, so T100 must not be empty.
int currentCheckNo(const QString &file)
{
    Database db(file);
    return db.select(QStringLiteral("select CurrentCheckNo from T100"))
        .first()
        .integer(QStringLiteral("CurrentCheckNo"));
}

// Turns one field of the rows into texts, in row order. Types are lost on the way: a stored number
// 100 and a stored text "100" look alike, so a test that cares about the type has to look at the
// value itself.
QStringList column(const Rows &rows, const char *name)
{
    QStringList out;
    for (const Row &r : rows)
        out << r.text(QLatin1String(name));
    return out;
}
} // namespace

// Qt Test calls init() and cleanup() around each test function, and again around each data row of
// it. No test therefore sees drafts or counter values left by another, and expected numbers can
// start from a new account, whose counter stands at 1000. A slot ending in _data supplies the rows
// for the slot of the same name without the ending.
class TestCheckImport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void resultTexts();
    void allQuotedFile();
    void quotesDelimitersAndTwoLineFields();
    void tabSeparated();
    void startLine_data();
    void startLine();
    void counterNumbersUnmappedChecks();
    void mappedNumbersDatesAndPayee();
    void unmappedColumnsTakeTheDefaults();
    void testCountsUsableAmounts_data();
    void testCountsUsableAmounts();
    void requiredMappings_data();
    void requiredMappings();
    void stoppingRecords_data();
    void stoppingRecords();
    void rowsBeyondABatch();
    void writerRollsBackOnlyTheOpenBatch();
    void savedMappings();
    void savedMappingBeyondTheFile();
    void fuzzerFindings_data();
    void fuzzerFindings();

private:
    ImportCounts importFile(
        const QString &path, const ImportMapping &m, QChar delimiter = QLatin1Char(','), int startLine = 2);

    // Made before m_dm and deleted after it, so the directory is there for as long as the data
    // module is.
    TempWorkDir *m_work = nullptr;
    TDataModule1 *m_dm = nullptr;
};

// The order matters: the work directory comes first, then the settings file, and only then the
// data module that is set up by DataModuleCreate(). If no account is open at the end, the failed
// check makes Qt Test leave out the test function, so the tests can use currentFile() without
// asking again.
void TestCheckImport::init()
{
    m_work = new TempWorkDir;
    SettingsFile::createIfMissing();
    m_dm = new TDataModule1;
    m_dm->DataModuleCreate();
    QVERIFY(m_dm->hasAccount());
}

// Deletes in the reverse order of init(). The pointers go back to null, so a later delete does no
// harm if init() did not get as far as making the objects.
void TestCheckImport::cleanup()
{
    delete m_dm;
    m_dm = nullptr;
    delete m_work;
    m_work = nullptr;
}

ImportCounts TestCheckImport::importFile(const QString &path, const ImportMapping &m, QChar delimiter, int startLine)
{
    // A new source and a new importer for each call, so a test can import the same path again and
    // start from its first line. Captions are not passed here; stoppingRecords() passes them, as
    // its messages quote them.
    FileLineSource source(path);
    return CheckImporter(m, delimiter, startLine).import(source, *m_dm, kNow);
}

// The total is not set anywhere but has to come out of the two counts: 3 + 12 = 15. The texts are
// compared character for character, line ends and spelling included.
void TestCheckImport::resultTexts()
{
    ImportCounts c;
    c.good = 3;
    c.failed = 12;
    QCOMPARE(testResultText(c),
        QStringLiteral("Test to Import To Datebase Completed With the following results:\r\n Successful row count:3\r\n"
                       " Failed row count:12\r\n Toatal Rows Proccessed:15"));
    QCOMPARE(importResultText(c),
        QStringLiteral("Import To Datebase Completed With the following results:\r\n Successful row count:3\r\n"
                       " Failed row count:12\r\n Toatal Rows Proccessed:15"));
}

void TestCheckImport::allQuotedFile()
{
    const ImportCounts c = importFile(fixture("allquoted.csv"), sixColumns());
    QCOMPARE(c.good, 3);
    QCOMPARE(c.failed, 0);
    const Rows rows = drafts(m_dm->currentFile());
    QCOMPARE(column(rows, "CheckID"), (QStringList { "1", "2", "3" }));
    QCOMPARE(column(rows, "Amount"), (QStringList { "12.5", "100", "7" }));
    // The comma in "Power, water" lies inside a quoted field and must not split it. If it did, the
    // columns after it would shift.
    QCOMPARE(column(rows, "Memo"), (QStringList { "Rent", "Power, water", "Tea" }));
    QCOMPARE(column(rows, "PayerName"), (QStringList { "Brackenfold Ltd", "Brackenfold Ltd", "Brackenfold Ltd" }));
    QCOMPARE(column(rows, "BankRouteNo"), (QStringList { "123456789", "123456789", "123456789" }));
    // The leading zero shows that account numbers are kept as text and not turned into numbers.
    QCOMPARE(column(rows, "BankAccountNo"), (QStringList { "0123456789", "0123456789", "0123456789" }));
    // column() would give "12.5" for a text as well, so the stored type is checked on the value
    // itself.
    QCOMPARE(rows.first().value(QStringLiteral("Amount")).typeId(), int(QMetaType::Double));
}

void TestCheckImport::quotesDelimitersAndTwoLineFields()
{
    // A draft with CheckID 40 is already there, so the imported ones must go on from the highest
    // ID, at 41. It sorts first and is cut off below with mid(1).
    insertDraft(m_dm->currentFile(), 40);
    const ImportCounts c = importFile(fixture("specials.csv"), sixColumns());
    QCOMPARE(c.good, 3);
    QCOMPARE(c.failed, 1);
    const Rows rows = drafts(m_dm->currentFile());
    QCOMPARE(rows.size(), 4);
    const Rows imported = rows.mid(1);
    // One record of the file failed, yet the IDs run 41, 42, 43 without a gap: a skipped record
    // uses up no CheckID.
    QCOMPARE(column(imported, "CheckID"), (QStringList { "41", "42", "43" }));
    QCOMPARE(column(imported, "PayerName"), (QStringList { "Smith, Jones & Co", "O'Brien", "Last Row" }));
    QCOMPARE(column(imported, "BankName"), (QStringList { "First \"Local\" Bank", "First Bank", "First Bank" }));
    QCOMPARE(column(imported, "BankRouteNo"), (QStringList { "021000021", "021000021", "021000021" }));
    // A quoted field that runs over a line end is joined with nothing in between, so "Two" and
    // "lines" give "Twolines".
    QCOMPARE(column(imported, "Memo"), (QStringList { "Invoice 1", "Twolines", "" }));
    // The empty last field is an empty text, not a missing value.
    QVERIFY(!imported.last().value(QStringLiteral("Memo")).isNull());
}

void TestCheckImport::tabSeparated()
{
    // With a tab as the delimiter a comma is an ordinary character, and "Tab, Payer" stays one
    // field.
    const ImportCounts c = importFile(fixture("tabs.txt"), sixColumns(), QLatin1Char('\t'));
    QCOMPARE(c.good, 2);
    const Rows rows = drafts(m_dm->currentFile());
    QCOMPARE(column(rows, "PayerName"), (QStringList { "Tab, Payer", "Other" }));
    QCOMPARE(column(rows, "Memo"), (QStringList { "A, B", "" }));
    QCOMPARE(column(rows, "Amount"), (QStringList { "12", "3.25" }));
}

// The start line counts lines of the file, not records after the captions: 2 takes all three
// records, 3 drops "Rent". A start beyond the end is no error and simply imports nothing.
void TestCheckImport::startLine_data()
{
    QTest::addColumn<int>("startLine");
    QTest::addColumn<QStringList>("memos");
    QTest::newRow("2: after the captions") << 2 << QStringList { "Rent", "Power, water", "Tea" };
    QTest::newRow("3") << 3 << QStringList { "Power, water", "Tea" };
    QTest::newRow("beyond the file") << 100 << QStringList {};
}

void TestCheckImport::startLine()
{
    QFETCH(int, startLine);
    QFETCH(QStringList, memos);
    const ImportCounts c = importFile(fixture("allquoted.csv"), sixColumns(), QLatin1Char(','), startLine);
    // size() is wider than int, and QCOMPARE wants both sides of the same type, hence the cast.
    QCOMPARE(c.good, int(memos.size()));
    QCOMPARE(column(drafts(m_dm->currentFile()), "Memo"), memos);
}

// Follows the counter through two imports by two data modules. The rule is that the stored counter
// equals the reserved number, which is the next one to be used. From 1001, three checks take 1001
// to 1003 and leave 1004 both reserved and stored.
void TestCheckImport::counterNumbersUnmappedChecks()
{
    // One number reserved already, as after the editor opened: reserved and stored are both 1001.
    QCOMPARE(m_dm->FetchMaxCheckNo(), 1000);
    QCOMPARE(m_dm->ReservedCheckNo(), QStringLiteral("1001"));
    QCOMPARE(currentCheckNo(m_dm->currentFile()), 1001);

    importFile(fixture("allquoted.csv"), sixColumns());
    QCOMPARE(column(drafts(m_dm->currentFile()), "CheckNo"), (QStringList { "1001", "1002", "1003" }));
    QCOMPARE(currentCheckNo(m_dm->currentFile()), 1004);
    QCOMPARE(m_dm->ReservedCheckNo(), QStringLiteral("1004"));

    // Nothing reserved (a freshly opened account): the first import reserves first.
    TDataModule1 other;
    // A second module on the same file, without a reservation of its own. The 1004 reserved by
    // m_dm is known to it only as the stored counter.
    other.ChangAccounts(m_dm->currentFile());
    QVERIFY(other.ReservedCheckNo().isEmpty());
    FileLineSource source(fixture("tabs.txt"));
    CheckImporter(sixColumns(), QLatin1Char('\t'), 2).import(source, other, kNow);
    // The stored 1004 counts as taken, so this import starts at 1005. Its two checks use 1005 and
    // 1006, and 1007 stays reserved. mid(3) drops the three drafts of the first import.
    QCOMPARE(column(drafts(m_dm->currentFile()), "CheckNo").mid(3), (QStringList { "1005", "1006" }));
    QCOMPARE(currentCheckNo(m_dm->currentFile()), 1007);
}

// Columns mapped from the file win over the defaults of the account, while unmapped ones still get
// them. The mapping has to include the five required columns, or the import would throw before
// storing anything.
void TestCheckImport::mappedNumbersDatesAndPayee()
{
    const ImportMapping m
        = mappingOf({ { "CheckNo", 0 }, { "CheckDate", 1 }, { "Amount", 2 }, { "PayeeName", 3 }, { "PayeeAddress1", 4 },
            { "PayerName", 5 }, { "BankRouteNo", 6 }, { "BankAccountNo", 7 }, { "BankName", 8 }, { "Note1", 9 } });
    const ImportCounts c = importFile(fixture("numbered.csv"), m);
    QCOMPARE(c.good, 2);
    const Rows rows = drafts(m_dm->currentFile());
    QCOMPARE(column(rows, "CheckNo"), (QStringList { "501", "502" }));
    // The file gives dates as MM/dd/yyyy and the draft stores them as yyyyMMdd, so 06/07/2013
    // becomes 20130607.
    QCOMPARE(column(rows, "CheckDate"), (QStringList { "20130607", "20130608" }));
    QCOMPARE(column(rows, "PayeeName"), (QStringList { "Acme Corp", "Beta LLC" }));
    QCOMPARE(column(rows, "PayeeAddress1"), (QStringList { "1 Road", "2 Road" }));
    QCOMPARE(column(rows, "Note1"), (QStringList { "first", "second" }));
    // Unmapped payee columns still come from the account.
    QCOMPARE(column(rows, "PayableTo"), (QStringList { "Payee Name", "Payee Name" }));
    QCOMPARE(column(rows, "PayeeAddress2"), (QStringList { "Nowhere CA 90000", "Nowhere CA 90000" }));
    // Imported numbers leave the counter alone.
    QCOMPARE(currentCheckNo(m_dm->currentFile()), 1000);
    QVERIFY(m_dm->ReservedCheckNo().isEmpty());
}

void TestCheckImport::unmappedColumnsTakeTheDefaults()
{
    {
        // The inner block ends the life of this Database before the import opens its own work on
        // the file. The data module already has the account open at this point, so the import must
        // see values changed after that.
        Database db(m_dm->currentFile());
        db.exec(QStringLiteral("update T100 set BankAccountNoPre='D', BankAccountNoPost='CC'"));
    }
    importFile(fixture("allquoted.csv"), sixColumns());
    const Row r = drafts(m_dm->currentFile()).first();
    QCOMPARE(r.text(QStringLiteral("PayableTo")), QStringLiteral("Payee Name"));
    QCOMPARE(r.text(QStringLiteral("PayeeName")), QStringLiteral("Payee Name"));
    QCOMPARE(r.text(QStringLiteral("PayeeAddress1")), QStringLiteral("100 Somewhere Rd."));
    QCOMPARE(r.text(QStringLiteral("PayeeAddress2")), QStringLiteral("Nowhere CA 90000"));
    QCOMPARE(r.text(QStringLiteral("PayeeAddress3")), QStringLiteral("(111) 111-1111"));
    QCOMPARE(r.text(QStringLiteral("BankAccountNoPre")), QStringLiteral("D"));
    QCOMPARE(r.text(QStringLiteral("BankAccountNoPost")), QStringLiteral("CC"));
    QCOMPARE(r.text(QStringLiteral("ExField2")), QStringLiteral("0"));
    QCOMPARE(r.text(QStringLiteral("checked")), QStringLiteral("0"));
    // Both dates come from kNow but in different forms: CheckDate as eight digits, AddDate with
    // separators and the time.
    QCOMPARE(r.text(QStringLiteral("CheckDate")), QStringLiteral("20140309"));
    QCOMPARE(r.text(QStringLiteral("AddDate")), QStringLiteral("2014-03-09 14:05:09"));
    // An unmapped column without a default stays null. That differs from a mapped column whose
    // field is empty, which is stored as an empty text. The column name is passed along so that a
    // failure tells which one it was.
    for (const char *unmapped : { "TransitCode", "PayerAddr1", "PayerAddr2", "PayerAddr3", "Note1", "Note2",
             "BankInfo1", "BankInfo2", "BankInfo3", "ExField1", "StubId" })
        QVERIFY2(r.value(QLatin1String(unmapped)).isNull(), unmapped);
    // The address books are not touched.
    QVERIFY(rowsOf(m_dm->currentFile(), QStringLiteral("T113")).isEmpty());
    QVERIFY(rowsOf(m_dm->currentFile(), QStringLiteral("T114")).isEmpty());
}

void TestCheckImport::testCountsUsableAmounts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("good");
    QTest::addColumn<int>("failed");
    const QByteArray head = "Amount,Payer,Route,Account,Bank,Memo\n";
    // 100.00 and 10.50 are usable; "x" and the empty amount are not, which makes 2 good and 2
    // failed. An unusable amount is counted and passed over, it does not stop the import.
    QTest::newRow("mixed") << head + "100.00,a,1,2,b,m\n10.50,a,1,2,b,m\nx,a,1,2,b,m\n,a,1,2,b,m\n" << 2 << 2;
    // Zero and negative amounts count as unusable too, as does a text that merely starts like a
    // number.
    QTest::newRow("only unusable") << head + "0,a,1,2,b,m\n-3,a,1,2,b,m\n1.2.3,a,1,2,b,m\n" << 0 << 3;
    QTest::newRow("captions only") << head << 0 << 0;
    // An unusable amount is skipped even when the record lacks later columns.
    QTest::newRow("short but unusable") << head + "abc\n5,a,1,2,b,m\n" << 1 << 1;
}

// Runs the same file through test() and then through import(). The user is shown the counts of the
// trial run first, so the two must judge each amount alike, and the drafts stored must equal the
// good count.
void TestCheckImport::testCountsUsableAmounts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, good);
    QFETCH(int, failed);
    const QString path = m_work->file(QStringLiteral("in.csv"));
    QVERIFY(writeFile(path, bytes));
    FileLineSource source(path);
    const ImportCounts c = CheckImporter(sixColumns(), QLatin1Char(','), 2).test(source);
    QCOMPARE(c.good, good);
    QCOMPARE(c.failed, failed);
    // The test writes nothing; the import counts the same.
    QVERIFY(drafts(m_dm->currentFile()).isEmpty());
    const ImportCounts imported = importFile(path, sixColumns());
    QCOMPARE(imported.good, good);
    QCOMPARE(imported.failed, failed);
    QCOMPARE(drafts(m_dm->currentFile()).size(), good);
}

void TestCheckImport::requiredMappings_data()
{
    QTest::addColumn<QString>("unmapped");
    QTest::addColumn<QString>("message");
    QTest::newRow("amount") << QStringLiteral("Amount") << QStringLiteral("Please select Amount field from above.");
    QTest::newRow("payer") << QStringLiteral("PayerName") << QStringLiteral("Please select Payer Name from above.");
    QTest::newRow("routing") << QStringLiteral("BankRouteNo")
                             << QStringLiteral("Please select Payer Routing Number from above.");
    QTest::newRow("account") << QStringLiteral("BankAccountNo")
                             << QStringLiteral("Please select Payer BankAccount from above.");
    QTest::newRow("bank") << QStringLiteral("BankName") << QStringLiteral("Please select Bank Name from above.");
}

// Takes one required column out of an otherwise complete mapping by setting it to -1, and expects
// the message for that column.
void TestCheckImport::requiredMappings()
{
    QFETCH(QString, unmapped);
    QFETCH(QString, message);
    ImportMapping m = sixColumns();
    m.setPosition(mappingBoxByColumn(unmapped), -1);
    QCOMPARE(m.missingRequired(), message);
    QVERIFY(sixColumns().missingRequired().isEmpty());
    // With everything unmapped the first in the order speaks.
    QCOMPARE(ImportMapping().missingRequired(), QStringLiteral("Please select Amount field from above."));
    FileLineSource source(fixture("allquoted.csv"));
    // The importer checks the mapping itself, so a caller that did not ask missingRequired() gets
    // an exception. The check comes before any writing: no draft is stored, and the counter still
    // at 1000 shows that no number was reserved either.
    QVERIFY_THROWS_EXCEPTION(QmError, CheckImporter(m, QLatin1Char(','), 2).import(source, *m_dm, kNow));
    QVERIFY(drafts(m_dm->currentFile()).isEmpty());
    QCOMPARE(currentCheckNo(m_dm->currentFile()), 1000);
}

void TestCheckImport::stoppingRecords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("mapNumberAndDate");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("storedBefore");
    const QByteArray head = "Amount,Payer,Route,Account,Bank,Memo,No,Date\n";
    QTest::newRow("missing mapped column")
        << head + "1,a,1,2,b,m\n2,a,1,2,b\n3,a,1,2,b,m\n"
        << false << QStringLiteral("Line 3 has no field for Memo (file column 6, \"Memo\").") << 1;
    // The empty last line has no field at all, not even an empty amount, and so stops the import.
    // In contrast, a line beginning with a comma has an empty amount and is counted as failed.
    QTest::newRow("missing amount column") << head + "1,a,1,2,b,m\n2,a,1,2,b,m\n\n"
                                           << false
                                           << QStringLiteral("Line 4 has no field for Amount (file column 1, "
                                                             "\"Amount\").")
                                           << 2;
    QTest::newRow("check number not a number")
        << head + "1,a,1,2,b,m,7,01/02/2013\n2,a,1,2,b,m,7b,01/02/2013\n"
        << true << QStringLiteral("Line 3: \"7b\" is not a check number (a whole number).") << 1;
    // Once CheckNo is mapped, an empty field is an error; it does not fall back on the counter.
    QTest::newRow("empty check number") << head + "2,a,1,2,b,m,,01/02/2013\n"
                                        << true
                                        << QStringLiteral("Line 2: \"\" is not a check number (a whole number).") << 0;
    // 02/30/2013 has the right form but is no day of the calendar, so matching the pattern alone
    // is not enough.
    QTest::newRow("date not a date") << head + "1,a,1,2,b,m,7,01/02/2013\n9,a,1,2,b,m,8,02/30/2013\n"
                                     << true
                                     << QStringLiteral("Line 3: \"02/30/2013\" is not a check date (MM/dd/yyyy).") << 1;
    QTest::newRow("date the other way round") << head + "9,a,1,2,b,m,8,2013-02-01\n"
                                              << true
                                              << QStringLiteral("Line 2: \"2013-02-01\" is not a check date "
                                                                "(MM/dd/yyyy).")
                                              << 0;
}

void TestCheckImport::stoppingRecords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, mapNumberAndDate);
    QFETCH(QString, message);
    QFETCH(int, storedBefore);
    const QString path = m_work->file(QStringLiteral("in.csv"));
    QVERIFY(writeFile(path, bytes));
    ImportMapping m = sixColumns();
    // Positions 6 and 7 are the No and Date columns at the end of the caption line. Left unmapped,
    // as in the first two cases, their absence from the records does not matter.
    if (mapNumberAndDate) {
        m.setPosition(mappingBoxByColumn(QStringLiteral("CheckNo")), 6);
        m.setPosition(mappingBoxByColumn(QStringLiteral("CheckDate")), 7);
    }
    const QStringList captions { "Amount", "Payer", "Route", "Account", "Bank", "Memo", "No", "Date" };
    FileLineSource source(path);
    // Caught by hand because the text of the exception is compared, not just its type. Reaching
    // QFAIL means that nothing stopped the import.
    try {
        CheckImporter(m, QLatin1Char(','), 2, captions).import(source, *m_dm, kNow);
        QFAIL("the import went through");
    } catch (const ImportStop &e) {
        QCOMPARE(e.message(), message);
    }
    // Records before the stopping one stay stored. With counter numbering and one draft kept, that
    // draft has 1001 and 1002 is reserved, so the stored counter is 1000 + 1 + 1 = 1002.
    QCOMPARE(drafts(m_dm->currentFile()).size(), storedBefore);
    // Numbers handed out agree with the drafts that were kept.
    if (!mapNumberAndDate)
        QCOMPARE(currentCheckNo(m_dm->currentFile()), 1000 + storedBefore + (storedBefore > 0 ? 1 : 0));
}

void TestCheckImport::rowsBeyondABatch()
{
    // More than two batches of the writer.
    const int count = 45001;
    QByteArray bytes = "Amount,Payer,Route,Account,Bank,Memo\n";
    // Starting at 1 keeps each amount above zero, so all records are usable and good must equal
    // count.
    for (int i = 1; i <= count; ++i)
        bytes += QByteArray::number(i) + ".25,Payer " + QByteArray::number(i) + ",1,2,Bank,m\n";
    const QString path = m_work->file(QStringLiteral("big.csv"));
    QVERIFY(writeFile(path, bytes));
    const ImportCounts c = importFile(path, sixColumns());
    QCOMPARE(c.good, count);
    Database db(m_dm->currentFile());
    // Lowest 1001, highest 46001 and 45001 distinct numbers leave no room for a gap or a
    // duplicate: 46001 - 1001 + 1 = 45001. The numbering thus runs on across the commits between
    // batches.
    const Row r = db.select(QStringLiteral("select count(*) as n, min(CheckNo) as lo, max(CheckNo) as hi, "
                                           "count(distinct CheckNo) as d, max(CheckID) as id from T104"))
                      .first();
    QCOMPARE(r.integer(QStringLiteral("n")), count);
    QCOMPARE(r.integer(QStringLiteral("d")), count);
    QCOMPARE(r.integer(QStringLiteral("lo")), 1001);
    QCOMPARE(r.integer(QStringLiteral("hi")), 1000 + count);
    QCOMPARE(r.integer(QStringLiteral("id")), count);
    QCOMPARE(currentCheckNo(m_dm->currentFile()), 1001 + count);
}

void TestCheckImport::writerRollsBackOnlyTheOpenBatch()
{
    {
        // With a batch size of 3, seven inserts are committed after the third and the sixth. The
        // seventh is still open when the writer is destroyed at the end of the block, and is
        // rolled back.
        DraftWriter writer(*m_dm, 3);
        DraftValues v;
        v[DraftColumn::PayerName] = QStringLiteral("Payer");
        for (int i = 0; i < 7; ++i) {
            v[DraftColumn::CheckNo] = writer.takeReservedCheckNo();
            writer.insert(v);
        }
        // written() counts inserted rows, including the one not yet committed.
        QCOMPARE(writer.written(), 7);
        // Gone without a last commit, as when the import stops on a failure.
    }
    const Rows rows = drafts(m_dm->currentFile());
    QCOMPARE(column(rows, "CheckNo"), (QStringList { "1001", "1002", "1003", "1004", "1005", "1006" }));
    QCOMPARE(column(rows, "CheckID"), (QStringList { "1", "2", "3", "4", "5", "6" }));
    // The seventh row had taken 1007. Its loss puts the counter back to where the second commit
    // left it, one past the last number kept.
    QCOMPARE(currentCheckNo(m_dm->currentFile()), 1007);
    // The reservation of the lost row is forgotten, so the next one reads the stored counter.
    QVERIFY(m_dm->ReservedCheckNo().isEmpty());
    QCOMPARE(m_dm->FetchMaxCheckNo(), 1007);
}

void TestCheckImport::savedMappings()
{
    const QString file = m_dm->currentFile();
    const QStringList captions { "Amount", "Payer", "Route", "Account", "Bank", "Memo" };
    // The apostrophe in the name checks that it reaches the SQL as data, both when saving and when
    // loading.
    ImportStore::saveMapping(file, QStringLiteral("Bank's file"), sixColumns().toSaved(captions));
    ImportStore::saveMapping(file, QStringLiteral("Other"), mappingOf({ { "Amount", 3 } }).toSaved(captions));
    QCOMPARE(ImportStore::savedMappingNames(file), (QStringList { "Bank's file", "Other" }));

    const QList<SavedMappingRow> rows = ImportStore::loadMapping(file, QStringLiteral("Bank's file"));
    // Six mapped columns give six rows; unmapped boxes are not saved. Loading therefore has to
    // leave them at -1, which the loop over all boxes below confirms.
    QCOMPARE(rows.size(), 6);
    const ImportMapping loaded = ImportMapping::fromSaved(rows, 6);
    for (int box = 0; box < mappingBoxes().size(); ++box)
        QCOMPARE(loaded.position(box), sixColumns().position(box));
    const QStringList stored = rowsOf(file, QStringLiteral("T115"));
    QVERIFY2(stored.join(QLatin1Char('\n')).contains(QStringLiteral("Bank's file")), qPrintable(stored.join('\n')));

    // Saving under the same name replaces the whole mapping.
    ImportStore::saveMapping(
        file, QStringLiteral("Bank's file"), mappingOf({ { "Amount", 5 }, { "PayerName", 0 } }).toSaved(captions));
    const QList<SavedMappingRow> replaced = ImportStore::loadMapping(file, QStringLiteral("Bank's file"));
    QCOMPARE(replaced.size(), 2);
    const ImportMapping again = ImportMapping::fromSaved(replaced, 6);
    QCOMPARE(again.position(QStringLiteral("Amount")), 5);
    QCOMPARE(again.position(QStringLiteral("PayerName")), 0);
    // Memo was part of the first mapping. Finding it unmapped shows that the old rows were removed
    // and not merged with the new ones.
    QCOMPARE(again.position(QStringLiteral("Memo")), -1);
    // A saved row joins a file column (fileOrder) to a box (formOrder). fldName is the caption
    // from the file, so the row for Amount, mapped to column 5, carries "Memo".
    for (const SavedMappingRow &r : replaced) {
        if (r.fileOrder == 5) {
            QCOMPARE(r.formOrder, 5);
            QCOMPARE(r.fldName, QStringLiteral("Memo"));
        }
    }
    QCOMPARE(ImportStore::loadMapping(file, QStringLiteral("Other")).size(), 1);
    // "Bank" is the start of a saved name, and finding nothing shows that names are matched whole.
    QVERIFY(ImportStore::loadMapping(file, QStringLiteral("Bank")).isEmpty());
}

// A mapping may have been saved for a wider file. With three columns the valid positions are 0 to
// 2, so the row for position 7 is dropped and PayerName stays unmapped, while the rows around it
// are still used.
void TestCheckImport::savedMappingBeyondTheFile()
{
    const QList<SavedMappingRow> rows { { 0, 5, "Amount" }, { 7, 21, "Payer" }, { 2, 31, "Route" } };
    const ImportMapping m = ImportMapping::fromSaved(rows, 3);
    QCOMPARE(m.position(QStringLiteral("Amount")), 0);
    QCOMPARE(m.position(QStringLiteral("PayerName")), -1);
    QCOMPARE(m.position(QStringLiteral("BankRouteNo")), 2);
}

void TestCheckImport::fuzzerFindings_data()
{
    QTest::addColumn<QString>("path");
    const QDir corpus(sourceDir() + QStringLiteral("/tests/fuzz/corpus"));
    const QStringList names = corpus.entryList(QDir::Files);
    // A missing or empty corpus directory would give no rows and so test nothing. Asking for one
    // known file turns that into a failure.
    QVERIFY(names.contains(QStringLiteral("stores-four-rows")));
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << corpus.filePath(name);
}

void TestCheckImport::fuzzerFindings()
{
    QFETCH(QString, path);
    int stored = 0;
    // An empty result means that the run found nothing broken. A negative count in stored means
    // there is no number of drafts to compare.
    const QString broken = runImportInput(readFile(path), *m_dm, m_work->file(QStringLiteral("scratch.csv")), &stored);
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
    if (stored >= 0)
        QCOMPARE(drafts(m_dm->currentFile()).size(), stored);
    // This input is known to store drafts. The fixed count guards against a run in which all
    // inputs are turned away early and the checks above pass without any import.
    if (QFileInfo(path).fileName() == QLatin1String("stores-four-rows"))
        QCOMPARE(stored, 4);
    QByteArray out;
    // Needs the sqlite3 program on the machine. It reads the account file from outside the process
    // and prints "ok" and a line end if the database structure is intact.
    QCOMPARE(
        runProgram(QStringLiteral("sqlite3"), { m_dm->currentFile(), QStringLiteral("PRAGMA integrity_check") }, &out),
        0);
    QCOMPARE(out.trimmed(), QByteArray("ok"));
}

// Runs on a QCoreApplication, so no display is needed. The .moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCheckImport)
#include "tst_checkimport.moc"
