#pragma once

#include <QStringList>

// The command-line commands of issued checks: voids and positive-pay files.
namespace CliIssued {

// void --ids ID,ID,... [--reason TEXT]
int cmdVoid(const QStringList &args);
// unvoid --ids ID,ID,...
int cmdUnvoid(const QStringList &args);
// positive-pay --from MM/dd/yyyy --to MM/dd/yyyy [--template NAME] [--include-sent] FILE
int cmdPositivePay(const QStringList &args);

// Their lines of the command line's help.
QString usage();

} // namespace CliIssued
