// The register with many drafts.
//   bench_register create DIR N   makes DIR a work folder whose account holds N drafts
//   bench_register open DIR T0    opens the main window on it; T0 is the start time
//                                 (nanoseconds since the epoch) of the run, taken by
//                                 the caller just before starting this program
// "open" prints one line: the time from T0 to the first painted window, then the
// times of a sort by a title click (ascending, then flipped), of jumps of the
// scroll bar, of a tick, of Select All, and the process's peak memory.

#include "core/formats.h"
#include "fonts/micrfont.h"
#include "register/checkgrid.h"
#include "register/mainfrm.h"
#include "store/checklistmodel.h"
#include "store/database.h"
#include "store/datamodule.h"
#include "store/settingsfile.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {
// On Linux ru_maxrss is the highest resident size so far in kilobytes, so 204800 gives 200.0. It
// covers the whole run, not one step.
double peakMiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Reads the wall clock because T0 comes from another process as time since the epoch, which a
// monotonic clock could not be compared with. Setting the system clock during a run shifts
// start_ms and full_ms, but not the step times.
qint64 nowNs()
{
    timespec t {};
    clock_gettime(CLOCK_REALTIME, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Fills the account inside one transaction, so the drafts are committed together after the last
// insert. A count of 0 skips the loop, so the modulo by count never divides by zero.
int create(const QString &dir, int count)
{
    SettingsFile::setWorkDirOverride(dir);
    SettingsFile::createIfMissing();
    TDataModule1 dm;
    dm.DataModuleCreate();
    Database db(dm.currentFile());
    Database::Transaction tx(db);
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral(
        "insert into T104 (CheckID, CheckNo, CheckDate, Amount, Memo, Note1, AddDate, PayableTo, PayeeName, "
        "PayeeAddress1, PayeeAddress2, PayeeAddress3, checked, PayerName, PayerAddr1, PayerAddr2, PayerAddr3, "
        "BankName, BankInfo1, TransitCode, BankRouteNo, BankAccountNo, BankAccountNoPre, BankAccountNoPost) "
        "values (?,?,?,?,?,?,?,?,?,?,?,?,'0',?,?,?,?,?,?,?,?,?,'','C')"));
    const QDate today = QDate::currentDate();
    for (int i = 1; i <= count; ++i) {
        // The values are fixed by i and count, apart from dates counted back from today.
        // Multiplying by the prime 7919 scatters the payees, so that sorting them has work to do:
        // with count 1000, rows 1, 2 and 3 get Payee 919, 838 and 757.
        const QVariantList values = { i, 1000 + i, Formats::storedCheckDate(today.addDays(-(i % 25))),
            17.5 + (i * 7919 % 100000) / 100.0, QStringLiteral("Invoice %1").arg(i),
            QStringLiteral("Batch %1").arg(i % 40), QStringLiteral("2024-01-01 10:00:00"),
            QStringLiteral("Payee %1").arg((i * 7919) % count), QStringLiteral("Payee %1").arg(i),
            QStringLiteral("%1 Harbour Road").arg(i), QStringLiteral("Springfield"), QStringLiteral("555-0100"),
            QStringLiteral("Brackenfold Ltd"), QStringLiteral("2 Mill Lane"), QStringLiteral("Springfield"),
            QStringLiteral("555-0199"), QStringLiteral("My Bank"), QStringLiteral("123 Bank Road"),
            QStringLiteral("67-76890"), QStringLiteral("076401251"), QStringLiteral("0123456789") };
        // Values are bound by position, so their order must follow the 21 placeholders. The column
        // checked and the last two columns are literals in the statement and have no value here.
        for (int k = 0; k < values.size(); ++k)
            q.bindValue(k, values.at(k));
        if (!q.exec()) {
            std::fprintf(stderr, "insert failed: %s\n", qPrintable(q.lastError().text()));
            return 1;
        }
    }
    tx.commit();
    std::printf("%s\n", qPrintable(dm.currentFile()));
    return 0;
}

double msSince(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// Processor time, so that a busy machine does not blur the figures.
double cpuMs(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
    // The process clock adds up the time of all threads, so a step can show more processor time
    // than wall time.
    timespec t {};
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Wall and processor time of one step.
struct Step
{
    double wall = 0;
    double cpu = 0;
};

// Runs the step once. The braces evaluate left to right, so the wall time is read before the
// processor clock and does not include that call.
template<typename F> Step measure(F &&step)
{
    QElapsedTimer t;
    const double c = cpuMs();
    t.start();
    step();
    return { msSince(t), cpuMs() - c };
}

// Notes when the watched widget has first been painted. The filter sees the paint event before the
// widget does, so the time is taken by a zero timer that runs back in the event loop.
class FirstPaint : public QObject
{
public:
    // Zero means not painted yet; open() loops on it.
    qint64 paintedAt = 0;
    double cpuAtPaint = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && paintedAt == 0) {
            // Taken once the paint has been handled.
            QTimer::singleShot(0, this, [this] {
                // Several paint events can arrive before the first timer fires; only the first
                // timer may set the times.
                if (paintedAt == 0) {
                    paintedAt = nowNs();
                    cpuAtPaint = cpuMs();
                }
            });
        }
        return false;
    }
};

int open(int argc, char **argv, const QString &dir, qint64 t0)
{
    QApplication app(argc, argv);
    Formats::install();
    SettingsFile::setWorkDirOverride(dir);
    registerMicrFont();
    TDataModule1 dm;
    // As the program starts: the account's damage check runs while the window is built.
    dm.DataModuleCreate(TDataModule1::DamageCheckAt::Background);
    TmainFrm w(dm);
    auto *view = w.findChild<QTableView *>(QStringLiteral("DBGrid1"));
    qint64 checkedAt = 0;
    QObject::connect(&dm, &TDataModule1::damageCheckSettled, [&checkedAt] { checkedAt = nowNs(); });
    FirstPaint first;
    view->viewport()->installEventFilter(&first);
    w.show();
    while (first.paintedAt == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double startMs = (first.paintedAt - t0) / 1e6;
    // The window takes the damage check's verdict once the first rows are on screen.
    while (dm.damageCheckUnsettled())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double checkedMs = (checkedAt - t0) / 1e6;
    // A long list reads its rest once the first rows are on screen.
    CheckListModel *list = dm.dsMain();
    while (!list->isComplete())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double fullMs = (nowNs() - t0) / 1e6;
    const double fullCpu = cpuMs();
    const int rows = list->rowCount();
    const auto repaint = [view, list] {
        view->viewport()->repaint();
        list->fetchRest();
    };

    const int payableTo = w.gridModel()->columnOfField(QStringLiteral("PayableTo"));
    const Step sort = measure([&] {
        w.DBGrid1TitleClick(payableTo);
        repaint();
    });
    const Step flip = measure([&] {
        w.DBGrid1TitleClick(payableTo);
        repaint();
    });
    Step scroll;
    QScrollBar *bar = view->verticalScrollBar();
    for (int to : { bar->maximum() / 2, bar->maximum(), bar->maximum() / 3, 0 }) {
        const Step s = measure([&] {
            bar->setValue(to);
            repaint();
        });
        scroll.wall = std::max(scroll.wall, s.wall);
        scroll.cpu = std::max(scroll.cpu, s.cpu);
    }
    const Step tick = measure([&] {
        const QModelIndex cell = view->model()->index(0, 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        repaint();
    });
    const Step selectAll = measure([&] {
        w.btnSelectAllClick();
        repaint();
    });
    const bool allTicked = dm.dsMain()->tickedCount() == rows && w.CheckIDs().count(QLatin1Char(',')) == rows - 1;

    std::printf("rows=%d start_ms=%.1f start_cpu_ms=%.1f checked_ms=%.1f full_ms=%.1f full_cpu_ms=%.1f sort_ms=%.1f "
                "sort_cpu_ms=%.1f "
                "sort_flip_ms=%.1f "
                "sort_flip_cpu_ms=%.1f scroll_max_ms=%.1f scroll_max_cpu_ms=%.1f tick_ms=%.1f tick_cpu_ms=%.1f "
                "select_all_ms=%.1f select_all_cpu_ms=%.1f peak_mb=%.1f%s\n",
        rows, startMs, first.cpuAtPaint, checkedMs, fullMs, fullCpu, sort.wall, sort.cpu, flip.wall, flip.cpu,
        scroll.wall, scroll.cpu, tick.wall, tick.cpu, selectAll.wall, selectAll.cpu, peakMiB(),
        allTicked ? "" : " SELECT-ALL-WRONG");
    return allTicked ? 0 : 1;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc >= 4 && qstrcmp(argv[1], "create") == 0) {
        QCoreApplication app(argc, argv);
        return create(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]).toInt());
    }
    if (argc >= 4 && qstrcmp(argv[1], "open") == 0) {
        // The platform must be chosen before open() constructs QApplication. A value set by the
        // caller wins, which allows a run on a real screen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return open(argc, argv, QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toLongLong());
    }
    std::fprintf(stderr, "usage: bench_register create DIR N | open DIR T0\n");
    return 2;
}
