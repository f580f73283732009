/*
 * Runs the positive-pay export against a temporary account and checks the files it writes, the
 * marks it leaves in PayFileSent and the templates that shape the lines. Most tests build a
 * Fixture, which inserts drafts, logs prints and then voids some checks; writeFile turns that
 * history into a file. For the ready templates, readBack parses the file into Read records, which
 * are compared with expectedRecords, worked out from the same fixture list. Other tests compare
 * exact lines or expect a QmError whose text names the fault. A failed or empty export must leave
 * no marks, because marks decide what the next file leaves out.
 */
#include "core/errors.h"
#include "exchange/positivepay.h"
#include "store/database.h"
#include "store/issuedchecks.h"
#include "testsupport.h"

#include <QtTest>

#include <optional>

using namespace TestSupport;
using namespace PositivePay;

namespace {

// The export takes its clock as an argument, so this fixed moment makes the results exact: SentAt
// reads 2014-01-10 16:45:00 and the header's file date reads 01102014.
const QDateTime kNow(QDate(2014, 1, 10), QTime(16, 45, 0));
// The range from here to kTo covers the fixture's check dates, 2013-12-31 to 2014-01-03, so a
// record missing from a file was left out for some reason other than its date.
const QDate kFrom(2013, 12, 1);
const QDate kTo(2014, 1, 31);

// One check of the fixture as the bank should learn of it.
struct Check
{
    qint64 id;
    QString checkNo;
    double amount;
    QString payee;
    // Text in the form yyyyMMdd, as in 20131231; expectedRecords parses it with that pattern.
    QString date; // stored
    QString routing;
    // The digits are followed by a C that the files must not carry: 0123456789C is written as
    // 0123456789.
    QString account; // as in the MICR line
    // Decides whether the constructor of Fixture logs a print. With voided it gives the cases:
    // printed only is an issue record, printed and voided is a void, and voided alone is a void
    // too.
    bool printed;
    bool voided;
};

const QList<Check> &fixtureChecks()
{
    // Built on the first call and then shared, so Fixture and expectedRecords work from the same
    // values. A change here also shifts the totals, warning counts and literal lines written out
    // in the tests below.
    static const QList<Check> checks = {
        { 1, "1001", 123.45, "O'Brien Supplies, Inc.", "20131231", "076401251", "0123456789C", true, false },
        // A small check number (zero-filled in fixed width), the largest amount
        // fixed-80 takes, a payee past 40 characters; spoiled after printing.
        { 2, "42", 99999999.99, "A very long payee name that runs past forty characters", "20140102", "076401251",
            "0123456789C", true, true },
        { 3, "1003", 0.05, "Zoë \"Quoted\"", "20140102", "076401251", "0123456789C", true, false },
        // Voided before it was ever printed.
        { 4, "1004", 10, "Never Printed", "20140103", "076401251", "0123456789C", false, true },
    };
    return checks;
}

// An account holding the fixture: drafts, their prints and voids.
struct Fixture
{
    // Declared first and so built before the constructor's body runs, which needs its file path
    // for each insert.
    TempAccount a;
    QString file() const { return a.file; }

