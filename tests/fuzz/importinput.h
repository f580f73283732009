#pragma once

#include "exchange/checkimport.h"
#include "exchange/csvsplit.h"
#include "store/datamodule.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// One input of the import fuzzer, also replayed by the tests. Byte 0 chooses
// the delimiter, byte 1 the start line and which optional columns are
// mapped; the rest is the file. Returns what broke, or an empty text.
// The file is written to scratchFile and imported into dm's open account;
// stored is the number of drafts it stored, -1 when the file stopped it.
inline QString runImportInput(const QByteArray &input, TDataModule1 &dm, const QString &scratchFile, int *stored)
{
    if (stored)
        *stored = 0;
    if (input.size() < 2)
        return QString();
    const char delimiters[] = { ',', '|', '\t', '"', ';', ' ' };
    const auto control = static_cast<unsigned char>(input.at(1));
    const QChar delimiter = QLatin1Char(delimiters[static_cast<unsigned char>(input.at(0)) % sizeof delimiters]);
    const int startLine = 2 + (control >> 4) % 4;
    const QByteArray bytes = input.mid(2);

    // The splitter on lines in memory: every record uses at least one line
    // and never more than are left; fields are never null texts.
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    QStringList fields;
    for (int k = 0; k < lines.size();) {
        const int used = SplitStringCSV(lines, k, delimiter, fields);
        if (used < 1 || used > lines.size() - k)
            return QStringLiteral("record at line %1 used %2 lines").arg(k + 1).arg(used);
        for (const QString &f : std::as_const(fields)) {
            if (f.isNull())
                return QStringLiteral("a null field at line %1").arg(k + 1);
            IsDigit(f);
        }
        k += used;
    }

    // The whole import from a file, as the window and the command run it.
    {
        QFile f(scratchFile);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return QStringLiteral("cannot write %1").arg(scratchFile);
    }
    ImportMapping m;
    const char *const always[] = { "Amount", "PayerName", "BankRouteNo", "BankAccountNo", "BankName" };
    for (int i = 0; i < 5; ++i)
        m.setPosition(mappingBoxByColumn(QLatin1String(always[i])), i);
    if (control & 1)
        m.setPosition(mappingBoxByColumn(QStringLiteral("CheckNo")), 5);
    if (control & 2)
        m.setPosition(mappingBoxByColumn(QStringLiteral("CheckDate")), 6);
    if (control & 4)
        m.setPosition(mappingBoxByColumn(QStringLiteral("PayeeName")), 7);
    if (control & 8)
        m.setPosition(mappingBoxByColumn(QStringLiteral("Memo")), 2);
    try {
        const CheckImporter importer(m, delimiter, startLine);
        const ImportFindings tested = importer.test(scratchFile, dm.currentFile());
        const ImportFindings imported = importer.import(scratchFile, dm, [](const ImportFindings &) { return true; });
        if (tested.counts.good != imported.counts.good || tested.counts.failed != imported.counts.failed
            || tested.stopped() != imported.stopped())
            return QStringLiteral("the test counted %1/%2, the import %3/%4")
                .arg(tested.counts.good)
                .arg(tested.counts.failed)
                .arg(imported.counts.good)
                .arg(imported.counts.failed);
        if (imported.written == imported.stopped())
            return QStringLiteral("an import that %1 wrote %2")
                .arg(imported.stopped() ? QStringLiteral("stopped") : QStringLiteral("went through"))
                .arg(imported.written ? QStringLiteral("its rows") : QStringLiteral("nothing"));
        if (stored)
            *stored = imported.written ? imported.counts.good : -1;
    } catch (const DbError &) {
        throw;
    } catch (const QmError &) {
        // A file that cannot be read at all (a line longer than 1 MB): expected for damaged input.
        if (stored)
            *stored = -1;
    }
    return QString();
}
