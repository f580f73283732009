/*
 * Checks settings.xml in the work folder, and with it the folder settings and the number and date
 * formats. TempWorkDir gives each test that uses the file a folder of its own. SettingsFile
 * creates and locates the file, while WriteXMLDate and ReadXMLDate of TDataModule1 set and get the
 * text of one named element. The last two tests change state of the whole process, an environment
 * variable and the default locale, and put it back before they compare anything.
 */
#include "core/errors.h"
#include "core/formats.h"
#include "store/datamodule.h"
#include "store/settingsfile.h"
#include "testsupport.h"

#include <QDomDocument>
#include <QFile>
#include <QLocale>
#include <QtTest>

using namespace TestSupport;

class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void createdOnceWithThreeElements();
    void writeAppendsThenReplaces();
    void writeKeepsUnknownElements();
    void readMissingAndEmptyElements();
    void malformedFileIsReportedAndKept();
    void databaseDirFallsBackToWorkDir_data();
    void databaseDirFallsBackToWorkDir();
    void workDirFromEnvironment();
    void formatsIgnoreSystemLocale();
};

void TestSettings::createdOnceWithThreeElements()
{
    TempWorkDir work;
    // True means the file was created by this call; the second call further down returns false
    // because it exists.
    QVERIFY(SettingsFile::createIfMissing());
    const QString path = work.file(QStringLiteral("settings.xml"));
    QCOMPARE(SettingsFile::path(), path);

    QDomDocument doc;
    QVERIFY(doc.setContent(readFile(path)));
    const QDomElement root = doc.documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("settings"));
    QStringList names;
    // Collects the elements in the order of the file, so the comparison fixes their order as well
    // as their values.
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName() + QLatin1Char('=') + e.text();
    const QStringList expected = { QStringLiteral("ExecutableDir=") + work.path(),
        QStringLiteral("DatabaseDir=") + work.path(), QStringLiteral("DefaultDatabase=Brackenfold") };
    QCOMPARE(names, expected);

    // An existing file is never rewritten, even when it differs from the defaults.
    TDataModule1::WriteXMLDate(QStringLiteral("DefaultDatabase"), QStringLiteral("Other"));
    const QByteArray before = readFile(path);
    QVERIFY(!SettingsFile::createIfMissing());
    QCOMPARE(readFile(path), before);
}

void TestSettings::writeAppendsThenReplaces()
{
    TempWorkDir work;
    SettingsFile::createIfMissing();
    TDataModule1::WriteXMLDate(QStringLiteral("LastBackup"), QStringLiteral("first"));
    TDataModule1::WriteXMLDate(QStringLiteral("LastBackup"), QStringLiteral("second"));
    QCOMPARE(TDataModule1::ReadXMLDate(QStringLiteral("LastBackup")), QStringLiteral("second"));

    QDomDocument doc;
    QVERIFY(doc.setContent(readFile(SettingsFile::path())));
    // The second write must change the element the first one added, which stays the last child; a
    // second element of the same name would leave two values to choose from.
    QCOMPARE(doc.elementsByTagName(QStringLiteral("LastBackup")).count(), 1);
    QCOMPARE(doc.documentElement().lastChildElement().tagName(), QStringLiteral("LastBackup"));
}

void TestSettings::writeKeepsUnknownElements()
{
    TempWorkDir work;
    // Window holds a nested element and Note the two UTF-8 bytes of an accented letter. A write
    // rewrites the file around them, so both must survive a change to another element.
    QVERIFY(writeFile(SettingsFile::path(),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<settings><Window><Width>800</Width></Window>"
        "<DefaultDatabase>Ledger</DefaultDatabase><Note>caf\xc3\xa9</Note></settings>"));
    TDataModule1::WriteXMLDate(QStringLiteral("DefaultDatabase"), QStringLiteral("Brackenfold"));
    QCOMPARE(TDataModule1::ReadXMLDate(QStringLiteral("DefaultDatabase")), QStringLiteral("Brackenfold"));
    // Reading an element that has children gives the text inside them, here the 800 of Width.
    QCOMPARE(TDataModule1::ReadXMLDate(QStringLiteral("Window")), QStringLiteral("800"));
    QCOMPARE(TDataModule1::ReadXMLDate(QStringLiteral("Note")), QStringLiteral("caf\u00e9"));
}

