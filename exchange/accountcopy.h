#pragma once

#include <QString>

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

// CreateDatabase and CopyCurrentData into target, written aside. Throws
// QmError saying what failed; target is then as it was.
void copy(TDataModule1 &dm, const QString &source, const QString &target, Existing existing);

// Whether two paths name the same file (after following links).
bool sameFile(const QString &a, const QString &b);

} // namespace AccountCopy
