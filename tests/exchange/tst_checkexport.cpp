/*
 * Checks how the stored drafts of an account become a CSV file, from the text of a single cell to
 * what is left on disk when an export fails. QtTest runs init() and cleanup() around each data
 * row, so each run works on a fresh account file in a fresh folder. The tests store drafts in
 * T104, call ExportChecks() with a date range and a path, and compare the returned row count, the
 * bytes of the file or the entries of its folder. One test has the file parsed by a second CSV
 * reader, independent of the program's own. The failure tests put an older file or a special
 * target at the path first and require it to be unchanged afterwards.
 */
#include "../support/testsupport.h"
#include "core/errors.h"
#include "exchange/checkexport.h"
#include "store/database.h"
#include "store/datamodule.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <optional>

using namespace TestSupport;

namespace {
// The captions in the order the export writes them. Tests compare the header line with this list
// and also use it to find a cell by its caption, so it has to follow any change in the exporter.
const QStringList kHeader { "CheckNo", "PayableTo", "CheckDate", "Amount", "Memo", "Note1", "Note2", "AddDate",
    "PayeeName", "PayeeAddress1", "PayeeAddress2", "PayeeAddress3", "PayerName", "PayerAddr1", "PayerAddr2",
    "PayerAddr3", "BankName", "BankInfo1", "BankInfo2", "BankInfo3", "TransitCode", "BankRouteNo", "BankAccountNoPre",
    "BankAccountNo", "BankAccountNoPost" };

// The file as Python's csv module reads it, one list of texts per line.
QList<QStringList> readWithPython(const QString &path)
{
    // The empty newline argument leaves line breaks inside quoted fields as they are, and
    // strict=True turns bad quoting into an error instead of a lenient guess. json.dump() escapes
    // everything beyond ASCII, so the result does not depend on the locale of the process.
    const QString script = QStringLiteral("import csv, json, sys\n"
                                          "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                          "    json.dump(list(csv.reader(f, strict=True)), sys.stdout)\n");
    QByteArray out;
    QByteArray err;
    // With -c, Python puts "-c" in sys.argv[0], so the path arrives as sys.argv[1] and needs no
    // escaping inside the script.
    const int code = runProgram(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), script, path }, &out, &err);
    // A failure is only logged here. The output is then empty and parses to no rows, so the
    // caller's check of the row count fails.
    if (code != 0)
        qWarning("python3: %s", err.constData());
    QList<QStringList> rows;
    for (const QJsonValue &line : QJsonDocument::fromJson(out).array()) {
        QStringList fields;
        for (const QJsonValue &v : line.toArray())
            fields << v.toString();
        rows << fields;
    }
    return rows;
}

// Drafts dated in June 2013 with CheckIDs from `first` on, each line of the
// export about eighty bytes long.
void addJuneDrafts(const QString &file, int first, int count)
{
    Database db(file);
    // One transaction around all rows: a commit for each of several thousand inserts would be
    // slow.
    Database::Transaction tx(db);
    // The ids run from first to first + count - 1. A call with 2 and 2998 fills 2 to 2999 and
    // leaves 1 and 3000 to the caller.
    for (int i = first; i < first + count; ++i) {
        db.exec(QStringLiteral("insert into T104 (CheckID, CheckDate, Memo) values (?, '20130602', ?)"),
            { i, QString(40, QLatin1Char('m')) });
    }
    tx.commit();
}
} // namespace

// A slot ending in _data fills the table for the slot of the same name, which then runs once per
// row. The members are set in init(), so the slots use them without checking for null.
class TestCheckExport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void values_data();
    void values();
    void damagedDates_data();
    void damagedDates();
    void helpers();
    void readBackByAnotherReader();
    void rangeEnds_data();
    void rangeEnds();
    void failedExportKeepsTheOlderFile();
    void fullDiskKeepsTheOlderFile_data();
    void fullDiskKeepsTheOlderFile();
    void specialTargetsAreLeftAlone_data();
    void specialTargetsAreLeftAlone();
    void unwritableFolder();

private:
    // Owned by this object from init() to cleanup(), and null outside that span.
    TempWorkDir *m_work = nullptr;
    TDataModule1 *m_dm = nullptr;
    // Path of the account file inside m_work, usable only while that folder exists.
    QString m_file;
};

