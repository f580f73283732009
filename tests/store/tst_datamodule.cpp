/*
 * Exercises the storage layer of a check-writing program against real SQLite files in temporary
 * folders, then reads schema, rows or raw bytes back and compares them with what is expected. Most
 * tests follow one path: build an account file, perhaps alter it through a separate Database
 * object, hand it to a TDataModule1 method, and look at both the file and the module's state
 * afterwards. The order matters, because CreateDatabase has to lay out the tables before defaults
 * or copied rows can go in, and ChangAccounts has to succeed before the list model or the check
 * counter works on an account. Tests of refused files take their snapshot before the call, so that
 * any trace the refusal leaves behind shows up as a difference.
 */
#include "accountfixture.h"
#include "core/errors.h"
#include "expectedschema.h"
#include "store/accountnames.h"
#include "store/database.h"
#include "store/datamodule.h"
#include "store/register.h"
#include "store/settingsfile.h"
#include "testsupport.h"
#include "version1account.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using namespace TestSupport;

namespace {
// Adds one expected layout row as rowsOf() shows it.
void addLayoutRow(int id, const char *name, const char *kind, const char *text, const char *font, const char *size,
    const char *style, const char *thick, const char *x, const char *y, const char *xEnd, const char *yEnd,
    const char *display, const char *notForPreprint)
{
    // A null pointer becomes the word NULL, which keeps a column without a value apart from one
    // holding an empty text or "0".
    const auto cell = [](const char *value) { return value ? QString::fromUtf8(value) : QStringLiteral("NULL"); };
    // The cells follow the column order of the table, not the parameter order: FldType comes after
    // the font columns although kind is the third parameter. Row 2 of the catalogue therefore
    // starts "ID=2|FldName=Amount
    // Line|FldText=NULL|FldFontName=NULL|FldFontSize=0|FldFontType=NULL|FldType=Line|LnThick=1".
    const QStringList cells = { QStringLiteral("ID=") + QString::number(id), QStringLiteral("FldName=") + cell(name),
        QStringLiteral("FldText=") + cell(text), QStringLiteral("FldFontName=") + cell(font),
        QStringLiteral("FldFontSize=") + cell(size), QStringLiteral("FldFontType=") + cell(style),
        QStringLiteral("FldType=") + cell(kind), QStringLiteral("LnThick=") + cell(thick),
        QStringLiteral("XPos=") + cell(x), QStringLiteral("YPos=") + cell(y), QStringLiteral("XEndPos=") + cell(xEnd),
        QStringLiteral("YEndPos=") + cell(yEnd), QStringLiteral("Display=") + cell(display),
        QStringLiteral("NotForPreprint=") + cell(notForPreprint) };
    // The field name doubles as the tag of the data row, so a failure report names the layout
    // field that differs.
    QTest::newRow(name) << id << cells.join(QLatin1Char('|'));
}
} // namespace

// Qt Test runs the private slots as test functions. A slot whose name ends in _data fills a table,
// and the slot of the same name without the ending runs once for each row of it. The class has no
// members, so nothing passes from one test to the next through the object. A new test has to be
// declared here under private slots, or it is not run.
class TestDataModule : public QObject
{
    Q_OBJECT
private slots:
    void newFileHasTheNineTables();
    void createDatabaseCompletesAPartialFile();
    void createDatabaseLeavesACompleteFileAlone();
    void layoutDefaults_data();
    void layoutDefaults();
    void layoutDefaultsReplaceAMovedLayout();
    void settingsDefaults();
    void upgradeFromVersion1();
    void versionThreeIsLeftAlone();
    void failedUpgradeLeavesTheFileAsItWas_data();
    void failedUpgradeLeavesTheFileAsItWas();
    void lostVersionIsRestored_data();
    void lostVersionIsRestored();
    void damagedFileIsNotOpened();
    void damageCheckInTheBackground_data();
    void damageCheckInTheBackground();
    void columnNamesIgnoreCase_data();
    void columnNamesIgnoreCase();
    void foreignFileKeepsThePreviousAccount();
    void unreadableFilesRaise_data();
    void unreadableFilesRaise();
    void fetchMaxCheckNo();
    void fetchMaxCheckNoWithoutSettingsRow();
    void copyAccount();
    void olderAccountGainsIssuedTables();
    void copyOfAnOlderAccount();
    void copyAppendsToExistingRows();
    void copyUpgradedAccount();
    void copyRefusesAnOlderLayout();
    void failedCopyLeavesNoRows();
    void firstAndSecondStart();
    void startupMakesOnlyTheInitialAccount_data();
    void startupMakesOnlyTheInitialAccount();
    void missingDatabaseFolder();
    void unsafeDefaultDatabaseOpensNothing_data();
    void unsafeDefaultDatabaseOpensNothing();
    void accountNames_data();
    void accountNames();
    void checkDataset();
    void registerListWalksTheIndex();
};

// Compares the complete list of CREATE statements, order included, so an extra table, a missing
// one or a changed column definition fails alike. A new file has structure only: the default
// layout and settings come from InitFldData and InitBankData, which is why the tables must be
// empty here.
void TestDataModule::newFileHasTheNineTables()
{
    TempWorkDir work;
    TDataModule1 dm;
    const QString file = work.file(QStringLiteral("a.db"));
    QVERIFY(dm.CreateDatabase(file));
    // The nine exactly as they were, then the tables of issued checks.
    QStringList expected;
    for (const auto &t : expectedAllTables())
        expected << t.second;
    QCOMPARE(schemaOf(file), expected);
    for (const auto &t : expectedAllTables())
        QVERIFY2(rowsOf(file, t.first).isEmpty(), qPrintable(t.first));
}

// CreateDatabase has to fill the gaps of a file that already holds some tables, without touching
// what is there.
void TestDataModule::createDatabaseCompletesAPartialFile()
{
    TempWorkDir work;
    const QString file = work.file(QStringLiteral("partial.db"));
    {
        // The inner block ends this Database object before CreateDatabase works on the same file.
        Database db(file, Database::Open::CreateIfMissing);
        // SQLite compares table names without regard to case, so this lower-case t104 has to count
        // as the existing T104. A check for missing tables that respected case would go on to
        // create T104 and fail.
        db.exec(QStringLiteral("CREATE TABLE t104 (CheckID INTEGER, Odd TEXT)"));
        db.exec(QStringLiteral("insert into t104 values (7, 'kept')"));
        db.exec(QStringLiteral("CREATE TABLE Stub (Id INTEGER)"));
    }
    TDataModule1 dm;
    QVERIFY(dm.CreateDatabase(file));
    const QStringList schema = schemaOf(file);
    // The same count as a complete file means that the missing tables were added and that neither
    // t104 nor Stub got a second copy.
    QCOMPARE(schema.size(), expectedAllTables().size());
    // Existing tables keep their own columns and rows, whatever the letter case.
    QCOMPARE(schema.at(0), QStringLiteral("CREATE TABLE t104 (CheckID INTEGER, Odd TEXT)"));
    QCOMPARE(schema.at(1), QStringLiteral("CREATE TABLE Stub (Id INTEGER)"));
    QCOMPARE(rowsOf(file, QStringLiteral("t104")), QStringList { QStringLiteral("CheckID=7|Odd=kept") });
    // The two tables made by hand come first, so index 2 is the first table CreateDatabase added,
    // and it is also the first of the expected list.
    QCOMPARE(schema.at(2), expectedAccountTables().at(0).second);
}

// Running CreateDatabase on a finished account must be harmless: same schema, same draft, same
// layout.
void TestDataModule::createDatabaseLeavesACompleteFileAlone()
{
    TempWorkDir work;
    TDataModule1 dm;
    const QString file = work.file(QStringLiteral("full.db"));
    createAccount(dm, file);
    insertDraft(file, 1);
    const QStringList schema = schemaOf(file);
    const QStringList drafts = rowsOf(file, QStringLiteral("T104"));
    QVERIFY(dm.CreateDatabase(file));
    QCOMPARE(schemaOf(file), schema);
    QCOMPARE(rowsOf(file, QStringLiteral("T104")), drafts);
    // The 38 layout rows were put in by createAccount. A different count would mean that
    // CreateDatabase had emptied the table or added the defaults again.
    QCOMPARE(rowsOf(file, QStringLiteral("T200")).size(), 38);
}

