#include "exchange/accountcopy.h"

#include "core/errors.h"
#include "store/datamodule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace AccountCopy {

namespace {

QString folderOf(const QString &file)
{
    return QFileInfo(file).absolutePath();
}

#ifdef Q_OS_UNIX
QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Moves from onto to; fails when to exists. Where the file system cannot
// rename without replacing, a hard link does the same; where it has no
// links either, the check and the move are two steps.
bool moveNoReplace(const QString &from, const QString &to, QString *why)
{
    const QByteArray f = QFile::encodeName(from);
    const QByteArray t = QFile::encodeName(to);
#ifdef Q_OS_LINUX
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return true;
    int code = errno;
#else
    int code = ENOSYS;
#endif
    if (code == EINVAL || code == ENOSYS) {
        if (::link(f.constData(), t.constData()) == 0) {
            ::unlink(f.constData());
            return true;
        }
        code = errno;
        if (code == EPERM || code == ENOTSUP) {
            if (QFileInfo::exists(to)) {
                code = EEXIST;
            } else if (::rename(f.constData(), t.constData()) == 0) {
                return true;
            } else {
                code = errno;
            }
        }
    }
    *why = systemError(code);
    return false;
}

bool moveReplacing(const QString &from, const QString &to, QString *why)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *why = systemError(errno);
    return false;
}
#else
bool moveNoReplace(const QString &from, const QString &to, QString *why)
{
    if (QFileInfo::exists(to)) {
        *why = QStringLiteral("the file exists");
        return false;
    }
    QFile f(from);
    if (f.rename(to))
        return true;
    *why = f.errorString();
    return false;
}

bool moveReplacing(const QString &from, const QString &to, QString *why)
{
    if (QFileInfo::exists(to) && !QFile::remove(to)) {
        *why = QStringLiteral("the existing file cannot be removed");
        return false;
    }
    return moveNoReplace(from, to, why);
}
#endif

// A temporary file is private to its owner; the file it becomes gets the
// permissions of the file it replaces, or those of any new file.
void givePermissions(const QString &temp, const QString &target)
{
#ifdef Q_OS_UNIX
    struct stat st;
    mode_t mode;
    if (::stat(QFile::encodeName(target).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::chmod(QFile::encodeName(temp).constData(), mode);
#else
    Q_UNUSED(temp);
    Q_UNUSED(target);
#endif
}

// Removes the temporary file and what SQLite may have left beside it.
void discard(const QString &temp)
{
    for (const char *suffix : { "", "-journal", "-wal", "-shm" })
        QFile::remove(temp + QLatin1String(suffix));
}

} // namespace

bool sameFile(const QString &a, const QString &b)
{
#ifdef Q_OS_UNIX
    struct stat sa;
    struct stat sb;
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#else
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
#endif
}

QString targetProblem(const QString &source, const QString &target, Existing existing)
{
    if (sameFile(source, target))
        return QStringLiteral("%1 is the file of the open account. Choose another file: an account cannot be "
                              "copied onto itself.")
            .arg(QDir::toNativeSeparators(target));
    const QFileInfo fi(target);
    if (!fi.exists() && !fi.isSymLink())
        return QString();
    if (fi.isDir())
        return QStringLiteral("%1 is a folder, not a file.").arg(QDir::toNativeSeparators(target));
    if (!fi.isFile())
        return QStringLiteral("%1 is not a plain file.").arg(QDir::toNativeSeparators(target));
    if (existing == Existing::Replace && !QFileInfo(folderOf(target)).isWritable())
        return QStringLiteral("The existing file %1 cannot be replaced: its folder is read-only. Nothing was copied.")
            .arg(QDir::toNativeSeparators(target));
    return QString();
}

void writeAside(const QString &target, Existing existing, const std::function<void(const QString &)> &fill)
{
    const QString folder = folderOf(target);
    QString temp;
    {
        // A hidden name without ".db": never listed as an account.
        QTemporaryFile reserve(
            folder + QStringLiteral("/.") + QFileInfo(target).fileName() + QStringLiteral(".XXXXXX"));
        reserve.setAutoRemove(false);
        if (!reserve.open())
            throw QmError(QStringLiteral("Cannot create a file in %1: %2")
                              .arg(QDir::toNativeSeparators(folder), reserve.errorString()));
        temp = reserve.fileName();
        // Closed before SQLite opens it: closing a second handle later would
        // drop SQLite's locks on the file.
        reserve.close();
    }
    givePermissions(temp, target);
    try {
        fill(temp);
    } catch (...) {
        discard(temp);
        throw;
    }
    QString why;
    const bool moved
        = existing == Existing::Replace ? moveReplacing(temp, target, &why) : moveNoReplace(temp, target, &why);
    if (!moved) {
        discard(temp);
        throw QmError(
            QStringLiteral("Cannot put the new file in place as %1: %2").arg(QDir::toNativeSeparators(target), why));
    }
}

void copy(TDataModule1 &dm, const QString &source, const QString &target, Existing existing)
{
    writeAside(target, existing, [&dm, &source](const QString &temp) {
        dm.CreateDatabase(temp);
        dm.CopyCurrentData(source, temp);
    });
}

} // namespace AccountCopy
