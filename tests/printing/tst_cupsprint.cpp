/*
 * Prints through a private CUPS scheduler and compares what arrives there, word by word, with PDF
 * files the same program wrote. initTestCase makes the queues, the work folder and those reference
 * files. The tests then print by two routes: quillmoor() runs the command line as a child process,
 * while previewPrint() runs the preview window's code in this process. received() turns a job's
 * bytes into PDF files for requireSamePages or requireMovedBy. Scheduler, account database and
 * printer profiles are shared by the tests, so a calibration must be removed before another test
 * prints.
 */
#include "app/printjob.h"
#include "fonts/micrfont.h"
#include "pdfreader.h"
#include "privatecups.h"
#include "render/preview/reportpreview.h"
#include "render/report.h"
#include "reportcatcher.h"
#include "store/database.h"
#include "store/datamodule.h"
#include "store/printerprofiles.h"
#include "store/settingsfile.h"
#include "testsupport.h"

#include <QtTest>

using namespace TestSupport;

namespace {

using PdfReader::Word;

// What one run of the program left behind: its exit code and both output streams, kept apart
// because the tests expect results on one and warnings or refusals on the other.
struct Result
{
    // Starts at a value that is neither of the two exit codes the tests expect, 0 for success and
    // 1 for a refusal.
    int code = -1;
    QByteArray out, err;
};

// The job number the command line reports: "QUEUE: job N".
int jobOf(const Result &r)
{
    // "Office: job 12" splits into "Office:", "job" and "12" and gives 12. Text of another shape,
    // or a last part that is not a number, gives 0, which is why callers test for a job above 0
    // before they use it.
    const QList<QByteArray> parts = r.out.trimmed().split(' ');
    return parts.size() == 3 && parts.at(1) == "job" ? parts.at(2).toInt() : 0;
}

// Every word of every page at the same place in both files, within 0.5 pt,
// on pages of the same paper.
void requireSamePages(const QString &printed, const QString &reference, const QList<int> &referencePages)
{
    // referencePages says which reference page each printed page must equal, in printed order.
    // With { 2, 3 } the file must have two pages: its page 1 is held against reference page 2, its
    // page 2 against reference page 3. QCOMPARE and QVERIFY return from this helper alone, so the
    // calling test runs on after a mismatch here.
    QCOMPARE(PdfReader::pageCount(printed), referencePages.size());
    for (int i = 0; i < referencePages.size(); ++i) {
        const int page = i + 1;
        const int refPage = referencePages.at(i);
        QCOMPARE(PdfReader::pageSize(printed, page), PdfReader::pageSize(reference, refPage));
        const QList<Word> got = PdfReader::pageWords(printed, page);
        const QList<Word> want = PdfReader::pageWords(reference, refPage);
        // Without this, two pages from which no words can be read would count as equal.
        QVERIFY(!want.isEmpty());
        // Equal counts are also what keeps got.at(w) inside its list in the loop below, which
        // pairs words purely by their position in reading order.
        QCOMPARE(got.size(), want.size());
        for (int w = 0; w < want.size(); ++w) {
            QCOMPARE(got.at(w).text, want.at(w).text);
            const QRectF a = got.at(w).box;
            const QRectF b = want.at(w).box;
            QVERIFY2(qAbs(a.left() - b.left()) <= 0.5 && qAbs(a.top() - b.top()) <= 0.5
                    && qAbs(a.width() - b.width()) <= 0.5 && qAbs(a.height() - b.height()) <= 0.5,
                qPrintable(QStringLiteral("page %1, %2: %3,%4 instead of %5,%6")
                               .arg(page)
                               .arg(want.at(w).text)
                               .arg(a.left())
                               .arg(a.top())
                               .arg(b.left())
                               .arg(b.top())));
        }
    }
}

// Every word of each page moved by dx, dy pt against the same page of the
// reference, give or take the one page unit each position is cut to. Words
// are paired by text and by their turn among equal texts: reading order may
// swap two words that stand almost level.
void requireMovedBy(const QString &moved, const QString &reference, int pages, double dx, double dy)
{
    // The first `pages` pages of the reference are used, and it may have more: a one-page print of
    // check 3 can be held against page 1 of the three-page checks.pdf.
    QCOMPARE(PdfReader::pageCount(moved), pages);
    for (int page = 1; page <= pages; ++page) {
        const QList<Word> got = PdfReader::pageWords(moved, page);
        const QList<Word> still = PdfReader::pageWords(reference, page);
        QVERIFY(!still.isEmpty());
        QCOMPARE(got.size(), still.size());
        // Boxes are grouped by text and keep their reading order within a group, so the second
        // "0.00" of the reference meets the second "0.00" of the moved page.
        QHash<QString, QList<QRectF>> movedBoxes;
        for (const Word &w : got)
            movedBoxes[w.text] << w.box;
        for (const Word &w : still) {
            // value() yields an empty list for a text that is not there, so a missing word fails
            // here under its own name before takeFirst() could be called on an empty list. As both
            // pages have the same number of words, and each reference word takes one box away, no
            // extra word can remain unnoticed.
            QVERIFY2(!movedBoxes.value(w.text).isEmpty(), qPrintable(w.text));
            const QRectF box = movedBoxes[w.text].takeFirst();
            const double x = box.left() - w.box.left();
            const double y = box.top() - w.box.top();
            // One page unit is about 0.794 pt across (72 / (96 x 0.945)) and 0.785 pt down (72 /
            // (96 x 0.9559)). The limit of 0.8 therefore just admits a position cut to the
            // neighbouring unit, and nothing further off.
            QVERIFY2(qAbs(x - dx) < 0.8 && qAbs(y - dy) < 0.8,
                qPrintable(QStringLiteral("page %1, %2 moved %3, %4 pt").arg(page).arg(w.text).arg(x).arg(y)));
        }
    }
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and some of them rely on it:
// printersAreListed expects exactly the four queues of initTestCase, and
// calibrationFollowsThePreviewsQueue later adds a fifth. A slot ending in _data fills the table
// for the slot of the same name, which then runs once per row.
class TestCupsPrint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void printersAreListed();
    void checksFromTheCommandLine();
    void checksFromThePreviewWithPageRange();
    void alignmentPage();
    void report();
    void calibrationMovesEveryItem();
    void calibrationFollowsThePreviewsQueue();
    void refusedQueues_data();
    void refusedQueues();
    void refusedQueueInThePreview_data();
    void refusedQueueInThePreview();
    void a4PaperIsWarnedAbout();
    void queueJobsAreLogged_data();
    void queueJobsAreLogged();

private:
    // Runs the program to its end on the test's work folder. The environment from m_cups points
    // the child at the private scheduler, so this can be called only after initTestCase has
    // created m_cups.
    Result quillmoor(const QStringList &args)
    {
        Result r;
        r.code = runProgram(QStringLiteral(QUILLMOOR_BIN),
            QStringList { QStringLiteral("--work-dir"), m_dir.path() } + args, &r.out, &r.err,
            m_cups->childEnvironment());
        return r;
    }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QString account() const { return file(QStringLiteral("Brackenfold.db")); }
    // What the queue received for the job, as PDF files, one per copy.
    QStringList received(const QString &queue, int job, const QString &prefix);
    void previewPrint(const PrintChoice &choice, RecordingPrompts &prompts, int *accepted);
    // Taken before a print as a mark for loggedSince(). An empty log has no maximum, and coalesce
    // turns that null into 0, a mark that lets later rows with positive numbers through.
    qint64 lastLogId() const
    {
        Database db(account());
        return db.select(QStringLiteral("select coalesce(max(LogID), 0) as Last from PrintLog"))
            .first()
            .value(QStringLiteral("Last"))
            .toLongLong();
    }
    // The print log's rows after `since`: "CheckID|Destination", and how many batches they make.
    QStringList loggedSince(qint64 since, int *batches = nullptr) const
    {
        // The database is opened anew for each call, as the rows may have been written by a child
        // process since the last look.
        Database db(account());
        QStringList rows;
        QSet<qint64> ids;
        // Rows come back by CheckID and not in print order, so expected lists must be written in
        // ascending order even though checks are printed with the highest CheckID first.
        for (const Row &r : db.select(QStringLiteral("select CheckID, Destination, BatchID from PrintLog where LogID > "
                                                     "? order by CheckID"),
                 { since })) {
            rows << r.text(QStringLiteral("CheckID")) + QLatin1Char('|') + r.text(QStringLiteral("Destination"));
            ids << r.value(QStringLiteral("BatchID")).toLongLong();
        }
        // The set holds each BatchID once, so its size is the number of batches: two checks
        // printed together give two rows and one batch.
        if (batches)
            *batches = int(ids.size());
        return rows;
    }

    // Held by pointer so that it can be started in initTestCase, where a missing scheduler can
    // skip the tests, and ended in cleanupTestCase.
    std::unique_ptr<PrivateCups> m_cups;
    // Holds the account database, the reference PDFs and the files written by received().
    QTemporaryDir m_dir;
};

void TestCupsPrint::initTestCase()
{
    // The scheduler comes first because the queues and each child's environment depend on it.
    // QSKIP inside initTestCase skips the whole class, so a machine without a usable scheduler
    // reports skipped tests, not failed ones.
    m_cups = std::make_unique<PrivateCups>();
    if (!m_cups->ready())
        QSKIP(qPrintable(QStringLiteral("no private print scheduler: ") + m_cups->whyNot()));
    // The window's pages use the bundled MICR font, as the program does.
    registerMicrFont();
    QString message;
    QVERIFY2(m_cups->addQueue(QStringLiteral("Office"), {}, &message), qPrintable(message));
    // The queue whose default paper is not Letter. a4PaperIsWarnedAbout looks for this very media
    // name in the warnings.
    QVERIFY2(m_cups->addQueue(QStringLiteral("A4Desk"),
                 { QStringLiteral("-o"), QStringLiteral("media-default=iso_a4_210x297mm") }, &message),
        qPrintable(message));
    // Paused and Closed refuse in different ways: cupsdisable stops a queue from printing,
    // cupsreject stops it from taking jobs. The program has a separate message for each, so both
    // states are needed. A queue has to exist before its state can be changed.
    QVERIFY2(m_cups->addQueue(QStringLiteral("Paused"), {}, &message), qPrintable(message));
    QVERIFY2(m_cups->admin(QStringLiteral("cupsdisable"), { QStringLiteral("Paused") }, &message), qPrintable(message));
    QVERIFY2(m_cups->addQueue(QStringLiteral("Closed"), {}, &message), qPrintable(message));
    QVERIFY2(m_cups->admin(QStringLiteral("cupsreject"), { QStringLiteral("Closed") }, &message), qPrintable(message));
    // Office becomes the default, which printersAreListed sees as the star. It is also the queue
    // where a job for an unknown printer would show up if the program fell back to the default.
    QVERIFY2(m_cups->admin(QStringLiteral("lpadmin"), { QStringLiteral("-d"), QStringLiteral("Office") }, &message),
        qPrintable(message));

    QVERIFY(m_dir.isValid());
    // The window's print path runs here, on the same work folder as the commands.
    SettingsFile::setWorkDirOverride(m_dir.path());
    QCOMPARE(quillmoor({ QStringLiteral("init") }).code, 0);
    // The drafts get fixed numbers and dates in June 2013, the range the report tests ask for.
    // Draft 3 also has its own amount and routing number, and calibrationMovesEveryItem finds its
    // words on the page by the amount and the check number.
    insertDraft(account(), 1, { { QStringLiteral("CheckNo"), 1001 }, { QStringLiteral("CheckDate"), "20130601" } });
    insertDraft(account(), 2, { { QStringLiteral("CheckNo"), 1002 }, { QStringLiteral("CheckDate"), "20130602" } });
    insertDraft(account(), 3,
        { { QStringLiteral("CheckNo"), 1003 }, { QStringLiteral("BankRouteNo"), QStringLiteral("076401251") },
            { QStringLiteral("Amount"), 4321.09 }, { QStringLiteral("CheckDate"), "20130603" } });

    // The PDF path, which the printer path must match.
    QCOMPARE(quillmoor({ QStringLiteral("print"), QStringLiteral("--ids"), QStringLiteral("3,1,2"),
                           QStringLiteral("--pdf"), file(QStringLiteral("checks.pdf")) })
                 .code,
        0);
    // The alignment and report references are written now, before any test adds drafts or
    // calibrations of its own.
    QCOMPARE(
        quillmoor({ QStringLiteral("alignment"), QStringLiteral("--pdf"), file(QStringLiteral("alignment.pdf")) }).code,
        0);
    QCOMPARE(quillmoor({ QStringLiteral("report"), QStringLiteral("--from"), QStringLiteral("06/01/2013"),
                           QStringLiteral("--to"), QStringLiteral("06/30/2013"), QStringLiteral("--pdf"),
                           file(QStringLiteral("report.pdf")) })
                 .code,
        0);
    // One check to a page. They are laid out by CheckID from high to low, whatever the order of
    // --ids, so page 1 is check 3, page 2 is check 2 and page 3 is check 1.
    QCOMPARE(PdfReader::pageCount(file(QStringLiteral("checks.pdf"))), 3);
}

void TestCupsPrint::cleanupTestCase()
{
    // Members are destroyed in reverse order of declaration, which would remove m_dir before
    // m_cups. Resetting here ends the scheduler while the work folder still exists.
    m_cups.reset();
}

QStringList TestCupsPrint::received(const QString &queue, int job, const QString &prefix)
{
    // Waits for the job's data and cuts it where one PDF document ends and the next begins. A job
    // of two copies becomes prefix-1.pdf and prefix-2.pdf, in the order received. If no document
    // is found the list is empty, so callers check its size before taking first(). The prefix
    // keeps the files of different tests apart in the shared folder.
    const QByteArray bytes = m_cups->waitForJob(queue, job);
    QStringList files;
    const QList<QByteArray> documents = splitPdfDocuments(bytes);
    for (int i = 0; i < documents.size(); ++i) {
        const QString name = file(QStringLiteral("%1-%2.pdf").arg(prefix).arg(i + 1));
        writeFile(name, documents.at(i));
        files << name;
    }
    return files;
}

void TestCupsPrint::printersAreListed()
{
    const Result r = quillmoor({ QStringLiteral("printers") });
    QCOMPARE(r.code, 0);
    QStringList lines = QString::fromUtf8(r.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Sorted so that the test does not depend on the order in which the program lists queues. A
    // space sorts before '*', which puts the default queue last here.
    lines.sort();
    QCOMPARE(lines,
        QStringList({ QStringLiteral("  A4Desk"), QStringLiteral("  Closed (not accepting jobs)"),
            QStringLiteral("  Paused (paused)"), QStringLiteral("* Office") }));
}

void TestCupsPrint::checksFromTheCommandLine()
{
    // The checks already went to checks.pdf in initTestCase, hence --reprint.
    const Result r = quillmoor(
        { QStringLiteral("print"), QStringLiteral("--ids"), QStringLiteral("3,1,2"), QStringLiteral("--printer"),
            QStringLiteral("Office"), QStringLiteral("--copies"), QStringLiteral("2"), QStringLiteral("--reprint") });
    QCOMPARE(r.code, 0);
    // Office draws no paper warning, unlike A4Desk, so the error stream must stay empty.
    QCOMPARE(r.err, QByteArray());
    const int job = jobOf(r);
    QVERIFY2(job > 0, r.out.constData());

    // The raw queue's printer makes the copies: the document twice.
    const QStringList copies = received(QStringLiteral("Office"), job, QStringLiteral("cli-checks"));
    QCOMPARE(copies.size(), 2);
    for (const QString &copy : copies)
        requireSamePages(copy, file(QStringLiteral("checks.pdf")), { 1, 2, 3 });
    // Letter paper upright: 8.5 x 72 = 612 pt by 11 x 72 = 792 pt.
    QCOMPARE(PdfReader::pageSize(copies.first(), 1), QSizeF(612, 792));

    // The job must state its own options and not leave them to the queue's defaults. Scaling,
    // fitting or several pages to a sheet would shift the words on the paper even though the PDF
    // itself is right, and the comparison above could not see that.
    const QMap<QString, QString> attrs = m_cups->jobAttributes(job);
    QCOMPARE(attrs.value(QStringLiteral("copies")), QStringLiteral("2"));
    QCOMPARE(attrs.value(QStringLiteral("media")), QStringLiteral("na_letter_8.5x11in"));
    QCOMPARE(attrs.value(QStringLiteral("print-scaling")), QStringLiteral("none"));
    QCOMPARE(attrs.value(QStringLiteral("fit-to-page")), QStringLiteral("false"));
    QCOMPARE(attrs.value(QStringLiteral("number-up")), QStringLiteral("1"));
    QCOMPARE(attrs.value(QStringLiteral("sides")), QStringLiteral("one-sided"));
}

// Takes the window's way to the printer without a user. PrintData hands its finished report and
// options to the catcher, a preview is built from these, and the print dialog is answered with
// `choice`. *accepted goes up by one each time the preview reports a job as accepted; the caller
// sets it to 0 first. The caller also keeps `prompts`, to read the errors and questions
// afterwards.
void TestCupsPrint::previewPrint(const PrintChoice &choice, RecordingPrompts &prompts, int *accepted)
{
    TDataModule1 dm;
    dm.DataModuleCreate();
    Report report;
    ReportCatcher catcher;
    CheckPrintJob job(dm, report);
    job.CheckIDs = QStringLiteral("3,1,2");
    // These checks went to a PDF file first.
    job.reprints = CheckPrintJob::Reprint::Allow;
    QVERIFY(job.PrintData(false));
    QCOMPARE(catcher.reports.size(), 1);
    PreviewOptions options = catcher.options;
    QVERIFY(options.composeFor);
    // The original callback is copied out before it is replaced, and the replacement calls it
    // after counting. Without that call the test would cut off whatever the program does on
    // acceptance.
    const auto wrapped = options.accepted;
    options.accepted = [&, wrapped](const QString &printer, const QList<int> &pages) {
        ++*accepted;
        wrapped(printer, pages);
    };
    // The answer has to be waiting before print() opens the dialog.
    prompts.printAnswers << choice;
    ReportPreview preview(catcher.reports.first(), options);
    preview.print();
    QCOMPARE(prompts.printDialogs.size(), 1);
    // The dialog is offered the full page count of the report, even when the answer then picks a
    // smaller range.
    QCOMPARE(prompts.printDialogs.first().pageCount, 3);
}

void TestCupsPrint::checksFromThePreviewWithPageRange()
{
    RecordingPrompts prompts;
    // Earlier tests have printed on Office too, so a new job is recognised by a number above this
    // one.
    const int before = m_cups->lastJobId(QStringLiteral("Office"));
    PrintChoice choice;
    choice.printer = QStringLiteral("Office");
    choice.fromPage = 2;
    choice.toPage = 3;
    int accepted = 0;
    const qint64 logged = lastLogId();
    previewPrint(choice, prompts, &accepted);
    QVERIFY2(prompts.errors.isEmpty(), qPrintable(prompts.errors.join(QLatin1Char('\n'))));
    QCOMPARE(accepted, 1);
    // Pages 2 and 3 of CheckID desc hold drafts 2 and 1: only they are logged, as one batch.
    int batches = 0;
    QCOMPARE(loggedSince(logged, &batches), QStringList({ QStringLiteral("1|Office"), QStringLiteral("2|Office") }));
    QCOMPARE(batches, 1);
    const int job = m_cups->lastJobId(QStringLiteral("Office"));
    QVERIFY(job > before);

    const QStringList copies = received(QStringLiteral("Office"), job, QStringLiteral("preview-checks"));
    QCOMPARE(copies.size(), 1);
    // The printed file has two pages, and its first must equal page 2 of the reference.
    requireSamePages(copies.first(), file(QStringLiteral("checks.pdf")), { 2, 3 });
    QCOMPARE(m_cups->jobAttributes(job).value(QStringLiteral("job-name")), QStringLiteral("Print Checks"));
}

void TestCupsPrint::alignmentPage()
{
    const Result r = quillmoor({ QStringLiteral("alignment"), QStringLiteral("--printer"), QStringLiteral("Office") });
    QCOMPARE(r.code, 0);
    const int job = jobOf(r);
    QVERIFY2(job > 0, r.out.constData());
    const QStringList copies = received(QStringLiteral("Office"), job, QStringLiteral("alignment"));
    QCOMPARE(copies.size(), 1);
    requireSamePages(copies.first(), file(QStringLiteral("alignment.pdf")), { 1 });
    // Letter paper on its side: 11 x 72 = 792 pt wide and 612 pt high.
    QCOMPARE(PdfReader::pageSize(copies.first(), 1), QSizeF(792, 612));
    const QMap<QString, QString> attrs = m_cups->jobAttributes(job);
    // The wide page is wide in the file; no turning is asked for on top.
    QVERIFY(!attrs.contains(QStringLiteral("orientation-requested")));
    // The paper is still named as upright Letter, although the page in the file is wide.
    QCOMPARE(attrs.value(QStringLiteral("media")), QStringLiteral("na_letter_8.5x11in"));
}

void TestCupsPrint::report()
{
    const Result r = quillmoor({ QStringLiteral("report"), QStringLiteral("--from"), QStringLiteral("06/01/2013"),
        QStringLiteral("--to"), QStringLiteral("06/30/2013"), QStringLiteral("--printer"), QStringLiteral("Office") });
    QCOMPARE(r.code, 0);
    const int job = jobOf(r);
    QVERIFY2(job > 0, r.out.constData());
    const QStringList copies = received(QStringLiteral("Office"), job, QStringLiteral("report"));
    QCOMPARE(copies.size(), 1);
    // The three June checks fit on one page, so a report with a second page fails here.
    requireSamePages(copies.first(), file(QStringLiteral("report.pdf")), { 1 });
}

void TestCupsPrint::calibrationMovesEveryItem()
{
    Result r = quillmoor({ QStringLiteral("calibrate"), QStringLiteral("Office"), QStringLiteral("--right"),
        QStringLiteral("0.25"), QStringLiteral("--down"), QStringLiteral("-0.10") });
    QCOMPARE(r.code, 0);
    // A negative "down" means up, and the amounts are echoed with two decimals and their sign.
    QCOMPARE(r.out, QByteArray("Office: right 0.25 in, down -0.10 in\n"));
    r = quillmoor({ QStringLiteral("print"), QStringLiteral("--ids"), QStringLiteral("3"), QStringLiteral("--printer"),
        QStringLiteral("Office"), QStringLiteral("--reprint") });
    // The profile is removed before the print's own result is checked. A failed QCOMPARE leaves
    // the test at once, and the calibration would then shift the pages of later tests on Office.
    QCOMPARE(quillmoor({ QStringLiteral("calibrate"), QStringLiteral("Office"), QStringLiteral("--remove") }).code, 0);
    QCOMPARE(r.code, 0);
    const QStringList copies = received(QStringLiteral("Office"), jobOf(r), QStringLiteral("calibrated"));
    QCOMPARE(copies.size(), 1);

    const QList<Word> moved = PdfReader::pageWords(copies.first(), 1);
    const Word *amount = PdfReader::find(moved, QStringLiteral("**4321.09"));
    const Word *micr = PdfReader::find(moved, QStringLiteral("C000001003C"));
    // find() can come back with null, so both words are checked before their boxes are read.
    QVERIFY(amount && micr);
    // By hand: the default offsets put the face 0.04 in left and 0.07 in up of
    // its margin; the printer adds 0.25 right and 0.10 up. The amount (6.94,
    // 1.34 in) lands at 7.15, 1.17 in: 96 x 7.15 x 0.945 = 648.6 -> 648 units
    // = 514.29 pt; 96 x 1.17 x 0.9559 = 107.4 -> 107 units = 83.95 pt.
    QVERIFY2(qAbs(amount->box.left() - 514.29) < 0.5, qPrintable(QString::number(amount->box.left())));
    // Half a point is less than one page unit in either direction, so a position cut to the
    // neighbouring unit already fails.
    QVERIFY2(qAbs(amount->box.top() - 83.95) < 0.5, qPrintable(QString::number(amount->box.top())));
    // The MICR line starts at 1.345 - 0.04 + 0.25 = 1.555 in: 141 units = 111.90 pt,
    // and stands at 3.08 - 0.17 = 2.91 in: 96 x 2.91 x 0.9559 = 267.0 -> 267 units = 209.48 pt.
    QVERIFY2(qAbs(micr->box.left() - 111.90) < 0.5, qPrintable(QString::number(micr->box.left())));
    QVERIFY2(qAbs(micr->box.top() - 209.48) < 0.5, qPrintable(QString::number(micr->box.top())));

    // Every other word moved the same 0.25 in (18 pt) right and 0.10 in (7.2 pt) up.
    requireMovedBy(copies.first(), file(QStringLiteral("checks.pdf")), 1, 18.0, -7.2);
}

void TestCupsPrint::calibrationFollowsThePreviewsQueue()
{
    // The queue chosen in the print dialog brings its own profile; a queue
    // without one prints as the PDF does.
    QString message;
    QVERIFY2(m_cups->addQueue(QStringLiteral("Second"), {}, &message), qPrintable(message));
    QCOMPARE(quillmoor({ QStringLiteral("calibrate"), QStringLiteral("Office"), QStringLiteral("--right"),
                           QStringLiteral("0.25"), QStringLiteral("--down"), QStringLiteral("-0.10") })
                 .code,
        0);
    // Runs on each way out of the test, including the early return of a failed check inside the
    // loop, so Office is left without a profile.
    const auto removeProfile = qScopeGuard([this] {
        quillmoor({ QStringLiteral("calibrate"), QStringLiteral("Office"), QStringLiteral("--remove") });
    });
    // Both queues get the same three checks while only Office has a profile. No page range is set
    // in the choice, and the whole report is expected.
    for (const QString &queue : { QStringLiteral("Office"), QStringLiteral("Second") }) {
        RecordingPrompts prompts;
        PrintChoice choice;
        choice.printer = queue;
        int accepted = 0;
        previewPrint(choice, prompts, &accepted);
        QVERIFY2(prompts.errors.isEmpty(), qPrintable(prompts.errors.join(QLatin1Char('\n'))));
        QCOMPARE(accepted, 1);
        const QStringList copies
            = received(queue, m_cups->lastJobId(queue), QStringLiteral("preview-calibrated-") + queue);
        QCOMPARE(copies.size(), 1);
        if (queue == QLatin1String("Office"))
            requireMovedBy(copies.first(), file(QStringLiteral("checks.pdf")), 3, 18.0, -7.2);
        else
            requireSamePages(copies.first(), file(QStringLiteral("checks.pdf")), { 1, 2, 3 });
    }
}

// `queue` is the one whose job count must not change. An unknown printer has no count of its own,
// so those rows watch Office, the default, to show that the job was not sent there instead.
void TestCupsPrint::refusedQueues_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("message");
    const QString missing = QStringLiteral("There is no printer Nowhere ('quillmoor printers' lists them).");
    const QString paused
        = QStringLiteral("The printer Paused is paused; resume it (cupsenable Paused) and print again.");
    const QString closed
        = QStringLiteral("The printer Closed does not accept jobs; let it (cupsaccept Closed) and print again.");
    // --reprint is passed because check 1 has been printed before. The refusal must come from the
    // queue and not from the reprint rule.
    const auto checks = [](const char *queue) {
        return QStringList { QStringLiteral("print"), QStringLiteral("--ids"), QStringLiteral("1"),
            QStringLiteral("--printer"), QString::fromLatin1(queue), QStringLiteral("--reprint") };
    };
    QTest::newRow("checks, unknown queue") << checks("Nowhere") << "Office" << missing;
    QTest::newRow("checks, paused queue") << checks("Paused") << "Paused" << paused;
    QTest::newRow("checks, rejecting queue") << checks("Closed") << "Closed" << closed;
    QTest::newRow("alignment, paused queue")
        << QStringList { QStringLiteral("alignment"), QStringLiteral("--printer"), QStringLiteral("Paused") }
        << "Paused" << paused;
    QTest::newRow("report, unknown queue") << QStringList { QStringLiteral("report"), QStringLiteral("--from"),
        QStringLiteral("06/01/2013"), QStringLiteral("--to"), QStringLiteral("06/30/2013"), QStringLiteral("--printer"),
        QStringLiteral("Nowhere") } << "Office"
                                           << missing;
    QTest::newRow("calibrating an unknown queue") << QStringList { QStringLiteral("calibrate"),
        QStringLiteral("Nowhere"), QStringLiteral("--right"), QStringLiteral("0.10") }
                                                  << "Office" << missing;
}

void TestCupsPrint::refusedQueues()
{
    QFETCH(QStringList, args);
    QFETCH(QString, queue);
    QFETCH(QString, message);
    const int jobs = m_cups->jobCount(queue);
    const Result r = quillmoor(args);
    QCOMPARE(r.code, 1);
    // The whole error stream is compared, so a refusal is exactly one line with the program's name
    // in front.
    QCOMPARE(QString::fromUtf8(r.err), QStringLiteral("quillmoor: ") + message + QLatin1Char('\n'));
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(m_cups->jobCount(queue), jobs);
    // Matters for the calibrate row: a refused calibration must not leave a profile behind for a
    // queue that does not exist. The lookup runs in this process, on the work folder set in
    // initTestCase.
    QVERIFY(!PrinterProfiles::find(QStringLiteral("Nowhere")));
}

void TestCupsPrint::refusedQueueInThePreview_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("message");
    QTest::newRow("paused") << "Paused"
                            << "The printer Paused is paused; resume it (cupsenable Paused) and print again.";
    QTest::newRow("rejecting")
        << "Closed"
        << "The printer Closed does not accept jobs; let it (cupsaccept Closed) and print again.";
}

