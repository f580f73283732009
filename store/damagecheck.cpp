/*
 * Runs SQLite's quick check on an account file and shares its result between threads through a
 * mutex-guarded map from file name to shared future. A check begun in the background fills the
 * entry, readers and writers copy the future out and wait on it, and finishing removes it. Without
 * an entry, a direct question runs the check on the calling thread, while a write goes ahead
 * unchecked.
 */
#include "store/damagecheck.h"

#include "core/errors.h"
#include "store/database.h"

#include <QDir>
#include <QHash>

#include <future>
#include <mutex>

namespace DamageCheck {

namespace {
QStringList problemsNow(const QString &file)
{
    // Opened here so that a background check has its own connection: Qt ties a connection to the
    // thread that made it. It only uses select(), which never calls beforeWrite(), so the check
    // cannot wait for itself.
    Database db(file);
    QStringList found;
    try {
        for (const Row &r : db.select(QStringLiteral("pragma quick_check"))) {
            const QString said = r.text(r.columns().value(0));
            if (said != QLatin1String("ok"))
                found << said;
        }
    } catch (const DbError &e) {
        // Damage the check cannot walk past (SQLITE_CORRUPT); any other failure
        // (no database at all) keeps SQLite's own message.
        const QLatin1String corrupt("database disk image is malformed");
        // Searched for inside the message because DbError also carries the statement and the file
        // name. Problems found before the failure stay in the list.
        if (!e.message().contains(corrupt))
            throw;
        found << corrupt;
    }
    return found;
}

using Verdict = std::shared_future<QStringList>;

std::mutex g_lock;
// Keyed by the name exactly as given, so begin() and the later calls must spell the path alike.
QHash<QString, Verdict> &begun()
{
    static QHash<QString, Verdict> checks;
    return checks;
}

// Copies the future out under the lock, so callers wait for the check without holding it.
bool find(const QString &file, Verdict *verdict)
{
    const std::lock_guard<std::mutex> hold(g_lock);
    const auto it = begun().constFind(file);
    if (it == begun().constEnd())
        return false;
    *verdict = *it;
    return true;
}
} // namespace

QStringList problems(const QString &file)
{
    Verdict verdict;
    if (find(file, &verdict))
        return verdict.get();
    return problemsNow(file);
}

void begin(const QString &file)
{
    // The lambda owns its copy of the name, since the thread can outlast the caller's string. A
    // DbError thrown there is stored and rethrown by each get().
    Verdict verdict = std::async(std::launch::async, [file] { return problemsNow(file); }).share();
    const std::lock_guard<std::mutex> hold(g_lock);
    begun().insert(file, verdict);
}

QStringList finish(const QString &file)
{
    Verdict verdict;
    {
        const std::lock_guard<std::mutex> hold(g_lock);
        const auto it = begun().constFind(file);
        if (it == begun().constEnd())
            return {};
        // Forgotten even when the check itself failed.
        verdict = *it;
        begun().erase(it);
    }
    // Waits after the lock is released; the copy keeps the result alive once the entry is gone.
    return verdict.get();
}

void beforeWrite(const QString &file)
{
    Verdict verdict;
    if (!find(file, &verdict))
        return;
    const QStringList found = verdict.get();
    if (!found.isEmpty())
        throw DbError(refusedOpen(file, found));
}

QString damaged(const QString &file, const QStringList &problems, const QString &refused, const QString &advice)
{
    // Three problems show the first and "(and 2 more problems)"; one gives 0 and no suffix, and an
    // empty list gives -1 and an empty problem text.
    const int more = int(problems.size()) - 1;
    return QStringLiteral("The account file %1 is damaged, so it was not %2: %3%4.%5")
        .arg(QDir::toNativeSeparators(file), refused, problems.value(0),
            more > 0 ? QStringLiteral(" (and %1 more problems)").arg(more) : QString(), advice);
}

QString refusedOpen(const QString &file, const QStringList &problems)
{
    return damaged(
        file, problems, QStringLiteral("opened"), QStringLiteral(" Restore a backup of it, or open another account."));
}

} // namespace DamageCheck