    // Drafts go in before the prints and voids that refer to their ids, and prints are logged a
    // day before the voids, so check 2 has a history of printed, then spoiled. Both fall before
    // kNow, the time of the export.
    explicit Fixture(const QList<Check> &checks = fixtureChecks())
    {
        QList<IssuedCheck> prints;
        QList<qint64> voids;
        for (const Check &c : checks) {
            insertDraft(a.file, int(c.id),
                { { QStringLiteral("CheckNo"), c.checkNo }, { QStringLiteral("Amount"), c.amount },
                    { QStringLiteral("PayableTo"), c.payee }, { QStringLiteral("CheckDate"), c.date },
                    { QStringLiteral("BankRouteNo"), c.routing }, { QStringLiteral("BankAccountNo"), c.account },
                    { QStringLiteral("BankAccountNoPost"), QString(QLatin1String("")) } });
            // An unprinted check gets no print entry, so the void of check 4 has to be reported
            // without one.
            if (c.printed) {
                IssuedCheck p;
                p.checkId = c.id;
                p.checkNo = c.checkNo;
                p.amount = c.amount;
                p.payableTo = c.payee;
                p.checkDate = c.date;
                p.routingNo = c.routing;
                p.accountNo = c.account;
                prints << p;
            }
            if (c.voided)
                voids << c.id;
        }
        IssuedChecks::logPrint(a.file, prints, QStringLiteral("checks.pdf"), kNow.addDays(-5));
        if (!voids.isEmpty())
            IssuedChecks::voidChecks(a.file, voids, QStringLiteral("spoiled"), kNow.addDays(-4));
    }
    // Counts the marks left by exports. One file with the whole fixture gives 4; a refused or
    // empty one must give 0.
    int sentRows() const { return int(rowsOf(a.file, QStringLiteral("PayFileSent")).size()); }
};

// A record as read back from a file.
struct Read
{
    QString code, account, checkNo;
    // The default of -1 matches no fixture amount, so a record whose amount was not read cannot
    // compare equal to an expected one.
    qint64 cents = -1;
    QDate date;
    QString payee;
    bool operator==(const Read &o) const
    {
        return code == o.code && account == o.account && checkNo == o.checkNo && cents == o.cents && date == o.date
            && payee == o.payee;
    }
};

// QtTest finds this overload through the namespace of Read and uses it to print the values when a
// comparison fails. It frees the text with delete[], which is why the result has to come from
// qstrdup.
char *toString(const Read &r)
{
    return qstrdup(QStringLiteral("[%1|%2|%3|%4|%5|%6]")
                       .arg(r.code, r.account, r.checkNo)
                       .arg(r.cents)
                       .arg(r.date.toString(Qt::ISODate), r.payee)
                       .toUtf8()
                       .constData());
}

// Splits one line of a comma-separated file with double-quote quoting.
QStringList splitCsv(const QString &line)
{
    QStringList out;
    QString cell;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            // A doubled quote inside a quoted cell stands for one quote, and the extra step of i
            // skips its twin. Thus "Zoë ""Quoted""" gives Zoë "Quoted": the first two pairs each
            // yield a mark and the last single quote closes the cell. This test must come before
            // the one for a closing quote, or the pair would end the cell.
            if (c == QLatin1Char('"') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                cell += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            out << cell;
            cell.clear();
        } else {
            cell += c;
        }
    }
    // The last cell has no comma after it and is added here. A line that ends in a comma therefore
    // gives an empty last cell, as with a record that has no payee, and the count of cells stays
    // right.
    out << cell;
    return out;
}

// Works on the digits alone, so no floating-point rounding can hide a wrong cent: "123.45" gives
// 123 * 100 + 45 = 12345. Text without exactly two digits after a single point, such as "7.5" or
// "12345", gives -1, which no expected record holds.
qint64 decimalCents(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 2 || parts.at(1).size() != 2)
        return -1;
    return parts.at(0).toLongLong() * 100 + parts.at(1).toLongLong();
}

// Lets zero-filled and plain numbers compare equal: "0000000042" and "42" both give "42". The last
// digit is kept, so "000" gives "0" rather than an empty text.
QString noLeadingZeros(const QString &digits)
{
    QString d = digits;
    while (d.size() > 1 && d.startsWith(QLatin1Char('0')))
        d.remove(0, 1);
    return d;
}

// Each ready template's own layout, read back.
QList<Read> readBack(const QString &templateName, const QByteArray &bytes)
{
    // A fault in the layout is returned as a single Read with the message in its code. The
    // comparison with expectedRecords then fails and prints that message, where an assertion macro
    // could not be used in a function that returns a value.
    QList<Read> out;
    // Splitting on CR LF leaves an empty piece after the last line end, which is dropped below. A
    // file with bare LF ends would stay one long line and fail the layout checks.
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (templateName == QLatin1String("csv-header")) {
        // value(0) gives an empty text for an empty file, where at(0) would be out of range.
        if (lines.value(0)
            != QLatin1String("Routing Number,Account Number,Check Number,Amount,Issue Date,Payee,Status"))
            return { Read { QStringLiteral("bad header ") + lines.value(0) } };
        for (const QString &line : lines.mid(1)) {
            const QStringList f = splitCsv(line);
            // Read has no member for the routing number, so it is checked here or not at all.
            if (f.size() != 7 || f.at(0) != QLatin1String("076401251"))
                return { Read { QStringLiteral("bad line ") + line } };
            out << Read { f.at(6), noLeadingZeros(f.at(1)), noLeadingZeros(f.at(2)), decimalCents(f.at(3)),
                QDate::fromString(f.at(4), QStringLiteral("MM/dd/yyyy")), f.at(5) };
        }
    } else if (templateName == QLatin1String("csv-plain")) {
        for (const QString &line : lines) {
            const QStringList f = splitCsv(line);
            if (f.size() != 6)
                return { Read { QStringLiteral("bad line ") + line } };
            // Qt reads a two-digit year as 19yy, so "123113" becomes 1913-12-31 and the hundred
            // years bring it to 2013-12-31. The order of cells also differs from csv-header: the
            // code comes first and the date stands before the amount.
            out << Read { f.at(0), noLeadingZeros(f.at(1)), noLeadingZeros(f.at(2)), decimalCents(f.at(4)),
                QDate::fromString(f.at(3), QStringLiteral("MMddyy")).addYears(100), f.at(5) };
        }
    } else {
        for (const QString &line : lines) {
            if (line.size() != 80)
                return { Read { QStringLiteral("line of %1 characters: ").arg(line.size()) + line } };
            // Columns counted from 0: account 0 to 11, check number 12 to 21, amount in cents 22
            // to 31, date 32 to 39, code 40, payee 41 to 79. A blank code means issued and is
            // turned into I, so the same expected records serve each template; a code other than V
            // or blank is caught just below.
            out << Read { line.mid(40, 1) == QLatin1String("V") ? QStringLiteral("V") : QStringLiteral("I"),
                noLeadingZeros(line.mid(0, 12)), noLeadingZeros(line.mid(12, 10)), line.mid(22, 10).toLongLong(),
                QDate::fromString(line.mid(32, 8), QStringLiteral("MMddyyyy")), line.mid(41).trimmed() };
            if (line.mid(40, 1) != QLatin1String("V") && line.mid(40, 1) != QLatin1String(" "))
                return { Read { QStringLiteral("bad code in ") + line } };
        }
    }
    return out;
}

