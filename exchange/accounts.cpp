/*
 * Turns account names into files "<folder>/<name>.db" and lists, creates, opens, deletes and
 * duplicates those files. Adding, selecting and deleting first put the name through AccountNames,
 * where an empty text means no objection, and then build the path with fileIn(). Adding and
 * selecting write the settings file only after the data module has opened the account, so a failed
 * opening leaves the remembered account as it was. Deleting needs an exclusive lock on the file,
 * and duplicating is left to Backup::saveCopy().
 */
#include "exchange/accounts.h"

#include "core/errors.h"
#include "exchange/accountcopy.h"
#include "exchange/backup.h"
#include "store/accountlock.h"
#include "store/accountnames.h"
#include "store/datamodule.h"
#include "store/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace Accounts {

QStringList GetFileNames(const QString &folder, const QString &mask, const QString &openFile)
{
    QStringList names;
    // Case-sensitive: "X.DB" is not the file the name "X" stands for.
    const QFileInfoList entries
        = QDir(folder).entryInfoList({ mask }, QDir::Files | QDir::CaseSensitive, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        QString name = entry.fileName();
        // Cuts ".db", so mask must select names ending in three characters that are no part of the
        // account name.
        name.chop(3);
        if (name.isEmpty() || !AccountNames::problem(name).isEmpty())
            continue;
        const QString file = fileIn(folder, name);
        // Equal paths are settled without asking the file system; sameFile() then finds the open
        // account under another path or through a link. With an empty openFile nothing is left
        // out.
        if (!openFile.isEmpty() && (file == openFile || AccountCopy::sameFile(file, openFile)))
            continue;
        names << name;
    }
    return names;
}

QString fileIn(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name + QStringLiteral(".db");
}

QString wrapPath(const QString &path)
{
    QString text;
    // Characters since the last inserted blank, each name counted with its slash. After a name of
    // 40 the count is 41: a name of 29 gives 70 and still fits, one of 30 gives 71 and gets the
    // blank. The blank follows the slash, so the slash ends the line.
    int count = 0;
    bool first = true;
    for (const QString &piece : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        QString part = piece;
        // Leading blanks of a name are dropped, so the result is a text to show and no longer a
        // path to open.
        while (!part.isEmpty() && part.at(0) == QLatin1Char(' '))
            part.remove(0, 1);
        if (!first || path.startsWith(QLatin1Char('/')))
            text += QLatin1Char('/');
        first = false;
        if (count + part.size() > 70) {
            text += QLatin1Char(' ');
            count = 0;
        } else {
            count += part.size() + 1;
        }
        text += part;
    }
    return text;
}

Added addAccount(TDataModule1 &dm, const QString &typed)
{
    Added a;
    a.name = typed.trimmed();
    if (a.name.isEmpty()) {
        a.status = Added::Blank;
        a.message = QStringLiteral("Account is not blank.");
        return a;
    }
    // message doubles as the result of each check: as long as it is empty, the name has passed.
    a.message = AccountNames::problem(a.name);
    if (!a.message.isEmpty()) {
        a.status = Added::BadName;
        return a;
    }
    const QString folder = dm.GetDBDir();
    a.message = AccountNames::lengthProblem(a.name, folder);
    if (!a.message.isEmpty()) {
        a.status = Added::BadName;
        return a;
    }
    a.file = fileIn(folder, a.name);
    // exists() follows links and is false for a link whose target is gone, hence the separate
    // question; such a link occupies the name too.
    const QFileInfo fi(a.file);
    // A file that another program makes meanwhile is left as it is too.
    if (fi.exists() || fi.isSymLink() || !dm.createAccountFile(a.file)) {
        a.status = Added::Exists;
        a.message
            = QStringLiteral("The database for ") + a.name + QStringLiteral(".db exists, Please open it for editing.");
        return a;
    }
    if (!dm.ChangAccounts(a.file))
        throw DbError(QStringLiteral("The new account %1 could not be opened.").arg(a.file));
    // The name is enough here, as the file was made in the current database folder;
    // selectAccount() has to store the folder as well.
    TDataModule1::WriteXMLDate(QStringLiteral("DefaultDatabase"), a.name);
    a.status = Added::Created;
    a.message.clear();
    return a;
}

bool selectAccount(TDataModule1 &dm, const QString &folder, const QString &name, QString *why)
{
    *why = AccountNames::problem(name);
    if (!why->isEmpty())
        return false;
    const QString file = fileIn(folder, name);
    if (!QFileInfo(file).isFile()) {
        *why = QStringLiteral("There is no account %1 in %2.").arg(name, QDir::toNativeSeparators(folder));
        return false;
    }
    // why still holds the empty result of the name check, which is how the caller learns that the
    // user has been told.
    if (!dm.ChangAccounts(file))
        return false;
    // One replacement of the settings file: the name alone would open (or
    // make) an account of that name in the former folder.
    SettingsFile::write({ { QStringLiteral("DefaultDatabase"), name }, { QStringLiteral("DatabaseDir"), folder } });
    return true;
}

bool deleteAccount(const TDataModule1 &dm, const QString &folder, const QString &name, QString *why)
{
    *why = AccountNames::problem(name);
    if (!why->isEmpty())
        return false;
    const QString file = fileIn(folder, name);
    if (dm.hasAccount() && (file == dm.currentFile() || AccountCopy::sameFile(file, dm.currentFile()))) {
        *why = QStringLiteral("The account %1 is open and cannot be deleted.").arg(name);
        return false;
    }
    // Held while the file goes, so that no other running copy opens it meanwhile.
    const std::unique_ptr<AccountLock> lock = AccountLock::acquire(file, AccountLock::Kind::Exclusive, why);
    // Whatever acquire() left in why gives way to a text that names the account. The lock lives
    // until the function returns, past the removal and the check after it.
    if (!lock) {
        *why = QStringLiteral("The account %1 is open in another running copy of Quillmoor and cannot be deleted. "
                              "Close it there first.")
                   .arg(name);
        return false;
    }
    QFile f(file);
    // A file still present after a reported removal counts as not deleted. A file that was missing
    // from the start ends here too, since remove() fails for it.
    if (!f.remove() || QFileInfo::exists(file)) {
        *why = QStringLiteral("The account %1 could not be deleted: %2").arg(name, f.errorString());
        return false;
    }
    return true;
}

bool duplicateAccount(TDataModule1 &dm)
{
    // The empty second text starts the dialog in the folder without a name, and the empty last one
    // makes a failure show its reason. Cancelled, refused and failed copies all come back as
    // false.
    return Backup::saveCopy(
               dm, { QStringLiteral("Duplicate Account"), QString(), QStringLiteral("Duplicate success!"), QString() })
        == Backup::Outcome::Written;
}

} // namespace Accounts
