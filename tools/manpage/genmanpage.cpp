// Writes the manual page of a program from what its --help and --version print.
// usage: genmanpage --program FILE --summary TEXT --date yyyy-MM-dd --output FILE

#include "tools/manpage/manpage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "genmanpage: %s\n", message.toLocal8Bit().constData());
    return 1;
}

// Hands back the program's standard output, read as UTF-8. It is set on success alone; on failure
// the problem quotes the program's standard error.
bool runProgram(const QString &program, const QString &option, QString *out, QString *problem)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets a Qt program with a window start where there is no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(program, { option });
    // A false wait covers both a program that did not start and one still running after 60
    // seconds. An exit code has meaning only after a normal exit, so a crash is tested first.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *problem
            = QStringLiteral("%1 %2 failed: %3").arg(program, option, QString::fromLocal8Bit(p.readAllStandardError()));
        return false;
    }
    *out = QString::fromUtf8(p.readAllStandardOutput());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString program, summary, date, output;
    const QStringList args = app.arguments().mid(1);
    // Takes the arguments in pairs; a last one without a value is left over here and caught by the
    // odd count below.
    for (int i = 0; i + 1 < args.size(); i += 2) {
        const QString &name = args.at(i);
        const QString &value = args.at(i + 1);
        if (name == QLatin1String("--program"))
            program = value;
        else if (name == QLatin1String("--summary"))
            summary = value;
        else if (name == QLatin1String("--date"))
            date = value;
        else if (name == QLatin1String("--output"))
            output = value;
        else
            return fail(QStringLiteral("unknown option %1").arg(name));
    }
    if (program.isEmpty() || summary.isEmpty() || date.isEmpty() || output.isEmpty() || args.size() % 2 != 0)
        return fail(QStringLiteral("usage: genmanpage --program FILE --summary TEXT --date yyyy-MM-dd --output FILE"));

    QString help, version, problem;
    if (!runProgram(program, QStringLiteral("--help"), &help, &problem)
        || !runProgram(program, QStringLiteral("--version"), &version, &problem))
        return fail(problem);
    // The line break that ends the version output must go, as it would split the .TH line.
    const ManPage::Page page { QFileInfo(program).fileName(), summary, version.trimmed(), date };
    const QString roff = ManPage::fromHelp(help, page, &problem);
    // A finished page begins with a comment line, so an empty one means a refusal.
    if (roff.isEmpty())
        return fail(problem);

    // QSaveFile writes to a temporary file and replaces the output in commit(), so a failure
    // leaves an older page as it was. A failed write also makes commit() return false.
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write %1: %2").arg(output, file.errorString()));
    file.write(roff.toUtf8());
    if (!file.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(output, file.errorString()));
    return 0;
}
