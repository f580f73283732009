#pragma once

#include <QString>

#include <functional>

class QIODevice;

// Files written aside: the new content goes to a temporary file beside the
// target and replaces it only when all of it was written and flushed, so a
// full disk or a failed writer leaves the older file as it was.
namespace FileAside {

// Throws QmError when `target` exists and is not a regular file (a device, a
// FIFO, a folder): such a target is never replaced. `what` names the file for
// the message, e.g. "the PDF file".
void requireRegularTarget(const QString &target, const QString &what);

// Writes `target` through `fill`, which writes to the device it is given (and
// may throw to abandon the file). The bytes are flushed and checked before the
// file is moved into place. Throws QmError "Cannot write <what> <target>: ..."
// on any failure, with the older file untouched and no temporary left.
void write(const QString &target, const QString &what, const std::function<void(QIODevice &)> &fill);

// For a long `fill`: throws QmError when a write to `out` has already failed
// (a full disk), so that the work stops at once; write() then reports the
// cause.
void throwIfFailed(QIODevice &out);

// A temporary file beside a target, for writers that need a file name of
// their own (SQLite). Removed with its journal unless committed. The file
// it becomes has the access rights of any new file, or those of the file it
// replaces.
class Temporary
{
public:
    // Throws QmError when the temporary cannot be created.
    Temporary(const QString &target, const QString &what);
    ~Temporary();
    Temporary(const Temporary &) = delete;
    Temporary &operator=(const Temporary &) = delete;

    QString path() const { return m_path; }

    enum class Existing
    {
        Keep, // the target must not exist yet
        Replace
    };
    // Moves the finished file into place. With Keep, returns false (and keeps
    // the temporary for removal) when the target has appeared meanwhile.
    // Throws QmError for any other failure.
    bool commit(Existing existing);

private:
    QString m_target;
    QString m_what;
    QString m_path;
    bool m_done = false;
};

} // namespace FileAside
