/*
 * Checks the print shifts kept for each printer queue, from the text a shift is written in to the
 * file that stores it. Shifts are whole hundredths of an inch from -1000 to 1000, and parseInches
 * and inchesText turn them from and into text. The profiles live in printers.xml in the work
 * folder, so tests that touch them create a TempWorkDir first. The later tests hold the store to
 * one rule: a file it cannot read, a value out of range or a failed write must leave what is on
 * disk as it was.
 */
#include "core/errors.h"
#include "store/printerprofiles.h"
#include "testsupport.h"

#include <QtTest>

using namespace TestSupport;

class TestPrinterProfiles : public QObject
{
    Q_OBJECT
private slots:
    void parseInches_data();
    void parseInches();
    void inchesText_data();
    void inchesText();
    void setFindRemove();
    void keptInTheWorkFolder();
    void damagedFileIsRefused_data();
    void damagedFileIsRefused();
    void outOfRangeIsNotSaved();
    void failedWriteKeepsTheOlderFile();
};

void TestPrinterProfiles::parseInches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hundredths"); // -99999: refused
    // The marker lies far outside -1000 to 1000, so it cannot be mistaken for a real result.
    // parseInches() below compares with the same number.
    const int no = -99999;
    QTest::newRow("plain") << "0.05" << 5;
    QTest::newRow("negative") << "-0.05" << -5;
    QTest::newRow("plus sign") << "+1.25" << 125;
    // A single decimal means tenths, so .1 is 10 hundredths and not 1.
    QTest::newRow("no leading zero") << "-.1" << -10;
    QTest::newRow("whole inches") << "2" << 200;
    QTest::newRow("one decimal") << "0.3" << 30;
    QTest::newRow("blanks around") << " 0.10 " << 10;
    // The limit itself is allowed; the next row, one hundredth further, is not.
    QTest::newRow("the limit") << "-10.00" << -1000;
    QTest::newRow("past the limit") << "10.01" << no;
    // Refused and not rounded, since 0.125 lies between 12 and 13 hundredths.
    QTest::newRow("three decimals") << "0.125" << no;
    QTest::newRow("comma") << "0,05" << no;
    QTest::newRow("empty") << "" << no;
    QTest::newRow("sign only") << "-" << no;
    QTest::newRow("point only") << "." << no;
    QTest::newRow("exponent") << "1e-2" << no;
    QTest::newRow("not a number") << "nan" << no;
    // Twenty digits do not fit in 64 bits; the text must be refused and not wrap round to some
    // number in range.
    QTest::newRow("huge") << "99999999999999999999" << no;
}

void TestPrinterProfiles::parseInches()
{
    QFETCH(QString, text);
    QFETCH(int, hundredths);
    const std::optional<int> v = PrinterProfiles::parseInches(text);
    // A refusal is an empty optional, which keeps it apart from a valid shift of 0.
    if (hundredths == -99999)
        QVERIFY2(!v, qPrintable(QString::number(v.value_or(0))));
    else
        QCOMPARE(v, std::optional<int>(hundredths));
}

void TestPrinterProfiles::inchesText_data()
{
    QTest::addColumn<int>("hundredths");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << "0.00";
    // Integer division gives -5 / 100 = 0, which has no sign, so the minus must be written
    // separately.
    QTest::newRow("small negative") << -5 << "-0.05";
    QTest::newRow("inches and hundredths") << 125 << "1.25";
    QTest::newRow("negative whole") << -1000 << "-10.00";
}

void TestPrinterProfiles::inchesText()
{
    QFETCH(int, hundredths);
    QFETCH(QString, text);
    QCOMPARE(PrinterProfiles::inchesText(hundredths), text);
    // Reading the text back must give the same number, so a shift does not drift when it is saved
    // and loaded again.
    QCOMPARE(PrinterProfiles::parseInches(text), std::optional<int>(hundredths));
}

void TestPrinterProfiles::setFindRemove()
{
    TempWorkDir work;
    // With no file yet, the list is empty and a search finds nothing; neither counts as an error.
    QVERIFY(PrinterProfiles::list().isEmpty());
    QVERIFY(!PrinterProfiles::find(QStringLiteral("Office")));

    PrinterProfiles::set({ QStringLiteral("Office"), 5, -2 });
    PrinterProfiles::set({ QStringLiteral("Back room"), -30, 0 });
    // Replacing one keeps the other, and its place.
    PrinterProfiles::set({ QStringLiteral("Office"), 7, 1 });
    const QList<PrinterProfile> all = PrinterProfiles::list();
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.at(0).queue, QStringLiteral("Office"));
    QCOMPARE(all.at(0).rightHundredths, 7);
    QCOMPARE(all.at(0).downHundredths, 1);
    QCOMPARE(all.at(1).queue, QStringLiteral("Back room"));
    // right() gives inches: -30 hundredths are -0.3.
    QCOMPARE(all.at(1).right(), -0.3);

    QVERIFY(PrinterProfiles::remove(QStringLiteral("Office")));
    // The second removal finds nothing and says so with false instead of throwing.
    QVERIFY(!PrinterProfiles::remove(QStringLiteral("Office")));
    QVERIFY(!PrinterProfiles::find(QStringLiteral("Office")));
    QVERIFY(PrinterProfiles::find(QStringLiteral("Back room")));
}

