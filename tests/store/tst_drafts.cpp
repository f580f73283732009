/*
 * Checks reading drafts back from an account file: which drafts a selection returns, how they are
 * sorted, how column names are matched and which requested ids have no row. Tests that need stored
 * rows build their own Account, fill it through insertDraft and then read by file path, so they
 * share no data and do not depend on the order they run in. Sorting, refusals and column spelling
 * are driven by tables of cases, while the other tests spell out their data in place.
 */
#include "core/errors.h"
#include "store/drafts.h"
#include "testsupport.h"

#include <QtTest>

using namespace TestSupport;

namespace {

struct Account : TempAccount
{
    // Reduces a read to its check ids in the order readDrafts returned them, so one list
    // comparison covers both which drafts came back and how they were sorted.
    QList<qint64> idsOf(const QList<qint64> &ids, const QString &field, const QString &order) const
    {
        QList<qint64> out;
        for (const Draft &d : readDrafts(file, ids, field, order))
            out << d.checkId;
        return out;
    }
};

} // namespace

// Qt Test runs each private slot as a test and pairs a slot with its _data slot by name, so the
// two must be renamed together.
class TestDrafts : public QObject
{
    Q_OBJECT
private slots:
    void everyColumnRead();
    void onlyTheSelection();
    void order_data();
    void order();
    void unsafeOrderRefused_data();
    void unsafeOrderRefused();
    void columnSpelling_data();
    void columnSpelling();
    void missingIds();
    void textAmount();
};

void TestDrafts::everyColumnRead()
{
    Account a;
    // The order here must match the field order in the read list below, because the two are
    // compared position by position.
    const QStringList columns = { "CheckNo", "CheckDate", "Memo", "Note1", "Note2", "AddDate", "PayableTo", "PayeeName",
        "PayeeAddress1", "PayeeAddress2", "PayeeAddress3", "ExField1", "ExField2", "ExField3", "ExField4", "PayerName",
        "PayerAddr1", "PayerAddr2", "PayerAddr3", "BankName", "BankInfo1", "BankInfo2", "BankInfo3", "TransitCode",
        "BankRouteNo", "BankAccountNo", "BankAccountNoPre", "BankAccountNoPost" };
    QVariantMap values;
    // Each column holds its own name, for example "Memo-value", so a field filled from the wrong
    // column fails the comparison instead of passing on equal data.
    for (const QString &c : columns)
        values.insert(c, c + QStringLiteral("-value"));
    // These three are set apart because their fields are not text: the amount is a number, the
    // stored "1" must read as true, and the stub id is an integer.
    values.insert(QStringLiteral("Amount"), 4321.09);
    values.insert(QStringLiteral("checked"), QStringLiteral("1"));
    values.insert(QStringLiteral("StubId"), 5);
    insertDraft(a.file, 7, values);
    const QList<Draft> drafts = readDrafts(a.file, { 7 }, QStringLiteral("CheckID"), QStringLiteral("asc"));
    QCOMPARE(drafts.size(), 1);
    const Draft &d = drafts.first();
    const QStringList read = { d.checkNo, d.checkDate, d.memo, d.note1, d.note2, d.addDate, d.payableTo, d.payeeName,
        d.payeeAddress1, d.payeeAddress2, d.payeeAddress3, d.exField1, d.exField2, d.exField3, d.exField4, d.payerName,
        d.payerAddr1, d.payerAddr2, d.payerAddr3, d.bankName, d.bankInfo1, d.bankInfo2, d.bankInfo3, d.transitCode,
        d.bankRouteNo, d.bankAccountNo, d.bankAccountNoPre, d.bankAccountNoPost };
    for (int i = 0; i < columns.size(); ++i)
        QCOMPARE(read.at(i), columns.at(i) + QStringLiteral("-value"));
    QCOMPARE(d.checkId, qint64(7));
    QCOMPARE(d.amount, 4321.09);
    QVERIFY(d.checked);
    QCOMPARE(d.stubId, 5);
}

void TestDrafts::onlyTheSelection()
{
    Account a;
    for (int id = 1; id <= 4; ++id)
        insertDraft(a.file, id);
    // The selection is a set of ids, not an ordering: asking for 4 then 2 still gives 2, 4 when
    // sorted ascending by CheckID.
    QCOMPARE(a.idsOf({ 4, 2 }, QStringLiteral("CheckID"), QStringLiteral("asc")), (QList<qint64> { 2, 4 }));
    // Ids without a row are left out without an error, and an empty selection means no drafts
    // rather than all of them.
    QCOMPARE(a.idsOf({ 41, 42 }, QStringLiteral("CheckID"), QStringLiteral("asc")), QList<qint64>());
    QCOMPARE(a.idsOf({}, QStringLiteral("CheckID"), QStringLiteral("asc")), QList<qint64>());
    // A draft ticked twice is one draft.
    QCOMPARE(a.idsOf({ 3, 3 }, QStringLiteral("CheckID"), QStringLiteral("asc")), QList<qint64> { 3 });
}

