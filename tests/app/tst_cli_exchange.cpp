/*
 * Runs the built program as a child process to check import, export and report by exit codes,
 * messages, stored rows and written files. init() gives each test a fresh work folder with the
 * Brackenfold account, and cleanup() removes it. Drafts get in through the import command or
 * directly through Database; results are read back from table T104, from the CSV file, or from the
 * PDF as text and as words with their places. Within a test the order of steps matters, because
 * later counts build on rows stored earlier.
 */
#include "../support/pdfreader.h"
#include "../support/testsupport.h"
#include "core/errors.h"
#include "store/database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>

#include <cmath>

using namespace TestSupport;

namespace {
// Exit code and decoded output of one run. Here 0 means success, 1 a command that failed on its
// data and 2 a wrong command line.
struct Result
{
    // -1 matches none of the codes that the tests expect.
    int code = -1;
    QString out;
    QString err;
};

// Where the report places a layout position, in points on paper: layout
// inches become whole screen pixels, drawn at the report's unit.
double paperX(double inches)
{
    // For 4.8 inches, 96 * 4.8 = 460.8 is cut to 460, and 460 / 90.72 * 72 gives about 365.1
    // points. Without the cut the result would be off by a fraction of a pixel.
    return std::trunc(96 * inches) / (96 * 0.945) * 72;
}
double paperY(double inches)
{
    return std::trunc(96 * inches) / (96 * 0.9559) * 72;
}

// Each --map pairs a field of the program with a caption of the CSV file, as in BankRouteNo=Route.
// The list is appended to an import command, after the options that a test is about.
const QStringList kSixColumns { "--map", "Amount=Amount", "--map", "PayerName=Payer", "--map", "BankRouteNo=Route",
    "--map", "BankAccountNo=Account", "--map", "BankName=Bank", "--map", "Memo=Memo" };
} // namespace

// Qt Test calls init() and cleanup() around each test function and, for a test with data, around
// each of its rows, so nothing stored by one carries over to the next.
class TestCliExchange : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void importPrintsTheResult();
    void testOnlyAndSavedMapping();
    void importUsageErrors_data();
    void importUsageErrors();
    void importFailures_data();
    void importFailures();
    void killedImportLeavesAllOrNothing();
    void importListsEveryRowOnStderr();
    void importRefusesRowsAlreadyThere();
    void importRefusesSpecialFiles();
    void exportWritesTheFile();
    void reportWritesAPdf_data();
    void reportWritesAPdf();
    void reportErrors_data();
    void reportErrors();
    void reportRowsKeepToTheirRows();
    void longReportRunsOverPages();

private:
    Result quillmoor(const QStringList &args);
    QString account() const { return m_dir->filePath(QStringLiteral("Brackenfold.db")); }
    int drafts() const;

    // Owned here: made in init() and deleted in cleanup(). It is a pointer because a new folder is
    // needed for each run, while the test object lives through all of them.
    QTemporaryDir *m_dir = nullptr;
};

// The program's init command makes the account that account() points to. If it fails, Qt Test does
// not run the test function that would have followed.
void TestCliExchange::init()
{
    m_dir = new QTemporaryDir;
    QCOMPARE(quillmoor({ QStringLiteral("init") }).code, 0);
}

void TestCliExchange::cleanup()
{
    // Deleting the QTemporaryDir also removes the folder with the account and the files a test has
    // written.
    delete m_dir;
    m_dir = nullptr;
}

// Runs the program on the folder in m_dir, so it can be used from init() on, once the folder
// exists.
Result TestCliExchange::quillmoor(const QStringList &args)
{
    Result r;
    QByteArray out;
    QByteArray err;
    r.code = runProgram(
        QStringLiteral(QUILLMOOR_BIN), QStringList { QStringLiteral("--work-dir"), m_dir->path() } + args, &out, &err);
    r.out = QString::fromUtf8(out);
    r.err = QString::fromUtf8(err);
    return r;
}

// Opens a connection of its own and closes it on return. The count is therefore what has been
// committed to the file, and nothing stays open when the program runs next.
int TestCliExchange::drafts() const
{
    Database db(account());
    return db.select(QStringLiteral("select count(*) as n from T104")).first().integer(QStringLiteral("n"));
}

