/*
 * Runs the built command-line program as a separate process against a throwaway account and checks
 * its exit code, its output, the files it writes and the rows it leaves in the database. Before a
 * test starts, a fresh directory gets an account with three drafts; afterwards the directory is
 * deleted, so no test sees another's prints or voids. Within a test the commands build on each
 * other: what was printed or voided earlier decides what a later print, positive-pay or report may
 * do, so their order matters.
 */
#include "pdfreader.h"
#include "store/database.h"
#include "testsupport.h"

#include <QProcess>
#include <QtTest>

using namespace TestSupport;

namespace {
struct Result
{
    // No test expects -1, so a Result that was never filled in cannot pass for a real exit: 0 is
    // success, 1 a refused request, 2 a usage error.
    int code = -1;
    QString out;
    QString err;
};
} // namespace

// The commands of issued checks, as a user types them: print and its log,
// void, unvoid, positive-pay and the report of issued checks.
class TestCliIssued : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void printIsLoggedAndReprintsRefused();
    void relativePdfIsLoggedByItsWholePath();
    void voidAndUnvoid();
    void positivePayFile();
    void issuedReport();
    void olderAccountOpensPrintsAndBacksUp();
    void usageErrors_data();
    void usageErrors();

private:
    Result quillmoor(const QStringList &args);
    QString account() const { return m_dir->filePath(QStringLiteral("Brackenfold.db")); }
    QString path(const char *name) const { return m_dir->filePath(QLatin1String(name)); }
    QStringList log() const;

    // Owned by the fixture and valid only between init() and cleanup(); account(), path(), log()
    // and quillmoor() all dereference it.
    QTemporaryDir *m_dir = nullptr;
};

void TestCliIssued::init()
{
    m_dir = new QTemporaryDir;
    // The account has to exist before insertDraft() can add to it, so this command comes first.
    QCOMPARE(quillmoor({ QStringLiteral("init") }).code, 0);
    // CheckID 1, 2 and 3 get check numbers 1001, 1002 and 1003. They share one date in January
    // 2014, so the range 01/01/2014 to 01/31/2014 used below takes in all three.
    for (int id = 1; id <= 3; ++id)
        insertDraft(account(), id,
            { { QStringLiteral("CheckNo"), 1000 + id }, { QStringLiteral("CheckDate"), QStringLiteral("20140102") } });
}

void TestCliIssued::cleanup()
{
    delete m_dir;
    m_dir = nullptr;
}

Result TestCliIssued::quillmoor(const QStringList &args)
{
    Result r;
    QByteArray out;
    QByteArray err;
    // The work directory goes in front of the command, which keeps every run inside the temporary
    // directory.
    r.code = runProgram(
        QStringLiteral(QUILLMOOR_BIN), QStringList { QStringLiteral("--work-dir"), m_dir->path() } + args, &out, &err);
    r.out = QString::fromUtf8(out);
    r.err = QString::fromUtf8(err);
    return r;
}

// Flattens each log row to "CheckID|BatchID|Reprint|Destination" in the order written, so a test
// can compare whole rows as strings.
QStringList TestCliIssued::log() const
{
    Database db(account());
    QStringList out;
    for (const Row &r : db.select(QStringLiteral("select CheckID, BatchID, Reprint, Destination from PrintLog "
                                                 "order by LogID")))
        out << QStringLiteral("%1|%2|%3|%4")
                   .arg(r.text(QStringLiteral("CheckID")), r.text(QStringLiteral("BatchID")),
                       r.text(QStringLiteral("Reprint")), r.text(QStringLiteral("Destination")));
    return out;
}