// What each record should say in a template, in the file's order (routing,
// account, check number).
QList<Read> expectedRecords(const QString &templateName)
{
    QList<Check> checks = fixtureChecks();
    // Compared as numbers, since as text "1001" would come before "42". The fixture has one
    // routing number and one account, so the check number alone settles the order.
    std::sort(checks.begin(), checks.end(),
        [](const Check &a, const Check &b) { return a.checkNo.toInt() < b.checkNo.toInt(); });
    QList<Read> out;
    for (const Check &c : checks) {
        QString payee = c.payee;
        if (templateName == QLatin1String("fixed-80")) {
            // The accent is replaced one letter for one, before the cut, so the length is
            // unchanged. The long payee cut to 39 ends in "past f", not in a space, so the
            // trimming in readBack takes away only the padding.
            payee.replace(QStringLiteral("ë"), QStringLiteral("e"));
            payee = payee.left(39);
        } else if (templateName == QLatin1String("csv-plain")) {
            payee = payee.left(40);
        }
        // The account is given without its leading zero and its C, the form readBack reduces it
        // to. The amount is rounded because a product such as 99999999.99 * 100 may land just
        // beside the whole number of cents, and plain truncation could lose one.
        out << Read { c.voided ? QStringLiteral("V") : QStringLiteral("I"), QStringLiteral("123456789"), c.checkNo,
            qRound64(c.amount * 100), QDate::fromString(c.date, QStringLiteral("yyyyMMdd")), payee };
    }
    return out;
}

// Builds on the 80-column template, keeping its detail fields. Starts count from 1: the header has
// HDR in columns 1 to 3 and the date in 4 to 11; the trailer has TRL in 1 to 3, the count in 12 to
// 17 and the total in 18 to 29. Columns 4 to 11 of the trailer belong to no field and must come
// out blank.
Template fixedWithHeaderAndTrailer()
{
    Template t = readyTemplates().at(2);
    t.name = QStringLiteral("bank fixed");
    Field hdr;
    hdr.kind = FieldKind::Text;
    hdr.text = QStringLiteral("HDR");
    hdr.start = 1;
    hdr.width = 3;
    Field day = newField(FieldKind::FileDate, Layout::Fixed);
    day.start = 4;
    Field count = newField(FieldKind::RecordCount, Layout::Fixed);
    count.start = 12;
    count.width = 6;
    Field total = newField(FieldKind::TotalAmount, Layout::Fixed);
    total.start = 18;
    total.width = 12;
    t.header = { hdr, day };
    // A copy of the header's text field, so it keeps kind, start and width and only the text
    // changes.
    Field trl = hdr;
    trl.text = QStringLiteral("TRL");
    t.trailer = { trl, count, total };
    return t;
}

} // namespace

// QtTest calls each private slot as a test, except that a slot ending in _data fills the table of
// rows for its namesake. The tests build their own accounts, folders or templates and share no
// changed state, so one can be run alone.
class TestPositivePay : public QObject
{
    Q_OBJECT
private slots:
    void readyTemplateFiles_data();
    void readyTemplateFiles();
    void dateAndAmountForms_data();
    void dateAndAmountForms();
    void headerAndTrailerCountAndTotal();
    void alreadySentLeftOut();
    void voidAfterSendComesBack();
    void nothingToSend();
    void failedWriteMarksNothing_data();
    void failedWriteMarksNothing();
    void badDataStopsTheFile_data();
    void badDataStopsTheFile();
    void deletedDraftStillReported();
    void templateJsonRoundTrip();
    void templateFileRefused_data();
    void templateFileRefused();
    void templateProblems_data();
    void templateProblems();
    void storedTemplates();
};

