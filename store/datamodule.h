#pragma once

#include "store/checklistmodel.h"

#include <QObject>
#include <QString>

class Database;

// The data module: opens accounts, creates and upgrades account files, hands
// out check numbers and copies accounts. Lives for the whole run.
class TDataModule1 : public QObject
{
    Q_OBJECT
public:
    explicit TDataModule1(QObject *parent = nullptr);

    // Name of the open account (file name without folder and ".db").
    QString AccountName;
    // Check number last reserved by FetchMaxCheckNo; empty after an account is opened.
    QString ReservedCheckNo;
    // The register's dataset on the open account.
    CheckListModel *dsMain;

    // Settings file and folders.
    static QString GetWorkDir();
    QString GetDBDir() const;
    static QString ReadXMLDate(const QString &name);
    static void WriteXMLDate(const QString &name, const QString &text);

    // Opens the account named in the settings file, creating its file with
    // the defaults when missing. Errors are left to the caller.
    void DataModuleCreate();

    // Database folder + "/" + name + ".db".
    QString accountFile(const QString &name) const;
    QString currentFile() const { return accountFile(AccountName); }

    bool CreateDatabase(const QString &file);
    bool CheckDBVersion(const QString &file);
    bool ChangAccounts(const QString &file);
    int FetchMaxCheckNo();
    void CopyCurrentData(const QString &sourceFile, const QString &destinationFile);
    static void CopyOneTable(Database &source, const QString &table, Database &destination);

    void InitFldData(const QString &file);
    void InitBankData(const QString &file);

    // Shown text of a stored CheckDate; throws ConvertError for a damaged date.
    static QString dsMainCheckDateGetText(const QString &stored);
};
