/*
 * Reads the records of a delimited text file through one routine, scan, which either only judges
 * them or also hands each finished draft to a callback. A test runs it once; an import runs it to
 * check, then again to write, and commits only when the counts and the largest check number of
 * both passes agree. What differs between the passes travels in the Scan struct. The lines about
 * single records gather in ImportFindings, which the text functions turn into messages. The
 * required columns must be mapped before scan runs, because it indexes the fields by their
 * positions.
 */
#include "exchange/checkimport.h"

#include "core/formats.h"
#include "exchange/csvsplit.h"
#include "exchange/formulaguard.h"
#include "render/micrtext.h"
#include "store/database.h"
#include "store/datamodule.h"

#include <QCryptographicHash>
#include <QSet>

#include <algorithm>
#include <cstring>

#include <optional>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
// How much of a cell a message quotes.
constexpr int kQuotedChars = 60;

QString resultText(const char *heading, const ImportCounts &c)
{
    return QLatin1String(heading) + kCrLf + QStringLiteral(" Successful row count:") + QString::number(c.good) + kCrLf
        + QStringLiteral(" Failed row count:") + QString::number(c.failed) + kCrLf
        + QStringLiteral(" Toatal Rows Proccessed:") + QString::number(c.good + c.failed);
}

QString quoted(const QString &cell)
{
    return QLatin1Char('"') + Formats::printable(cell, kQuotedChars) + QLatin1Char('"');
}

