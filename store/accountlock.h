#pragma once

#include <QString>

#include <memory>

// Running copies of the program mark the account files they have open, so
// that no other copy replaces or deletes a file under them. The mark is a
// lock (flock) on a hidden file beside the account, .NAME.db.lock: the system drops
// it when the process ends, however it ends, and the file itself goes with
// the last holder.
class AccountLock
{
public:
    enum class Kind
    {
        Shared, // the account is open: any number of copies may hold it
        Exclusive, // the file is about to be replaced or deleted
    };

    // A shared lock waits a few seconds for a replacement or deletion in
    // progress; an exclusive one is refused at once while anyone has the file
    // open. Returns null with why when the lock is held elsewhere. Where no
    // lock file can be made (a read-only folder), no other copy can replace
    // or delete the account either: the returned lock then holds nothing.
    static std::unique_ptr<AccountLock> acquire(const QString &file, Kind kind, QString *why);

    ~AccountLock();
    AccountLock(const AccountLock &) = delete;
    AccountLock &operator=(const AccountLock &) = delete;

    // The lock file of an account file.
    static QString lockPath(const QString &file);

    // Removes the lock files in folder that no one holds (left by processes
    // that were killed).
    static void removeStale(const QString &folder);

private:
    AccountLock(const QString &path, int fd, Kind kind);
    QString m_path;
    int m_fd = -1;
    Kind m_kind = Kind::Shared;
};
