/*
 * Runs the CSV importer on small files and checks both what it reports and what it stores. A
 * CheckImporter is built from a column mapping, a delimiter and a start line; test() only collects
 * findings, while import() reaches the same findings and then writes the drafts in one transaction
 * unless something stops it. The tests read T104 and the check counter in T100 back through
 * connections of their own, so they see committed data. The counter is state shared between the
 * account file and the data module's reservation, which makes the order of reserving, importing
 * and reading matter. Further tests cover a competing writer, duplicates, a round trip through
 * ExportChecks(), saved mappings and the inputs in the fuzz corpus.
 */
#include "../fuzz/importinput.h"
#include "../support/testsupport.h"
#include "exchange/checkexport.h"
#include "exchange/checkimport.h"
#include "exchange/csvsplit.h"
#include "store/database.h"
#include "store/datamodule.h"
#include "store/importstore.h"
#include "store/settingsfile.h"

#include <QtTest>

using namespace TestSupport;

namespace {
// The time of import handed to import(), so that the default CheckDate 20140309 and AddDate
// 2014-03-09 14:05:09 do not depend on the clock.
const QDateTime kNow(QDate(2014, 3, 9), QTime(14, 5, 9));

// A mapping from draft column names to file columns.
ImportMapping mappingOf(const QList<QPair<const char *, int>> &columns)
{
    // Positions count from zero. Draft columns that are not listed stay unmapped, which is
    // position -1.
    ImportMapping m;
    for (const auto &c : columns) {
        const int box = mappingBoxByColumn(QLatin1String(c.first));
        // Catches a misspelt column name in debug builds; Q_ASSERT compiles to nothing in a
        // release build.
        Q_ASSERT(box >= 0);
        m.setPosition(box, c.second);
    }
    return m;
}

// Amount, Payer, Route, Account, Bank, Memo: the layout of most fixtures.
ImportMapping sixColumns()
{
    // The five required columns and Memo. Neither number nor date is mapped, so check numbers come
    // from the counter and dates from the time of import.
    return mappingOf({ { "Amount", 0 }, { "PayerName", 1 }, { "BankRouteNo", 2 }, { "BankAccountNo", 3 },
        { "BankName", 4 }, { "Memo", 5 } });
}

// Opens a connection of its own and therefore sees only committed rows. The order by CheckID is
// the order in which an import stored them.
Rows drafts(const QString &file)
{
    Database db(file);
    return db.select(QStringLiteral("select * from T104 order by CheckID"));
}

// Reads the stored counter, which is not the same as the number the data module holds in memory;
// that one is ReservedCheckNo().
int currentCheckNo(const QString &file)
{
    Database db(file);
    return db.select(QStringLiteral("select CurrentCheckNo from T100"))
        .first()
        .integer(QStringLiteral("CurrentCheckNo"));
}

// Turns one column into a list of texts, so that a single comparison covers all values, their
// order and the number of rows.
QStringList column(const Rows &rows, const char *name)
{
    QStringList out;
    for (const Row &r : rows)
        out << r.text(QLatin1String(name));
    return out;
}

// No, Date, Amount, Payer, Route, Account, Bank, Memo: the layout of the rules table.
const QByteArray kNumberedHead = "No,Date,Amount,Payer,Route,Account,Bank,Memo\n";
// The importer gets the captions separately from the file and uses them in its messages, so they
// have to match kNumberedHead.
const QStringList kNumberedCaptions { "No", "Date", "Amount", "Payer", "Route", "Account", "Bank", "Memo" };
ImportMapping numbered()
{
    // File columns count from zero here, while the importer's messages count from one: Amount is
    // position 2 and "file column 3".
    return mappingOf({ { "CheckNo", 0 }, { "CheckDate", 1 }, { "Amount", 2 }, { "PayerName", 3 }, { "BankRouteNo", 4 },
        { "BankAccountNo", 5 }, { "BankName", 6 }, { "Memo", 7 } });
}

// The stored drafts as "CheckNo|CheckDate|Amount|Payer|Route|Account|Memo", in CheckID order.
QStringList storedRows(const QString &file)
{
    QStringList out;
    for (const Row &r : drafts(file)) {
        QStringList cells;
        for (const char *c : { "CheckNo", "CheckDate", "Amount", "PayerName", "BankRouteNo", "BankAccountNo", "Memo" })
            cells << r.text(QLatin1String(c));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// FF FE is the byte order mark of little-endian UTF-16. The code units are copied as they lie in
// memory, two bytes each, so this needs a little-endian machine.
QByteArray utf16le(const QString &text)
{
    return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// A CSV line: each value quoted when it must be, as a careful writer does.
QByteArray csvLine(const QStringList &values)
{
    QStringList cells;
    // Each value is taken as a copy because replace() doubles the quotes in place: He said "hi"
    // becomes "He said ""hi""".
    for (QString v : values) {
        if (v.contains(QLatin1Char(',')) || v.contains(QLatin1Char('"')) || v.contains(QLatin1Char('\n')))
            v = QLatin1Char('"') + v.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
        cells << v;
    }
    return cells.join(QLatin1Char(',')).toUtf8() + '\n';
}
} // namespace

// Each run starts with no drafts, a stored counter of 1000 and nothing reserved. The ids and check
// numbers expected below are counted from there.
class TestCheckImport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void resultTexts();
    void rules_data();
    void rules();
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
    void manyRowsInOneTransaction();
    void writerWithoutCommitLeavesNothing();
    void failedImportThenFixedFile();
    void counterAfterImportedNumbers_data();
    void counterAfterImportedNumbers();
    void idsTakenInsideTheWriteLock();
    void specialSources_data();
    void specialSources();
    void rowsAlreadyInTheAccount();
    void listsCutForTheWindow();
    void exportThenImportGivesTheSameDrafts();
    void savedMappings();
    void savedMappingBeyondTheFile();
    void fuzzerFindings_data();
    void fuzzerFindings();

private:
    // Imports at the fixed time kNow and passes no one to ask about duplicates, so it suits only
    // imports that need no confirmation.
    ImportCounts importFile(
        const QString &path, const ImportMapping &m, QChar delimiter = QLatin1Char(','), int startLine = 2);

    TempWorkDir *m_work = nullptr;
    TDataModule1 *m_dm = nullptr;
};

// The settings file is in place before DataModuleCreate() runs. The final check fails the run here
// if no account was opened, since the tests rely on currentFile().
void TestCheckImport::init()
{
    m_work = new TempWorkDir;
    SettingsFile::createIfMissing();
    m_dm = new TDataModule1;
    m_dm->DataModuleCreate();
    QVERIFY(m_dm->hasAccount());
}

// The data module goes first, before the folder that holds its account file.
void TestCheckImport::cleanup()
{
    delete m_dm;
    m_dm = nullptr;
    delete m_work;
    m_work = nullptr;
}

ImportCounts TestCheckImport::importFile(const QString &path, const ImportMapping &m, QChar delimiter, int startLine)
{
    // The empty function in the third place means that nobody answers a question about duplicates,
    // which counts as a refusal.
    const ImportFindings f = CheckImporter(m, delimiter, startLine).import(path, *m_dm, {}, kNow);
    // The counts are returned even if nothing was written, as they tell how many records were
    // usable. The log line then gives the reason.
    if (!f.written)
        qWarning("nothing was written: %s", qPrintable(findingsText(f)));
    return f.counts;
}

// The spelling of these texts is compared character by character, so it is part of what the test
// pins down. The total is the sum of both counts, 3 + 12 = 15.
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

void TestCheckImport::rules_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("good");
    QTest::addColumn<int>("failed");
    QTest::addColumn<QStringList>("skipped");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QStringList>("stops");
    QTest::addColumn<int>("encoding");
    const int utf8 = int(TextEncoding::Utf8);
    // The cells after Amount, shared by rows that test something else; route below is how
    // storedRows() shows them. The routing number passes its check digit, so these rows cause no
    // warnings of their own.
    const QByteArray tail = ",A,021000021,987654,B,m\n";
    const QString route = QStringLiteral("|A|021000021|987654|m");

    // A quote opens a quoted field only as its first character. In 12" pipe it is plain text,
    // while "3"" pipe, long" is a quoted field whose doubled quote stands for one.
    QTest::newRow("stray quote") << kNumberedHead
            + "1,06/07/2013,100.00,Acme,021000021,987654,B,12\" pipe\n"
              "2,06/07/2013,50.00,Acme,021000021,987654,B,6\" elbow\n"
              "3,06/07/2013,7.25,12\" Pipe Co,021000021,987654,B,\"3\"\" pipe, long\"\n"
                                 << QStringList { "1|20130607|100|Acme|021000021|987654|12\" pipe",
                                        "2|20130607|50|Acme|021000021|987654|6\" elbow",
                                        "3|20130607|7.25|12\" Pipe Co|021000021|987654|3\" pipe, long" }
                                 << 3 << 0 << QStringList() << QStringList() << QStringList() << utf8;
    // Blanks between a closing quote and the next delimiter or line end are dropped instead of
    // being joined to the value.
    QTest::newRow("blanks after a closing quote") << kNumberedHead
            + "1,06/07/2013,1,\"Acme\" ,021000021,987654,B,\"m1\" \n"
              "2,06/07/2013,2"
            + tail << QStringList { "1|20130607|1|Acme|021000021|987654|m1", "2|20130607|2" + route }
                                                  << 2 << 0 << QStringList() << QStringList() << QStringList() << utf8;
    // The bare comma in Smith, Jones shifts everything after it by one column: Jones lands in the
    // routing number, the real routing number in the account and the bank in the memo. This is
    // only warned about, so the row is still stored.
    QTest::newRow("more fields than the first line") << kNumberedHead
            + "1,06/07/2013,1,Smith, Jones,021000021,987654,B,m\n"
              "2,06/07/2013,2"
            + tail << QStringList { "1|20130607|1|Smith|Jones|021000021|B", "2|20130607|2" + route }
                                                     << 2 << 0 << QStringList()
                                                     << QStringList { "line 2 has 9 fields where the first line has "
                                                                      "8: the columns after an unquoted delimiter "
                                                                      "are shifted",
                                                            "line 2: routing number \"Jones\" does not have nine "
                                                            "digits" }
                                                     << QStringList() << utf8;
    // The record spans two lines of the file, and the break inside the quotes is stored as a
    // single blank.
    QTest::newRow("line break in quotes") << kNumberedHead
            + "1,06/07/2013,12.50,\"Suite 100\nChicago IL\",021000021,987654,B,m\n"
              "2,06/07/2013,3"
            + tail << QStringList { "1|20130607|12.5|Suite 100 Chicago IL|021000021|987654|m", "2|20130607|3" + route }
                                          << 2 << 0 << QStringList() << QStringList() << QStringList() << utf8;
    // Lines made up of nothing but blanks, tabs and delimiters are passed over and count neither
    // as good nor as failed.
    QTest::newRow("blank lines") << kNumberedHead + "\n1,06/07/2013,1" + tail + "   \n,,,,,,,\n2,06/07/2013,2" + tail
            + "\n \t, ,\n\n" << QStringList { "1|20130607|1" + route, "2|20130607|2" + route }
                                 << 2 << 0 << QStringList() << QStringList() << QStringList() << utf8;
    // 30 February stops the whole file, so no draft is stored although the counts still report two
    // usable records.
    QTest::newRow("all or nothing") << kNumberedHead + "1,06/07/2013,1" + tail + "2,02/30/2013,2" + tail
            + "3,06/07/2013,3" + tail
                                    << QStringList() << 2 << 1 << QStringList() << QStringList()
                                    << QStringList { "Line 3: \"02/30/2013\" is not a check date (MM/dd/yyyy)." }
                                    << utf8;
    // A record that ends before a mapped column is a stop, in contrast to an amount that is
    // present but unusable, which skips its row.
    QTest::newRow("amount column missing") << kNumberedHead + "1,06/07/2013,1" + tail + "2,06/07/2013\n"
                                           << QStringList() << 1 << 1 << QStringList() << QStringList()
                                           << QStringList { "Line 3 has no field for Amount (file column 3, "
                                                            "\"Amount\")." }
                                           << utf8;
    QTest::newRow("quote never closed") << kNumberedHead + "1,06/07/2013,1" + tail + "2,06/07/2013,2,\"A,1,2,B,m\n"
            + "3,06/07/2013,3" + tail << QStringList()
                                        << 1 << 1 << QStringList() << QStringList()
                                        << QStringList { "Line 3: a quoted field is not closed before the end of the "
                                                         "file." }
                                        << utf8;
    QTest::newRow("UTF-16") << utf16le(QString::fromUtf8(kNumberedHead)
        + QStringLiteral("1,06/07/2013,1,Zoë Ørsted,"
                         "021000021,987654,B,m\r\n"))
                            << QStringList { "1|20130607|1|Zoë Ørsted|021000021|987654|m" } << 1 << 0 << QStringList()
                            << QStringList() << QStringList() << int(TextEncoding::Utf16);
    QTest::newRow("UTF-8 with its mark") << "\xEF\xBB\xBF" + kNumberedHead
            + "1,06/07/2013,1,Zo\xC3\xAB,021000021,987654,B,m\n"
                                         << QStringList { "1|20130607|1|Zoë|021000021|987654|m" } << 1 << 0
                                         << QStringList() << QStringList() << QStringList() << utf8;
    // E9 followed by a blank is not valid UTF-8, so the file is read as Windows-1252. There E9 is
    // é and 80 is the euro sign; 81 has no character in that code page and is kept as U+0081,
    // which is C2 81 in the expected UTF-8.
    QTest::newRow("Windows-1252") << kNumberedHead + "1,06/07/2013,1,Caf\xE9 \x80 \x81,021000021,987654,B,m\n"
                                  << QStringList { QString::fromUtf8(
                                         "1|20130607|1|Café € \xC2\x81|021000021|987654|m") }
                                  << 1 << 0 << QStringList() << QStringList() << QStringList()
                                  << int(TextEncoding::Windows1252);
    // Blanks around the numbers are trimmed; anything else odd is stored as it stands and only
    // warned about. The check digit weighs the digits 3, 7, 1 in turn and wants a multiple of ten:
    // 021000021 gives 30, 021000022 gives 31. One warning is given per number: 991234567 gives 186
    // as well, yet only its first two digits are reported.
    QTest::newRow("MICR fields") << kNumberedHead
            + " 1 ,06/07/2013,1,A, 021000021 ,\t987654 ,B,m\n"
              "2,06/07/2013,2,A,12345678,987654,B,m\n"
              "3,06/07/2013,3,A,021000022,987654,B,m\n"
              "4,06/07/2013,4,A,991234567,987654,B,m\n"
              "5,06/07/2013,5,A,021000021,1234/56x,B,m\n"
                                 << QStringList { "1|20130607|1" + route, "2|20130607|2|A|12345678|987654|m",
                                        "3|20130607|3|A|021000022|987654|m", "4|20130607|4|A|991234567|987654|m",
                                        "5|20130607|5|A|021000021|1234/56x|m" }
                                 << 5 << 0 << QStringList()
                                 << QStringList { "line 3: routing number \"12345678\" does not have nine digits",
                                        "line 4: routing number \"021000022\" fails its check digit",
                                        "line 5: routing number \"991234567\" starts with 99, which no bank uses",
                                        "line 6: account number \"1234/56x\" holds \"/\", \"x\", which the MICR line "
                                        "cannot print" }
                                 << QStringList() << utf8;
    // The counter stands at 1000; the file's 1500 moves it, then the empty cell takes the next.
    QTest::newRow("check numbers") << kNumberedHead + ",06/07/2013,1" + tail + "1500,06/07/2013,2" + tail
            + "5000000000,06/07/2013,3" + tail
                                   << QStringList { "1501|20130607|1" + route, "1500|20130607|2" + route,
                                          "5000000000|20130607|3" + route }
                                   << 3 << 0 << QStringList()
                                   << QStringList { "line 4: check number 5000000000 is larger than the account's "
                                                    "check counter can hold (2147483646); later check numbers may "
                                                    "repeat it" }
                                   << QStringList() << utf8;
    // A bad check number stops the file, whereas a bad amount merely skips its row.
    QTest::newRow("check number not a number")
        << kNumberedHead + "12a,06/07/2013,1" + tail << QStringList() << 0 << 1 << QStringList() << QStringList()
        << QStringList { "Line 2: \"12a\" is not a check number (a whole "
                         "number)." }
        << utf8;
    // A dollar sign, thousands separators and blanks around the number are accepted. The other
    // five amounts skip their own rows and let the first three in, so skipped rows do not block an
    // import.
    QTest::newRow("amounts") << kNumberedHead + "1,06/07/2013,\"$1,234.56\"" + tail + "2,06/07/2013,\"1,234.56\"" + tail
            + "3,06/07/2013, 1234.56 " + tail + "4,06/07/2013,(12.50)" + tail + "5,06/07/2013," + tail
            + "6,06/07/2013,-12.50" + tail + "7,06/07/2013,12.50 USD" + tail + "8,06/07/2013,0.004" + tail
                             << QStringList { "1|20130607|1234.56" + route, "2|20130607|1234.56" + route,
                                    "3|20130607|1234.56" + route }
                             << 3 << 5
                             << QStringList { "line 5: amount \"(12.50)\" is negative", "line 6: amount \"\" is empty",
                                    "line 7: amount \"-12.50\" is negative",
                                    "line 8: amount \"12.50 USD\" is not a number",
                                    "line 9: amount \"0.004\" is less than 0.01" }
                             << QStringList() << QStringList() << utf8;
    // Half a cent rounds up as in the decimal text. The double nearest to 0.015 lies slightly
    // below it, so rounding its exact binary value would give 0.01 instead of 0.02.
    QTest::newRow("amounts rounded to cents")
        << kNumberedHead + "1,06/07/2013,0.015" + tail + "2,06/07/2013,12.345" + tail + "3,06/07/2013,12.344" + tail
        << QStringList { "1|20130607|0.02" + route, "2|20130607|12.35" + route, "3|20130607|12.34" + route } << 3 << 0
        << QStringList() << QStringList() << QStringList() << utf8;
    // The reverse of the guard that the export adds: an apostrophe is removed only when a formula
    // sign follows it. The one in 'Tis Ltd and the one standing alone belong to the text and stay.
    QTest::newRow("spreadsheet guard") << kNumberedHead
            + "1,06/07/2013,1,'-Acme,021000021,987654,B,'=SUM(A1)\n"
              "2,06/07/2013,2,'Tis Ltd,021000021,987654,B,'\n"
                                       << QStringList { "1|20130607|1|-Acme|021000021|987654|=SUM(A1)",
                                              "2|20130607|2|'Tis Ltd|021000021|987654|'" }
                                       << 2 << 0 << QStringList() << QStringList() << QStringList() << utf8;
}

void TestCheckImport::rules()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    QFETCH(int, good);
    QFETCH(int, failed);
    QFETCH(QStringList, skipped);
    QFETCH(QStringList, warnings);
    QFETCH(QStringList, stops);
    QFETCH(int, encoding);
    const QString path = m_work->file(QStringLiteral("in.csv"));
    QVERIFY(writeFile(path, bytes));
    const CheckImporter importer(numbered(), QLatin1Char(','), 2, kNumberedCaptions);
    // Runs before the import, because afterwards the drafts just stored would be found as
    // duplicates of the same file.
    const ImportFindings tested = importer.test(path, m_dm->currentFile());
    const ImportFindings f = importer.import(path, *m_dm, {}, kNow);
    // Both ways must report the same, so that a test run can be relied on to foretell the import.
    for (const ImportFindings &found : { tested, f }) {
        QCOMPARE(found.counts.good, good);
        QCOMPARE(found.counts.failed, failed);
        QCOMPARE(found.lines(ImportFindings::Skipped), skipped);
        QCOMPARE(found.lines(ImportFindings::Warnings), warnings);
        QCOMPARE(found.lines(ImportFindings::Stops), stops);
        QCOMPARE(int(found.encoding), encoding);
    }
    // Written exactly when no record stops it; skipped rows and warnings do not prevent it.
    QCOMPARE(f.written, stops.isEmpty());
    QCOMPARE(storedRows(m_dm->currentFile()), rows);
}

