/*
 * Turns the program's arguments into one headless command and its exit code. parse() splits off
 * the global options; run() then finds the command in the commands() table, sets the work folder
 * and calls the handler with the remaining arguments. Handlers check their arguments first and
 * open an account, where they need one, only afterwards. They may let a QmError or std::exception
 * escape, because run() turns it into an error line and exit code 1. outputProblem() and
 * presentReport() also serve the report command, and the first must have found no problem before
 * the second is called.
 */
#include "app/cli.h"

#include "app/cli_accounts.h"
#include "app/cli_exchange.h"
#include "app/clioptions.h"
#include "app/printjob.h"
#include "core/errors.h"
#include "core/formats.h"
#include "printing/printqueues.h"
#include "printing/queuejob.h"
#include "render/alignment.h"
#include "render/checkprint.h"
#include "render/report.h"
#include "render/reportpainter.h"
#include "render/words.h"
#include "store/accountsettings.h"
#include "store/datamodule.h"
#include "store/drafts.h"
#include "store/printerprofiles.h"
#include "store/settingsfile.h"

#include <cmath>
#include <cstdio>
#include <functional>

namespace Cli {

namespace {

int cmdInit(const QStringList &args)
{
    const Options o = parseOptions(args, {}, {});
    if (!o.error.isEmpty())
        return usageError(o.error);
    if (!o.positional.isEmpty())
        return usageError(QStringLiteral("init takes no arguments"));
    TDataModule1 dm;
    if (!openAccount(dm))
        return 1;
    out(dm.currentFile());
    return 0;
}

// Reads args directly instead of through parseOptions, so an amount with a leading minus reaches
// the number conversion and is not taken for an option.
int cmdWords(const QStringList &args)
{
    const QString example = QStringLiteral("words takes one amount, for example: quillmoor words 123.45");
    if (args.size() != 1)
        return usageError(example);
    double amount = 0;
    try {
        amount = Formats::toDouble(args.first());
    } catch (const ConvertError &) {
        return usageError(QStringLiteral("'%1' is not an amount; %2").arg(args.first(), example));
    }
    // A conversion can succeed and still give infinity or NaN, which have no cents to format and
    // no words.
    if (!std::isfinite(amount))
        return usageError(QStringLiteral("'%1' is not an amount; %2").arg(args.first(), example));
    // Cents as the print job writes them, so the words match the check.
    out(DigitToEn(Formats::amount(amount)));
    return 0;
}

} // namespace

// Returns the text of the first problem, or an empty string when the options name exactly one
// output. The caller passes the text to usageError, with command as the name shown in it.
// Positional arguments count as a problem, so a command that takes a file name cannot use this
// check.
QString outputProblem(const Options &o, const char *command)
{
    if (!o.error.isEmpty())
        return o.error;
    if (!o.positional.isEmpty())
        return QStringLiteral("unexpected argument %1").arg(o.positional.first());
    const bool pdf = o.has(QStringLiteral("--pdf"));
    const bool printer = o.has(QStringLiteral("--printer"));
    if (pdf && printer)
        return QStringLiteral("%1 takes either --pdf or --printer, not both").arg(QLatin1String(command));
    // With --pdf the file name must not be empty; without it --printer must be present and not
    // empty. So no output option at all, an empty --pdf and an empty --printer end in the same
    // message. Callers rely on this: afterwards an empty --printer value can only mean that a PDF
    // file was named.
    if (pdf ? o.value(QStringLiteral("--pdf")).isEmpty() : (!printer || o.value(QStringLiteral("--printer")).isEmpty()))
        return QStringLiteral("%1 needs --pdf FILE or --printer QUEUE").arg(QLatin1String(command));
    return QString();
}

// Expects options that outputProblem() has accepted, and a report that is already built. The
// presenter is not passed to ShowReport; it is constructed beforehand and has to stay in scope
// during the call.
int presentReport(Report &report, const Options &o, const PreviewOptions &options)
{
    const QString printer = o.value(QStringLiteral("--printer"));
    if (printer.isEmpty()) {
        PdfReportPresenter presenter(o.value(QStringLiteral("--pdf")));
        report.ShowReport(options);
        return 0;
    }
    QueueReportPresenter presenter(printer);
    report.ShowReport(options);
    // The job number is read after ShowReport, since there is no job before the report has been
    // shown.
    out(QStringLiteral("%1: job %2").arg(printer).arg(presenter.jobId()));
    return 0;
}

namespace {

// Checks all the options and asks for the printer's state before the account is opened, so a
// mistyped command stops without touching the account. The check job is then filled field by field
// and run under a PDF or a queue presenter.
int cmdPrint(const QStringList &args)
{
    const Options o = parseOptions(args,
        { QStringLiteral("--ids"), QStringLiteral("--sort"), QStringLiteral("--order"), QStringLiteral("--pdf"),
            QStringLiteral("--printer"), QStringLiteral("--copies") },
        { QStringLiteral("--no-stubs") });
    const QString problem = outputProblem(o, "print");
    if (!problem.isEmpty())
        return usageError(problem);
    const QString printer = o.value(QStringLiteral("--printer"));
    int copies = 1;
    if (o.has(QStringLiteral("--copies"))) {
        bool ok = false;
        copies = o.value(QStringLiteral("--copies")).toInt(&ok);
        // With --pdf there is no print job to repeat, so --pdf a.pdf --copies 2 is refused, even
        // though 2 is in range.
        if (printer.isEmpty())
            return usageError(QStringLiteral("--copies goes with --printer"));
        // A failed toInt leaves 0 in copies, and ok tells that case apart in its own right. The
        // limits themselves are allowed: 1 and 999 pass, 0 and 1000 do not.
        if (!ok || copies < 1 || copies > 999)
            return usageError(QStringLiteral("--copies takes a number of copies from 1 to 999"));
    }
    const QString ids = o.value(QStringLiteral("--ids")).trimmed();
    // Stays empty when --ids is absent or blank, as parsing is skipped then. Otherwise it serves
    // the search for missing drafts, while the job gets the trimmed text itself.
    QList<qint64> checkIds;
    if (!ids.isEmpty() && !parseCheckIds(ids, &checkIds))
        return usageError(QStringLiteral("--ids takes check IDs separated by commas, for example 3,1,2"));
    // The job sorts by what draftColumn returns, not by the text that was typed; an empty result
    // marks a name it does not accept. Without --sort the column is CheckID.
    const QString sort = draftColumn(o.value(QStringLiteral("--sort"), QStringLiteral("CheckID")));
    if (sort.isEmpty())
        return usageError(QStringLiteral("--sort takes a column of the check register, for example CheckNo"));
    const QString order = o.value(QStringLiteral("--order"), QStringLiteral("desc"));
    if (!isSortOrder(order))
        return usageError(QStringLiteral("--order takes asc or desc"));
    // A missing, paused or rejecting printer is said before anything is read.
    if (!printer.isEmpty())
        PrintQueues::ready(printer);

    TDataModule1 dm;
    if (!openAccount(dm))
        return 1;
    // The window prints what is still there; a command names what it wants.
    QStringList missing;
    for (qint64 id : missingCheckIds(dm.currentFile(), checkIds))
        missing << QString::number(id);
    // One missing draft stops the whole command before anything is printed: with --ids 3,1,2 and
    // no draft 2, checks 3 and 1 are not printed either.
    if (!missing.isEmpty()) {
        err(QStringLiteral("no draft with CheckID %1").arg(missing.join(QStringLiteral(", "))));
        return 1;
    }
    Report report;
    CheckPrintJob job(dm, report);
    job.CheckIDs = ids;
    job.SortField = sort;
    job.SortOrder = order.toLower();
    job.Printer = printer;
    // An account without stored settings leaves the job's signature as it was constructed. The
    // work folder is passed along with the stored signature for loading the picture.
    if (const std::optional<AccountSettings> settings = readAccountSettings(dm.currentFile()))
        job.Signature = LoadAccountPicture(settings->signature, dm.GetWorkDir());
    const bool noStubs = o.flags.contains(QStringLiteral("--no-stubs"));
    if (printer.isEmpty()) {
        // The presenter has to exist before PrintData runs and live until it returns, which is why
        // it is a named local although the PDF branch never calls it.
        PdfReportPresenter presenter(o.value(QStringLiteral("--pdf")));
        return job.PrintData(noStubs) ? 0 : 1;
    }
    QueueReportPresenter presenter(printer, copies);
    if (!job.PrintData(noStubs))
        return 1;
    out(QStringLiteral("%1: job %2").arg(printer).arg(presenter.jobId()));
    return 0;
}

// Needs no account: the test page is built from the Report alone, so the command also works before
// any account has been created.
int cmdAlignment(const QStringList &args)
{
    const Options o = parseOptions(args, { QStringLiteral("--pdf"), QStringLiteral("--printer") }, {});
    const QString problem = outputProblem(o, "alignment");
    if (!problem.isEmpty())
        return usageError(problem);
    Report report;
    BuildAlignmentPage(report);
    PreviewOptions options;
    options.title = QStringLiteral("Check Alignment");
    return presentReport(report, o, options);
}

// Lists the queues and adds notes on their state and calibration. The queues lead, so a profile
// whose queue is gone does not appear here. A paused default queue named Office that takes no jobs
// gives "* Office (paused; not accepting jobs)".
int cmdPrinters(const QStringList &args)
{
    const Options o = parseOptions(args, {}, {});
    if (!o.error.isEmpty())
        return usageError(o.error);
    if (!o.positional.isEmpty())
        return usageError(QStringLiteral("printers takes no arguments"));
    const QList<PrintQueue> queues = PrintQueues::list();
    const QList<PrinterProfile> profiles = PrinterProfiles::list();
    for (const PrintQueue &q : queues) {
        QStringList notes;
        if (q.paused)
            notes << QStringLiteral("paused");
        if (!q.accepting)
            notes << QStringLiteral("not accepting jobs");
        for (const PrinterProfile &p : profiles) {
            if (p.queue == q.name) {
                notes << QStringLiteral("calibrated: right %1 in, down %2 in")
                             .arg(PrinterProfiles::inchesText(p.rightHundredths),
                                 PrinterProfiles::inchesText(p.downHundredths));
            }
        }
        // The marker and its blank replacement are both two characters wide, which keeps the queue
        // names in one column.
        QString line = (q.isDefault ? QStringLiteral("* ") : QStringLiteral("  ")) + q.name;
        if (!notes.isEmpty())
            line += QStringLiteral(" (") + notes.join(QStringLiteral("; ")) + QLatin1Char(')');
        out(line);
    }
    return 0;
}

// Has three modes: --remove drops the profile, --right or --down changes it, and the queue name
// alone shows it. Only a change requires that the queue exists, so the profile of a printer that
// is gone can still be shown or removed.
int cmdCalibrate(const QStringList &args)
{
    const Options o
        = parseOptions(args, { QStringLiteral("--right"), QStringLiteral("--down") }, { QStringLiteral("--remove") });
    if (!o.error.isEmpty())
        return usageError(o.error);
    if (o.positional.size() != 1)
        return usageError(QStringLiteral("calibrate takes one printer's queue name"));
    const QString queue = o.positional.first();
    const bool remove = o.flags.contains(QStringLiteral("--remove"));
    const bool change = o.has(QStringLiteral("--right")) || o.has(QStringLiteral("--down"));
    if (remove && change)
        return usageError(QStringLiteral("calibrate takes --remove or --right/--down, not both"));
    const QString range = PrinterProfiles::inchesText(PrinterProfiles::kMaxHundredths);
    // Left without a value when the option is not given, which is different from an explicit 0:
    // the first keeps the stored offset, the second sets it to zero.
    std::optional<int> right;
    std::optional<int> down;
    // Pairs each option name with the address of its result, so both go through the same check.
    // Both are parsed before anything is stored, and a bad --down therefore does not leave a new
    // --right behind.
    for (const auto &[name, value] :
        { std::pair { QStringLiteral("--right"), &right }, std::pair { QStringLiteral("--down"), &down } }) {
        if (!o.has(name))
            continue;
        *value = PrinterProfiles::parseInches(o.value(name));
        if (!*value) {
            return usageError(
                QStringLiteral("%1 takes signed inches with at most two decimals, from -%2 to %2, for example -0.05")
                    .arg(name, range));
        }
    }

    SettingsFile::createIfMissing();
    const std::optional<PrinterProfile> current = PrinterProfiles::find(queue);
    const auto describe = [](const PrinterProfile &p) {
        return QStringLiteral("%1: right %2 in, down %3 in")
            .arg(
                p.queue, PrinterProfiles::inchesText(p.rightHundredths), PrinterProfiles::inchesText(p.downHundredths));
    };
    if (remove) {
        // Nothing to remove is not an error: the wanted state is already there, so the exit code
        // is 0.
        if (!PrinterProfiles::remove(queue)) {
            out(QStringLiteral("%1 has no calibration").arg(queue));
            return 0;
        }
        out(QStringLiteral("%1: calibration removed; the account offsets alone apply").arg(queue));
        return 0;
    }
    if (!change) {
        out(current ? describe(*current)
                    : QStringLiteral("%1 has no calibration; the account offsets alone apply").arg(queue));
        return 0;
    }
    // A profile for a name no queue has would never apply.
    if (!PrintQueues::find(queue)) {
        err(QStringLiteral("There is no printer %1 ('quillmoor printers' lists them).").arg(queue));
        return 1;
    }
    // Starts from the stored profile, or from zero offsets for a new one, and replaces just the
    // offsets that were given. With 5 and 0 hundredths stored, a command with only --down keeps
    // the 5.
    PrinterProfile profile = current.value_or(PrinterProfile { queue, 0, 0 });
    if (right)
        profile.rightHundredths = *right;
    if (down)
        profile.downHundredths = *down;
    PrinterProfiles::set(profile);
    out(describe(profile));
    return 0;
}

// One row of the command table: the word typed, whether the handler needs a GUI application
// object, and the handler, which gets the arguments without the command name and returns the exit
// code.
struct Command
{
    const char *name;
    bool gui;
    std::function<int(const QStringList &)> run;
};

// The list is built at the first call and lives until the program ends, so the pointers that
// find() hands out stay valid. It must not be changed after that.
const QList<Command> &commands()
{
    static const QList<Command> all = {
        { "init", false, cmdInit },
        { "words", false, cmdWords },
        { "print", true, cmdPrint },
        { "alignment", true, cmdAlignment },
        { "printers", false, cmdPrinters },
        { "calibrate", false, cmdCalibrate },
        { "new-account", false, cmdNewAccount },
        { "select-account", false, cmdSelectAccount },
        { "accounts", false, cmdAccounts },
        { "backup", false, cmdBackup },
        { "restore", false, cmdRestore },
        { "import", false, CliExchange::cmdImport },
        { "export", false, CliExchange::cmdExport },
        { "report", true, CliExchange::cmdReport },
    };
    return all;
}

// Compares exactly, with case, and returns null for a name that is not in the table, including an
// empty one.
const Command *find(const QString &name)
{
    for (const Command &c : commands()) {
        if (name == QLatin1String(c.name))
            return &c;
    }
    return nullptr;
}

} // namespace

// Makes one pass in which the first word that is not a global option becomes the command.
// --work-dir is recognised on either side of the command and never reaches its arguments; the last
// one given wins. --help and -h count only before the command, and after it they are passed on
// like other arguments.
Parsed parse(const QStringList &arguments)
{
    Parsed p;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--work-dir")) {
            if (i + 1 >= arguments.size()) {
                p.error = QStringLiteral("option --work-dir needs a folder");
                return p;
            }
            // The increment consumes the folder, so the next round does not take it for the
            // command.
            p.workDir = arguments.at(++i);
        } else if (a.startsWith(QLatin1String("--work-dir="))) {
            // The prefix "--work-dir=" has 11 characters, so the rest is the folder.
            p.workDir = a.mid(11);
        } else if (p.command.isEmpty() && (a == QLatin1String("--help") || a == QLatin1String("-h"))) {
            p.help = true;
        } else if (p.command.isEmpty()) {
            if (a.startsWith(QLatin1Char('-'))) {
                p.error = QStringLiteral("unknown option %1").arg(a);
                return p;
            }
            p.command = a;
        } else {
            p.args << a;
        }
    }
    // Null means that the option was never given, while empty but not null means that it came
    // without a folder. A bare "--work-dir=" gives the second kind, because mid(11) at the very
    // end of a string returns an empty string that is not null.
    if (p.workDir.isNull() == false && p.workDir.isEmpty())
        p.error = QStringLiteral("option --work-dir needs a folder");
    return p;
}