// The work folder comes first because the account file is created inside it.
void TestCheckExport::init()
{
    m_work = new TempWorkDir;
    m_dm = new TDataModule1;
    m_file = m_work->file(QStringLiteral("Acct.db"));
    createAccount(*m_dm, m_file);
}

// Tears down in the reverse order of init(), so the data module is gone before the folder with its
// account file.
void TestCheckExport::cleanup()
{
    delete m_dm;
    m_dm = nullptr;
    delete m_work;
    m_work = nullptr;
}

// Each row holds a column name, the stored value and the exact cell expected for it, with any
// surrounding quotes. QVariant() stands for a database null and gives the same empty cell as an
// empty text.
void TestCheckExport::values_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("written");
    QTest::newRow("check number") << "CheckNo" << QVariant(qlonglong(1001)) << "1001";
    QTest::newRow("whole amount") << "Amount" << QVariant(100.0) << "100";
    QTest::newRow("half amount") << "Amount" << QVariant(12.5) << "12.5";
    QTest::newRow("cents") << "Amount" << QVariant(1234.56) << "1234.56";
    // The cents must survive in a large amount. Formatting with six significant digits, Qt's
    // default for doubles, would give 1e+08 here.
    QTest::newRow("fifteen digits") << "Amount" << QVariant(99999999.99) << "99999999.99";
    // Check dates are accepted as yyyyMMdd and as yyyy-MM-dd; both are written as MM/dd/yyyy.
    QTest::newRow("check date") << "CheckDate" << QVariant("20130607") << "06/07/2013";
    QTest::newRow("check date with dashes") << "CheckDate" << QVariant("2013-12-31") << "12/31/2013";
    QTest::newRow("empty check date") << "CheckDate" << QVariant("") << "";
    QTest::newRow("added") << "AddDate" << QVariant("2013-06-07 14:05:09") << "06/07/2013 14:05:09";
    QTest::newRow("no added date") << "AddDate" << QVariant() << "";
    QTest::newRow("bare memo") << "Memo" << QVariant("Rent May") << "Rent May";
    // Quotes appear only around a cell that holds a comma, a quote or a line break, and an inner
    // quote is doubled: 5" pipe becomes "5"" pipe".
    QTest::newRow("comma") << "Memo" << QVariant("Rent, May") << "\"Rent, May\"";
    QTest::newRow("quote") << "Memo" << QVariant("5\" pipe") << "\"5\"\" pipe\"";
    QTest::newRow("line feed") << "Memo" << QVariant("a\nb") << "\"a\nb\"";
    QTest::newRow("carriage return") << "Memo" << QVariant("a\rb") << "\"a\rb\"";
    QTest::newRow("single quote") << "PayeeName" << QVariant("O'Brien") << "O'Brien";
    QTest::newRow("null") << "Note1" << QVariant() << "";
    // Texts that spreadsheets would run as formulas are written after an apostrophe.
    QTest::newRow("formula") << "Memo" << QVariant("=HYPERLINK(\"x\")") << "\"'=HYPERLINK(\"\"x\"\")\"";
    QTest::newRow("plus") << "PayeeAddress3" << QVariant("+1 555 0100") << "'+1 555 0100";
    QTest::newRow("minus") << "Note2" << QVariant("-5") << "'-5";
    QTest::newRow("at") << "PayerName" << QVariant("@SUM(A1)") << "'@SUM(A1)";
    // A tab calls for the apostrophe but not for quotes, as it is no delimiter in this file.
    QTest::newRow("tab") << "Memo" << QVariant("\tx") << "'\tx";
    // The apostrophe is part of the text, so it goes inside the quotes when a cell needs both.
    QTest::newRow("carriage return") << "Memo" << QVariant("\rx") << "\"'\rx\"";
    // One more apostrophe goes before a text that already looks guarded. Otherwise =x and '=x
    // would both be written as '=x, and a reader that strips one apostrophe could not tell them
    // apart.
    QTest::newRow("apostrophe before a formula") << "Memo" << QVariant("'=x") << "''=x";
    QTest::newRow("apostrophe of its own") << "PayeeName" << QVariant("'Tis") << "'Tis";
    QTest::newRow("minus inside") << "Memo" << QVariant("a-b") << "a-b";
    // Numbers are no text cells.
    QTest::newRow("negative amount") << "Amount" << QVariant(-5.5) << "-5.5";
    QTest::newRow("negative check number") << "CheckNo" << QVariant(qlonglong(-7)) << "-7";
}

