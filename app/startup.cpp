#include "app/startup.h"

#include "core/errors.h"
#include "core/formats.h"
#include "store/datamodule.h"
#include "store/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace Startup {

void fixFormats()
{
    Formats::install();
}

QString openDefaultAccount(TDataModule1 &dm, TDataModule1::DamageCheckAt check)
{
    try {
        // What a killed run left in the work folder goes before anything is written there.
        TDataModule1::tidyFolder(SettingsFile::workDir());
        SettingsFile::createIfMissing();
        dm.DataModuleCreate(check);
    } catch (const QmError &e) {
        return e.message();
    }
    return QString();
}

void ensureRuntimeDir()
{
    // A second call stops here once the first has set the variable. The static folder object lives
    // until the program exits, so the path stays usable.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    // Removed again when the program ends.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/quillmoor-runtime-XXXXXX"));
    if (!dir.isValid())
        return;
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
}

} // namespace Startup
