#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QTcpServer;

// A print scheduler (cupsd) of a test's own: configuration, spool, logs and
// its Unix socket in a temporary folder, no network port, nothing of the
// system's print service read or touched. This process and the programs it
// starts with childEnvironment() talk to it alone. Each queue is a raw queue
// whose device is a socket printer on the loopback that this object plays:
// it keeps the bytes of every job as the printer received them.
// The scheduler is stopped when the object goes, and with this process.
class PrivateCups
{
public:
    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups &) = delete;
    PrivateCups &operator=(const PrivateCups &) = delete;

    // False, with the reason, where no scheduler could be started (not
    // root, no cupsd, no socket backend).
    bool ready() const { return m_ready; }
    QString whyNot() const { return m_whyNot; }
    QString socketPath() const;
    // "CUPS_SERVER=<socket>", for programs started by the test.
    QStringList childEnvironment() const;

    // Runs an administration client (lpadmin, cupsdisable, ...) against it;
    // true when it exited with 0. Its output goes to the message on failure.
    bool admin(const QString &program, const QStringList &args, QString *message = nullptr);
    // A raw queue printing to a socket printer of this object; extra lpadmin
    // arguments such as {"-o", "media-default=iso_a4_210x297mm"}.
    bool addQueue(const QString &name, const QStringList &extra = {}, QString *message = nullptr);

    // Waits until the job completed and its printer connection closed; the
    // bytes that reached the printer (empty after the time ran out).
    QByteArray waitForJob(const QString &queue, int jobId, int timeoutMs = 60000);
    // The job's attributes as the scheduler keeps them, each as text.
    QMap<QString, QString> jobAttributes(int jobId);
    // Number of jobs the scheduler holds for the queue, done or not.
    int jobCount(const QString &queue);
    // The newest job of the queue; 0 when it has none.
    int lastJobId(const QString &queue);

private:
    struct Printer;
    bool start();
    void stop();

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    bool m_ready = false;
    QString m_whyNot;
    QHash<QString, std::shared_ptr<Printer>> m_printers;
};

// The PDF documents one after another in what a printer received (each copy
// of a job is a whole document).
QList<QByteArray> splitPdfDocuments(const QByteArray &bytes);
