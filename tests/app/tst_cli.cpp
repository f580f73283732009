/*
 * Runs the built command-line program as a child process and checks its exit code, its output and
 * the files it leaves behind. Most tests go through quillmoor(), which turns one run into a
 * Result; those that need two processes at once, or a current folder of their own, drive QProcess
 * directly. Afterwards the files are read back independently, through the sqlite3 shell, Database
 * and the TestSupport helpers, so a test does not rely on the program's own report. A slot ending
 * in _data fills the table that QFETCH reads by column name in its namesake, so names and types
 * have to match in both.
 */
#include "expectedschema.h"
#include "store/database.h"
#include "testsupport.h"

#include <QFile>
#include <QtTest>

using namespace TestSupport;

namespace {
struct Result
{
    // Stays -1 until runProgram() has returned, so a Result that no run has filled cannot pass for
    // exit code 0.
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// The arguments are passed on as given. A caller that wants a temporary work folder has to name it
// with --work-dir or through env, whose entries have the form NAME=value. The two streams are kept
// apart because the tests check that errors appear on stderr alone.
Result quillmoor(const QStringList &args, const QStringList &env = {})
{
    Result r;
    // QStringLiteral takes only a string literal, so QUILLMOOR_BIN has to be a macro that expands
    // to a quoted path at build time.
    r.code = runProgram(QStringLiteral(QUILLMOOR_BIN), args, &r.out, &r.err, env);
    return r;
}
} // namespace

// QTest runs the private slots in this order, and only slots declared here are run. The names
// init, cleanup, initTestCase and cleanupTestCase are special to QTest, but only as whole names,
// so the prefix init in the names below has no effect.
class TestCli : public QObject
{
    Q_OBJECT
private slots:
    void initCreatesSettingsAndAccount();
    void initTwiceChangesNothing();
    void initFromEnvironment();
    void initErrors_data();
    void initErrors();
    void initOnAFullDiskLeavesNothingHalfMade_data();
    void initOnAFullDiskLeavesNothingHalfMade();
    void twoProcessesOnOneFolder_data();
    void twoProcessesOnOneFolder();
    void words_data();
    void words();
    void wordsOutOfRange_data();
    void wordsOutOfRange();
    void wordsRefusesWhatIsNotAnAmount_data();
    void wordsRefusesWhatIsNotAnAmount();
    void usageErrors_data();
    void usageErrors();
};

// The first run in an empty folder has to write both files and print the path of the account,
// nothing more. The path is compared as text, so it must begin with the folder exactly as it was
// given on the command line.
void TestCli::initCreatesSettingsAndAccount()
{
    QTemporaryDir dir;
    const Result r = quillmoor({ QStringLiteral("--work-dir"), dir.path(), QStringLiteral("init") });
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, QByteArray());
    const QString account = dir.filePath(QStringLiteral("Brackenfold.db"));
    QCOMPARE(QString::fromUtf8(r.out).trimmed(), account);
    const QString settings = QString::fromUtf8(readFile(dir.filePath(QStringLiteral("settings.xml"))));
    QVERIFY(settings.contains(QStringLiteral("<ExecutableDir>%1</ExecutableDir>").arg(dir.path())));
    QVERIFY(settings.contains(QStringLiteral("<DatabaseDir>%1</DatabaseDir>").arg(dir.path())));
    QVERIFY(settings.contains(QStringLiteral("<DefaultDatabase>Brackenfold</DefaultDatabase>")));

    // What the sqlite3 shell shows is what a new account must hold.
    QByteArray schema;
    // Needs the sqlite3 shell to be installed on the machine that runs the tests.
    QCOMPARE(runProgram(QStringLiteral("sqlite3"), { account, QStringLiteral(".schema") }, &schema), 0);
    QStringList expected;
    // The comparison below goes line by line and in order, so each expected statement has to fit
    // on one line and the index has to follow its table T104 at once.
    for (const auto &t : expectedAccountTables()) {
        expected << t.second + QLatin1Char(';');
        if (t.first == QLatin1String("T104"))
            expected << QStringLiteral("CREATE INDEX T104_CheckList ON T104 (CheckID, CheckDate, checked, Amount);");
    }
    QCOMPARE(QString::fromUtf8(schema).trimmed().split(QLatin1Char('\n')), expected);
    // A new account is not empty: it starts with 38 rows in T200 and one in T100. Other tests
    // repeat these numbers, so a change to the default rows has to be carried through to them as
    // well.
    QCOMPARE(rowsOf(account, QStringLiteral("T200")).size(), 38);
    QCOMPARE(rowsOf(account, QStringLiteral("T100")).size(), 1);
}