// A run of ASCII digits as a number; -1 when the text is not one of minDigits to maxDigits digits.
int digits(QStringView t, int minDigits, int maxDigits)
{
    if (t.size() < minDigits || t.size() > maxDigits)
        return -1;
    int v = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

// "YYYYMMDD", as Formats::storedCheckDate writes it, without a locale.
QString storedDate(int y, int m, int d)
{
    // The figures are cut out by division, so 2024, 3 and 7 become 20240307. The array has no
    // closing zero byte, so the length 8 must be passed with it. A year above 9999 would lose its
    // leading figure.
    const char text[] = { char('0' + y / 1000 % 10), char('0' + y / 100 % 10), char('0' + y / 10 % 10),
        char('0' + y % 10), char('0' + m / 10), char('0' + m % 10), char('0' + d / 10), char('0' + d % 10) };
    return QString::fromLatin1(text, 8);
}

// A date written MM/dd/yyyy in its stored form; month and day may have one
// digit, as spreadsheets often write them. Empty when it is not a date. Read
// by hand: the import reads one per row.
QString storedShortDate(const QString &text)
{
    // For "1/5/2024" a is 1 and b is 3, which leaves 1, 5 and 2024 and gives 20240105. A third
    // slash or a blank inside the text ends up in one of the three parts, where digits refuses it.
    // "2/30/2024" gets past digits and is refused by QDate::isValid.
    const QStringView t = QStringView(text).trimmed();
    const qsizetype a = t.indexOf(QLatin1Char('/'));
    const qsizetype b = a < 0 ? -1 : t.indexOf(QLatin1Char('/'), a + 1);
    if (b < 0)
        return QString();
    const int m = digits(t.left(a), 1, 2);
    const int d = digits(t.mid(a + 1, b - a - 1), 1, 2);
    const int y = digits(t.mid(b + 1), 4, 4);
    if (m < 0 || d < 0 || y < 0 || !QDate::isValid(y, m, d))
        return QString();
    return storedDate(y, m, d);
}

// Cents as the editor writes an amount: "1234.56".
QString centsText(qint64 cents)
{
    // 123456 gives "1234.56", and 5 gives "0.05" because the remainder is padded. The amount must
    // not be negative: the remainder would carry the minus sign as well.
    return QString::number(cents / 100) + QLatin1Char('.')
        + QString::number(cents % 100).rightJustified(2, QLatin1Char('0'));
}

// The draft columns a box fills directly with its field's text.
const DraftColumn::Id kTextColumns[] = { DraftColumn::PayerName, DraftColumn::BankRouteNo, DraftColumn::BankAccountNo,
    DraftColumn::TransitCode, DraftColumn::PayerAddr1, DraftColumn::PayerAddr2, DraftColumn::PayerAddr3,
    DraftColumn::Note1, DraftColumn::Note2, DraftColumn::Memo, DraftColumn::BankName, DraftColumn::BankInfo1,
    DraftColumn::BankInfo2, DraftColumn::BankInfo3 };

// The drafts of an account by what makes a row of a file the same draft:
// check number, amount, payee and date, or, for a row whose number comes from
// the counter, amount, payee and date.
// Only a 64-bit digest of each key is kept, so that a large account costs
// little memory; two keys share one with a chance of about one in 10^19.
class DraftIndex
{
public:
    explicit DraftIndex(const QString &accountFile)
    {
        ImportStore::scanDraftKeys(accountFile, [this](const Cursor &c) {
            bool ok = false;
            const double amount = c.number(1, &ok);
            if (!ok)
                return;
            // Here the amount becomes text through Formats::amount, in contains through centsText.
            // Both must write the same amount alike, or no row would ever match. The character
            // 0x1F keeps neighbouring parts apart: without it "ab" and "c" would make the same key
            // as "a" and "bc".
            const QString rest = Formats::amount(amount) + QChar(0x1F) + c.text(2) + QChar(0x1F) + c.text(3);
            // Drafts with a number go in here too, so a row that leaves its number to the counter
            // can match a numbered draft. For the same reason isEmpty needs to ask only this set.
            m_withoutNumber.insert(digest(rest));
            const QString number = c.text(0).trimmed();
            if (!number.isEmpty())
                m_withNumber.insert(digest(number + QChar(0x1F) + rest));
        });
    }
    bool contains(const DraftValues &v) const
    {
        // The draft holds its amount as cents divided by 100, which a double often cannot hold
        // exactly: 29 cents become 0.29, and 0.29 * 100 comes out just under 29. Rounding restores
        // 29, where cutting off would give 28.
        const QString rest = centsText(qRound64(v[DraftColumn::Amount].real() * 100)) + QChar(0x1F)
            + v[DraftColumn::PayableTo].text() + QChar(0x1F) + v[DraftColumn::CheckDate].text();
        // An Integer means that the file brought the number. For a row that takes its number from
        // the counter, scan leaves this value cleared, and amount, payee and date decide alone.
        if (v[DraftColumn::CheckNo].kind() == DraftValue::Kind::Integer)
            return m_withNumber.contains(
                digest(QString::number(v[DraftColumn::CheckNo].integer()) + QChar(0x1F) + rest));
        return m_withoutNumber.contains(digest(rest));
    }
    bool isEmpty() const { return m_withoutNumber.isEmpty(); }

private:
    static quint64 digest(const QString &key)
    {
        // The hash runs over the UTF-16 units as they lie in memory, and its first eight bytes are
        // taken in the byte order of the machine. Digests can therefore be compared with each
        // other while the program runs, but are no form to store.
        const QByteArray sum = QCryptographicHash::hash(
            QByteArrayView(reinterpret_cast<const char *>(key.constData()), key.size() * qsizetype(sizeof(QChar))),
            QCryptographicHash::Sha1);
        quint64 first = 0;
        std::memcpy(&first, sum.constData(), sizeof first);
        return first;
    }

    QSet<quint64> m_withNumber;
    QSet<quint64> m_withoutNumber;
};

// The characters of a text the MICR line cannot print, each once.
QStringList unprintable(const QString &text)
{
    QStringList bad;
    // Most account numbers are plain digits: no list is built for them.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return Micr::printable(c.unicode()); }))
        return bad;
    for (const char32_t c : text.toUcs4()) {
        const QString shown = QLatin1Char('"') + QString::fromUcs4(&c, 1) + QLatin1Char('"');
        if (!Micr::printable(c) && !bad.contains(shown))
            bad << shown;
    }
    return bad;
}
} // namespace

QString testResultText(const ImportCounts &counts)
{
    return resultText("Test to Import To Datebase Completed With the following results:", counts);
}

QString importResultText(const ImportCounts &counts)
{
    return resultText("Import To Datebase Completed With the following results:", counts);
}

void ImportFindings::add(List list, const QString &line)
{
    // The count goes up even when the line is dropped. The 50th line meets a count of 49 and is
    // kept; the 51st meets 50 and is only counted. The "and N more" of the messages is the
    // difference between the count and the kept lines.
    if (m_counts[list]++ < Kept)
        m_lines[list] << line;
}

QString encodingNote(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        break;
    case TextEncoding::Utf16:
        return QStringLiteral("The file was read as UTF-16 (it begins with a byte order mark).");
    case TextEncoding::Windows1252:
        return QStringLiteral("The file was read as Windows-1252 (it is not valid UTF-8).");
    }
    return QString();
}

