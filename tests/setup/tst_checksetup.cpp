/*
 * Exercises the check setup functions without a window: the MICR preview text, the limits on what
 * may be saved, and the update or insert of the T100 row. Each run of a test, and so each data
 * row, starts from a new work folder with a default account file, which lets a test delete or
 * rewrite T100 without disturbing the next. Saves are judged by what is read back from the file,
 * partly as raw column texts, so the stored form counts as well as the value.
 */
#include "../support/testsupport.h"
#include "core/errors.h"
#include "setup/checksetup.h"
#include "store/database.h"
#include "store/datamodule.h"
#include "store/settingsfile.h"

#include <QtTest>

using namespace TestSupport;

class TestCheckSetup : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void micrPreview_data();
    void micrPreview();
    void limitsAreChecked_data();
    void limitsAreChecked();
    void updateWritesTheWindowsColumns();
    void insertWhenThereIsNoRow();
    void updateChangesTheFirstRowOnly();

private:
    // Declared before m_dm, so that even without cleanup() the module would be destroyed before
    // the folder its account file lies in.
    std::unique_ptr<TempWorkDir> m_work;
    std::unique_ptr<TDataModule1> m_dm;
    QString file() const { return m_dm->currentFile(); }
    // Opens the file anew and takes the first row, so it shows what was stored. It is for tests
    // that leave a row in T100.
    QString column(const QString &name)
    {
        return Database(file()).select(QStringLiteral("select * from T100")).first().text(name);
    }
};

// Runs before every data row as well as every plain test. currentFile() is asked for only after
// DataModuleCreate(), which is why file() is of use in the tests but not here.
void TestCheckSetup::init()
{
    m_work = std::make_unique<TempWorkDir>();
    SettingsFile::createIfMissing();
    m_dm = std::make_unique<TDataModule1>();
    m_dm->DataModuleCreate();
}

// The module goes first, because the account file it works on lies in the folder that is removed
// next.
void TestCheckSetup::cleanup()
{
    m_dm.reset();
    m_work.reset();
}

void TestCheckSetup::micrPreview_data()
{
    QTest::addColumn<QString>("checkNo");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("postfix");
    QTest::addColumn<QString>("expected");
    // "1000" is padded on the left to nine digits and set between two C, giving C000001000C. After
    // the space come the sample digits between two A, then prefix, sample digits and postfix; here
    // the prefix is empty and the postfix is C.
    QTest::newRow("default account") << "1000"
                                     << ""
                                     << "C"
                                     << "C000001000C A123456789A123456789C";
    QTest::newRow("empty check number is padded") << ""
                                                  << ""
                                                  << ""
                                                  << "C000000000C A123456789A123456789";
    // The prefix goes between the second A and the sample digits, the postfix after them: A + D12
    // + 123456789 + CC.
    QTest::newRow("prefix and postfix around the sample digits") << "42"
                                                                 << "D12"
                                                                 << "CC"
                                                                 << "C000000042C A123456789AD12123456789CC";
}

void TestCheckSetup::micrPreview()
{
    QFETCH(QString, checkNo);
    QFETCH(QString, prefix);
    QFETCH(QString, postfix);
    QFETCH(QString, expected);
    QCOMPARE(CheckSetup::micrPreview(checkNo, prefix, postfix), expected);
}

// The limits are ten characters for the prefix, three for the postfix and 0 to 100 for an offset,
// both ends included. Each refused row breaks one limit only, so a failure points at the check
// concerned.
void TestCheckSetup::limitsAreChecked_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("postfix");
    QTest::addColumn<double>("offset");
    QTest::addColumn<bool>("valid");
    QTest::newRow("at the limits") << "0123456789"
                                   << "CCC" << 100.0 << true;
    QTest::newRow("prefix too long") << "0123456789A"
                                     << "" << 0.0 << false;
    QTest::newRow("postfix too long") << ""
                                      << "CCCC" << 0.0 << false;
    QTest::newRow("offset past 100") << ""
                                     << "" << 100.01 << false;
    QTest::newRow("negative offset") << ""
                                     << "" << -0.01 << false;
    // NaN compares false with every number, so a check that only asks for "below 0" or "above 100"
    // would let it through.
    QTest::newRow("offset not a number") << ""
                                         << "" << qQNaN() << false;
}

void TestCheckSetup::limitsAreChecked()
{
    QFETCH(QString, prefix);
    QFETCH(QString, postfix);
    QFETCH(double, offset);
    QFETCH(bool, valid);
    AccountSettings v = CheckSetup::emptyValues();
    v.bankAccountNoPre = prefix;
    v.bankAccountNoPost = postfix;
    v.offsetDown = offset;
    // Taken before the save, to show below that a refused save leaves every row of the table as it
    // was.
    const QStringList before = rowsOf(file(), QStringLiteral("T100"));
    if (valid) {
        QCOMPARE(CheckSetup::save(file(), v), SetupWrite::Updated);
        QCOMPARE(column(QStringLiteral("BankAccountNoPre")), prefix);
    } else {
        QVERIFY_THROWS_EXCEPTION(RangeError, CheckSetup::save(file(), v));
        QCOMPARE(rowsOf(file(), QStringLiteral("T100")), before);
    }
}