void TestPositivePay::readyTemplateFiles_data()
{
    // Column names must match the QFETCH names in the test, and the streamed types must match
    // those declared here.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("warnings");
    QTest::newRow("csv-header") << "csv-header" << 0;
    // The long payee cut to 40.
    QTest::newRow("csv-plain") << "csv-plain" << 1;
    // The long payee cut to 39, the accent taken off.
    QTest::newRow("fixed-80") << "fixed-80" << 2;
}

void TestPositivePay::readyTemplateFiles()
{
    QFETCH(QString, name);
    QFETCH(int, warnings);
    Fixture f;
    const QString path = f.a.work.file(QStringLiteral("pp.txt"));
    const WriteResult r = writeFile(f.file(), findTemplate(f.file(), name), kFrom, kTo, false, path, kNow);
    QVERIFY(r.written);
    QCOMPARE(r.issued, 2);
    // The two voids are check 2, spoiled after printing, and check 4, never printed. Voided
    // amounts are kept apart from issued ones: 12345 + 5 = 12350 cents issued, 9999999999 + 1000
    // voided.
    QCOMPARE(r.voided, 2);
    QCOMPARE(r.issuedCents, 12350);
    QCOMPARE(r.voidedCents, 9999999999 + 1000);
    QCOMPARE(r.warnings.size(), warnings);
    QCOMPARE(readBack(name, readFile(path)), expectedRecords(name));
    // Every record is marked with the file and the time.
    QCOMPARE(f.sentRows(), 4);
    Database db(f.file());
    // Check 2 shows that a mark records what was told to the bank, a void with its amount, and not
    // merely that the check was sent. The amount is past the range of a 32-bit integer, hence
    // toLongLong.
    const Row mark = db.select(QStringLiteral("select * from PayFileSent where CheckID=2")).first();
    QCOMPARE(mark.text(QStringLiteral("Kind")), QStringLiteral("V"));
    QCOMPARE(mark.text(QStringLiteral("FileName")), path);
    QCOMPARE(mark.text(QStringLiteral("SentAt")), QStringLiteral("2014-01-10 16:45:00"));
    QCOMPARE(mark.value(QStringLiteral("AmountCents")).toLongLong(), 9999999999LL);
}

void TestPositivePay::dateAndAmountForms_data()
{
    QTest::addColumn<int>("dateForm");
    QTest::addColumn<int>("amountForm");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("line");
    // A year, month and day that need their leading zeros.
    QTest::newRow("MMDDYY, decimal") << int(DateForm::MMDDYY) << int(AmountForm::Decimal) << 1234.05
                                     << "030705,1234.05";
    QTest::newRow("MMDDYYYY, implied cents")
        << int(DateForm::MMDDYYYY) << int(AmountForm::ImpliedCents) << 0.07 << "03072005,7";
    // Whole dollars drop the cents rather than round them: 1999.99 gives 1999, not 2000.
    QTest::newRow("YYYYMMDD, whole dollars")
        << int(DateForm::YYYYMMDD) << int(AmountForm::WholeDollars) << 1999.99 << "20050307,1999";
    QTest::newRow("MM/DD/YYYY, decimal under a dollar")
        << int(DateForm::MM_DD_YYYY) << int(AmountForm::Decimal) << 0.5 << "03/07/2005,0.50";
    // Near ten trillion a double still has steps of about 0.002, so the cents survive and
    // 9999999999998.99 can be asked for exactly.
    QTest::newRow("YYMMDD, decimal of the most")
        << int(DateForm::YYMMDD) << int(AmountForm::Decimal) << 9999999999999.0 - 0.01 << "050307,9999999999998.99";
}

void TestPositivePay::dateAndAmountForms()
{
    QFETCH(int, dateForm);
    QFETCH(int, amountForm);
    QFETCH(double, amount);
    QFETCH(QString, line);
    Template t = readyTemplates().first();
    // With only these two fields the line depends on nothing else in the record, and members left
    // unset cannot cause an error or a warning.
    t.fields = { newField(FieldKind::IssueDate, Layout::Delimited), newField(FieldKind::Amount, Layout::Delimited) };
    t.dateForm = DateForm(dateForm);
    t.amountForm = AmountForm(amountForm);
    PayFileRecord r;
    r.checkDate = QStringLiteral("20050307");
    r.amount = amount;
    QStringList warnings;
    // detailLine gives the record without its line end, so the comparison is with the bare text.
    QCOMPARE(QString::fromLatin1(detailLine(t, r, &warnings)), line);
    QCOMPARE(warnings, QStringList());
}