QString findingsText(const ImportFindings &f)
{
    // The values of ImportFindings::List index this array, so the headings must stay in the order
    // of the enum.
    static const char *const headings[ImportFindings::ListCount] = {
        "Records that cannot be read (nothing is imported while there are any):",
        "Skipped rows:",
        "Rows to look at (they are imported as they are):",
        "Rows that match a draft already in the account:",
    };
    QStringList parts;
    for (int list = 0; list < ImportFindings::ListCount; ++list) {
        const auto l = ImportFindings::List(list);
        if (f.count(l) == 0)
            continue;
        QStringList section { QLatin1String(headings[list]) };
        section << f.lines(l);
        if (f.count(l) > f.lines(l).size())
            section << QStringLiteral("and %1 more").arg(f.count(l) - f.lines(l).size());
        parts << section.join(kCrLf);
    }
    return parts.join(kCrLf + kCrLf);
}

QString resultWithFindings(const QString &result, const ImportFindings &f)
{
    QString text = result;
    const QString note = encodingNote(f.encoding);
    if (!note.isEmpty())
        text += kCrLf + note;
    const QString lists = findingsText(f);
    if (!lists.isEmpty())
        text += kCrLf + kCrLf + lists;
    return text;
}

QString importStoppedText(const ImportFindings &f)
{
    const int n = f.count(ImportFindings::Stops);
    return QStringLiteral("Nothing was imported: %1 %2 of the file cannot be read. Mend the file and import it again.")
               .arg(n)
               .arg(n == 1 ? QStringLiteral("record") : QStringLiteral("records"))
        + kCrLf + kCrLf + findingsText(f);
}

QString duplicatesQuestion(const ImportFindings &f)
{
    const int n = f.count(ImportFindings::Duplicates);
    QStringList lines { QStringLiteral("%1 %2 of the file match %3 already in the account (same check number, amount, "
                                       "payee and date). Import them as well? Yes imports every row of the file, "
                                       "No imports nothing.")
                            .arg(n)
                            .arg(n == 1 ? QStringLiteral("row") : QStringLiteral("rows"))
                            .arg(n == 1 ? QStringLiteral("a draft") : QStringLiteral("drafts")),
        QString() };
    lines << f.lines(ImportFindings::Duplicates);
    if (n > f.lines(ImportFindings::Duplicates).size())
        lines << QStringLiteral("and %1 more").arg(n - f.lines(ImportFindings::Duplicates).size());
    return lines.join(kCrLf);
}

ImportClock ImportClock::at(const QDateTime &now)
{
    // Both texts come from one moment, and import hands the same clock to its second pass, so a
    // run across midnight does not give its rows two different dates.
    const QDate today = now.date();
    return ImportClock { storedDate(today.year(), today.month(), today.day()), Formats::storedAddDate(now) };
}

// One reading of the file.
struct CheckImporter::Scan
{
    ImportFindings findings;
    AccountSettings defaults;
    ImportClock clock;
    // The largest check number the file brings that the counter can follow.
    std::optional<qint64> largestNumber;
    // The account's drafts, for rows read before; none on the writing pass.
    const DraftIndex *existing = nullptr;
    // Whether the lists go to the listener (once, on the checking pass).
    bool telling = true;
    // Takes each draft on the writing pass.
    std::function<void(DraftValues &, bool needsNumber)> row;
};

CheckImporter::CheckImporter(const ImportMapping &mapping, QChar delimiter, int startLine, const QStringList &captions)
    : m_mapping(mapping)
    , m_delimiter(delimiter)
    , m_startLine(startLine)
    , m_captions(captions)
{
    // All columns start as not mapped, because the loop below reaches only those that have a box,
    // and passes over a box whose column name DraftColumn::find does not know.
    for (int &p : m_columnPosition)
        p = -1;
    const QList<MappingBox> &boxes = mappingBoxes();
    for (int box = 0; box < boxes.size(); ++box) {
        const int id = DraftColumn::find(QLatin1String(boxes.at(box).column));
        if (id >= 0)
            m_columnPosition[id] = mapping.position(box);
    }
}

QString CheckImporter::columnText(int box) const
{
    // Positions count from 0, the message from 1. QList::value gives an empty text for a position
    // beyond the captions, so such a column is named by its number alone instead of failing.
    const int p = m_mapping.position(box);
    const QString caption = m_captions.value(p);
    if (caption.isEmpty())
        return QStringLiteral("file column %1").arg(p + 1);
    return QStringLiteral("file column %1, \"%2\"").arg(p + 1).arg(caption);
}

