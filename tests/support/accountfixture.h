#pragma once

// Fixtures of the account and backup tests: an open account, rows in every
// table, and folders where writing fails the way real disks fail.

#include "expectedschema.h"
#include "store/database.h"
#include "store/datamodule.h"
#include "store/settingsfile.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QtTest>

#ifdef Q_OS_LINUX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace AccountFixture {

// A work folder whose database folder holds the account "Acme", open and
// named in the settings file as the one that opens at start. The database
// folder is `folder` below the work folder, or the work folder itself.
struct OpenAccount
{
    TempWorkDir work;
    RecordingPrompts prompts;
    TDataModule1 dm;
    QString account;

    explicit OpenAccount(const QString &folder = QString())
    {
        SettingsFile::createIfMissing();
        if (!folder.isEmpty()) {
            const QString dir = work.file(folder);
            QDir().mkpath(dir);
            TDataModule1::WriteXMLDate(QStringLiteral("DatabaseDir"), dir);
        }
        account = dm.accountFile(QStringLiteral("Acme"));
        TestSupport::createAccount(dm, account);
        dm.ChangAccounts(account);
        TDataModule1::WriteXMLDate(QStringLiteral("DefaultDatabase"), QStringLiteral("Acme"));
    }
    QString dbDir() const { return dm.GetDBDir(); }
};

// Every table of the copy holds the rows of the original.
inline void compareEveryTable(const QString &copy, const QString &original)
{
    for (const auto &t : expectedAccountTables())
        QCOMPARE(TestSupport::rowsOf(copy, t.first), TestSupport::rowsOf(original, t.first));
}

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
            m_fs = new TestSupport::SmallFileSystem(dir, "1m");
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
    TestSupport::SmallFileSystem *m_fs = nullptr;
    bool m_ready = false;
};

} // namespace AccountFixture