void TestCheckImport::allQuotedFile()
{
    const ImportCounts c = importFile(fixture("allquoted.csv"), sixColumns());
    QCOMPARE(c.good, 3);
    QCOMPARE(c.failed, 0);
    const Rows rows = drafts(m_dm->currentFile());
    QCOMPARE(column(rows, "CheckID"), (QStringList { "1", "2", "3" }));
    QCOMPARE(column(rows, "Amount"), (QStringList { "12.5", "100", "7" }));
    QCOMPARE(column(rows, "Memo"), (QStringList { "Rent", "Power, water", "Tea" }));
    QCOMPARE(column(rows, "PayerName"), (QStringList { "Brackenfold Ltd", "Brackenfold Ltd", "Brackenfold Ltd" }));
    QCOMPARE(column(rows, "BankRouteNo"), (QStringList { "123456789", "123456789", "123456789" }));
    QCOMPARE(column(rows, "BankAccountNo"), (QStringList { "0123456789", "0123456789", "0123456789" }));
    // The comparisons above see texts only, and an amount stored as the text "12.5" would look the
    // same there. This checks that it is stored as a number.
    QCOMPARE(rows.first().value(QStringLiteral("Amount")).typeId(), int(QMetaType::Double));
}

void TestCheckImport::quotesDelimitersAndTwoLineFields()
{
    // An existing draft with id 40 makes the imported ones continue at 41 instead of starting at
    // 1.
    insertDraft(m_dm->currentFile(), 40);
    const ImportCounts c = importFile(fixture("specials.csv"), sixColumns());
    QCOMPARE(c.good, 3);
    QCOMPARE(c.failed, 1);
    const Rows rows = drafts(m_dm->currentFile());
    QCOMPARE(rows.size(), 4);
    // Leaves out draft 40, which sorts first.
    const Rows imported = rows.mid(1);
    QCOMPARE(column(imported, "CheckID"), (QStringList { "41", "42", "43" }));
    QCOMPARE(column(imported, "PayerName"), (QStringList { "Smith, Jones & Co", "O'Brien", "Last Row" }));
    QCOMPARE(column(imported, "BankName"), (QStringList { "First \"Local\" Bank", "First Bank", "First Bank" }));
    QCOMPARE(column(imported, "BankRouteNo"), (QStringList { "021000021", "021000021", "021000021" }));
    QCOMPARE(column(imported, "Memo"), (QStringList { "Invoice 1", "Two lines", "" }));
    // The empty last field is an empty text, not a missing value.
    QVERIFY(!imported.last().value(QStringLiteral("Memo")).isNull());
}