void TestCliExchange::importPrintsTheResult()
{
    const Result r = quillmoor(QStringList { "import", fixture("specials.csv") } + kSixColumns);
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, QStringLiteral("quillmoor: line 5: amount \"abc\" is not a number\n"));
    // The report is compared to the letter, spelling and blanks included. The rows processed are
    // the stored and the failed ones together, 3 + 1 = 4; the caption line is not counted.
    QCOMPARE(r.out,
        QStringLiteral("Import To Datebase Completed With the following results:\n Successful row count:3\n"
                       " Failed row count:1\n Toatal Rows Proccessed:4\n"));
    QCOMPARE(drafts(), 3);
    const QStringList rows = rowsOf(account(), QStringLiteral("T104"));
    // The quotes around Local belong to the bank's name and must arrive in the stored text.
    QVERIFY2(
        rows.join(QLatin1Char('\n')).contains(QStringLiteral("First \"Local\" Bank")), qPrintable(rows.join('\n')));

    // A tab-separated file, from its third line.
    const Result tabs = quillmoor(
        QStringList { "import", fixture("tabs.txt"), "--delimiter", "tab", "--start-line", "3" } + kSixColumns);
    QCOMPARE(tabs.code, 0);
    QVERIFY2(tabs.out.contains(QStringLiteral(" Successful row count:1\n")), qPrintable(tabs.out));
    QCOMPARE(drafts(), 4);
}

// --test reads and counts but stores no draft, while --save-mapping still takes effect: T115 gets
// six rows, one for each --map pair. The second run then imports by the saved name, without any
// --map.
void TestCliExchange::testOnlyAndSavedMapping()
{
    const Result test
        = quillmoor(QStringList { "import", fixture("allquoted.csv"), "--test", "--save-mapping", "  O'Neil's bank  " }
            + kSixColumns);
    QCOMPARE(test.code, 0);
    QCOMPARE(test.out,
        QStringLiteral("Test to Import To Datebase Completed With the following results:\n Successful row count:3\n"
                       " Failed row count:0\n Toatal Rows Proccessed:3\n"));
    QCOMPARE(drafts(), 0);
    QCOMPARE(rowsOf(account(), QStringLiteral("T115")).size(), 6);

    // The name was saved with blanks around it and is found without them. Its apostrophe would
    // break an SQL statement that had the name pasted in as it stands.
    const Result again = quillmoor({ "import", fixture("specials.csv"), "--mapping", "O'Neil's bank" });
    QCOMPARE(again.code, 0);
    QVERIFY2(
        again.out.contains(QStringLiteral(" Successful row count:3\n Failed row count:1\n")), qPrintable(again.out));
    QCOMPARE(drafts(), 3);
}

// Mistakes in the command line or in an option's value. message is a part of the text expected on
// stderr.
void TestCliExchange::importUsageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    const QString file = fixture("allquoted.csv");
    QTest::newRow("no file") << (QStringList { "import" } + kSixColumns) << "import takes one file";
    QTest::newRow("no mapping") << QStringList { "import", file } << "either --mapping NAME or --map";
    // Giving both kinds of mapping brings the same message as giving neither, since exactly one of
    // them is wanted.
    QTest::newRow("both mappings") << (QStringList { "import", file, "--mapping", "x" } + kSixColumns)
                                   << "either --mapping NAME or --map";
    QTest::newRow("unknown field") << QStringList { "import", file, "--map", "Price=Amount" }
                                   << "--map takes FIELD=CAPTION";
    QTest::newRow("no caption") << QStringList { "import", file, "--map", "Amount" } << "--map takes FIELD=CAPTION";
    QTest::newRow("delimiter") << (QStringList { "import", file, "--delimiter", ";" } + kSixColumns)
                               << "--delimiter takes , or | or tab";
    // 1 is the nearest value below the permitted range of 2 to 100.
    QTest::newRow("start line 1") << (QStringList { "import", file, "--start-line", "1" } + kSixColumns)
                                  << "--start-line takes a line number from 2 to 100";
    // Only --map may be repeated; any other option given twice is not silently the last one.
    QTest::newRow("start line twice") << (QStringList { "import", file, "--start-line", "2", "--start-line=3" }
        + kSixColumns) << "option --start-line given twice";
    QTest::newRow("blank mapping name") << (QStringList { "import", file, "--save-mapping", "  " } + kSixColumns)
                                        << "Please input mapping name!";
    // 51 characters, one more than the limit.
    QTest::newRow("long mapping name") << (QStringList { "import", file, "--save-mapping", QString(51, 'n') }
        + kSixColumns) << "at most 50 characters";
}

// Exit code 2 sets these apart from importFailures(), where the command line is in order and the
// import itself fails.
void TestCliExchange::importUsageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Result r = quillmoor(args);
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.startsWith(QStringLiteral("quillmoor: ")) && r.err.contains(message), qPrintable(r.err));
    QCOMPARE(r.out, QString());
    QCOMPARE(drafts(), 0);
}

