/*
 * Saves copies of the open account and brings backup files back as accounts of their own. For
 * saving, the backup functions hand their texts to saveCopy(), which asks for a file, lets
 * copyOpenAccount() check and write it, and turns the outcome into a message. For restoring,
 * restoreAccount() asks for the file and restoreFile() checks its name and copies it under a name
 * that restoreName() finds free. The file work itself is done by AccountCopy, whose promise to
 * leave a target as it was on failure carries over into the messages here. All names with a date
 * take it from now(), which setClock() can redirect for the whole process.
 */
#include "exchange/backup.h"

#include "core/errors.h"
#include "core/prompts.h"
#include "exchange/accountcopy.h"
#include "store/accountnames.h"
#include "store/datamodule.h"

#include <QDir>
#include <QFileInfo>

namespace Backup {

namespace {

// While this is empty, now() gives the system time.
std::function<QDateTime()> g_clock;

const QString kDbFilter = QStringLiteral("DB Format(*.db)");

bool occupied(const QString &path)
{
    // A link with a missing target counts as occupied, although exists() alone would call the name
    // free.
    const QFileInfo fi(path);
    return fi.exists() || fi.isSymLink();
}

// The save dialog's default extension.
QString withDefaultSuffix(const QString &file)
{
    // Only a name without a suffix is extended: "home" becomes "home.db", while "home.bak" stays
    // as typed.
    return QFileInfo(file).suffix().isEmpty() ? file + QStringLiteral(".db") : file;
}

// A reason as a sentence of its own.
QString sentence(const QString &why)
{
    const QString t = why.trimmed();
    return t.endsWith(QLatin1Char('.')) ? t : t + QLatin1Char('.');
}

// existed is the state before the copy was tried. Both endings hold only because
// AccountCopy::copy() leaves the target as it was when it throws.
QString failureText(const QString &why, const QString &target, bool existed)
{
    const QString shown = QDir::toNativeSeparators(target);
    const QString left = existed ? QStringLiteral("The existing file %1 is unchanged.").arg(shown)
                                 : QStringLiteral("No file was left at %1.").arg(shown);
    return QStringLiteral("The copy could not be made: %1 %2").arg(sentence(why), left);
}

} // namespace

QString proposedName(const QDate &day)
{
    return QStringLiteral("QuillmoorDB_bk") + day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".db");
}

// Only looks for a free name and reserves nothing, so another process may take it before the copy
// is in place; copyUnderFreeName() then asks again.
QString restoreName(const QString &folder, const QString &fileName, const QDateTime &now)
{
    if (!occupied(folder + QLatin1Char('/') + fileName))
        return fileName;
    const QFileInfo fi(fileName);
    // Only the last suffix is split off: "a.b.db" gives the base "a.b". Restored on 7 June 2013 at
    // 09:05 while that name is taken, it becomes "a.b_restore20130607_0905.db", and next
    // "a.b_restore20130607_0905_2.db".
    const QString base = fi.completeBaseName();
    const QString extension = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    const QString stem = base + QStringLiteral("_restore") + now.toString(QStringLiteral("yyyyMMdd_HHmm"));
    QString name = stem + extension;
    // A second restore in the same minute.
    for (int n = 2; occupied(folder + QLatin1Char('/') + name); ++n)
        name = stem + QLatin1Char('_') + QString::number(n) + extension;
    return name;
}

QDateTime now()
{
    return g_clock ? g_clock() : QDateTime::currentDateTime();
}

void setClock(std::function<QDateTime()> clock)
{
    g_clock = std::move(clock);
}

Outcome copyOpenAccount(TDataModule1 &dm, const QString &target, const std::function<bool()> &mayReplace, QString *why)
{
    why->clear();
    if (!dm.hasAccount()) {
        *why = QStringLiteral("No account is open.");
        return Outcome::Refused;
    }
    // The target is examined twice. The first pass finds what rules it out in any case, such as
    // the account's own file, before the user is bothered with a question; the second, after the
    // user has agreed, also asks whether the existing file can be replaced.
    const QString source = dm.currentFile();
    *why = AccountCopy::targetProblem(source, target, AccountCopy::Existing::Refuse);
    if (!why->isEmpty())
        return Outcome::Refused;
    const bool exists = occupied(target);
    if (exists) {
        if (!mayReplace())
            return Outcome::Cancelled;
        *why = AccountCopy::targetProblem(source, target, AccountCopy::Existing::Replace);
        if (!why->isEmpty())
            return Outcome::Refused;
    }
    try {
        // A target that was free is passed with Refuse, so a file that appears there after the
        // check stops the copy instead of being replaced without a question.
        AccountCopy::copy(dm, source, target, exists ? AccountCopy::Existing::Replace : AccountCopy::Existing::Refuse);
    } catch (const AccountCopy::TargetInUse &e) {
        *why = e.message();
        // TargetInUse derives from QmError, so its handler has to come first. A target open
        // elsewhere counts as refused, and its message goes out without the wording of a failed
        // copy.
        return Outcome::Refused;
    } catch (const QmError &e) {
        *why = failureText(e.message(), target, exists);
        return Outcome::Failed;
    }
    return Outcome::Written;
}