void TestCliIssued::printIsLoggedAndReprintsRefused()
{
    const QString first = path("first.pdf");
    Result r = quillmoor({ "print", "--ids", "1,2", "--pdf", first });
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, QString());
    // Both rows carry batch 1 because they came from one run, and CheckID 2 is logged ahead of 1
    // although the command names 1 first.
    QCOMPARE(log(), QStringList({ "2|1|0|" + first, "1|1|0|" + first }));

    const QString second = path("second.pdf");
    // CheckID 3 is new, but the already printed 2 stops the whole run: no PDF appears and the log
    // keeps its two rows.
    r = quillmoor({ "print", "--ids", "2,3", "--pdf", second });
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err,
        QStringLiteral("quillmoor: 1 of the 2 selected checks was printed before: 1002. Nothing was printed; "
                       "--reprint prints them again.\n"));
    QVERIFY(!QFile::exists(second));
    QCOMPARE(log().size(), 2);

    r = quillmoor({ "print", "--ids", "2,3", "--pdf", second, "--reprint" });
    QCOMPARE(r.code, 0);
    // mid(2) skips the rows of the first run. The refused run used up no batch number, so this one
    // is 2, and the reprint mark is set per check: 0 for CheckID 3, 1 for CheckID 2.
    QCOMPARE(log().mid(2), QStringList({ "3|2|0|" + second, "2|2|1|" + second }));
}

void TestCliIssued::relativePdfIsLoggedByItsWholePath()
{
    // The log says where the checks went however the file was named.
    QProcess p;
    // A relative name resolves against the working directory of the process, which quillmoor() has
    // no argument for, so this test starts the program itself.
    p.setWorkingDirectory(m_dir->path());
    p.start(
        QStringLiteral(QUILLMOOR_BIN), { "--work-dir", m_dir->path(), "print", "--ids", "1", "--pdf", "relative.pdf" });
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(log(), QStringList({ "1|1|0|" + path("relative.pdf") }));
}

void TestCliIssued::voidAndUnvoid()
{
    Result r = quillmoor({ "void", "--ids", "2,3", "--reason", "torn in the printer" });
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QStringLiteral("voided CheckID 2, 3\n"));
    {
        // The inner scope closes this connection before the next command opens the same account.
        Database db(account());
        QCOMPARE(db.select(QStringLiteral("select Reason from CheckVoid where CheckID=2"))
                     .first()
                     .text(QStringLiteral("Reason")),
            QStringLiteral("torn in the printer"));
    }
    r = quillmoor({ "void", "--ids", "3" });
    QCOMPARE(r.out, QStringLiteral("void already: CheckID 3\n"));

    // A void draft never prints, reprint or not.
    r = quillmoor({ "print", "--ids", "1,2", "--pdf", path("v.pdf"), "--reprint" });
    // One void check refuses the whole selection, CheckID 1 included; --reprint lifts only the
    // refusal of checks printed before.
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("1 of the 2 selected checks is void and cannot be printed: 1002.")),
        qPrintable(r.err));
    QVERIFY(!QFile::exists(path("v.pdf")));

    r = quillmoor({ "void", "--ids", "2,9" });
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("No draft has the CheckID 9; nothing was changed.")), qPrintable(r.err));

    // Only CheckID 2 is released. CheckID 3 stays void so that the positive-pay run below has a
    // void to send.
    r = quillmoor({ "unvoid", "--ids", "2" });
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QStringLiteral("unvoided CheckID 2\n"));
    QCOMPARE(quillmoor({ "print", "--ids", "2", "--pdf", path("ok.pdf") }).code, 0);

    // Once the bank has the void, it stays.
    QCOMPARE(quillmoor({ "positive-pay", "--from", "01/01/2014", "--to", "01/31/2014", path("pp.csv") }).code, 0);
    r = quillmoor({ "unvoid", "--ids", "3" });
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("CheckID 3 (check 1003) was sent to the bank as void in ") + path("pp.csv")),
        qPrintable(r.err));
}

