#pragma once

#include "core/prompts.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

class Report;
class TDataModule1;
struct PreviewOptions;

// What every command of the command line shares: output, errors, options.
namespace Cli {

// One line on stdout.
void out(const QString &line);
// One line on stderr, "quillmoor: " first; control characters shown as \xNN.
void err(const QString &line);
// A window's text on stdout: the windows break lines with CR LF, a terminal wants LF.
void outText(const QString &text);

// Options of one command: those in `valued` take the next argument (or the
// text after "="), flags take none.
struct Options
{
    QList<QPair<QString, QString>> values; // in the order given
    QSet<QString> flags;
    QStringList positional;
    QString error;

    bool has(const QString &name) const;
    // The option's value; `otherwise` when it was not given.
    QString value(const QString &name, const QString &otherwise = QString()) const;
    // Every value of a repeatable option, in order.
    QStringList all(const QString &name) const;
};

// An option given twice is an error, not silently the last one, except those
// in `repeatable` (such as --map), which keep every value.
Options parseOptions(const QStringList &args, const QSet<QString> &valued, const QSet<QString> &flags,
    const QSet<QString> &repeatable = {});

// Says on one line what is wrong with the command line; returns the exit code 2.
int usageError(const QString &message);

// A date given on the command line; invalid when it is not MM/dd/yyyy.
QDate dateOption(const Options &o, const QString &name);
// What is wrong with --from and --to, the first fault in that order; empty when
// both are dates. `*missing`, when given, says whether the option was absent.
QString dateRangeProblem(const Options &o, bool *missing = nullptr);

// What is wrong with the options of a command that prints (no argument,
// either --pdf FILE or --printer QUEUE); empty when nothing.
QString outputProblem(const Options &o, const char *command);
// Writes the report to the --pdf file, or prints it on the --printer queue
// and says the job's number. Errors are thrown; returns the exit code.
int presentReport(Report &report, const Options &o, const PreviewOptions &options);

// Keeps what the data module tells the user while it lives, so that a command
// reports it in its own one-line form.
class HeldMessages : public ConsolePrompts
{
public:
    HeldMessages();
    ~HeldMessages() override;
    HeldMessages(const HeldMessages &) = delete;
    HeldMessages &operator=(const HeldMessages &) = delete;

    void information(const QString &text, const QString &caption = QString()) override;
    QString last() const { return texts.isEmpty() ? QString() : texts.last(); }
    QStringList texts;

private:
    Prompts *m_previous;
};

// Runs the start-up steps without a window; on failure, or when no account
// could be opened, prints why on one line and returns false.
bool openAccount(TDataModule1 &dm);

} // namespace Cli