// The second run has to find what the first one made and leave it alone. The two calls also differ
// in form: the option comes after the command with a separate value, then before it with an equals
// sign.
void TestCli::initTwiceChangesNothing()
{
    QTemporaryDir dir;
    QCOMPARE(quillmoor({ QStringLiteral("init"), QStringLiteral("--work-dir"), dir.path() }).code, 0);
    const QString settings = dir.filePath(QStringLiteral("settings.xml"));
    const QString account = dir.filePath(QStringLiteral("Brackenfold.db"));
    // Makes the account differ from a freshly created one before its bytes are taken. Without the
    // draft, a second init that built the file anew could go unnoticed.
    insertDraft(account, 1);
    const QByteArray settingsBefore = readFile(settings);
    const QByteArray accountBefore = readFile(account);
    // Equal bytes would also result from writing the same settings again; the unchanged time stamp
    // shows that the file was not rewritten.
    const QDateTime stamp = QFileInfo(settings).lastModified();
    const Result r = quillmoor({ QStringLiteral("--work-dir=") + dir.path(), QStringLiteral("init") });
    QCOMPARE(r.code, 0);
    QCOMPARE(QString::fromUtf8(r.out).trimmed(), account);
    QCOMPARE(readFile(settings), settingsBefore);
    QCOMPARE(QFileInfo(settings).lastModified(), stamp);
    QCOMPARE(readFile(account), accountBefore);
}

void TestCli::initFromEnvironment()
{
    QTemporaryDir dir;
    // Neither new nor new/folder exists yet, so the program has to create both levels.
    const QString work = dir.filePath(QStringLiteral("new/folder"));
    const Result r = quillmoor({ QStringLiteral("init") }, { QStringLiteral("QUILLMOOR_WORK_DIR=") + work });
    QCOMPARE(r.code, 0);
    QVERIFY(QFileInfo::exists(work + QStringLiteral("/settings.xml")));
    QVERIFY(QFileInfo::exists(work + QStringLiteral("/Brackenfold.db")));

    // The option wins over the variable, even when the variable's folder holds an account.
    const QString other = dir.filePath(QStringLiteral("other"));
    const Result o = quillmoor({ QStringLiteral("--work-dir"), other, QStringLiteral("init") },
        { QStringLiteral("QUILLMOOR_WORK_DIR=") + work });
    QCOMPARE(o.code, 0);
    QCOMPARE(QString::fromUtf8(o.out).trimmed(), other + QStringLiteral("/Brackenfold.db"));
    QVERIFY(QFileInfo::exists(other + QStringLiteral("/settings.xml")));
}

// %DIR% and %NAME% are filled in by initErrors(), because the temporary folder is not known when
// the rows are built. Empty settings mean that no settings.xml is written beforehand.
void TestCli::initErrors_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("accountKind"); // 0 none, 1 not SQLite, 2 foreign SQLite, 3 no T100
    QTest::addColumn<QString>("message");
    QTest::newRow("missing database folder") << QByteArray("<settings><DatabaseDir>%DIR%/nowhere</DatabaseDir>"
                                                           "<DefaultDatabase>Brackenfold</DefaultDatabase></settings>")
                                             << 0 << "%DIR%/nowhere/Brackenfold.db";
    QTest::newRow("malformed settings") << QByteArray("<settings><DatabaseDir></settings>") << 0
                                        << "%DIR%/settings.xml is not well-formed XML";
    QTest::newRow("not a database") << QByteArray() << 1 << "file is not a database";
    QTest::newRow("not an account") << QByteArray() << 2 << "The database file you selected is not for Quillmoor.";
    QTest::newRow("no settings table") << QByteArray() << 3 << "no such table: T100";
    // With a work folder called X the name becomes ../X-escape, which would put the account beside
    // the work folder instead of inside it.
    QTest::newRow("account outside the folder")
        << QByteArray("<settings><DefaultDatabase>../%NAME%</DefaultDatabase></settings>") << 0
        << "DefaultDatabase in the settings file %DIR%/settings.xml: The account name \"../%NAME%\" cannot be used";
}

