/*
 * Starts a cupsd of its own in a temporary folder and plays the printers behind its queues. The
 * constructor runs start(), which checks the prerequisites, writes the configuration, launches the
 * process and polls until it answers; a failure leaves its reason in m_whyNot and is cleaned up by
 * stop(). addQueue() opens a loopback TCP server and registers it with lpadmin, so a job travels
 * from the scheduler through the socket backend into Printer::received. The servers work by Qt
 * signals on the caller's thread, so bytes arrive only while an event loop turns, which
 * waitForJob() sees to by calling spin().
 */
#include "privatecups.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <csignal>
#include <cups/cups.h>
#include <sys/prctl.h>
#include <unistd.h>

// One socket printer: every connection is one job, whole once closed.
struct PrivateCups::Printer
{
    QTcpServer server;
    // One entry per closed connection, in the order of closing; waitForJob() takes them from the
    // front.
    QList<QByteArray> received;
};

namespace {

const char *const kCupsd = "/usr/sbin/cupsd";
const char *const kSocketBackend = "/usr/lib/cups/backend/socket";

bool writeText(const QString &path, const QString &text)
{
    QFile f(path);
    // The flush belongs to the check: write() may merely fill QFile's buffer, and a full disk
    // would show up when that is written out.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0 && f.flush();
}

// Handles pending events, then sleeps, so a polling loop neither starves the printer sockets of
// their signals nor burns a processor. One call can last up to about twice the given time.
void spin(int ms)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
    QThread::msleep(ms);
}

} // namespace

PrivateCups::PrivateCups()
    : m_dir(QDir::tempPath() + QStringLiteral("/qm-cups-XXXXXX"))
{
    m_ready = start();
    // start() can fail with cupsd already running, for instance when it does not answer in time,
    // so the process is ended here too.
    if (!m_ready)
        stop();
}

// The scheduler ends before the members go; m_dir is declared first and so destroyed last, which
// keeps its folder in place until the process object is gone.
PrivateCups::~PrivateCups()
{
    stop();
}

QString PrivateCups::socketPath() const
{
    return m_dir.filePath(QStringLiteral("cupsd.sock"));
}

QStringList PrivateCups::childEnvironment() const
{
    return { QStringLiteral("CUPS_SERVER=") + socketPath() };
}