void TestDrafts::order_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QList<qint64>>("ids");
    // With the rows stored by order(), the check numbers 1001, 2002 and 3003 belong to ids 2, 3
    // and 1, which gives this list.
    QTest::newRow("check number ascending") << "CheckNo"
                                            << "asc" << QList<qint64> { 2, 3, 1 };
    QTest::newRow("check id descending") << "CheckID"
                                         << "desc" << QList<qint64> { 3, 2, 1 };
    QTest::newRow("any case of column and direction") << "checkno"
                                                      << "DESC" << QList<qint64> { 1, 3, 2 };
    // Amounts must sort as numbers: 3, 20, 100 gives ids 3, 1, 2, whereas sorting them as text
    // would put 100 first and give 2, 1, 3.
    QTest::newRow("amount") << "AMOUNT"
                            << "Asc" << QList<qint64> { 3, 1, 2 };
}

void TestDrafts::order()
{
    QFETCH(QString, field);
    QFETCH(QString, order);
    QFETCH(QList<qint64>, ids);
    Account a;
    insertDraft(a.file, 1, { { QStringLiteral("CheckNo"), 3003 }, { QStringLiteral("Amount"), 20.0 } });
    insertDraft(a.file, 2, { { QStringLiteral("CheckNo"), 1001 }, { QStringLiteral("Amount"), 100.0 } });
    insertDraft(a.file, 3, { { QStringLiteral("CheckNo"), 2002 }, { QStringLiteral("Amount"), 3.0 } });
    QCOMPARE(a.idsOf({ 3, 1, 2 }, field, order), ids);
}

void TestDrafts::unsafeOrderRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("order");
    // Extra text after a valid column or direction must make the whole read fail; it is not
    // trimmed down to the valid part.
    QTest::newRow("statement in the column") << "CheckID; delete from T104"
                                             << "asc";
    QTest::newRow("statement in the order") << "CheckID"
                                            << "asc; delete from T104";
    QTest::newRow("unknown column") << "Nothing"
                                    << "asc";
    // An empty direction is refused too, so callers must pass asc or desc explicitly.
    QTest::newRow("empty order") << "CheckID"
                                 << "";
}

void TestDrafts::unsafeOrderRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, order);
    Account a;
    insertDraft(a.file, 1);
    QVERIFY_THROWS_EXCEPTION(QmError, readDrafts(a.file, { 1 }, field, order));
    // The row count shows that the delete carried in the field or order text did not run before
    // the exception.
    QCOMPARE(rowsOf(a.file, QStringLiteral("T104")).size(), 1);
}

void TestDrafts::columnSpelling_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("column");
    QTest::newRow("as spelt") << "CheckNo"
                              << "CheckNo";
    QTest::newRow("lower case") << "checkno"
                                << "CheckNo";
    // The result is the column's own spelling, not the caller's, so CHECKED comes back as checked.
    QTest::newRow("upper case of a lower-case column") << "CHECKED"
                                                       << "checked";
    // A name that matches no column gives an empty string rather than an exception. QString
    // equality treats null and empty alike, so either passes.
    QTest::newRow("not a column") << "Total" << QString();
    QTest::newRow("column with more") << "CheckNo desc" << QString();
    QTest::newRow("empty") << "" << QString();
}

void TestDrafts::columnSpelling()
{
    QFETCH(QString, name);
    QFETCH(QString, column);
    QCOMPARE(draftColumn(name), column);
}

void TestDrafts::missingIds()
{
    Account a;
    insertDraft(a.file, 1);
    insertDraft(a.file, 2);
    // Missing ids come back in the order first asked for and once each: 999 is asked for twice but
    // listed once, ahead of 998.
    QCOMPARE(missingCheckIds(a.file, { 1, 999, 2, 998, 999 }), (QList<qint64> { 999, 998 }));
    QCOMPARE(missingCheckIds(a.file, { 2, 1 }), QList<qint64>());
    QCOMPARE(missingCheckIds(a.file, {}), QList<qint64>());
}

void TestDrafts::textAmount()
{
    Account a;
    // A text that is no number must raise ConvertError; reading it as zero would show a wrong
    // amount without any sign of trouble.
    insertDraft(a.file, 1, { { QStringLiteral("Amount"), QStringLiteral("lots") } });
    QVERIFY_THROWS_EXCEPTION(ConvertError, readDrafts(a.file, { 1 }, QStringLiteral("CheckID"), QStringLiteral("asc")));
}

// Runs without a GUI application object. The moc include that follows is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestDrafts)
#include "tst_drafts.moc"