// Sets up one faulty state, keeps its bytes, runs init and expects a failure told in one line on
// stderr, with the user's files unchanged.
void TestCli::initErrors()
{
    QFETCH(QByteArray, settings);
    QFETCH(int, accountKind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString settingsFile = dir.filePath(QStringLiteral("settings.xml"));
    const QString account = dir.filePath(QStringLiteral("Brackenfold.db"));
    // A name beside the work folder that no other run uses.
    const QString escape = QFileInfo(dir.path()).fileName() + QStringLiteral("-escape");
    if (!settings.isEmpty())
        QVERIFY(
            writeFile(settingsFile, settings.replace("%DIR%", dir.path().toUtf8()).replace("%NAME%", escape.toUtf8())));
    // SQLite takes an empty file for a new database, so the file needs content that does not begin
    // like a database: 29 bytes a hundred times, 2900 in all.
    if (accountKind == 1)
        QVERIFY(writeFile(account, QByteArray("plain text, no database here\n").repeated(100)));
    // Both kinds are genuine SQLite files. Kind 2 has a T100 with nothing but an ID column, kind 3
    // has no T100 at all. The block ends the life of db before the bytes are read and the program
    // starts.
    if (accountKind == 2 || accountKind == 3) {
        Database db(account, Database::Open::CreateIfMissing);
        db.exec(accountKind == 2 ? QStringLiteral("CREATE TABLE T100 (ID INTEGER)")
                                 : QStringLiteral("CREATE TABLE T104 (CheckID INTEGER)"));
    }
    const QByteArray settingsBefore = readFile(settingsFile);
    const QByteArray accountBefore = readFile(account);

    const Result r = quillmoor({ QStringLiteral("--work-dir"), dir.path(), QStringLiteral("init") });
    QVERIFY(r.code != 0);
    QVERIFY(r.out.isEmpty());
    const QString err = QString::fromUtf8(r.err);
    QVERIFY2(
        err.contains(message.replace(QStringLiteral("%DIR%"), dir.path()).replace(QStringLiteral("%NAME%"), escape)),
        qPrintable(err));
    // The user must get the program's own wording. Either of these names in the text would point
    // to a Qt warning that came through to stderr.
    QVERIFY2(!err.contains(QStringLiteral("QSql")) && !err.contains(QStringLiteral("QObject")), qPrintable(err));
    QVERIFY2(r.err.count('\n') == 1, r.err.constData());
    // Where the row gave no settings, init may write default ones before it meets the bad account,
    // so only settings supplied by the row are compared.
    if (!settings.isEmpty())
        QCOMPARE(readFile(settingsFile), settingsBefore);
    QCOMPARE(readFile(account), accountBefore);
    // An account beside the work folder would also outlive the test, since QTemporaryDir removes
    // only its own folder.
    QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("-escape.db")));
}

// Each limit, in bytes, stops init at a different stage: 100 is too small for settings.xml, 4096
// holds that file but not the account's tables, and 32768 holds the tables but not the default
// rows. The stages depend on how much the program writes, so a larger settings file or schema can
// shift a row to another stage.
void TestCli::initOnAFullDiskLeavesNothingHalfMade_data()
{
    QTest::addColumn<qint64>("room");
    QTest::addColumn<bool>("settingsWritten");
    QTest::newRow("no room for the settings file") << qint64(100) << false;
    QTest::newRow("no room for the account's tables") << qint64(4096) << true;
    QTest::newRow("no room for the default rows") << qint64(32768) << true;
}

void TestCli::initOnAFullDiskLeavesNothingHalfMade()
{
    QFETCH(qint64, room);
    QFETCH(bool, settingsWritten);
    QTemporaryDir dir;
    Result r;
    {
        // The limit has to be in force when the child starts and gone before the second init
        // further down, hence the inner block.
        FileSizeLimit limit(room);
        r = quillmoor({ QStringLiteral("--work-dir"), dir.path(), QStringLiteral("init") });
    }
    // Exit code 1 reports work that failed; mistakes on the command line give 2, as usageErrors()
    // checks.
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out, QByteArray());
    QVERIFY2(r.err.startsWith("quillmoor: ") && r.err.count('\n') == 1, r.err.constData());
    // Either a complete settings file or none; never an account file.
    const QStringList expected = settingsWritten ? QStringList { QStringLiteral("settings.xml") } : QStringList();
    QCOMPARE(entriesOf(dir.path()), expected);

    // With room again the next start creates a complete account.
    r = quillmoor({ QStringLiteral("--work-dir"), dir.path(), QStringLiteral("init") });
    QCOMPARE(r.code, 0);
    const QString account = dir.filePath(QStringLiteral("Brackenfold.db"));
    QCOMPARE(rowsOf(account, QStringLiteral("T200")).size(), 38);
    QCOMPARE(rowsOf(account, QStringLiteral("T100")).size(), 1);
    QVERIFY(readFile(dir.filePath(QStringLiteral("settings.xml"))).contains("<DefaultDatabase>Brackenfold<"));
}

