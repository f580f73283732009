/*
 * Copies an account file by building a fresh database at a temporary path and moving it to the
 * target only when it is complete. Callers ask targetProblem() first for a reason to refuse, then
 * call copy(), which does not repeat those checks and reports failures by exception.
 */
#include "exchange/accountcopy.h"

#include "core/errors.h"
#include "core/fileaside.h"
#include "store/datamodule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace AccountCopy {

bool sameFile(const QString &a, const QString &b)
{
    struct stat sa;
    struct stat sb;
    // stat() follows links, so a symbolic or hard link to the account compares equal by device and
    // inode; a path that does not exist yet counts as a different file.
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

QString targetProblem(const QString &source, const QString &target, Existing existing)
{
    if (sameFile(source, target))
        return QStringLiteral("%1 is the file of the open account. Choose another file: an account cannot be "
                              "copied onto itself.")
            .arg(QDir::toNativeSeparators(target));
    const QFileInfo fi(target);
    // exists() follows links and is false for a dangling one, so isSymLink() is asked as well;
    // such a link goes on to the plain file test below and is refused there.
    if (!fi.exists() && !fi.isSymLink())
        return QString();
    if (fi.isDir())
        return QStringLiteral("%1 is a folder, not a file.").arg(QDir::toNativeSeparators(target));
    if (!fi.isFile())
        return QStringLiteral("%1 is not a plain file.").arg(QDir::toNativeSeparators(target));
    if (existing == Existing::Replace && !QFileInfo(fi.absolutePath()).isWritable())
        return QStringLiteral("The existing file %1 cannot be replaced: its folder is read-only. Nothing was copied.")
            .arg(QDir::toNativeSeparators(target));
    return QString();
}

void copy(TDataModule1 &dm, const QString &source, const QString &target, Existing existing)
{
    const QString what = QStringLiteral("the account file");
    FileAside::Temporary aside(target, what);
    dm.CreateDatabase(aside.path());
    dm.CopyCurrentData(source, aside.path());
    const bool replace = existing == Existing::Replace;
    if (!aside.commit(replace ? FileAside::Temporary::Existing::Replace : FileAside::Temporary::Existing::Keep))
        throw QmError(QStringLiteral("Cannot write %1 %2: another file of that name appeared meanwhile")
                          .arg(what, QDir::toNativeSeparators(target)));
}

} // namespace AccountCopy