// The command lines are well formed, but the file, the mapping or the content does not allow an
// import. stored is the number of drafts expected afterwards, which is 0 in each row.
void TestCliExchange::importFailures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("stored");
    const QString file = fixture("allquoted.csv");
    // Amount=Amount is a valid pair, but a payer name has to be mapped too. The expected text
    // takes in the prefix and the line end, so the message must fill its line.
    QTest::newRow("required mapping") << QStringList { "import", file, "--map", "Amount=Amount" }
                                      << "quillmoor: Please select Payer Name from above.\n"
                                      << 0;
    QTest::newRow("caption not in the file")
        << (QStringList { "import", file, "--map", "CheckNo=Number" } + kSixColumns) << "has no column Number" << 0;
    QTest::newRow("no such saved mapping")
        << QStringList { "import", file, "--mapping", "Nothing" } << "no saved mapping is named Nothing" << 0;
    QTest::newRow("missing file") << (QStringList { "import", fixture("none.csv") } + kSixColumns) << "none.csv" << 0;
    // Both bad dates are listed before the closing line, and nothing is stored. That differs from
    // a bad amount, which costs its own row while the others are still imported.
    QTest::newRow("check date not a date") << (QStringList { "import", fixture("numbered.csv"), "--map",
        "Amount=Amount", "--map", "PayerName=Payer", "--map", "BankRouteNo=Route", "--map", "BankAccountNo=Account",
        "--map", "BankName=Bank", "--map", "CheckDate=Note" })
                                           << "quillmoor: Line 2: \"first\" is not a check date (MM/dd/yyyy).\n"
                                              "quillmoor: Line 3: \"second\" is not a check date (MM/dd/yyyy).\n"
                                              "quillmoor: nothing was imported: 2 records of the file cannot be read\n"
                                           << 0;
}

void TestCliExchange::importFailures()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QFETCH(int, stored);
    const Result r = quillmoor(args);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // The command line was right, so a pointer to the help would send the user the wrong way.
    QVERIFY2(!r.err.contains(QStringLiteral("try 'quillmoor --help'")), qPrintable(r.err));
    QCOMPARE(drafts(), stored);
}

namespace {
// Whether the process has begun reading file: the checking pass is short on
// a fast machine, so the moment is watched rather than guessed.
bool readingFrom(qint64 pid, const QString &file)
{
    // Linux shows a process's open files as links in /proc/PID/fd, and the offset of each in
    // /proc/PID/fdinfo under the same number. If link 5 leads to the file and fdinfo/5 begins with
    // "pos: 65536", the answer is true; with 0 the file is open but not yet read.
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QFileInfo &fd : QDir(fds).entryInfoList(QDir::Files | QDir::System)) {
        // The link gives the resolved path, so file is resolved too. Otherwise a temporary folder
        // reached through a symbolic link would not compare equal.
        if (fd.symLinkTarget() != QFileInfo(file).canonicalFilePath())
            continue;
        // mid(4) below drops "pos:", and trimmed() the white space before the number and the line
        // end after it.
        QFile info(QStringLiteral("/proc/%1/fdinfo/%2").arg(pid).arg(fd.fileName()));
        // The first line is "pos:" and the offset read so far.
        if (info.open(QIODevice::ReadOnly) && info.readLine().mid(4).trimmed().toLongLong() > 0)
            return true;
    }
    return false;
}
} // namespace

