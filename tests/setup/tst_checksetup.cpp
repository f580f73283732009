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
    std::unique_ptr<TempWorkDir> m_work;
    std::unique_ptr<TDataModule1> m_dm;
    QString file() const { return m_dm->currentFile(); }
    QString column(const QString &name)
    {
        return Database(file()).select(QStringLiteral("select * from T100")).first().text(name);
    }
};

void TestCheckSetup::init()
{
    m_work = std::make_unique<TempWorkDir>();
    SettingsFile::createIfMissing();
    m_dm = std::make_unique<TDataModule1>();
    m_dm->DataModuleCreate();
}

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
    QTest::newRow("default account") << "1000"
                                     << ""
                                     << "C"
                                     << "C000001000C A123456789A123456789C";
    QTest::newRow("empty check number is padded") << ""
                                                  << ""
                                                  << ""
                                                  << "C000000000C A123456789A123456789";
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
    QTest::newRow("offset not a number") << ""
                                         << "" << qQNaN() << false;
}

void TestCheckSetup::limitsAreChecked()
{
    QFETCH(QString, prefix);
    QFETCH(QString, postfix);
    QFETCH(double, offset);
    QFETCH(bool, valid);
    CheckSetupValues v = CheckSetup::emptyValues();
    v.BankAccountNoPre = prefix;
    v.BankAccountNoPost = postfix;
    v.OffsetDown = offset;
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
    CheckSetupValues v;
    v.BankAccountNoPre = QStringLiteral("D");
    v.BankAccountNoPost = QStringLiteral("C'");
    v.CurrentCheckNo = QStringLiteral("12A");
    v.Signature = QStringLiteral("/pics/O'Neil sign.png");
    v.Logo = QStringLiteral("logo.png");
    v.PayableTo = QStringLiteral("O'Neil & Sons");
    v.PayeeName = QStringLiteral("Mary O'Neil");
    v.PayeeAddr1 = QStringLiteral("1 Quarry's End");
    v.PayeeAddr2 = QStringLiteral("Brackenfold");
    v.PayeeAddr3 = QString();
    v.OffsetLeft = 0.5;
    v.OffsetRight = 1.25;
    v.OffsetUp = 0.01;
    v.OffsetDown = 99.99;
    v.ExField1 = QStringLiteral("Bottom");
    v.BlankBankStock = false;
    QCOMPARE(CheckSetup::save(file(), v), SetupWrite::Updated);

    const std::optional<CheckSetupValues> back = CheckSetup::read(file());
    QVERIFY(back);
    QCOMPARE(back->BankAccountNoPost, v.BankAccountNoPost);
    QCOMPARE(back->CurrentCheckNo, v.CurrentCheckNo);
    QCOMPARE(back->Signature, v.Signature);
    QCOMPARE(back->PayableTo, v.PayableTo);
    QCOMPARE(back->PayeeName, v.PayeeName);
    QCOMPARE(back->PayeeAddr1, v.PayeeAddr1);
    QCOMPARE(back->OffsetRight, 1.25);
    QCOMPARE(back->OffsetDown, 99.99);
    QCOMPARE(back->ExField1, QStringLiteral("Bottom"));
    QCOMPARE(column(QStringLiteral("BlankBankStock")), QStringLiteral("0"));
    // Offsets are numbers with a point, not texts of the system's language.
    QCOMPARE(column(QStringLiteral("OffsetLeft")), QStringLiteral("0.5"));
    // What the window does not show stays.
    QCOMPARE(column(QStringLiteral("BankName")), QStringLiteral("My Bank"));
    QCOMPARE(column(QStringLiteral("nodisplaymicr")), QStringLiteral("Y"));
}

void TestCheckSetup::insertWhenThereIsNoRow()
{
    Database(file()).exec(QStringLiteral("delete from T100"));
    CheckSetupValues v = CheckSetup::emptyValues();
    v.CurrentCheckNo = QStringLiteral("5000");
    v.PayeeName = QStringLiteral("O'Neil");
    v.OffsetLeft = 2;
    v.ExField1 = QStringLiteral("3-per-page");
    v.BlankBankStock = true;
    QCOMPARE(CheckSetup::save(file(), v), SetupWrite::Inserted);
    const Rows rows = Database(file()).select(QStringLiteral("select * from T100"));
    QCOMPARE(rows.size(), 1);
    const Row &r = rows.first();
    QCOMPARE(r.text(QStringLiteral("ID")), QStringLiteral("1"));
    QCOMPARE(r.text(QStringLiteral("CheckWidth")), QStringLiteral("8.5"));
    QCOMPARE(r.text(QStringLiteral("CheckHeight")), QStringLiteral("3.5"));
    QCOMPARE(r.text(QStringLiteral("ExField1")), QStringLiteral("Top"));
    QCOMPARE(r.text(QStringLiteral("BlankBankStock")), QStringLiteral("1"));
    QCOMPARE(r.text(QStringLiteral("CurrentCheckNo")), QStringLiteral("5000"));
    QCOMPARE(r.text(QStringLiteral("PayeeName")), QStringLiteral("O'Neil"));
    QCOMPARE(r.text(QStringLiteral("BankName")), QString());
    QVERIFY(r.value(QStringLiteral("BankName")).isValid() && !r.value(QStringLiteral("BankName")).isNull());
    // A new row takes none of the window's offsets.
    QCOMPARE(r.number(QStringLiteral("OffsetLeft")), 0.0);
}

void TestCheckSetup::updateChangesTheFirstRowOnly()
{
    Database db(file());
    db.exec(QStringLiteral("update T100 set ID=7"));
    db.exec(QStringLiteral("insert into T100 (ID, PayeeName) values (9, 'second')"));
    CheckSetupValues v = CheckSetup::emptyValues();
    v.PayeeName = QStringLiteral("first");
    QCOMPARE(CheckSetup::save(file(), v), SetupWrite::Updated);
    QCOMPARE(rowsOf(file(), QStringLiteral("T100")).size(), 2);
    QCOMPARE(
        db.select(QStringLiteral("select PayeeName from T100 where ID=7")).first().text(QStringLiteral("PayeeName")),
        QStringLiteral("first"));
    QCOMPARE(
        db.select(QStringLiteral("select PayeeName from T100 where ID=9")).first().text(QStringLiteral("PayeeName")),
        QStringLiteral("second"));
}

QTEST_GUILESS_MAIN(TestCheckSetup)
#include "tst_checksetup.moc"
