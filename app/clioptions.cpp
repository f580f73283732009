/*
 * Gives the commands their common ground: output, option parsing, date checks and opening the
 * account. A command calls parseOptions, looks at Options::error before anything else, reports
 * faults through usageError, and then calls openAccount, which gathers the data module's messages
 * in a HeldMessages and prints them through err.
 */
#include "app/clioptions.h"

#include "app/startup.h"
#include "core/errors.h"
#include "core/formats.h"
#include "store/datamodule.h"

#include <cstdio>

namespace Cli {

// Flushed line by line, so that when both streams go to the same place, these lines keep their
// order with those on stderr.
void out(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void err(const QString &line)
{
    ConsolePrompts::writeLine(line);
}

void outText(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out(t);
}

bool Options::has(const QString &name) const
{
    for (const auto &v : values) {
        if (v.first == name)
            return true;
    }
    return false;
}

// For a repeatable option this is the first value; all() gives the rest. An option given with an
// empty value returns that, not `otherwise`.
QString Options::value(const QString &name, const QString &otherwise) const
{
    for (const auto &v : values) {
        if (v.first == name)
            return v.second;
    }
    return otherwise;
}

QStringList Options::all(const QString &name) const
{
    QStringList out;
    for (const auto &v : values) {
        if (v.first == name)
            out << v.second;
    }
    return out;
}

// Stops at the first fault with the lists only partly filled. An argument with a single dash, such
// as "-x", counts as positional.
Options parseOptions(
    const QStringList &args, const QSet<QString> &valued, const QSet<QString> &flags, const QSet<QString> &repeatable)
{
    Options o;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (!a.startsWith(QLatin1String("--"))) {
            o.positional << a;
            continue;
        }
        QString name = a;
        QString value;
        bool inlineValue = false;
        // The first "=" divides, so "--map=Amount=Total" gives the value "Amount=Total".
        const int eq = a.indexOf(QLatin1Char('='));
        if (eq > 0) {
            name = a.left(eq);
            value = a.mid(eq + 1);
            inlineValue = true;
        }
        if (valued.contains(name)) {
            if (!repeatable.contains(name) && o.has(name)) {
                o.error = QStringLiteral("option %1 given twice").arg(name);
                return o;
            }
            if (!inlineValue) {
                if (i + 1 >= args.size()) {
                    o.error = QStringLiteral("option %1 needs a value").arg(name);
                    return o;
                }
                // Taken as it stands, even if it begins with "--"; advancing i keeps it from being
                // read again as an option.
                value = args.at(++i);
            }
            o.values << qMakePair(name, value);
        } else if (flags.contains(name) && !inlineValue) {
            // A flag written with "=", such as "--test=yes", does not get here and is reported as
            // unknown.
            o.flags.insert(name);
        } else {
            o.error = QStringLiteral("unknown option %1").arg(a);
            return o;
        }
    }
    return o;
}

int usageError(const QString &message)
{
    err(message + QStringLiteral(" (try 'quillmoor --help')"));
    return 2;
}

// A text that does not convert becomes an invalid date; other exceptions pass through.
QDate dateOption(const Options &o, const QString &name)
{
    try {
        return Formats::parseShortDate(o.value(name));
    } catch (const ConvertError &) {
        return QDate();
    }
}

QString dateRangeProblem(const Options &o, bool *missing)
{
    if (missing)
        *missing = false;
    for (const QString &name : { QStringLiteral("--from"), QStringLiteral("--to") }) {
        if (!o.has(name)) {
            if (missing)
                *missing = true;
            return QStringLiteral("needs %1 MM/dd/yyyy").arg(name);
        }
        if (!dateOption(o, name).isValid())
            return QStringLiteral("%1 takes a date written MM/dd/yyyy, for example 06/30/2013").arg(name);
    }
    return QString();
}

// Swaps itself in and keeps the earlier prompts for the destructor to put back, so nested objects
// must end in reverse order.
HeldMessages::HeldMessages()
    : m_previous(Prompts::install(this))
{ }

HeldMessages::~HeldMessages()
{
    Prompts::install(m_previous);
}

void HeldMessages::information(const QString &text, const QString &)
{
    texts << text;
}

bool openAccount(TDataModule1 &dm)
{
    // Must exist before the account is opened, or messages from that step would not be held.
    HeldMessages held;
    const QString problem = Startup::openDefaultAccount(dm);
    QString failure;
    if (!problem.isEmpty())
        failure = problem;
    else if (!dm.hasAccount())
        failure = QStringLiteral("the account %1 could not be opened")
                      .arg(dm.accountFile(TDataModule1::ReadXMLDate(QStringLiteral("DefaultDatabase"))));
    if (!failure.isEmpty()) {
        // Appended to the reason, so a failure stays on one line: "reason: first message: second
        // message".
        for (const QString &text : std::as_const(held.texts))
            failure += QStringLiteral(": ") + text;
        err(failure);
        return false;
    }
    for (const QString &text : std::as_const(held.texts))
        err(text);
    return true;
}

} // namespace Cli
