#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

class TDataModule1;

// Backing up the open account and restoring backups, without windows.
namespace Backup {

// "QuillmoorDB_bk" + day as yyyy-MM-dd + ".db".
QString proposedName(const QDate &day);

// The name under which the file fileName is restored into folder: its own
// name when that is free, else name + "_restore" + yyyyMMdd_HHmm + its
// extension, with "_2", "_3"... after the time while that is taken too.
QString restoreName(const QString &folder, const QString &fileName, const QDateTime &now);

// The time that names backups and restored copies; tests fix it.
QDateTime now();
void setClock(std::function<QDateTime()> clock);

enum class Outcome
{
    Written,
    Cancelled, // a dialog was cancelled or a replacement declined
    Refused, // the target cannot be used; the user was told why
    Failed, // the copy failed; the user was told and no file was left
};

// What differs between the ways of saving a copy of the open account.
struct SaveTexts
{
    QString dialogCaption;
    QString proposedName; // file name the dialog starts with; may be empty
    QString success;
    QString failure; // shown when the copy fails; empty: say why
};

// Copies the open account into target. An existing target is replaced only
// when mayReplace() agrees (Cancelled otherwise) and never is the open
// account's own file. On Refused and Failed, why says what happened.
Outcome copyOpenAccount(TDataModule1 &dm, const QString &target, const std::function<bool()> &mayReplace, QString *why);

// Asks for a file in the database folder, confirms a replacement, refuses the
// open account's own file, copies the open account there and tells the user.
Outcome saveCopy(TDataModule1 &dm, const SaveTexts &texts);

// "Backup Current Account" of the menu and "Backup databases now" of the reminder.
Outcome backupCurrentAccount(TDataModule1 &dm);
Outcome backupFromReminder(TDataModule1 &dm);

struct Restored
{
    QString name; // file name in the database folder
    QString file;
    QString message; // what to tell the user
};

// Copies the backup chosen into the database folder as an account of its
// own, never over an existing file. Throws QmError when it cannot; no file is
// left then.
Restored restoreFile(TDataModule1 &dm, const QString &chosen);

// "Select backup database to be restored.": asks for the file, restores it
// and tells the user.
Outcome restoreAccount(TDataModule1 &dm);

} // namespace Backup