void TestCliIssued::positivePayFile()
{
    QCOMPARE(quillmoor({ "print", "--ids", "1,2", "--pdf", path("c.pdf") }).code, 0);
    QCOMPARE(quillmoor({ "void", "--ids", "2" }).code, 0);
    const QString file = path("pp.csv");
    Result r = quillmoor({ "positive-pay", "--from", "01/01/2014", "--to", "01/31/2014", file });
    QCOMPARE(r.code, 0);
    // Check 1003 was neither printed nor voided, so it is in neither count.
    QVERIFY2(r.out.contains(QStringLiteral("holds 1 issued checks ($123.45) and 1 voided checks ($123.45)")),
        qPrintable(r.out));
    // Check 1002 was printed and then voided before the first file, and it gets a single line,
    // with status V.
    QCOMPARE(QString::fromUtf8(readFile(file)),
        QStringLiteral("Routing Number,Account Number,Check Number,Amount,Issue Date,Payee,Status\r\n"
                       "123456789,0123456789,1001,123.45,01/02/2014,O'Brien Supplies,I\r\n"
                       "123456789,0123456789,1002,123.45,01/02/2014,O'Brien Supplies,V\r\n"));
    // Nothing new to send.
    r = quillmoor({ "positive-pay", "--from", "01/01/2014", "--to", "01/31/2014", path("again.csv") });
    QCOMPARE(r.code, 0);
    QVERIFY2(r.out.contains(QStringLiteral("no file was written")), qPrintable(r.out));
    QVERIFY(!QFile::exists(path("again.csv")));
    // Unless asked for, in another layout.
    r = quillmoor({ "positive-pay", "--from", "01/01/2014", "--to", "01/31/2014", "--template", "fixed-80",
        "--include-sent", path("all.txt") });
    QCOMPARE(r.code, 0);
    const QList<QByteArray> lines = readFile(path("all.txt")).split('\n');
    // Two records, plus the empty piece split() leaves after the last newline. Each record keeps
    // its "\r", which comes after the 80 characters: 12 + 10 + 10 + 8 + 1 = 41, then the 16
    // letters of the payee and 23 blanks.
    QCOMPARE(lines.size(), 3);
    // Account, check number, amount in cents, date, the issue code (a blank), payee: 80 characters.
    QCOMPARE(lines.at(0),
        QByteArray("000123456789"
                   "0000001001"
                   "0000012345"
                   "01022014"
                   " "
                   "O'Brien Supplies")
            + QByteArray(23, ' ') + "\r");

    r = quillmoor(
        { "positive-pay", "--from", "01/01/2014", "--to", "01/31/2014", "--template", "my bank", path("x.csv") });
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err, QStringLiteral("quillmoor: There is no positive-pay template named \"my bank\".\n"));
}

void TestCliIssued::issuedReport()
{
    QCOMPARE(quillmoor({ "print", "--ids", "1,2", "--pdf", path("c.pdf") }).code, 0);
    // CheckID 2 is void after printing and CheckID 3 void without it, which leaves one issued
    // check of $123.45 and two voided ones, together $246.90.
    QCOMPARE(quillmoor({ "void", "--ids", "2,3" }).code, 0);
    const QString pdf = path("issued.pdf");
    const Result r = quillmoor({ "report", "--from", "01/01/2014", "--to", "01/31/2014", "--issued", "--pdf", pdf });
    QCOMPARE(r.code, 0);
    // simplified() turns line breaks and runs of blanks into single spaces, so a phrase is found
    // even where the page layout splits it.
    const QString text = PdfReader::text(pdf).simplified();
    QVERIFY2(text.contains(QStringLiteral("Issued Checks Report")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Payable To")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Printed ") + QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"))),
        qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("VOID (printed")), qPrintable(text));
    // The two totals, each on its own row beside its amount.
    const QList<PdfReader::Word> words = PdfReader::pageWords(pdf, 1);
    // Extracted text loses the rows, so a label and an amount count as one row when the tops of
    // their boxes differ by less than 2.
    const auto besides = [&](const QString &label, const QString &amount) {
        for (const PdfReader::Word &l : words) {
            for (const PdfReader::Word &w : words) {
                if (l.text == label && w.text == amount && qAbs(w.box.top() - l.box.top()) < 2)
                    return true;
            }
        }
        return false;
    };
    QVERIFY(besides(QStringLiteral("Issued"), QStringLiteral("$123.45")));
    QVERIFY(besides(QStringLiteral("Voided"), QStringLiteral("$246.90")));
    // Shows that the tolerance does not mix up neighbouring rows: the issued amount must not be
    // found beside the voided label.
    QVERIFY(!besides(QStringLiteral("Voided"), QStringLiteral("$123.45")));

    // The ordinary report marks the void drafts.
    const QString plain = path("plain.pdf");
    QCOMPARE(quillmoor({ "report", "--from", "01/01/2014", "--to", "01/31/2014", "--pdf", plain }).code, 0);
    QVERIFY(PdfReader::text(plain).simplified().contains(QStringLiteral("VOID: Invoice 7")));
}

