/*
 * Pins down the rules behind the draft editor as plain functions, without any window: which keys
 * the amount box takes, how the amount is rewritten on leaving it, which blank or wrong field is
 * reported first, and what is said about routing numbers and the MICR line. Most tests are tables
 * of inputs and expected results. The tests of firstProblem() start from completeEntry(), which
 * passes all its checks, and spoil it, so the reported problem can only come from that change. No
 * state is shared between tests.
 */
#include "register/amountrules.h"
#include "register/draftrules.h"
#include "register/micrhints.h"
#include "render/words.h"

#include <QtTest>

namespace {

// The editor's texts for a draft that passes every check; rows of the
// tables change one of them.
struct Entry
{
    Draft d;
    // Kept as text beside the draft because firstProblem() takes the amount as typed: an empty
    // text, "ten" and "-5.00" must all reach it unparsed.
    QString amount = QStringLiteral("125.50");
};

// Every field that firstProblem() looks at is filled with an acceptable value. If one of them
// stopped being acceptable, every row that expects a later field would report the wrong one.
Entry completeEntry()
{
    Entry e;
    e.d.payerName = QStringLiteral("Brackenfold Ltd");
    e.d.bankName = QStringLiteral("My Bank");
    e.d.payableTo = QStringLiteral("O'Brien Supplies");
    e.d.bankRouteNo = QStringLiteral("076401251");
    e.d.bankAccountNo = QStringLiteral("0123456789");
    e.d.checkNo = QStringLiteral("1001");
    return e;
}

using Setter = void (*)(Entry &);

} // namespace

// Lets a function pointer be stored in a test column and read back by QFETCH. The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Setter)

class TestDraftRules : public QObject
{
    Q_OBJECT
private slots:
    void amountKeys_data();
    void amountKeys();
    void amountOnExit_data();
    void amountOnExit();
    void firstProblem_data();
    void firstProblem();
    void blankChecksComeInTheirOrder();
    void routingCheckDigit_data();
    void routingCheckDigit();
    void micrLineJoinsTheAccountParts();
    void micrWarning_data();
    void micrWarning();
};

void TestDraftRules::amountKeys_data()
{
    // The whole text in the box when the key arrives. The limit is measured on this one.
    QTest::addColumn<QString>("before");
    // What remains of the text once the selected part is replaced. It differs from before only
    // when something is selected, and it decides whether a point is a second one.
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<bool>("accept");
    // True when the box is to be reset; the rows that expect this also expect the key to be
    // refused.
    QTest::addColumn<bool>("reset");

    QTest::newRow("digit") << QStringLiteral("12") << QStringLiteral("12") << QChar('3') << true << false;
    QTest::newRow("first point") << QStringLiteral("12") << QStringLiteral("12") << QChar('.') << true << false;
    QTest::newRow("second point") << QStringLiteral("12.5") << QStringLiteral("12.5") << QChar('.') << false << false;
    QTest::newRow("letter") << QStringLiteral("12") << QStringLiteral("12") << QChar('a') << false << false;
    QTest::newRow("minus") << QStringLiteral("12") << QStringLiteral("12") << QChar('-') << false << false;
    QTest::newRow("comma") << QStringLiteral("12") << QStringLiteral("12") << QChar(',') << false << false;
    QTest::newRow("blank") << QStringLiteral("12") << QStringLiteral("12") << QChar(' ') << false << false;
    // Backspace and Enter arrive as characters 8 and 13. They are neither digits nor points, so
    // they need to be let through on their own account.
    QTest::newRow("backspace") << QStringLiteral("12") << QStringLiteral("12") << QChar(8) << true << false;
    QTest::newRow("enter") << QStringLiteral("12") << QStringLiteral("12") << QChar(13) << true << false;
    QTest::newRow("empty box takes a digit") << QString() << QString() << QChar('5') << true << false;
    // Text that is not a number does not count as over the limit, so the digit is taken;
    // amountOnExit covers what becomes of such text.
    QTest::newRow("pasted text takes a digit")
        << QStringLiteral("abc") << QStringLiteral("abc") << QChar('5') << true << false;
    QTest::newRow("at the limit") << QStringLiteral("9999999.99") << QStringLiteral("9999999.99") << QChar('9') << true
                                  << false;
    // The text before the key is what is measured, so eight digits appear
    // and the next key starts again.
    QTest::newRow("eight digits") << QStringLiteral("9999999") << QStringLiteral("9999999") << QChar('9') << true
                                  << false;
    // Here before already holds eight digits, so the key is refused and the box reset.
    QTest::newRow("over the limit") << QStringLiteral("99999999") << QStringLiteral("99999999") << QChar('1') << false
                                    << true;
    // The limit comes before the check of the key itself: a letter would be refused anyway, but
    // the reset still has to happen.
    QTest::newRow("over the limit, letter")
        << QStringLiteral("10000000") << QStringLiteral("10000000") << QChar('x') << false << true;
    // All of "0.00" is selected, so kept is empty and the new point is the only one.
    QTest::newRow("point over a selection holding one")
        << QStringLiteral("0.00") << QString() << QChar('.') << true << false;
    // Only "50" is selected. "12." stays and already holds the point, so another is refused.
    QTest::newRow("point beside a selection")
        << QStringLiteral("12.50") << QStringLiteral("12.") << QChar('.') << false << false;
    // Even backspace, accepted elsewhere, gives way to the reset once the text is over the limit.
    QTest::newRow("over the limit, backspace")
        << QStringLiteral("10000000") << QStringLiteral("10000000") << QChar(8) << false << true;
}

