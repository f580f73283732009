#pragma once

#include <QString>

// An account's name becomes a file name in the database folder (name + ".db"),
// so a name must not lead anywhere else or hide its file.

// Why the name cannot be an account's; empty when it can. Refused: a path
// separator ("/" or "\"), "..", a control character, a leading dot. The empty
// name is left to the caller (the settings file may lack DefaultDatabase).
QString accountNameProblem(const QString &name);

inline bool isValidAccountName(const QString &name)
{
    return accountNameProblem(name).isEmpty();
}
