#pragma once

#include <QStringList>

// The command line: "quillmoor [--work-dir DIR] <command> ...".
namespace Cli {

struct Parsed
{
    QString workDir; // empty when not given
    QString command; // empty: open the window
    QStringList args; // the command's own arguments and options
    QString error; // set when the global options are malformed
    bool help = false;
    bool version = false;
};

// Splits the global options from the command and its arguments.
Parsed parse(const QStringList &arguments);

// Whether the command draws text (needs a GUI application object, offscreen).
bool needsGui(const QString &command);

// Runs a command headless; returns the process exit code. The application
// object must exist.
int run(const Parsed &parsed);

// The text of --help; the manual page is made from it too.
QString usage();
// The line --version prints: the name and version the about box shows.
QString versionLine();

} // namespace Cli
