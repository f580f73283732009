#include "app/application.h"
#include "app/cli.h"
#include "app/startup.h"
#include "app/widgetprompts.h"
#include "app/windows.h"
#include "core/errors.h"
#include "core/prompts.h"
#include "fonts/micrfont.h"
#include "register/mainfrm.h"
#include "render/preview/reportpreview.h"
#include "store/datamodule.h"
#include "store/settingsfile.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>

#include <csignal>
#include <cstdio>

namespace {
void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Quillmoor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLMOOR_VERSION));
}

int runCommand(int argc, char **argv, const Cli::Parsed &parsed)
{
    Startup::ensureRuntimeDir();
    if (Cli::needsGui(parsed.command)) {
        // Drawing needs fonts, not a screen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // The platform is chosen while this object is constructed, so the variable has to be set
        // before it.
        QGuiApplication app(argc, argv);
        nameApplication();
        Startup::fixFormats();
        try {
            registerMicrFont();
        } catch (const QmError &e) {
            std::fprintf(stderr, "quillmoor: %s\n", e.message().toUtf8().constData());
            return 1;
        }
        return Cli::run(parsed);
    }
    QCoreApplication app(argc, argv);
    nameApplication();
    Startup::fixFormats();
    return Cli::run(parsed);
}
} // namespace

int main(int argc, char **argv)
{
    // Under a file-size limit a write past it then fails with "File too
    // large" and is reported like any failed write, instead of the signal
    // ending the program with nothing said and temporaries left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const Cli::Parsed parsed = Cli::parse(arguments);
    if (!parsed.command.isEmpty() || parsed.help || parsed.version || !parsed.error.isEmpty())
        return runCommand(argc, argv, parsed);

    QuillmoorApplication app(argc, argv);
    nameApplication();
    // Ties the windows to the menu entry (its name and icon on Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral(QM_APP_ID));
    QIcon icon;
    for (const char *size : { "48", "128", "256" })
        icon.addFile(QStringLiteral(":/icons/quillmoor-%1.png").arg(QLatin1String(size)));
    QApplication::setWindowIcon(icon);
    Startup::fixFormats();
    WidgetPrompts prompts;
    Prompts::install(&prompts);
    PreviewPresenter preview;
    ReportPresenter::install(&preview);
    if (!parsed.workDir.isEmpty())
        SettingsFile::setWorkDirOverride(parsed.workDir);
    try {
        registerMicrFont();
    } catch (const QmError &e) {
        prompts.error(e.message());
    }

    TDataModule1 dm;
    // The damage check reads the whole file while the window is built; the
    // window takes its verdict before it handles any key or click.
    const QString problem = Startup::openDefaultAccount(dm, TDataModule1::DamageCheckAt::Background);
    if (!problem.isEmpty())
        prompts.error(problem);

    TmainFrm mainFrm(dm);
    wireWindows(mainFrm, dm);
    mainFrm.show();
    return app.exec();
}
