#pragma once

#include "core/errors.h"
#include "exchange/csvsplit.h"
#include "exchange/importmapping.h"
#include "store/importstore.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class TDataModule1;

struct ImportCounts
{
    int good = 0;
    int failed = 0;
};

// The texts shown after a test and after an import.
QString testResultText(const ImportCounts &counts);
QString importResultText(const ImportCounts &counts);

// What reading a file found besides the counts. Each list keeps its first
// Kept lines and counts them all.
class ImportFindings
{
public:
    enum List
    {
        Stops, // records that cannot be read: an import writes nothing while there are any
        Skipped, // rows left out, with the reason
        Warnings, // rows imported as they are, but worth a look
        Duplicates, // rows that match a draft already in the account
        ListCount
    };
    static constexpr int Kept = 50;

    ImportCounts counts;
    TextEncoding encoding = TextEncoding::Utf8;
    // Whether the import wrote the rows.
    bool written = false;

    void add(List list, const QString &line);
    const QStringList &lines(List list) const { return m_lines[list]; }
    int count(List list) const { return m_counts[list]; }
    bool stopped() const { return m_counts[Stops] > 0; }

private:
    QStringList m_lines[ListCount];
    int m_counts[ListCount] = {};
};

// The line that says how the file was read; empty for UTF-8.
QString encodingNote(TextEncoding encoding);
// Each list under its heading, cut after Kept lines with "and N more", as a
// window shows them below the result. Lines are broken with CR LF; empty when
// there is no list.
QString findingsText(const ImportFindings &findings);
// The result text with the encoding note and the lists, as the window shows it.
QString resultWithFindings(const QString &result, const ImportFindings &findings);
// The message of an import that wrote nothing because records stop it.
QString importStoppedText(const ImportFindings &findings);
// The question asked before rows that match drafts of the account are imported.
QString duplicatesQuestion(const ImportFindings &findings);

// The moment of an import in its stored forms: today's check date for rows
// without one, and the time of adding.
struct ImportClock
{
    QString today;
    QString added;
    static ImportClock at(const QDateTime &now);
};

// Turns the records of a delimited text file into drafts of the open account.
class CheckImporter
{
public:
    // captions: the fields of the file's first line, used to name columns in messages.
    CheckImporter(const ImportMapping &mapping, QChar delimiter, int startLine, const QStringList &captions = {});

    // Reads every record: counts the rows with a usable amount and lists the
    // records that would stop an import, the skipped rows, the warnings and,
    // when accountFile is given, the rows that match its drafts. Writes
    // nothing. Throws QmError when a required box is not mapped or the file
    // cannot be read (not a regular file, a line longer than 1 MB).
    ImportFindings test(const QString &path, const QString &accountFile = QString()) const;

    // Checks the file as test() does against the open account, then, when no
    // record stops it and allowDuplicates agrees (asked only when rows match
    // drafts of the account; none means no), reads it again and writes every
    // row in one transaction, taking CheckIDs and check numbers inside it.
    // Nothing is written otherwise; findings.written tells which. Throws
    // QmError as test() does, or for a failure of the database, which then
    // keeps nothing.
    ImportFindings import(const QString &path, TDataModule1 &dm,
        const std::function<bool(const ImportFindings &)> &allowDuplicates = {},
        const QDateTime &now = QDateTime::currentDateTime()) const;

    // Every line of the lists as it is found, once (the command line prints them all).
    void setListener(std::function<void(ImportFindings::List, const QString &)> listener)
    {
        m_listener = std::move(listener);
    }

    // Moments of an import that another writer may meet.
    enum class Step
    {
        Checked, // the file is checked, the write has not begun
        RowWritten // a row is written, inside the write transaction
    };
    void setStepHook(std::function<void(Step)> hook) { m_stepHook = std::move(hook); }

private:
    struct Scan;
    void requireMappings() const;
    void scan(const QString &path, Scan &s) const;
    QString missingField(int lineNumber, int box) const;
    QString columnText(int box) const;

    ImportMapping m_mapping;
    QChar m_delimiter;
    int m_startLine;
    QStringList m_captions;
    // The file column of each draft column; -1 when not mapped.
    int m_columnPosition[DraftColumn::Count];
    std::function<void(ImportFindings::List, const QString &)> m_listener;
    std::function<void(Step)> m_stepHook;
};