void TestPositivePay::headerAndTrailerCountAndTotal()
{
    Fixture f;
    const QString path = f.a.work.file(QStringLiteral("pp.txt"));
    const WriteResult r = writeFile(f.file(), fixedWithHeaderAndTrailer(), kFrom, kTo, false, path, kNow);
    QVERIFY(r.written);
    // Read as Latin-1, where one byte is one character, so the length of 80 checked below holds
    // for bytes as well.
    const QStringList lines = QString::fromLatin1(readFile(path)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 4 + 2 + 1); // the last line end leaves an empty piece
    // The header is filled with blanks to the full record length, although its fields end at
    // column 11.
    QCOMPARE(lines.first(), QStringLiteral("HDR01102014").leftJustified(80));
    // Four records, $100,000,133.49 in implied cents.
    QCOMPARE(lines.at(5), QStringLiteral("TRL        000004010000013349").leftJustified(80));
    for (const QString &line : lines.mid(0, 6))
        QCOMPARE(line.size(), 80);
}

void TestPositivePay::alreadySentLeftOut()
{
    Fixture f;
    const Template t = findTemplate(f.file(), QStringLiteral("csv-plain"));
    const QString first = f.a.work.file(QStringLiteral("first.csv"));
    // This first file marks the four fixture checks as sent; the later counts rest on that.
    QVERIFY(writeFile(f.file(), t, kFrom, kTo, false, first, kNow).written);
    // A new check, printed after the first file.
    insertDraft(f.file(), 5, { { QStringLiteral("CheckNo"), 1005 }, { QStringLiteral("CheckDate"), "20140104" } });
    IssuedCheck p;
    p.checkId = 5;
    p.checkNo = QStringLiteral("1005");
    p.amount = 7.5;
    p.checkDate = QStringLiteral("20140104");
    p.routingNo = QStringLiteral("076401251");
    p.accountNo = QStringLiteral("0123456789C");
    IssuedChecks::logPrint(f.file(), { p }, QStringLiteral("more.pdf"), kNow);
    // A reprint of a sent check, unchanged, is not news to the bank.
    IssuedCheck again;
    again.checkId = 1;
    again.checkNo = QStringLiteral("1001");
    again.amount = 123.45;
    again.payableTo = QStringLiteral("O'Brien Supplies, Inc.");
    again.checkDate = QStringLiteral("20131231");
    again.routingNo = QStringLiteral("076401251");
    again.accountNo = QStringLiteral("0123456789C");
    IssuedChecks::logPrint(f.file(), { again }, QStringLiteral("again.pdf"), kNow);

    const QString second = f.a.work.file(QStringLiteral("second.csv"));
    const WriteResult r = writeFile(f.file(), t, kFrom, kTo, false, second, kNow);
    QCOMPARE(r.issued, 1);
    QCOMPARE(r.voided, 0);
    // Only check 1005 is new. Its empty payee still has its place, so the line ends in a comma
    // after 7.50.
    QCOMPARE(readFile(second), QByteArray("I,0123456789,1005,010414,7.50,\r\n"));

    const QString all = f.a.work.file(QStringLiteral("all.csv"));
    // Passing true takes in records already sent. There are five and not six, since the two prints
    // of check 1001 make one record, and all five count as sent before because the second file
    // marked 1005.
    const WriteResult everything = writeFile(f.file(), t, kFrom, kTo, true, all, kNow);
    QCOMPARE(everything.issued + everything.voided, 5);
    QCOMPARE(everything.sentBefore, 5);
}

void TestPositivePay::voidAfterSendComesBack()
{
    Fixture f;
    const Template t = findTemplate(f.file(), QStringLiteral("csv-plain"));
    QVERIFY(writeFile(f.file(), t, kFrom, kTo, false, f.a.work.file(QStringLiteral("a.csv")), kNow).written);
    // Check 1001 went to the bank as issued; now it is spoiled.
    IssuedChecks::voidChecks(f.file(), { 1 }, QStringLiteral("lost in the mail"), kNow);
    const QString next = f.a.work.file(QStringLiteral("b.csv"));
    const WriteResult r = writeFile(f.file(), t, kFrom, kTo, false, next, kNow);
    QCOMPARE(r.voided, 1);
    QCOMPARE(r.issued, 0);
    // The payee is quoted because it holds the delimiter, a comma; the other cells stand bare.
    QCOMPARE(readFile(next), QByteArray("V,0123456789,1001,123113,123.45,\"O'Brien Supplies, Inc.\"\r\n"));
    // A void the bank knows of stays.
    QCOMPARE(IssuedChecks::unvoidChecks(f.file(), { 1 }).refused.size(), 1);
}

