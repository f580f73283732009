#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// What every command of the command line shares: output, errors, options.
namespace Cli {

// One line on stdout.
void out(const QString &line);
// One line on stderr, "quillmoor: " first.
void err(const QString &line);

// Options of one command: those in `valued` take the next argument.
struct Options
{
    QHash<QString, QString> values;
    QSet<QString> flags;
    QStringList positional;
    QString error;
};

Options parseOptions(const QStringList &args, const QSet<QString> &valued, const QSet<QString> &flags);

// Says what is wrong with the command line; returns the exit code 2.
int usageError(const QString &message);

} // namespace Cli