void TestDataModule::layoutDefaults_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("row");
    // The whole catalogue. Arguments: ID, FldName, FldType, FldText, then FldFontName, FldFontSize,
    // FldFontType, LnThick, XPos, YPos, XEndPos, YEndPos, Display, NotForPreprint; nullptr is a column
    // the defaults leave without a value.
    addLayoutRow(
        1, "Amount", "Regular", nullptr, "Times New Roman", "10", "0", "0", "6.94", "1.34", "0", "0", "1", "0");
    // A line has no font name or style but a thickness and an end point: this one runs from 0.3 to
    // 6.66 at the constant height 1.78.
    addLayoutRow(
        2, "Amount Line", "Line", nullptr, nullptr, "0", nullptr, "1", "0.3", "1.78", "6.66", "1.78", "1", "1");
    addLayoutRow(3, "Bank Information", "Regular", nullptr, "Times New Roman", "10", "0", "0", "5.13", "0.38", "0", "0",
        "1", "1");
    addLayoutRow(4, "Bank Transit Code", "Regular", nullptr, "Times New Roman", "6", "0", "0", "7.41", "0.57", "0", "0",
        "1", "1");
    addLayoutRow(
        5, "Check Number", "Regular", nullptr, "Times New Roman", "10", "0", "0", "7.27", "0.3", "0", "0", "1", "1");
    addLayoutRow(
        6, "Check Number Text", "Text", "No.", "Times New Roman", "10", "0", "0", "7.04", "0.3", "0", "0", "1", "1");
    addLayoutRow(
        7, "Company Name", "Regular", nullptr, "Times New Roman", "10", "0", "0", "1.5", "0.38", "0", "0", "1", "1");
    addLayoutRow(8, "Date", "Regular", nullptr, "Times New Roman", "10", "0", "0", "6.99", "0.81", "0", "0", "1", "0");
    addLayoutRow(9, "Date Text", "Text", "Date", "Times New Roman", "10", "0", "0", "6.59", "0.81", "0", "0", "1", "1");
    addLayoutRow(10, "Dollar", "Text", "$", "Times New Roman", "10", "0", "0", "6.75", "1.34", "0", "0", "1", "1");
    // For a graphic the two points are opposite corners of a box, here 3.25/0.3 and 4.25/1.
    // Display is 0, so the default layout leaves the logo switched off.
    addLayoutRow(11, "Logo", "Graph", nullptr, nullptr, "0", nullptr, "0", "3.25", "0.3", "4.25", "1", "0", "1");
    addLayoutRow(12, "Memo", "Regular", nullptr, "Times New Roman", "10", "0", "0", "0.88", "2.66", "0", "0", "1", "0");
    addLayoutRow(
        13, "Memo Line", "Line", nullptr, nullptr, "0", nullptr, "1", "0.82", "2.85", "3.32", "2.85", "1", "1");
    addLayoutRow(
        14, "Memo Text", "Text", "Memo:", "Times New Roman", "10", "0", "0", "0.34", "2.66", "0", "0", "1", "1");
    addLayoutRow(
        15, "Order Of", "Text", "Order Of", "Times New Roman", "10", "0", "0", "0.34", "1.38", "0", "0", "1", "1");
    addLayoutRow(16, "Pay To Line", "Line", nullptr, nullptr, "0", nullptr, "1", "1", "1.5", "6.66", "1.5", "1", "1");
    addLayoutRow(17, "Pay To The Text", "Text", "Pay To The", "Times New Roman", "10", "0", "0", "0.34", "1.23", "0",
        "0", "1", "1");
    addLayoutRow(
        18, "Payee Address", "Regular", nullptr, "Times New Roman", "10", "0", "0", "0.99", "1.9", "0", "0", "1", "0");
    addLayoutRow(
        19, "Payee Name", "Regular", nullptr, "Times New Roman", "10", "0", "0", "1.13", "1.31", "0", "0", "1", "0");
    addLayoutRow(
        20, "Signature", "Graph", nullptr, nullptr, "0", nullptr, "0", "4.83", "2.13", "8.08", "2.78", "1", "0");
    addLayoutRow(
        21, "Signature Line", "Line", nullptr, nullptr, "0", nullptr, "1", "5.44", "2.79", "7.93", "2.79", "1", "1");
    addLayoutRow(
        22, "Text Amount", "Regular", nullptr, "Times New Roman", "10", "0", "0", "0.29", "1.63", "0", "0", "1", "0");
    // The custom texts and lines, IDs 23 to 28, all start with Display 0.
    addLayoutRow(23, "Custom Text 0", "Text", "CHANGE TO YOUR TEXT", "Times New Roman", "10", "0", "0", "0.4", "3.25",
        "0", "0", "0", "1");
    addLayoutRow(24, "Custom Text 1", "Text", "CHANGE TO YOUR TEXT", "Times New Roman", "10", "0", "0", "2.4", "3.25",
        "0", "0", "0", "1");
    addLayoutRow(25, "Custom Text 2", "Text", "CHANGE TO YOUR TEXT", "Times New Roman", "10", "0", "0", "4.4", "3.25",
        "0", "0", "0", "1");
    addLayoutRow(
        26, "Custom Line 0", "Line", nullptr, nullptr, "0", nullptr, "2", "0.4", "3.44", "1.4", "3.44", "0", "1");
    addLayoutRow(
        27, "Custom Line 1", "Line", nullptr, nullptr, "0", nullptr, "2", "2.4", "3.44", "3.4", "3.44", "0", "1");
    addLayoutRow(
        28, "Custom Line 2", "Line", nullptr, nullptr, "0", nullptr, "2", "4.4", "3.44", "5.4", "3.44", "0", "1");
    // From this row to the end LnThick has no value, while the texts above have 0. The comparison
    // is on the printed row, where NULL and 0 differ, so the two must not be swapped.
    addLayoutRow(29, "Text Dollars", "Text", "Dollars", "Times New Roman", "10", "0", nullptr, "6.78", "1.66", "0", "0",
        "1", "1");
    addLayoutRow(30, "Stub Check Date", "Regular", "Check Date", "Times New Roman", "10", "1", nullptr, "6.67", "0.34",
        "0", "0", "1", "1");
    addLayoutRow(31, "Stub Check No", "Regular", "Check Number", "Times New Roman", "10", "1", nullptr, "0.63", "0.34",
        "0", "0", "1", "1");
    addLayoutRow(32, "Stub Check Amount", "Regular", "Check Amount", "Times New Roman", "10", "1", nullptr, "3.54",
        "0.34", "0", "0", "1", "1");
    addLayoutRow(33, "Stub Check Note1", "Regular", "Note1", "Times New Roman", "10", "1", nullptr, "0.65", "0.92", "0",
        "0", "1", "1");
    addLayoutRow(34, "Stub Check Note2", "Regular", "Note2", "Times New Roman", "10", "1", nullptr, "0.65", "0.19", "0",
        "0", "1", "1");
    addLayoutRow(35, "Custom Stub Text", "Text", "Custom Stub Text", "Times New Roman", "10", "1", nullptr, "0.65",
        "1.59", "0", "0", "1", "1");
    addLayoutRow(
        36, "Pay To", "Regular", "Pay To", "Times New Roman", "10", "1", nullptr, "0.65", "0.62", "0", "0", "1", "1");
    // The one row with a font other than Times New Roman, and with size 11 instead of 10 or 6.
    addLayoutRow(37, "Micr", "Regular", nullptr, "MICRCHECK", "11", "0", nullptr, "1.25", "3.09", "0", "0", "1", "1");
    addLayoutRow(38, "Company Addr", "Regular", nullptr, "Times New Roman", "10", "0", nullptr, "1.5", "0.55", "0", "0",
        "1", "1");
}

