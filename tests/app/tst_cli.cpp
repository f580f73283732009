#include "expectedschema.h"
#include "store/database.h"
#include "testsupport.h"

#include <QFile>
#include <QtTest>

using namespace TestSupport;

namespace {
struct Result
{
    int code = -1;
    QByteArray out;
    QByteArray err;
};

Result quillmoor(const QStringList &args, const QStringList &env = {})
{
    Result r;
    r.code = runProgram(QStringLiteral(QUILLMOOR_BIN), args, &r.out, &r.err, env);
    return r;
}
} // namespace

class TestCli : public QObject
{
    Q_OBJECT
private slots:
    void initCreatesSettingsAndAccount();
    void initTwiceChangesNothing();
    void initFromEnvironment();
    void initErrors_data();
    void initErrors();
    void words_data();
    void words();
    void wordsOutOfRange_data();
    void wordsOutOfRange();
    void usageErrors_data();
    void usageErrors();
};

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
    QCOMPARE(runProgram(QStringLiteral("sqlite3"), { account, QStringLiteral(".schema") }, &schema), 0);
    QStringList expected;
    for (const auto &t : expectedAccountTables())
        expected << t.second + QLatin1Char(';');
    QCOMPARE(QString::fromUtf8(schema).trimmed().split(QLatin1Char('\n')), expected);
    QCOMPARE(rowsOf(account, QStringLiteral("T200")).size(), 38);
    QCOMPARE(rowsOf(account, QStringLiteral("T100")).size(), 1);
}

void TestCli::initTwiceChangesNothing()
{
    QTemporaryDir dir;
    QCOMPARE(quillmoor({ QStringLiteral("init"), QStringLiteral("--work-dir"), dir.path() }).code, 0);
    const QString settings = dir.filePath(QStringLiteral("settings.xml"));
    const QString account = dir.filePath(QStringLiteral("Brackenfold.db"));
    insertDraft(account, 1);
    const QByteArray settingsBefore = readFile(settings);
    const QByteArray accountBefore = readFile(account);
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
}

void TestCli::initErrors()
{
    QFETCH(QByteArray, settings);
    QFETCH(int, accountKind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString settingsFile = dir.filePath(QStringLiteral("settings.xml"));
    const QString account = dir.filePath(QStringLiteral("Brackenfold.db"));
    if (!settings.isEmpty())
        QVERIFY(writeFile(settingsFile, settings.replace("%DIR%", dir.path().toUtf8())));
    if (accountKind == 1)
        QVERIFY(writeFile(account, QByteArray("plain text, no database here\n").repeated(100)));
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
    QVERIFY2(err.contains(message.replace(QStringLiteral("%DIR%"), dir.path())), qPrintable(err));
    QVERIFY2(!err.contains(QStringLiteral("QSql")) && !err.contains(QStringLiteral("QObject")), qPrintable(err));
    if (!settings.isEmpty())
        QCOMPARE(readFile(settingsFile), settingsBefore);
    QCOMPARE(readFile(account), accountBefore);
}

void TestCli::words_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("expected");
    QTest::newRow("cents only") << "0.50" << blanks("50·/100");
    QTest::newRow("zero") << "0" << blanks("·00/100");
    QTest::newRow("thousands") << "1234.50" << blanks("One·Thousand·Two·Hundred··Thirty-Four··and·50·/100");
    QTest::newRow("zero group") << "21000.00" << blanks("Twenty-One·Thousand···and·00/100");
    QTest::newRow("million") << "1000000.00" << blanks("One·million···and·00/100");
    QTest::newRow("top")
        << "99999999.99"
        << blanks("Ninety-Nine·million·Nine·Hundred·Ninety-Nine·Thousand·Nine·Hundred··Ninety-Nine··and·99·/100");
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
    QCOMPARE(QString::fromUtf8(r.out), expected + QLatin1Char('\n'));
    QCOMPARE(r.err, QByteArray());
}

void TestCli::wordsOutOfRange_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    QTest::newRow("below") << "0.009"
                           << "Out of range, must between 0.01 - 99999999.99";
    QTest::newRow("above") << "100000000"
                           << "Out of range, must between 0.01 - 99999999.99";
    QTest::newRow("negative") << "-3.00"
                              << "Out of range, must between 0.01 - 99999999.99";
    QTest::newRow("not a number") << "ten"
                                  << "'ten' is not a valid floating point value";
}

void TestCli::wordsOutOfRange()
{
    QFETCH(QString, amount);
    QFETCH(QString, message);
    const Result r = quillmoor({ QStringLiteral("words"), amount });
    QVERIFY(r.code != 0);
    QCOMPARE(r.out, QByteArray());
    const QStringList lines = QString::fromUtf8(r.err).trimmed().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().endsWith(message), qPrintable(lines.first()));
}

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
}

void TestCli::usageErrors()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    args.replaceInStrings(QStringLiteral("%DIR%"), dir.path());
    // Nothing may be written, not even the settings of a work folder.
    const Result r = quillmoor(QStringList { QStringLiteral("--work-dir"), dir.path() } + args);
    QCOMPARE(r.code, 2);
    QCOMPARE(r.out, QByteArray());
    QVERIFY(r.err.startsWith("quillmoor: "));
    QVERIFY(QDir(dir.path()).isEmpty());
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