void TestDraftRules::amountKeys()
{
    QFETCH(QString, before);
    QFETCH(QString, kept);
    QFETCH(QChar, key);
    QFETCH(bool, accept);
    QFETCH(bool, reset);
    const AmountRules::KeyOutcome out = AmountRules::onKey(before, kept, key);
    QCOMPARE(out.acceptKey, accept);
    QCOMPARE(out.resetText, reset);
}

void TestDraftRules::amountOnExit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown"); // empty: not a number

    QTest::newRow("whole") << QStringLiteral("12") << QStringLiteral("12.00");
    QTest::newRow("one decimal") << QStringLiteral("12.5") << QStringLiteral("12.50");
    QTest::newRow("trailing point") << QStringLiteral("7.") << QStringLiteral("7.00");
    QTest::newRow("leading point") << QStringLiteral(".5") << QStringLiteral("0.50");
    // The third decimal is rounded, not cut off: cutting would give 1.00.
    QTest::newRow("rounds") << QStringLiteral("1.006") << QStringLiteral("1.01");
    QTest::newRow("pasted with blanks") << QStringLiteral(" 42 ") << QStringLiteral("42.00");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("pasted words") << QStringLiteral("twelve") << QString();
    QTest::newRow("pasted currency") << QStringLiteral("$12") << QString();
    QTest::newRow("not a finite number") << QStringLiteral("inf") << QString();
    QTest::newRow("nan") << QStringLiteral("nan") << QString();
}

void TestDraftRules::amountOnExit()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    const std::optional<QString> out = AmountRules::onExit(text);
    if (shown.isEmpty())
        QVERIFY2(!out, qPrintable(out.value_or(QString())));
    else
        QCOMPARE(out.value_or(QStringLiteral("<none>")), shown);
}

