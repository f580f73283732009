#pragma once

#include "core/errors.h"
#include "exchange/importmapping.h"
#include "store/importstore.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class LineSource;
class TDataModule1;

struct ImportCounts
{
    int good = 0;
    int failed = 0;
};

// The texts shown after a test and after an import.
QString testResultText(const ImportCounts &counts);
QString importResultText(const ImportCounts &counts);

// A record the import cannot use (a missing field, a check number or date
// that cannot be read). The message names its line; rows before it are stored.
class ImportStop : public QmError
{
public:
    using QmError::QmError;
};

// The moment of an import in its stored forms: today's check date for rows
// without one, and the time of adding.
struct ImportClock
{
    QString today;
    QString added;
    static ImportClock at(const QDateTime &now);
};

// Turns the records of a delimited text into drafts of the open account.
class CheckImporter
{
public:
    // captions: the fields of the file's first line, used to name columns in messages.
    CheckImporter(const ImportMapping &mapping, QChar delimiter, int startLine, const QStringList &captions = {});

    // Counts the records whose amount is usable. Throws ImportStop or QmError.
    ImportCounts test(LineSource &source) const;
    // Stores one draft per record with a usable amount. Throws ImportStop,
    // after storing the drafts before the record it names, or QmError.
    ImportCounts import(
        LineSource &source, TDataModule1 &dm, const QDateTime &now = QDateTime::currentDateTime()) const;

    // What a record is to the import.
    enum class Verdict
    {
        Unusable, // the amount fails the amount test: counted as failed
        Draft, // values hold the draft
        DraftNeedsCheckNo // values hold the draft; its check number comes from the counter
    };
    // Reads one record (its fields and the number of its first line) into
    // values; throws ImportStop when it cannot supply a mapped column.
    Verdict readRecord(const QStringList &fields, int lineNumber, const AccountSettings &defaults,
        const ImportClock &clock, DraftValues &values) const;

private:
    // Whether the amount is usable; throws ImportStop when the record lacks
    // the amount or, with a usable amount, any other mapped field.
    bool usable(const QStringList &fields, int lineNumber) const;
    void requireField(const QStringList &fields, int lineNumber, int box) const;
    QString columnText(int box) const;

    ImportMapping m_mapping;
    QChar m_delimiter;
    int m_startLine;
    QStringList m_captions;
    int m_amountBox;
    // The file column of each draft column; -1 when not mapped.
    int m_columnPosition[DraftColumn::Count];
};