// A missing element, a self-closed one and an empty pair of tags all read as empty text, so a
// caller cannot tell them apart.
void TestSettings::readMissingAndEmptyElements()
{
    TempWorkDir work;
    QVERIFY(writeFile(SettingsFile::path(), "<settings><DatabaseDir/><DefaultDatabase></DefaultDatabase></settings>"));
    QCOMPARE(TDataModule1::ReadXMLDate(QStringLiteral("Nothing")), QString());
    QCOMPARE(TDataModule1::ReadXMLDate(QStringLiteral("DatabaseDir")), QString());
    QCOMPARE(TDataModule1::ReadXMLDate(QStringLiteral("DefaultDatabase")), QString());
}

void TestSettings::malformedFileIsReportedAndKept()
{
    TempWorkDir work;
    // DatabaseDir is closed by a Database tag, which makes the XML malformed on its first and only
    // line.
    const QByteArray broken = "<settings><DatabaseDir>/data</Database></settings>";
    QVERIFY(writeFile(SettingsFile::path(), broken));
    try {
        TDataModule1::WriteXMLDate(QStringLiteral("DefaultDatabase"), QStringLiteral("X"));
        QFAIL("a malformed settings file was accepted");
    } catch (const SettingsError &e) {
        // The message has to name the file and the line, so a user can find and mend the place by
        // hand.
        QVERIFY2(e.message().contains(SettingsFile::path()), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("line 1")), qPrintable(e.message()));
    }
    QVERIFY_THROWS_EXCEPTION(SettingsError, TDataModule1::ReadXMLDate(QStringLiteral("DatabaseDir")));
    // The refused write must leave the bytes alone, since saving over them would lose what can
    // still be read by eye.
    QCOMPARE(readFile(SettingsFile::path()), broken);
}

void TestSettings::databaseDirFallsBackToWorkDir_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("isWorkDir");
    // Blanks count as no folder, just like an empty value.
    QTest::newRow("blanks") << QStringLiteral("   ") << true;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("folder") << QStringLiteral("/srv/accounts") << false;
}

void TestSettings::databaseDirFallsBackToWorkDir()
{
    QFETCH(QString, stored);
    QFETCH(bool, isWorkDir);
    TempWorkDir work;
    SettingsFile::createIfMissing();
    TDataModule1::WriteXMLDate(QStringLiteral("DatabaseDir"), stored);
    // Built after the setting is written, so it makes no difference whether the module reads it on
    // creation or later.
    TDataModule1 dm;
    QCOMPARE(dm.GetDBDir(), isWorkDir ? work.path() : stored);
    // The file name is the folder, a slash, the account name and .db, as in
    // /srv/accounts/Brackenfold.db.
    QCOMPARE(dm.accountFile(QStringLiteral("Brackenfold")),
        (isWorkDir ? work.path() : stored) + QStringLiteral("/Brackenfold.db"));
}

void TestSettings::workDirFromEnvironment()
{
    QTemporaryDir dir;
    // Neither made nor here exists yet, so workDir() has to create two levels.
    const QString sub = dir.filePath(QStringLiteral("made/here"));
    qputenv("QUILLMOOR_WORK_DIR", sub.toLocal8Bit());
    const QString got = SettingsFile::workDir();
    // Cleared before the checks, because a failed QCOMPARE leaves the function and the variable
    // would then steer the tests that follow.
    qunsetenv("QUILLMOOR_WORK_DIR");
    QCOMPARE(got, sub);
    QVERIFY(QFileInfo(sub).isDir());
}

void TestSettings::formatsIgnoreSystemLocale()
{
    // A default-built QLocale is a copy of the current default, which is what has to be restored.
    const QLocale saved;
    // German puts the day first and uses a comma for decimals, so any use of the default locale
    // would show in the results.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString date = Formats::shortDate(QDate(2013, 6, 7));
    const QString amount = Formats::amount(1234.5);
    const QString time = Formats::time(QTime(14, 5, 9));
    const QDate parsed = Formats::parseShortDate(QStringLiteral("12/31/2013"));
    // All results are taken before this line and compared after it, so a failure cannot leave the
    // German locale in force.
    QLocale::setDefault(saved);
    QCOMPARE(date, QStringLiteral("06/07/2013"));
    QCOMPARE(amount, QStringLiteral("1234.50"));
    QCOMPARE(time, QStringLiteral("14:05:09"));
    QCOMPARE(parsed, QDate(2013, 12, 31));
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