Outcome saveCopy(TDataModule1 &dm, const SaveTexts &texts)
{
    Prompts &prompts = Prompts::get();
    // copyOpenAccount() checks this too, but only after the dialog; asking here spares the user
    // choosing a file for nothing.
    if (!dm.hasAccount()) {
        prompts.information(QStringLiteral("No account is open."));
        return Outcome::Refused;
    }
    const QString dir = dm.GetDBDir();
    const QString start = texts.proposedName.isEmpty() ? dir : dir + QLatin1Char('/') + texts.proposedName;
    const QString chosen = prompts.saveFileName(texts.dialogCaption, start, kDbFilter);
    if (chosen.trimmed().isEmpty())
        return Outcome::Cancelled;
    QString why;
    // The suffix is added before the checks, so that the question about replacing concerns the
    // file that will really be written.
    const Outcome outcome = copyOpenAccount(
        dm, withDefaultSuffix(chosen),
        [&prompts] {
            return prompts.confirm(
                QStringLiteral("Confirmation save"), QStringLiteral("The file already exist, are you sure replace?"));
        },
        &why);
    switch (outcome) {
    case Outcome::Written:
        prompts.information(texts.success);
        break;
    case Outcome::Refused:
        prompts.information(why);
        break;
    case Outcome::Failed:
        // A fixed failure text takes the place of the reason, which is then not shown.
        if (texts.failure.isEmpty())
            prompts.error(why);
        else
            prompts.information(texts.failure);
        break;
    case Outcome::Cancelled:
        break;
    }
    return outcome;
}

Outcome backupCurrentAccount(TDataModule1 &dm)
{
    return saveCopy(dm,
        { QStringLiteral("Enter backup file name"), proposedName(now().date()), QStringLiteral("Backup success!"),
            QString() });
}

Outcome backupFromReminder(TDataModule1 &dm)
{
    return saveCopy(dm,
        { QString(), proposedName(now().date()), QStringLiteral("Backup finished successfully!"),
            QStringLiteral("Backup finished fail!") });
}

Restored restoreFile(TDataModule1 &dm, const QString &chosen)
{
    const QFileInfo source(chosen);
    if (!source.isFile())
        throw QmError(QStringLiteral("%1 is not a file.").arg(QDir::toNativeSeparators(chosen)));
    const QString name = source.fileName();
    // The name rules apply to the account name, so ".db" is cut for the check. The comparison is
    // case-sensitive: "Home.DB" is checked with its ending. The copy itself is named after the
    // full file name.
    QString account = name;
    if (account.endsWith(QLatin1String(".db")))
        account.chop(3);
    const QString problem = AccountNames::problem(account);
    if (!problem.isEmpty())
        throw QmError(problem);

    const QString folder = dm.GetDBDir();
    const QString tooLong = AccountNames::lengthProblem(account, folder);
    if (!tooLong.isEmpty())
        throw QmError(tooLong);
    Restored r;
    // Taken once, so that every name tried during this restore carries the same minute.
    const QDateTime time = now();
    try {
        r.file = AccountCopy::copyUnderFreeName(
            dm, chosen, [&] { return folder + QLatin1Char('/') + restoreName(folder, name, time); });
    } catch (const QmError &e) {
        throw QmError(QStringLiteral("%1 could not be restored: %2 No file was left in %3.")
                          .arg(name, sentence(e.message()), QDir::toNativeSeparators(folder)));
    }
    // The copy may have landed under another name than the backup's, and the message has to tell
    // the user which.
    r.name = QFileInfo(r.file).fileName();
    r.message = r.name == name
        ? QStringLiteral("The database ") + name + QStringLiteral(" has been restored successfully.")
        : QStringLiteral("The file ") + name
            + QStringLiteral(" already exists. Quillmoor has restored the database with the new name ") + r.name
            + QStringLiteral(".");
    return r;
}

Outcome restoreAccount(TDataModule1 &dm)
{
    Prompts &prompts = Prompts::get();
    const QString chosen
        = prompts.openFileName(QStringLiteral("Select file"), dm.GetDBDir(), QStringLiteral("Databases Format(*.db)"));
    if (chosen.isEmpty())
        return Outcome::Cancelled;
    // restoreFile() reports each obstacle by throwing, so a bad name and a failed copy both end as
    // Failed; Refused is not used here.
    try {
        prompts.information(restoreFile(dm, chosen).message);
    } catch (const QmError &e) {
        prompts.error(e.message());
        return Outcome::Failed;
    }
    return Outcome::Written;
}

} // namespace Backup