void TestCheckImport::tabSeparated()
{
    // With the tab as delimiter a comma has no special meaning, so "Tab, Payer" arrives as one
    // value.
    const ImportCounts c = importFile(fixture("tabs.txt"), sixColumns(), QLatin1Char('\t'));
    QCOMPARE(c.good, 2);
    const Rows rows = drafts(m_dm->currentFile());
    QCOMPARE(column(rows, "PayerName"), (QStringList { "Tab, Payer", "Other" }));
    QCOMPARE(column(rows, "Memo"), (QStringList { "A, B", "" }));
    QCOMPARE(column(rows, "Amount"), (QStringList { "12", "3.25" }));
}

void TestCheckImport::startLine_data()
{
    // Start lines count from one: 2 passes over the captions and 3 over the first record as well.
    // A start beyond the end of the file gives no rows and a good count of zero.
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
    QCOMPARE(c.good, int(memos.size()));
    QCOMPARE(column(drafts(m_dm->currentFile()), "Memo"), memos);
}

void TestCheckImport::counterNumbersUnmappedChecks()
{
    // One number reserved already, as after the editor opened: reserved and stored are both 1001.
    QCOMPARE(m_dm->FetchMaxCheckNo(), 1000);
    QCOMPARE(m_dm->ReservedCheckNo(), QStringLiteral("1001"));
    QCOMPARE(currentCheckNo(m_dm->currentFile()), 1001);

    importFile(fixture("allquoted.csv"), sixColumns());
    // The import uses up the reserved 1001 first, continues with 1002 and 1003, and leaves 1004
    // reserved for the next draft. Afterwards the stored counter and the reservation agree again,
    // as they did before.
    QCOMPARE(column(drafts(m_dm->currentFile()), "CheckNo"), (QStringList { "1001", "1002", "1003" }));
    QCOMPARE(currentCheckNo(m_dm->currentFile()), 1004);
    QCOMPARE(m_dm->ReservedCheckNo(), QStringLiteral("1004"));

    // Nothing reserved (a freshly opened account): the first import reserves first.
    TDataModule1 other;
    // A second data module on the same file knows only the stored counter, 1004. It therefore
    // hands out 1005 and 1006 and ends with 1007 reserved, while 1004 stays with the first module.
    other.ChangAccounts(m_dm->currentFile());
    QVERIFY(other.ReservedCheckNo().isEmpty());
    CheckImporter(sixColumns(), QLatin1Char('\t'), 2).import(fixture("tabs.txt"), other, {}, kNow);
    // The first three drafts are those of the import above.
    QCOMPARE(column(drafts(m_dm->currentFile()), "CheckNo").mid(3), (QStringList { "1005", "1006" }));
    QCOMPARE(currentCheckNo(m_dm->currentFile()), 1007);
}