void TestCupsPrint::refusedQueueInThePreview()
{
    QFETCH(QString, queue);
    QFETCH(QString, message);
    const int jobs = m_cups->jobCount(queue);
    RecordingPrompts prompts;
    PrintChoice choice;
    choice.printer = queue;
    int accepted = 0;
    const qint64 logged = lastLogId();
    previewPrint(choice, prompts, &accepted);
    // The window gives the same text as the command line, without the "quillmoor: " prefix, and
    // gives it once.
    QCOMPARE(prompts.errors, QStringList { message });
    QCOMPARE(accepted, 0);
    // A refused job must leave neither an accepted call nor a log row, or the checks would count
    // as printed and need a reprint later.
    QCOMPARE(loggedSince(logged), QStringList());
    QCOMPARE(m_cups->jobCount(queue), jobs);
}

void TestCupsPrint::a4PaperIsWarnedAbout()
{
    const QString queue = QStringLiteral("A4Desk");
    // The window asks first; No prints nothing.
    {
        // No answer to the confirmation is queued here, and the test relies on that counting as
        // No. The inner block ends these prompts before the command line is tried.
        RecordingPrompts prompts;
        PrintChoice choice;
        choice.printer = queue;
        int accepted = 0;
        const int jobs = m_cups->jobCount(queue);
        const qint64 logged = lastLogId();
        previewPrint(choice, prompts, &accepted);
        QCOMPARE(loggedSince(logged), QStringList());
        QCOMPARE(prompts.confirmations.size(), 1);
        QVERIFY2(prompts.confirmations.first().contains(QStringLiteral("iso_a4_210x297mm"))
                && prompts.confirmations.first().contains(QStringLiteral("make Letter its default paper size")),
            qPrintable(prompts.confirmations.first()));
        QCOMPARE(accepted, 0);
        QCOMPARE(m_cups->jobCount(queue), jobs);
    }
    // The command line says so on one line and prints on Letter all the same.
    const Result r = quillmoor({ QStringLiteral("alignment"), QStringLiteral("--printer"), queue });
    QCOMPARE(r.code, 0);
    QVERIFY2(
        r.err.startsWith("quillmoor: The printer A4Desk uses iso_a4_210x297mm paper by default"), r.err.constData());
    // One line break in all: the warning is the only thing on the error stream.
    QCOMPARE(r.err.count('\n'), 1);
    const int job = jobOf(r);
    const QStringList copies = received(queue, job, QStringLiteral("a4"));
    QCOMPARE(copies.size(), 1);
    requireSamePages(copies.first(), file(QStringLiteral("alignment.pdf")), { 1 });
    // The job names Letter explicitly, which overrides the queue's A4 default.
    QCOMPARE(m_cups->jobAttributes(job).value(QStringLiteral("media")), QStringLiteral("na_letter_8.5x11in"));
}

