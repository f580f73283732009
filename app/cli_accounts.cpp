/*
 * Implements the commands that create, choose, list, back up and restore accounts. Each parses its
 * options, creates a TDataModule1 of its own and leaves the work to Accounts or Backup, then turns
 * the outcome into an output line or an error line with an exit code. Commands with one argument
 * share oneArgument(). File and folder arguments are made absolute before they are handed on.
 */
#include "app/cli_accounts.h"

#include "app/clioptions.h"
#include "core/errors.h"
#include "exchange/accounts.h"
#include "exchange/backup.h"
#include "store/datamodule.h"
#include "store/settingsfile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace Cli {

namespace {

// The command's single argument, or a usage problem.
bool oneArgument(const Options &o, const char *command, const char *what, QString *arg, int *code)
{
    // Writes code only on failure and arg only on success, so a caller can return code at once
    // when the result is false.
    if (!o.error.isEmpty()) {
        *code = usageError(o.error);
        return false;
    }
    if (o.positional.size() != 1) {
        *code = usageError(QStringLiteral("%1 takes one %2").arg(QLatin1String(command), QLatin1String(what)));
        return false;
    }
    *arg = o.positional.first();
    return true;
}

// Resolves a relative path against the current folder and removes "." and ".." parts; the path
// need not exist, which a new backup file requires.
QString absolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

int cmdNewAccount(const QStringList &args)
{
    QString name;
    int code = 0;
    if (!oneArgument(parseOptions(args, {}, {}), "new-account", "account name", &name, &code))
        return code;
    SettingsFile::createIfMissing();
    TDataModule1 dm;
    // Has to be in scope before the account call to hold the messages raised during it; the error
    // printed below comes from the result instead.
    HeldMessages messages;
    const Accounts::Added added = Accounts::addAccount(dm, name);
    if (added.status != Accounts::Added::Created) {
        err(added.message);
        return 1;
    }
    out(added.file);
    return 0;
}

int cmdSelectAccount(const QStringList &args)
{
    const Options o = parseOptions(args, { QStringLiteral("--dir") }, {});
    QString name;
    int code = 0;
    if (!oneArgument(o, "select-account", "account name", &name, &code))
        return code;
    SettingsFile::createIfMissing();
    TDataModule1 dm;
    // The database folder in use applies unless --dir names another. That one must already exist
    // as a folder, which is checked before any account is selected.
    QString folder = dm.GetDBDir();
    if (o.has(QStringLiteral("--dir"))) {
        const QString dir = o.value(QStringLiteral("--dir"));
        if (dir.isEmpty() || !QFileInfo(dir).isDir()) {
            err(QStringLiteral("The folder that you input is not exist."));
            return 1;
        }
        folder = absolute(dir);
    }
    HeldMessages messages;
    QString why;
    if (!Accounts::selectAccount(dm, folder, name, &why)) {
        // A refusal can arrive in two ways: as text in why, which is preferred, or as a message
        // held during the call.
        err(why.isEmpty() ? messages.last() : why);
        return 1;
    }
    out(dm.currentFile());
    return 0;
}

int cmdAccounts(const QStringList &args)
{
    const Options o = parseOptions(args, {}, {});
    if (!o.error.isEmpty())
        return usageError(o.error);
    if (!o.positional.isEmpty())
        return usageError(QStringLiteral("accounts takes no arguments"));
    SettingsFile::createIfMissing();
    TDataModule1 dm;
    const QString folder = dm.GetDBDir();
    // The mark follows the DefaultDatabase setting; this command opens no account.
    const QString open = TDataModule1::ReadXMLDate(QStringLiteral("DefaultDatabase"));
    QStringList names = Accounts::GetFileNames(folder, QStringLiteral("*.db"), QString());
    // Sorts without regard to case, then by exact comparison, so names that differ only in case
    // keep a fixed order: Main.db comes before main.db.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    for (const QString &n : std::as_const(names))
        out((n == open ? QStringLiteral("* ") : QStringLiteral("  ")) + n);
    return 0;
}

int cmdBackup(const QStringList &args)
{
    const Options o = parseOptions(args, {}, { QStringLiteral("--replace") });
    QString file;
    int code = 0;
    if (!oneArgument(o, "backup", "file name", &file, &code))
        return code;
    const QString target = absolute(file);
    TDataModule1 dm;
    if (!openAccount(dm))
        return 1;
    const bool replace = o.flags.contains(QStringLiteral("--replace"));
    QString why;
    // The callback answers whether an existing file may be replaced. No question can be asked
    // here, so it returns the --replace flag, and a false answer comes back as Cancelled.
    switch (Backup::copyOpenAccount(
        dm, target, [replace] { return replace; }, &why)) {
    case Backup::Outcome::Written:
        break;
    case Backup::Outcome::Cancelled:
        err(QStringLiteral("%1 already exists; add --replace to replace it.").arg(target));
        return 1;
    case Backup::Outcome::Refused:
    case Backup::Outcome::Failed:
        err(why);
        return 1;
    }
    out(QStringLiteral("Backup success!"));
    return 0;
}

int cmdRestore(const QStringList &args)
{
    QString file;
    int code = 0;
    if (!oneArgument(parseOptions(args, {}, {}), "restore", "file name", &file, &code))
        return code;
    SettingsFile::createIfMissing();
    TDataModule1 dm;
    out(Backup::restoreFile(dm, absolute(file)).message);
    return 0;
}

} // namespace Cli
