#pragma once

#include <QDate>
#include <QString>

class CheckListModel;

// What the register window reads and changes in the open account.
namespace RegisterStore {

// Points the list at the drafts dated on or after `from` (stored dates are
// "YYYYMMDD" texts, so text order is date order), ordered by sortField in
// sortOrder. A column that T104 does not have or a direction other than
// "asc"/"desc" throws QmError. The list is not reopened.
void setListQuery(CheckListModel &list, const QDate &from, const QString &sortField, const QString &sortOrder);

// Deletes the drafts whose CheckID is in ids (CheckIDs joined by ","), all
// or none. Returns how many rows went.
int deleteChecks(const QString &file, const QString &ids);

} // namespace RegisterStore
