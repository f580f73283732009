#pragma once

#include "store/drafts.h"

#include <QString>

#include <optional>

class Database;
class TDataModule1;

// The check editor's writes of one draft, and its read of one.
namespace DraftStore {

// The draft whose CheckID is checkId (its text, as the register hands it
// over); none when there is no such draft.
std::optional<Draft> loadDraft(const QString &file, const QString &checkId);

// Inserts d as a new draft with CheckID one more than the largest (1 in an
// empty register) and returns that CheckID. Runs on db inside the caller's
// transaction. The tick state is written as 0.
qint64 insertDraft(Database &db, const Draft &d);

// Rewrites the draft checkId with d; its CheckID stays.
void updateDraft(Database &db, const QString &checkId, const Draft &d);

// The editor's save: writes the draft with everything that goes with it in
// one transaction, so that a failure writes nothing and a retry writes
// everything once. Mode 1 rewrites editCheckId; modes 0 and 2 insert with the
// next CheckID and reserve the next check number; both file the payee and the
// payer into their books. Returns the CheckID written.
qint64 save(TDataModule1 &dm, int editMode, const QString &editCheckId, const Draft &d);

} // namespace DraftStore