void TestCheckSetup::updateWritesTheWindowsColumns()
{
    AccountSettings v;
    v.bankAccountNoPre = QStringLiteral("D");
    // The apostrophes here and below would end an SQL text too early if values were pasted into
    // the statement instead of being bound or escaped.
    v.bankAccountNoPost = QStringLiteral("C'");
    // The check number is kept as text, so a letter in it must survive the round trip.
    v.currentCheckNo = QStringLiteral("12A");
    v.signature = QStringLiteral("/pics/O'Neil sign.png");
    v.logo = QStringLiteral("logo.png");
    v.payableTo = QStringLiteral("O'Neil & Sons");
    v.payeeName = QStringLiteral("Mary O'Neil");
    v.payeeAddr1 = QStringLiteral("1 Quarry's End");
    v.payeeAddr2 = QStringLiteral("Brackenfold");
    v.payeeAddr3 = QString();
    v.offsetLeft = 0.5;
    v.offsetRight = 1.25;
    v.offsetUp = 0.01;
    v.offsetDown = 99.99;
    v.exField1 = QStringLiteral("Bottom");
    v.blankBankStock = false;
    QCOMPARE(CheckSetup::save(file(), v), SetupWrite::Updated);

    const std::optional<AccountSettings> back = readAccountSettings(file());
    // Has to come before the uses of back, which may hold no settings.
    QVERIFY(back);
    QCOMPARE(back->bankAccountNoPost, v.bankAccountNoPost);
    QCOMPARE(back->currentCheckNo, v.currentCheckNo);
    QCOMPARE(back->signature, v.signature);
    QCOMPARE(back->payableTo, v.payableTo);
    QCOMPARE(back->payeeName, v.payeeName);
    QCOMPARE(back->payeeAddr1, v.payeeAddr1);
    QCOMPARE(back->offsetRight, 1.25);
    QCOMPARE(back->offsetDown, 99.99);
    QCOMPARE(back->exField1, QStringLiteral("Bottom"));
    QCOMPARE(column(QStringLiteral("BlankBankStock")), QStringLiteral("0"));
    // Offsets are numbers with a point, not texts of the system's language.
    QCOMPARE(column(QStringLiteral("OffsetLeft")), QStringLiteral("0.5"));
    // What the window does not show stays.
    QCOMPARE(column(QStringLiteral("BankName")), QStringLiteral("My Bank"));
    QCOMPARE(column(QStringLiteral("nodisplaymicr")), QStringLiteral("Y"));
}

// With no row to update, save() inserts one. Check number, payee name and blank stock come from
// the values passed in, while the position and the left offset start from fixed values.
void TestCheckSetup::insertWhenThereIsNoRow()
{
    Database(file()).exec(QStringLiteral("delete from T100"));
    AccountSettings v = CheckSetup::emptyValues();
    v.currentCheckNo = QStringLiteral("5000");
    v.payeeName = QStringLiteral("O'Neil");
    v.offsetLeft = 2;
    v.exField1 = QStringLiteral("3-per-page");
    v.blankBankStock = true;
    QCOMPARE(CheckSetup::save(file(), v), SetupWrite::Inserted);
    const Rows rows = Database(file()).select(QStringLiteral("select * from T100"));
    QCOMPARE(rows.size(), 1);
    const Row &r = rows.first();
    QCOMPARE(r.text(QStringLiteral("ID")), QStringLiteral("1"));
    QCOMPARE(r.text(QStringLiteral("CheckWidth")), QStringLiteral("8.5"));
    QCOMPARE(r.text(QStringLiteral("CheckHeight")), QStringLiteral("3.5"));
    // "3-per-page" was passed in, yet a new row starts at "Top".
    QCOMPARE(r.text(QStringLiteral("ExField1")), QStringLiteral("Top"));
    QCOMPARE(r.text(QStringLiteral("BlankBankStock")), QStringLiteral("1"));
    QCOMPARE(r.text(QStringLiteral("CurrentCheckNo")), QStringLiteral("5000"));
    QCOMPARE(r.text(QStringLiteral("PayeeName")), QStringLiteral("O'Neil"));
    QCOMPARE(r.text(QStringLiteral("BankName")), QString());
    // QCOMPARE above treats a null and an empty QString as equal, so the raw value is asked as
    // well: the column must hold an empty text, not NULL.
    QVERIFY(r.value(QStringLiteral("BankName")).isValid() && !r.value(QStringLiteral("BankName")).isNull());
    // A new row takes none of the window's offsets.
    QCOMPARE(r.number(QStringLiteral("OffsetLeft")), 0.0);
    // The row belongs to a file of the current layout, which therefore opens again.
    QCOMPARE(r.text(QStringLiteral("DBVersion")), QStringLiteral("2"));
    // Taken before a second module opens the file, so that the comparison shows that opening
    // changed nothing in the layout.
    const QStringList schema = schemaOf(file());
    TDataModule1 again;
    QVERIFY(again.ChangAccounts(file()));
    QCOMPARE(schemaOf(file()), schema);
}

void TestCheckSetup::updateChangesTheFirstRowOnly()
{
    Database db(file());
    // With ID 7 the update cannot succeed by looking for ID 1. Row 7 is first both by ID and by
    // insertion.
    db.exec(QStringLiteral("update T100 set ID=7"));
    db.exec(QStringLiteral("insert into T100 (ID, PayeeName) values (9, 'second')"));
    AccountSettings v = CheckSetup::emptyValues();
    v.payeeName = QStringLiteral("first");
    QCOMPARE(CheckSetup::save(file(), v), SetupWrite::Updated);
    // Still two rows, so the save neither inserted a third nor removed one.
    QCOMPARE(rowsOf(file(), QStringLiteral("T100")).size(), 2);
    QCOMPARE(
        db.select(QStringLiteral("select PayeeName from T100 where ID=7")).first().text(QStringLiteral("PayeeName")),
        QStringLiteral("first"));
    QCOMPARE(
        db.select(QStringLiteral("select PayeeName from T100 where ID=9")).first().text(QStringLiteral("PayeeName")),
        QStringLiteral("second"));
}

// No widget is built here, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestCheckSetup)
#include "tst_checksetup.moc"
