#pragma once

#include <QString>

#include <functional>
#include <memory>

class QFile;
class QIODevice;
class QTemporaryFile;

// Files written aside: the new content goes to a temporary file beside the
// target and replaces it only when all of it was written and flushed, so a
// full disk or a failed writer leaves the older file as it was.
//
// Every temporary file is named TARGET.qmtmp-XXXXXX (SQLite adds its journal
// as TARGET.qmtmp-XXXXXX-journal) and is locked by the process that writes
// it. One that nobody holds was left by a process that died: it is removed
// whenever the program writes into that folder again (removeStale).
namespace FileAside {

// New files are readable and writable by their owner only; a file that is
// replaced keeps the access rights it had.
constexpr int kNewFileMode = 0600;

// Throws QmError when `target` exists and is not a regular file (a device, a
// FIFO, a folder): such a target is never replaced. `what` names the file for
// the message, e.g. "the PDF file".
void requireRegularTarget(const QString &target, const QString &what);

// Whether path is a regular file that holds an SQLite database (an account).
bool isDatabase(const QString &path);
// Why write() would refuse to replace target (not a regular file, an account
// database); empty when it would not. For windows that check before asking.
QString notReplacedProblem(const QString &target, const QString &what);

// The longest file name (in bytes) that may be written in folder: the file
// system's limit less what the temporary file and its journal add.
int nameRoom(const QString &folder);
// "name too long" with the limit when the file name of target exceeds
// nameRoom; empty when it fits.
QString nameProblem(const QString &target);

// Writes `target` through `fill`, which writes to the device it is given (and
// may throw to abandon the file). The bytes are flushed and checked before the
// file is moved into place. Throws QmError "Cannot write <what> <target>: ..."
// on any failure, with the older file untouched and no temporary left. A
// target that is an account (an SQLite database) is never replaced: no file
// the program writes this way belongs in its place.
void write(const QString &target, const QString &what, const std::function<void(QIODevice &)> &fill);

// For a long `fill`: throws QmError when a write to `out` has already failed
// (a full disk), so that the work stops at once; write() then reports the
// cause.
void throwIfFailed(QIODevice &out);

// A temporary file beside a target, for writers that need a file name of
// their own (SQLite). Removed with its journal unless committed.
class Temporary
{
public:
    // Throws QmError when the temporary cannot be created (a name too long).
    Temporary(const QString &target, const QString &what);
    ~Temporary();
    Temporary(const Temporary &) = delete;
    Temporary &operator=(const Temporary &) = delete;

    QString path() const { return m_path; }
    // The open temporary file, for writers that write it themselves.
    QFile &file();

    enum class Existing
    {
        Keep, // the target must not exist yet
        Replace
    };
    // Moves the finished file into place: to the target it was made for, or
    // to `other` in the same folder. With Keep, returns false (and keeps the
    // temporary) when the target has appeared meanwhile, so that the caller
    // may try another name. Throws QmError for any other failure.
    bool commit(Existing existing, const QString &other = QString());

private:
    QString m_target;
    QString m_what;
    QString m_path;
    std::unique_ptr<QTemporaryFile> m_file;
    bool m_done = false;
};

// Removes the temporary files in folder that no running process holds, with
// their journals. Returns how many temporary files went.
int removeStale(const QString &folder);

} // namespace FileAside
