/*
 * Keeps the one current Prompts instance and supplies the console fallback. get() hands out
 * whatever install() put in place, or g_console. The console versions print messages and questions
 * through writeLine(), while the choosers, openUrl() and choosePrint() decline silently.
 */
#include "core/prompts.h"

#include "core/formats.h"

#include <cstdio>

namespace {
ConsolePrompts g_console;
Prompts *g_current = nullptr;
} // namespace

Prompts::~Prompts() = default;

Prompts &Prompts::get()
{
    return g_current ? *g_current : g_console;
}

Prompts *Prompts::install(Prompts *p)
{
    Prompts *previous = g_current ? g_current : &g_console;
    // The console is stored as null, so the pointer returned by one install() can be passed to the
    // next to restore the earlier state. An installed object must outlive its time as the current
    // one.
    g_current = (p == &g_console) ? nullptr : p;
    return previous;
}

void ConsolePrompts::writeLine(const QString &text)
{
    const QByteArray bytes = (QStringLiteral("quillmoor: ") + Formats::printable(text)).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void ConsolePrompts::information(const QString &text, const QString &)
{
    writeLine(text);
}

void ConsolePrompts::error(const QString &text)
{
    writeLine(QStringLiteral("error: ") + text);
}

bool ConsolePrompts::confirm(const QString &, const QString &text)
{
    writeLine(text);
    return false;
}

QString ConsolePrompts::openFileName(const QString &, const QString &, const QString &)
{
    return QString();
}

QString ConsolePrompts::saveFileName(const QString &, const QString &, const QString &)
{
    return QString();
}

QString ConsolePrompts::folderName(const QString &, const QString &)
{
    return QString();
}

bool ConsolePrompts::askText(const QString &, const QString &label, QString &)
{
    // The proposal in the third argument is left unchanged.
    writeLine(label);
    return false;
}

bool ConsolePrompts::openUrl(const QUrl &)
{
    // No browser here; the caller tells the address.
    return false;
}

bool ConsolePrompts::choosePrint(const QString &, int, PrintChoice &)
{
    return false;
}
