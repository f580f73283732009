// Backs up an account of N drafts the way the program does (a copy written
// aside: CreateDatabase and CopyCurrentData into a temporary file, then moved
// into place) and, in the same run, with the sqlite3 shell's ".backup", which
// copies the file page by page. Prints the best of R runs of each and their ratio.
// Usage: bench_backup [N [R]]

#include "exchange/accountcopy.h"
#include "store/database.h"
#include "store/datamodule.h"
#include "store/settingsfile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {
// Fills the account with numbered, otherwise uniform drafts, so that runs of the same size work on
// the same data. Draft 1 gets CheckNo 1001, amount 20.75 and the note "Order 7".
void fillAccount(const QString &file, int count)
{
    Database db(file);
    // One transaction around all the inserts; without it SQLite would commit each row separately,
    // which makes filling a large account very slow.
    Database::Transaction tx(db);
    // The 21 values bound below must follow the order of the question marks; the other four of the
    // 25 columns are literals in the statement.
    const QString insert = QStringLiteral(
        "insert into T104 (CheckID, CheckNo, CheckDate, Amount, Memo, Note1, AddDate, PayableTo, PayeeName, "
        "PayeeAddress1, PayeeAddress2, PayeeAddress3, ExField2, checked, PayerName, PayerAddr1, PayerAddr2, "
        "PayerAddr3, BankName, BankInfo1, TransitCode, BankRouteNo, BankAccountNo, BankAccountNoPre, "
        "BankAccountNoPost) values (?,?,?,?,?,?,?,?,?,?,?,?,'0','0',?,?,?,?,?,?,?,?,?,'','C')");
    for (int i = 1; i <= count; ++i) {
        db.exec(insert,
            { i, 1000 + i, QStringLiteral("20261214"), 17.5 + i * 3.25, QStringLiteral("Invoice %1").arg(i),
                QStringLiteral("Order %1").arg(i * 7), QStringLiteral("2026-12-14 09:30:00"),
                QStringLiteral("Payee %1").arg(i), QStringLiteral("Payee %1").arg(i),
                QStringLiteral("%1 Harbour Road").arg(i), QStringLiteral("Springfield"), QStringLiteral("555-0100"),
                QStringLiteral("Brackenfold Ltd"), QStringLiteral("2 Mill Lane"), QStringLiteral("Springfield"),
                QStringLiteral("555-0199"), QStringLiteral("My Bank"), QStringLiteral("123 Bank Road"),
                QStringLiteral("67-76890"), QStringLiteral("076401251"), QStringLiteral("0123456789") });
    }
    tx.commit();
}

double seconds(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e9;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number turns into 0, which gives an account without drafts.
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    // At least one run is forced, because the times below and the final check need a finished
    // copy.
    const int runs = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 5;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "bench_backup: no temporary folder\n");
        return 1;
    }
    // Set before the data module exists, so that its work stays in the temporary folder, which is
    // removed at the end.
    SettingsFile::setWorkDirOverride(dir.path());
    TDataModule1 dm;
    const QString source = dir.filePath(QStringLiteral("Bench.db"));
    dm.CreateDatabase(source);
    dm.InitFldData(source);
    dm.InitBankData(source);
    fillAccount(source, count);

    // Start values far above any real run, so the first measurement replaces them.
    double ours = 1e9;
    double shell = 1e9;
    for (int r = 0; r < runs; ++r) {
        const QString mine = dir.filePath(QStringLiteral("mine.db"));
        const QString theirs = dir.filePath(QStringLiteral("theirs.db"));
        // Both targets are removed before the clock starts, so every run writes a new file and the
        // deletion is not measured.
        QFile::remove(mine);
        QFile::remove(theirs);

        QElapsedTimer t;
        t.start();
        AccountCopy::copy(dm, source, mine, AccountCopy::Existing::Refuse);
        ours = std::min(ours, seconds(t));

        t.restart();
        // Waits for the shell to end, so its time includes starting the process. A program that
        // cannot be started gives a negative code and is caught below as well.
        const int code = QProcess::execute(QStringLiteral("sqlite3"), { source, QStringLiteral(".backup ") + theirs });
        shell = std::min(shell, seconds(t));
        if (code != 0) {
            std::fprintf(stderr, "bench_backup: sqlite3 failed (exit %d); is it installed?\n", code);
            return 1;
        }
    }
    // Looks at the copy left by the last run; the earlier ones have been deleted.
    Database check(dir.filePath(QStringLiteral("mine.db")));
    const int copied
        = check.select(QStringLiteral("select count(*) as n from T104")).first().integer(QStringLiteral("n"));
    if (copied != count) {
        std::fprintf(stderr, "bench_backup: the backup holds %d drafts, not %d\n", copied, count);
        return 1;
    }
    // A ratio below 1 means the program's own backup was faster: 0.5 s against 1.0 s prints 0.50.
    std::printf("drafts=%d size_mb=%.1f backup_seconds=%.3f sqlite3_backup_seconds=%.3f ratio=%.2f\n", count,
        QFileInfo(source).size() / 1048576.0, ours, shell, ours / shell);
    return 0;
}