// Runs once per catalogue row with a new account each time. Besides its own row, each run checks
// the properties of the whole table: the count, the numbering and the set of fields marked for
// preprinted stock.
void TestDataModule::layoutDefaults()
{
    QFETCH(int, id);
    QFETCH(QString, row);
    TempWorkDir work;
    TDataModule1 dm;
    const QString file = work.file(QStringLiteral("a.db"));
    createAccount(dm, file);
    dm.InitFldData(file); // a second run leaves the same rows
    const QStringList rows = rowsOf(file, QStringLiteral("T200"));
    QCOMPARE(rows.size(), 38);
    // IDs start at 1 and list positions at 0, so ID 38 is found at position 37. This relies on the
    // rows lying in ID order, which the loop below confirms by rowid.
    QCOMPARE(rows.at(id - 1), row);

    Database db(file);
    const Rows ids = db.select(QStringLiteral("select ID, NotForPreprint, XPos from T200 order by rowid"));
    QStringList data;
    // Walks the rows in the order they were inserted, demands the IDs 1, 2, 3 and so on without a
    // gap, and collects the IDs whose NotForPreprint is 0.
    for (int i = 0; i < ids.size(); ++i) {
        QCOMPARE(ids.at(i).integer(QStringLiteral("ID")), i + 1);
        if (ids.at(i).integer(QStringLiteral("NotForPreprint")) == 0)
            data << ids.at(i).text(QStringLiteral("ID"));
    }
    // These seven IDs are the catalogue rows whose last argument is "0", from Amount (1) to Text
    // Amount (22).
    QCOMPARE(data.join(QLatin1Char(',')), QStringLiteral("1,8,12,18,19,20,22"));
    // Reads the position as a number, since the row texts above compare only its printed form.
    QCOMPARE(ids.first().value(QStringLiteral("XPos")).toDouble(), 6.94);
}

// InitFldData has to bring back the defaults whatever the user did to the layout, so it must
// replace the table's content and not merely add what is absent.
void TestDataModule::layoutDefaultsReplaceAMovedLayout()
{
    TempWorkDir work;
    TDataModule1 dm;
    const QString file = work.file(QStringLiteral("a.db"));
    createAccount(dm, file);
    const QStringList fresh = rowsOf(file, QStringLiteral("T200"));
    {
        Database db(file);
        // Touches every row: positions move by 1, Display flips between 0 and 1, and the font type
        // becomes 2, which no default uses.
        db.exec(QStringLiteral("update T200 set XPos=XPos+1, Display=1-Display, FldFontType=2"));
        // ID 99 lies outside the defaults 1 to 38. Updating the known IDs one by one would leave
        // this row behind.
        db.exec(QStringLiteral("insert into T200 (ID, FldName) values (99, 'stray')"));
    }
    dm.InitFldData(file);
    QCOMPARE(rowsOf(file, QStringLiteral("T200")), fresh);
}

// InitBankData is the counterpart of InitFldData for the settings table T100: whatever was there
// gives way to exactly one default row.
void TestDataModule::settingsDefaults()
{
    TempWorkDir work;
    TDataModule1 dm;
    const QString file = work.file(QStringLiteral("a.db"));
    createAccount(dm, file);
    {
        Database db(file);
        db.exec(QStringLiteral("update T100 set CurrentCheckNo=5000, BankName='Changed'"));
        // With a second row present, a reset that only updated row 1 would leave two rows and fail
        // the count below.
        db.exec(QStringLiteral("insert into T100 (ID) values (2)"));
    }
    dm.InitBankData(file);
    const QStringList rows = rowsOf(file, QStringLiteral("T100"));
    QCOMPARE(rows.size(), 1);
    // An empty value and NULL are told apart here: BankInfo2 is an empty text, whereas ExField2,
    // prefix and suffix have no value at all. DBVersion=2 marks the file as being of the current
    // layout, so ChangAccounts need not upgrade it.
    QCOMPARE(rows.first(),
        QStringLiteral("ID=1|BankName=My Bank|BankInfo1=123 Bank Road|BankInfo2=|BankInfo3=|TransitCode=67-76890|"
                       "BankRouteNo=123456789|BankAccountNo=0123456789C|BankAccountNoPre=|BankAccountNoPost=C|"
                       "StartCheckNo=1000|CurrentCheckNo=1000|CheckWidth=8.5|CheckHeight=3.5|OffsetLeft=0.34|"
                       "OffsetRight=0|OffsetUp=0.25|OffsetDown=0|Logo=|Signature=signature.jpg|"
                       "PayableTo=Payee Name|PayeeName=Payee Name|PayeeAddr1=100 Somewhere Rd.|"
                       "PayeeAddr2=Nowhere CA 90000|PayeeAddr3=(111) 111-1111|BlankBankStock=1|ExField1=Top|"
                       "ExField2=NULL|ExField3=Quillmoor|prefix=NULL|suffix=NULL|nodisplaymicr=Y|DBVersion=2"));
    Database db(file);
    // The row text would look the same if 1000 had been stored as text. SQLite's typeof gives the
    // storage class of the value itself, which shows that numbers went in as numbers.
    const Row r = db.select(QStringLiteral("select typeof(CurrentCheckNo) t, typeof(OffsetLeft) f from T100")).first();
    QCOMPARE(r.text(QStringLiteral("t")), QStringLiteral("integer"));
    QCOMPARE(r.text(QStringLiteral("f")), QStringLiteral("real"));
}

// Opening a version-1 account upgrades it in place: the suffix of the account number moves from
// BankAccountNoSuf into a new column BankAccountNoPost, in the drafts as well as in the settings,
// and DBVersion becomes 2.
void TestDataModule::upgradeFromVersion1()
{
    TempWorkDir work;
    RecordingPrompts prompts;
    const QString file = work.file(QStringLiteral("old.db"));
    createVersion1Account(file);
    TDataModule1 dm;
    QVERIFY(dm.ChangAccounts(file));
    QCOMPARE(dm.dsMain()->file(), file);
    // The upgrade is silent; no message may have been shown to the user.
    QVERIFY(prompts.informations.isEmpty());

    Database db(file);
    const Row settings = db.select(QStringLiteral("select * from T100")).first();
    QCOMPARE(settings.integer(QStringLiteral("DBVersion")), 2);
    // The old column keeps its D and the new one has the same value, so the upgrade copies the
    // value and does not remove the old column.
    QCOMPARE(settings.text(QStringLiteral("BankAccountNoPost")), QStringLiteral("D"));
    QCOMPARE(settings.text(QStringLiteral("BankAccountNoSuf")), QStringLiteral("D"));
    // T100, T104 and T114 hold the different suffixes D, C and CC. A value taken from the wrong
    // table would therefore be noticed.
    QCOMPARE(db.select(QStringLiteral("select BankAccountNoPost from T104"))
                 .first()
                 .text(QStringLiteral("BankAccountNoPost")),
        QStringLiteral("C"));
    QCOMPARE(db.select(QStringLiteral("select BankAccountNoPost from T114"))
                 .first()
                 .text(QStringLiteral("BankAccountNoPost")),
        QStringLiteral("CC"));
    QVERIFY(db.tableExists(QStringLiteral("T115")));
    // The new column stands last in T100, behind the old ones. Code that reads an upgraded account
    // must therefore go by column name, because positions differ from those in a new file.
    QCOMPARE(db.tableColumns(QStringLiteral("T100")).last(), QStringLiteral("BankAccountNoPost"));

    // The second opening changes nothing.
    const QStringList schema = schemaOf(file);
    const QStringList t100 = rowsOf(file, QStringLiteral("T100"));
    // By now DBVersion is 2, so the file has to pass through ChangAccounts without a second
    // upgrade.
    QVERIFY(dm.ChangAccounts(file));
    QCOMPARE(schemaOf(file), schema);
    QCOMPARE(rowsOf(file, QStringLiteral("T100")), t100);
}