QString CheckImporter::missingField(int lineNumber, int box) const
{
    // The last two texts go in through a single arg call, which fills both places at once. With
    // two calls, a "%3" in the first text would be taken for a place to fill.
    return QStringLiteral("Line %1 has no field for %2 (%3).")
        .arg(lineNumber)
        .arg(QLatin1String(mappingBoxes().at(box).column), columnText(box));
}

void CheckImporter::requireMappings() const
{
    const QString missing = m_mapping.missingRequired();
    if (!missing.isEmpty())
        throw QmError(missing);
}

void CheckImporter::scan(const QString &path, Scan &s) const
{
    FileLineSource source(path);
    ImportFindings &f = s.findings;
    f.encoding = source.encoding();
    // Lines are recorded on both passes, since import also looks at the stops of the second one.
    // Only the listener depends on telling, so that it does not hear a line twice.
    const auto list = [&](ImportFindings::List l, const QString &line) {
        f.add(l, line);
        if (s.telling && m_listener)
            m_listener(l, line);
    };
    CsvRecordReader reader(source, m_delimiter);
    if (!reader.skipLines(m_startLine - 1))
        return;

    const int amountBox = mappingBoxByColumn(QStringLiteral("Amount"));
    const int boxCount = int(mappingBoxes().size());
    auto mapped = [&](DraftColumn::Id id) { return m_columnPosition[id] >= 0; };
    // What a row that is imported as it is may print wrongly.
    const auto warn = [&](int line, const QString &route, const QString &account, qsizetype fieldCount) {
        // A delimiter inside an unquoted text ("Smith, Jones") shifts every
        // column after it.
        if (!m_captions.isEmpty() && fieldCount > m_captions.size()) {
            list(ImportFindings::Warnings,
                QStringLiteral("line %1 has %2 fields where the first line has %3: the columns after an unquoted "
                               "delimiter are shifted")
                    .arg(line)
                    .arg(fieldCount)
                    .arg(m_captions.size()));
        }
        // A row gets at most one warning about its routing number. The field count and the account
        // number are tested separately, so one row can add up to three lines here and still count
        // as good.
        switch (Micr::checkRouting(route)) {
        case Micr::Routing::Empty:
        case Micr::Routing::NotNineDigits:
            list(ImportFindings::Warnings,
                QStringLiteral("line %1: routing number %2 does not have nine digits").arg(line).arg(quoted(route)));
            break;
        case Micr::Routing::UnknownPrefix:
            list(ImportFindings::Warnings,
                QStringLiteral("line %1: routing number %2 starts with %3, which no bank uses")
                    .arg(line)
                    .arg(quoted(route), route.left(2)));
            break;
        case Micr::Routing::BadCheckDigit:
            list(ImportFindings::Warnings,
                QStringLiteral("line %1: routing number %2 fails its check digit").arg(line).arg(quoted(route)));
            break;
        case Micr::Routing::Valid:
            break;
        }
        const QStringList bad = unprintable(account);
        if (!bad.isEmpty()) {
            list(ImportFindings::Warnings,
                QStringLiteral("line %1: account number %2 holds %3, which the MICR line cannot print")
                    .arg(line)
                    .arg(quoted(account), bad.join(QStringLiteral(", "))));
        }
    };
    CsvRecord record;
    DraftValues values;
    while (reader.next(record)) {
        const int line = record.line;
        const QStringList &fields = record.fields;
        const auto stop = [&](const QString &why) {
            ++f.counts.failed;
            list(ImportFindings::Stops, why);
        };
        // The cell as the file means it: without the apostrophe the export
        // puts before a text that spreadsheets would run as a formula.
        auto cell = [&](DraftColumn::Id id) { return FormulaGuard::removed(fields.at(m_columnPosition[id])); };

        if (record.unclosed) {
            stop(QStringLiteral("Line %1: a quoted field is not closed before the end of the file.").arg(line));
            continue;
        }
        // The amount is judged before the other fields, so a row whose amount cannot be used is
        // skipped even if it is also too short for another box; in the other order it would stop
        // the whole import. The position is compared first because QList::at must not be given an
        // index past the end.
        if (m_columnPosition[DraftColumn::Amount] >= fields.size()) {
            stop(missingField(line, amountBox));
            continue;
        }
        const QString amountCell = cell(DraftColumn::Amount);
        const AmountReading amount = readAmount(amountCell);
        if (!amount.usable()) {
            ++f.counts.failed;
            list(ImportFindings::Skipped,
                QStringLiteral("line %1: amount %2 %3").arg(line).arg(quoted(amountCell), amount.problem));
            continue;
        }
        // Finds the first box whose file column lies beyond this record: position 6 needs at least
        // seven fields. A box at -1 is not mapped and never counts as missing. After this test,
        // cell can be called for every mapped column.
        int missing = -1;
        for (int box = 0; box < boxCount && missing < 0; ++box) {
            if (m_mapping.position(box) >= fields.size())
                missing = box;
        }
        if (missing >= 0) {
            stop(missingField(line, missing));
            continue;
        }

        // The checking pass builds the draft only to compare it with the account's.
        const bool build = s.row || (s.existing && !s.existing->isEmpty());
        // The same values serve all records. Without the clearing, a row that needs a number would
        // still hold the check number of an earlier row, and the search for duplicates would take
        // it for its own.
        for (DraftValue &v : values)
            v.clear();
        values[DraftColumn::Amount] = double(amount.cents) / 100.0;
        for (const DraftColumn::Id id : kTextColumns) {
            if (build && mapped(id))
                values[id] = cell(id);
        }
        // Blanks around the MICR numbers would print as gaps in the MICR line.
        const QString route = cell(DraftColumn::BankRouteNo).trimmed();
        const QString account = cell(DraftColumn::BankAccountNo).trimmed();
        // These replace the untrimmed texts that the loop over kTextColumns may have set, so they
        // must come after it. Both numbers are read even when no draft is built, because the
        // warnings need them.
        values[DraftColumn::BankRouteNo] = route;
        values[DraftColumn::BankAccountNo] = account;

        // An empty cell, like a column that is not mapped, takes the next number.
        bool needsNumber = true;
        if (mapped(DraftColumn::CheckNo)) {
            const QString text = cell(DraftColumn::CheckNo).trimmed();
            if (!text.isEmpty()) {
                bool ok = false;
                // "0012" becomes 12, so the draft does not keep leading zeros. "12.0" and "12a"
                // are refused, and so is a number too large for 64 bits.
                const qint64 n = text.toLongLong(&ok);
                if (!ok) {
                    stop(QStringLiteral("Line %1: %2 is not a check number (a whole number).")
                             .arg(line)
                             .arg(quoted(cell(DraftColumn::CheckNo))));
                    continue;
                }
                values[DraftColumn::CheckNo] = n;
                needsNumber = false;
                // Only a number within the limit may raise largestNumber, which import passes on
                // to the writer. A larger one still goes into its draft, and the row is imported
                // with a warning.
                if (n <= DraftWriter::CounterLimit) {
                    if (!s.largestNumber || n > *s.largestNumber)
                        s.largestNumber = n;
                } else {
                    list(ImportFindings::Warnings,
                        QStringLiteral("line %1: check number %2 is larger than the account's check counter can "
                                       "hold (%3); later check numbers may repeat it")
                            .arg(line)
                            .arg(n)
                            .arg(DraftWriter::CounterLimit));
                }
            }
        }

        if (mapped(DraftColumn::CheckDate)) {
            const QString text = cell(DraftColumn::CheckDate);
            const QString stored = storedShortDate(text);
            // An empty cell in a mapped date column lands here too and stops the import, unlike an
            // empty check number, which takes the next one. Today's date is used only when the
            // column is not mapped at all.
            if (stored.isEmpty()) {
                stop(QStringLiteral("Line %1: %2 is not a check date (%3).")
                         .arg(line)
                         .arg(quoted(text), Formats::ShortDateFormat));
                continue;
            }
            values[DraftColumn::CheckDate] = stored;
        } else {
            values[DraftColumn::CheckDate] = s.clock.today;
        }
        // Reached only when no test above has ended the record, so each record read is counted
        // once, either here or as failed.
        ++f.counts.good;
        if (!build) {
            if (s.telling)
                warn(line, route, account, fields.size());
            continue;
        }
        values[DraftColumn::AddDate] = s.clock.added;
        values[DraftColumn::ExField2] = QStringLiteral("0");
        // The default stands in for a column that is not mapped, not for an empty cell: a mapped
        // cell without text leaves the value empty.
        auto orDefault
            = [&](DraftColumn::Id id, const QString &fallback) { values[id] = mapped(id) ? cell(id) : fallback; };
        orDefault(DraftColumn::PayableTo, s.defaults.payableTo);
        orDefault(DraftColumn::PayeeName, s.defaults.payeeName);
        orDefault(DraftColumn::PayeeAddress1, s.defaults.payeeAddr1);
        orDefault(DraftColumn::PayeeAddress2, s.defaults.payeeAddr2);
        orDefault(DraftColumn::PayeeAddress3, s.defaults.payeeAddr3);
        values[DraftColumn::BankAccountNoPre] = s.defaults.bankAccountNoPre;
        values[DraftColumn::BankAccountNoPost] = s.defaults.bankAccountNoPost;
        values[DraftColumn::Checked] = QStringLiteral("0");
        if (s.telling) {
            warn(line, route, account, fields.size());
            // This must come after the defaults are filled in, because the payee compared is the
            // one that would be stored. A match is only listed; the row stays good, and import
            // asks one question about all matches together.
            if (s.existing && !s.existing->isEmpty() && s.existing->contains(values)) {
                const qint64 cents = qRound64(values[DraftColumn::Amount].real() * 100);
                const QString what = QStringLiteral("%1 to %2 dated %3")
                                         .arg(centsText(cents), quoted(values[DraftColumn::PayableTo].text()),
                                             Formats::showStoredDate(values[DraftColumn::CheckDate].text()));
                list(ImportFindings::Duplicates,
                    needsNumber ? QStringLiteral("line %1: %2").arg(line).arg(what)
                                : QStringLiteral("line %1: check %2, %3")
                                      .arg(line)
                                      .arg(values[DraftColumn::CheckNo].integer())
                                      .arg(what));
            }
        }
        if (s.row)
            s.row(values, needsNumber);
    }
}