void TestCheckImport::mappedNumbersDatesAndPayee()
{
    const ImportMapping m
        = mappingOf({ { "CheckNo", 0 }, { "CheckDate", 1 }, { "Amount", 2 }, { "PayeeName", 3 }, { "PayeeAddress1", 4 },
            { "PayerName", 5 }, { "BankRouteNo", 6 }, { "BankAccountNo", 7 }, { "BankName", 8 }, { "Note1", 9 } });
    const ImportCounts c = importFile(fixture("numbered.csv"), m);
    QCOMPARE(c.good, 2);
    const Rows rows = drafts(m_dm->currentFile());
    QCOMPARE(column(rows, "CheckNo"), (QStringList { "501", "502" }));
    // The file's dates are written as MM/dd/yyyy and stored as yyyyMMdd.
    QCOMPARE(column(rows, "CheckDate"), (QStringList { "20130607", "20130608" }));
    QCOMPARE(column(rows, "PayeeName"), (QStringList { "Acme Corp", "Beta LLC" }));
    QCOMPARE(column(rows, "PayeeAddress1"), (QStringList { "1 Road", "2 Road" }));
    QCOMPARE(column(rows, "Note1"), (QStringList { "first", "second" }));
    // Unmapped payee columns still come from the account.
    QCOMPARE(column(rows, "PayableTo"), (QStringList { "Payee Name", "Payee Name" }));
    QCOMPARE(column(rows, "PayeeAddress2"), (QStringList { "Nowhere CA 90000", "Nowhere CA 90000" }));
    // Imported numbers leave the counter alone.
    QCOMPARE(currentCheckNo(m_dm->currentFile()), 1000);
    // The file's 501 and 502 lie below the counter of 1000. Numbers above it would move it, as
    // counterAfterImportedNumbers() shows.
    QVERIFY(m_dm->ReservedCheckNo().isEmpty());
}

void TestCheckImport::unmappedColumnsTakeTheDefaults()
{
    {
        Database db(m_dm->currentFile());
        // Changed after the data module opened the account, so the import has to use the account's
        // present values and not ones remembered from the opening.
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
    // With no date column mapped, the check date is the day of the import, and AddDate holds its
    // full time.
    QCOMPARE(r.text(QStringLiteral("CheckDate")), QStringLiteral("20140309"));
    QCOMPARE(r.text(QStringLiteral("AddDate")), QStringLiteral("2014-03-09 14:05:09"));
    // Columns without a mapping and without a default are stored as null. A mapped column whose
    // cell is empty gets an empty text instead, as quotesDelimitersAndTwoLineFields() checks.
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
    // The third amount is no number and the fourth is empty, which makes two good and two failed.
    QTest::newRow("mixed") << head + "100.00,a,1,2,b,m\n10.50,a,1,2,b,m\nx,a,1,2,b,m\n,a,1,2,b,m\n" << 2 << 2;
    // Zero is as unusable as a negative amount or a text with two decimal points.
    QTest::newRow("only unusable") << head + "0,a,1,2,b,m\n-3,a,1,2,b,m\n1.2.3,a,1,2,b,m\n" << 0 << 3;
    QTest::newRow("captions only") << head << 0 << 0;
    // An unusable amount is skipped even when the record lacks later columns.
    QTest::newRow("short but unusable") << head + "abc\n5,a,1,2,b,m\n" << 1 << 1;
}

void TestCheckImport::testCountsUsableAmounts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, good);
    QFETCH(int, failed);
    const QString path = m_work->file(QStringLiteral("in.csv"));
    QVERIFY(writeFile(path, bytes));
    // Called without an account file, so this run does not look for duplicates.
    const ImportCounts c = CheckImporter(sixColumns(), QLatin1Char(','), 2).test(path).counts;
    QCOMPARE(c.good, good);
    QCOMPARE(c.failed, failed);
    // The test writes nothing; the import counts the same.
    QVERIFY(drafts(m_dm->currentFile()).isEmpty());
    // The same file imported for real: its counts must equal those of the test run, and as many
    // drafts must be stored as were called good.
    const ImportCounts imported = importFile(path, sixColumns());
    QCOMPARE(imported.good, good);
    QCOMPARE(imported.failed, failed);
    QCOMPARE(drafts(m_dm->currentFile()).size(), good);
}

void TestCheckImport::requiredMappings_data()
{
    // Each row takes away one required column from an otherwise complete mapping, so the message
    // can only be about that one.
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

void TestCheckImport::requiredMappings()
{
    QFETCH(QString, unmapped);
    QFETCH(QString, message);
    ImportMapping m = sixColumns();
    // Position -1 removes the mapping of this column.
    m.setPosition(mappingBoxByColumn(unmapped), -1);
    QCOMPARE(m.missingRequired(), message);
    QVERIFY(sixColumns().missingRequired().isEmpty());
    // With everything unmapped the first in the order speaks.
    QCOMPARE(ImportMapping().missingRequired(), QStringLiteral("Please select Amount field from above."));
    // An incomplete mapping is refused with an exception and not reported among the findings, by
    // import() and test() alike. The counter checked at the end shows that no number was reserved
    // on the way.
    QVERIFY_THROWS_EXCEPTION(QmError, CheckImporter(m, QLatin1Char(','), 2).import(fixture("allquoted.csv"), *m_dm));
    QVERIFY_THROWS_EXCEPTION(QmError, CheckImporter(m, QLatin1Char(','), 2).test(fixture("allquoted.csv")));
    QVERIFY(drafts(m_dm->currentFile()).isEmpty());
    QCOMPARE(currentCheckNo(m_dm->currentFile()), 1000);
}

void TestCheckImport::stoppingRecords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("mapNumberAndDate");
    QTest::addColumn<QStringList>("stops");
    // No and Date stand last so that a row can leave them unmapped. Its records may then end after
    // Memo; with both mapped, each record needs all eight fields.
    const QByteArray head = "Amount,Payer,Route,Account,Bank,Memo,No,Date\n";
    QTest::newRow("missing mapped column")
        << head + "1,a,1,2,b,m\n2,a,1,2,b\n3,a,1,2,b,m\n"
        << false << QStringList { "Line 3 has no field for Memo (file column 6, \"Memo\")." };
    QTest::newRow("check number not a number")
        << head + "1,a,1,2,b,m,7,01/02/2013\n2,a,1,2,b,m,7b,01/02/2013\n"
        << true << QStringList { "Line 3: \"7b\" is not a check number (a whole number)." };
    QTest::newRow("date not a date") << head + "1,a,1,2,b,m,7,01/02/2013\n9,a,1,2,b,m,8,02/30/2013\n"
                                     << true
                                     << QStringList { "Line 3: \"02/30/2013\" is not a check date (MM/dd/yyyy)." };
    // MM/dd/yyyy is the only accepted form. A date with the year first is refused, even though the
    // export's stored dates may look like that.
    QTest::newRow("date the other way round")
        << head + "9,a,1,2,b,m,8,2013-02-01\n"
        << true << QStringList { "Line 2: \"2013-02-01\" is not a check date (MM/dd/yyyy)." };
    // Every record that stops the import is listed, not only the first.
    QTest::newRow("several") << head + "1,a,1,2,b\n2,a,1,2,b,m,x,01/02/2013\n3,a,1,2,b,m,9,\n4,a,1,2,b,\"open\n"
                             << true
                             << QStringList { "Line 2 has no field for CheckNo (file column 7, \"No\").",
                                    "Line 3: \"x\" is not a check number (a whole number).",
                                    "Line 4: \"\" is not a check date (MM/dd/yyyy).",
                                    "Line 5: a quoted field is not closed before the end of the file." };
}

