#include "core/fileaside.h"

#include "core/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileAside {

namespace {
QmError cannotWrite(const QString &what, const QString &target, const QString &why)
{
    return QmError(QStringLiteral("Cannot write %1 %2: %3").arg(what, target, why));
}

// Passes writes on to the file and sees every one of them through: a file
// write that stops short (a full disk) returns fewer bytes with no error,
// which writers such as the PDF engine never look at. The file is written
// unbuffered and the buffering is done here, so that the short write is
// tried again and the second attempt reports the cause (ENOSPC, EFBIG)
// instead of Qt's "Unknown error".
class CheckedDevice : public QIODevice
{
public:
    explicit CheckedDevice(QFileDevice &file)
        : m_file(file)
    {
        open(QIODevice::WriteOnly);
        m_buffer.reserve(BufferSize);
    }
    bool failed() const { return !m_why.isEmpty(); }
    const QString &why() const { return m_why; }

    // Writes out what is still buffered; false when that failed.
    bool drain()
    {
        if (failed())
            return false;
        const bool ok = writeThrough(m_buffer.constData(), m_buffer.size());
        m_buffer.clear();
        return ok;
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override
    {
        if (failed())
            return -1;
        if (m_buffer.size() + len > BufferSize && !drain())
            return -1;
        if (len >= BufferSize)
            return writeThrough(data, len) ? len : -1;
        m_buffer.append(data, len);
        return len;
    }

private:
    static constexpr qint64 BufferSize = 64 * 1024;

    bool writeThrough(const char *data, qint64 len)
    {
        qint64 done = 0;
        while (done < len) {
            const qint64 n = m_file.write(data + done, len - done);
            if (n <= 0) {
                m_why = m_file.errorString();
                if (m_why.isEmpty())
                    m_why = QStringLiteral("the data could not be written");
                setErrorString(m_why);
                return false;
            }
            done += n;
        }
        return true;
    }

    QFileDevice &m_file;
    QByteArray m_buffer;
    QString m_why;
};

// Makes the bytes of a finished file durable before it takes the target's place.
void syncFile(const QString &path, const QString &what, const QString &target)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || ::fsync(f.handle()) != 0)
        throw cannotWrite(what, target, f.isOpen() ? QString::fromLocal8Bit(std::strerror(errno)) : f.errorString());
}
// Moves a file to a name that must be free; false with errno EEXIST when the
// name is taken.
bool moveUnlessExists(const char *from, const char *to)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without that kind of rename: a second link is just as
    // atomic, and fails when the name is taken.
    if (::link(from, to) == 0) {
        ::unlink(from);
        return true;
    }
    if (errno != EPERM && errno != ENOTSUP)
        return false;
    // One without links either (some network and removable disks): the check
    // and the move are two steps there.
    struct stat st;
    if (::lstat(to, &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from, to) == 0;
}

// The access rights a new file gets from this process.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}
} // namespace

void requireRegularTarget(const QString &target, const QString &what)
{
    const QFileInfo fi(target);
    // A dangling link is refused too: writing through it would create a file elsewhere.
    if ((fi.exists() || fi.isSymLink()) && !fi.isFile())
        throw QmError(QStringLiteral("Cannot write %1 %2: it exists and is not a regular file; it is left alone")
                          .arg(what, target));
}

void throwIfFailed(QIODevice &out)
{
    if (auto *checked = dynamic_cast<CheckedDevice *>(&out); checked && checked->failed())
        throw QmError(checked->why());
}

void write(const QString &target, const QString &what, const std::function<void(QIODevice &)> &fill)
{
    requireRegularTarget(target, what);
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw cannotWrite(what, target, out.errorString());
    CheckedDevice checked(out);
    try {
        fill(checked);
    } catch (const QmError &) {
        // A writer that gave up because the disk failed is reported by that cause.
        if (checked.failed()) {
            out.cancelWriting();
            throw cannotWrite(what, target, checked.why());
        }
        throw;
    }
    // The last buffered bytes are written here, not in commit(), where a
    // failure would go unseen.
    if (!checked.drain() || out.error() != QFileDevice::NoError || !out.flush()
        || out.error() != QFileDevice::NoError) {
        const QString why = checked.failed() ? checked.why() : out.errorString();
        out.cancelWriting();
        throw cannotWrite(what, target, why);
    }
    if (!out.commit())
        throw cannotWrite(what, target, out.errorString());
}

Temporary::Temporary(const QString &target, const QString &what)
    : m_target(target)
    , m_what(what)
{
    QTemporaryFile f(target + QStringLiteral(".new-XXXXXX"));
    f.setAutoRemove(false);
    if (!f.open())
        throw cannotWrite(what, target, f.errorString());
    m_path = f.fileName();
    // A temporary file is private to its owner; the file it becomes is not.
    ::fchmod(f.handle(), newFileMode());
}

Temporary::~Temporary()
{
    if (m_done)
        return;
    for (const char *suffix : { "", "-journal", "-wal", "-shm" })
        QFile::remove(m_path + QLatin1String(suffix));
}

bool Temporary::commit(Existing existing)
{
    syncFile(m_path, m_what, m_target);
    if (existing == Existing::Keep) {
        // Never replaces: another process may have put its own file there
        // meanwhile. (QFile::rename would fall back to copying over it.)
        const QByteArray from = QFile::encodeName(m_path);
        const QByteArray to = QFile::encodeName(m_target);
        if (!moveUnlessExists(from.constData(), to.constData())) {
            if (errno == EEXIST)
                return false;
            throw cannotWrite(m_what, m_target, QString::fromLocal8Bit(std::strerror(errno)));
        }
    } else {
        requireRegularTarget(m_target, m_what);
        // The new file keeps the access rights of the one it replaces.
        if (QFileInfo::exists(m_target))
            QFile::setPermissions(m_path, QFile::permissions(m_target));
        if (std::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(m_target).constData()) != 0)
            throw cannotWrite(m_what, m_target, QString::fromLocal8Bit(std::strerror(errno)));
    }
    m_done = true;
    return true;
}

} // namespace FileAside