void TestDraftRules::firstProblem_data()
{
    // Each row carries a function that spoils a complete entry, so the row shows only what
    // differs.
    QTest::addColumn<Setter>("change");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");

    // A lambda without captures converts to a plain function pointer. The conversion is written
    // out because the value streamed into a row must have the column's exact type.
    QTest::newRow("complete") << Setter([](Entry &) {}) << QString() << QString();
    // Blanks alone count as blank, and so does a tab in the payee row below.
    QTest::newRow("payer of blanks") << Setter([](Entry &e) { e.d.payerName = QStringLiteral("   "); })
                                     << QStringLiteral("cbPayerName") << QStringLiteral("Payer name is blank!");
    QTest::newRow("bank") << Setter([](Entry &e) { e.d.bankName.clear(); }) << QStringLiteral("edBankName")
                          << QStringLiteral("Bank name is blank!");
    QTest::newRow("pay to") << Setter([](Entry &e) { e.d.payableTo = QStringLiteral("\t "); })
                            << QStringLiteral("CmbPay") << QStringLiteral("Payee is blank!");
    QTest::newRow("routing") << Setter([](Entry &e) { e.d.bankRouteNo.clear(); }) << QStringLiteral("edRoutingNumber")
                             << QStringLiteral("Routing number is blank!");
    QTest::newRow("account") << Setter([](Entry &e) { e.d.bankAccountNo = QStringLiteral(" "); })
                             << QStringLiteral("edBankAccount") << QStringLiteral("Bank account is blank!");
    QTest::newRow("check number") << Setter([](Entry &e) { e.d.checkNo.clear(); }) << QStringLiteral("edCheckNo")
                                  << QStringLiteral("Check number is blank!");
    QTest::newRow("amount empty") << Setter([](Entry &e) { e.amount.clear(); }) << QStringLiteral("EdtAmount")
                                  << QStringLiteral("Amount is blank!");
    // Text that is no number gets the same message as an empty box.
    QTest::newRow("amount pasted text") << Setter([](Entry &e) { e.amount = QStringLiteral("ten"); })
                                        << QStringLiteral("EdtAmount") << QStringLiteral("Amount is blank!");
    QTest::newRow("amount zero") << Setter([](Entry &e) { e.amount = QStringLiteral("0.00"); })
                                 << QStringLiteral("EdtAmount") << DraftRules::kAmountZero;
    // 0.004 becomes 0.00 at two decimals, so the zero test has to look at the rounded amount, not
    // at the typed one.
    QTest::newRow("amount rounds to zero") << Setter([](Entry &e) { e.amount = QStringLiteral("0.004"); })
                                           << QStringLiteral("EdtAmount") << DraftRules::kAmountZero;
    // A negative amount is out of range; it does not get the message for zero.
    QTest::newRow("amount negative") << Setter([](Entry &e) { e.amount = QStringLiteral("-5.00"); })
                                     << QStringLiteral("EdtAmount") << kAmountRangeMessage;
    // One cent above 99999999.99, the largest amount accepted further down.
    QTest::newRow("amount beyond the words") << Setter([](Entry &e) { e.amount = QStringLiteral("100000000.00"); })
                                             << QStringLiteral("EdtAmount") << kAmountRangeMessage;
    QTest::newRow("smallest amount") << Setter([](Entry &e) { e.amount = QStringLiteral("0.01"); }) << QString()
                                     << QString();
    QTest::newRow("largest amount") << Setter([](Entry &e) { e.amount = QStringLiteral("99999999.99"); }) << QString()
                                    << QString();
    // A check number need not be a number: letters and dashes pass, and the size limit concerns
    // long digit strings.
    QTest::newRow("check number with letters")
        << Setter([](Entry &e) { e.d.checkNo = QStringLiteral("12A-7"); }) << QString() << QString();
    // 9223372036854775807 is 2^63 - 1. The next row is one higher and must be refused.
    QTest::newRow("longest check number in a 64-bit integer")
        << Setter([](Entry &e) { e.d.checkNo = QStringLiteral("9223372036854775807"); }) << QString() << QString();
    QTest::newRow("check number beyond a 64-bit integer")
        << Setter([](Entry &e) { e.d.checkNo = QStringLiteral("9223372036854775808"); }) << QStringLiteral("edCheckNo")
        << DraftRules::kCheckNoTooBig;
    // Far beyond the limit, where a conversion that wrapped around or stopped early could pass for
    // a small number.
    QTest::newRow("fifty digits") << Setter([](Entry &e) { e.d.checkNo = QString(50, QLatin1Char('7')); })
                                  << QStringLiteral("edCheckNo") << DraftRules::kCheckNoTooBig;
}

void TestDraftRules::firstProblem()
{
    QFETCH(Setter, change);
    QFETCH(QString, field);
    QFETCH(QString, message);
    Entry e = completeEntry();
    change(e);
    const std::optional<DraftRules::Problem> p = DraftRules::firstProblem(e.d, e.amount);
    // No problem is turned into two empty strings, which is how the table writes a passing row.
    QCOMPARE(p ? p->field : QString(), field);
    QCOMPARE(p ? p->message : QString(), message);
}