void TestCheckImport::stoppingRecords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, mapNumberAndDate);
    QFETCH(QStringList, stops);
    const QString path = m_work->file(QStringLiteral("in.csv"));
    QVERIFY(writeFile(path, bytes));
    ImportMapping m = sixColumns();
    if (mapNumberAndDate) {
        // Positions 6 and 7 are the last two columns of the head that stoppingRecords_data()
        // writes.
        m.setPosition(mappingBoxByColumn(QStringLiteral("CheckNo")), 6);
        m.setPosition(mappingBoxByColumn(QStringLiteral("CheckDate")), 7);
    }
    const QStringList captions { "Amount", "Payer", "Route", "Account", "Bank", "Memo", "No", "Date" };
    const CheckImporter importer(m, QLatin1Char(','), 2, captions);
    const ImportFindings tested = importer.test(path);
    QCOMPARE(tested.lines(ImportFindings::Stops), stops);
    const ImportFindings f = importer.import(path, *m_dm, {}, kNow);
    QCOMPARE(f.lines(ImportFindings::Stops), stops);
    QVERIFY(!f.written);
    // Nothing is written, not even the rows before the first record that stops it.
    QVERIFY(drafts(m_dm->currentFile()).isEmpty());
    // The good rows needed numbers from the counter where none was mapped, yet it still stands at
    // 1000 and nothing is reserved: a stopped import does not use up numbers.
    QCOMPARE(currentCheckNo(m_dm->currentFile()), 1000);
    QVERIFY(m_dm->ReservedCheckNo().isEmpty());
}

void TestCheckImport::manyRowsInOneTransaction()
{
    const int count = 45001;
    QByteArray bytes = "Amount,Payer,Route,Account,Bank,Memo\n";
    for (int i = 1; i <= count; ++i)
        bytes += QByteArray::number(i) + ".25,Payer " + QByteArray::number(i) + ",1,2,Bank,m\n";
    const QString path = m_work->file(QStringLiteral("big.csv"));
    QVERIFY(writeFile(path, bytes));
    const ImportCounts c = importFile(path, sixColumns());
    QCOMPARE(c.good, count);
    Database db(m_dm->currentFile());
    // Counted in SQL instead of loading all rows. As many different numbers as rows, running from
    // 1001 to 1000 + 45001 = 46001, means that none was given twice and none was left out.
    const Row r = db.select(QStringLiteral("select count(*) as n, min(CheckNo) as lo, max(CheckNo) as hi, "
                                           "count(distinct CheckNo) as d, max(CheckID) as id from T104"))
                      .first();
    QCOMPARE(r.integer(QStringLiteral("n")), count);
    QCOMPARE(r.integer(QStringLiteral("d")), count);
    QCOMPARE(r.integer(QStringLiteral("lo")), 1001);
    QCOMPARE(r.integer(QStringLiteral("hi")), 1000 + count);
    QCOMPARE(r.integer(QStringLiteral("id")), count);
    // One more than the last number used, since the import ends with the next one reserved: 46002.
    QCOMPARE(currentCheckNo(m_dm->currentFile()), 1001 + count);
}

void TestCheckImport::writerWithoutCommitLeavesNothing()
{
    // Reserves 1001, as an open editor would, and thereby moves the stored counter from 1000 to
    // 1001.
    QCOMPARE(m_dm->FetchMaxCheckNo(), 1000);
    {
        // The writer's changes last only if it is committed. Leaving this block without a commit
        // takes back the inserted rows and the moved counter together.
        DraftWriter writer(*m_dm);
        DraftValues v;
        v[DraftColumn::PayerName] = QStringLiteral("Payer");
        for (int i = 0; i < 7; ++i) {
            // The first call takes the reserved 1001 and later ones go past it, so there is
            // something to undo both in the file and in the data module.
            v[DraftColumn::CheckNo] = writer.takeReservedCheckNo();
            writer.insert(v);
        }
        // Counts the rows inserted so far, whether or not they will be committed.
        QCOMPARE(writer.written(), 7);
        // Gone without commit, as when the import fails part-way.
    }
    QVERIFY(drafts(m_dm->currentFile()).isEmpty());
    // Back to the value before the writer began, which is 1001 and not 1000, because the
    // reservation was made outside its transaction.
    QCOMPARE(currentCheckNo(m_dm->currentFile()), 1001);
    // The editor's reservation is still the one it had.
    QCOMPARE(m_dm->ReservedCheckNo(), QStringLiteral("1001"));
}

void TestCheckImport::failedImportThenFixedFile()
{
    const QString path = m_work->file(QStringLiteral("in.csv"));
    const QByteArray good = "1,06/07/2013,10.00,A,021000021,987654,B,first\n"
                            "2,06/07/2013,20.00,A,021000021,987654,B,second\n";
    // June has thirty days, so the third record stops the import after two good ones.
    QVERIFY(writeFile(path, kNumberedHead + good + "3,06/31/2013,30.00,A,021000021,987654,B,third\n"));
    // One importer serves both attempts, which shows that a failed run leaves nothing in it that
    // affects the next one.
    const CheckImporter importer(numbered(), QLatin1Char(','), 2, kNumberedCaptions);
    QVERIFY(!importer.import(path, *m_dm, {}, kNow).written);
    QVERIFY(drafts(m_dm->currentFile()).isEmpty());

    // Mended and imported again: every row once.
    QVERIFY(writeFile(path, kNumberedHead + good + "3,06/30/2013,30.00,A,021000021,987654,B,third\n"));
    const ImportFindings f = importer.import(path, *m_dm, {}, kNow);
    QVERIFY(f.written);
    const Rows rows = drafts(m_dm->currentFile());
    // The ids start at 1, so the failed attempt left no rows behind, and the mended file is not
    // taken for a duplicate either.
    QCOMPARE(column(rows, "CheckID"), (QStringList { "1", "2", "3" }));
    QCOMPARE(column(rows, "Memo"), (QStringList { "first", "second", "third" }));
}