// A version above 2 is accepted and left as it is: the file opens, no upgrade runs, and the 3 is
// not set back to 2.
void TestDataModule::versionThreeIsLeftAlone()
{
    TempWorkDir work;
    TDataModule1 dm;
    const QString file = work.file(QStringLiteral("v3.db"));
    createAccount(dm, file);
    {
        Database db(file);
        db.exec(QStringLiteral("update T100 set DBVersion=3"));
    }
    const QStringList schema = schemaOf(file);
    const QStringList t100 = rowsOf(file, QStringLiteral("T100"));
    QVERIFY(dm.ChangAccounts(file));
    QCOMPARE(schemaOf(file), schema);
    QCOMPARE(rowsOf(file, QStringLiteral("T100")), t100);
}

void TestDataModule::failedUpgradeLeavesTheFileAsItWas_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    // The numbers select how the test body spoils the file: 0 creates it without the column, 2
    // drops T114, and 3 drops the column from T104 alone.
    QTest::newRow("older layout without BankAccountNoSuf")
        << 0 << "is a damaged version-1 account: it lacks the column BankAccountNoSuf in its table T100";
    QTest::newRow("older layout without T114") << 2 << "is a damaged version-1 account: it lacks the table T114";
    // T100 still has its column here, so looking at T100 alone would not reveal the damage.
    QTest::newRow("only T104 without BankAccountNoSuf")
        << 3 << "is a damaged version-1 account: it lacks the column BankAccountNoSuf in its table T104";
}

// An upgrade that cannot be completed has to raise an error and leave schema and settings as they
// were. A file with half of the changes could be mistaken for a finished version 2 at the next
// opening.
void TestDataModule::failedUpgradeLeavesTheFileAsItWas()
{
    QFETCH(int, kind);
    QFETCH(QString, message);
    TempWorkDir work;
    TDataModule1 dm;
    const QString file = work.file(QStringLiteral("bad.db"));
    if (kind == 0) {
        createVersion1Account(file, false);
    } else {
        createVersion1Account(file);
        Database db(file);
        db.exec(kind == 2 ? QStringLiteral("drop table T114")
                          : QStringLiteral("alter table T104 drop column BankAccountNoSuf"));
    }
    // Taken after the file was spoiled, so the comparison at the end shows only what ChangAccounts
    // did.
    const QStringList schema = schemaOf(file);
    const QStringList t100 = rowsOf(file, QStringLiteral("T100"));
    try {
        dm.ChangAccounts(file);
        QFAIL("no error");
    } catch (const DbError &e) {
        // The message has to say which table or column is absent and, in the next check, which
        // file is meant.
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        QVERIFY2(e.message().contains(file), qPrintable(e.message()));
    }
    // Nothing of a half-done upgrade remains, so the file is not taken for upgraded.
    QCOMPARE(schemaOf(file), schema);
    QCOMPARE(rowsOf(file, QStringLiteral("T100")), t100);
    QVERIFY(!dm.dsMain()->isOpen());
}

void TestDataModule::lostVersionIsRestored_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("versions");
    // The second column lists the DBVersion of each T100 row expected after opening.
    QTest::newRow("empty") << QStringLiteral("update T100 set DBVersion=NULL") << QStringList { QStringLiteral("2") };
    QTest::newRow("0, as a settings row made by check setup had it")
        << QStringLiteral("update T100 set DBVersion=0") << QStringList { QStringLiteral("2") };
    // An empty list means that T100 has to stay empty: restoring the version must not invent a
    // settings row.
    QTest::newRow("no settings row") << QStringLiteral("delete from T100") << QStringList();
}

// A missing version number alone does not make a file old. These files have the current tables and
// columns, so upgrading them as version 1 would be wrong; only the number is put back.
void TestDataModule::lostVersionIsRestored()
{
    QFETCH(QString, change);
    QFETCH(QStringList, versions);
    TempWorkDir work;
    RecordingPrompts prompts;
    TDataModule1 dm;
    const QString file = work.file(QStringLiteral("lost.db"));
    createAccount(dm, file);
    insertDraft(file, 1);
    // The temporary Database object is gone at the end of this statement, before ChangAccounts
    // opens the file.
    Database(file).exec(change);
    const QStringList schema = schemaOf(file);
    // A file of the current layout needs no upgrade, only its version back.
    QVERIFY(dm.ChangAccounts(file));
    QCOMPARE(schemaOf(file), schema);
    QStringList stored;
    for (const Row &r : Database(file).select(QStringLiteral("select DBVersion from T100")))
        stored << r.text(QStringLiteral("DBVersion"));
    // Comparing the whole list checks the value and the number of rows together: one row with 2,
    // or no row at all.
    QCOMPARE(stored, versions);
    QCOMPARE(rowsOf(file, QStringLiteral("T104")).size(), 1);
    QVERIFY(prompts.informations.isEmpty());
}

// A damaged file has to be refused before anything is written to it, and the account chosen
// earlier has to remain the current one.
void TestDataModule::damagedFileIsNotOpened()
{
    TempWorkDir work;
    RecordingPrompts prompts;
    TDataModule1 dm;
    const QString mine = work.file(QStringLiteral("mine.db"));
    createAccount(dm, mine);
    // Opens a good account first, so that there is a current file the refused switch could wrongly
    // replace.
    QVERIFY(dm.ChangAccounts(mine));
    const QString damaged = work.file(QStringLiteral("damaged.db"));
    createAccount(dm, damaged);
    AccountFixture::addDrafts(damaged, 2000);
    QVERIFY(damageTable(damaged, QStringLiteral("T104")));
    // The raw bytes are compared instead of the rows, because reading a damaged table may itself
    // fail and because even a small write to the header would count as a change.
    const QByteArray before = readFile(damaged);
    try {
        dm.ChangAccounts(damaged);
        QFAIL("no error");
    } catch (const DbError &e) {
        QVERIFY2(e.message().startsWith(
                     QStringLiteral("The account file %1 is damaged, so it was not opened: ").arg(damaged)),
            qPrintable(e.message()));
    }
    QCOMPARE(readFile(damaged), before);
    QCOMPARE(dm.currentFile(), mine);
    QVERIFY(!dm.dsMain()->isOpen());
}

void TestDataModule::damageCheckInTheBackground_data()
{
    QTest::addColumn<bool>("damaged");
    // Both rows go through the same test body; the flag decides which outcome of settleDamageCheck
    // is the right one.
    QTest::newRow("sound") << false;
    QTest::newRow("damaged") << true;
}

void TestDataModule::damageCheckInTheBackground()
{
    // The window opens an account while its check still runs: nothing writes
    // into the file before the verdict, and a damaged one is closed again.
    QFETCH(bool, damaged);
    TempWorkDir work;
    RecordingPrompts prompts;
    TDataModule1 dm;
    const QString file = work.file(QStringLiteral("ledger.db"));
    createAccount(dm, file);
    AccountFixture::addDrafts(file, 2000);
    if (damaged)
        QVERIFY(damageTable(file, QStringLiteral("T104")));
    const QByteArray before = readFile(file);
    // Returns true even for the damaged file, since the verdict is still open. A caller that uses
    // Background must therefore be ready for the account to be closed later, with the error coming
    // from a write or from settleDamageCheck.
    QVERIFY(dm.ChangAccounts(file, TDataModule1::DamageCheckAt::Background));
    QCOMPARE(dm.currentFile(), file);
    QVERIFY(dm.damageCheckUnsettled());
    const QString said = QStringLiteral("The account file %1 is damaged, so it was not opened: ").arg(file);
    if (damaged) {
        // A write waits for the verdict and is refused.
        try {
            // Handing out a check number stores the next one in T100, so this call counts as a
            // write. It may not return before the check has ended, and for a damaged file it
            // raises the same message as a direct opening.
            dm.FetchMaxCheckNo();
            QFAIL("no error");
        } catch (const DbError &e) {
            QVERIFY2(e.message().startsWith(said), qPrintable(e.message()));
        }
        // Shows that the refusal came before the write: the counter in the file has not moved.
        QCOMPARE(readFile(file), before);
    }
    // Set up after the refused write and before settleDamageCheck, so the count further down
    // covers just the signals sent from here on.
    QSignalSpy settled(&dm, &TDataModule1::damageCheckSettled);
    try {
        // Waits for the verdict. A sound file lets it return and a damaged one makes it raise, and
        // the flag is tested on both ways out so that neither outcome can pass for the other.
        dm.settleDamageCheck();
        QVERIFY(!damaged);
    } catch (const DbError &e) {
        QVERIFY(damaged);
        QVERIFY2(e.message().startsWith(said), qPrintable(e.message()));
    }
    // The signal comes exactly once, for a good verdict as for a bad one, so a receiver can rely
    // on it to end its waiting state.
    QCOMPARE(settled.size(), 1);
    QVERIFY(!dm.damageCheckUnsettled());
    // After a bad verdict the module has no account at all, whereas before it the file was already
    // reported as the current one.
    QCOMPARE(dm.hasAccount(), !damaged);
    if (damaged) {
        QVERIFY(!dm.dsMain()->isOpen());
        QCOMPARE(readFile(file), before);
    } else {
        // The sound account is written as ever.
        QCOMPARE(dm.FetchMaxCheckNo(), 1000);
    }
}