void TestDraftRules::blankChecksComeInTheirOrder()
{
    // Clearing the fields from the last check to the first moves the
    // reported field back one step at a time.
    const QStringList order = { QStringLiteral("cbPayerName"), QStringLiteral("edBankName"), QStringLiteral("CmbPay"),
        QStringLiteral("edRoutingNumber"), QStringLiteral("edBankAccount"), QStringLiteral("edCheckNo"),
        QStringLiteral("EdtAmount") };
    Entry e = completeEntry();
    // Must follow the same sequence as order, because one index is used for both.
    QString *fields[] = { &e.d.payerName, &e.d.bankName, &e.d.payableTo, &e.d.bankRouteNo, &e.d.bankAccountNo,
        &e.d.checkNo, &e.amount };
    // At step i the fields from i to the last are blank and the earliest of them must be named.
    // Clearing from the front instead would report cbPayerName every time and prove nothing about
    // the rest.
    for (int i = order.size() - 1; i >= 0; --i) {
        fields[i]->clear();
        const std::optional<DraftRules::Problem> p = DraftRules::firstProblem(e.d, e.amount);
        // Leaves the test before p is dereferenced when no problem was found.
        QVERIFY(p);
        QCOMPARE(p->field, order.at(i));
    }
}

void TestDraftRules::routingCheckDigit_data()
{
    QTest::addColumn<QString>("routing");
    // Stored as int, so the verdict's type needs no metatype of its own.
    QTest::addColumn<int>("verdict");
    QTest::addColumn<bool>("warned");

    using R = MicrHints::Routing;
    // The digits are weighted 3, 7, 1 in turn and the sum must be a multiple of 10: 3*(0+4+2) +
    // 7*(7+0+5) + (6+1+1) = 18 + 84 + 8 = 110.
    QTest::newRow("076401251") << QStringLiteral("076401251") << int(R::Valid) << false;
    QTest::newRow("021000021") << QStringLiteral("021000021") << int(R::Valid) << false;
    QTest::newRow("111000025") << QStringLiteral("111000025") << int(R::Valid) << false;
    // The last digit has weight 1, so the sum becomes 111.
    QTest::newRow("last digit off") << QStringLiteral("076401252") << int(R::BadCheckDigit) << true;
    // Swapping the first two digits gives 3*(7+4+2) + 7*(0+0+5) + 8 = 82. The different weights
    // are what reveals a swap.
    QTest::newRow("two digits swapped") << QStringLiteral("706401251") << int(R::BadCheckDigit) << true;
    QTest::newRow("all zeros pass the sum") << QStringLiteral("000000000") << int(R::Valid) << false;
    QTest::newRow("eight digits") << QStringLiteral("07640125") << int(R::NotNineDigits) << true;
    QTest::newRow("ten digits") << QStringLiteral("0764012510") << int(R::NotNineDigits) << true;
    QTest::newRow("a letter") << QStringLiteral("07640125A") << int(R::NotNineDigits) << true;
    QTest::newRow("a blank") << QStringLiteral("07640 251") << int(R::NotNineDigits) << true;
    // QChar::isDigit() accepts these nine characters, so a check built on it would let them
    // through. Only 0 to 9 count here.
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("٠٧٦٤٠١٢٥١") << int(R::NotNineDigits) << true;
    // Empty has its own verdict and no warning; the blank field is already reported by
    // firstProblem().
    QTest::newRow("empty") << QString() << int(R::Empty) << false;
    // The first two digits: 00 to 12, 21 to 32, 61 to 72 and 80 are in use, even with a sound check digit.
    QTest::newRow("prefix 12") << QStringLiteral("120000003") << int(R::Valid) << false;
    // The check digit is sound, 3*1 + 7*3 + 6 = 30, so only the prefix can cause this verdict. The
    // other prefix rows are built the same way.
    QTest::newRow("prefix 13") << QStringLiteral("130000006") << int(R::UnknownPrefix) << true;
    QTest::newRow("prefix 20") << QStringLiteral("200000004") << int(R::UnknownPrefix) << true;
    QTest::newRow("prefix 21") << QStringLiteral("210000007") << int(R::Valid) << false;
    QTest::newRow("prefix 32") << QStringLiteral("320000007") << int(R::Valid) << false;
    QTest::newRow("prefix 33") << QStringLiteral("330000000") << int(R::UnknownPrefix) << true;
    QTest::newRow("prefix 60") << QStringLiteral("600000002") << int(R::UnknownPrefix) << true;
    QTest::newRow("prefix 61") << QStringLiteral("610000005") << int(R::Valid) << false;
    QTest::newRow("prefix 73") << QStringLiteral("730000008") << int(R::UnknownPrefix) << true;
    QTest::newRow("prefix 80") << QStringLiteral("800000006") << int(R::Valid) << false;
    QTest::newRow("prefix 81") << QStringLiteral("810000009") << int(R::UnknownPrefix) << true;
    QTest::newRow("prefix 99") << QStringLiteral("990000000") << int(R::UnknownPrefix) << true;
}

