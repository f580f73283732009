/*
 * Runs three commands on an account without a window: reading drafts from a delimited file,
 * writing drafts to CSV, and producing the check list report. Each command checks its options
 * first and ends with usageError (exit code 2) on a fault; only then does it open the account
 * through openAccount. What goes wrong after that gives exit code 1 or is thrown. The exchange and
 * store functions do the real work on dm.currentFile(). Result texts go to stdout and complaints
 * to stderr, so a script can keep them apart.
 */
#include "app/cli_exchange.h"

#include "app/clioptions.h"
#include "core/errors.h"
#include "core/formats.h"
#include "exchange/checkexport.h"
#include "exchange/checkimport.h"
#include "exchange/checkreport.h"
#include "exchange/csvsplit.h"
#include "exchange/importmapping.h"
#include "store/categories.h"
#include "store/datamodule.h"
#include "store/importstore.h"
#include "store/reportstore.h"

#include <QList>
#include <QPair>

namespace CliExchange {

namespace {

using Cli::dateOption;
using Cli::dateRangeProblem;
using Cli::err;
using Cli::openAccount;
using Cli::Options;
using Cli::parseOptions;
using Cli::usageError;

// Lists the column names that --map accepts, for the usage error in cmdImport. They come from
// mappingBoxes() itself, so the message follows when a box is added or dropped.
QString draftFields()
{
    QStringList names;
    for (const MappingBox &b : mappingBoxes())
        names << QLatin1String(b.column);
    return names.join(QStringLiteral(", "));
}

} // namespace

// The steps depend on each other: the options give the delimiter, the delimiter splits the file's
// first line into captions, the captions turn --map into column positions, and CheckImporter needs
// the finished mapping.
int cmdImport(const QStringList &args)
{
    const QString mapOption = QStringLiteral("--map");
    const QString savedOption = QStringLiteral("--mapping");
    const QString saveOption = QStringLiteral("--save-mapping");
    // --map is named twice: the first set says that it takes a value, the last that it may be
    // given more than once.
    const Options o = parseOptions(args,
        { mapOption, savedOption, saveOption, QStringLiteral("--delimiter"), QStringLiteral("--start-line") },
        { QStringLiteral("--test"), QStringLiteral("--allow-duplicates") }, { mapOption });
    if (!o.error.isEmpty())
        return usageError(o.error);
    if (o.positional.size() != 1)
        return usageError(QStringLiteral("import takes one file"));
    const QString file = o.positional.first();
    // Equal means that both were given or neither was; exactly one source of the mapping is
    // allowed. So the maps list below stays empty whenever a saved mapping is used.
    if (o.has(savedOption) == o.has(mapOption))
        return usageError(QStringLiteral("import needs either --mapping NAME or --map FIELD=CAPTION options"));

    // Comma unless told otherwise. A tab is asked for by name; the other two accepted values are
    // one character long, so at(0) is the whole of them.
    QChar delimiter = QLatin1Char(',');
    if (o.has(QStringLiteral("--delimiter"))) {
        const QString d = o.value(QStringLiteral("--delimiter"));
        if (d == QLatin1String("tab") || d == QLatin1String("{tab}"))
            delimiter = QLatin1Char('\t');
        else if (d == QLatin1String(",") || d == QLatin1String("|"))
            delimiter = d.at(0);
        else
            return usageError(QStringLiteral("--delimiter takes , or | or tab"));
    }
    int startLine = 2;
    if (o.has(QStringLiteral("--start-line"))) {
        bool ok = false;
        startLine = o.value(QStringLiteral("--start-line")).toInt(&ok);
        if (!ok || startLine < 2 || startLine > 100)
            return usageError(QStringLiteral("--start-line takes a line number from 2 to 100"));
    }
    QList<QPair<int, QString>> maps;
    for (const QString &m : o.all(mapOption)) {
        // Only the first "=" divides, so a caption may contain more of them: "Memo=a=b" gives the
        // field Memo and the caption "a=b". With no "=", or with one at the very start, there is
        // no field name and box becomes -1.
        const int eq = m.indexOf(QLatin1Char('='));
        const int box = eq > 0 ? mappingBoxByColumn(m.left(eq)) : -1;
        if (box < 0)
            return usageError(QStringLiteral("--map takes FIELD=CAPTION with FIELD one of: %1").arg(draftFields()));
        maps << qMakePair(box, m.mid(eq + 1));
    }
    // Trimmed before the checks, so a name of blanks counts as empty and blanks at the ends do not
    // count towards the 50 characters. has() is needed as well, because value() is empty both for
    // an empty name and for an option not given.
    const QString saveName = o.value(saveOption).trimmed();
    if (o.has(saveOption)) {
        if (saveName.isEmpty())
            return usageError(QStringLiteral("Please input mapping name!"));
        if (saveName.size() > 50)
            return usageError(QStringLiteral("a mapping name has at most 50 characters"));
    }

    TDataModule1 dm;
    if (!openAccount(dm))
        return 1;

    // Split with the same delimiter the importer gets, so that positions found here fit the data
    // rows. The inner block destroys head before the importer is given the same path.
    QStringList captions;
    {
        FileLineSource head(file);
        QString first;
        head.readLine(first);
        SplitStringCSV({ first }, 0, delimiter, captions);
    }
    ImportMapping mapping;
    if (o.has(savedOption)) {
        const QString name = o.value(savedOption);
        // An empty result is taken as an unknown name. The mapping may have been saved with a file
        // of another width, so fromSaved is told how many columns this file has.
        const QList<SavedMappingRow> rows = ImportStore::loadMapping(dm.currentFile(), name);
        if (rows.isEmpty()) {
            err(QStringLiteral("no saved mapping is named %1").arg(name));
            return 1;
        }
        mapping = ImportMapping::fromSaved(rows, int(captions.size()));
    }
    for (const auto &m : std::as_const(maps)) {
        // The whole caption must match, case included, and the first match wins. With the captions
        // No, Date and Total, "--map Amount=Total" gives position 2, counted from 0.
        const int position = int(captions.indexOf(m.second));
        if (position < 0) {
            err(QStringLiteral("the first line of %1 has no column %2").arg(file, m.second));
            return 1;
        }
        mapping.setPosition(m.first, position);
    }
    // Asked after both ways of filling the mapping, so a saved one is held to the same rule as one
    // built from --map.
    const QString missing = mapping.missingRequired();
    if (!missing.isEmpty()) {
        err(missing);
        return 1;
    }

    CheckImporter importer(mapping, delimiter, startLine, captions);
    // Every listed row, as it is found; the window shows only the first ones.
    // On stderr a row that matches a draft has no heading to explain it.
    importer.setListener([](ImportFindings::List list, const QString &line) {
        err(list == ImportFindings::Duplicates ? line + QStringLiteral(" matches a draft already in the account")
                                               : line);
    });
    const bool testOnly = o.flags.contains(QStringLiteral("--test"));
    const bool allowDuplicates = o.flags.contains(QStringLiteral("--allow-duplicates"));
    // A test is given only the account's file, an import the data module itself. The last argument
    // answers the importer when it asks whether to go on despite its findings; --allow-duplicates
    // has fixed that answer beforehand.
    const ImportFindings found = testOnly
        ? importer.test(file, dm.currentFile())
        : importer.import(file, dm, [allowDuplicates](const ImportFindings &) { return allowDuplicates; });
    // Checked before found.written, or a stopped import that wrote nothing would be blamed on
    // duplicates. A test passes over both branches: unreadable records alone do not change its
    // exit code.
    if (found.stopped() && !testOnly) {
        const int n = found.count(ImportFindings::Stops);
        err(QStringLiteral("nothing was imported: %1 %2 of the file cannot be read")
                .arg(n)
                .arg(n == 1 ? QStringLiteral("record") : QStringLiteral("records")));
        return 1;
    }
    if (!found.written && !testOnly) {
        const int n = found.count(ImportFindings::Duplicates);
        err(QStringLiteral("nothing was imported: %1 %2 already in the account; --allow-duplicates imports them "
                           "as well")
                .arg(n)
                .arg(n == 1 ? QStringLiteral("row matches a draft") : QStringLiteral("rows match drafts")));
        return 1;
    }
    // The parts are joined with CR LF like the texts of the windows; outText turns that into LF.
    QString result = testOnly ? testResultText(found.counts) : importResultText(found.counts);
    const QString note = encodingNote(found.encoding);
    if (!note.isEmpty())
        result += QStringLiteral("\r\n") + note;
    Cli::outText(result);
    // This runs after --test too, so a mapping can be tried out and kept without importing. After
    // a real import the drafts are already written and the result printed, so exit code 1 from
    // here concerns the mapping alone.
    if (o.has(saveOption)) {
        // As in the window, a mapping is saved once it has read a usable row.
        if (found.counts.good == 0) {
            err(QStringLiteral("the mapping was not saved: no row has a usable amount"));
            return 1;
        }
        ImportStore::saveMapping(dm.currentFile(), saveName, mapping.toSaved(captions));
    }
    return 0;
}

// Once dateRangeProblem returns empty, both dates are known to parse, so dateOption is called
// again without a check. The closing line is printed only after ExportChecks has returned; an
// exception skips it.
int cmdExport(const QStringList &args)
{
    const Options o = parseOptions(args, { QStringLiteral("--from"), QStringLiteral("--to") }, {});
    if (!o.error.isEmpty())
        return usageError(o.error);
    const QString problem = dateRangeProblem(o);
    if (!problem.isEmpty())
        return usageError(QStringLiteral("export ") + problem);
    if (o.positional.size() != 1)
        return usageError(QStringLiteral("export takes one file"));
    TDataModule1 dm;
    if (!openAccount(dm))
        return 1;
    const QString path = o.positional.first();
    ExportChecks(
        dm.currentFile(), dateOption(o, QStringLiteral("--from")), dateOption(o, QStringLiteral("--to")), path);
    Cli::outText(exportDoneText(path));
    return 0;
}

int cmdReport(const QStringList &args)
{
    const Options o = parseOptions(args,
        { QStringLiteral("--from"), QStringLiteral("--to"), QStringLiteral("--payer"), QStringLiteral("--category"),
            QStringLiteral("--pdf"), QStringLiteral("--printer") },
        { QStringLiteral("--issued") });
    if (!o.error.isEmpty())
        return usageError(o.error);
    if (!o.positional.isEmpty())
        return usageError(QStringLiteral("unexpected argument %1").arg(o.positional.first()));
    const QString problem = dateRangeProblem(o);
    if (!problem.isEmpty())
        return usageError(QStringLiteral("report ") + problem);
    // Further down an empty --pdf value is taken to mean --printer, which relies on outputProblem
    // having asked for one of the two.
    const QString output = outputProblem(o, "report");
    if (!output.isEmpty())
        return usageError(output);
    // 0 stands for all categories and is the default. Only the lower bound can be checked here;
    // the upper one needs the account's list, so it is checked after opening and gives exit code 1
    // instead of 2.
    int category = 0;
    if (o.has(QStringLiteral("--category"))) {
        bool ok = false;
        category = o.value(QStringLiteral("--category")).toInt(&ok);
        if (!ok || category < 0)
            return usageError(QStringLiteral("--category takes a category's position: 1 for the first, 0 for all"));
    }

    TDataModule1 dm;
    if (!openAccount(dm))
        return 1;
    const QList<Category> categories = Categories::list(dm.currentFile());
    // In an account with 4 categories, 4 passes and 5 is refused. This also keeps the
    // categories.at() call below within the list.
    if (category > categories.size()) {
        err(QStringLiteral("there is no category %1; the account has %2").arg(category).arg(categories.size()));
        return 1;
    }
    ReportFilter filter;
    filter.from = dateOption(o, QStringLiteral("--from"));
    filter.to = dateOption(o, QStringLiteral("--to"));
    filter.payer = o.value(QStringLiteral("--payer"));
    filter.category = category;
    filter.issued = o.flags.contains(QStringLiteral("--issued"));
    CheckReportHeading heading;
    heading.issued = filter.issued;
    heading.fromText = Formats::shortDate(filter.from);
    heading.toText = Formats::shortDate(filter.to);
    // Positions count from 1 and the list from 0, so "--category 1" reads at(0). Zero has no entry
    // and must not reach at().
    heading.categoryText = category == 0 ? QStringLiteral("All") : categories.at(category - 1).text;

    const QString pdf = o.value(QStringLiteral("--pdf"));
    if (!pdf.isEmpty()) {
        // Composed and written page by page: memory stays flat however many drafts match.
        WriteCheckReportPdf(dm.currentFile(), filter, heading, pdf);
        return 0;
    }
    // For a printer the whole report is built in memory first; presentReport then prints it and
    // supplies the exit code.
    Report report;
    BuildCheckReport(report, heading, loadCheckReport(dm.currentFile(), filter));
    PreviewOptions options;
    options.title = QStringLiteral("Check List Report");
    return presentReport(report, o, options);
}

// Written by hand: nothing ties it to the option sets passed to parseOptions, so a new or renamed
// option must be changed in both places.
QString usage()
{
    return QStringLiteral("  import FILE (--mapping NAME | --map FIELD=CAPTION ...) [--delimiter ,|'|'|tab]\n"
                          "         [--start-line N] [--save-mapping NAME] [--test] [--allow-duplicates]\n"
                          "                  import the drafts of a delimited text file into the open account,\n"
                          "                  all rows or none; FIELD is a draft column (Amount, PayerName,\n"
                          "                  BankRouteNo, BankAccountNo, BankName, CheckNo, CheckDate, Memo, ...),\n"
                          "                  CAPTION a caption of the file's first line; --test only checks the\n"
                          "                  file; rows that match drafts of the account are refused unless\n"
                          "                  --allow-duplicates is given; skipped rows and warnings go to stderr\n"
                          "  export --from MM/dd/yyyy --to MM/dd/yyyy FILE\n"
                          "                  write the drafts of those check dates to a CSV file\n"
                          "  report --from MM/dd/yyyy --to MM/dd/yyyy [--payer TEXT] [--category N] [--issued]\n"
                          "         (--pdf FILE | --printer QUEUE)\n"
                          "                  print the check list report to a PDF file or on a printer\n"
                          "                  (N: 1 for the first category, 0 for all); --issued lists the\n"
                          "                  printed and voided checks with their print date and status and\n"
                          "                  separate totals\n");
}

} // namespace CliExchange