void TestCli::twoProcessesOnOneFolder_data()
{
    QTest::addColumn<bool>("version1");
    QTest::newRow("new folder") << false;
    QTest::newRow("version-1 account") << true;
}

// Two init runs race for one folder, and both have to succeed and print the same path; giving up
// on a lock or on a file the other has just made counts as failure. A single try may miss the
// moment when they collide, so there are twenty rounds, each in a new folder.
void TestCli::twoProcessesOnOneFolder()
{
    QFETCH(bool, version1);
    for (int round = 0; round < 20; ++round) {
        QTemporaryDir dir;
        const QString name = version1 ? QStringLiteral("Old") : QStringLiteral("Brackenfold");
        const QString account = dir.filePath(name + QStringLiteral(".db"));
        // The name Old makes sure that the account is found through the settings and not by the
        // default name. The settings leave out DatabaseDir, so the work folder has to serve as the
        // database folder.
        if (version1) {
            QVERIFY(writeFile(dir.filePath(QStringLiteral("settings.xml")),
                "<settings><DefaultDatabase>Old</DefaultDatabase></settings>"));
            createVersion1Account(account);
        }
        QProcess first;
        QProcess second;
        const QStringList args { QStringLiteral("--work-dir"), dir.path(), QStringLiteral("init") };
        // start() does not wait for the program to end, which is what lets the two runs overlap.
        first.start(QStringLiteral(QUILLMOOR_BIN), args);
        second.start(QStringLiteral(QUILLMOOR_BIN), args);
        QVERIFY(first.waitForFinished(60000));
        QVERIFY(second.waitForFinished(60000));
        for (QProcess *p : { &first, &second }) {
            const QByteArray err = p->readAllStandardError();
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0,
                qPrintable(QStringLiteral("round %1: exit %2 (%3): %4")
                               .arg(round)
                               .arg(p->exitCode())
                               .arg(p->exitStatus())
                               .arg(QString::fromUtf8(err))));
            QCOMPARE(QString::fromUtf8(p->readAllStandardOutput()).trimmed(), account);
        }
        // Exactly two entries, so no journal, lock or temporary file may remain. The extra
        // parentheses are needed because the preprocessor would take the comma inside the braces
        // for one between macro arguments.
        QCOMPARE(entriesOf(dir.path()), (QStringList { name + QStringLiteral(".db"), QStringLiteral("settings.xml") }));
        Database db(account);
        // Both rows end at version 2: a new account is created with it, and the old one has been
        // raised to it.
        QCOMPARE(
            db.select(QStringLiteral("select DBVersion from T100")).first().integer(QStringLiteral("DBVersion")), 2);
        if (version1) {
            QCOMPARE(db.select(QStringLiteral("select BankAccountNoPost from T104"))
                         .first()
                         .text(QStringLiteral("BankAccountNoPost")),
                QStringLiteral("C"));
        } else {
            // These counts show default rows that were inserted twice: if both processes had
            // filled the account, T200 could hold 76 rows instead of 38.
            QCOMPARE(rowsOf(account, QStringLiteral("T200")).size(), 38);
            QCOMPARE(rowsOf(account, QStringLiteral("T100")).size(), 1);
        }
    }
}

