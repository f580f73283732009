#pragma once

#include "core/errors.h"

#include <QString>

#include <functional>

class TDataModule1;

// Copies of an account file (backups, duplicates, restored backups). They are
// written aside, so that a failure never leaves a half-written file and a
// copy never lands on top of an old file's rows.
namespace AccountCopy {

enum class Existing
{
    Refuse, // an existing target stops the move (restore, new account)
    Replace, // an existing target is replaced when the new file is whole
};

// Why target cannot receive a copy of the account file source; empty when it
// can. Refused: the source itself (under any path), a target that exists but
// is no plain file, an existing target that cannot be replaced when
// `existing` is Replace.
QString targetProblem(const QString &source, const QString &target, Existing existing);

// The target to be replaced is open in another running copy of the program.
class TargetInUse : public QmError
{
public:
    using QmError::QmError;
};

// CreateDatabase and CopyCurrentData into target, written aside; a source of
// an older layout is copied as opening it would upgrade it (the source itself
// is left as it is). Throws QmError saying what failed (TargetInUse for a
// target that another running copy has open); target is then as it was.
void copy(TDataModule1 &dm, const QString &source, const QString &target, Existing existing);

// Like copy with Existing::Keep into the file freeName() gives; when another
// process takes that name meanwhile, the copy goes to the name freeName()
// gives then. Returns the file written.
QString copyUnderFreeName(TDataModule1 &dm, const QString &source, const std::function<QString()> &freeName);

// Whether two paths name the same file (after following links).
bool sameFile(const QString &a, const QString &b);

} // namespace AccountCopy
