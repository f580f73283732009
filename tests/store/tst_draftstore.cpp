/*
 * Checks writing and reading back drafts, the payer and payee books and the categories, and the
 * check number reservation that must succeed or fail together with the write it belongs to. A test
 * typically creates a fresh Account, writes through a Database object and reads back by file path
 * or with plain SQL. Writers often sit in their own block, so that the Database object is gone
 * before the file is read again. sampleDraft and fieldsOf work as a pair: one fills a draft from a
 * given text, the other flattens a draft into a list so that two can be compared at once.
 */
#include "../support/testsupport.h"
#include "core/errors.h"
#include "core/formats.h"
#include "store/addressbooks.h"
#include "store/categories.h"
#include "store/database.h"
#include "store/datamodule.h"
#include "store/draftstore.h"

#include <QtTest>

using namespace TestSupport;

namespace {

// Texts that quoting, LIKE patterns or encodings could spoil.
QStringList awkwardTexts()
{
    return { QStringLiteral("O'Brien"), QStringLiteral("''"), QStringLiteral("100% _sure_"),
        QString::fromUtf8("Zoë Ångström, Łódź"), QString::fromUtf8("株式会社"), QStringLiteral("a\\b\"c"),
        QStringLiteral("  padded  "), QStringLiteral("Robert'); drop table T104;--") };
}

// Puts the given text into the name, memo, note, address and bank fields, mostly with a different
// suffix for each, so that swapped columns show up. checked, stubId, exField1, exField3 and
// exField4 keep their defaults.
Draft sampleDraft(const QString &text)
{
    Draft d;
    d.checkNo = QStringLiteral("1001");
    d.payableTo = text;
    d.checkDate = QStringLiteral("20131231");
    d.amount = 123.45;
    d.memo = text;
    d.note1 = text + QStringLiteral(" 1");
    d.note2 = text + QStringLiteral(" 2");
    d.addDate = QStringLiteral("2013-12-31 14:05:09");
    d.payeeName = text;
    d.payeeAddress1 = text + QStringLiteral(" a1");
    d.payeeAddress2 = text + QStringLiteral(" a2");
    d.payeeAddress3 = text + QStringLiteral(" a3");
    d.exField2 = QStringLiteral("2");
    d.payerName = text;
    d.payerAddr1 = text + QStringLiteral(" p1");
    d.payerAddr2 = text + QStringLiteral(" p2");
    d.payerAddr3 = text + QStringLiteral(" p3");
    d.bankName = text + QStringLiteral(" bank");
    d.bankInfo1 = text + QStringLiteral(" i1");
    d.bankInfo2 = text + QStringLiteral(" i2");
    d.bankInfo3 = text + QStringLiteral(" i3");
    d.transitCode = QStringLiteral("67-76890");
    d.bankRouteNo = QStringLiteral("076401251");
    d.bankAccountNo = QStringLiteral("0123456789");
    d.bankAccountNoPre = QStringLiteral("D");
    d.bankAccountNoPost = QStringLiteral("C");
    return d;
}

// Every text field of a draft, named, for comparisons that say which one differs.
QStringList fieldsOf(const Draft &d)
{
    // The amount takes part as the text Formats::amount makes of it. checkId, checked and stubId
    // are not in the list, so tests that depend on those columns read them with SQL.
    return { d.checkNo, d.payableTo, d.checkDate, Formats::amount(d.amount), d.memo, d.note1, d.note2, d.addDate,
        d.payeeName, d.payeeAddress1, d.payeeAddress2, d.payeeAddress3, d.exField2, d.payerName, d.payerAddr1,
        d.payerAddr2, d.payerAddr3, d.bankName, d.bankInfo1, d.bankInfo2, d.bankInfo3, d.transitCode, d.bankRouteNo,
        d.bankAccountNo, d.bankAccountNoPre, d.bankAccountNoPost };
}

// A new account file in its own temporary work folder, together with the data module used to
// create it.
class Account
{
public:
    Account()
        : file(work.file(QStringLiteral("Test.db")))
    {
        createAccount(dm, file);
    }
    // The declaration order matters: file is initialised from work, so work must come first.
    // Destruction runs in reverse, so dm goes before the work folder does.
    TempWorkDir work;
    TDataModule1 dm;
    QString file;
};

} // namespace