void TestCliIssued::olderAccountOpensPrintsAndBacksUp()
{
    // An account from before the print log: the nine tables only.
    {
        Database db(account());
        for (const char *table : { "PrintLog", "CheckVoid", "PayFileSent", "PayFileTemplate" })
            db.exec(QStringLiteral("drop table ") + QLatin1String(table));
    }
    // Taken after the tables are dropped, so it describes the older account and not the one init()
    // made.
    const QStringList nine = schemaOf(account());
    QCOMPARE(quillmoor({ "print", "--ids", "1", "--pdf", path("c.pdf") }).code, 0);
    // The old tables must come first and unchanged; whatever the program adds may only follow
    // them.
    QCOMPARE(schemaOf(account()).mid(0, nine.size()), nine);
    // The log table was gone, so printing had to create it again before it could add this row.
    QCOMPARE(log().size(), 1);
    const QString backup = path("backup.db");
    QCOMPARE(quillmoor({ "backup", backup }).code, 0);
    QCOMPARE(rowsOf(backup, QStringLiteral("PrintLog")), rowsOf(account(), QStringLiteral("PrintLog")));
    QCOMPARE(rowsOf(backup, QStringLiteral("T104")), rowsOf(account(), QStringLiteral("T104")));
    // Restored, the log comes along.
    QVERIFY(QDir().mkpath(path("usb")));
    // The backup moves out of the work directory, so the restore has to bring it back in. It
    // arrives under its own file name, kept.db, and the original account remains beside it for
    // comparison.
    QVERIFY(QFile::rename(backup, path("usb/kept.db")));
    QCOMPARE(quillmoor({ "restore", path("usb/kept.db") }).code, 0);
    QCOMPARE(rowsOf(path("kept.db"), QStringLiteral("PrintLog")), rowsOf(account(), QStringLiteral("PrintLog")));
}

void TestCliIssued::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("void without ids") << QStringList { "void" } << "void needs --ids ID,ID,...";
    QTest::newRow("void with words") << QStringList { "void", "--ids", "one" }
                                     << "--ids takes check IDs separated by commas";
    // A file is given, so the missing dates are the only mistake; the next row turns this round.
    QTest::newRow("positive-pay without dates")
        << QStringList { "positive-pay", "x.csv" } << "positive-pay needs --from MM/dd/yyyy";
    QTest::newRow("positive-pay without file") << QStringList { "positive-pay", "--from", "01/01/2014", "--to",
        "01/31/2014" } << "positive-pay takes one file";
    // --issued is a plain switch, and giving it a value makes it an unknown option.
    QTest::newRow("report with a stray flag") << QStringList { "report", "--from", "01/01/2014", "--to", "01/31/2014",
        "--issued=yes", "--pdf", "r.pdf" } << "unknown option --issued=yes";
}

void TestCliIssued::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Result r = quillmoor(args);
    // Wrong usage exits with 2, apart from the 1 of a well-formed command that is refused.
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

// Runs on a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCliIssued)
#include "tst_cli_issued.moc"