void TestDraftRules::routingCheckDigit()
{
    QFETCH(QString, routing);
    QFETCH(int, verdict);
    QFETCH(bool, warned);
    QCOMPARE(int(MicrHints::checkRouting(routing)), verdict);
    QCOMPARE(!MicrHints::routingWarning(routing).isEmpty(), warned);
}

void TestDraftRules::micrLineJoinsTheAccountParts()
{
    // The check number is padded to nine digits and set between two C's, the routing number
    // between two A's. The three account parts then follow without separators: nothing, 0123456789
    // and C, so the last C comes from the account and does not close the line.
    QCOMPARE(MicrHints::micrLine(QStringLiteral("1001"), QStringLiteral("123456789"), QString(),
                 QStringLiteral("0123456789"), QStringLiteral("C")),
        QStringLiteral("C000001001C A123456789A0123456789C"));
    // Empty parts keep the frame: nine zeros for the check number and AA around no routing number.
    // D, the first account part, goes before 55, and the empty last part adds nothing.
    QCOMPARE(MicrHints::micrLine(QString(), QString(), QStringLiteral("D"), QStringLiteral("55"), QString()),
        QStringLiteral("C000000000C AAD55"));
}

void TestDraftRules::micrWarning_data()
{
    QTest::addColumn<QString>("checkNo");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("warning");

    // Blanks and an upper-case D in the account raise no warning.
    QTest::newRow("sound") << QStringLiteral("1001") << QStringLiteral("0123 456D") << QString();
    // Nine digits is the width micrLine() pads to, so this number just fits.
    QTest::newRow("nine digits fit") << QStringLiteral("123456789") << QStringLiteral("1") << QString();
    QTest::newRow("ten digits") << QStringLiteral("1234567890") << QStringLiteral("1")
                                << QStringLiteral("CheckNo has more than 9 digits and runs into the routing number.");
    QTest::newRow("lower-case symbol") << QStringLiteral("1001") << QStringLiteral("12c")
                                       << QStringLiteral("The MICR font cannot print \"c\" (Bank Account).");
    // The dash occurs twice but is listed once, in order of first appearance. E shows that not
    // every capital letter can be printed.
    QTest::newRow("each character once") << QStringLiteral("1001") << QStringLiteral("1-2-3E")
                                         << QStringLiteral("The MICR font cannot print \"-\", \"E\" (Bank Account).");
    // QString holds this character as two code units. It must be reported as one character, not as
    // two unreadable halves.
    QTest::newRow("outside the basic plane")
        << QStringLiteral("1001") << QString::fromUtf8("12\xF0\x9F\x92\xB2")
        << QString::fromUtf8("The MICR font cannot print \"\xF0\x9F\x92\xB2\" (Bank Account).");
    // Eleven digits and an x raise both messages, the unprintable character first, with a blank
    // between the two.
    QTest::newRow("both") << QStringLiteral("10012345678x") << QStringLiteral("1")
                          << QStringLiteral(
                                 "The MICR font cannot print \"x\" (CheckNo). CheckNo has more than 9 digits "
                                 "and runs into the routing number.");
}

void TestDraftRules::micrWarning()
{
    QFETCH(QString, checkNo);
    QFETCH(QString, account);
    QFETCH(QString, warning);
    // The name in each pair is what the warning puts in parentheses. The routing number stays
    // sound, so only the row's two values can raise a warning.
    const QList<MicrHints::Source> sources = {
        { QStringLiteral("CheckNo"), checkNo },
        { QStringLiteral("Routing Number"), QStringLiteral("076401251") },
        { QStringLiteral("Bank Account"), account },
    };
    // The check number goes in twice: among the sources for its characters, and by itself for its
    // length.
    QCOMPARE(MicrHints::micrWarning(sources, checkNo), warning);
}

QTEST_GUILESS_MAIN(TestDraftRules)
#include "tst_draftrules.moc"