void TestPositivePay::nothingToSend()
{
    Fixture f;
    const QString path = f.a.work.file(QStringLiteral("none.csv"));
    // No fixture check is dated in 2000. An empty result is reported through written and the text
    // of resultText, not by an exception, and it must not create the file.
    const WriteResult r
        = writeFile(f.file(), readyTemplates().first(), QDate(2000, 1, 1), QDate(2000, 12, 31), false, path, kNow);
    QVERIFY(!r.written);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(f.sentRows(), 0);
    QVERIFY(resultText(r, path).contains(QStringLiteral("no file was written")));
}

void TestPositivePay::failedWriteMarksNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("full disk") << "full";
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("missing folder") << "folder";
}

void TestPositivePay::failedWriteMarksNothing()
{
    QFETCH(QString, kind);
    Fixture f;
    QString path = f.a.work.file(QStringLiteral("pp.csv"));
    // Stands at the target before the export in the full-disk case, so the test can tell whether a
    // failed write damages a file that was already there.
    const QByteArray older = "older file\r\n";
    if (kind == QLatin1String("fifo"))
        QVERIFY(makeSpecialTarget(kind, path));
    else if (kind == QLatin1String("folder"))
        path = f.a.work.file(QStringLiteral("missing/pp.csv"));
    else
        QVERIFY(writeFile(path, older));
    {
        // The optional lets only the full-disk case set a limit. The block ends its life before
        // the later export, which has to succeed.
        std::optional<FileSizeLimit> limit;
        if (kind == QLatin1String("full")) {
            // Room for the older file and the account's journal, not for the new file.
            limit.emplace(60);
            QVERIFY(limit->ready());
        }
        QVERIFY_THROWS_EXCEPTION(QmError, writeFile(f.file(), readyTemplates().first(), kFrom, kTo, false, path, kNow));
    }
    // Marks without a delivered file would make the next export skip checks the bank never heard
    // of, so a failed write must leave none behind.
    QCOMPARE(f.sentRows(), 0);
    if (kind == QLatin1String("full"))
        QCOMPARE(readFile(path), older);
    // Nothing was marked, so the next file carries them all.
    const QString good = f.a.work.file(QStringLiteral("good.csv"));
    QCOMPARE(writeFile(f.file(), readyTemplates().first(), kFrom, kTo, false, good, kNow).issued, 2);
}

void TestPositivePay::badDataStopsTheFile_data()
{
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<int>("checkId");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("message");
    // The C is not counted: 1234567890123C leaves 13 digits for a field of 12, and the export
    // refuses rather than cut the number.
    QTest::newRow("account longer than its field")
        << "fixed-80" << 1 << "AccountNo" << QVariant("1234567890123C")
        << "The issued check 1001 (CheckID 1) cannot be written in the template \"fixed-80\": its field Account Number "
           "holds \"1234567890123\", 13 characters, where the layout has room for 12. Nothing was written.";
    QTest::newRow("check number longer than its field")
        << "fixed-80" << 1 << "CheckNo" << QVariant("12345678901")
        << "The issued check 12345678901 (CheckID 1) cannot be written in the template \"fixed-80\": its field Check "
           "Number holds \"12345678901\", 11 characters, where the layout has room for 10. Nothing was written.";
    // 100000000.00 is 10000000000 in implied cents, 11 digits for a field of 10. The fixture's
    // 99999999.99 is 9999999999 and just fits.
    QTest::newRow("amount past the field")
        << "fixed-80" << 1 << "Amount" << QVariant(100000000.0) << "its field Amount holds";
    QTest::newRow("line break in the payee") << "csv-header" << 1 << "PayableTo" << QVariant("Two\nLines")
                                             << "its field Payee holds a line break, which the layout cannot carry";
    QTest::newRow("delimiter without quotes")
        << "no quotes" << 1 << "PayableTo" << QVariant("Smith, John") << "holds the delimiter \",\", which the layout";
    QTest::newRow("letters in the check number")
        << "csv-header" << 1 << "CheckNo" << QVariant("10A1")
        << "its field Check Number holds \"10A1\", which is not a check number";
    QTest::newRow("no account number") << "csv-plain" << 1 << "AccountNo" << QVariant("C")
                                       << "its field Account Number holds \"C\", which is not an account number";
    QTest::newRow("date that is no date") << "csv-header" << 1 << "CheckDate" << QVariant("20131350")
                                          << "its field Issue Date holds \"20131350\", which is not a date";
    // The file is written as its records are read: a fault in a record
    // after others still leaves nothing behind.
    QTest::newRow("later check's date that is no date") << "csv-header" << 3 << "CheckDate" << QVariant("20131350")
                                                        << "The issued check 1003 (CheckID 3) cannot be written";
}

