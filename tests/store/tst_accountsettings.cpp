/*
 * Checks how the settings of one account travel between the AccountSettings struct and the single
 * row of table T100. distinctSettings() and kDistinctRow hold the same row twice, as struct
 * members and as rowsOf() text, so the write tests compare the stored row with a literal and do
 * not depend on the reading code. Account supplies a temporary account file to the tests that
 * touch a database. The remaining tests cover flag texts, the check position, an empty table and
 * values that cannot be read.
 */
#include "core/errors.h"
#include "store/accountsettings.h"
#include "testsupport.h"

#include <QtTest>

using namespace TestSupport;

namespace {

struct Account : TempAccount
{
    // Throws when T100 has no row, so a test can use the result without testing an optional.
    // emptyTable() calls readAccountSettings() directly, because there the missing row is the
    // expected result.
    AccountSettings read() const
    {
        const std::optional<AccountSettings> s = readAccountSettings(file);
        if (!s)
            throw QmError(QStringLiteral("no settings row"));
        return *s;
    }
};

// A value for every member, none equal to another or to the defaults.
AccountSettings distinctSettings()
{
    AccountSettings s;
    s.id = 1;
    // The apostrophe would end a quoted SQL text early, so this value survives only if it reaches
    // the statement bound or escaped.
    s.bankName = QStringLiteral("Bank'Name");
    s.bankInfo1 = QStringLiteral("Info1");
    s.bankInfo2 = QStringLiteral("Info2");
    s.bankInfo3 = QStringLiteral("Info3");
    s.transitCode = QStringLiteral("11-222");
    // The leading zero shows that the number stays text: as an integer it would come back as
    // 76401251.
    s.bankRouteNo = QStringLiteral("076401251");
    s.bankAccountNo = QStringLiteral("987654");
    s.bankAccountNoPre = QStringLiteral("D");
    s.bankAccountNoPost = QStringLiteral("CC");
    s.startCheckNo = QStringLiteral("500");
    s.currentCheckNo = QStringLiteral("A17");
    s.checkWidth = 8.25;
    s.checkHeight = 3.75;
    s.offsetLeft = 0.01;
    s.offsetRight = 0.02;
    s.offsetUp = 0.03;
    s.offsetDown = 0.04;
    s.logo = QStringLiteral("logo.png");
    s.signature = QStringLiteral("/pics/sign.jpg");
    s.payableTo = QStringLiteral("Pay To");
    s.payeeName = QStringLiteral("Payee");
    s.payeeAddr1 = QStringLiteral("Addr1");
    s.payeeAddr2 = QStringLiteral("Addr2");
    s.payeeAddr3 = QStringLiteral("Addr3");
    // Both flags are true in the default row, so false proves that they are written. This one is
    // stored as 0, noDisplayMicr as N.
    s.blankBankStock = false;
    s.exField1 = QStringLiteral("3-per-page");
    s.exField2 = QStringLiteral("Ex2");
    s.exField3 = QStringLiteral("Ex3");
    s.prefix = QStringLiteral("Pre");
    s.suffix = QStringLiteral("Suf");
    s.noDisplayMicr = false;
    s.dbVersion = 7;
    return s;
}

// The row distinctSettings() gives, as rowsOf() shows it.
const QString kDistinctRow = QStringLiteral(
    "ID=1|BankName=Bank'Name|BankInfo1=Info1|BankInfo2=Info2|BankInfo3=Info3|TransitCode=11-222|"
    "BankRouteNo=076401251|BankAccountNo=987654|BankAccountNoPre=D|BankAccountNoPost=CC|StartCheckNo=500|"
    "CurrentCheckNo=A17|CheckWidth=8.25|CheckHeight=3.75|OffsetLeft=0.01|OffsetRight=0.02|OffsetUp=0.03|"
    "OffsetDown=0.04|Logo=logo.png|Signature=/pics/sign.jpg|PayableTo=Pay To|PayeeName=Payee|PayeeAddr1=Addr1|"
    "PayeeAddr2=Addr2|PayeeAddr3=Addr3|BlankBankStock=0|ExField1=3-per-page|ExField2=Ex2|ExField3=Ex3|prefix=Pre|"
    "suffix=Suf|nodisplaymicr=N|DBVersion=7");

} // namespace

class TestAccountSettings : public QObject
{
    Q_OBJECT
private slots:
    void defaultsAreTyped();
    void updateWritesEveryColumn();
    void readAndWriteAgreeOnEveryColumn();
    void emptyTable();
    void flags_data();
    void flags();
    void checkPosition_data();
    void checkPosition();
    void textInANumberColumn();
};