void TestDataModule::columnNamesIgnoreCase_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    // Each row names one column that the test renames to lower case, in an account of the given
    // version.
    QTest::newRow("payeename") << 2 << "T100"
                               << "PayeeName";
    QTest::newRow("dbversion") << 2 << "T100"
                               << "DBVersion";
    QTest::newRow("version 1, payeename") << 1 << "T100"
                                          << "PayeeName";
    QTest::newRow("version 1, bankaccountnosuf") << 1 << "T104"
                                                 << "BankAccountNoSuf";
}

// SQLite finds a column whatever the case of its name, but code that compares names from the
// schema as plain strings does not. An account with such a column must still be recognised, and
// upgraded if it is of version 1.
void TestDataModule::columnNamesIgnoreCase()
{
    QFETCH(int, version);
    QFETCH(QString, table);
    QFETCH(QString, column);
    TempWorkDir work;
    RecordingPrompts prompts;
    TDataModule1 dm;
    const QString file = work.file(QStringLiteral("lower.db"));
    if (version == 1)
        createVersion1Account(file);
    else
        createAccount(dm, file);
    {
        Database db(file);
        // Changes the letters only, for example PayeeName to payeename, so the queries still find
        // the column.
        db.exec(QStringLiteral("alter table %1 rename column %2 to %3").arg(table, column, column.toLower()));
    }
    const QStringList schema = schemaOf(file);
    QVERIFY(dm.ChangAccounts(file));
    QVERIFY(prompts.informations.isEmpty());
    QCOMPARE(dm.currentFile(), file);
    Database db(file);
    QCOMPARE(db.select(QStringLiteral("select DBVersion from T100")).first().integer(QStringLiteral("DBVersion")), 2);
    // A version-2 file must come through with its schema unchanged. For version 1 the upgrade
    // changes the schema, so the test looks at the result instead: the suffix C must have arrived
    // in the new column of T104.
    if (version == 2)
        QCOMPARE(schemaOf(file), schema);
    else
        QCOMPARE(db.select(QStringLiteral("select BankAccountNoPost from T104"))
                     .first()
                     .text(QStringLiteral("BankAccountNoPost")),
            QStringLiteral("C"));
}

// A readable database that is not an account is a wrong choice by the user, not an error:
// ChangAccounts shows a message, returns false and leaves the open account and its list in place.
void TestDataModule::foreignFileKeepsThePreviousAccount()
{
    TempWorkDir work;
    RecordingPrompts prompts;
    TDataModule1 dm;
    const QString mine = work.file(QStringLiteral("mine.db"));
    createAccount(dm, mine);
    insertDraft(mine, 1);
    insertDraft(mine, 2);
    QVERIFY(dm.ChangAccounts(mine));
    // Gives the list a sort column and a direction before it is opened; the two drafts then show
    // up as two rows.
    dm.dsMain()->setQuery(QString(), {}, QStringLiteral("CheckID"), QStringLiteral("asc"));
    dm.dsMain()->open();
    QCOMPARE(dm.dsMain()->rowCount(), 2);

    const QString foreign = work.file(QStringLiteral("foreign.db"));
    {
        Database db(foreign, Database::Open::CreateIfMissing);
        // A table named T100 exists, but it lacks the settings columns. This separates the case
        // from a file without T100, which raises an error in unreadableFilesRaise.
        db.exec(QStringLiteral("CREATE TABLE T100 (ID INTEGER, Name TEXT)"));
    }
    // A new account starts at 1000, so this call reserves 1001 as the next number.
    dm.FetchMaxCheckNo();
    QCOMPARE(dm.ReservedCheckNo(), QStringLiteral("1001"));
    QVERIFY(!dm.ChangAccounts(foreign));
    QCOMPARE(
        prompts.informations, QStringList { QStringLiteral("The database file you selected is not for Quillmoor.") });
    QCOMPARE(dm.dsMain()->file(), mine);
    QVERIFY(dm.dsMain()->isOpen());
    QCOMPARE(dm.dsMain()->rowCount(), 2);
    // The reserved number is dropped even though the switch was refused and the old account stays
    // open. After a failed switch a caller must not count on an earlier reservation.
    QCOMPARE(dm.ReservedCheckNo(), QString());
}

void TestDataModule::unreadableFilesRaise_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("not sqlite") << QByteArray("this is a text file, not a database\n") << "not a database";
    // Empty content tells the test body to build a valid database without T100, instead of writing
    // text to the file.
    QTest::newRow("no T100") << QByteArray() << "no such table: T100";
}

// Files that cannot be read as an account at all raise DbError with SQLite's own wording. No
// message box appears and the file is not modified.
void TestDataModule::unreadableFilesRaise()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    TempWorkDir work;
    RecordingPrompts prompts;
    const QString file = work.file(QStringLiteral("x.db"));
    if (content.isEmpty()) {
        Database db(file, Database::Open::CreateIfMissing);
        db.exec(QStringLiteral("CREATE TABLE T104 (CheckID INTEGER)"));
    } else {
        // Repeating the 36 bytes 200 times gives 7200, far more than the 100-byte header of an
        // SQLite file, so the file is rejected for its content and not for being too short.
        QVERIFY(writeFile(file, content.repeated(200)));
    }
    const QByteArray before = readFile(file);
    TDataModule1 dm;
    try {
        dm.ChangAccounts(file);
        QFAIL("no error");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
    QVERIFY(!dm.dsMain()->isOpen());
    QVERIFY(prompts.informations.isEmpty());
    // For the database without T100 this also shows that ChangAccounts did not add the absent
    // table on its way to the error.
    QCOMPARE(readFile(file), before);
}

// FetchMaxCheckNo returns the number stored in CurrentCheckNo, stores that number plus one, and
// keeps the new value as the reserved number. The first call returns 1000 and reserves 1001; the
// second returns 1001 and reserves 1002.
void TestDataModule::fetchMaxCheckNo()
{
    TempWorkDir work;
    SettingsFile::createIfMissing();
    TDataModule1 dm;
    createAccount(dm, dm.accountFile(QStringLiteral("Brackenfold")));
    QVERIFY(dm.ChangAccounts(dm.accountFile(QStringLiteral("Brackenfold"))));
    // The account name is the file name without folder and extension.
    QCOMPARE(dm.AccountName(), QStringLiteral("Brackenfold"));
    QCOMPARE(dm.FetchMaxCheckNo(), 1000);
    QCOMPARE(dm.ReservedCheckNo(), QStringLiteral("1001"));
    QCOMPARE(dm.FetchMaxCheckNo(), 1001);
    QCOMPARE(dm.ReservedCheckNo(), QStringLiteral("1002"));
    // Reads the counter through a separate Database object, so the 1002 is known to be in the file
    // and not just in the module.
    Database db(dm.currentFile());
    QCOMPARE(
        db.select(QStringLiteral("select CurrentCheckNo from T100")).first().integer(QStringLiteral("CurrentCheckNo")),
        1002);
}