class TestDraftStore : public QObject
{
    Q_OBJECT
private slots:
    void draftTextsRoundTrip_data();
    void draftTextsRoundTrip();
    void textsAtTheLimits();
    void firstDraftIsOneThenLargestPlusOne();
    void insertWritesTheColumns();
    void updateKeepsTheCheckIdAndTouchesOnlyThatDraft();
    void missingDraft();
    void payerBookInsertsThenUpdates();
    void payerLookupIsExact_data();
    void payerLookupIsExact();
    void payeeBookInsertsThenUpdates();
    void bookNamesInStoredOrder();
    void categoriesGetIdsAndKeepPositions();
    void categoryTextsRoundTrip();
    void reservationRollsBackWithAFailedWrite();
};

void TestDraftStore::draftTextsRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    // Every awkward text becomes a case of its own, so a failure names the text that was spoilt.
    for (const QString &t : awkwardTexts())
        QTest::newRow(qPrintable(t)) << t;
}

void TestDraftStore::draftTextsRoundTrip()
{
    QFETCH(QString, text);
    Account a;
    const Draft d = sampleDraft(text);
    {
        // The block ends the writer's Database before loadDraft goes to the file by path, so the
        // check sees what was really stored.
        Database db(a.file);
        QCOMPARE(DraftStore::insertDraft(db, d), 1);
    }
    // loadDraft takes the check id as text; "1" is the id that insertDraft has just returned for
    // the first draft of a new account.
    const std::optional<Draft> back = DraftStore::loadDraft(a.file, QStringLiteral("1"));
    QVERIFY(back);
    QCOMPARE(fieldsOf(*back), fieldsOf(d));
    // A single remaining row shows that texts holding quotes or SQL were stored as data and did
    // not run as statements.
    QCOMPARE(rowsOf(a.file, QStringLiteral("T104")).size(), 1);
}

void TestDraftStore::textsAtTheLimits()
{
    Account a;
    Draft d = sampleDraft(QStringLiteral("x"));
    // One letter and 49 digits make 50 characters, and the letter keeps the value from being taken
    // for a number.
    d.checkNo = QStringLiteral("A") + QString(49, QLatin1Char('9'));
    // Fifty accented letters take 100 bytes in UTF-8, so a limit counted in bytes instead of
    // characters would cut this text.
    d.memo = QString(50, QChar(0x00e9)); // é
    // Fifty digits are far more than a numeric type holds exactly, so this value survives only if
    // it is kept as text.
    d.bankRouteNo = QString(50, QLatin1Char('7'));
    // Blanks alone must survive, so nothing on the way may trim the value.
    d.bankAccountNoPre = QString(10, QLatin1Char(' '));
    // Stored as a number, fifty zeros would come back as a single 0.
    d.bankAccountNo = QString(50, QLatin1Char('0'));
    d.bankAccountNoPost = QStringLiteral("'%_");
    {
        Database db(a.file);
        DraftStore::insertDraft(db, d);
    }
    const std::optional<Draft> back = DraftStore::loadDraft(a.file, QStringLiteral("1"));
    QVERIFY(back);
    QCOMPARE(fieldsOf(*back), fieldsOf(d));
}

void TestDraftStore::firstDraftIsOneThenLargestPlusOne()
{
    Account a;
    Database db(a.file);
    QCOMPARE(DraftStore::insertDraft(db, sampleDraft(QStringLiteral("a"))), 1);
    QCOMPARE(DraftStore::insertDraft(db, sampleDraft(QStringLiteral("b"))), 2);
    // Moves the first draft to 40, leaving ids 2 and 40. The next id is then 41, the largest plus
    // one; counting the rows or adding one to the last id handed out would give 3.
    db.exec(QStringLiteral("update T104 set CheckID=40 where CheckID=1"));
    QCOMPARE(DraftStore::insertDraft(db, sampleDraft(QStringLiteral("c"))), 41);
}

