// libFuzzer target: the record splitter and the import of records, from the
// raw bytes of a file to drafts stored in an account. Built only with clang;
// tools/run-fuzz.sh builds and runs it. The input format is importinput.h's.

#include "importinput.h"

#include "core/formats.h"
#include "store/database.h"
#include "store/settingsfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
QTemporaryDir *g_dir = nullptr;
TDataModule1 *g_dm = nullptr;
QString g_file;
int g_runs = 0;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    Formats::install();
    // On a memory file system when there is one: the import commits to the file.
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    g_dir = new QTemporaryDir(base + QStringLiteral("/qm-fuzz-XXXXXX"));
    SettingsFile::setWorkDirOverride(g_dir->path());
    SettingsFile::createIfMissing();
    g_dm = new TDataModule1;
    g_dm->DataModuleCreate();
    g_file = g_dir->filePath(QStringLiteral("input.csv"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    const QString broken = runImportInput(input, *g_dm, g_file, nullptr);
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "broken: %s\n", broken.toUtf8().constData());
        std::abort();
    }
    if (++g_runs % 500 == 0) {
        Database db(g_dm->currentFile());
        db.exec(QStringLiteral("delete from T104"));
    }
    return 0;
}