ImportFindings CheckImporter::test(const QString &path, const QString &accountFile) const
{
    requireMappings();
    Scan s;
    s.clock = ImportClock::at(QDateTime::currentDateTime());
    // Declared outside the block because s.existing points into it until scan has returned.
    // Without an account file the pointer stays null, and scan builds no drafts.
    std::optional<DraftIndex> index;
    if (!accountFile.isEmpty()) {
        s.defaults = readAccountSettings(accountFile).value_or(AccountSettings());
        index.emplace(accountFile);
        s.existing = &*index;
    }
    scan(path, s);
    return s.findings;
}

ImportFindings CheckImporter::import(const QString &path, TDataModule1 &dm,
    const std::function<bool(const ImportFindings &)> &allowDuplicates, const QDateTime &now) const
{
    requireMappings();
    if (!dm.hasAccount())
        throw DbError(QStringLiteral("No account is open."));
    Scan check;
    check.clock = ImportClock::at(now);
    check.defaults = readAccountSettings(dm.currentFile()).value_or(AccountSettings());
    const DraftIndex index(dm.currentFile());
    check.existing = &index;
    scan(path, check);
    // Stops come before duplicates: while a record cannot be read, the question about matching
    // drafts is not asked. Both early returns leave written at false.
    if (check.findings.stopped())
        return check.findings;
    if (check.findings.count(ImportFindings::Duplicates) > 0 && !(allowDuplicates && allowDuplicates(check.findings)))
        return check.findings;
    if (m_stepHook)
        m_stepHook(Step::Checked);

    // The writer gets the largest number of the whole file before the first row, because a row
    // that brings its number may follow one that takes its number from the counter. Only the
    // checking pass can supply it; the second pass knows its own largest number only at its end.
    DraftWriter writer(dm, check.largestNumber);
    Scan write;
    write.clock = check.clock;
    write.defaults = writer.defaults();
    // The warnings were given by the check and the duplicates settled by the answer, so this pass
    // stays silent, and existing stays null. The drafts are built all the same because row is set.
    write.telling = false;
    write.row = [&](DraftValues &values, bool needsNumber) {
        if (needsNumber)
            values[DraftColumn::CheckNo] = writer.takeReservedCheckNo();
        writer.insert(values);
        if (m_stepHook)
            m_stepHook(Step::RowWritten);
    };
    scan(path, write);
    // The file read twice must be the same file: its numbers decided the counter.
    const ImportFindings &w = write.findings;
    // Throwing here leaves commit uncalled, so none of the rows inserted above are kept. The
    // comparison has to wait for the end of the pass, when its counts are complete.
    if (w.counts.good != check.findings.counts.good || w.counts.failed != check.findings.counts.failed || w.stopped()
        || write.largestNumber != check.largestNumber) {
        throw QmError(QStringLiteral("%1 changed while it was imported; nothing was imported.").arg(path));
    }
    writer.commit();
    // The findings of the check are returned because the second pass gathers neither the
    // duplicates nor all of the warnings.
    check.findings.written = true;
    return check.findings;
}
