#pragma once

#include <QString>

// Account names become file names ("NAME.db") inside the database folder, so
// a name must never reach outside that folder or hide from its listing.
namespace AccountNames {

// Why the name cannot be an account's name; empty when it can. An empty name
// is the caller's business (it has a message of its own).
QString problem(const QString &name);

// Why the account file name + ".db" cannot be made in folder: too long for
// the file system once the temporary file's part is added. Empty when it fits.
QString lengthProblem(const QString &name, const QString &folder);

} // namespace AccountNames
