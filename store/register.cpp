/*
 * Points the register's list at drafts from a date on and deletes selected drafts; a deletion runs
 * in one transaction, which also has the issued-check records let go of the deleted CheckIDs
 * before it commits.
 */
#include "store/register.h"

#include "core/formats.h"
#include "store/checklistmodel.h"
#include "store/database.h"
#include "store/issuedchecks.h"

namespace RegisterStore {

void setListQuery(CheckListModel &list, const QDate &from, const QString &sortField, const QString &sortOrder)
{
    list.setQuery(QStringLiteral("CheckDate>=?"), { Formats::storedCheckDate(from) }, sortField, sortOrder);
}

int deleteChecks(const QString &file, const QString &ids)
{
    QVariantList values;
    for (const QString &part : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool whole = false;
        const qint64 n = part.trimmed().toLongLong(&whole);
        if (whole)
            values << n;
        else
            values << part;
    }
    // With nothing selected the account file is not even opened.
    if (values.isEmpty())
        return 0;
    Database db(file);
    Database::Transaction tx(db);
    // SQLite limits the marks of one statement; a long selection goes in parts.
    constexpr int chunk = 500;
    int removed = 0;
    // For 1200 CheckIDs this runs three statements, with 500, 500 and 200 marks; mid() cuts the
    // last part short. The count adds up rows really deleted, so a CheckID without a draft adds 0.
    for (int i = 0; i < values.size(); i += chunk) {
        const QVariantList part = values.mid(i, chunk);
        removed += db.exec(QStringLiteral("delete from T104 where CheckID in (") + Database::marks(int(part.size()))
                + QLatin1Char(')'),
            part);
    }
    // The print log and the voids keep their rows.
    IssuedChecks::detachDeleted(db, values);
    tx.commit();
    return removed;
}

} // namespace RegisterStore
