#pragma once

// Fixtures of the account and backup tests: an account with rows in every
// table, and folders where writing fails the way real disks fail.

#include "store/database.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace AccountFixture {

// Rows in all nine tables of an account made with the defaults, with values
// that a careless copy would change: quotes, line breaks, non-ASCII text,
// fractions, NULLs and identifiers out of order.
inline void fillEveryTable(const QString &path)
{
    Database db(path);
    const QString draft = QStringLiteral(
        "insert into T104 (CheckID, CheckNo, CheckDate, Amount, Memo, AddDate, PayableTo, PayeeName, "
        "PayeeAddress1, checked, StubId, PayerName, BankName, BankRouteNo, BankAccountNo, BankAccountNoPost) "
        "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    db.exec(draft,
        { 7, 1007, QStringLiteral("20131231"), 1250.0, QStringLiteral("Rent \"December\""),
            QStringLiteral("2013-12-31 14:05:09"), QStringLiteral("O'Brien Supplies"),
            QStringLiteral("O'Brien Supplies"), QStringLiteral("1 Quay St."), QStringLiteral("0"), QVariant(),
            QStringLiteral("Brackenfold Ltd"), QStringLiteral("My Bank"), QStringLiteral("123456789"),
            QStringLiteral("0123456789"), QStringLiteral("C") });
    db.exec(draft,
        { 2, 1002, QStringLiteral("2013-06-07"), 0.1, QStringLiteral("line one\r\nline two"),
            QStringLiteral("2013-06-07 09:00:00"), QStringLiteral("Zoë Ångström"), QStringLiteral("Zoë Ångström"),
            QString(QLatin1String("")), QStringLiteral("1"), 3, QStringLiteral("Payer"), QStringLiteral("Bank"),
            QStringLiteral("011000015"), QStringLiteral("42"), QString(QLatin1String("")) });
    db.exec(draft,
        { 11, 1011, QString(QLatin1String("")), 99999999.99, QVariant(), QStringLiteral("2014-01-01 00:00:00"),
            QStringLiteral("Ünïcode ✓"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("0"), 0,
            QStringLiteral("p"), QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("C") });
    db.exec(QStringLiteral("insert into T111 values (1, 'Rent', 2, 'x', 4, 'five')"));
    db.exec(QStringLiteral("insert into T111 values (2, 'Supplies; \"and\" more', NULL, NULL, NULL, NULL)"));
    db.exec(QStringLiteral("insert into T112 values (1, 'unused', 1, 'a', 2, 'b')"));
    db.exec(QStringLiteral("insert into T113 values (5, 'O''Brien Supplies', '1 Quay St.', 'Cork', '', NULL)"));
    db.exec(QStringLiteral("insert into T114 (ID, PayerName, BankName, BankAccountNoPost) values (3, 'Payer', "
                           "'Bank', 'CC')"));
    db.exec(QStringLiteral("insert into T115 (Name, FileOrder, FormOrder, FldName) values ('bank', 2, 3, 'Amount')"));
    db.exec(QStringLiteral("insert into T115 (Name, FileOrder, FormOrder, FldName) values ('bank', 1, 1, 'CheckNo')"));
    db.exec(QStringLiteral("insert into Stub values (1, 'stub', 'a', 'b', 'c', 1, 2)"));
    db.exec(QStringLiteral("update T100 set BankName='Harbour Bank', CurrentCheckNo=1012"));
    db.exec(QStringLiteral("update T200 set XPos=1.4375 where ID=3"));
}

// Drafts of plain sample values, enough to fill a few hundred kilobytes.
inline void addDrafts(const QString &path, int count)
{
    Database db(path);
    Database::Transaction tx(db);
    for (int i = 100; i < 100 + count; ++i) {
        db.exec(QStringLiteral("insert into T104 (CheckID, CheckNo, Amount, Memo, PayeeName) values (?,?,?,?,?)"),
            { i, i, i * 1.5, QString(200, QLatin1Char('m')), QStringLiteral("Payee %1").arg(i) });
    }
    tx.commit();
}

// Every entry of a folder, hidden ones included, sorted.
inline QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A small tmpfs mounted on a folder, where this process may mount one (root
// with the right to mount); else ready() is false and the test skips.
class SmallFileSystem
{
public:
    SmallFileSystem(const QString &dir, const char *size)
        : m_dir(dir)
    {
#ifdef Q_OS_LINUX
        QDir().mkpath(dir);
        const QByteArray options = QByteArray("size=") + size;
        m_mounted
            = ::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData())
            == 0;
#endif
    }
    ~SmallFileSystem()
    {
#ifdef Q_OS_LINUX
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir).constData(), MNT_DETACH);
#endif
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool ready() const
    {
        return m_mounted;
    }
    // Makes the mounted file system read-only.
    bool makeReadOnly()
    {
#ifdef Q_OS_LINUX
        return m_mounted
            && ::mount("tmpfs", QFile::encodeName(m_dir).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
#else
        return false;
#endif
    }

private:
    QString m_dir;
    bool m_mounted = false;
};

// A folder holding the given files, in which nothing can afterwards be
// created, replaced or removed: a read-only mount for root, which ignores
// permissions, else a folder without write permission.
class ReadOnlyFolder
{
public:
    ReadOnlyFolder(const QString &dir, const QMap<QString, QByteArray> &files)
        : m_dir(dir)
    {
#ifdef Q_OS_LINUX
        const bool root = ::geteuid() == 0;
        if (root) {
            m_fs = new SmallFileSystem(dir, "1m");
            if (!m_fs->ready())
                return;
        }
        QDir().mkpath(dir);
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            QFile f(dir + QLatin1Char('/') + it.key());
            if (!f.open(QIODevice::WriteOnly) || f.write(it.value()) != it.value().size())
                return;
        }
        m_ready = root ? m_fs->makeReadOnly() : ::chmod(QFile::encodeName(dir).constData(), 0555) == 0;
#else
        Q_UNUSED(files);
#endif
    }
    ~ReadOnlyFolder()
    {
#ifdef Q_OS_LINUX
        if (m_fs)
            delete m_fs;
        else
            ::chmod(QFile::encodeName(m_dir).constData(), 0755);
#endif
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool ready() const
    {
        return m_ready;
    }

private:
    QString m_dir;
    SmallFileSystem *m_fs = nullptr;
    bool m_ready = false;
};

// Files of this process may grow no larger than the limit while it lives:
// writes beyond it fail as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(long bytes)
    {
#ifdef Q_OS_LINUX
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        m_ok = ::getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        rlimit limited = m_old;
        limited.rlim_cur = static_cast<rlim_t>(bytes);
        m_ok = m_ok && ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
#else
        Q_UNUSED(bytes);
#endif
    }
    ~FileSizeLimit()
    {
#ifdef Q_OS_LINUX
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
#endif
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool ready() const
    {
        return m_ok;
    }

private:
    bool m_ok = false;
#ifdef Q_OS_LINUX
    rlimit m_old {};
    void (*m_oldHandler)(int) = SIG_DFL;
#endif
};

} // namespace AccountFixture
