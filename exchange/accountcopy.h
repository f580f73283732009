#pragma once

#include <QString>

#include <functional>

class TDataModule1;

// Account files are written aside: built in a temporary file in the target's
// folder and moved into place only when whole, so that a failure never leaves
// a half-written file and a copy never lands on top of an old file's rows.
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

// Builds a file with `fill` (given the temporary file's path, which exists
// and is empty) and moves it to target. Throws QmError saying what failed; the
// temporary file is then gone and target is as it was.
void writeAside(const QString &target, Existing existing, const std::function<void(const QString &)> &fill);

// CreateDatabase and CopyCurrentData into target, written aside.
void copy(TDataModule1 &dm, const QString &source, const QString &target, Existing existing);

// Whether two paths name the same file (after following links).
bool sameFile(const QString &a, const QString &b);

} // namespace AccountCopy
