/*
 * Checks which rows a print run leaves in the PrintLog table: one per check that went out, grouped
 * into batches and flagged when the check was printed before. A test builds its own account,
 * chooses a presenter that writes a PDF or opens a modal preview, calls PrintData in this process
 * and reads the log back by SQL. Answers to dialogs are queued before the run, and what was asked
 * or said is compared afterwards. Runs that fail, are cancelled or are refused must leave the log
 * as it was.
 */
#include "app/printjob.h"
#include "core/errors.h"
#include "fonts/micrfont.h"
#include "render/preview/reportpreview.h"
#include "render/report.h"
#include "render/reportpainter.h"
#include "reportcatcher.h"
#include "store/database.h"
#include "store/datamodule.h"
#include "store/issuedchecks.h"
#include "store/settingsfile.h"
#include "testsupport.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>

#include <optional>

using namespace TestSupport;

namespace {

// A fresh account with five drafts (CheckNo 1001 to 1005) and the job that prints them.
struct Account
{
    // Members are built in this order: the job takes the data module and the report, so both must
    // be declared above it.
    TempWorkDir work;
    RecordingPrompts prompts;
    TDataModule1 dm;
    Report report;
    CheckPrintJob job { dm, report };

    // Draft IDs 1 to 5 get check numbers 1001 to 1005. The ascending order makes the log follow
    // the IDs whatever order they are asked for in: "3,1,4" is logged as 1, 3, 4.
    Account()
    {
        SettingsFile::createIfMissing();
        dm.DataModuleCreate();
        for (int id = 1; id <= 5; ++id)
            insertDraft(dm.currentFile(), id, { { QStringLiteral("CheckNo"), 1000 + id } });
        job.SortOrder = QStringLiteral("asc");
    }
    QString file() const { return dm.currentFile(); }
    void exec(const QString &sql) const
    {
        Database db(dm.currentFile());
        db.exec(sql);
    }
    // Gives one string per log row in the order written, cells joined by "|". With the default
    // columns "5|2|1" means check 5, batch 2, a reprint. The column text goes into the select as
    // it stands, so it must be a valid select list.
    QStringList log(const char *columns = "CheckID, BatchID, Reprint") const
    {
        Database db(dm.currentFile());
        QStringList out;
        for (const Row &r :
            db.select(QStringLiteral("select %1 from PrintLog order by LogID").arg(QLatin1String(columns)))) {
            QStringList cells;
            for (const QString &c : r.columns())
                cells << r.text(c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // A failing QVERIFY leaves only this helper, not the test that called it; the log comparison
    // that follows in the caller still runs.
    void printTo(const QString &pdf, const QString &ids)
    {
        PdfReportPresenter presenter(pdf);
        job.CheckIDs = ids;
        QVERIFY(job.PrintData(false));
    }
};

// Runs `inside` on the modal preview once it is up, then closes it.
void withPreview(const std::function<void(ReportPreview &)> &inside)
{
    // PrintData blocks while the preview is open, so this must be called before it: the timer
    // fires once the preview's own event loop runs. By then withPreview has returned, which is why
    // `inside` is captured by value.
    QTimer::singleShot(0, [inside] {
        auto *preview = qobject_cast<ReportPreview *>(QApplication::activeModalWidget());
        if (!preview) {
            // Another modal window is closed without running `inside`; left open, it would keep
            // PrintData blocked and the test would hang.
            if (QWidget *other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        inside(*preview);
        // Closing the preview ends its event loop and lets PrintData return to the test.
        preview->findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
    });
}

} // namespace

class TestPrintLog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pdfPrintLogsOneBatch();
    void failedPrintLogsNothing_data();
    void failedPrintLogsNothing();
    void cancelledPrintDialogLogsNothing();
    void printedPagesOnly();
    void secondPrintFromThePreviewIsAReprint();
    void voidDraftsAreRefused();
    void reprintGuard_data();
    void reprintGuard();
    void logThatCannotBeWrittenIsReported();
};

void TestPrintLog::initTestCase()
{
    // These tests print inside their own process instead of starting the program, so the font has
    // to be registered here, before the first one prints.
    registerMicrFont();
}

void TestPrintLog::pdfPrintLogsOneBatch()
{
    Account a;
    // Refuse does not get in the way here: neither run names a check that an earlier run has
    // printed.
    a.job.reprints = CheckPrintJob::Reprint::Refuse;
    const QString pdf = a.work.file(QStringLiteral("checks.pdf"));
    // PrintedAt holds whole seconds. A print at 12:00:05.700 is logged as 12:00:05, which would
    // lie before a start time of 12:00:05.600, hence the second taken off.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    a.printTo(pdf, QStringLiteral("3,1,4"));
    QCOMPARE(a.log(), QStringList({ "1|1|0", "3|1|0", "4|1|0" }));
    // Only CheckNo was set by the account above; the other draft values are the ones insertDraft
    // fills in. The destination is the PDF's path.
    QCOMPARE(a.log("CheckNo, Amount, PayableTo, CheckDate, RoutingNo, AccountNo, Destination, DraftGone"),
        QStringList({ "1001|123.45|O'Brien Supplies|20131231|123456789|0123456789C|" + pdf + "|0",
            "1003|123.45|O'Brien Supplies|20131231|123456789|0123456789C|" + pdf + "|0",
            "1004|123.45|O'Brien Supplies|20131231|123456789|0123456789C|" + pdf + "|0" }));
    const QDateTime at = QDateTime::fromString(a.log("PrintedAt").first(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    QVERIFY(at >= before && at <= QDateTime::currentDateTime());
    // The next run is the next batch.
    a.printTo(a.work.file(QStringLiteral("more.pdf")), QStringLiteral("2"));
    QCOMPARE(a.log().last(), QStringLiteral("2|2|0"));
}

void TestPrintLog::failedPrintLogsNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("full disk") << "full";
    QTest::newRow("missing folder") << "folder";
}

void TestPrintLog::failedPrintLogsNothing()
{
    QFETCH(QString, kind);
    Account a;
    // The folder "gone" is not created, so the PDF has nowhere to go; in the other case the path
    // is good and the size limit makes the writing fail.
    const QString pdf = kind == QLatin1String("folder") ? a.work.file(QStringLiteral("gone/checks.pdf"))
                                                        : a.work.file(QStringLiteral("checks.pdf"));
    PdfReportPresenter presenter(pdf);
    a.job.CheckIDs = QStringLiteral("1,2");
    {
        // The limit applies to this process, so it is confined to this block and gone before the
        // log is read back.
        std::optional<FileSizeLimit> limit;
        if (kind == QLatin1String("full")) {
            limit.emplace(4000);
            QVERIFY(limit->ready());
        }
        QVERIFY_THROWS_EXCEPTION(QmError, a.job.PrintData(false));
    }
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(a.log(), QStringList());
}

void TestPrintLog::cancelledPrintDialogLogsNothing()
{
    Account a;
    PreviewPresenter presenter;
    ReportPresenter *previous = ReportPresenter::install(&presenter);
    // No answer: the print dialog is cancelled.
    withPreview([](ReportPreview &preview) { preview.print(); });
    a.job.CheckIDs = QStringLiteral("1,2");
    // PrintData returns true although nothing was printed: a preview closed without printing is
    // not a failure.
    QVERIFY(a.job.PrintData(false));
    ReportPresenter::install(previous);
    // Proves that the dialog did come up, so the empty log is due to the cancelling and not to a
    // preview that never opened.
    QCOMPARE(a.prompts.printDialogs.size(), 1);
    QCOMPARE(a.log(), QStringList());
    QVERIFY(a.prompts.errors.isEmpty());
}

// Three checks make three pages and only page 2 is chosen, which in ascending order is check 2.
// The two copies still make a single log row.
void TestPrintLog::printedPagesOnly()
{
    // Checks on pages the print dialog left out did not leave the printer.
    Account a;
    PreviewPresenter presenter;
    ReportPresenter *previous = ReportPresenter::install(&presenter);
    const QString pdf = a.work.file(QStringLiteral("page2.pdf"));
    PrintChoice choice;
    choice.file = pdf;
    choice.fromPage = 2;
    choice.toPage = 2;
    choice.copies = 2;
    a.prompts.printAnswers << choice;
    withPreview([](ReportPreview &preview) { preview.print(); });
    a.job.CheckIDs = QStringLiteral("1,2,3");
    QVERIFY(a.job.PrintData(false)); // "Top": one check with its stubs per page
    ReportPresenter::install(previous);
    QCOMPARE(a.prompts.errors, QStringList());
    QCOMPARE(a.log("CheckID, BatchID, Destination"), QStringList { "2|1|" + pdf });
}

void TestPrintLog::secondPrintFromThePreviewIsAReprint()
{
    Account a;
    PreviewPresenter presenter;
    ReportPresenter *previous = ReportPresenter::install(&presenter);
    PrintChoice choice;
    choice.file = a.work.file(QStringLiteral("twice.pdf"));
    // Each print takes one answer from the queue; with a single answer the second dialog would
    // count as cancelled.
    a.prompts.printAnswers << choice << choice;
    withPreview([](ReportPreview &preview) {
        preview.print();
        preview.print();
    });
    a.job.CheckIDs = QStringLiteral("5");
    QVERIFY(a.job.PrintData(true));
    ReportPresenter::install(previous);
    // Both prints come from one PrintData call, yet each gets its own batch, and the second finds
    // the check already logged.
    QCOMPARE(a.log(), QStringList({ "5|1|0", "5|2|1" }));
}

void TestPrintLog::voidDraftsAreRefused()
{
    Account a;
    ReportCatcher catcher;
    IssuedChecks::voidChecks(a.file(), { 2, 4 }, QStringLiteral("spoiled"), QDateTime::currentDateTime());
    a.job.CheckIDs = QStringLiteral("1,2,3,4");
    // Even with reprints allowed, void checks stop the run, so the refusal does not depend on the
    // reprint policy. The two valid checks, 1 and 3, are held back as well.
    a.job.reprints = CheckPrintJob::Reprint::Allow;
    QVERIFY(!a.job.PrintData(false));
    QCOMPARE(a.prompts.informations,
        QStringList { "2 of the 4 selected checks are void and cannot be printed: 1002, 1004. Nothing was printed." });
    // The refusal comes before any report reaches a presenter.
    QVERIFY(catcher.reports.isEmpty());
    QCOMPARE(a.log(), QStringList());
}

// The answer is set against the outcome where no question should come: "refused" would print if
// its yes were used, and "allowed" would not if its no were.
void TestPrintLog::reprintGuard_data()
{
    QTest::addColumn<int>("policy");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("printed");
    QTest::addColumn<QString>("said");
    const QString asked
        = QStringLiteral("3 of the 5 ticked checks were printed before: 1004, 1006, 1007. Print them again?");
    QTest::newRow("asked, yes") << int(CheckPrintJob::Reprint::Ask) << true << true << asked;
    QTest::newRow("asked, no") << int(CheckPrintJob::Reprint::Ask) << false << false << asked;
    QTest::newRow("refused") << int(CheckPrintJob::Reprint::Refuse) << true << false
                             << "3 of the 5 selected checks were printed before: 1004, 1006, 1007. Nothing was "
                                "printed; --reprint prints them again.";
    QTest::newRow("allowed") << int(CheckPrintJob::Reprint::Allow) << false << true << QString();
}

void TestPrintLog::reprintGuard()
{
    QFETCH(int, policy);
    QFETCH(bool, answer);
    QFETCH(bool, printed);
    QFETCH(QString, said);
    Account a;
    // Five drafts, 1003 to 1007; 1004, 1006 and 1007 go out first.
    a.exec(QStringLiteral("update T104 set CheckNo=CheckNo+2"));
    // With the numbers moved up by two, IDs 2, 4 and 5 carry 1004, 1006 and 1007. The expected
    // texts name these numbers, so a message listing IDs would fail.
    a.printTo(a.work.file(QStringLiteral("first.pdf")), QStringLiteral("2,4,5"));
    QCOMPARE(a.log().size(), 3);

    const QString pdf = a.work.file(QStringLiteral("second.pdf"));
    PdfReportPresenter presenter(pdf);
    a.prompts.confirmAnswers = { answer };
    a.job.reprints = CheckPrintJob::Reprint(policy);
    a.job.CheckIDs = QStringLiteral("1,2,3,4,5");
    QCOMPARE(a.job.PrintData(false), printed);
    // Ask speaks through a confirmation and Refuse through an information; joining the two lists
    // also catches a run that uses both.
    const QStringList shown = a.prompts.confirmations + a.prompts.informations;
    QCOMPARE(shown, said.isEmpty() ? QStringList() : QStringList { said });
    QCOMPARE(QFile::exists(pdf), printed);
    if (printed) {
        // The first three rows belong to the earlier run. The reprint flag is set for each check,
        // not for the batch: 1 and 3 are new while 2, 4 and 5 are repeats.
        QCOMPARE(a.log().mid(3), QStringList({ "1|2|0", "2|2|1", "3|2|0", "4|2|1", "5|2|1" }));
    } else {
        QCOMPARE(a.log().size(), 3);
    }
}

void TestPrintLog::logThatCannotBeWrittenIsReported()
{
    Account a;
    // Something else holds the log's name, so that no row can go in.
    a.exec(QStringLiteral("drop table PrintLog"));
    // SQLite refuses to insert into a view that has no trigger for it, so the log write fails
    // while the rest of the account still works.
    a.exec(QStringLiteral("create view PrintLog as select 1 as LogID"));
    const QString pdf = a.work.file(QStringLiteral("checks.pdf"));
    PdfReportPresenter presenter(pdf);
    a.job.CheckIDs = QStringLiteral("1");
    try {
        a.job.PrintData(false);
        QFAIL("no error");
    } catch (const QmError &e) {
        QVERIFY2(
            e.message().startsWith(
                QStringLiteral("The checks were printed to %1, but the print log could not record them: ").arg(pdf)),
            qPrintable(e.message()));
    }
    // The log is written after the PDF, and a finished PDF is kept when the logging fails, since
    // the checks in it exist.
    QVERIFY(QFile::exists(pdf));
}

// The preview is a widget, so these tests need a full QApplication.
QTEST_MAIN(TestPrintLog)
#include "tst_printlog.moc"