// Kills the import at three moments and expects an intact account without drafts each time, then
// lets the same import finish. This holds if the rows are written in one transaction: SQLite
// undoes an unfinished one from its journal when the file is next read.
void TestCliExchange::killedImportLeavesAllOrNothing()
{
    // Enough rows for the import to be still at work when it is caught. The figures at the end of
    // the test are derived from this number too.
    const int count = 300000;
    const QString csv = m_dir->filePath(QStringLiteral("big.csv"));
    {
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Amount,Payer,Route,Account,Bank,Memo\n");
        // Rows are gathered into pieces of a little over 64 KiB before they are written, which
        // saves a write call for each row.
        QByteArray chunk;
        for (int i = 1; i <= count; ++i) {
            // i % 900 + 1 keeps the amounts between 1.25 and 900.25; row 900, for example, gives 0
            // + 1 and so 1.25. The payer and the memo carry i, so no two rows are alike.
            chunk += QByteArray::number(i % 900 + 1) + ".25,\"Payer " + QByteArray::number(i)
                + "\",021000021,987654,First Bank,\"Memo, " + QByteArray::number(i) + "\"\n";
            if (chunk.size() > (1 << 16)) {
                f.write(chunk);
                chunk.clear();
            }
        }
        // The last piece is below the size limit and would be lost without this write.
        f.write(chunk);
    }
    // SQLite keeps its rollback journal beside the database under this name while a write
    // transaction is open, so a write can be recognised from outside the process.
    const QString journal = account() + QStringLiteral("-journal");
    const QStringList args
        = QStringList { QStringLiteral("--work-dir"), m_dir->path(), QStringLiteral("import"), csv } + kSixColumns;
    // One point at which the import is killed. grownBy counts just when writing is set; otherwise
    // the sign to wait for is that the CSV file is being read.
    struct Moment
    {
        const char *name;
        bool writing; // wait until the write transaction has begun
        qint64 grownBy; // then until the account file has grown by this many bytes
    };
    // Taken once for all three rounds: undoing a killed write also brings the account file back to
    // its former length.
    const qint64 before = QFileInfo(account()).size();
    // While the file is checked, as the write begins, and well into the writing
    // (the account file grows as rows spill from the cache, past several
    // thousand rows).
    for (const Moment &m :
        { Moment { "checking", false, 0 }, Moment { "writing begun", true, 0 }, Moment { "writing", true, 8 << 20 } }) {
        QProcess p;
        p.start(QStringLiteral(QUILLMOOR_BIN), args);
        QVERIFY(p.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        bool finished = false;
        while (!finished && waited.elapsed() < 120000) {
            // The short wait notices an import that has ended and also sets the pace, about one
            // look every 2 ms.
            finished = p.waitForFinished(2);
            // For "writing begun" the growth asked for is 0, so the journal alone decides. For
            // "writing" the file must also be 8 << 20 = 8388608 bytes larger, which means that
            // uncommitted rows are already in it.
            if (m.writing ? QFile::exists(journal) && QFileInfo(account()).size() >= before + m.grownBy
                          : readingFrom(p.processId(), csv))
                break;
        }
        const bool journalSeen = QFile::exists(journal);
        p.kill();
        p.waitForFinished();
        // An import that ended by itself has stored its rows, so the checks below would say
        // nothing about a kill. The test is then skipped and not failed.
        if (finished)
            QSKIP(qPrintable(QStringLiteral("the import finished before it could be stopped (%1)").arg(m.name)));
        // Shows that the kill fell into the intended phase: no journal while the file is checked,
        // one in both writing rounds.
        QCOMPARE(journalSeen, m.writing);

        QByteArray out;
        // The sqlite3 tool is the first to read the account after the kill, so it has to undo what
        // a leftover journal describes before it can check the file.
        QCOMPARE(
            runProgram(QStringLiteral("sqlite3"), { account(), QStringLiteral("PRAGMA integrity_check") }, &out), 0);
        QCOMPARE(out.trimmed(), QByteArray("ok"));
        QVERIFY2(drafts() == 0, m.name);
        Database db(account());
        // The check number must go back together with the rows. If it stayed ahead, the next
        // import would leave a gap in the numbers.
        QCOMPARE(db.select(QStringLiteral("select CurrentCheckNo from T100"))
                     .first()
                     .integer(QStringLiteral("CurrentCheckNo")),
            1000);
    }

    // Run to its end, the same import stores every row once.
    const Result r = quillmoor(QStringList { "import", csv } + kSixColumns);
    QCOMPARE(r.code, 0);
    Database db(account());
    const Row row
        = db.select(QStringLiteral("select count(*) as n, count(distinct CheckID) as ids, max(CheckID) as id, "
                                   "max(CheckNo) as no, count(Memo) as memos from T104"))
              .first();
    // There are 300000 rows with as many different IDs, and 300000 is also the highest one, so the
    // killed runs have used up no IDs.
    QCOMPARE(row.integer(QStringLiteral("n")), count);
    QCOMPARE(row.integer(QStringLiteral("ids")), count);
    QCOMPARE(row.integer(QStringLiteral("id")), count);
    // The counter stood at 1000 before. The highest check number is 1000 + 300000 = 301000, and
    // the counter ends one above it, at 301001.
    QCOMPARE(row.integer(QStringLiteral("no")), 1000 + count);
    QCOMPARE(row.integer(QStringLiteral("memos")), count);
    QCOMPARE(
        db.select(QStringLiteral("select CurrentCheckNo from T100")).first().integer(QStringLiteral("CurrentCheckNo")),
        1001 + count);
}

// A long list of refused rows must come out in full, with one line on stderr for each. The row
// that follows them also tries the fallback for the file's encoding.
void TestCliExchange::importListsEveryRowOnStderr()
{
    const QString csv = m_dir->filePath(QStringLiteral("in.csv"));
    QByteArray bytes = "Amount,Payer,Route,Account,Bank,Memo\n";
    for (int i = 0; i < 60; ++i)
        bytes += "(12.50),a,021000021,987654,b,m\n";
    bytes += "12.50,Caf\xE9,021000021,987654,b,m\n";
    QVERIFY(writeFile(csv, bytes));
    const Result r = quillmoor(QStringList { "import", csv } + kSixColumns);
    QCOMPARE(r.code, 0);
    const QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 60);
    QCOMPARE(lines.first(), QStringLiteral("quillmoor: line 2: amount \"(12.50)\" is negative"));
    QCOMPARE(lines.last(), QStringLiteral("quillmoor: line 61: amount \"(12.50)\" is negative"));
    QCOMPARE(r.out,
        QStringLiteral("Import To Datebase Completed With the following results:\n Successful row count:1\n"
                       " Failed row count:60\n Toatal Rows Proccessed:61\n"
                       "The file was read as Windows-1252 (it is not valid UTF-8).\n"));
    // Finding the name as "Café" shows that the byte was converted on its way into the account.
    QCOMPARE(rowsOf(account(), QStringLiteral("T104")).filter(QStringLiteral("Café")).size(), 1);
}