bool PrivateCups::start()
{
    if (geteuid() != 0) {
        m_whyNot = QStringLiteral("a private print scheduler is started as root only (this test runs as uid %1)")
                       .arg(geteuid());
        return false;
    }
    if (!QFileInfo(QString::fromLatin1(kCupsd)).isExecutable()) {
        m_whyNot = QStringLiteral("no print scheduler: %1 is missing (tools/setup-deps.sh --test installs cups)")
                       .arg(QString::fromLatin1(kCupsd));
        return false;
    }
    if (!QFileInfo(QString::fromLatin1(kSocketBackend)).exists()
        || QStandardPaths::findExecutable(QStringLiteral("lpadmin")).isEmpty()) {
        m_whyNot
            = QStringLiteral("the socket backend or lpadmin is missing (tools/setup-deps.sh --test installs cups)");
        return false;
    }
    if (!m_dir.isValid()) {
        m_whyNot = QStringLiteral("no temporary folder: %1").arg(m_dir.errorString());
        return false;
    }
    // The scheduler's filters and backends run as the lp user and must reach the spool.
    QFile::setPermissions(m_dir.path(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    const QString root = m_dir.path();
    for (const char *sub : { "conf", "spool", "log", "cache", "state", "tmp", "ssl" })
        QDir(root).mkpath(QString::fromLatin1(sub));

    const QString conf = root + QStringLiteral("/conf");
    // Two settings carry the waiting code: abort-job lets a job that cannot be delivered end as
    // "aborted" instead of being retried, and the kept job history lets jobAttributes() and
    // jobCount() still find jobs that are done.
    const bool written = writeText(conf + QStringLiteral("/cupsd.conf"),
                             QStringLiteral("Listen %1\n"
                                            "LogLevel debug\n"
                                            "Browsing No\n"
                                            "BrowseLocalProtocols none\n"
                                            "DefaultShared No\n"
                                            "WebInterface No\n"
                                            "ErrorPolicy abort-job\n"
                                            "PreserveJobHistory Yes\n"
                                            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                            "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                            "</Policy>\n")
                                 .arg(socketPath()))
        && writeText(conf + QStringLiteral("/cups-files.conf"),
            QStringLiteral("ServerRoot %1/conf\n"
                           "RequestRoot %1/spool\n"
                           "TempDir %1/tmp\n"
                           "CacheDir %1/cache\n"
                           "StateDir %1/state\n"
                           "ServerKeychain %1/ssl\n"
                           "Printcap %1/state/printcap\n"
                           "ErrorLog %1/log/error_log\n"
                           "AccessLog %1/log/access_log\n"
                           "PageLog %1/log/page_log\n")
                .arg(root));
    if (!written) {
        m_whyNot = QStringLiteral("cannot write the scheduler's configuration in %1").arg(root);
        return false;
    }

    m_cupsd.setProgram(QString::fromLatin1(kCupsd));
    // With -f cupsd stays in the foreground, so m_cupsd follows the scheduler itself and not a
    // parent that forks and exits.
    m_cupsd.setArguments({ QStringLiteral("-f"), QStringLiteral("-c"), conf + QStringLiteral("/cupsd.conf"),
        QStringLiteral("-s"), conf + QStringLiteral("/cups-files.conf") });
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    m_cupsd.setStandardOutputFile(root + QStringLiteral("/log/cupsd.out"));
    // Ended with this process too, should the test die before stopping it.
    m_cupsd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_cupsd.start();
    if (!m_cupsd.waitForStarted(10000)) {
        m_whyNot = QStringLiteral("cupsd did not start: %1").arg(m_cupsd.errorString());
        return false;
    }

    // This process's own client calls, and Qt's, go to the private scheduler alone.
    qputenv("CUPS_SERVER", QFile::encodeName(socketPath()));
    // The variable set above is inherited by child processes; this call sets the server for
    // libcups in the current thread.
    cupsSetServer(QFile::encodeName(socketPath()).constData());

    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        // Gives up at once when the process has ended, instead of waiting out the 20 seconds.
        if (m_cupsd.state() != QProcess::Running) {
            m_whyNot = QStringLiteral("cupsd stopped at once; see %1/log").arg(root);
            return false;
        }
        if (QFileInfo::exists(socketPath())) {
            cups_dest_t *dests = nullptr;
            // The socket file alone does not prove that requests are answered, so a real one is
            // sent. The printer list itself is thrown away; what counts is the status it leaves
            // behind.
            const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
            cupsFreeDests(n, dests);
            const ipp_status_t status = cupsLastError();
            // A new scheduler has no queues and may reply "not found", which is an answer as good
            // as success here.
            if (status <= IPP_STATUS_OK_EVENTS_COMPLETE || status == IPP_STATUS_ERROR_NOT_FOUND)
                return true;
        }
        spin(50);
    }
    m_whyNot = QStringLiteral("cupsd did not answer on %1").arg(socketPath());
    return false;
}

void PrivateCups::stop()
{
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }
    // Cleared after the process has ended, so the printers stay reachable while the scheduler
    // shuts down.
    m_printers.clear();
}

bool PrivateCups::admin(const QString &program, const QStringList &args, QString *message)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), socketPath());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // False covers a program that could not be started, one still running after 30 seconds, a
    // crash and a non-zero exit code.
    const bool ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok && message)
        *message = program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(": ")
            + QString::fromLocal8Bit(p.readAll());
    return ok;
}