// Without a settings row there is no stored counter: counting starts from 0 and 1 is reserved.
// Nothing is stored, and no row is made to hold the number.
void TestDataModule::fetchMaxCheckNoWithoutSettingsRow()
{
    TempWorkDir work;
    SettingsFile::createIfMissing();
    TDataModule1 dm;
    createAccount(dm, dm.accountFile(QStringLiteral("Empty")));
    QVERIFY(dm.ChangAccounts(dm.accountFile(QStringLiteral("Empty"))));
    // The row is removed after ChangAccounts, so the module meets the empty table in
    // FetchMaxCheckNo and not while opening.
    Database(dm.currentFile()).exec(QStringLiteral("delete from T100"));
    QCOMPARE(dm.FetchMaxCheckNo(), 0);
    QCOMPARE(dm.ReservedCheckNo(), QStringLiteral("1"));
    QVERIFY(rowsOf(dm.currentFile(), QStringLiteral("T100")).isEmpty());
}

// Copies an account that has rows in the settings, layout, drafts and issued-check tables, and
// expects each table to read the same on both sides.
void TestDataModule::copyAccount()
{
    TempWorkDir work;
    TDataModule1 dm;
    const QString source = work.file(QStringLiteral("source.db"));
    const QString dest = work.file(QStringLiteral("dest.db"));
    createAccount(dm, source);
    insertDraft(source, 1);
    // The line break inside the memo has to survive as carriage return plus line feed.
    insertDraft(source, 2, { { QStringLiteral("Memo"), QStringLiteral("line one\r\nline two") } });
    // 0.1 has no exact binary form and the name has a letter outside ASCII, so a copy that went
    // through rounded or wrongly encoded text would show.
    insertDraft(
        source, 3, { { QStringLiteral("Amount"), 0.1 }, { QStringLiteral("PayeeName"), QStringLiteral("Zoë") } });
    {
        Database db(source);
        db.exec(QStringLiteral("insert into T111 values (1, 'Rent', NULL, NULL, NULL, NULL)"));
        db.exec(
            QStringLiteral("insert into T115 (Name, FileOrder, FormOrder, FldName) values ('bank', 2, 3, 'Amount')"));
        db.exec(QStringLiteral("insert into Stub (Id, StubContent) values (1, 'x')"));
        db.exec(QStringLiteral("insert into PrintLog values (1, 1, 2, '1002', 123.45, 'Zoë', '20131231', "
                               "'076401251', '0123456789C', '2013-12-31 14:05:09', '/tmp/a.pdf', 0, 0)"));
        db.exec(QStringLiteral("insert into CheckVoid values (1, 2, '1002', 123.45, 'Zoë', '20131231', "
                               "'076401251', '0123456789C', '2014-01-02 09:00:00', 'spoiled', 0)"));
        db.exec(QStringLiteral("insert into PayFileSent values ('V', 2, '1002', 12345, '076401251', "
                               "'0123456789C', '20131231', '/tmp/pp.csv', '2014-01-03 10:00:00')"));
        db.exec(QStringLiteral("insert into PayFileTemplate values ('mine', '{}')"));
    }
    // CopyCurrentData inserts into existing tables, so the destination has to be laid out first.
    // It starts without rows, which is why the tables can be compared as a whole.
    dm.CreateDatabase(dest);
    dm.CopyCurrentData(source, dest);
    for (const auto &t : expectedAllTables())
        QCOMPARE(rowsOf(dest, t.first), rowsOf(source, t.first));
    // Guards against a hollow success, as two empty tables would also compare equal in the loop
    // above.
    QCOMPARE(rowsOf(dest, QStringLiteral("T104")).size(), 3);
    QCOMPARE(rowsOf(dest, QStringLiteral("PrintLog")).size(), 1);
}

// An account from before the issued-check tables opens without a message and gains them, while its
// earlier tables and its drafts stay the same.
void TestDataModule::olderAccountGainsIssuedTables()
{
    TempWorkDir work;
    RecordingPrompts prompts;
    TDataModule1 dm;
    const QString file = work.file(QStringLiteral("older.db"));
    createOlderAccount(dm, file);
    insertDraft(file, 1);
    const QStringList before = schemaOf(file);
    const QStringList drafts = rowsOf(file, QStringLiteral("T104"));
    // Confirms the starting point: the file has the account tables and none of the issued-check
    // ones.
    QCOMPARE(before.size(), expectedAccountTables().size());
    QVERIFY(dm.ChangAccounts(file));
    QVERIFY(prompts.informations.isEmpty());
    // The nine stay exactly as they were; the new tables follow them, empty.
    QStringList expected = before;
    for (const auto &t : expectedIssuedTables())
        expected << t.second;
    // The comparison includes the order, so the added tables have to follow the old ones in their
    // listed sequence.
    QCOMPARE(schemaOf(file), expected);
    QCOMPARE(rowsOf(file, QStringLiteral("T104")), drafts);
    for (const auto &t : expectedIssuedTables())
        QVERIFY(rowsOf(file, t.first).isEmpty());
    // A second opening changes nothing.
    QVERIFY(dm.ChangAccounts(file));
    QCOMPARE(schemaOf(file), expected);
}

void TestDataModule::copyOfAnOlderAccount()
{
    // A backup made before the tables of issued checks restores as before.
    TempWorkDir work;
    TDataModule1 dm;
    const QString source = work.file(QStringLiteral("older.db"));
    const QString dest = work.file(QStringLiteral("dest.db"));
    createOlderAccount(dm, source);
    insertDraft(source, 1);
    dm.CreateDatabase(dest);
    dm.CopyCurrentData(source, dest);
    QCOMPARE(rowsOf(dest, QStringLiteral("T104")), rowsOf(source, QStringLiteral("T104")));
    // The destination keeps all its tables although the source has fewer. The copy has to pass
    // over a table the source lacks instead of failing on it.
    QCOMPARE(schemaOf(dest).size(), expectedAllTables().size());
    QVERIFY(rowsOf(dest, QStringLiteral("PrintLog")).isEmpty());
}

// The copy adds rows and does not clear the destination. Whoever wants an exact duplicate has to
// start from an empty file, as copyAccount does.
void TestDataModule::copyAppendsToExistingRows()
{
    TempWorkDir work;
    TDataModule1 dm;
    const QString source = work.file(QStringLiteral("source.db"));
    const QString dest = work.file(QStringLiteral("dest.db"));
    // CreateDatabase alone leaves the settings and the layout empty, so the draft is the one row
    // there is to copy.
    dm.CreateDatabase(source);
    insertDraft(source, 1);
    dm.CreateDatabase(dest);
    insertDraft(dest, 9);
    dm.CopyCurrentData(source, dest);
    const QStringList ids = rowsOf(dest, QStringLiteral("T104"));
    QCOMPARE(ids.size(), 2);
    // Draft 9 was there first and the copied draft 1 comes after it, so the order is that of
    // insertion and not of CheckID.
    QVERIFY(ids.at(0).startsWith(QStringLiteral("CheckID=9|")));
    QVERIFY(ids.at(1).startsWith(QStringLiteral("CheckID=1|")));
}

// An upgraded account has its columns in another order than a new file and still carries
// BankAccountNoSuf. The copy has to match columns by name, since going by position would put
// values into the wrong fields.
void TestDataModule::copyUpgradedAccount()
{
    TempWorkDir work;
    TDataModule1 dm;
    const QString source = work.file(QStringLiteral("old.db"));
    const QString dest = work.file(QStringLiteral("backup.db"));
    Version1Account::create(source);
    QVERIFY(dm.ChangAccounts(source));
    dm.CreateDatabase(dest);
    dm.CopyCurrentData(source, dest);
    // The plain row texts of the two files would differ in column order and in the leftover old
    // column, so both sides are read through the current column list.
    for (const auto &t : expectedAccountTables())
        QCOMPARE(Version1Account::rowsByCurrentColumns(dest, t.first),
            Version1Account::rowsByCurrentColumns(source, t.first));
    Database db(dest);
    const Row draft = db.select(QStringLiteral("select * from T104")).first();
    QCOMPARE(draft.text(QStringLiteral("BankAccountNoPost")), QStringLiteral("C"));
    // The destination was made by CreateDatabase in the current layout. The copy brings over the
    // values but does not bring the old column back.
    QVERIFY(!draft.has(QStringLiteral("BankAccountNoSuf")));
    QCOMPARE(db.select(QStringLiteral("select * from T114")).first().text(QStringLiteral("BankAccountNoPost")),
        QStringLiteral("CC"));
}