void TestDraftStore::insertWritesTheColumns()
{
    Account a;
    {
        Database db(a.file);
        DraftStore::insertDraft(db, sampleDraft(QStringLiteral("Q")));
    }
    Database db(a.file);
    // typeof reports how each value is stored, which the value alone would not reveal once it has
    // been converted to text.
    const Rows rows = db.select(QStringLiteral(
        "select typeof(CheckID) t1, CheckID, typeof(CheckNo) t2, CheckNo, typeof(Amount) t3, Amount, checked, "
        "StubId, ExField1, ExField2 from T104"));
    QCOMPARE(rows.size(), 1);
    const Row &r = rows.first();
    // Numbers typed as text land in the numeric columns as numbers.
    QCOMPARE(r.text(QStringLiteral("t1")), QStringLiteral("integer"));
    QCOMPARE(r.text(QStringLiteral("t2")), QStringLiteral("integer"));
    QCOMPARE(r.integer(QStringLiteral("CheckNo")), 1001);
    QCOMPARE(r.text(QStringLiteral("t3")), QStringLiteral("real"));
    QCOMPARE(r.number(QStringLiteral("Amount")), 123.45);
    // A draft on which checked was never set is stored as 0, not as null.
    QCOMPARE(r.text(QStringLiteral("checked")), QStringLiteral("0"));
    // An unset stub id and an unset text field are stored as null, not as 0 or an empty string.
    QVERIFY(r.value(QStringLiteral("StubId")).isNull());
    QVERIFY(r.value(QStringLiteral("ExField1")).isNull());
    QCOMPARE(r.text(QStringLiteral("ExField2")), QStringLiteral("2"));
}

void TestDraftStore::updateKeepsTheCheckIdAndTouchesOnlyThatDraft()
{
    Account a;
    insertDraft(a.file, 3);
    // Draft 5 starts out ticked, so the 0 expected at the end shows that the update overwrote the
    // column.
    insertDraft(a.file, 5, { { QStringLiteral("checked"), QStringLiteral("1") } });
    // Taken before the update, because it is the reference for draft 3, which rowsOf is expected
    // to list first.
    const QStringList untouched = rowsOf(a.file, QStringLiteral("T104")).mid(0, 1);
    Draft d = sampleDraft(QString::fromUtf8("Zoë"));
    d.checkNo = QStringLiteral("2002");
    {
        Database db(a.file);
        DraftStore::updateDraft(db, QStringLiteral("5"), d);
    }
    QCOMPARE(rowsOf(a.file, QStringLiteral("T104")).mid(0, 1), untouched);
    const std::optional<Draft> back = DraftStore::loadDraft(a.file, QStringLiteral("5"));
    QVERIFY(back);
    QCOMPARE(fieldsOf(*back), fieldsOf(d));
    Database db(a.file);
    // Looks the row up by its new check number instead of its id, so finding CheckID 5 there
    // proves that the update kept the id and made no second row.
    const Rows rows = db.select(QStringLiteral("select CheckID, checked from T104 where CheckNo=2002"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().integer(QStringLiteral("CheckID")), 5);
    QCOMPARE(rows.first().text(QStringLiteral("checked")), QStringLiteral("0"));
}

void TestDraftStore::missingDraft()
{
    Account a;
    insertDraft(a.file, 1);
    // An unknown id yields an empty optional rather than an exception, so callers have to test the
    // result before using it.
    QVERIFY(!DraftStore::loadDraft(a.file, QStringLiteral("2")));
    QVERIFY(DraftStore::loadDraft(a.file, QStringLiteral("1")));
}

void TestDraftStore::payerBookInsertsThenUpdates()
{
    Account a;
    // The values fill Payer by position, so adding or reordering its members would shift them. The
    // empty one is the third address line.
    Payer p { QStringLiteral("O'Brien"), QStringLiteral("1 Quay St."), QStringLiteral("Dublin"), QString(),
        QStringLiteral("Bank of O'Connell"), QStringLiteral("i1"), QStringLiteral("i2"), QStringLiteral("i3"),
        QStringLiteral("67-76890"), QStringLiteral("076401251"), QStringLiteral("555"), QStringLiteral("D"),
        QStringLiteral("C") };
    {
        Database db(a.file);
        AddressBooks::filePayer(db, p);
    }
    std::optional<Payer> back = AddressBooks::findPayer(a.file, QStringLiteral("O'Brien"));
    QVERIFY(back);
    QCOMPARE(back->BankName, QStringLiteral("Bank of O'Connell"));
    QCOMPARE(back->BankAccountNoPre, QStringLiteral("D"));

    p.PayerAddr1 = QStringLiteral("9 New Road");
    p.BankAccountNo = QStringLiteral("777");
    {
        Database db(a.file);
        // Filing again under the same payer name replaces the stored entry, which is why T114 must
        // still hold one row afterwards.
        AddressBooks::filePayer(db, p);
    }
    QCOMPARE(rowsOf(a.file, QStringLiteral("T114")).size(), 1);
    back = AddressBooks::findPayer(a.file, QStringLiteral("O'Brien"));
    QVERIFY(back);
    QCOMPARE(back->PayerAddr1, QStringLiteral("9 New Road"));
    QCOMPARE(back->BankAccountNo, QStringLiteral("777"));
    // The whole payer is filed, so a line left unchanged in p keeps its value next to the edited
    // ones.
    QCOMPARE(back->PayerAddr2, QStringLiteral("Dublin"));
}

void TestDraftStore::payerLookupIsExact_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("found");
    QTest::newRow("same") << QStringLiteral("Zoë & Co") << true;
    // The lookup is sensitive to case and to trailing blanks: each spelling is a separate name.
    QTest::newRow("other case") << QStringLiteral("zoë & co") << false;
    QTest::newRow("trailing blank") << QStringLiteral("Zoë & Co ") << false;
    // As a LIKE pattern, Zo_ would match Zoë and % would match any name, so both cases fail if the
    // lookup stops comparing for equality.
    QTest::newRow("like pattern") << QStringLiteral("Zo_ & Co") << false;
    QTest::newRow("percent") << QStringLiteral("%") << false;
}