// Imports the same file three times. The second run is refused as a whole because its rows match
// stored drafts, and the third is let through by --allow-duplicates, so the counts are 3, 3 and 6.
void TestCliExchange::importRefusesRowsAlreadyThere()
{
    const QStringList import = QStringList { "import", fixture("allquoted.csv") } + kSixColumns;
    QCOMPARE(quillmoor(import).code, 0);
    QCOMPARE(drafts(), 3);
    const Result again = quillmoor(import);
    QCOMPARE(again.code, 1);
    QCOMPARE(again.out, QString());
    // No date column is mapped, so the date in the message is matched by its form alone.
    // MultilineOption lets ^ and $ match at each line of stderr and not just at its two ends.
    QVERIFY2(
        again.err.contains(QRegularExpression(
            QStringLiteral(
                "^quillmoor: line 2: 12.50 to \"Payee Name\" dated [0-9/]+ matches a draft already in the account$"),
            QRegularExpression::MultilineOption)),
        qPrintable(again.err));
    QVERIFY2(again.err.endsWith(QStringLiteral("quillmoor: nothing was imported: 3 rows match drafts already in the "
                                               "account; --allow-duplicates imports them as well\n")),
        qPrintable(again.err));
    QCOMPARE(drafts(), 3);
    const Result allowed = quillmoor(import + QStringList { "--allow-duplicates" });
    QCOMPARE(allowed.code, 0);
    QCOMPARE(drafts(), 6);
}

// Opening a pipe that nobody writes to would block, and /dev/zero has no end. Both must be refused
// by their kind before any reading starts, or the run would not come back.
void TestCliExchange::importRefusesSpecialFiles()
{
    const QString fifo = m_dir->filePath(QStringLiteral("pipe.csv"));
    QVERIFY(makeSpecialTarget(QStringLiteral("fifo"), fifo));
    for (const QString &source : { fifo, QStringLiteral("/dev/zero") }) {
        const Result r = quillmoor(QStringList { "import", source } + kSixColumns);
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, QStringLiteral("quillmoor: Cannot read %1: it is not a regular file.\n").arg(source));
    }
    QCOMPARE(drafts(), 0);
}

// The range takes in the first draft, which is dated on its first day, and leaves out the second,
// so the lower limit itself counts as inside.
void TestCliExchange::exportWritesTheFile()
{
    // Dates are stored as yyyyMMdd and exported as MM/dd/yyyy. The comma in the memo makes quotes
    // necessary around that field.
    insertDraft(account(), 1, { { "CheckDate", "20130601" }, { "Memo", "a, b" } });
    insertDraft(account(), 2, { { "CheckDate", "20130701" } });
    const QString path = m_dir->filePath(QStringLiteral("out.csv"));
    const Result r = quillmoor({ "export", "--from", "06/01/2013", "--to", "06/30/2013", path });
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QStringLiteral("Successfully export data to:") + path + QLatin1Char('\n'));
    const QList<QByteArray> lines = readFile(path).split('\n');
    // The captions, one draft and the empty piece after the last line end make three parts.
    QCOMPARE(lines.size(), 3);
    // The values not given above, such as the payer and the amount, are the ones that insertDraft
    // fills in by itself.
    QVERIFY(lines.at(1).startsWith("1001,O'Brien Supplies,06/01/2013,123.45,\"a, b\","));

    // A date in another order of year, month and day is a usage error; it is not reinterpreted.
    const Result bad = quillmoor({ "export", "--from", "2013-06-01", "--to", "06/30/2013", path });
    QCOMPARE(bad.code, 2);
    QVERIFY2(bad.err.contains(QStringLiteral("--from takes a date written MM/dd/yyyy")), qPrintable(bad.err));
    const Result noFile = quillmoor({ "export", "--from", "06/01/2013", "--to", "06/30/2013" });
    QCOMPARE(noFile.code, 2);
}

