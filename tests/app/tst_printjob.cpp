/*
 * Tests CheckPrintJob inside this process against an account in a temporary work directory. Drafts
 * and layout changes are written straight to the account's database; the job then reads them
 * through the data module, fills the Report, and a ReportCatcher records what would be shown. The
 * tests look at the items on those pages. A run that cannot print either returns false with a
 * message or throws QmError, and in both cases no report may be shown.
 */
#include "app/printjob.h"
#include "core/errors.h"
#include "render/report.h"
#include "reportcatcher.h"
#include "store/database.h"
#include "store/datamodule.h"
#include "store/settingsfile.h"
#include "testsupport.h"

#include <QtTest>

using namespace TestSupport;

namespace {

// A fresh account with drafts, and the job that prints them.
struct Account
{
    // Members are built in this order and destroyed in reverse, so the work directory must come
    // first and outlive the rest. The job comes last because it is built from dm and report.
    TempWorkDir work;
    RecordingPrompts prompts;
    ReportCatcher presenter;
    TDataModule1 dm;
    Report report;
    CheckPrintJob job { dm, report };

    Account()
    {
        // The settings file must exist before DataModuleCreate runs. After both calls an account
        // is open; noAccountOpen leaves them out to get the opposite.
        SettingsFile::createIfMissing();
        dm.DataModuleCreate();
    }
    void exec(const QString &sql)
    {
        Database db(dm.currentFile());
        db.exec(sql);
    }
    void draft(int id, const QVariantMap &values = {}) { insertDraft(dm.currentFile(), id, values); }
    const Report &printed()
    {
        if (presenter.reports.isEmpty())
            QTest::qFail("nothing was shown", __FILE__, __LINE__);
        return presenter.reports.last();
    }
};

// Counts items whose whole text equals the given one; a longer text that merely contains it does
// not count.
int textsOnPage(const ReportPage &page, const QString &text)
{
    int n = 0;
    for (const ReportItem &i : page.items)
        n += i.text == text ? 1 : 0;
    return n;
}

} // namespace

class TestPrintJob : public QObject
{
    Q_OBJECT
private slots:
    void printsWhatTheAccountHolds();
    void sortOrder_data();
    void sortOrder();
    void nothingSelected_data();
    void nothingSelected();
    void unsafeSortIsRefused_data();
    void unsafeSortIsRefused();
    void failuresShowNothing_data();
    void failuresShowNothing();
    void noAccountOpen();
};

void TestPrintJob::printsWhatTheAccountHolds()
{
    Account a;
    // Four drafts at three to a page give pages of three checks and one.
    a.exec(QStringLiteral("update T100 set ExField1='3-per-page'"));
    a.exec(QStringLiteral("update T200 set Display=0 where ID=12"));
    a.draft(1);
    a.draft(2);
    a.draft(3);
    a.draft(4);
    QImage signature(30, 10, QImage::Format_RGB32);
    signature.fill(Qt::blue);
    a.job.Signature = signature;
    a.job.CheckIDs = QStringLiteral("1,2,3,4");
    QVERIFY(a.job.PrintData(true));
    QCOMPARE(a.presenter.reports.size(), 1);
    QCOMPARE(a.presenter.options.title, QStringLiteral("Print Checks"));
    QVERIFY(a.presenter.options.showHelp);
    const Report &r = a.printed();
    // Three to a page, as the account says; the hidden memo nowhere.
    QCOMPARE(r.PageCount(), 2);
    QCOMPARE(textsOnPage(r.Page(0), QStringLiteral("**123.45")), 3);
    QCOMPARE(textsOnPage(r.Page(0), QStringLiteral("Invoice 7")), 0);
    int pictures = 0;
    for (const ReportItem &i : r.Page(0).items) {
        if (i.kind == ReportItem::Kind::Picture) {
            ++pictures;
            // The same signature image must come back unchanged on each check.
            QCOMPARE(i.picture, signature);
        }
    }
    QCOMPARE(pictures, 3);
    // The report keeps the pages; each run starts from an empty one.
    QCOMPARE(a.report.PageCount(), 2);
    a.job.CheckIDs = QStringLiteral("1");
    QVERIFY(a.job.PrintData(true));
    // The second run prints one check. Pages left over from the first would make this 3.
    QCOMPARE(a.report.PageCount(), 1);
}

// Drafts 1, 2 and 3 carry the numbers 3003, 1001 and 2002, so CheckID descending (3, 2, 1) gives
// 2002, 1001, 3003, which differs from either order by number.
void TestPrintJob::sortOrder_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("check number ascending") << "CheckNo"
                                            << "asc" << QStringList { "1001", "2002", "3003" };
    QTest::newRow("check id descending") << "CheckID"
                                         << "desc" << QStringList { "2002", "1001", "3003" };
    QTest::newRow("any case") << "checkno"
                              << "DESC" << QStringList { "3003", "2002", "1001" };
}