void TestCheckExport::values()
{
    QFETCH(QString, column);
    QFETCH(QVariant, stored);
    QFETCH(QString, written);
    QCOMPARE(exportValue(column, stored), written);
}

void TestCheckExport::damagedDates_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");
    QTest::newRow("check date letters") << "CheckDate"
                                        << "2013ab07";
    // Eight digits in the right form, so only a check against the calendar can reject it.
    QTest::newRow("check date 30 February") << "CheckDate"
                                            << "20130230";
    QTest::newRow("added date letters") << "AddDate"
                                        << "yesterday";
}

void TestCheckExport::damagedDates()
{
    QFETCH(QString, column);
    QFETCH(QString, stored);
    // The conversion throws instead of writing an empty or invented date. ExportChecks() lets the
    // same error through, which failedExportKeepsTheOlderFile() relies on.
    QVERIFY_THROWS_EXCEPTION(ConvertError, exportValue(column, stored));
}

void TestCheckExport::helpers()
{
    QCOMPARE(exportFileName(QDate(2013, 6, 7)), QStringLiteral("Quillmoor2013-06-07.csv"));
    QCOMPARE(StartOfTheMonth(QDate(2013, 6, 7)), QDate(2013, 6, 1));
    QCOMPARE(StartOfTheMonth(QDate(2024, 2, 29)), QDate(2024, 2, 1));
    // The position counts from zero and names the character that will follow the inserted text, so
    // 4 puts the dash right after "2013".
    QCOMPARE(InsertStr(QStringLiteral("-"), QStringLiteral("20130607"), 4), QStringLiteral("2013-0607"));
    // A position past the end appends. QString::insert() would fill the gap up to index 9 with
    // blanks.
    QCOMPARE(InsertStr(QStringLiteral("!"), QStringLiteral("ab"), 9), QStringLiteral("ab!"));
    QCOMPARE(exportDoneText(m_work->file(QStringLiteral("x.csv"))),
        QStringLiteral("Successfully export data to:")
            + QDir(m_work->path()).absoluteFilePath(QStringLiteral("x.csv")));
}

void TestCheckExport::readBackByAnotherReader()
{
    insertDraft(m_file, 3,
        { { "CheckNo", 1003 }, { "CheckDate", "20130601" }, { "Amount", 100.0 },
            { "Memo", "Rent, \"main\" office\nsecond line" }, { "PayeeName", "Zoë Ørsted" }, { "Note1", "  spaced  " },
            { "AddDate", "2013-06-01 09:00:00" } });
    insertDraft(m_file, 1,
        { { "CheckNo", 1001 }, { "CheckDate", "20130630" }, { "Amount", 12.5 }, { "Memo", "plain" },
            { "AddDate", "" } });
    // Dated one day after the range, so three stored drafts give a returned count of 2.
    insertDraft(m_file, 2, { { "CheckDate", "20130701" } });

    const QString path = m_work->file(QStringLiteral("out.csv"));
    QCOMPARE(ExportChecks(m_file, QDate(2013, 6, 1), QDate(2013, 6, 30), path), 2);
    const QByteArray bytes = readFile(path);
    // Matching from the very first byte also shows that no byte order mark precedes the captions.
    QVERIFY(bytes.startsWith(kHeader.join(QLatin1Char(',')).toUtf8() + "\n"));
    QVERIFY(!bytes.contains("\r\n"));
    QVERIFY(bytes.endsWith("\n"));

    const QList<QStringList> rows = readWithPython(path);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0), kHeader);
    // Finds a cell by caption. An unknown caption gives index -1, for which value() returns an
    // empty text, so a misspelt name shows up only where a non-empty text is expected.
    auto value = [&](int row, const char *name) { return rows.at(row).value(kHeader.indexOf(QLatin1String(name))); };
    for (int r = 1; r <= 2; ++r)
        QCOMPARE(rows.at(r).size(), 25);
    // Stored order, not CheckID order.
    QCOMPARE(value(1, "CheckNo"), QStringLiteral("1003"));
    QCOMPARE(value(2, "CheckNo"), QStringLiteral("1001"));
    QCOMPARE(value(1, "CheckDate"), QStringLiteral("06/01/2013"));
    QCOMPARE(value(2, "CheckDate"), QStringLiteral("06/30/2013"));
    QCOMPARE(value(1, "Amount"), QStringLiteral("100"));
    QCOMPARE(value(2, "Amount"), QStringLiteral("12.5"));
    QCOMPARE(value(1, "Memo"), QStringLiteral("Rent, \"main\" office\nsecond line"));
    QCOMPARE(value(1, "PayeeName"), QStringLiteral("Zoë Ørsted"));
    QCOMPARE(value(1, "Note1"), QStringLiteral("  spaced  "));
    QCOMPARE(value(1, "AddDate"), QStringLiteral("06/01/2013 09:00:00"));
    QCOMPARE(value(2, "AddDate"), QString());
    // No payee or bank account was passed to insertDraft() above, so these are the defaults behind
    // it. The leading zero of the account number must survive, as it is text and no number.
    QCOMPARE(value(1, "PayableTo"), QStringLiteral("O'Brien Supplies"));
    QCOMPARE(value(1, "BankRouteNo"), QStringLiteral("123456789"));
    QCOMPARE(value(1, "BankAccountNo"), QStringLiteral("0123456789"));
    QCOMPARE(value(1, "BankAccountNoPost"), QStringLiteral("C"));
    QCOMPARE(value(1, "Note2"), QString());
}

