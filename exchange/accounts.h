#pragma once

#include <QString>
#include <QStringList>

class TDataModule1;

// Creating, listing, opening, deleting and duplicating accounts, without
// windows: the account windows and the command line call these.
namespace Accounts {

// Names of the accounts in folder (files matching mask, "*.db", without the
// ".db"), in the order the file system gives them. The file openFile is left
// out, and so are hidden files and names that no account may have.
QStringList GetFileNames(const QString &folder, const QString &mask, const QString &openFile);

// folder + "/" + name + ".db".
QString fileIn(const QString &folder, const QString &name);

// A path prepared for a word-wrapping label: a blank before each folder name
// that would take a line past 70 characters.
QString wrapPath(const QString &path);

struct Added
{
    enum Status
    {
        Created,
        Blank,
        BadName,
        Exists,
    };
    Status status = Blank;
    QString name; // without surrounding blanks
    QString file;
    QString message; // what to tell the user when not created
};

// Creates the account typed in the database folder with the default records,
// opens it and remembers it in the settings file. Throws QmError when the
// file cannot be made; the previous account then stays open.
Added addAccount(TDataModule1 &dm, const QString &typed);

// Opens the account `name` of folder and makes it the one that opens at the
// next start, folder becoming the database folder. Returns false, with why
// (empty when the data module has told the user already), when it was not
// opened; the previous account then stays open. Throws QmError for a file
// that cannot be read.
bool selectAccount(TDataModule1 &dm, const QString &folder, const QString &name, QString *why);

// Deletes the account `name` of folder. Returns false with why when it is the
// open account, an invalid name, or a file that cannot be removed.
bool deleteAccount(const TDataModule1 &dm, const QString &folder, const QString &name, QString *why);

// "Duplicate Account": asks for a file and copies the open account into it.
// Returns true when a copy was written.
bool duplicateAccount(TDataModule1 &dm);

} // namespace Accounts