void TestPrintJob::sortOrder()
{
    QFETCH(QString, field);
    QFETCH(QString, order);
    QFETCH(QStringList, numbers);
    Account a;
    a.draft(1, { { QStringLiteral("CheckNo"), 3003 } });
    a.draft(2, { { QStringLiteral("CheckNo"), 1001 } });
    a.draft(3, { { QStringLiteral("CheckNo"), 2002 } });
    // Selection order would print 2002, 3003, 1001, which no row expects, so a job that ignored
    // the sort would fail.
    a.job.CheckIDs = QStringLiteral("3,1,2");
    a.job.SortField = field;
    a.job.SortOrder = order;
    QVERIFY(a.job.PrintData(true));
    QStringList got;
    // Order is only visible from page to page: two checks on one page would be listed in the order
    // of the inner loop. The test therefore relies on one check per page.
    for (const ReportPage &p : a.printed().pages()) {
        for (const char *n : { "1001", "2002", "3003" }) {
            if (textsOnPage(p, n) == 1)
                got << n;
        }
    }
    QCOMPARE(got, numbers);
}

void TestPrintJob::nothingSelected_data()
{
    QTest::addColumn<QString>("ids");
    QTest::newRow("nothing ticked") << QString();
    // Well-formed IDs that match no draft are treated like an empty selection.
    QTest::newRow("unknown drafts") << QStringLiteral("41,42");
}

void TestPrintJob::nothingSelected()
{
    QFETCH(QString, ids);
    Account a;
    a.draft(1);
    a.job.CheckIDs = ids;
    // An empty selection is no error: the user gets a message and the call returns false without
    // throwing.
    QVERIFY(!a.job.PrintData(false));
    QCOMPARE(a.prompts.informations, QStringList { QStringLiteral("Please select checks by click the checkboxes.") });
    QVERIFY(a.presenter.reports.isEmpty());
}

// Each row spoils one of the three strings and leaves the other two valid, so the refusal must
// come from that one.
void TestPrintJob::unsafeSortIsRefused_data()
{
    QTest::addColumn<QString>("ids");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("order");
    QTest::newRow("statement in the column") << "1"
                                             << "CheckID; delete from T104"
                                             << "asc";
    QTest::newRow("statement in the order") << "1"
                                            << "CheckID"
                                            << "asc; delete from T104";
    // One statement still, but no longer a plain direction.
    QTest::newRow("limit after the order") << "1"
                                           << "CheckID"
                                           << "asc limit 1";
    QTest::newRow("second column after the order") << "1"
                                                   << "CheckID"
                                                   << "desc, CheckNo";
    // Placed inside a bracketed list, this text would close it and add a condition that is true
    // for every draft.
    QTest::newRow("statement in the selection") << "1) or (1=1"
                                                << "CheckID"
                                                << "asc";
}

void TestPrintJob::unsafeSortIsRefused()
{
    QFETCH(QString, ids);
    QFETCH(QString, field);
    QFETCH(QString, order);
    Account a;
    a.draft(1);
    a.job.CheckIDs = ids;
    a.job.SortField = field;
    a.job.SortOrder = order;
    QVERIFY_THROWS_EXCEPTION(QmError, a.job.PrintData(false));
    QVERIFY(a.presenter.reports.isEmpty());
    // The draft must still be there, which shows that no added delete was run.
    QCOMPARE(rowsOf(a.dm.currentFile(), QStringLiteral("T104")).size(), 1);
}

void TestPrintJob::failuresShowNothing_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    // Only draft 2 is changed, so the good draft 1 must not be shown by itself either.
    QTest::newRow("amount out of range") << "update T104 set Amount=123456789 where CheckID=2"
                                         << "Out of range, must between 0.01 - 99999999.99";
    QTest::newRow("bad date") << "update T104 set CheckDate='2013-12-31'"
                              << "'2013-12-31' is not a valid date";
    QTest::newRow("field off the paper") << "update T200 set XPos=1e10 where ID=1"
                                         << "The layout field \"Amount\" (ID 1) does not lie on the paper";
    QTest::newRow("text in an offset") << "update T100 set OffsetLeft='left'"
                                       << "'left' is not a valid floating point value";
}

void TestPrintJob::failuresShowNothing()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    Account a;
    a.draft(1);
    a.draft(2);
    // The change comes after the drafts are stored, since the updates of T104 need rows to act on.
    a.exec(sql);
    a.job.CheckIDs = QStringLiteral("1,2");
    try {
        a.job.PrintData(false);
        QFAIL("no error");
    } catch (const QmError &e) {
        QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
    }
    QVERIFY(a.presenter.reports.isEmpty());
}

// Account is not used because its constructor opens an account; here the data module is left as
// constructed.
void TestPrintJob::noAccountOpen()
{
    TempWorkDir work;
    ReportCatcher presenter;
    TDataModule1 dm;
    Report report;
    CheckPrintJob job(dm, report);
    job.CheckIDs = QStringLiteral("1");
    try {
        job.PrintData(false);
        QFAIL("no error");
    } catch (const QmError &e) {
        QCOMPARE(e.message(), QStringLiteral("No account is open."));
    }
    QVERIFY(presenter.reports.isEmpty());
}

// The reports are built in this process, so the test runs with a full application object, unlike
// the command line tests.
QTEST_MAIN(TestPrintJob)
#include "tst_printjob.moc"
