// The import and the export of many drafts, for bench/run_exchange_bench.sh.
// Usage: bench_exchange gen N FILE.csv      writes a CSV file of N drafts
//        bench_exchange import FILE.csv DIR  imports it into a new account in DIR
//        bench_exchange import-unnumbered FILE.csv DIR
//                                            the same with the check-number column
//                                            left unmapped: numbers come from the counter
//        bench_exchange export DIR FILE.csv  exports every draft of DIR's account
// import and export print the seconds the work took and the peak memory.

#include "core/formats.h"
#include "exchange/checkexport.h"
#include "exchange/checkimport.h"
#include "store/datamodule.h"
#include "store/settingsfile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <sys/resource.h>

namespace {
// The highest resident memory the process has reached so far, which never falls again; Linux
// reports it in KiB.
long peakKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Writes rows that put the CSV reader to work: the payee holds a comma inside quotes and the bank
// name doubled quotes. Days run from 01 to 28, so each date in June is valid, and the amounts
// repeat after 5000 rows. Row 1 has number 1001, date 06/02/2013 and amount 20.25.
int generate(int count, const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    QByteArray chunk = "No,Date,Amount,Payee,Street,Payer,Route,Account,Bank,Memo\n";
    for (int i = 1; i <= count; ++i) {
        chunk += QByteArray::number(1000 + i) + ",06/" + QByteArray::number(1 + i % 28).rightJustified(2, '0')
            + "/2013," + QByteArray::number(17 + (i % 5000) * 3.25, 'f', 2) + ",\"Payee " + QByteArray::number(i)
            + ", Inc.\"," + QByteArray::number(i) + " Harbour Road,Brackenfold Ltd,076401251,0123456789,"
            + "\"The \"\"First\"\" Bank\",Invoice " + QByteArray::number(i) + "\n";
        // Collects about 64 KiB per write, so memory stays flat however many rows are asked for.
        if (chunk.size() > (1 << 16)) {
            f.write(chunk);
            chunk.clear();
        }
    }
    // Writes what is left below the limit; with a count of 0 that is the header alone.
    f.write(chunk);
    return f.error() == QFile::NoError ? 0 : 1;
}

void openAccount(TDataModule1 &dm, const QString &dir)
{
    // The folder must be set first, since the settings file and the account are looked up after
    // it.
    SettingsFile::setWorkDirOverride(dir);
    SettingsFile::createIfMissing();
    dm.DataModuleCreate();
}

int import(const QString &csv, const QString &dir, bool mapCheckNumbers)
{
    TDataModule1 dm;
    openAccount(dm, dir);
    ImportMapping m;
    const char *const columns[] = { "CheckNo", "CheckDate", "Amount", "PayeeName", "PayeeAddress1", "PayerName",
        "BankRouteNo", "BankAccountNo", "BankName", "Memo" };
    for (int i = mapCheckNumbers ? 0 : 1; i < 10; ++i)
        m.setPosition(mappingBoxByColumn(QLatin1String(columns[i])), i);
    QElapsedTimer timer;
    timer.start();
    const ImportFindings f = CheckImporter(m, QLatin1Char(','), 2).import(csv, dm);
    std::printf(
        "import rows=%d seconds=%.3f peak_mb=%.1f\n", f.counts.good, timer.nsecsElapsed() / 1e9, peakKiB() / 1024.0);
    return f.written && f.counts.failed == 0 ? 0 : 1;
}

int exportAll(const QString &dir, const QString &csv)
{
    TDataModule1 dm;
    openAccount(dm, dir);
    QElapsedTimer timer;
    timer.start();
    // The range is wide enough to take in all the June 2013 dates that generate writes.
    const int rows = ExportChecks(dm.currentFile(), QDate(1900, 1, 1), QDate(2999, 12, 31), csv);
    std::printf("export rows=%d seconds=%.3f peak_mb=%.1f\n", rows, timer.nsecsElapsed() / 1e9, peakKiB() / 1024.0);
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Formats::install();
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.size() == 3 && args.at(0) == QLatin1String("gen"))
            return generate(args.at(1).toInt(), args.at(2));
        if (args.size() == 3 && args.at(0) == QLatin1String("import"))
            return import(args.at(1), args.at(2), true);
        if (args.size() == 3 && args.at(0) == QLatin1String("import-unnumbered"))
            return import(args.at(1), args.at(2), false);
        if (args.size() == 3 && args.at(0) == QLatin1String("export"))
            return exportAll(args.at(1), args.at(2));
    } catch (const QmError &e) {
        std::fprintf(stderr, "bench_exchange: %s\n", e.message().toUtf8().constData());
        return 1;
    }
    std::fprintf(stderr,
        "usage: bench_exchange gen N FILE.csv | import FILE.csv DIR | import-unnumbered FILE.csv DIR | "
        "export DIR FILE.csv\n");
    return 2;
}