// The rows go with three drafts that the test inserts: O'Brien Ltd with 1000.25 in category 1,
// Wilson O'Brien with 234.25 in category 2 and Smith with 10.00 in category 0. Without a filter
// the total is 1244.50.
void TestCliExchange::reportWritesAPdf_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("All") << QStringList {}
                         << QStringList { "Category: All", "O'Brien Ltd", "Smith", "$1,244.50", "Grand Total:" }
                         << QStringList {};
    // The filter ignores case and matches inside a name: "o'brien" finds both O'Brien Ltd and
    // Wilson O'Brien, and 1000.25 + 234.25 = 1234.50.
    QTest::newRow("payer") << QStringList { "--payer", "o'brien" } << QStringList { "O'Brien Ltd", "$1,234.50" }
                           << QStringList { "Smith" };
    // Category 1 is Rent, so one draft remains and its own amount is the total.
    QTest::newRow("category 1") << QStringList { "--category", "1" }
                                << QStringList { "Category: Rent", "O'Brien Ltd", "$1,000.25" }
                                << QStringList { "Smith", "Wages" };
}

void TestCliExchange::reportWritesAPdf()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    {
        // A draft refers to its category through ExField2, "1" for Rent and "2" for Wages, so both
        // must be in T111 before the report runs. The block closes the connection first.
        Database db(account());
        db.exec(QStringLiteral("insert into T111 (ID, Field1) values (1, 'Rent'), (2, 'Wages')"));
    }
    insertDraft(account(), 1,
        { { "PayerName", "O'Brien Ltd" }, { "ExField2", "1" }, { "CheckDate", "20130601" }, { "Amount", 1000.25 } });
    insertDraft(account(), 2,
        { { "PayerName", "Wilson O'Brien" }, { "ExField2", "2" }, { "CheckDate", "20130602" }, { "Amount", 234.25 } });
    insertDraft(account(), 3,
        { { "PayerName", "Smith" }, { "ExField2", "0" }, { "CheckDate", "20130603" }, { "Amount", 10.0 } });
    const QString pdf = m_dir->filePath(QStringLiteral("report.pdf"));
    const Result r
        = quillmoor(QStringList { "report", "--from", "06/01/2013", "--to", "06/30/2013", "--pdf", pdf } + options);
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, QString());
    QByteArray text;
    // The text is taken from the finished PDF with pdftotext. -layout keeps the columns side by
    // side, and "-" sends the text to stdout.
    QCOMPARE(
        runProgram(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") }, &text), 0);
    const QString t = QString::fromUtf8(text);
    QVERIFY2(t.contains(QStringLiteral("Check List Summary Report")), qPrintable(t));
    QVERIFY2(t.contains(QStringLiteral("Date: 06/01/2013-06/30/2013")), qPrintable(t));
    for (const QString &p : present)
        QVERIFY2(t.contains(p), qPrintable(p + QStringLiteral(" missing in:\n") + t));
    for (const QString &a : absent)
        QVERIFY2(!t.contains(a), qPrintable(a + QStringLiteral(" present in:\n") + t));
}

// The first three rows are wrong command lines and give 2. The last is well formed but asks for a
// category that a fresh account lacks, which is a matter of data and gives 1.
void TestCliExchange::reportErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    const QString pdf = QStringLiteral("r.pdf");
    QTest::newRow("no pdf") << QStringList { "report", "--from", "06/01/2013", "--to", "06/30/2013" } << 2
                            << "report needs --pdf FILE";
    QTest::newRow("no to") << QStringList { "report", "--from", "06/01/2013", "--pdf", pdf } << 2
                           << "report needs --to MM/dd/yyyy";
    QTest::newRow("category word") << QStringList { "report", "--from", "06/01/2013", "--to", "06/30/2013",
        "--category", "Rent", "--pdf", pdf }
                                   << 2 << "--category takes a category's position";
    QTest::newRow("no such category") << QStringList { "report", "--from", "06/01/2013", "--to", "06/30/2013",
        "--category", "3", "--pdf", pdf }
                                      << 1 << "there is no category 3; the account has 0";
}

void TestCliExchange::reportErrors()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    const Result r = quillmoor(args);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // Neither kind of error may leave a PDF in the work folder.
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("r.pdf"))));
}