// False for an unknown or empty command too, so those can be reported without a GUI application
// object.
bool needsGui(const QString &command)
{
    const Command *c = find(command);
    return c && c->gui;
}

// The exchange commands add their own lines between the command list and the global options.
// Nothing links this text to the commands() table, so a new command has to be entered in both.
QString usage()
{
    return QStringLiteral("usage: quillmoor [--work-dir DIR] [COMMAND [ARGS...]]\n"
                          "\n"
                          "Without a command the program opens its window.\n"
                          "\n"
                          "Commands (they run without a window):\n"
                          "  init            create or open the default account; prints its file\n"
                          "  words AMOUNT    print the amount in words as written on a check\n"
                          "  print --ids ID,ID,... (--pdf FILE | --printer QUEUE [--copies N]) [--no-stubs]\n"
                          "        [--sort COLUMN] [--order asc|desc]\n"
                          "                  print those checks of the open account to a PDF file or on a\n"
                          "                  printer (with its calibration), in the register's order\n"
                          "                  (default: CheckID desc)\n"
                          "  alignment (--pdf FILE | --printer QUEUE)\n"
                          "                  print the check alignment test page to a PDF file or on a printer\n"
                          "  printers        list the print queues; * marks the default\n"
                          "  calibrate QUEUE [--right INCHES] [--down INCHES] | --remove\n"
                          "                  show, set or drop the printer's calibration: signed inches\n"
                          "                  (two decimals) that move everything printed on it right or\n"
                          "                  down (negative: left or up), on top of the account's offsets\n"
                          "  new-account NAME\n"
                          "                  create the account NAME in the database folder, open it\n"
                          "                  and make it the one that opens at start\n"
                          "  select-account NAME [--dir FOLDER]\n"
                          "                  open the account NAME of the database folder (or of FOLDER,\n"
                          "                  which becomes the database folder) and remember it\n"
                          "  accounts        list the accounts of the database folder; * marks the open one\n"
                          "  backup FILE [--replace]\n"
                          "                  copy the open account into FILE; an existing FILE is\n"
                          "                  replaced only with --replace\n"
                          "  restore FILE    copy the backup FILE into the database folder as an account\n")
        + CliExchange::usage()
        + QStringLiteral("\n"
                         "Global options:\n"
                         "  --work-dir DIR  the folder of settings.xml (also $QUILLMOOR_WORK_DIR)\n");
}

// Malformed global options are reported before help is considered. An empty command without --help
// ends as an unknown command, so a caller that wants the window must test for it first.
int run(const Parsed &parsed)
{
    if (!parsed.error.isEmpty())
        return usageError(parsed.error);
    if (parsed.help) {
        std::fputs(usage().toUtf8().constData(), stdout);
        return 0;
    }
    const Command *c = find(parsed.command);
    if (!c)
        return usageError(QStringLiteral("unknown command %1").arg(parsed.command));
    // Has to come before the handler runs, because handlers read settings and open accounts from
    // the work folder.
    if (!parsed.workDir.isEmpty())
        SettingsFile::setWorkDirOverride(parsed.workDir);
    try {
        // The handler's own exit code is passed through; 1 at the end is for the exceptions caught
        // here.
        return c->run(parsed.args);
    } catch (const QmError &e) {
        err(e.message());
    } catch (const std::exception &e) {
        err(QString::fromLocal8Bit(e.what()));
    }
    return 1;
}

} // namespace Cli