void TestPrinterProfiles::keptInTheWorkFolder()
{
    TempWorkDir work;
    // Names with quotes and markup survive the file.
    const QString odd = QStringLiteral("Desk \"2\" <A&B>");
    PrinterProfiles::set({ odd, -125, 40 });
    QCOMPARE(PrinterProfiles::path(), work.file(QStringLiteral("printers.xml")));
    const QByteArray bytes = readFile(work.file(QStringLiteral("printers.xml")));
    // The file holds inches with two decimals, so -125 is written as -1.25 and 40 as 0.40.
    QVERIFY2(bytes.contains("right=\"-1.25\" down=\"0.40\""), bytes.constData());
    const std::optional<PrinterProfile> p = PrinterProfiles::find(odd);
    QVERIFY(p);
    QCOMPARE(p->rightHundredths, -125);
    QCOMPARE(p->downHundredths, 40);
    // Nothing aside is left behind.
    QCOMPARE(entriesOf(work.path()), QStringList { QStringLiteral("printers.xml") });
}

void TestPrinterProfiles::damagedFileIsRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("not XML") << QByteArray("printers") << "are damaged";
    // This is well-formed XML, so only a check of the root's name can refuse it.
    QTest::newRow("other root") << QByteArray("<settings/>") << "the root element is not <printers>";
    QTest::newRow("shift not a number") << QByteArray(
        "<printers><printer queue=\"Office\" right=\"x\" down=\"0\"/></printers>")
                                        << "the shift of Office is no number of inches from -10.00 to 10.00";
    // The value parses as a double but is far beyond an int, so it must be refused before any
    // conversion to hundredths.
    QTest::newRow("shift out of range") << QByteArray(
        "<printers><printer queue=\"Office\" right=\"0\" down=\"1e300\"/></printers>")
                                        << "the shift of Office";
    QTest::newRow("no queue") << QByteArray("<printers><printer right=\"0\" down=\"0\"/></printers>")
                              << "a printer without a queue name";
    // The printer entry is complete and only the closing root tag is missing. The entry must not
    // be used all the same.
    QTest::newRow("cut short") << QByteArray("<printers><printer queue=\"Office\" right=\"0\" down=\"0\"/>")
                               << "are damaged";
}

void TestPrinterProfiles::damagedFileIsRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    TempWorkDir work;
    QVERIFY(writeFile(work.file(QStringLiteral("printers.xml")), content));
    // A try block is used because the message is checked too. Should find() return normally, QFAIL
    // ends the test.
    try {
        PrinterProfiles::find(QStringLiteral("Office"));
        QFAIL("no error");
    } catch (const SettingsError &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
    // Nor is it overwritten by a change.
    QVERIFY_THROWS_EXCEPTION(SettingsError, PrinterProfiles::set({ QStringLiteral("Office"), 1, 1 }));
    QCOMPARE(readFile(work.file(QStringLiteral("printers.xml"))), content);
}

void TestPrinterProfiles::outOfRangeIsNotSaved()
{
    TempWorkDir work;
    // 1001 hundredths are 10.01 inches, one step past the limit. RangeError tells a bad argument
    // from a bad file, which gives SettingsError.
    QVERIFY_THROWS_EXCEPTION(RangeError, PrinterProfiles::set({ QStringLiteral("Office"), 1001, 0 }));
    QVERIFY_THROWS_EXCEPTION(RangeError, PrinterProfiles::set({ QStringLiteral("Office"), 0, -1001 }));
    // The reader refuses a printer without a queue name, so one must not get into the file either.
    QVERIFY_THROWS_EXCEPTION(RangeError, PrinterProfiles::set({ QString(), 0, 0 }));
    // The values are refused before anything is written, so not even an empty file appears.
    QVERIFY(!QFile::exists(work.file(QStringLiteral("printers.xml"))));
}

void TestPrinterProfiles::failedWriteKeepsTheOlderFile()
{
    TempWorkDir work;
    PrinterProfiles::set({ QStringLiteral("Office"), 5, 5 });
    const QByteArray older = readFile(work.file(QStringLiteral("printers.xml")));
    {
        // As on a full disk: the new file cannot grow past a few bytes.
        FileSizeLimit limit(16);
        // Without a working limit the write would succeed and the test would fail for the wrong
        // reason. The 16 bytes cannot hold even the opening and closing printers tags, which take
        // 21.
        QVERIFY(limit.ready());
        QVERIFY_THROWS_EXCEPTION(SettingsError, PrinterProfiles::set({ QStringLiteral("Back room"), 1, 1 }));
    }
    QCOMPARE(readFile(work.file(QStringLiteral("printers.xml"))), older);
    // The half-written new file must be gone as well, leaving only the older one.
    QCOMPARE(entriesOf(work.path()), QStringList { QStringLiteral("printers.xml") });
}

QTEST_GUILESS_MAIN(TestPrinterProfiles)
#include "tst_printerprofiles.moc"