void TestPositivePay::badDataStopsTheFile()
{
    QFETCH(QString, templateName);
    QFETCH(int, checkId);
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, message);
    Fixture f;
    {
        Database db(f.file());
        // A column name cannot be a bound value, so it is put into the statement from the test's
        // own table, while the value and the id are bound. The print log is changed and not the
        // draft, since the export reports a printed check from its print.
        db.exec(QStringLiteral("update PrintLog set %1=? where CheckID=?").arg(column), { value, checkId });
    }
    Template t
        = templateName == QLatin1String("no quotes") ? readyTemplates().first() : findTemplate(f.file(), templateName);
    if (templateName == QLatin1String("no quotes"))
        t.quoting = Quoting::None;
    const QString path = f.a.work.file(QStringLiteral("pp.txt"));
    try {
        writeFile(f.file(), t, kFrom, kTo, false, path, kNow);
        // QFAIL returns from the test, so the checks after the block run only when the error was
        // thrown.
        QFAIL("no error");
    } catch (const QmError &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
    QVERIFY(!QFile::exists(path));
    QCOMPARE(f.sentRows(), 0);
    // The filter also finds names that merely contain pp.txt, so a partly written file left under
    // a longer name would show up here.
    QCOMPARE(entriesOf(f.a.work.path()).filter(QStringLiteral("pp.txt")), QStringList());
}

void TestPositivePay::deletedDraftStillReported()
{
    // The check is out in the world: deleting its draft does not take it off the bank's list.
    Fixture f;
    // Removes the drafts of the whole fixture. The counts stay at two and two, so even check 4,
    // voided and never printed, is reported without its draft.
    f.a.exec(QStringLiteral("delete from T104"));
    const WriteResult r = writeFile(
        f.file(), readyTemplates().first(), kFrom, kTo, false, f.a.work.file(QStringLiteral("pp.csv")), kNow);
    QCOMPARE(r.issued, 2);
    QCOMPARE(r.voided, 2);
}

void TestPositivePay::templateJsonRoundTrip()
{
    for (const Template &t : readyTemplates())
        QCOMPARE(toJson(fromJson(toJson(t))), toJson(t));
    TempWorkDir work;
    Template custom = fixedWithHeaderAndTrailer();
    // These four settings move away from those of the 80-column template: CR LF line ends, implied
    // cents, MMDDYYYY and a blank issue code. The round trip thus has to carry values other than
    // the ready ones.
    custom.crlf = false;
    custom.amountForm = AmountForm::WholeDollars;
    custom.dateForm = DateForm::YYMMDD;
    custom.issueCode = QStringLiteral("I");
    const QString path = work.file(QStringLiteral("bank.json"));
    exportTemplate(custom, path);
    const Template back = importTemplate(path);
    QCOMPARE(toJson(back), toJson(custom));
    QCOMPARE(back.header.size(), 2);
    QCOMPARE(back.trailer.at(2).kind, FieldKind::TotalAmount);
}

void TestPositivePay::templateFileRefused_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    QTest::newRow("not JSON") << QByteArray("name: x") << "it is not JSON";
    QTest::newRow("another format") << QByteArray("{\"name\":\"x\"}") << "it is not a positive-pay template";
    QTest::newRow("unknown field") << QByteArray(
        "{\"format\":\"quillmoor-positive-pay-template\",\"name\":\"x\",\"fields\":[{\"field\":\"memo\"}]}")
                                   << "\"memo\" is not a field";
    // The account covers columns 1 to 10 and the amount would start at 5, inside it.
    QTest::newRow("overlapping fields") << QByteArray(
        "{\"format\":\"quillmoor-positive-pay-template\",\"name\":\"x\",\"layout\":\"fixed-width\","
        "\"fields\":[{\"field\":\"account\",\"start\":1,\"width\":10},"
        "{\"field\":\"amount\",\"start\":5,\"width\":10}]}")
                                        << "overlaps the field Account Number (columns 1 to 10)";
    QTest::newRow("width not a number") << QByteArray(
        "{\"format\":\"quillmoor-positive-pay-template\",\"name\":\"x\",\"fields\":[{\"field\":"
        "\"account\",\"width\":\"ten\"}]}")
                                        << "\"width\" must be a whole number";
}

