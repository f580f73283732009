/*
 * Turns the records of a delimited text into drafts, or only counts how many would qualify. The
 * constructor resolves mapping boxes to draft columns once; test and import then skip to the start
 * line, pull records from a CsvRecordReader and judge them through usable, which import reaches by
 * way of readRecord. A bad amount only adds to the failed count, while a missing mapped field or
 * an unreadable check number or date throws ImportStop and ends the run. import hands its values
 * to a DraftWriter, which it commits at the end and also before rethrowing a record's ImportStop
 * or DbError.
 */
#include "exchange/checkimport.h"

#include "core/formats.h"
#include "exchange/csvsplit.h"
#include "store/datamodule.h"

namespace {
QString resultText(const char *heading, const ImportCounts &c)
{
    const QString crlf = QStringLiteral("\r\n");
    return QLatin1String(heading) + crlf + QStringLiteral(" Successful row count:") + QString::number(c.good) + crlf
        + QStringLiteral(" Failed row count:") + QString::number(c.failed) + crlf
        + QStringLiteral(" Toatal Rows Proccessed:") + QString::number(c.good + c.failed);
}

// A run of ASCII digits as a number; -1 when the text is not one of minDigits to maxDigits digits.
int digits(QStringView t, int minDigits, int maxDigits)
{
    // The callers ask for one to four digits, so an empty text fails here and v cannot exceed
    // 9999.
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

// A date written MM/dd/yyyy; month and day may have one digit, as spreadsheets
// often write them. Read by hand: the import reads one per row.
QDate readShortDate(const QString &text)
{
    const QStringView t = QStringView(text).trimmed();
    const qsizetype a = t.indexOf(QLatin1Char('/'));
    const qsizetype b = a < 0 ? -1 : t.indexOf(QLatin1Char('/'), a + 1);
    // b is -1 when either slash is missing.
    if (b < 0)
        return QDate();
    // For "6/7/2013" a is 1 and b is 3, which gives the pieces 6, 7 and 2013. A third slash stays
    // in the year's piece and makes it fail, as does a two-digit year.
    const int m = digits(t.left(a), 1, 2);
    const int d = digits(t.mid(a + 1, b - a - 1), 1, 2);
    const int y = digits(t.mid(b + 1), 4, 4);
    if (m < 0 || d < 0 || y < 0)
        return QDate();
    // Ranges are left to QDate: 2/30/2013 gives an invalid date, which the caller tests for just
    // like the empty one above.
    return QDate(y, m, d);
}

// "YYYYMMDD", as Formats::storedCheckDate writes it, without a locale.
QString storedDate(const QDate &date)
{
    const int y = date.year();
    const int m = date.month();
    const int d = date.day();
    // June 7, 2013 becomes 2, 0, 1, 3, 0, 6, 0, 7. The array has no terminating zero, so the
    // length must be passed along.
    const char text[] = { char('0' + y / 1000 % 10), char('0' + y / 100 % 10), char('0' + y / 10 % 10),
        char('0' + y % 10), char('0' + m / 10), char('0' + m % 10), char('0' + d / 10), char('0' + d % 10) };
    return QString::fromLatin1(text, 8);
}

// The draft columns a box fills directly with its field's text.
const DraftColumn::Id kTextColumns[] = { DraftColumn::PayerName, DraftColumn::BankRouteNo, DraftColumn::BankAccountNo,
    DraftColumn::TransitCode, DraftColumn::PayerAddr1, DraftColumn::PayerAddr2, DraftColumn::PayerAddr3,
    DraftColumn::Note1, DraftColumn::Note2, DraftColumn::Memo, DraftColumn::BankName, DraftColumn::BankInfo1,
    DraftColumn::BankInfo2, DraftColumn::BankInfo3 };
} // namespace

QString testResultText(const ImportCounts &counts)
{
    return resultText("Test to Import To Datebase Completed With the following results:", counts);
}

QString importResultText(const ImportCounts &counts)
{
    return resultText("Import To Datebase Completed With the following results:", counts);
}

CheckImporter::CheckImporter(const ImportMapping &mapping, QChar delimiter, int startLine, const QStringList &captions)
    : m_mapping(mapping)
    , m_delimiter(delimiter)
    , m_startLine(startLine)
    , m_captions(captions)
    , m_amountBox(mappingBoxByColumn(QStringLiteral("Amount")))
{
    // -1 stays in place for a draft column that no box fills; readRecord takes it as "not mapped".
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
    const int p = m_mapping.position(box);
    const QString caption = m_captions.value(p);
    // Positions count from 0 but are shown from 1. A position beyond the captions yields an empty
    // text, so messages then name the column by number alone.
    if (caption.isEmpty())
        return QStringLiteral("file column %1").arg(p + 1);
    return QStringLiteral("file column %1, \"%2\"").arg(p + 1).arg(caption);
}

void CheckImporter::requireField(const QStringList &fields, int lineNumber, int box) const
{
    if (m_mapping.position(box) < fields.size())
        return;
    // The two texts go in with a single arg call, so a caption that itself contains "%3" is not
    // taken for a placeholder.
    throw ImportStop(QStringLiteral("Line %1 has no field for %2 (%3).")
                         .arg(lineNumber)
                         .arg(QLatin1String(mappingBoxes().at(box).column), columnText(box)));
}

bool CheckImporter::usable(const QStringList &fields, int lineNumber) const
{
    // A record too short to hold the amount stops the run; it is not counted as failed. This must
    // come before fields.at below.
    requireField(fields, lineNumber, m_amountBox);
    // Leaving here skips the check of the other fields, so a short line with a word in the
    // amount's place, such as a totals line, counts as failed and does not stop the run.
    if (!IsDigit(fields.at(m_mapping.position(m_amountBox))))
        return false;
    for (int box = 0; box < mappingBoxes().size(); ++box) {
        if (m_mapping.isMapped(box))
            requireField(fields, lineNumber, box);
    }
    return true;
}

ImportCounts CheckImporter::test(LineSource &source) const
{
    const QString missing = m_mapping.missingRequired();
    if (!missing.isEmpty())
        throw QmError(missing);
    ImportCounts counts;
    CsvRecordReader reader(source, m_delimiter);
    // The start line counts from 1: a start line of 2 skips one line. When skipLines returns
    // false, both counts stay 0.
    if (!reader.skipLines(m_startLine - 1))
        return counts;
    QStringList fields;
    int line = 0;
    // Only the amount and the presence of the mapped fields are judged here. A check number or
    // date that cannot be read first shows up in import, through readRecord.
    while (reader.next(fields, line)) {
        if (usable(fields, line))
            ++counts.good;
        else
            ++counts.failed;
    }
    return counts;
}

ImportClock ImportClock::at(const QDateTime &now)
{
    return ImportClock { storedDate(now.date()), Formats::storedAddDate(now) };
}

CheckImporter::Verdict CheckImporter::readRecord(const QStringList &fields, int lineNumber,
    const AccountSettings &defaults, const ImportClock &clock, DraftValues &values) const
{
    // Past this point every mapped box has a field, which the unchecked fields.at in the lambda
    // below depends on.
    if (!usable(fields, lineNumber))
        return Verdict::Unusable;
    auto mapped = [&](DraftColumn::Id id) { return m_columnPosition[id] >= 0; };
    auto field = [&](DraftColumn::Id id) { return mapped(id) ? fields.at(m_columnPosition[id]) : QString(); };

    // import passes the same values for record after record, so whatever this record does not set
    // must not keep the previous draft's content.
    for (DraftValue &v : values)
        v.clear();
    values[DraftColumn::Amount] = amountValue(field(DraftColumn::Amount));
    for (const DraftColumn::Id id : kTextColumns) {
        if (mapped(id))
            values[id] = field(id);
    }

    Verdict verdict = Verdict::Draft;
    if (mapped(DraftColumn::CheckNo)) {
        const QString text = field(DraftColumn::CheckNo);
        bool ok = false;
        // Blanks around the number are accepted, but an empty field, "12a" or a number too large
        // for an int stops the import. The counter serves only files where the column is not
        // mapped.
        const int n = text.trimmed().toInt(&ok);
        if (!ok) {
            throw ImportStop(
                QStringLiteral("Line %1: \"%2\" is not a check number (a whole number).").arg(lineNumber).arg(text));
        }
        values[DraftColumn::CheckNo] = n;
    } else {
        // The number itself is filled in by import, which holds the writer that reserves it.
        verdict = Verdict::DraftNeedsCheckNo;
    }

    if (mapped(DraftColumn::CheckDate)) {
        const QString text = field(DraftColumn::CheckDate);
        const QDate d = readShortDate(text);
        // An empty date in a mapped column stops the import too; today's date is used only when
        // the column is not mapped.
        if (!d.isValid()) {
            throw ImportStop(QStringLiteral("Line %1: \"%2\" is not a check date (%3).")
                                 .arg(lineNumber)
                                 .arg(text, Formats::ShortDateFormat));
        }
        values[DraftColumn::CheckDate] = storedDate(d);
    } else {
        values[DraftColumn::CheckDate] = clock.today;
    }
    values[DraftColumn::AddDate] = clock.added;
    values[DraftColumn::ExField2] = QStringLiteral("0");
    // The account's default replaces an unmapped column, not an empty field: a mapped payee name
    // left blank in the file stays blank in the draft.
    auto orDefault = [&](DraftColumn::Id id, const QString &fallback) { return mapped(id) ? field(id) : fallback; };
    values[DraftColumn::PayableTo] = orDefault(DraftColumn::PayableTo, defaults.payableTo);
    values[DraftColumn::PayeeName] = orDefault(DraftColumn::PayeeName, defaults.payeeName);
    values[DraftColumn::PayeeAddress1] = orDefault(DraftColumn::PayeeAddress1, defaults.payeeAddr1);
    values[DraftColumn::PayeeAddress2] = orDefault(DraftColumn::PayeeAddress2, defaults.payeeAddr2);
    values[DraftColumn::PayeeAddress3] = orDefault(DraftColumn::PayeeAddress3, defaults.payeeAddr3);
    values[DraftColumn::BankAccountNoPre] = defaults.bankAccountNoPre;
    values[DraftColumn::BankAccountNoPost] = defaults.bankAccountNoPost;
    values[DraftColumn::Checked] = QStringLiteral("0");
    return verdict;
}

ImportCounts CheckImporter::import(LineSource &source, TDataModule1 &dm, const QDateTime &now) const
{
    const QString missing = m_mapping.missingRequired();
    if (!missing.isEmpty())
        throw QmError(missing);
    ImportCounts counts;
    // Taken once, so all drafts of one import carry the same time of adding, even if it runs past
    // midnight.
    const ImportClock clock = ImportClock::at(now);
    DraftWriter writer(dm);
    CsvRecordReader reader(source, m_delimiter);
    if (reader.skipLines(m_startLine - 1)) {
        QStringList fields;
        DraftValues values;
        int line = 0;
        while (reader.next(fields, line)) {
            Verdict verdict;
            try {
                verdict = readRecord(fields, line, writer.defaults(), clock, values);
            } catch (const ImportStop &) {
                // The drafts before this record stay stored.
                writer.commit();
                throw;
            }
            // Leaves before a check number is taken, so a failed record uses none up.
            if (verdict == Verdict::Unusable) {
                ++counts.failed;
                continue;
            }
            try {
                if (verdict == Verdict::DraftNeedsCheckNo)
                    values[DraftColumn::CheckNo] = writer.takeReservedCheckNo();
                writer.insert(values);
            } catch (const DbError &) {
                // Keep what was stored before the failure when the file still takes it.
                try {
                    // A second failure is dropped here so that the throw below passes on the first
                    // DbError, the one that explains what went wrong.
                    writer.commit();
                } catch (const QmError &) { }
                throw;
            }
            ++counts.good;
        }
    }
    // Runs before the counts are returned, so a commit that throws is not reported as a completed
    // import.
    writer.commit();
    return counts;
}