// The uneven gaps belong to the expected text. Cents other than zero have a gap before the slash,
// as in 50·/100, and zero cents have none, as in 00/100. Tidying them up here would make the exact
// comparison in words() fail.
void TestCli::words_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("expected");
    QTest::newRow("cents only") << "0.50" << blanks("50·/100");
    QTest::newRow("zero") << "0" << blanks("·00/100");
    QTest::newRow("thousands") << "1234.50" << blanks("One·Thousand·Two·Hundred··Thirty-Four··and·50·/100");
    // The last three digits are zero and add no words, but their gap stays: three dots before
    // "and" instead of the two after Thirty-Four above. The million row has two such groups and
    // still only three dots.
    QTest::newRow("zero group") << "21000.00" << blanks("Twenty-One·Thousand···and·00/100");
    QTest::newRow("million") << "1000000.00" << blanks("One·million···and·00/100");
    QTest::newRow("top")
        << "99999999.99"
        << blanks("Ninety-Nine·million·Nine·Hundred·Ninety-Nine·Thousand·Nine·Hundred··Ninety-Nine··and·99·/100");
    // The argument is read as a number and written with two decimals first,
    // rounded half up, as the print job writes a stored amount.
    QTest::newRow("exponent") << "15e-1" << blanks("One··and·50·/100");
    QTest::newRow("one decimal") << "1.1" << blanks("One··and·10·/100");
    QTest::newRow("whole number") << "7" << blanks("Seven··and·00/100");
    // 0.295 has no exact binary form, so formatting a double with two decimals could fall on
    // either side. The expected result follows the decimal digits: 0.30. The same goes for
    // 12345.675 below.
    QTest::newRow("third decimal rounds up") << "0.295" << blanks("30·/100");
    // 0.125 is exact in binary and therefore a true tie: half up gives 0.13, where rounding to the
    // even digit would give 0.12.
    QTest::newRow("exact half rounds up") << "0.125" << blanks("13·/100");
    QTest::newRow("tiny rounds to a cent") << "0.009" << blanks("01·/100");
    // Becomes 0.00 and reads like the zero row above. Zero is accepted, while -0.01 is refused in
    // wordsOutOfRange_data().
    QTest::newRow("tiny rounds to zero") << "0.004" << blanks("·00/100");
    QTest::newRow("half a cent in thousands")
        << "12345.675" << blanks("Twelve·Thousand·Three·Hundred··Forty-Five··and·68·/100");
}

void TestCli::words()
{
    QFETCH(QString, amount);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    // A German locale must not turn the period into a decimal comma.
    const Result r = quillmoor({ QStringLiteral("--work-dir"), dir.path(), QStringLiteral("words"), amount },
        { QStringLiteral("LC_ALL=de_DE.UTF-8"), QStringLiteral("LANG=de_DE.UTF-8") });
    QCOMPARE(r.code, 0);
    // Compared without trimming, because blanks at the start count: the text for zero begins with
    // one.
    QCOMPARE(QString::fromUtf8(r.out), expected + QLatin1Char('\n'));
    QCOMPARE(r.err, QByteArray());
}

void TestCli::wordsOutOfRange_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    QTest::newRow("above") << "100000000"
                           << "Out of range, must between 0.01 - 99999999.99";
    // Rounds half up to 100000000.00, so the range has to be checked after rounding. The largest
    // amount that passes is 99999999.99, the top row of words_data().
    QTest::newRow("above once rounded") << "99999999.995"
                                        << "Out of range, must between 0.01 - 99999999.99";
    // The leading minus must be read as part of the amount; taken for an option, it would give a
    // different message.
    QTest::newRow("negative") << "-3.00"
                              << "Out of range, must between 0.01 - 99999999.99";
    QTest::newRow("negative cent") << "-0.01"
                                   << "Out of range, must between 0.01 - 99999999.99";
}

void TestCli::wordsOutOfRange()
{
    QFETCH(QString, amount);
    QFETCH(QString, message);
    const Result r = quillmoor({ QStringLiteral("words"), amount });
    QVERIFY(r.code != 0);
    QCOMPARE(r.out, QByteArray());
    // Without trimmed() the closing line break would yield a second, empty entry.
    const QStringList lines = QString::fromUtf8(r.err).trimmed().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().endsWith(message), qPrintable(lines.first()));
}

// Common number parsers such as strtod() accept inf, nan and 0x10, and stop quietly at the letters
// of 12abc, so these rows call for a stricter check.
void TestCli::wordsRefusesWhatIsNotAnAmount_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("word") << QStringList { "words", "ten" };
    QTest::newRow("decimal comma") << QStringList { "words", "1,5" };
    QTest::newRow("trailing letters") << QStringList { "words", "12abc" };
    QTest::newRow("hexadecimal") << QStringList { "words", "0x10" };
    QTest::newRow("infinity") << QStringList { "words", "inf" };
    QTest::newRow("not a number") << QStringList { "words", "nan" };
    QTest::newRow("empty") << QStringList { "words", "" };
    // If the message quoted this argument as it stands, it would take two lines and fail the count
    // of line breaks.
    QTest::newRow("line break") << QStringList { "words", "1\n2" };
    QTest::newRow("two amounts") << QStringList { "words", "12", "34" };
}

