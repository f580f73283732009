// libFuzzer target: the record splitter and the import of records, from the
// raw bytes of a file to drafts stored in an account. Built only with clang
// (tools/run-fuzz.sh builds and runs it).
//
// Input: byte 0 chooses the delimiter, byte 1 the start line and which
// columns are mapped; the rest is the file.

#include "core/errors.h"
#include "core/formats.h"
#include "exchange/checkimport.h"
#include "exchange/csvsplit.h"
#include "store/database.h"
#include "store/datamodule.h"
#include "store/settingsfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {
QTemporaryDir *g_dir = nullptr;
TDataModule1 *g_dm = nullptr;
QString g_file;
int g_runs = 0;

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

ImportMapping mappingFor(uint8_t choice)
{
    ImportMapping m;
    const char *const always[] = { "Amount", "PayerName", "BankRouteNo", "BankAccountNo", "BankName" };
    for (int i = 0; i < 5; ++i)
        m.setPosition(mappingBoxByColumn(QLatin1String(always[i])), i);
    if (choice & 1)
        m.setPosition(mappingBoxByColumn(QStringLiteral("CheckNo")), 5);
    if (choice & 2)
        m.setPosition(mappingBoxByColumn(QStringLiteral("CheckDate")), 6);
    if (choice & 4)
        m.setPosition(mappingBoxByColumn(QStringLiteral("PayeeName")), 7);
    if (choice & 8)
        m.setPosition(mappingBoxByColumn(QStringLiteral("Memo")), 2);
    return m;
}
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
    if (size < 2)
        return 0;
    const char delimiters[] = { ',', '|', '\t', '"', ';', ' ' };
    const QChar delimiter = QLatin1Char(delimiters[data[0] % sizeof delimiters]);
    const int startLine = 2 + (data[1] >> 4) % 4;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 2, int(size) - 2);

    // The splitter on lines in memory: every record uses at least one line
    // and never more than are left; fields are never null texts.
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    QStringList fields;
    for (int k = 0; k < lines.size();) {
        const int used = SplitStringCSV(lines, k, delimiter, fields);
        check(used >= 1 && used <= lines.size() - k, "lines used");
        for (const QString &f : std::as_const(fields)) {
            check(!f.isNull(), "null field");
            IsDigit(f);
        }
        k += used;
    }

    // The whole import from a file, as the window and the command run it.
    {
        QFile f(g_file);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return 0;
    }
    const ImportMapping mapping = mappingFor(data[1]);
    try {
        FileLineSource testSource(g_file);
        const ImportCounts tested = CheckImporter(mapping, delimiter, startLine).test(testSource);
        FileLineSource source(g_file);
        const ImportCounts imported = CheckImporter(mapping, delimiter, startLine).import(source, *g_dm);
        check(tested.good == imported.good && tested.failed == imported.failed, "test and import disagree");
    } catch (const ImportStop &) {
        // A record that names its line: expected for damaged input.
    }
    if (++g_runs % 500 == 0) {
        Database db(g_dm->currentFile());
        db.exec(QStringLiteral("delete from T104"));
    }
    return 0;
}