void TestAccountSettings::defaultsAreTyped()
{
    Account a;
    const AccountSettings s = a.read();
    QCOMPARE(s.id, 1);
    QCOMPARE(s.bankName, QStringLiteral("My Bank"));
    QCOMPARE(s.bankInfo1, QStringLiteral("123 Bank Road"));
    QCOMPARE(s.transitCode, QStringLiteral("67-76890"));
    QCOMPARE(s.bankRouteNo, QStringLiteral("123456789"));
    QCOMPARE(s.bankAccountNo, QStringLiteral("0123456789C"));
    QCOMPARE(s.bankAccountNoPost, QStringLiteral("C"));
    QCOMPARE(s.startCheckNo, QStringLiteral("1000"));
    QCOMPARE(s.currentCheckNo, QStringLiteral("1000"));
    QCOMPARE(s.checkWidth, 8.5);
    QCOMPARE(s.checkHeight, 3.5);
    QCOMPARE(s.offsetLeft, 0.34);
    QCOMPARE(s.offsetUp, 0.25);
    // QCOMPARE compares doubles with a relative tolerance, which shrinks to nothing at zero, so
    // these two offsets must be exactly 0.
    QCOMPARE(s.offsetRight, 0.0);
    QCOMPARE(s.offsetDown, 0.0);
    QCOMPARE(s.exField1, QStringLiteral("Top"));
    QVERIFY(!s.threePerPage());
    QVERIFY(s.blankBankStock);
    QCOMPARE(s.signature, QStringLiteral("signature.jpg"));
    QCOMPARE(s.payableTo, QStringLiteral("Payee Name"));
    QCOMPARE(s.payeeAddr3, QStringLiteral("(111) 111-1111"));
    QVERIFY(s.noDisplayMicr);
    QCOMPARE(s.dbVersion, 2);
    // Columns the defaults leave empty read as empty texts.
    QCOMPARE(s.prefix, QString());
    // A null and an empty QString compare equal, so this holds although the default row stores
    // NULL in ExField2 and prefix.
    QCOMPARE(s.exField2, QString());
}

void TestAccountSettings::updateWritesEveryColumn()
{
    Account a;
    // The result is true because a settings row exists to be updated; emptyTable() covers the
    // false case.
    QVERIFY(updateAccountSettings(a.file, distinctSettings()));
    QCOMPARE(rowsOf(a.file, QStringLiteral("T100")), QStringList { kDistinctRow });
}

void TestAccountSettings::readAndWriteAgreeOnEveryColumn()
{
    Account a;
    QVERIFY(updateAccountSettings(a.file, distinctSettings()));
    // Read back and written again, nothing changes: each column is read into
    // the member it is written from.
    QVERIFY(updateAccountSettings(a.file, a.read()));
    // Two members swapped while reading would land in each other's columns on the second write and
    // show up here.
    QCOMPARE(rowsOf(a.file, QStringLiteral("T100")), QStringList { kDistinctRow });
    QCOMPARE(a.read().currentCheckNo, QStringLiteral("A17"));
    QCOMPARE(a.read().offsetDown, 0.04);
}

void TestAccountSettings::emptyTable()
{
    Account a;
    a.exec(QStringLiteral("delete from T100"));
    QVERIFY(!readAccountSettings(a.file).has_value());
    // An update without a row reports false and must not add one. Creating the row is left to
    // insertAccountSettings().
    QVERIFY(!updateAccountSettings(a.file, distinctSettings()));
    QVERIFY(rowsOf(a.file, QStringLiteral("T100")).isEmpty());
    insertAccountSettings(a.file, distinctSettings());
    QCOMPARE(rowsOf(a.file, QStringLiteral("T100")), QStringList { kDistinctRow });
}

void TestAccountSettings::flags_data()
{
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("micr");
    QTest::addColumn<bool>("blank");
    QTest::addColumn<bool>("micrSwitch");
    // Just the exact texts "1" and "Y" switch the flags on.
    QTest::newRow("1 and Y") << "1"
                             << "Y" << true << true;
    QTest::newRow("0 and N") << "0"
                             << "N" << false << false;
    // Neither "yes" nor the lower-case "y" counts as set, so the comparison is exact and respects
    // case.
    QTest::newRow("other texts") << "yes"
                                 << "y" << false << false;
    QTest::newRow("empty") << ""
                           << "" << false << false;
}

void TestAccountSettings::flags()
{
    QFETCH(QString, stock);
    QFETCH(QString, micr);
    QFETCH(bool, blank);
    QFETCH(bool, micrSwitch);
    Account a;
    // The two-argument arg() fills both places in one pass. The texts go between SQL quotes as
    // they are, so a data row must not contain an apostrophe.
    a.exec(QStringLiteral("update T100 set BlankBankStock='%1', nodisplaymicr='%2'").arg(stock, micr));
    const AccountSettings s = a.read();
    QCOMPARE(s.blankBankStock, blank);
    QCOMPARE(s.noDisplayMicr, micrSwitch);
}

void TestAccountSettings::checkPosition_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<bool>("three");
    QTest::newRow("3-per-page") << "3-per-page" << true;
    QTest::newRow("any case") << "3-Per-PAGE" << true;
    QTest::newRow("Top") << "Top" << false;
    QTest::newRow("empty") << "" << false;
    // The hyphens are part of the value: letter case is ignored, but blanks in their place are not
    // accepted.
    QTest::newRow("near miss") << "3 per page" << false;
}

void TestAccountSettings::checkPosition()
{
    QFETCH(QString, position);
    QFETCH(bool, three);
    // No database is needed, as threePerPage() is worked out from the struct, here with exField1
    // as the one member set.
    AccountSettings s;
    s.exField1 = position;
    QCOMPARE(s.threePerPage(), three);
}

void TestAccountSettings::textInANumberColumn()
{
    Account a;
    // SQLite keeps text in a numeric column when it cannot convert it. Reading must then raise
    // ConvertError and not quietly return 0 as the offset.
    a.exec(QStringLiteral("update T100 set OffsetLeft='left'"));
    QVERIFY_THROWS_EXCEPTION(ConvertError, readAccountSettings(a.file));
    // A missing file is an error too, unlike an empty table, which gives an empty optional.
    QVERIFY_THROWS_EXCEPTION(DbError, readAccountSettings(a.work.file(QStringLiteral("missing.db"))));
}

QTEST_GUILESS_MAIN(TestAccountSettings)
#include "tst_accountsettings.moc"