// The server listens before lpadmin runs because the queue's address needs its port. The printer
// is stored under the queue name after lpadmin succeeds; on failure the last reference goes and
// the port closes.
bool PrivateCups::addQueue(const QString &name, const QStringList &extra, QString *message)
{
    auto printer = std::make_shared<Printer>();
    // Port 0 lets the system pick a free one, so tests running side by side do not collide.
    if (!printer->server.listen(QHostAddress::LocalHost, 0)) {
        if (message)
            *message = printer->server.errorString();
        return false;
    }
    // The lambdas hold a plain pointer: a shared one stored in a connection of the printer's own
    // server would keep the printer alive for good.
    Printer *raw = printer.get();
    QObject::connect(&printer->server, &QTcpServer::newConnection, &printer->server, [raw] {
        while (QTcpSocket *socket = raw->server.nextPendingConnection()) {
            auto bytes = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, bytes] { *bytes += socket->readAll(); });
            // The job is filed when its connection closes, so waitForJob() cannot see half of one.
            // The last readAll() picks up bytes that came in together with the closing.
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [raw, socket, bytes] {
                *bytes += socket->readAll();
                raw->received << *bytes;
                // Deferred, because this runs inside a signal of that same socket.
                socket->deleteLater();
            });
        }
    });
    const QString uri = QStringLiteral("socket://127.0.0.1:%1").arg(printer->server.serverPort());
    // After -p, the option -E enables the queue and lets it accept jobs; placed before it, it
    // would ask for encryption instead.
    if (!admin(QStringLiteral("lpadmin"),
            QStringList { QStringLiteral("-p"), name, QStringLiteral("-v"), uri, QStringLiteral("-E") } + extra,
            message))
        return false;
    m_printers.insert(name, printer);
    return true;
}

QMap<QString, QString> PrivateCups::jobAttributes(int jobId)
{
    QMap<QString, QString> attrs;
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = QStringLiteral("ipp://localhost/jobs/%1").arg(jobId).toUtf8();
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    // cupsDoRequest() frees the request, so the response alone is left to delete. Without a
    // response the map is empty.
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/jobs/");
    if (!response)
        return attrs;
    for (ipp_attribute_t *a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        // Skips the nameless separators between groups and the attributes that describe the reply
        // rather than the job.
        if (!ippGetName(a) || ippGetGroupTag(a) != IPP_TAG_JOB)
            continue;
        char value[2048];
        // Enum values come out as their keywords, such as "completed" for job-state, which
        // waitForJob() compares with. Text longer than 2047 bytes is cut off.
        ippAttributeString(a, value, sizeof value);
        attrs.insert(QString::fromUtf8(ippGetName(a)), QString::fromUtf8(value));
    }
    ippDelete(response);
    return attrs;
}

int PrivateCups::jobCount(const QString &queue)
{
    cups_job_t *jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(n, jobs);
    // A failed request gives -1 and is reported as 0, like an empty queue.
    return qMax(0, n);
}

int PrivateCups::lastJobId(const QString &queue)
{
    cups_job_t *jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    int last = 0;
    // Takes the largest number instead of relying on the order of the list; after a failed request
    // n is negative and the loop does not run.
    for (int i = 0; i < n; ++i)
        last = qMax(last, jobs[i].id);
    cupsFreeJobs(n, jobs);
    return last;
}

// Hands out the oldest job data not yet taken from this queue; jobId decides when, not which. Wait
// for the jobs of one queue in the order they were printed.
QByteArray PrivateCups::waitForJob(const QString &queue, int jobId, int timeoutMs)
{
    const std::shared_ptr<Printer> printer = m_printers.value(queue);
    if (!printer)
        return QByteArray();
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const QString state = jobAttributes(jobId).value(QStringLiteral("job-state"));
        // Both conditions are needed: the scheduler may call the job completed before this process
        // has handled the closing of the connection.
        if (state == QLatin1String("completed") && !printer->received.isEmpty())
            return printer->received.takeFirst();
        if (state == QLatin1String("aborted") || state == QLatin1String("canceled"))
            return QByteArray();
        spin(20);
    }
    return QByteArray();
}

QList<QByteArray> splitPdfDocuments(const QByteArray &bytes)
{
    QList<QByteArray> documents;
    qsizetype start = bytes.indexOf("%PDF-");
    while (start >= 0) {
        const qsizetype next = bytes.indexOf("%PDF-", start + 5);
        // Cuts from one "%PDF-" to the next: with markers at 0 and 900 in 1500 bytes the parts are
        // 900 and 600 long. The last has no successor, and -1 takes the rest. Bytes before the
        // first marker are dropped, and without a marker the list is empty.
        documents << bytes.mid(start, next < 0 ? -1 : next - start);
        start = next;
    }
    return documents;
}
