// Prints N checks (3-per-page, blank stock) of a fresh account to a PDF and
// reports the time taken, the part of it the print log took, and the
// process's peak memory.
// Usage: bench_print N [OUTPUT.pdf]

#include "app/printjob.h"
#include "core/formats.h"
#include "fonts/micrfont.h"
#include "render/reportpainter.h"
#include "store/database.h"
#include "store/datamodule.h"
#include "store/settingsfile.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <sys/resource.h>

namespace {
// The PDF presenter of the command line, with a clock on the print log: the
// same two steps, the file and then the log of what it holds.
class TimedPdfPresenter : public ReportPresenter
{
public:
    // Installs itself on construction and keeps the presenter it replaced, which the destructor
    // puts back. Nested presenters must therefore be destroyed in reverse order.
    explicit TimedPdfPresenter(const QString &file)
        : m_file(file)
        , m_previous(ReportPresenter::install(this))
    { }
    ~TimedPdfPresenter() override { ReportPresenter::install(m_previous); }
    void present(const Report &report, const PreviewOptions &options) override
    {
        // Written before the clock starts, so logSeconds leaves out the PDF work.
        writeReportPdf(report, m_file);
        QList<int> pages;
        // Page numbers count from zero: a report of three pages gives 0, 1, 2.
        for (int i = 0; i < report.PageCount(); ++i)
            pages << i;
        QElapsedTimer timer;
        timer.start();
        // The callback may be empty; the time is then close to zero.
        if (options.accepted)
            options.accepted(m_file, pages);
        logSeconds = timer.nsecsElapsed() / 1e9;
    }
    double logSeconds = 0;

private:
    QString m_file;
    ReportPresenter *m_previous;
};

long peakKiB()
{
    rusage usage {};
    // Linux gives ru_maxrss in KiB, as a high-water mark that never falls during the run.
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Gives the drafts the CheckIDs 1 to count, which main() relies on when it lists the checks to
// print.
void fillAccount(TDataModule1 &dm, int count)
{
    Database db(dm.currentFile());
    db.exec(QStringLiteral("update T100 set ExField1='3-per-page', BlankBankStock='1'"));
    // One transaction for all rows; otherwise SQLite would commit each insert by itself, which is
    // far slower.
    Database::Transaction tx(db);
    const QString insert = QStringLiteral(
        "insert into T104 (CheckID, CheckNo, CheckDate, Amount, Memo, PayableTo, PayeeName, PayeeAddress1, "
        "PayeeAddress2, PayeeAddress3, checked, PayerName, PayerAddr1, PayerAddr2, PayerAddr3, BankName, BankInfo1, "
        "TransitCode, BankRouteNo, BankAccountNo, BankAccountNoPre, BankAccountNoPost) "
        "values (?,?,?,?,?,?,?,?,?,?,'0',?,?,?,?,?,?,?,?,?,'','C')");
    // Row 1 gets check number 1001 and amount 20.75; row 1000 gets 2000 and 3267.50.
    for (int i = 1; i <= count; ++i) {
        db.exec(insert,
            { i, 1000 + i, QStringLiteral("20261214"), 17.5 + i * 3.25, QStringLiteral("Invoice %1").arg(i),
                QStringLiteral("Payee %1").arg(i), QStringLiteral("Payee %1").arg(i),
                QStringLiteral("%1 Harbour Road").arg(i), QStringLiteral("Springfield"), QStringLiteral("555-0100"),
                QStringLiteral("Brackenfold Ltd"), QStringLiteral("2 Mill Lane"), QStringLiteral("Springfield"),
                QStringLiteral("555-0199"), QStringLiteral("My Bank"), QStringLiteral("123 Bank Road"),
                QStringLiteral("67-76890"), QStringLiteral("076401251"), QStringLiteral("0123456789") });
    }
    tx.commit();
}
} // namespace

int main(int argc, char **argv)
{
    // Must come before the QGuiApplication, which picks its platform when constructed. A value set
    // by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Formats::install();
    // Text that is not a number converts to 0 and so ends in the usage message.
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    if (count <= 0) {
        std::fprintf(stderr, "usage: bench_print N [OUTPUT.pdf]\n");
        return 2;
    }
    registerMicrFont();
    // Declared before the data module, so the folder is removed only after the module is gone. The
    // default PDF goes with it.
    QTemporaryDir work;
    // The override must precede the next calls, so that settings and account are created in the
    // temporary folder.
    SettingsFile::setWorkDirOverride(work.path());
    SettingsFile::createIfMissing();
    TDataModule1 dm;
    dm.DataModuleCreate();
    fillAccount(dm, count);
    // Taken after the fill, so the set-up's share of the final peak can be told apart.
    const long before = peakKiB();

    QStringList ids;
    for (int i = 1; i <= count; ++i)
        ids << QString::number(i);
    const QString pdf = argc > 2 ? QString::fromLocal8Bit(argv[2]) : work.filePath(QStringLiteral("bench.pdf"));
    Report report;
    CheckPrintJob job(dm, report);
    job.CheckIDs = ids.join(QLatin1Char(','));
    job.SortOrder = QStringLiteral("asc");
    // A signature as on a real account: one picture, drawn on every check.
    QImage signature(600, 120, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the background has to be painted first.
    signature.fill(Qt::white);
    // The curve swings 30 pixels around row 60, so it stays within rows 30 to 90 of the 120.
    for (int x = 20; x < 580; ++x)
        signature.setPixel(x, 60 + int(30 * std::sin(x / 25.0)), qRgb(0, 0, 80));
    job.Signature = signature;
    TimedPdfPresenter presenter(pdf);

    // Covers the whole of PrintData, so log_seconds is a part of seconds and not an addition to
    // it.
    QElapsedTimer timer;
    timer.start();
    if (!job.PrintData(false))
        return 1;
    const double seconds = timer.nsecsElapsed() / 1e9;
    // Memory is turned from KiB to MiB. The PDF size is a whole-number division, so 1535 bytes
    // show as 1.
    std::printf("checks=%d pages=%d seconds=%.3f log_seconds=%.4f peak_mb=%.1f peak_before_print_mb=%.1f pdf_kb=%lld\n",
        count, report.PageCount(), seconds, presenter.logSeconds, peakKiB() / 1024.0, before / 1024.0,
        QFileInfo(pdf).size() / 1024);
    return 0;
}