void TestCheckExport::rangeEnds_data()
{
    // The test stores drafts dated 31 May, 1 June, 30 June and 1 July, so the outer two miss the
    // full June range by a single day.
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("rows");
    QTest::newRow("both ends included") << QDate(2013, 6, 1) << QDate(2013, 6, 30) << 2;
    QTest::newRow("one day") << QDate(2013, 6, 30) << QDate(2013, 6, 30) << 1;
    // A reversed range is no error; it gives a file with just the header line and a count of 0.
    QTest::newRow("from after to") << QDate(2013, 7, 1) << QDate(2013, 6, 1) << 0;
    QTest::newRow("nothing in range") << QDate(2014, 1, 1) << QDate(2014, 12, 31) << 0;
}

void TestCheckExport::rangeEnds()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, rows);
    insertDraft(m_file, 1, { { "CheckDate", "20130531" } });
    insertDraft(m_file, 2, { { "CheckDate", "20130601" } });
    insertDraft(m_file, 3, { { "CheckDate", "20130630" } });
    insertDraft(m_file, 4, { { "CheckDate", "20130701" } });
    const QString path = m_work->file(QStringLiteral("range.csv"));
    QCOMPARE(ExportChecks(m_file, from, to, path), rows);
    const QList<QByteArray> lines = readFile(path).split('\n');
    // Header, the rows, and the empty text after the last line feed.
    QCOMPARE(lines.size(), rows + 2);
    QCOMPARE(lines.first(), kHeader.join(QLatin1Char(',')).toUtf8());
}

void TestCheckExport::failedExportKeepsTheOlderFile()
{
    insertDraft(m_file, 1, { { "CheckDate", "20130601" } });
    // At about eighty bytes a line, some 240 KB come before the damaged draft.
    addJuneDrafts(m_file, 2, 2998);
    // A damaged date far enough in that earlier rows were already written out.
    insertDraft(m_file, 3000, { { "CheckDate", "2013060a" } });
    const QString path = m_work->file(QStringLiteral("older.csv"));
    QVERIFY(writeFile(path, "older contents\n"));
    // Compared as text, "2013060a" lies after 20130601 and before 20130630, so the damaged draft
    // falls into the range and its conversion throws.
    QVERIFY_THROWS_EXCEPTION(ConvertError, ExportChecks(m_file, QDate(2013, 6, 1), QDate(2013, 6, 30), path));
    QCOMPARE(readFile(path), QByteArray("older contents\n"));
    // Nothing half-written is left beside it.
    QCOMPARE(QDir(m_work->path()).entryList({ QStringLiteral("older*") }, QDir::Files),
        QStringList { QStringLiteral("older.csv") });
}

void TestCheckExport::fullDiskKeepsTheOlderFile_data()
{
    QTest::addColumn<bool>("tmpfs");
    QTest::addColumn<int>("shortBy"); // bytes of the finished file that find no room
    // A few bytes short: only the last bytes, written when the file is
    // finished, find no room.
    QTest::newRow("file size limit, end") << false << 10;
    // The finished file has about 240 KB, so the room ends while rows are still being written.
    QTest::newRow("file size limit, middle") << false << 100000;
    QTest::newRow("full tmpfs, end") << true << 10;
}