void TestPositivePay::templateFileRefused()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    TempWorkDir work;
    const QString path = work.file(QStringLiteral("t.json"));
    QVERIFY(writeFile(path, json));
    try {
        importTemplate(path);
        QFAIL("no error");
    } catch (const QmError &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        // The message must also name the file, so a user who picked the wrong one can tell which
        // was refused.
        QVERIFY2(e.message().contains(path), qPrintable(e.message()));
    }
}

void TestPositivePay::templateProblems_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("no name") << 0 << "The template needs a name.";
    QTest::newRow("same codes") << 1 << "The issue and void codes must differ";
    QTest::newRow("quote as delimiter") << 2 << "The delimiter must be a tab or a mark";
    QTest::newRow("fixed field without width") << 3 << "needs a width";
    QTest::newRow("payee in a trailer") << 4 << "The trailer field 1 (Payee) cannot be in a trailer record.";
    QTest::newRow("field past the record") << 5 << "ends at column 81, beyond the record length 80";
    QTest::newRow("code wider than its field") << 6 << "is narrower than the issue and void codes";
    QTest::newRow("no fields") << 7 << "The detail record needs at least one field.";
}

void TestPositivePay::templateProblems()
{
    QFETCH(int, fault);
    QFETCH(QString, message);
    // Faults of names, codes, delimiters and empty field lists start from the first, delimited
    // template; 3 to 6 concern widths and positions and need the fixed-width one.
    Template t = readyTemplates().at(fault == 0 || fault == 1 || fault == 2 || fault == 7 ? 0 : 2);
    switch (fault) {
    case 0:
        // Blanks alone count as no name.
        t.name = QStringLiteral("  ");
        break;
    case 1:
        t.voidCode = t.issueCode;
        break;
    case 2:
        t.delimiter = QLatin1Char('"');
        break;
    case 3:
        t.fields[0].width = 0;
        break;
    case 4:
        t.trailer = { newField(FieldKind::Payee, Layout::Fixed) };
        break;
    case 5:
        // The payee is the last field and starts at column 42, so a width of 40 ends at 42 + 40 -
        // 1 = 81; with its usual 39 it ends at 80.
        t.fields.last().width = 40;
        break;
    case 6:
        // Two characters for a code field one column wide.
        t.voidCode = QStringLiteral("VV");
        break;
    case 7:
        t.fields.clear();
        break;
    }
    const QStringList found = problems(t);
    // Only part of the list is looked for, because one change may give rise to more than one
    // problem. The loop below shows that the ready templates have none, so what is found here
    // comes from the change.
    QVERIFY2(found.join(QLatin1Char('\n')).contains(message), qPrintable(found.join(QLatin1Char('\n'))));
    for (const Template &ready : readyTemplates())
        QCOMPARE(problems(ready), QStringList());
}

void TestPositivePay::storedTemplates()
{
    Fixture f;
    Template mine = readyTemplates().at(1);
    mine.name = QStringLiteral("Harbour Bank");
    mine.delimiter = QLatin1Char('|');
    saveTemplate(f.file(), mine, false);
    // Ready templates come first, followed by the account's own.
    QCOMPARE(templateNames(f.file()), QStringList({ "csv-header", "csv-plain", "fixed-80", "Harbour Bank" }));
    // Names are found without regard to case. The same rule makes CSV-Header clash with csv-header
    // below, and passing true as the last argument does not get past it.
    const Template back = findTemplate(f.file(), QStringLiteral("harbour bank"));
    QCOMPARE(back.delimiter, QLatin1Char('|'));
    // A ready template's name is not for the account's own.
    mine.name = QStringLiteral("CSV-Header");
    QVERIFY_THROWS_EXCEPTION(QmError, saveTemplate(f.file(), mine, true));
    QVERIFY_THROWS_EXCEPTION(QmError, findTemplate(f.file(), QStringLiteral("nobody")));
    const QString path = f.a.work.file(QStringLiteral("pipe.csv"));
    writeFile(f.file(), back, kFrom, kTo, false, path, kNow);
    // With | as the delimiter, the comma in the payee needs no quotes. The leading CR LF ties the
    // match to the start of a line; check 42 sorts first, so 1001 does have a line before it.
    QVERIFY(readFile(path).contains("\r\nI|0123456789|1001|123113|123.45|O'Brien Supplies, Inc.\r\n"));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file has to be
// included here because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestPositivePay)
#include "tst_positivepay.moc"