// Fills the report with texts too long for their columns and checks, word by word, that they keep
// to their own row and column on paper. Rows 1 and 3 have a long payer and memo, row 2 short ones.
void TestCliExchange::reportRowsKeepToTheirRows()
{
    // Every word of a row is marked with its row ("p2w05" is the fifth word of
    // row 2's payer), so that each word on paper can be traced to its row.
    const auto words = [](const char *kind, int row, int count) {
        // words("p", 2, 3) gives "p2w01 p2w02 p2w03".
        QStringList out;
        for (int i = 1; i <= count; ++i)
            out << QStringLiteral("%1%2w%3").arg(QLatin1String(kind)).arg(row).arg(i, 2, 10, QLatin1Char('0'));
        return out.join(QLatin1Char(' '));
    };
    {
        // The category name is printed in the heading. At this length it tests whether the heading
        // still ends above the column titles.
        Database db(account());
        db.exec(QStringLiteral("insert into T111 (ID, Field1) values (1, ?)"),
            { QStringLiteral("Upkeep of the harbour cranes, winches, slipways, moorings, buoys, lights, fenders, "
                             "bollards, pontoons, gangways, sheds, offices and every other thing") });
    }
    for (int row = 1; row <= 3; ++row) {
        insertDraft(account(), row,
            { { "CheckNo", 100 + row }, { "CheckDate", QStringLiteral("2013060%1").arg(row) }, { "ExField2", "1" },
                { "PayerName", words("p", row, row == 2 ? 3 : 12) }, { "Memo", words("m", row, row == 2 ? 2 : 14) },
                { "Amount", 9999999.99 } });
    }
    // An amount beyond the editor's limit, stored by an import, and the total:
    // both wider than the amount column, and neither may be cut.
    insertDraft(account(), 4,
        { { "CheckNo", 104 }, { "CheckDate", "20130604" }, { "ExField2", "1" }, { "PayerName", "Zed" },
            { "Amount", 1234567890.12 } });
    const QString pdf = m_dir->filePath(QStringLiteral("report.pdf"));
    const Result r
        = quillmoor({ "report", "--from", "06/01/2013", "--to", "06/09/2013", "--category", "1", "--pdf", pdf });
    QCOMPARE(r.code, 0);
    // The boxes of these words are in points on the page, as are the results of paperX() and
    // paperY(), so the two can be compared directly.
    const QList<PdfReader::Word> onPaper = PdfReader::pageWords(pdf, 1);
    QVERIFY(!onPaper.isEmpty());

    // Half a point of tolerance for rounding between the computed and the drawn places.
    const double slack = 0.5;
    // A row is 0.2 inches high; 96 * 0.2 = 19.2 is cut to 19 pixels, which makes about 14.9 points
    // on paper.
    const double rowHeight = 19 / (96 * 0.9559) * 72;
    // The amount column runs from 4.8 to 5.8 layout inches and ends where the memo begins.
    const double amountLeft = paperX(0.5 + 4.3);
    const double memoLeft = paperX(0.5 + 5.3);
    const double titlesTop = paperY(2.5);
    // Collects the rows that were recognised. Without it a report that lacks a row would pass,
    // because no word would be out of place.
    QSet<int> rowsSeen;
    for (const PdfReader::Word &w : onPaper) {
        const QString where = QStringLiteral("%1 at %2,%3 to %4,%5")
                                  .arg(w.text)
                                  .arg(w.box.left())
                                  .arg(w.box.top())
                                  .arg(w.box.right())
                                  .arg(w.box.bottom());
        // The heading (the category too) stays above the column titles.
        if (w.box.top() < titlesTop - slack) {
            QVERIFY2(w.box.bottom() <= titlesTop + slack, qPrintable(where));
            continue;
        }
        // 0 means that the word cannot be tied to a row, as with a column title or the amount that
        // rows 1 to 3 share. Otherwise the row is the digit after p or m, the last digit of a
        // check number from 101 to 104, or 4 for the two texts that occur in that row alone.
        int row = 0;
        const QChar kind = w.text.isEmpty() ? QChar() : w.text.at(0);
        if ((kind == QLatin1Char('p') || kind == QLatin1Char('m')) && w.text.size() > 1 && w.text.at(1).isDigit())
            row = w.text.at(1).digitValue();
        else if (w.text.size() == 3 && w.text.startsWith(QLatin1String("10")))
            row = w.text.at(2).digitValue();
        else if (w.text == QLatin1String("Zed") || w.text == QLatin1String("$1,234,567,890.12"))
            row = 4;
        if (row == 0)
            continue;
        rowsSeen << row;
        // Rows are 0.2 in apart from 2.7 in.
        const double top = paperY(2.7 + 0.2 * (row - 1));
        // For row 2 the top is at 2.9 inches: 278.4 is cut to 278, which gives about 218.1 points.
        // The word must lie between there and 14.9 points further down, so a text wrapped onto a
        // second line would fail.
        QVERIFY2(w.box.top() >= top - slack && w.box.bottom() <= top + rowHeight + slack, qPrintable(where));
        // A payer that is too long has to stop before the amount column instead of running into
        // it.
        if (kind == QLatin1Char('p'))
            QVERIFY2(w.box.right() <= amountLeft + slack, qPrintable(where));
        if (w.text.startsWith(QLatin1Char('$')))
            QVERIFY2(w.box.left() >= amountLeft - slack && w.box.right() <= memoLeft + slack, qPrintable(where));
    }
    QCOMPARE(rowsSeen, (QSet<int> { 1, 2, 3, 4 }));

    // The long texts end in "…"; the short ones are whole.
    const QString text = PdfReader::pageText(pdf, 1);
    // Row 2 read across the page: payer, amount and memo in full and in this order.
    QVERIFY2(text.contains(QStringLiteral("p2w01 p2w02 p2w03 $9,999,999.99 m2w01 m2w02")), qPrintable(text));
    // The last words of a long payer and of a long memo; both must have been cut off.
    QVERIFY2(!text.contains(QStringLiteral("p1w12")) && !text.contains(QStringLiteral("m3w14")), qPrintable(text));
    // Rows 1 and 3 have two long texts each, which makes four marks; the long category name can
    // give the fifth.
    QVERIFY2(text.count(QStringLiteral("…")) >= 5, qPrintable(text));

    // The grand total reads in full, on its own row below the others.
    const PdfReader::Word *total = PdfReader::find(onPaper, QStringLiteral("$1,264,567,890.09"));
    // total is tested before its box is used, as it is null when the amount was cut or split and
    // so is not found as one word.
    QVERIFY2(PdfReader::find(onPaper, QStringLiteral("Total:")) && total, qPrintable(text));
    // The total takes the fifth place after the four drafts, at 2.7 + 0.8 = 3.5 inches.
    const double totalTop = paperY(2.7 + 0.2 * 4);
    QVERIFY2(total->box.top() >= totalTop - slack && total->box.bottom() <= totalTop + rowHeight + slack,
        qPrintable(QString::number(total->box.top())));
    QVERIFY(total->box.left() >= amountLeft - slack);
    QVERIFY(total->box.right() <= memoLeft + slack);
}

