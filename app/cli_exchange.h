#pragma once

#include <QStringList>

// The command-line commands of import, export and the check list report.
namespace CliExchange {

// import FILE (--mapping NAME | --map FIELD=CAPTION ...) [--delimiter ,|'|'|tab]
//        [--start-line N] [--save-mapping NAME] [--test] [--allow-duplicates]
int cmdImport(const QStringList &args);
// export --from MM/dd/yyyy --to MM/dd/yyyy FILE
int cmdExport(const QStringList &args);
// report --from MM/dd/yyyy --to MM/dd/yyyy [--payer TEXT] [--category N] --pdf FILE
int cmdReport(const QStringList &args);

// Their lines of the command line's help.
QString usage();

} // namespace CliExchange