// Copying does not upgrade: a version-1 source that never went through ChangAccounts is refused.
// Compare copyUpgradedAccount, where the same kind of file is opened first and then copied.
void TestDataModule::copyRefusesAnOlderLayout()
{
    TempWorkDir work;
    TDataModule1 dm;
    const QString source = work.file(QStringLiteral("old.db"));
    const QString dest = work.file(QStringLiteral("backup.db"));
    Version1Account::create(source, true);
    const QByteArray before = readFile(source);
    dm.CreateDatabase(dest);
    try {
        dm.CopyCurrentData(source, dest);
        QFAIL("no error");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("is of an older layout")), qPrintable(e.message()));
    }
    // The refusal has to leave the destination without a single row, so nobody can take it for a
    // usable backup.
    for (const auto &t : expectedAccountTables())
        QVERIFY2(rowsOf(dest, t.first).isEmpty(), qPrintable(t.first));
    QCOMPARE(readFile(source), before);
}

// A copy that fails partway has to take back the rows it already inserted, so that the destination
// is either complete or as it was before.
void TestDataModule::failedCopyLeavesNoRows()
{
    TempWorkDir work;
    TDataModule1 dm;
    const QString source = work.file(QStringLiteral("source.db"));
    const QString dest = work.file(QStringLiteral("dest.db"));
    createAccount(dm, source);
    insertDraft(source, 1);
    dm.CreateDatabase(dest);
    {
        Database db(dest);
        db.exec(QStringLiteral("drop table T200")); // copied last
    }
    // The error arises at T200, when the earlier tables have already had their turn. Their being
    // empty afterwards therefore shows an undo and not merely an early stop.
    QVERIFY_THROWS_EXCEPTION(DbError, dm.CopyCurrentData(source, dest));
    for (const auto &t : expectedAllTables()) {
        // T200 was dropped above, so it cannot be read back.
        if (t.first != QLatin1String("T200"))
            QVERIFY2(rowsOf(dest, t.first).isEmpty(), qPrintable(t.first));
    }
}

// The first start creates the account named in a new settings file, with the default layout and
// settings. A later start opens the same file and must not reset it.
void TestDataModule::firstAndSecondStart()
{
    TempWorkDir work;
    SettingsFile::createIfMissing();
    {
        TDataModule1 dm;
        dm.DataModuleCreate();
        QCOMPARE(dm.AccountName(), QStringLiteral("Brackenfold"));
        QCOMPARE(dm.dsMain()->file(), work.file(QStringLiteral("Brackenfold.db")));
        QCOMPARE(rowsOf(dm.currentFile(), QStringLiteral("T200")).size(), 38);
        QCOMPARE(rowsOf(dm.currentFile(), QStringLiteral("T100")).size(), 1);
        // Moves the stored counter from 1000 to 1001, which gives the second start something to
        // preserve.
        dm.FetchMaxCheckNo();
        insertDraft(dm.currentFile(), 1);
    }
    TDataModule1 dm;
    dm.DataModuleCreate();
    // The reserved number belongs to the module object and not to the file, so a new object has
    // none.
    QCOMPARE(dm.ReservedCheckNo(), QString());
    QCOMPARE(rowsOf(dm.currentFile(), QStringLiteral("T104")).size(), 1);
    Database db(dm.currentFile());
    // Still 1001: the second start neither restored the default 1000 nor used up another number.
    QCOMPARE(
        db.select(QStringLiteral("select CurrentCheckNo from T100")).first().integer(QStringLiteral("CurrentCheckNo")),
        1001);
}

void TestDataModule::startupMakesOnlyTheInitialAccount_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder"); // below the work folder; empty: the work folder
    QTest::addColumn<bool>("made");
    // The one combination that may be created is the first start's name in the work folder itself.
    // Changing either the name or the folder makes it an account the user chose.
    QTest::newRow("the first start's account") << QStringLiteral("Brackenfold") << QString() << true;
    QTest::newRow("another account") << QStringLiteral("Acme") << QString() << false;
    QTest::newRow("the first start's name in another folder")
        << QStringLiteral("Brackenfold") << QStringLiteral("books") << false;
    QTest::newRow("another account in another folder") << QStringLiteral("Acme") << QStringLiteral("books") << false;
}

// Tells a first start from a lost file. Creating an empty account under a name the user chose
// would hide the loss of the real one.
void TestDataModule::startupMakesOnlyTheInitialAccount()
{
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QFETCH(bool, made);
    TempWorkDir work;
    SettingsFile::createIfMissing();
    const QString dir = folder.isEmpty() ? work.path() : work.file(folder);
    QVERIFY(QDir().mkpath(dir));
    SettingsFile::write({ { QStringLiteral("DefaultDatabase"), name }, { QStringLiteral("DatabaseDir"), dir } });
    // Taken after the settings file was written, because with an empty folder value that file lies
    // in the same directory.
    const QStringList before = entriesOf(dir);
    const QString file = dir + QLatin1Char('/') + name + QStringLiteral(".db");
    TDataModule1 dm;
    if (made) {
        dm.DataModuleCreate();
        QCOMPARE(dm.currentFile(), file);
        QCOMPARE(rowsOf(file, QStringLiteral("T200")).size(), 38);
        return;
    }
    // An account the user chose whose file went missing is said so, not made anew and empty.
    try {
        dm.DataModuleCreate();
        QFAIL("no error");
    } catch (const SettingsError &e) {
        const QString said = QStringLiteral("The account file %1 named in the settings file is missing, so no "
                                            "account is open.")
                                 .arg(file);
        QVERIFY2(e.message().contains(said), qPrintable(e.message()));
    }
    QVERIFY(!dm.hasAccount());
    // Merely trying to open the absent file must not leave an empty one behind, which would look
    // like an existing account at the next start.
    QCOMPARE(entriesOf(dir), before);
}

// If the database folder is gone, the start fails with a message that gives the full path
// expected. It does not create the folder, even for the first start's account name.
void TestDataModule::missingDatabaseFolder()
{
    TempWorkDir work;
    SettingsFile::createIfMissing();
    const QString gone = work.file(QStringLiteral("gone"));
    TDataModule1::WriteXMLDate(QStringLiteral("DatabaseDir"), gone);
    TDataModule1 dm;
    try {
        dm.DataModuleCreate();
        QFAIL("no error");
    } catch (const QmError &e) {
        QVERIFY2(e.message().contains(gone + QStringLiteral("/Brackenfold.db")), qPrintable(e.message()));
    }
    QVERIFY(!QFileInfo::exists(gone));
    QVERIFY(!dm.dsMain()->isOpen());
}

void TestDataModule::unsafeDefaultDatabaseOpensNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    // The reasons are matched as parts of the message. The wording for a slash is the beginning of
    // the longer one in the backslash row, so both may come from a single text.
    QTest::newRow("parent folder") << "../escape"
                                   << "must not contain \"/\"";
    QTest::newRow("sub-folder") << "sub/inner"
                                << "must not contain \"/\"";
    QTest::newRow("backslash") << "sub\\inner"
                               << "must not contain \"/\" or \"\\\"";
    // This name also starts with a dot, yet the message has to name the two dots in a row.
    QTest::newRow("dot dot") << "..escape"
                             << "must not contain \"..\"";
    QTest::newRow("leading dot") << ".hidden"
                                 << "must not start with \".\"";
    QTest::newRow("control character") << "line\nbreak"
                                       << "must not contain control characters";
}