void TestDraftStore::payerLookupIsExact()
{
    QFETCH(QString, asked);
    QFETCH(bool, found);
    Account a;
    {
        Database db(a.file);
        AddressBooks::filePayer(db, Payer { QString::fromUtf8("Zoë & Co") });
    }
    // Converting the optional to bool only asks whether a payer was found; its contents are not
    // compared here.
    QCOMPARE(bool(AddressBooks::findPayer(a.file, asked)), found);
}

void TestDraftStore::payeeBookInsertsThenUpdates()
{
    Account a;
    {
        Database db(a.file);
        AddressBooks::filePayee(db,
            Payee { QStringLiteral("O'Brien Supplies"), QStringLiteral("O'Brien"), QStringLiteral("1 Quay St."),
                QStringLiteral("Dublin"), QStringLiteral("Ireland") });
        // Differs from the first payee in case alone and must get its own row, so the book holds
        // two.
        AddressBooks::filePayee(db, Payee { QStringLiteral("o'brien supplies"), QStringLiteral("Someone else") });
    }
    QCOMPARE(rowsOf(a.file, QStringLiteral("T113")).size(), 2);
    {
        Database db(a.file);
        // The exact spelling matches the first payee, so that entry is updated and the count stays
        // at two.
        AddressBooks::filePayee(db,
            Payee { QStringLiteral("O'Brien Supplies"), QStringLiteral("O'Brien Ltd"), QStringLiteral("2 Quay St."),
                QString(), QStringLiteral("Ireland") });
    }
    QCOMPARE(rowsOf(a.file, QStringLiteral("T113")).size(), 2);
    const std::optional<Payee> p = AddressBooks::findPayee(a.file, QStringLiteral("O'Brien Supplies"));
    QVERIFY(p);
    QCOMPARE(p->PayeeAddress1, QStringLiteral("O'Brien Ltd"));
    QCOMPARE(p->PayeeAddress2, QStringLiteral("2 Quay St."));
    // The empty third line must replace the stored Dublin; an update that skipped empty values
    // would leave the old town in the address.
    QCOMPARE(p->PayeeAddress3, QString());
    QCOMPARE(p->PayeeAddress4, QStringLiteral("Ireland"));
    // The entry that differs only in case keeps its own address, so the update matched one name
    // exactly.
    QCOMPARE(AddressBooks::findPayee(a.file, QStringLiteral("o'brien supplies"))->PayeeAddress1,
        QStringLiteral("Someone else"));
}