void TestCupsPrint::queueJobsAreLogged_data()
{
    // `accepted` decides both the exit code and whether a log row is expected.
    QTest::addColumn<QString>("queue");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("accepted") << "Office" << true;
    QTest::newRow("unknown queue") << "Nowhere" << false;
    QTest::newRow("paused queue") << "Paused" << false;
    QTest::newRow("rejecting queue") << "Closed" << false;
}

void TestCupsPrint::queueJobsAreLogged()
{
    QFETCH(QString, queue);
    QFETCH(bool, accepted);
    // A draft of its own, never printed, so that no reprint rule plays a part.
    static int next = 20;
    // The counter is static because the function is called anew for each row: the four rows use
    // CheckIDs 20 to 23 with check numbers 2020 to 2023. IDs 1 to 3 belong to initTestCase.
    const int id = next++;
    insertDraft(
        account(), id, { { QStringLiteral("CheckNo"), 2000 + id }, { QStringLiteral("CheckDate"), "20130610" } });
    const qint64 logged = lastLogId();
    // No --reprint here, so the accepted row also shows that a first print needs none.
    const Result r = quillmoor(
        { QStringLiteral("print"), QStringLiteral("--ids"), QString::number(id), QStringLiteral("--printer"), queue });
    QCOMPARE(r.code, accepted ? 0 : 1);
    // For the first row this is "20|Office"; for a refused queue it is an empty list.
    const QStringList expected = accepted ? QStringList { QStringLiteral("%1|%2").arg(id).arg(queue) } : QStringList();
    QCOMPARE(loggedSince(logged), expected);
    if (accepted) {
        // The logged row is the check as the job printed it.
        Database db(account());
        const Row row
            = db.select(QStringLiteral("select CheckNo, Reprint from PrintLog where CheckID = ?"), { id }).first();
        QCOMPARE(row.text(QStringLiteral("CheckNo")), QString::number(2000 + id));
        QCOMPARE(row.value(QStringLiteral("Reprint")).toInt(), 0);
        // Waits until the job's data has arrived, so the test does not end with its job still
        // under way.
        received(queue, jobOf(r), QStringLiteral("logged"));
    }
}

QTEST_MAIN(TestCupsPrint)
#include "tst_cupsprint.moc"