// The account name from the settings file becomes part of a path, so a name that could lead out of
// the database folder has to be refused before any file is opened or created.
void TestDataModule::unsafeDefaultDatabaseOpensNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    // Ties the two tests together: a name used here must also be one that AccountNames::problem
    // objects to.
    QVERIFY(!AccountNames::problem(name).isEmpty());
    // The work folder lies one level below this one, so a file that landed beside it, as
    // "../escape" would, is still inside the area searched at the end.
    TempWorkDir outer;
    const QString work = outer.file(QStringLiteral("work"));
    // The sub-folder exists, so "sub/inner" cannot fail merely because its folder is absent.
    QVERIFY(QDir().mkpath(work + QStringLiteral("/sub")));
    SettingsFile::setWorkDirOverride(work);
    SettingsFile::createIfMissing();
    TDataModule1::WriteXMLDate(QStringLiteral("DefaultDatabase"), name);
    TDataModule1 dm;
    try {
        dm.DataModuleCreate();
        QFAIL("no error");
    } catch (const SettingsError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("DefaultDatabase")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        // The name with a line break may not carry that break into the message.
        QVERIFY2(!e.message().contains(QLatin1Char('\n')), qPrintable(e.message()));
    }
    QVERIFY(!dm.hasAccount());
    QVERIFY(!dm.dsMain()->isOpen());
    // Nothing was created, neither in the folders nor beside them.
    QDirIterator it(outer.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // The search covers sub-folders and hidden files, so a file made from ".hidden" would be
    // listed too. The settings file is the one entry allowed.
    QStringList files;
    while (it.hasNext())
        files << it.next();
    QCOMPARE(files, QStringList { work + QStringLiteral("/settings.xml") });
    // The override is set through a static call and would outlast the local folder, so it is
    // cleared before the next test.
    SettingsFile::setWorkDirOverride(QString());
}

void TestDataModule::accountNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "Brackenfold" << true;
    QTest::newRow("blanks and dots inside") << "Mill Lane 2.1" << true;
    QTest::newRow("accented") << "Caf\u00e9 R\u00f8d" << true;
    // An empty name passes this check and leads to a file called just ".db".
    QTest::newRow("empty, the file .db") << "" << true;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    // Two dots in a row are refused wherever they stand, while the single dot in "Mill Lane 2.1"
    // is fine.
    QTest::newRow("trailing dot dot") << "a.." << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    // Built from a QChar because a plain C string would end at the NUL and arrive as an empty
    // name, which is valid.
    QTest::newRow("NUL") << QString(QChar(0)) + QStringLiteral("x") << false;
    // Delete is 127, so a test for codes below 32 would not catch it.
    QTest::newRow("delete") << "a\x7f" << false;
}

// An empty answer from AccountNames::problem means that the name is acceptable; otherwise the
// answer is the reason given to the user.
void TestDataModule::accountNames()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(AccountNames::problem(name).isEmpty(), valid);
}

// Follows the list model from its state right after opening an account, through loading and
// formatting, to ticking a row.
void TestDataModule::checkDataset()
{
    TempWorkDir work;
    TDataModule1 dm;
    const QString file = work.file(QStringLiteral("a.db"));
    createAccount(dm, file);
    insertDraft(file, 1, { { QStringLiteral("CheckDate"), QStringLiteral("20131231") } });
    insertDraft(file, 2, { { QStringLiteral("CheckDate"), QStringLiteral("2013-06-07") } });
    insertDraft(
        file, 3, { { QStringLiteral("CheckDate"), QString(QLatin1String("")) }, { QStringLiteral("Amount"), 7 } });
    QVERIFY(dm.ChangAccounts(file));
    CheckListModel *model = dm.dsMain();
    // Watches the model's signals from here on and reports inconsistencies as test failures. It is
    // attached before the list is opened, so the reset from no rows to three is observed as well.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model->rowCount(), 0);
    // Until a query is set, the model holds one that matches nothing. Switching accounts therefore
    // does not load the drafts by itself.
    QCOMPARE(model->query(), QStringLiteral("Select * from T104 where 1 = 0"));
    model->setQuery(QString(), {}, QStringLiteral("CheckID"), QStringLiteral("asc"));
    model->open();
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->columnCount(), 32);
    QCOMPARE(model->columnName(0), QStringLiteral("CheckID"));
    QCOMPARE(model->columnName(31), QStringLiteral("BankAccountNoPost"));

    const int date = model->columnOf(QStringLiteral("CheckDate"));
    const int amount = model->columnOf(QStringLiteral("Amount"));
    // Dates may be stored as 20131231 or as 2013-06-07; both are shown with the month first. An
    // empty date stays empty and does not turn into an invalid one.
    QCOMPARE(model->index(0, date).data().toString(), QStringLiteral("12/31/2013"));
    QCOMPARE(model->index(1, date).data().toString(), QStringLiteral("06/07/2013"));
    QCOMPARE(model->index(2, date).data().toString(), QString());
    // The stored 7 is shown as an amount with two decimals.
    QCOMPARE(model->index(2, amount).data().toString(), QStringLiteral("7.00"));

    // Rows cannot be added through the list; ticks stay in memory.
    QVERIFY(!model->insertRows(0, 1));
    QCOMPARE(model->rowCount(), 3);
    const QModelIndex tick = model->index(1, model->columnOf(QStringLiteral("checked")));
    QVERIFY(model->setData(tick, Qt::Checked, Qt::CheckStateRole));
    // The rows are sorted by CheckID, so row 1 is draft 2. The model now says 1 for it, while the
    // file, read on the next line, still has 0.
    QCOMPARE(model->text(1, QStringLiteral("checked")), QStringLiteral("1"));
    QCOMPARE(rowsOf(file, QStringLiteral("T104")).at(1).contains(QStringLiteral("checked=0")), true);
    // Reads the rows from the file again, which discards the tick. Code that needs the ticked rows
    // has to collect them before a refresh.
    model->refresh();
    QCOMPARE(model->text(1, QStringLiteral("checked")), QStringLiteral("0"));
}

// Opening a large register must not sort the whole table: the newest-first
// list is read in index order. An account from before the index gains it.
void TestDataModule::registerListWalksTheIndex()
{
    TempWorkDir work;
    TDataModule1 dm;
    const QString file = work.file(QStringLiteral("a.db"));
    createAccount(dm, file);
    for (int id = 1; id <= 3; ++id)
        insertDraft(file, id);
    {
        Database db(file);
        // Turns the file into one without the index; ChangAccounts below has to create it again.
        db.exec(QStringLiteral("drop index T104_CheckList"));
    }
    QVERIFY(dm.ChangAccounts(file));
    CheckListModel *list = dm.dsMain();
    RegisterStore::setListQuery(*list, QDate(2000, 1, 1), QStringLiteral("CheckID"), QStringLiteral("desc"));
    QStringList plan;
    {
        Database db(file);
        // Asks SQLite how it would run the model's own query, with the same bound values, so the
        // plan belongs to what the list really uses.
        for (const Row &r : db.select(QStringLiteral("explain query plan ") + list->placesQuery(), list->queryValues()))
            plan << r.text(QStringLiteral("detail"));
    }
    // The plan has to be this single step. A sort would add a second line for a temporary B-tree,
    // and without the word COVERING the table itself would be read as well.
    QCOMPARE(plan, QStringList { QStringLiteral("SCAN T104 USING COVERING INDEX T104_CheckList") });
    list->open();
    QCOMPARE(list->rowCount(), 3);
    // Newest first: of the drafts 1 to 3, row 0 is 3 and row 2 is 1.
    QCOMPARE(list->checkId(0), QStringLiteral("3"));
    QCOMPARE(list->checkId(2), QStringLiteral("1"));
}

// Supplies a main function with a QCoreApplication, so the tests run without a display. The
// include after it is needed because the class with Q_OBJECT is defined in a source file and not
// in a header.
QTEST_GUILESS_MAIN(TestDataModule)
#include "tst_datamodule.moc"
