#pragma once

#include "store/checklistmodel.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class AccountLock;
class Database;

// The data module: opens accounts, creates and upgrades account files, hands
// out check numbers and copies accounts. Lives for the whole run.
class TDataModule1 : public QObject
{
    Q_OBJECT
public:
    explicit TDataModule1(QObject *parent = nullptr);
    ~TDataModule1() override;

    // The open account. Its name, its file and dsMain's file change together,
    // only through ChangAccounts, so that no caller can leave them disagreeing.
    // Name of the open account (file name without folder and ".db"); empty when none is open.
    QString AccountName() const { return m_accountName; }
    // The open account's file; empty when none is open.
    QString currentFile() const { return m_file; }
    bool hasAccount() const { return !m_file.isEmpty(); }
    // Check number last reserved by FetchMaxCheckNo; empty after an account is opened.
    QString ReservedCheckNo() const { return m_reservedCheckNo; }
    // The register's dataset on the open account.
    CheckListModel *dsMain() const { return m_dsMain; }

    // Settings file and folders.
    static QString GetWorkDir();
    QString GetDBDir() const;
    static QString ReadXMLDate(const QString &name);
    static void WriteXMLDate(const QString &name, const QString &text);

    // Opens the account named in the settings file. Its file is created with
    // the defaults when missing only while the settings name the account a
    // new settings file names (the first start); any other missing account
    // throws SettingsError, as does a name that is not an account name
    // (AccountNames::problem). Other errors are left to the caller.
    //
    // When the damage check reads an account file. Open: before the account
    // counts as open (a damaged file throws). Background: while the caller
    // goes on (the window being built); nothing writes into the file before
    // its verdict, and settleDamageCheck() takes it.
    enum class DamageCheckAt
    {
        Open,
        Background
    };
    void DataModuleCreate(DamageCheckAt check = DamageCheckAt::Open);
    // Waits for the verdict of a damage check left to the background. A
    // damaged file is closed again (no account is open, the list is closed)
    // and DbError says why; nothing happens when no check is waiting.
    void settleDamageCheck();
    // Whether a damage check left to the background waits to be settled.
    bool damageCheckUnsettled() const { return !m_checking.isEmpty(); }

signals:
    // A damage check left to the background has its verdict (before a
    // damaged account is closed and its DbError thrown).
    void damageCheckSettled();

public:
    // Removes what killed processes left in folder: temporary files and
    // account locks that nobody holds.
    static void tidyFolder(const QString &folder);

    // Creates a new account file with its tables and default rows. It is
    // built aside and moved into place only when complete, so a failure
    // (a full disk) leaves no file behind. Returns false when another
    // process created the file meanwhile (that file is left as it is).
    // Throws DbError.
    bool createAccountFile(const QString &file);

    // Database folder + "/" + name + ".db".
    QString accountFile(const QString &name) const;

    bool CreateDatabase(const QString &file);
    // Tells the user and returns false for a file that is not an account;
    // upgrades a version-1 file in one transaction (DbError naming what a
    // damaged one lacks). Column names are compared without regard to case.
    bool CheckDBVersion(const QString &file, DamageCheckAt check = DamageCheckAt::Open);
    // Whether the file is of an older layout that opening it would upgrade.
    // Throws DbError when file fails SQLite's quick check: a damaged file is
    // not copied (backed up, duplicated or restored) either.
    static void requireUndamagedCopySource(const QString &file);
    static bool needsUpgrade(const QString &file);
    // Writes a copy of source (left as it is) into the empty file copy and
    // upgrades the copy as opening it would.
    static void upgradedCopy(const QString &source, const QString &copy);
    // Opens an account file: on success it is the open account, named after
    // the file, with no check number reserved, and locked against other
    // running copies replacing or deleting it (AccountLock). A file that is
    // damaged (SQLite's quick check) throws. A file that is not an account
    // leaves the previous account open (after telling the user) and returns
    // false; a file that cannot be read throws, with dsMain closed.
    bool ChangAccounts(const QString &file, DamageCheckAt check = DamageCheckAt::Open);
    int FetchMaxCheckNo();
    // The same reservation with further writes in its transaction: the counter
    // advances only when alsoWrite succeeds too, so that a failed save can be
    // retried without skipping or repeating anything.
    int FetchMaxCheckNo(const std::function<void(Database &)> &alsoWrite);
    // The same on the caller's connection and inside its transaction, so that
    // drafts written in one batch and the counter they advance are stored together.
    int FetchMaxCheckNo(Database &db);
    // After a reservation was rolled back: nothing is reserved any more, so
    // the next reservation reads the stored counter afresh.
    void forgetReservedCheckNo() { m_reservedCheckNo.clear(); }
    // After numbers were handed out from a counter read and written by the
    // caller's transaction: n is reserved, as FetchMaxCheckNo would leave it.
    void setReservedCheckNo(qint64 n) { m_reservedCheckNo = QString::number(n); }
    // Appends every row of every account table (Schema::tables) of sourceFile
    // to destinationFile, which must hold the tables already; all or nothing.
    // Goes by the destination's columns. Throws DbError, copying nothing, for
    // a source of an older layout (upgradedCopy first), one that lacks a table,
    // or one holding a table or column this version does not know.
    void CopyCurrentData(const QString &sourceFile, const QString &destinationFile);
    // One table, from the source attached to destination by CopyCurrentData.
    static void CopyOneTable(Database &destination, const QString &table);

    void InitFldData(const QString &file);
    void InitBankData(const QString &file);

    // Shown text of a stored CheckDate; throws ConvertError for a damaged date.
    static QString dsMainCheckDateGetText(const QString &stored);

private:
    static void forgetCheck(const QString &file);
    // The file whose damage check was left to the background and not yet settled.
    QString m_checking;
    void setOpenAccount(const QString &file);

    QString m_accountName;
    QString m_file;
    QString m_reservedCheckNo;
    CheckListModel *m_dsMain;
    std::unique_ptr<AccountLock> m_lock;
};
