/*
 * Copies an account database to another file without exposing a half-written one. fill() builds
 * the whole copy in a temporary beside the target, and only commit() gives it its final name; an
 * exception before that lets the Temporary's destructor remove it. copy() works on one fixed name,
 * and copyUnderFreeName() tries several.
 */
#include "exchange/accountcopy.h"

#include "core/errors.h"
#include "core/fileaside.h"
#include "store/accountlock.h"
#include "store/datamodule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

#include <sys/stat.h>

namespace AccountCopy {

bool sameFile(const QString &a, const QString &b)
{
    // Compares device and inode, so a symbolic or hard link to the same file counts as the same. A
    // path that does not exist makes the answer false.
    struct stat sa;
    struct stat sb;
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
    // exists() is false for a dangling link, so isSymLink() catches it, and the link is then
    // refused below as not a plain file.
    if (!fi.exists() && !fi.isSymLink())
        return QString();
    if (fi.isDir())
        return QStringLiteral("%1 is a folder, not a file.").arg(QDir::toNativeSeparators(target));
    if (!fi.isFile())
        return QStringLiteral("%1 is not a plain file.").arg(QDir::toNativeSeparators(target));
    // The copy is put in place by a rename, which needs write access to the folder, not to the old
    // file.
    if (existing == Existing::Replace && !QFileInfo(fi.absolutePath()).isWritable())
        return QStringLiteral("The existing file %1 cannot be replaced: its folder is read-only. Nothing was copied.")
            .arg(QDir::toNativeSeparators(target));
    return QString();
}

namespace {
const QString kWhat = QStringLiteral("the account file");

// Writes the copy of source into aside.
void fill(TDataModule1 &dm, const QString &source, const QString &target, FileAside::Temporary &aside)
{
    TDataModule1::requireUndamagedCopySource(source);
    QString from = source;
    std::unique_ptr<FileAside::Temporary> upgraded;
    if (TDataModule1::needsUpgrade(source)) {
        // The older layout is upgraded in a private copy, never in the file chosen.
        upgraded = std::make_unique<FileAside::Temporary>(target, kWhat);
        // This second temporary lies in the target's folder too. Creating it clears stale
        // temporaries there, but `aside` survives because its lock is held. It is never committed,
        // so it disappears when fill() returns, after the data has been read from it.
        TDataModule1::upgradedCopy(source, upgraded->path());
        from = upgraded->path();
    }
    dm.CreateDatabase(aside.path());
    dm.CopyCurrentData(from, aside.path());
}
} // namespace

void copy(TDataModule1 &dm, const QString &source, const QString &target, Existing existing)
{
    const bool replace = existing == Existing::Replace;
    // Declared before `aside`, so it is released last, after the commit or the removal of the
    // temporary.
    std::unique_ptr<AccountLock> lock;
    if (replace) {
        // Held until the new file is in place, so that no other copy opens the old one meanwhile.
        QString why;
        lock = AccountLock::acquire(target, AccountLock::Kind::Exclusive, &why);
        if (!lock)
            throw TargetInUse(QStringLiteral("%1 It cannot be replaced while it is open there.").arg(why));
    }
    FileAside::Temporary aside(target, kWhat);
    fill(dm, source, target, aside);
    // Only Keep can return false here; a failed Replace throws from commit() itself.
    if (!aside.commit(replace ? FileAside::Temporary::Existing::Replace : FileAside::Temporary::Existing::Keep))
        throw QmError(QStringLiteral("Cannot write %1 %2: another file of that name appeared meanwhile")
                          .arg(kWhat, QDir::toNativeSeparators(target)));
}

QString copyUnderFreeName(TDataModule1 &dm, const QString &source, const std::function<QString()> &freeName)
{
    // Each name must lie in the same folder as this first one, because the temporary is made there
    // and only renamed. The database is filled once and reused for every attempt.
    QString target = freeName();
    FileAside::Temporary aside(target, kWhat);
    fill(dm, source, target, aside);
    // Another restore of the same file may take each name first.
    for (int attempt = 0; attempt < 1000; ++attempt, target = freeName()) {
        // The Temporary checked only the first name; a later one may be longer.
        const QString problem = FileAside::nameProblem(target);
        if (!problem.isEmpty())
            throw QmError(
                QStringLiteral("Cannot write %1 %2: %3").arg(kWhat, QDir::toNativeSeparators(target), problem));
        // False means the name was taken; the temporary is kept and the loop asks freeName() for
        // another.
        if (aside.commit(FileAside::Temporary::Existing::Keep, target))
            return target;
    }
    throw QmError(QStringLiteral("Cannot write %1 %2: every name for it is taken meanwhile")
                      .arg(kWhat, QDir::toNativeSeparators(target)));
}

} // namespace AccountCopy
