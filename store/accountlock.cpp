#include "store/accountlock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A replacement holds its lock for the moment of a rename; a shared lock
// waits this long for it to pass.
constexpr int kSharedWaitMs = 5000;
constexpr int kRetryMs = 20;

// Whether fd is still the file at path: a holder that removed the lock file
// may have done so between our open and our lock.
bool stillThere(int fd, const QByteArray &path)
{
    struct stat held;
    struct stat named;
    return ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 && held.st_dev == named.st_dev
        && held.st_ino == named.st_ino;
}
} // namespace

QString AccountLock::lockPath(const QString &file)
{
    const QFileInfo fi(file);
    return fi.path() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".lock");
}

AccountLock::AccountLock(const QString &path, int fd, Kind kind)
    : m_path(path)
    , m_fd(fd)
    , m_kind(kind)
{ }

std::unique_ptr<AccountLock> AccountLock::acquire(const QString &file, Kind kind, QString *why)
{
    const QString path = lockPath(file);
    const QByteArray name = QFile::encodeName(path);
    const int operation = (kind == Kind::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    int waited = 0;
    for (;;) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return std::unique_ptr<AccountLock>(new AccountLock(QString(), -1, kind));
        if (::flock(fd, operation) == 0) {
            if (stillThere(fd, name))
                return std::unique_ptr<AccountLock>(new AccountLock(path, fd, kind));
            ::close(fd);
            continue;
        }
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK) // a file system without locks
            return std::unique_ptr<AccountLock>(new AccountLock(QString(), -1, kind));
        if (kind == Kind::Exclusive) {
            *why = QStringLiteral("The account file %1 is open in another running copy of Quillmoor.")
                       .arg(QDir::toNativeSeparators(file));
            return nullptr;
        }
        if (waited >= kSharedWaitMs) {
            *why = QStringLiteral("The account file %1 is being replaced or deleted by another running copy of "
                                  "Quillmoor.")
                       .arg(QDir::toNativeSeparators(file));
            return nullptr;
        }
        QThread::msleep(kRetryMs);
        waited += kRetryMs;
    }
}

AccountLock::~AccountLock()
{
    if (m_fd < 0)
        return;
    // Only the last holder removes the file: the one that can lock it alone.
    if ((m_kind == Kind::Exclusive || ::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
        && stillThere(m_fd, QFile::encodeName(m_path)))
        ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
}

void AccountLock::removeStale(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &entry : dir.entryList({ QStringLiteral(".*.db.lock") }, QDir::Files | QDir::Hidden)) {
        const QByteArray name = QFile::encodeName(dir.filePath(entry));
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillThere(fd, name))
            ::unlink(name.constData());
        ::close(fd);
    }
}
