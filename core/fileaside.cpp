#include "core/fileaside.h"

#include "core/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace FileAside {

namespace {
QmError cannotWrite(const QString &what, const QString &target, const QString &why)
{
    return QmError(QStringLiteral("Cannot write %1 %2: %3").arg(what, target, why));
}

// Makes the bytes of a finished file durable before it takes the target's place.
void syncFile(const QString &path, const QString &what, const QString &target)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || ::fsync(f.handle()) != 0)
        throw cannotWrite(what, target, f.isOpen() ? QString::fromLocal8Bit(std::strerror(errno)) : f.errorString());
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

void write(const QString &target, const QString &what, const std::function<void(QIODevice &)> &fill)
{
    requireRegularTarget(target, what);
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw cannotWrite(what, target, out.errorString());
    fill(out);
    // The last buffered bytes are written here, not in commit(), where a
    // failure would go unseen.
    if (out.error() != QFileDevice::NoError || !out.flush() || out.error() != QFileDevice::NoError) {
        const QString why = out.errorString();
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
        // Never replaces: another process may have put its own file there meanwhile.
        if (!QFile::rename(m_path, m_target)) {
            if (QFileInfo::exists(m_target) || QFileInfo(m_target).isSymLink())
                return false;
            throw cannotWrite(m_what, m_target, QStringLiteral("the finished file could not be moved into place"));
        }
    } else {
        requireRegularTarget(m_target, m_what);
        if (std::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(m_target).constData()) != 0)
            throw cannotWrite(m_what, m_target, QString::fromLocal8Bit(std::strerror(errno)));
    }
    m_done = true;
    return true;
}

} // namespace FileAside
