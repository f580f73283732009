// The check list report of many drafts, for bench/run_report_bench.sh.
// Usage: bench_report make N DIR      creates DIR's account with N drafts
//        bench_report window DIR PDF  the report window's way: the grid's rows
//                                     loaded, the pages laid out for the
//                                     preview and printed to a PDF file
// window prints the seconds the work took and the peak memory. The command
// line's way (quillmoor report --pdf) is measured on the real program.

#include "core/errors.h"
#include "core/formats.h"
#include "exchange/checkreport.h"
#include "render/report.h"
#include "render/reportpainter.h"
#include "store/database.h"
#include "store/datamodule.h"
#include "store/settingsfile.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>
#include <sys/resource.h>

namespace {
long peakKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void openAccount(TDataModule1 &dm, const QString &dir)
{
    SettingsFile::setWorkDirOverride(dir);
    SettingsFile::createIfMissing();
    dm.DataModuleCreate();
}

int make(int count, const QString &dir)
{
    TDataModule1 dm;
    openAccount(dm, dir);
    Database db(dm.currentFile());
    Database::Transaction tx(db);
    // Dates over 2013, one payer in nine too long for its column, memos of
    // every length up to one that runs past the page's edge.
    db.exec(QStringLiteral(
                "insert into T104 (CheckID, CheckNo, CheckDate, Amount, Memo, PayableTo, PayeeName, checked, "
                "PayerName, BankName, BankRouteNo, BankAccountNo, BankAccountNoPre, BankAccountNoPost, ExField2) "
                "with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                "select i, 1000 + i, printf('2013%02d%02d', 1 + i % 12, 1 + i % 28), 17 + (i % 5000) * 3.25, "
                "substr('Invoice ' || i || ' for the harbour cranes, winches, slipways and the dry dock', 1, "
                "8 + i % 70), 'Payee ' || i, 'Payee ' || i, '0', "
                "case when i % 9 = 0 then 'Brackenfold Harbour Engineering and Ship Repair Cooperative ' || i "
                "else 'Payer ' || (i % 400) end, 'My Bank', '076401251', '0123456789', '', 'C', '0' from n"),
        { count });
    tx.commit();
    std::printf("made %d drafts in %s\n", count, qPrintable(dm.currentFile()));
    return 0;
}

int window(const QString &dir, const QString &pdf)
{
    TDataModule1 dm;
    openAccount(dm, dir);
    QElapsedTimer timer;
    timer.start();
    ReportFilter filter;
    filter.from = QDate(2000, 1, 1);
    filter.to = QDate(2099, 12, 31);
    const QList<CheckReportLine> lines = loadCheckReport(dm.currentFile(), filter);
    Report report;
    BuildCheckReport(
        report, { QStringLiteral("01/01/2000"), QStringLiteral("12/31/2099"), QStringLiteral("All") }, lines);
    writeReportPdf(report, pdf);
    std::printf("window rows=%lld pages=%d seconds=%.2f peak_mb=%.1f\n", static_cast<long long>(lines.size()),
        report.PageCount(), timer.nsecsElapsed() / 1e9, peakKiB() / 1024.0);
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Formats::install();
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.size() == 3 && args.at(0) == QLatin1String("make"))
            return make(args.at(1).toInt(), args.at(2));
        if (args.size() == 3 && args.at(0) == QLatin1String("window"))
            return window(args.at(1), args.at(2));
    } catch (const QmError &e) {
        std::fprintf(stderr, "bench_report: %s\n", e.message().toUtf8().constData());
        return 1;
    }
    std::fprintf(stderr, "usage: bench_report make N DIR | window DIR PDF\n");
    return 2;
}