void TestCheckImport::counterAfterImportedNumbers_data()
{
    // The counter is the stored value before the import, and editorOpen reserves a number first,
    // which raises it by one. The cells are the check numbers in the file, and the last two
    // columns are the stored counter afterwards and the number offered to the next draft.
    QTest::addColumn<int>("counter");
    QTest::addColumn<bool>("editorOpen");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<int>("counterAfter");
    QTest::addColumn<QString>("nextInThisRun");
    // Nothing reserved: the next reservation is the counter plus one.
    QTest::newRow("moved past the file") << 1000 << false << QStringList { "1001", "1002" }
                                         << QStringList { "1001", "1002" } << 1002 << QString("1003");
    // The editor holds 1001, which the file uses as well. The next draft is offered 1003, so the
    // number held before is not given out a second time.
    QTest::newRow("editor's reservation overtaken")
        << 1000 << true << QStringList { "1001", "1002" } << QStringList { "1001", "1002" } << 1002 << QString("1003");
    // Numbers below the counter do not pull it back, otherwise numbers between 1003 and 5000 could
    // be given out again.
    QTest::newRow("never backwards") << 5000 << false << QStringList { "1001", "1002" }
                                     << QStringList { "1001", "1002" } << 5000 << QString("5001");
    // The editor holds 5001, which the file does not touch, so it stays both the reservation and
    // the stored counter.
    QTest::newRow("reservation ahead is kept")
        << 5000 << true << QStringList { "1001" } << QStringList { "1001" } << 5001 << QString("5001");
    // 1500 moves the counter, the two empty cells take 1501 and 1502, and 1503 is left reserved.
    QTest::newRow("empty cells after the file's numbers")
        << 1000 << false << QStringList { "1500", "", "" } << QStringList { "1500", "1501", "1502" } << 1503
        << QString("1503");
    // The empty cell comes first but cannot get the reserved 1001, because the second record
    // brings that number itself. It gets 1002, so the numbers in the whole file have to be known
    // before any is handed out.
    QTest::newRow("empty cell with the editor open")
        << 1000 << true << QStringList { "", "1001" } << QStringList { "1002", "1001" } << 1003 << QString("1003");
}

void TestCheckImport::counterAfterImportedNumbers()
{
    QFETCH(int, counter);
    QFETCH(bool, editorOpen);
    QFETCH(QStringList, cells);
    QFETCH(QStringList, stored);
    QFETCH(int, counterAfter);
    QFETCH(QString, nextInThisRun);
    const QString file = m_dm->currentFile();
    {
        Database db(file);
        // Done before the reservation below, which starts from this stored value.
        db.exec(QStringLiteral("update T100 set CurrentCheckNo=?"), { counter });
    }
    // Stands for an editor that is open during the import and has already been given a number.
    if (editorOpen)
        m_dm->FetchMaxCheckNo();
    QByteArray bytes = kNumberedHead;
    for (const QString &c : std::as_const(cells))
        bytes += c.toLatin1() + ",06/07/2013,5.00,A,021000021,987654,B,m\n";
    const QString path = m_work->file(QStringLiteral("in.csv"));
    QVERIFY(writeFile(path, bytes));
    QVERIFY(CheckImporter(numbered(), QLatin1Char(','), 2).import(path, *m_dm, {}, kNow).written);
    QCOMPARE(column(drafts(file), "CheckNo"), stored);
    // Has to be read before the reservation that follows, as FetchMaxCheckNo() moves the stored
    // counter.
    QCOMPARE(currentCheckNo(file), counterAfter);

    // The next draft of this run and of a later one get numbers no import used.
    if (m_dm->ReservedCheckNo().isEmpty())
        m_dm->FetchMaxCheckNo();
    QCOMPARE(m_dm->ReservedCheckNo(), nextInThisRun);
    // Stands for a later run of the program: it has no reservation in memory and relies on the
    // stored counter alone.
    TDataModule1 later;
    later.ChangAccounts(file);
    later.FetchMaxCheckNo();
    QVERIFY2(!stored.contains(later.ReservedCheckNo()), qPrintable(later.ReservedCheckNo()));
}

// Checks that draft ids are chosen only once the import holds the write lock. The step hook lets
// the test act in the middle of import(), first as a writer that gets in before the lock and then
// as one that is kept out by it.
void TestCheckImport::idsTakenInsideTheWriteLock()
{
    const QString file = m_dm->currentFile();
    const QString path = m_work->file(QStringLiteral("in.csv"));
    QVERIFY(writeFile(path,
        kNumberedHead
            + "1,06/07/2013,1,A,021000021,987654,B,m\n"
              "2,06/07/2013,2,A,021000021,987654,B,m\n"
              "3,06/07/2013,3,A,021000021,987654,B,m\n"));
    CheckImporter importer(numbered(), QLatin1Char(','), 2);
    int written = 0;
    QString lockedOut;
    importer.setStepHook([&](CheckImporter::Step step) {
        if (step == CheckImporter::Step::Checked) {
            // Another writer between the check and the write, as a save in the editor.
            insertDraft(file, 1);
            return;
        }
        if (++written != 2)
            return;
        // Between two rows: the import holds the write lock, so no other writer gets in.
        Database other(file);
        // The lock is held by the import further up this same call stack, so waiting could never
        // succeed. With no timeout the insert fails at once.
        other.exec(QStringLiteral("PRAGMA busy_timeout=0"));
        try {
            other.exec(QStringLiteral("insert into T104 (CheckID, CheckNo) values (3, 9)"));
        } catch (const DbError &e) {
            lockedOut = e.message();
        }
    });
    QVERIFY(importer.import(path, *m_dm, {}, kNow).written);
    QVERIFY2(lockedOut.contains(QStringLiteral("locked")), qPrintable(lockedOut));
    const Rows rows = drafts(file);
    // Id 1 went to the draft saved after the check, so the three imported rows take 2 to 4. Ids
    // chosen during the check would have started at 1 and clashed with it.
    QCOMPARE(column(rows, "CheckID"), (QStringList { "1", "2", "3", "4" }));
    QCOMPARE(column(rows, "CheckNo"), (QStringList { "1001", "1", "2", "3" }));
}

void TestCheckImport::specialSources_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    // Opening a pipe waits for a writer and the zero device never ends, so both have to be refused
    // by their kind before any reading starts.
    QTest::newRow("pipe") << QStringLiteral("fifo") << QStringLiteral("it is not a regular file.");
    QTest::newRow("endless device") << QStringLiteral("/dev/zero") << QStringLiteral("it is not a regular file.");
    QTest::newRow("line of 2 MB") << QStringLiteral("long.csv") << QStringLiteral("Line 3 is longer than 1 MB.");
}

void TestCheckImport::specialSources()
{
    // The fetched text is a local copy. For the first and last data rows it is replaced below by a
    // full path in the work folder.
    QFETCH(QString, path);
    QFETCH(QString, message);
    if (path == QLatin1String("fifo")) {
        path = m_work->file(path);
        QVERIFY(makeSpecialTarget(QStringLiteral("fifo"), path));
    } else if (path == QLatin1String("long.csv")) {
        path = m_work->file(path);
        QVERIFY(writeFile(path, kNumberedHead + "1,06/07/2013,1,A,021000021,987654,B,m\n" + QByteArray(2 << 20, '7')));
    }
    const CheckImporter importer(numbered(), QLatin1Char(','), 2);
    for (const bool write : { false, true }) {
        try {
            if (write)
                importer.import(path, *m_dm, {}, kNow);
            else
                importer.test(path);
            // Reached only when no exception was thrown, so a source that is read after all fails
            // the test.
            QFAIL("the source was read");
        } catch (const QmError &e) {
            QVERIFY2(e.message().endsWith(message), qPrintable(e.message()));
        }
    }
    QVERIFY(drafts(m_dm->currentFile()).isEmpty());
}