void TestDraftStore::bookNamesInStoredOrder()
{
    Account a;
    {
        Database db(a.file);
        // The names are deliberately not alphabetical: sorted output would be Alpha, Mid, Zed. The
        // added exclamation mark tells payees from payers if the two books were mixed up.
        for (const QString &n : { QStringLiteral("Zed"), QStringLiteral("Alpha"), QStringLiteral("Mid") }) {
            AddressBooks::filePayer(db, Payer { n });
            AddressBooks::filePayee(db, Payee { n + QStringLiteral("!") });
        }
    }
    QCOMPARE(AddressBooks::payerNames(a.file),
        QStringList({ QStringLiteral("Zed"), QStringLiteral("Alpha"), QStringLiteral("Mid") }));
    QCOMPARE(AddressBooks::payeeNames(a.file),
        QStringList({ QStringLiteral("Zed!"), QStringLiteral("Alpha!"), QStringLiteral("Mid!") }));
}

void TestDraftStore::categoriesGetIdsAndKeepPositions()
{
    Account a;
    QCOMPARE(Categories::add(a.file, QStringLiteral("Rent")), 1);
    QCOMPARE(Categories::add(a.file, QStringLiteral("Office supplies")), 2);
    // Empty and repeated texts are both accepted, so the id, not the text, identifies a category:
    // Rent ends up under ids 1 and 4.
    QCOMPARE(Categories::add(a.file, QString()), 3);
    QCOMPARE(Categories::add(a.file, QStringLiteral("Rent")), 4);
    // Renaming changes the text in place, so Stationery stays second in the list and keeps id 2.
    Categories::rename(a.file, 2, QStringLiteral("Stationery"));
    const QList<Category> list = Categories::list(a.file);
    QStringList texts;
    QList<int> ids;
    for (const Category &c : list) {
        texts << c.text;
        ids << c.id.toInt();
    }
    QCOMPARE(texts,
        QStringList({ QStringLiteral("Rent"), QStringLiteral("Stationery"), QString(), QStringLiteral("Rent") }));
    QCOMPARE(ids, QList<int>({ 1, 2, 3, 4 }));
}

void TestDraftStore::categoryTextsRoundTrip()
{
    Account a;
    const QStringList texts = awkwardTexts();
    for (const QString &t : texts)
        Categories::add(a.file, t);
    QStringList back;
    for (const Category &c : Categories::list(a.file))
        back << c.text;
    // Comparing whole lists also checks the order: categories come back as they were added, with
    // none lost or merged.
    QCOMPARE(back, texts);
}

void TestDraftStore::reservationRollsBackWithAFailedWrite()
{
    Account a;
    // The data module has to be switched to the account before it can reserve numbers from it.
    QVERIFY(a.dm.ChangAccounts(a.file));
    // The call returns the number just taken and moves the reservation on by one, so 1000 is
    // returned and 1001 is next.
    QCOMPARE(a.dm.FetchMaxCheckNo(), 1000);
    // The callback first inserts a draft that would succeed and then fails on a missing table. The
    // error must reach the caller and undo both the draft and the step to the next number.
    QVERIFY_THROWS_EXCEPTION(DbError, a.dm.FetchMaxCheckNo([](Database &db) {
        DraftStore::insertDraft(db, sampleDraft(QStringLiteral("x")));
        db.exec(QStringLiteral("insert into NoSuchTable values (1)"));
    }));
    QCOMPARE(a.dm.ReservedCheckNo(), QStringLiteral("1001"));
    QVERIFY(rowsOf(a.file, QStringLiteral("T104")).isEmpty());
    // Cuts the stored number out of the row's text: everything after "CurrentCheckNo=", then only
    // up to the next bar. It must agree with the 1001 that the data module reports.
    QCOMPARE(rowsOf(a.file, QStringLiteral("T100"))
                 .first()
                 .section(QStringLiteral("CurrentCheckNo="), 1)
                 .section(QLatin1Char('|'), 0, 0),
        QStringLiteral("1001"));

    // After the failure the same number is handed out again, so no check number is skipped. This
    // time the callback succeeds, and the draft and the move to 1002 are kept together.
    QCOMPARE(a.dm.FetchMaxCheckNo([](Database &db) { DraftStore::insertDraft(db, sampleDraft(QStringLiteral("y"))); }),
        1001);
    QCOMPARE(a.dm.ReservedCheckNo(), QStringLiteral("1002"));
    QCOMPARE(rowsOf(a.file, QStringLiteral("T104")).size(), 1);
}

QTEST_GUILESS_MAIN(TestDraftStore)
#include "tst_draftstore.moc"