void TestCheckExport::fullDiskKeepsTheOlderFile()
{
    QFETCH(bool, tmpfs);
    QFETCH(int, shortBy);
    addJuneDrafts(m_file, 1, 3000);
    const QDate from(2013, 6, 1);
    const QDate to(2013, 6, 30);
    const QString reference = m_work->file(QStringLiteral("reference.csv"));
    // A complete export first, to learn the exact size that the limited run is measured against.
    QCOMPARE(ExportChecks(m_file, from, to, reference), 3000);
    const qint64 size = QFileInfo(reference).size();
    QVERIFY(QFile::remove(reference));
    // Keeps the room computed below well above zero: for shortBy 100000 the file must exceed
    // 104096 bytes.
    QVERIFY2(size > shortBy + 4096, qPrintable(QString::number(size)));

    const QString folder = m_work->file(tmpfs ? QStringLiteral("tmpfs") : QStringLiteral("full"));
    FullFolder full(folder, tmpfs, "1m");
    if (!full.ready())
        QSKIP("this process may not mount a tmpfs");
    const QString path = folder + QStringLiteral("/older.csv");
    const QByteArray older = "older contents\n";
    // Written before leaveRoom(), because the older file takes up space in the folder as well.
    QVERIFY(writeFile(path, older));
    const qint64 room = full.leaveRoom(size - shortBy);
    QVERIFY(room > 0);
    // Taken after leaveRoom(), so anything it puts there is already listed and an extra entry
    // later can only come from the export.
    const QStringList before = entriesOf(folder);

    QString said;
    {
        // The limit has to end with this block, so that it covers the export and not the checks
        // that follow.
        std::optional<FileSizeLimit> limit;
        if (!tmpfs) {
            limit.emplace(room);
            QVERIFY(limit->ready());
        }
        try {
            ExportChecks(m_file, from, to, path);
        } catch (const QmError &e) {
            said = e.message();
        }
    }
    // Without an exception the text stays empty, the comparison fails, and the second argument
    // says that the write went unnoticed.
    QVERIFY2(said.startsWith(QStringLiteral("Cannot write the CSV file ") + path + QStringLiteral(": ")),
        qPrintable(said.isEmpty() ? QStringLiteral("a write past the room went unseen") : said));
    QCOMPARE(readFile(path), older);
    QCOMPARE(entriesOf(folder), before);
}

void TestCheckExport::specialTargetsAreLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to a FIFO") << "link";
    QTest::newRow("folder") << "folder";
}

void TestCheckExport::specialTargetsAreLeftAlone()
{
    QFETCH(QString, kind);
    insertDraft(m_file, 1, { { "CheckDate", "20130601" } });
    // A folder of its own, so that its listing holds just what makeSpecialTarget() created.
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target.csv"));
    QVERIFY(makeSpecialTarget(kind, target));
    const QStringList before = entriesOf(dir.path());
    const QFileInfo was(target);

    // A FIFO opened for writing would wait for a reader: this returns only
    // because the target is refused first.
    QString said;
    try {
        ExportChecks(m_file, QDate(2013, 6, 1), QDate(2013, 6, 30), target);
    } catch (const QmError &e) {
        said = e.message();
    }
    QVERIFY2(said.startsWith(QStringLiteral("Cannot write the CSV file ") + target), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("not a regular file")), qPrintable(said));
    QCOMPARE(entriesOf(dir.path()), before);
    const QFileInfo is(target);
    QCOMPARE(is.isSymLink(), was.isSymLink());
    QCOMPARE(is.isDir(), was.isDir());
    // isFile() follows links. An export that finished by renaming a temporary file over the target
    // would leave a regular file here and be caught.
    QVERIFY(!is.isFile());
}

void TestCheckExport::unwritableFolder()
{
    // The missing folders are not created on the way; the export fails and leaves no file.
    const QString path = m_work->file(QStringLiteral("no/such/folder/out.csv"));
    QVERIFY_THROWS_EXCEPTION(QmError, ExportChecks(m_file, QDate(2013, 6, 1), QDate(2013, 6, 30), path));
    QVERIFY(!QFile::exists(path));
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCheckExport)
#include "tst_checkexport.moc"