void TestCheckImport::rowsAlreadyInTheAccount()
{
    const QString file = m_dm->currentFile();
    const QString path = m_work->file(QStringLiteral("in.csv"));
    QVERIFY(writeFile(path,
        kNumberedHead
            + "501,06/07/2013,10.00,A,021000021,987654,B,m\n"
              ",06/08/2013,20.5,A,021000021,987654,B,m\n"));
    const CheckImporter importer(numbered(), QLatin1Char(','), 2);
    // The account is still empty, so there are no duplicates to ask about and the import needs no
    // answer.
    QVERIFY(importer.import(path, *m_dm, {}, kNow).written);
    QCOMPARE(drafts(file).size(), 2);

    // The same file again: both rows match, the one without a number by amount, payee and date.
    const QStringList matches { "line 2: check 501, 10.00 to \"Payee Name\" dated 06/07/2013",
        "line 3: 20.50 to \"Payee Name\" dated 06/08/2013" };
    // The second message names no check number because the file gives none. The draft stored for
    // that row did get one from the counter, so the number cannot take part in this comparison.
    QCOMPARE(importer.test(path, file).lines(ImportFindings::Duplicates), matches);
    // Without a file to compare with there is nothing to find.
    QCOMPARE(importer.test(path).count(ImportFindings::Duplicates), 0);
    int asked = 0;
    // The third argument is asked with the complete findings before anything is written, and its
    // result decides. Here it sees two duplicates and returns false.
    const ImportFindings declined = importer.import(
        path, *m_dm,
        [&](const ImportFindings &f) {
            ++asked;
            return f.count(ImportFindings::Duplicates) == 0;
        },
        kNow);
    // Asked once for the whole file and not once per duplicate.
    QCOMPARE(asked, 1);
    QVERIFY(!declined.written);
    QCOMPARE(declined.lines(ImportFindings::Duplicates), matches);
    QCOMPARE(drafts(file).size(), 2);
    // No answer at all is no.
    QVERIFY(!importer.import(path, *m_dm, {}, kNow).written);
    QVERIFY(importer
                .import(
                    path, *m_dm, [](const ImportFindings &) { return true; }, kNow)
                .written);
    // Once confirmed, duplicates are stored like other rows: the two from before and two more.
    QCOMPARE(drafts(file).size(), 4);

    // Another amount, payee, date or number is another draft.
    QVERIFY(writeFile(path,
        kNumberedHead
            + "501,06/07/2013,10.01,A,021000021,987654,B,m\n"
              "502,06/07/2013,10.00,A,021000021,987654,B,m\n"
              "501,06/09/2013,10.00,A,021000021,987654,B,m\n"
              ",06/08/2013,20.51,A,021000021,987654,B,m\n"));
    // The records differ from the stored drafts in amount, in number, in date and again in amount.
    // One difference is enough, so none of them is a match.
    QCOMPARE(importer.test(path, file).count(ImportFindings::Duplicates), 0);
    ImportMapping payee = numbered();
    // Takes the payee from the last file column. In the other files PayableTo is unmapped and
    // comes from the account, which makes the payee the same in all drafts.
    payee.setPosition(mappingBoxByColumn(QStringLiteral("PayableTo")), 7);
    QVERIFY(writeFile(path, kNumberedHead + "501,06/07/2013,10.00,A,021000021,987654,B,Other Payee\n"));
    QCOMPARE(CheckImporter(payee, QLatin1Char(','), 2).test(path, file).count(ImportFindings::Duplicates), 0);
}

void TestCheckImport::listsCutForTheWindow()
{
    QByteArray bytes = kNumberedHead;
    for (int i = 0; i < 60; ++i)
        bytes += "1,06/07/2013,n/a,A,021000021,987654,B,m\n";
    bytes += "1,06/07/2013,1,A,021000021,987654,B,m\n";
    const QString path = m_work->file(QStringLiteral("in.csv"));
    QVERIFY(writeFile(path, bytes));
    const ImportFindings f = CheckImporter(numbered(), QLatin1Char(','), 2).test(path);
    // count() gives the full number, while lines() returns no more than ImportFindings::Kept
    // entries.
    QCOMPARE(f.count(ImportFindings::Skipped), 60);
    QCOMPARE(f.lines(ImportFindings::Skipped).size(), ImportFindings::Kept);
    const QStringList text = findingsText(f).split(QStringLiteral("\r\n"));
    // A heading, fifty messages and a closing line for the remaining 60 - 50 = 10.
    QCOMPARE(text.size(), 1 + 50 + 1);
    QCOMPARE(text.at(0), QStringLiteral("Skipped rows:"));
    QCOMPARE(text.at(1), QStringLiteral("line 2: amount \"n/a\" is not a number"));
    QCOMPARE(text.at(50), QStringLiteral("line 51: amount \"n/a\" is not a number"));
    QCOMPARE(text.at(51), QStringLiteral("and 10 more"));

    // A listener hears every line, in order.
    CheckImporter importer(numbered(), QLatin1Char(','), 2);
    QStringList heard;
    // The listener gets messages as they arise, so it also hears the ten that the kept list leaves
    // out. The comparison inside returns from the lambda only, but still marks the test as failed.
    importer.setListener([&](ImportFindings::List list, const QString &line) {
        QCOMPARE(list, ImportFindings::Skipped);
        heard << line;
    });
    importer.import(path, *m_dm, {}, kNow);
    QCOMPARE(heard.size(), 60);
    QCOMPARE(heard.last(), QStringLiteral("line 61: amount \"n/a\" is not a number"));
}

// Imports awkward values, exports the drafts, imports that file into a second account and compares
// both sets of drafts. The comparison is between stored drafts and not with the source text,
// because the first import changes some values on purpose, such as line breaks and amounts.
void TestCheckImport::exportThenImportGivesTheSameDrafts()
{
    // Every column the import fills, in the export's order and under its names.
    const QStringList imported { "CheckNo", "PayableTo", "CheckDate", "Amount", "Memo", "Note1", "Note2", "PayeeName",
        "PayeeAddress1", "PayeeAddress2", "PayeeAddress3", "PayerName", "PayerAddr1", "PayerAddr2", "PayerAddr3",
        "BankName", "BankInfo1", "BankInfo2", "BankInfo3", "TransitCode", "BankRouteNo", "BankAccountNo" };
    // A cell of 200000 characters with a comma near its end: it needs quotes and is long, yet
    // stays below the limit of 1 MB for a line.
    const QString longMemo = QString(200000, QLatin1Char('m')) + QStringLiteral(", end");
    const QList<QStringList> rows {
        { "1001", "Smith, Jones & Co", "06/07/2013", "1,234.56", "Suite 100\nChicago IL", "  padded  ",
            "Zoë Ørsted 日本 😀", "He said \"hi\"", "=SUM(A1:A9)", "+1 555 0100", "-minus", "@home", "\tTabbed",
            "'quoted already", "'=guarded", "12\" pipe", "\"quoted\"", "a,b", "''", "", "021000021", "987654" },
        { "", "Payee", "12/31/2099", "0.015", longMemo, "", "", "", "", "", "", "Payer", "", "", "", "Bank", "", "", "",
            "", " 076401251 ", " 12 34 " },
        { "5000000000", "'", "1/2/2014", "$7", "'", "-", "+", "=", "@", "\t", "'\t", "Payer", "x", "", "", "Bank", "",
            "", "", "", "076401251", "55" },
    };
    QByteArray source = csvLine(imported);
    for (const QStringList &r : rows)
        source += csvLine(r);
    const QString sourcePath = m_work->file(QStringLiteral("source.csv"));
    QVERIFY(writeFile(sourcePath, source));
    ImportMapping byName;
    // In the source file the column order is that of the list, so a caption's index is its
    // position.
    for (int i = 0; i < imported.size(); ++i)
        byName.setPosition(mappingBoxByColumn(imported.at(i)), i);
    QVERIFY(CheckImporter(byName, QLatin1Char(','), 2).import(sourcePath, *m_dm, {}, kNow).written);
    const Rows first = drafts(m_dm->currentFile());
    QCOMPARE(first.size(), 3);
    // The awkward values arrived as they were written.
    QCOMPARE(first.at(0).text(QStringLiteral("PayeeAddress1")), QStringLiteral("=SUM(A1:A9)"));
    QCOMPARE(first.at(0).text(QStringLiteral("Note1")), QStringLiteral("  padded  "));
    QCOMPARE(first.at(0).text(QStringLiteral("Note2")), QStringLiteral("Zoë Ørsted 日本 😀"));
    // The apostrophe stays because a letter follows it, whereas '=guarded below loses its own to
    // the removal of the guard.
    QCOMPARE(first.at(0).text(QStringLiteral("PayerAddr2")), QStringLiteral("'quoted already"));
    QCOMPARE(first.at(0).text(QStringLiteral("PayerAddr3")), QStringLiteral("=guarded"));
    QCOMPARE(first.at(0).text(QStringLiteral("Memo")), QStringLiteral("Suite 100 Chicago IL"));
    QCOMPARE(first.at(1).text(QStringLiteral("Memo")), longMemo);
    // 0.015 was rounded to cents by the first import. The export writes 0.02, which a second
    // rounding leaves as it is.
    QCOMPARE(first.at(1).text(QStringLiteral("Amount")), QStringLiteral("0.02"));
    QVERIFY(first.at(1).value(QStringLiteral("Note1")).toString().isEmpty());

    const QString exported = m_work->file(QStringLiteral("exported.csv"));
    // A range wide enough for all three check dates, the latest of which is in 2099.
    QCOMPARE(ExportChecks(m_dm->currentFile(), QDate(1900, 1, 1), QDate(2999, 12, 31), exported), 3);
    // Looks at the raw bytes to show that the export put an apostrophe before the formula signs.
    // The second import has to remove it again for the drafts to be equal.
    QVERIFY(readFile(exported).contains(",'=SUM(A1:A9),'+1 555 0100,'-minus,"));

    // An account of its own, since in the first one all three records would be duplicates and the
    // import would be declined. The folder is declared before the data module and so outlives it.
    TempWorkDir otherWork;
    TDataModule1 other;
    const QString otherFile = otherWork.file(QStringLiteral("Fresh.db"));
    createAccount(other, otherFile);
    QVERIFY(other.ChangAccounts(otherFile));
    QStringList captions;
    {
        // Reads just the caption line. The block closes the source before the import opens the
        // same file.
        FileLineSource head(exported);
        QString line;
        QVERIFY(head.readLine(line));
        SplitStringCSV({ line }, 0, QLatin1Char(','), captions);
    }
    ImportMapping back;
    // Looked up by caption because the export has columns that the list lacks, AddDate among them:
    // PayeeName is at index 7 in the list but at 8 in the exported file.
    for (const QString &c : imported)
        back.setPosition(mappingBoxByColumn(c), int(captions.indexOf(c)));
    const ImportFindings f = CheckImporter(back, QLatin1Char(','), 2).import(exported, other, {}, kNow);
    QVERIFY2(f.written, qPrintable(findingsText(f)));
    const Rows second = drafts(otherFile);
    QCOMPARE(second.size(), first.size());
    // The check number that was empty in the source was filled in by the first import and is
    // spelled out in the export, so even that column must come back the same.
    for (int i = 0; i < first.size(); ++i) {
        for (const QString &c : imported)
            QCOMPARE(second.at(i).text(c), first.at(i).text(c));
    }
}