// A hundred drafts fill three pages. The test looks at what must be repeated on each page, what
// may appear on one alone, and whether a row is lost or doubled where a page ends.
void TestCliExchange::longReportRunsOverPages()
{
    {
        Database db(account());
        // A single transaction saves a commit for each of the hundred inserts.
        Database::Transaction t(db);
        for (int id = 1; id <= 100; ++id)
            db.exec(QStringLiteral("insert into T104 (CheckID, CheckNo, CheckDate, PayerName, Amount, Memo) "
                                   "values (?, ?, '20130601', 'Brackenfold Ltd', 1.25, 'Invoice')"),
                { id, 5000 + id });
        t.commit();
    }
    const QString pdf = m_dir->filePath(QStringLiteral("long.pdf"));
    QCOMPARE(quillmoor({ "report", "--from", "06/01/2013", "--to", "06/30/2013", "--pdf", pdf }).code, 0);
    const int pages = PdfReader::pageCount(pdf);
    QCOMPARE(pages, 3);
    QStringList checkNumbers;
    for (int page = 1; page <= pages; ++page) {
        const QString text = PdfReader::pageText(pdf, page);
        // Every page under the column titles; the heading on the first only.
        for (const char *title : { "Check#", "Check Date", "Payer Name", "Amount", "Memo" })
            QVERIFY2(text.contains(QLatin1String(title)), qPrintable(text));
        QCOMPARE(text.contains(QStringLiteral("Check List Summary Report")), page == 1);
        // The label and the amount of the total, 100 * 1.25 = 125.00, belong on the last page
        // alone.
        QCOMPARE(text.contains(QStringLiteral("Grand Total:")), page == pages);
        QCOMPARE(text.contains(QStringLiteral("$125.00")), page == pages);
        // The check numbers run from 5001 to 5100. The pattern takes whole four-digit numbers that
        // begin with 5, so the dates and amounts of these drafts do not match it.
        static const QRegularExpression number(QStringLiteral("\\b5\\d\\d\\d\\b"));
        for (auto it = number.globalMatch(text); it.hasNext();)
            checkNumbers << it.next().captured();
    }
    QStringList expected;
    for (int id = 1; id <= 100; ++id)
        expected << QString::number(5000 + id);
    // The numbers are compared in the order in which they were read, page after page, so a row
    // that is missing, repeated or out of place fails the test.
    QCOMPARE(checkNumbers, expected);
}

// The reports are drawn in the child process, so no GUI application is needed here. The .moc file
// below belongs to the Q_OBJECT class defined in this source file.
QTEST_GUILESS_MAIN(TestCliExchange)
#include "tst_cli_exchange.moc"
