#include "core/fileaside.h"

#include "core/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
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

// The temporaries' names: TARGET + kInfix + six letters or digits, and
// SQLite's journals beside them.
const QLatin1String kInfix(".qmtmp-");
const char *const kSidecars[] = { "-journal", "-wal", "-shm" };
// The most a temporary's journal adds to the target's name: a copy that
// attaches another account commits through a super-journal, named after the
// temporary with "-mj" and nine more characters.
constexpr int kLongestAddition = 7 + 6 + 12;

// Whether fd is still the file at path.
bool stillThere(int fd, const QByteArray &path)
{
    struct stat held;
    struct stat named;
    return ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 && held.st_dev == named.st_dev
        && held.st_ino == named.st_ino;
}

void removeWithSidecars(const QString &path)
{
    QFile::remove(path);
    for (const char *suffix : kSidecars)
        QFile::remove(path + QLatin1String(suffix));
}

// A file that another writer has open stays; so does one whose lock cannot be tested.
bool removeIfNobodyHolds(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillThere(fd, name);
    if (free)
        removeWithSidecars(path);
    ::close(fd);
    return free;
}
} // namespace

bool isDatabase(const QString &path)
{
    // Only a regular file is opened: reading a FIFO would wait for a writer.
    if (!QFileInfo(path).isFile())
        return false;
    QFile f(path);
    static const QByteArray header("SQLite format 3", 16);
    return f.open(QIODevice::ReadOnly) && f.read(header.size()) == header;
}

QString notReplacedProblem(const QString &target, const QString &what)
{
    try {
        requireRegularTarget(target, what);
    } catch (const QmError &e) {
        return e.message();
    }
    if (isDatabase(target))
        return cannotWrite(what, target, QStringLiteral("it is an account database; it is left alone")).message();
    return QString();
}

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

int nameRoom(const QString &folder)
{
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return int(limit > 0 && limit < 65536 ? limit : 255) - kLongestAddition;
}

QString nameProblem(const QString &target)
{
    const QFileInfo fi(target);
    const int room = nameRoom(fi.absolutePath());
    if (QFile::encodeName(fi.fileName()).size() <= room)
        return QString();
    return QStringLiteral("name too long: a file name there may have at most %1 bytes").arg(room);
}

void write(const QString &target, const QString &what, const std::function<void(QIODevice &)> &fill)
{
    const QString problem = notReplacedProblem(target, what);
    if (!problem.isEmpty())
        throw QmError(problem);
    // A link to a file is written through: the file it names is replaced.
    const QFileInfo fi(target);
    const QString real = fi.isSymLink() && fi.exists() ? fi.canonicalFilePath() : target;
    Temporary aside(real, what);
    // Written unbuffered through the checked device, which buffers itself
    // and sees the cause of a short write.
    QFile raw;
    if (!raw.open(aside.file().handle(), QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        throw cannotWrite(what, target, raw.errorString());
    CheckedDevice checked(raw);
    try {
        fill(checked);
    } catch (const QmError &) {
        // A writer that gave up because the disk failed is reported by that cause.
        if (checked.failed())
            throw cannotWrite(what, target, checked.why());
        throw;
    }
    // The last buffered bytes are written here, where a failure is seen.
    if (!checked.drain() || raw.error() != QFileDevice::NoError)
        throw cannotWrite(what, target, checked.failed() ? checked.why() : raw.errorString());
    aside.commit(Temporary::Existing::Replace);
}

Temporary::Temporary(const QString &target, const QString &what)
    : m_target(target)
    , m_what(what)
{
    const QString problem = nameProblem(target);
    if (!problem.isEmpty())
        throw cannotWrite(what, target, problem);
    removeStale(QFileInfo(target).absolutePath());
    // Held locked while the file lives, so that no other writer takes it for
    // the leftover of a dead one. Between its creation and the lock another
    // writer clearing the folder may still remove it: then it is made anew.
    for (int attempt = 0;; ++attempt) {
        // Created readable by its owner only, which the file it becomes keeps.
        m_file = std::make_unique<QTemporaryFile>(target + kInfix + QStringLiteral("XXXXXX"));
        m_file->setAutoRemove(false);
        if (!m_file->open())
            throw cannotWrite(what, target, m_file->errorString());
        const QByteArray name = QFile::encodeName(m_file->fileName());
        if (::flock(m_file->handle(), LOCK_EX | LOCK_NB) == 0 && stillThere(m_file->handle(), name))
            break;
        if (attempt == 100)
            throw cannotWrite(what, target, QStringLiteral("other writers keep removing its temporary file"));
    }
    m_path = m_file->fileName();
}

Temporary::~Temporary()
{
    if (!m_done && !m_path.isEmpty())
        removeWithSidecars(m_path);
}

QFile &Temporary::file()
{
    return *m_file;
}

bool Temporary::commit(Existing existing, const QString &other)
{
    const QString target = other.isEmpty() ? m_target : other;
    // The bytes are made durable before the file takes the target's place.
    if (!m_file->flush() || ::fsync(m_file->handle()) != 0)
        throw cannotWrite(m_what, target, QString::fromLocal8Bit(std::strerror(errno)));
    const QByteArray from = QFile::encodeName(m_path);
    const QByteArray to = QFile::encodeName(target);
    if (existing == Existing::Keep) {
        // Never replaces: another process may have put its own file there
        // meanwhile. (QFile::rename would fall back to copying over it.)
        if (!moveUnlessExists(from.constData(), to.constData())) {
            if (errno == EEXIST)
                return false;
            throw cannotWrite(m_what, target, QString::fromLocal8Bit(std::strerror(errno)));
        }
    } else {
        requireRegularTarget(target, m_what);
        // The new file keeps the access rights of the one it replaces.
        if (QFileInfo::exists(target))
            QFile::setPermissions(m_path, QFile::permissions(target));
        if (std::rename(from.constData(), to.constData()) != 0)
            throw cannotWrite(m_what, target, QString::fromLocal8Bit(std::strerror(errno)));
    }
    m_done = true;
    m_file->close();
    return true;
}

int removeStale(const QString &folder)
{
    static const QRegularExpression name(QStringLiteral("^.+\\.qmtmp-[A-Za-z0-9]{6}(-journal|-wal|-shm)?$"));
    const QDir dir(folder);
    const QStringList entries = dir.entryList({ QStringLiteral("*.qmtmp-*") }, QDir::Files | QDir::Hidden);
    int removed = 0;
    for (const QString &entry : entries) {
        const QRegularExpressionMatch m = name.match(entry);
        if (!m.hasMatch())
            continue;
        const QString path = dir.filePath(entry);
        if (m.capturedLength(1) == 0) {
            removed += removeIfNobodyHolds(path) ? 1 : 0;
        } else if (!QFileInfo::exists(path.chopped(m.capturedLength(1)))) {
            // A journal whose file is gone.
            QFile::remove(path);
        }
    }
    return removed;
}

} // namespace FileAside