void TestCheckImport::savedMappings()
{
    const QString file = m_dm->currentFile();
    const QStringList captions { "Amount", "Payer", "Route", "Account", "Bank", "Memo" };
    // The apostrophe in the name would end a text literal in SQL, so it shows that names are
    // passed on correctly when saving, listing and loading.
    ImportStore::saveMapping(file, QStringLiteral("Bank's file"), sixColumns().toSaved(captions));
    ImportStore::saveMapping(file, QStringLiteral("Other"), mappingOf({ { "Amount", 3 } }).toSaved(captions));
    QCOMPARE(ImportStore::savedMappingNames(file), (QStringList { "Bank's file", "Other" }));

    const QList<SavedMappingRow> rows = ImportStore::loadMapping(file, QStringLiteral("Bank's file"));
    QCOMPARE(rows.size(), 6);
    // The second argument is the number of columns in the file at hand; saved positions beyond it
    // are dropped, as savedMappingBeyondTheFile() shows.
    const ImportMapping loaded = ImportMapping::fromSaved(rows, 6);
    // Goes through all boxes, so a column that was unmapped when saved must also come back as
    // unmapped.
    for (int box = 0; box < mappingBoxes().size(); ++box)
        QCOMPARE(loaded.position(box), sixColumns().position(box));
    const QStringList stored = rowsOf(file, QStringLiteral("T115"));
    QVERIFY2(stored.join(QLatin1Char('\n')).contains(QStringLiteral("Bank's file")), qPrintable(stored.join('\n')));

    // Saving under the same name replaces the whole mapping.
    ImportStore::saveMapping(
        file, QStringLiteral("Bank's file"), mappingOf({ { "Amount", 5 }, { "PayerName", 0 } }).toSaved(captions));
    const QList<SavedMappingRow> replaced = ImportStore::loadMapping(file, QStringLiteral("Bank's file"));
    // Two rows instead of six: the columns of the earlier mapping do not linger beside the new
    // ones.
    QCOMPARE(replaced.size(), 2);
    const ImportMapping again = ImportMapping::fromSaved(replaced, 6);
    QCOMPARE(again.position(QStringLiteral("Amount")), 5);
    QCOMPARE(again.position(QStringLiteral("PayerName")), 0);
    QCOMPARE(again.position(QStringLiteral("Memo")), -1);
    for (const SavedMappingRow &r : replaced) {
        // The two fives mean different things: fileOrder is the file column given for Amount
        // above, while formOrder stands for Amount itself. The name kept is the file's caption,
        // Memo, and not the draft column.
        if (r.fileOrder == 5) {
            QCOMPARE(r.formOrder, 5);
            QCOMPARE(r.fldName, QStringLiteral("Memo"));
        }
    }
    QCOMPARE(ImportStore::loadMapping(file, QStringLiteral("Other")).size(), 1);
    // Names are compared as a whole, so the beginning of one finds nothing.
    QVERIFY(ImportStore::loadMapping(file, QStringLiteral("Bank")).isEmpty());
}

void TestCheckImport::savedMappingBeyondTheFile()
{
    // Each entry holds a file column counted from zero, the number of the draft field and the
    // file's caption.
    const QList<SavedMappingRow> rows { { 0, 5, "Amount" }, { 7, 21, "Payer" }, { 2, 31, "Route" } };
    // A file of three columns has positions 0 to 2, so the entry for column 7 is dropped and the
    // payer stays unmapped, while the other two are kept.
    const ImportMapping m = ImportMapping::fromSaved(rows, 3);
    QCOMPARE(m.position(QStringLiteral("Amount")), 0);
    QCOMPARE(m.position(QStringLiteral("PayerName")), -1);
    QCOMPARE(m.position(QStringLiteral("BankRouteNo")), 2);
}

// Makes one data row per file in the corpus folder, named after the file, so an input added there
// is run without a change here.
void TestCheckImport::fuzzerFindings_data()
{
    QTest::addColumn<QString>("path");
    const QDir corpus(sourceDir() + QStringLiteral("/tests/fuzz/corpus"));
    const QStringList names = corpus.entryList(QDir::Files);
    // Guards against a wrong or empty folder, which would otherwise leave the test with no inputs
    // to run.
    QVERIFY(names.contains(QStringLiteral("stores-four-rows")));
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << corpus.filePath(name);
}

void TestCheckImport::fuzzerFindings()
{
    QFETCH(QString, path);
    int stored = 0;
    // Returns a description of what went wrong, empty when all held, and sets stored to the number
    // of drafts. A negative number means there is no count to compare.
    const QString broken = runImportInput(readFile(path), *m_dm, m_work->file(QStringLiteral("scratch.csv")), &stored);
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
    if (stored >= 0)
        QCOMPARE(drafts(m_dm->currentFile()).size(), stored);
    // One input whose result is known. It shows that inputs do get as far as storing rows; if all
    // of them were turned away early, the other checks would pass without proving much.
    if (QFileInfo(path).fileName() == QLatin1String("stores-four-rows"))
        QCOMPARE(stored, 4);
    QByteArray out;
    // The account file is checked by the sqlite3 program, outside this process, so that program
    // must be found on the path. It prints "ok" when it finds the database intact.
    QCOMPARE(
        runProgram(QStringLiteral("sqlite3"), { m_dm->currentFile(), QStringLiteral("PRAGMA integrity_check") }, &out),
        0);
    QCOMPARE(out.trimmed(), QByteArray("ok"));
}

// Runs with a QCoreApplication, as nothing here opens a window.
QTEST_GUILESS_MAIN(TestCheckImport)
#include "tst_checkimport.moc"
