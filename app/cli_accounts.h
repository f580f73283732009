#pragma once

#include <QStringList>

// The account commands of the command line: new-account, select-account,
// accounts, backup, restore. Each returns the process exit code.
namespace Cli {

int cmdNewAccount(const QStringList &args);
int cmdSelectAccount(const QStringList &args);
int cmdAccounts(const QStringList &args);
int cmdBackup(const QStringList &args);
int cmdRestore(const QStringList &args);

} // namespace Cli
