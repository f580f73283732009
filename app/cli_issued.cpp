/*
 * Marks checks as void, takes voids off again, and writes the positive-pay file that tells the
 * bank about issued checks. The commands check their options, open the account, and leave the
 * changes to IssuedChecks and PositivePay, printing what those report back. The commands are
 * linked through the account: a void that has gone to the bank in a positive-pay file can no
 * longer be taken off with cmdUnvoid.
 */
#include "app/cli_issued.h"

#include "app/clioptions.h"
#include "app/printjob.h"
#include "exchange/positivepay.h"
#include "store/datamodule.h"
#include "store/issuedchecks.h"

#include <QDateTime>

namespace CliIssued {

namespace {

using Cli::dateOption;
using Cli::err;
using Cli::openAccount;
using Cli::Options;
using Cli::parseOptions;
using Cli::usageError;

// Joins IDs for a message: 3, 1 and 2 become "3, 1, 2", in the order of the list.
QString idText(const QList<qint64> &ids)
{
    QStringList texts;
    for (qint64 id : ids)
        texts << QString::number(id);
    return texts.join(QStringLiteral(", "));
}

// The --ids of a command; a usage problem in `problem`.
QList<qint64> idsOption(const Options &o, const char *command, QString *problem)
{
    // The checks run from general to specific and stop at the first fault. `problem` is written
    // only on a fault, so the caller must pass an empty string and look at it before using the
    // IDs. A missing --ids and a blank one look the same here, as value() gives an empty string
    // when the option is absent.
    QList<qint64> ids;
    const QString text = o.value(QStringLiteral("--ids")).trimmed();
    if (!o.error.isEmpty())
        *problem = o.error;
    else if (!o.positional.isEmpty())
        *problem = QStringLiteral("unexpected argument %1").arg(o.positional.first());
    else if (text.isEmpty())
        *problem = QStringLiteral("%1 needs --ids ID,ID,...").arg(QLatin1String(command));
    else if (!parseCheckIds(text, &ids))
        *problem = QStringLiteral("--ids takes check IDs separated by commas, for example 3,1,2");
    return ids;
}

} // namespace

int cmdVoid(const QStringList &args)
{
    const Options o = parseOptions(args, { QStringLiteral("--ids"), QStringLiteral("--reason") }, {});
    QString problem;
    const QList<qint64> ids = idsOption(o, "void", &problem);
    if (!problem.isEmpty())
        return usageError(problem);
    TDataModule1 dm;
    if (!openAccount(dm))
        return 1;
    // One time is taken for the whole call, and the reason is an empty string when --reason is not
    // given. The outcome sorts the IDs into newly voided and already void; both lists may be
    // filled, and finding a check void already is no failure.
    const IssuedChecks::VoidOutcome done = IssuedChecks::voidChecks(
        dm.currentFile(), ids, o.value(QStringLiteral("--reason")), QDateTime::currentDateTime());
    if (!done.voided.isEmpty())
        Cli::out(QStringLiteral("voided CheckID %1").arg(idText(done.voided)));
    if (!done.alreadyVoid.isEmpty())
        Cli::out(QStringLiteral("void already: CheckID %1").arg(idText(done.alreadyVoid)));
    return 0;
}

int cmdUnvoid(const QStringList &args)
{
    const Options o = parseOptions(args, { QStringLiteral("--ids") }, {});
    QString problem;
    const QList<qint64> ids = idsOption(o, "unvoid", &problem);
    if (!problem.isEmpty())
        return usageError(problem);
    TDataModule1 dm;
    if (!openAccount(dm))
        return 1;
    const IssuedChecks::UnvoidOutcome done = IssuedChecks::unvoidChecks(dm.currentFile(), ids);
    // A single refused ID fails the whole command. The closing message relies on unvoidChecks
    // leaving all the IDs untouched when it refuses one, so the two must stay in step.
    if (!done.refused.isEmpty()) {
        for (const IssuedChecks::SentVoid &s : done.refused)
            err(QStringLiteral("CheckID %1 (check %2) was sent to the bank as void in %3 on %4; it stays void")
                    .arg(QString::number(s.checkId), s.checkNo, s.fileName, s.sentAt));
        err(QStringLiteral("nothing was changed"));
        return 1;
    }
    if (!done.unvoided.isEmpty())
        Cli::out(QStringLiteral("unvoided CheckID %1").arg(idText(done.unvoided)));
    if (!done.notVoid.isEmpty())
        Cli::out(QStringLiteral("not void: CheckID %1").arg(idText(done.notVoid)));
    return 0;
}

int cmdPositivePay(const QStringList &args)
{
    const Options o
        = parseOptions(args, { QStringLiteral("--from"), QStringLiteral("--to"), QStringLiteral("--template") },
            { QStringLiteral("--include-sent") });
    if (!o.error.isEmpty())
        return usageError(o.error);
    // Tells the two kinds of date problem apart. A missing option gives "needs --from MM/dd/yyyy",
    // which wants the command's name in front; a malformed date gives a sentence that already
    // starts with the option's name.
    bool missing = false;
    const QString problem = Cli::dateRangeProblem(o, &missing);
    if (!problem.isEmpty())
        return usageError(missing ? QStringLiteral("positive-pay ") + problem : problem);
    if (o.positional.size() != 1)
        return usageError(QStringLiteral("positive-pay takes one file"));
    const QString path = o.positional.first();
    TDataModule1 dm;
    if (!openAccount(dm))
        return 1;
    // The template is looked up before writeFile is called. Without --template, value() falls back
    // to kDefaultTemplate.
    const PositivePay::Template t = PositivePay::findTemplate(
        dm.currentFile(), o.value(QStringLiteral("--template"), PositivePay::kDefaultTemplate));
    const PositivePay::WriteResult r
        = PositivePay::writeFile(dm.currentFile(), t, dateOption(o, QStringLiteral("--from")),
            dateOption(o, QStringLiteral("--to")), o.flags.contains(QStringLiteral("--include-sent")), path);
    Cli::outText(PositivePay::resultText(r, path));
    return 0;
}

// The strings join into one block, so each line needs its own "\n", the last one included.
QString usage()
{
    return QStringLiteral("  void --ids ID,ID,... [--reason TEXT]\n"
                          "                  mark those drafts void (they stay in the register and are never printed)\n"
                          "  unvoid --ids ID,ID,...\n"
                          "                  take the void off, unless a positive-pay file has told the bank of it\n"
                          "  positive-pay --from MM/dd/yyyy --to MM/dd/yyyy [--template NAME] [--include-sent] FILE\n"
                          "                  write the printed and voided checks of those check dates to FILE in the\n"
                          "                  bank's layout (templates: csv-header, the default, csv-plain, fixed-80,\n"
                          "                  or one of the account's own); checks sent in an earlier file are left\n"
                          "                  out unless --include-sent; the checks written are marked as sent\n");
}

} // namespace CliIssued