void TestCli::wordsRefusesWhatIsNotAnAmount()
{
    QFETCH(QStringList, args);
    const Result r = quillmoor(args);
    QCOMPARE(r.code, 2);
    QCOMPARE(r.out, QByteArray());
    QVERIFY2(r.err.startsWith("quillmoor: "), r.err.constData());
    QVERIFY2(r.err.endsWith('\n') && r.err.count('\n') == 1, r.err.constData());
    // The message has to include a sample call that shows the accepted form.
    QVERIFY2(r.err.contains("words 123.45"), r.err.constData());
}

// A row should hold a single mistake and be valid otherwise; with two, it could pass even when the
// check it is named after no longer works.
void TestCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("unknown command") << QStringList { "frobnicate" };
    QTest::newRow("words without amount") << QStringList { "words" };
    QTest::newRow("work-dir without folder") << QStringList { "init", "--work-dir" };
    QTest::newRow("unknown option") << QStringList { "init", "--colour" };
    QTest::newRow("words with two amounts") << QStringList { "words", "12", "34" };
    QTest::newRow("alignment with a stray argument") << QStringList { "alignment", "stray", "--pdf", "%DIR%/f.pdf" };
    QTest::newRow("print with a stray argument")
        << QStringList { "print", "--ids", "1", "stray", "--pdf", "%DIR%/f.pdf" };
    // Mixes both spellings of the option, so a repetition has to be noticed across them.
    QTest::newRow("second --pdf") << QStringList { "alignment", "--pdf", "first.pdf", "--pdf=second.pdf" };
    QTest::newRow("second --ids") << QStringList { "print", "--ids", "1", "--ids", "2", "--pdf", "x.pdf" };
    QTest::newRow("print to a file and a printer")
        << QStringList { "print", "--ids", "1", "--pdf", "x.pdf", "--printer", "Office" };
    QTest::newRow("print nowhere") << QStringList { "print", "--ids", "1" };
    QTest::newRow("print to an empty printer name") << QStringList { "print", "--ids", "1", "--printer=" };
    QTest::newRow("copies of a file") << QStringList { "print", "--ids", "1", "--pdf", "x.pdf", "--copies", "2" };
    QTest::newRow("no copies") << QStringList { "print", "--ids", "1", "--printer", "Office", "--copies", "0" };
    QTest::newRow("copies in words") << QStringList { "print", "--ids", "1", "--printer", "Office", "--copies", "two" };
    QTest::newRow("alignment to a file and a printer")
        << QStringList { "alignment", "--pdf", "x.pdf", "--printer", "Office" };
    QTest::newRow("report to a file and a printer") << QStringList { "report", "--from", "06/01/2013", "--to",
        "06/30/2013", "--pdf", "x.pdf", "--printer", "Office" };
    QTest::newRow("printers with an argument") << QStringList { "printers", "Office" };
    QTest::newRow("calibrate no printer") << QStringList { "calibrate", "--right", "0.1" };
    QTest::newRow("calibrate two printers") << QStringList { "calibrate", "Office", "Desk", "--right", "0.1" };
    // Refused, not rounded, unlike the amount 0.125 that the words command turns into 13 cents.
    QTest::newRow("calibrate three decimals") << QStringList { "calibrate", "Office", "--right", "0.125" };
    QTest::newRow("calibrate past ten inches") << QStringList { "calibrate", "Office", "--down", "-10.5" };
    QTest::newRow("calibrate with a comma") << QStringList { "calibrate", "Office", "--down", "0,1" };
    QTest::newRow("calibrate and remove") << QStringList { "calibrate", "Office", "--remove", "--right", "0.1" };
}

// Uses QProcess directly because quillmoor() has no parameter for the current folder.
void TestCli::usageErrors()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    args.replaceInStrings(QStringLiteral("%DIR%"), dir.path());
    // Nothing may be written, not even the settings of a work folder, nor a
    // file named relative to the current folder.
    QProcess p;
    p.setWorkingDirectory(dir.path());
    // The work folder goes in front, because a row such as init --work-dir has to end with the
    // option that lacks its value.
    p.start(QStringLiteral(QUILLMOOR_BIN), QStringList { QStringLiteral("--work-dir"), dir.path() } + args);
    QVERIFY(p.waitForFinished());
    QCOMPARE(p.exitCode(), 2);
    QCOMPARE(p.readAllStandardOutput(), QByteArray());
    const QByteArray err = p.readAllStandardError();
    QVERIFY2(err.startsWith("quillmoor: ") && err.count('\n') == 1 && err.endsWith('\n'), err.constData());
    QVERIFY(QDir(dir.path()).isEmpty());
}

// Creates a QCoreApplication, so the tests need no display. The moc file has to be included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
