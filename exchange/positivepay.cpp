/*
 * Checks positive-pay templates, keeps them as JSON and writes an account's checks to the bank's
 * file through them. A line is built from the inside out: rawValue turns a field into text, fitted
 * pads it, recordLine joins the fields by delimiter or column, and encoded makes the bytes. The
 * line builders rely on the rules of problems, which saveTemplate, fromJson and writeFile apply
 * first. Data a layout cannot take throws QmError and so ends the whole file instead of skipping a
 * check. writeFile holds one transaction across reading the checks, writing the file and marking
 * them as sent.
 */
#include "exchange/positivepay.h"

#include "core/errors.h"
#include "core/fileaside.h"
#include "core/formats.h"
#include "store/database.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace PositivePay {

namespace {

// One bound for widths, start columns, the record length and the payee limit. intMember applies it
// to the whole numbers it reads from JSON too, so a new integer member that needs a larger range
// cannot use that function as it stands.
constexpr int kMaxWidth = 1000;
constexpr int kMaxNameLength = 100;
// In bytes, 65536. importTemplate compares the file's size with it and then bounds the read itself
// by it.
constexpr qint64 kMaxTemplateFile = 64 * 1024;
// Written by toJson and demanded by fromJson, for stored templates as well as shared files: with
// another text here, templates already saved would no longer load.
const char *const kFormatMark = "quillmoor-positive-pay-template";

// Ties a field kind to its two texts: the name is the word used in the JSON, the caption is shown
// to people and stands in the title line when a field has no caption of its own.
struct KindInfo
{
    FieldKind kind;
    const char *name;
    const char *caption;
};

// A new kind needs a row here, or kindName gives an empty text and the JSON written for it cannot
// be read back. The names are stored in templates, so changing one breaks those already saved; the
// captions may change freely as far as reading goes.
const KindInfo kKinds[] = {
    { FieldKind::Routing, "routing", "Routing Number" },
    { FieldKind::Account, "account", "Account Number" },
    { FieldKind::CheckNumber, "check-number", "Check Number" },
    { FieldKind::Amount, "amount", "Amount" },
    { FieldKind::IssueDate, "issue-date", "Issue Date" },
    { FieldKind::Payee, "payee", "Payee" },
    { FieldKind::Code, "code", "Status" },
    { FieldKind::Text, "text", "Text" },
    { FieldKind::Blank, "blank", "Blank" },
    { FieldKind::RecordCount, "record-count", "Record Count" },
    { FieldKind::TotalAmount, "total-amount", "Total Amount" },
    { FieldKind::FileDate, "file-date", "File Date" },
};

// The words for the "amount" member, searched by form when writing and by name when reading.
// Matching is exact, including case.
const struct
{
    AmountForm form;
    const char *name;
} kAmountForms[] = {
    { AmountForm::Decimal, "decimal" },
    { AmountForm::ImpliedCents, "implied-cents" },
    { AmountForm::WholeDollars, "whole-dollars" },
};

// The words for the "date" member. They are looked up as whole names and not parsed as patterns;
// dateText decides what each form looks like.
const struct
{
    DateForm form;
    const char *name;
} kDateForms[] = {
    { DateForm::MMDDYY, "MMDDYY" },
    { DateForm::MMDDYYYY, "MMDDYYYY" },
    { DateForm::YYYYMMDD, "YYYYMMDD" },
    { DateForm::MM_DD_YYYY, "MM/DD/YYYY" },
    { DateForm::YYMMDD, "YYMMDD" },
};

const struct
{
    Quoting quoting;
    const char *name;
} kQuotings[] = {
    { Quoting::AsNeeded, "as-needed" },
    { Quoting::All, "all" },
    { Quoting::None, "none" },
};

// Builds a field of a fixed-width layout. Columns count from 1, so a start of 13 and a width of 10
// cover columns 13 to 22.
Field field(FieldKind kind, int start, int width, Align align, char pad)
{
    Field f;
    f.kind = kind;
    f.start = start;
    f.width = width;
    f.align = align;
    f.pad = QLatin1Char(pad);
    return f;
}

// Leaves the width and the rest at the defaults of Field, as suits a delimited layout, where
// values are written at their own length.
Field plain(FieldKind kind)
{
    Field f;
    f.kind = kind;
    return f;
}

QString fieldTitle(const Field &f)
{
    return f.caption.isEmpty() ? kindCaption(f.kind) : f.caption;
}

// The two separators are tested by hand because Unicode gives them categories of their own,
// outside Other_Control, though they break a line like a newline does.
bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Letters that lose their accents by decomposition, and a few that do not decompose.
QString foldToAscii(const QString &text)
{
    QString out;
    // Form KD splits an accented letter into its base letter and a combining mark, so "é" becomes
    // "e" and U+0301: the first is kept below and the second dropped. It also opens up ligatures,
    // such as the single character for "fi" into two letters.
    for (const QChar c : text.normalized(QString::NormalizationForm_KD)) {
        if (c.unicode() < 128) {
            out += c;
            continue;
        }
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        switch (c.unicode()) {
        case 0x00DF:
            out += QStringLiteral("ss");
            break;
        case 0x00C6:
            out += QStringLiteral("AE");
            break;
        case 0x00E6:
            out += QStringLiteral("ae");
            break;
        case 0x00D8:
            out += QLatin1Char('O');
            break;
        case 0x00F8:
            out += QLatin1Char('o');
            break;
        case 0x0152:
            out += QStringLiteral("OE");
            break;
        case 0x0153:
            out += QStringLiteral("oe");
            break;
        case 0x0141:
            out += QLatin1Char('L');
            break;
        case 0x0142:
            out += QLatin1Char('l');
            break;
        case 0x0110:
            out += QLatin1Char('D');
            break;
        case 0x0111:
            out += QLatin1Char('d');
            break;
        // Kept and not dropped, so that the caller's isAscii test still finds it and refuses the
        // payee, instead of a name going out with letters silently missing.
        default:
            out += c;
            break;
        }
    }
    return out;
}

bool isAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 128; });
}

// What a layout cannot carry in a value: a line break or another control
// character (a tab is the delimiter's business), and the delimiter itself
// when values are not quoted.
QString uncarried(const Template &t, const QString &value)
{
    for (const QChar c : value) {
        // Tested before the control characters, so that a tab used as the delimiter is reported as
        // the delimiter. With quoting on, a delimiter inside a value is no obstacle, as
        // appendDelimited can quote it.
        if (t.layout == Layout::Delimited && c == t.delimiter && t.quoting == Quoting::None)
            return c == QLatin1Char('\t') ? QStringLiteral("a tab, the delimiter")
                                          : QStringLiteral("the delimiter \"%1\"").arg(c);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            return QStringLiteral("a line break");
        // A tab passes only where it is the delimiter of a delimited layout, and by now the values
        // are known to be quoted there. In a comma or fixed-width layout it is refused like other
        // control characters.
        if (isControl(c) && !(c == QLatin1Char('\t') && t.layout == Layout::Delimited && t.delimiter == c))
            return QStringLiteral("the control character \\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    }
    return QString();
}

// Digits written by hand: a file of many records would spend most of its
// time parsing QLocale's date patterns and QString::arg's markers.
void appendDigits(QString &out, qint64 value, int width)
{
    // Twenty places hold the longest positive qint64, which has 19 digits. The digits are gathered
    // from the last to the first and then read backwards.
    QChar digits[20];
    int n = 0;
    // A do loop, so that zero still gives one digit. The value must not be negative. For 7 at
    // width 2 one digit is gathered and one zero goes before it, giving "07"; a value longer than
    // the width is written in full, never cut.
    do {
        digits[n++] = QLatin1Char(char('0' + value % 10));
        value /= 10;
    } while (value > 0 && n < 20);
    for (int i = n; i < width; ++i)
        out += QLatin1Char('0');
    while (n > 0)
        out += digits[--n];
}

// For 5 March 2024 the forms give 030524, 03052024, 20240305, 03/05/2024 and 240305, in the order
// of kDateForms. The parts are always zero-filled, so the length of a form is the same for any
// four-digit year.
QString dateText(const QDate &d, DateForm form)
{
    QString out;
    out.reserve(10);
    const int y = d.year();
    switch (form) {
    case DateForm::MMDDYY:
    case DateForm::MMDDYYYY:
    case DateForm::MM_DD_YYYY: {
        const bool slashes = form == DateForm::MM_DD_YYYY;
        appendDigits(out, d.month(), 2);
        if (slashes)
            out += QLatin1Char('/');
        appendDigits(out, d.day(), 2);
        if (slashes)
            out += QLatin1Char('/');
        if (form == DateForm::MMDDYY)
            appendDigits(out, y % 100, 2);
        else
            appendDigits(out, y, 4);
        break;
    }
    case DateForm::YYYYMMDD:
    case DateForm::YYMMDD:
        appendDigits(out, form == DateForm::YYMMDD ? y % 100 : y, form == DateForm::YYMMDD ? 2 : 4);
        appendDigits(out, d.month(), 2);
        appendDigits(out, d.day(), 2);
        break;
    }
    return out;
}

// 123456 cents become "1234.56" as decimal, "123456" as implied cents and "1234" as whole dollars,
// where the cents are dropped and not rounded. Leading zeros up to a column width are not added
// here; fitted does that with the field's pad.
QString amountText(qint64 cents, AmountForm form)
{
    QString out;
    if (cents < 0) {
        out += QLatin1Char('-');
        cents = -cents;
    }
    switch (form) {
    case AmountForm::Decimal:
        // A width of 1 keeps the zero before the point, so 5 cents give "0.05".
        appendDigits(out, cents / 100, 1);
        out += QLatin1Char('.');
        appendDigits(out, cents % 100, 2);
        break;
    case AmountForm::ImpliedCents:
        appendDigits(out, cents, 1);
        break;
    case AmountForm::WholeDollars:
        appendDigits(out, cents / 100, 1);
        break;
    }
    return out;
}

// The digits of a number the bank reads; empty when something else is in it.
// `symbols` may hold characters that are left out (blanks, dashes, MICR symbols).
QString digitsOnly(const QString &text, const QString &symbols)
{
    const auto isDigit = [](QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; };
    // Plain digits are the common case and are returned without building a new string. An empty
    // text also passes here and comes back empty, which the callers treat as a refusal.
    if (std::all_of(text.cbegin(), text.cend(), isDigit))
        return text;
    QString out;
    for (const QChar c : text) {
        // QChar::isDigit is true for the digits of other scripts as well; the bound of 128 leaves
        // only 0 to 9.
        if (c.isDigit() && c.unicode() < 128)
            out += c;
        else if (!symbols.contains(c))
            return QString();
    }
    return out;
}

// What one line is written from. The template is held by reference and has to outlive the context.
// The record is null for a header or trailer, and the kinds that read it must then not occur,
// which problemsOfRecord sees to.
struct Context
{
    const Template &t;
    const PayFileRecord *record = nullptr;
    QStringList *warnings = nullptr;
    // Read by refuse when there is no record to name, to say which line of the file failed.
    const char *recordName = "detail";
};

// Marked as not returning, so the cases of rawValue that end in a refusal need no value of their
// own. With a record the message names the check, so the user can find it; otherwise it names the
// header or trailer.
[[noreturn]] void refuse(const Context &ctx, const Field &f, const QString &why)
{
    QString who;
    if (ctx.record) {
        const PayFileRecord &r = *ctx.record;
        who = QStringLiteral("The %1 check %2 (CheckID %3)")
                  .arg(r.isVoid ? QStringLiteral("voided") : QStringLiteral("issued"),
                      r.checkNo.isEmpty() ? QStringLiteral("without a number") : Formats::printable(r.checkNo, 40))
                  .arg(r.checkId);
    } else {
        who = QStringLiteral("The %1 record").arg(QLatin1String(ctx.recordName));
    }
    // The texts go in with a single call of arg, which fills the markers in one pass: a percent
    // sign and digit inside a template name or a value are not taken for another marker.
    throw QmError(QStringLiteral("%1 cannot be written in the template \"%2\": its field %3 %4. Nothing was written.")
                      .arg(who, ctx.t.name, fieldTitle(f), why));
}

QString checkName(const PayFileRecord &r)
{
    return QStringLiteral("check %1 (CheckID %2)").arg(Formats::printable(r.checkNo, 40)).arg(r.checkId);
}

// Pads or refuses a value for its field. Texts that may be cut (the payee)
// are cut before they get here.
QString fitted(const Context &ctx, const Field &f, const QString &value)
{
    // No width means a delimited field written at its natural length; its alignment and pad then
    // have no effect.
    if (f.width <= 0)
        return value;
    // Too long a value is refused and not cut, since a shortened account number or amount would be
    // a wrong one. Sizes count UTF-16 units, not bytes.
    if (value.size() > f.width)
        refuse(ctx, f,
            QStringLiteral("holds \"%1\", %2 characters, where the layout has room for %3")
                .arg(Formats::printable(value, 60))
                .arg(value.size())
                .arg(f.width));
    // An account "12345" in a field of width 12, aligned right with pad "0", gets seven zeros in
    // front: "000000012345". A value that fills the field gets no padding.
    const QString padding(f.width - value.size(), f.pad);
    return f.align == Align::Right ? padding + value : value + padding;
}

// The value of a field before it is fitted; throws for data the layout cannot take.
QString rawValue(const Context &ctx, const Field &f, qint64 count, qint64 totalCents, const QDate &fileDate)
{
    // The cases from Routing to Code read the record and belong to detail lines; the count, the
    // total and the file date belong to headers and trailers. detailKinds and headerKinds draw the
    // same line and must follow a change here.
    const Template &t = ctx.t;
    const PayFileRecord *r = ctx.record;
    switch (f.kind) {
    case FieldKind::Routing: {
        // "D021000021D" and "0210-0002-1" both give 021000021. The length and the check digit are
        // not tested here.
        const QString digits = digitsOnly(r->routingNo.trimmed(), QStringLiteral(" -D"));
        if (digits.isEmpty())
            refuse(ctx, f, QStringLiteral("holds \"%1\", which is not a routing number").arg(r->routingNo));
        return digits;
    }
    case FieldKind::Account: {
        // The account as the MICR line carries it, without its symbols.
        const QString digits = digitsOnly(r->accountNo.trimmed(), QStringLiteral(" -ABCDabcd"));
        if (digits.isEmpty())
            refuse(ctx, f, QStringLiteral("holds \"%1\", which is not an account number").arg(r->accountNo));
        return digits;
    }
    case FieldKind::CheckNumber: {
        // No symbols are allowed for, so a check number with a dash or a blank inside is refused,
        // though blanks around it are trimmed.
        const QString digits = digitsOnly(r->checkNo.trimmed(), QString());
        if (digits.isEmpty())
            refuse(ctx, f, QStringLiteral("holds \"%1\", which is not a check number").arg(r->checkNo));
        return digits;
    }
    case FieldKind::Amount: {
        // NaN has to be tested on its own, because comparisons with it are false and it would pass
        // the range. Below 1e13 dollars the cents stay below 1e15, within the 2^53 up to which a
        // double holds whole numbers exactly.
        if (!std::isfinite(r->amount) || r->amount < 0 || r->amount >= 1e13)
            refuse(ctx, f, QStringLiteral("holds %1, which is no amount of a check").arg(r->amount));
        // Rounded, because amounts such as 0.29 have no exact double: times 100 it gives slightly
        // less than 29, and cutting it would write 28 cents.
        return amountText(qRound64(r->amount * 100), t.amountForm);
    }
    case FieldKind::IssueDate: {
        // The parser reports a bad date by throwing. That error is replaced by a refusal that
        // names the check and the field, and as refuse does not return, this case never runs on
        // into the payee's.
        try {
            return dateText(Formats::printedCheckDate(r->checkDate), t.dateForm);
        } catch (const QmError &) {
            refuse(ctx, f, QStringLiteral("holds \"%1\", which is not a date").arg(r->checkDate));
        }
    }
    case FieldKind::Payee: {
        QString payee = r->payableTo;
        // The payee as entered is tested before it is folded or cut, so a line break is refused
        // even when it lies beyond the place where the name would be cut.
        const QString bad = uncarried(t, payee);
        if (!bad.isEmpty())
            refuse(ctx, f, QStringLiteral("holds %1, which the layout cannot carry").arg(bad));
        // Folding comes before cutting because it can lengthen a name: "ß" becomes "ss". Cut
        // first, a name of 40 letters could grow past its column afterwards and be refused by
        // fitted.
        if (t.isAscii() && !isAscii(payee)) {
            const QString folded = foldToAscii(payee);
            if (!isAscii(folded))
                refuse(ctx, f, QStringLiteral("holds letters that have no ASCII form (\"%1\")").arg(payee));
            if (ctx.warnings)
                *ctx.warnings << QStringLiteral("%1: payee \"%2\" written as \"%3\"").arg(checkName(*r), payee, folded);
            payee = folded;
        }
        int limit = t.payeeLimit;
        // The smaller of the two limits counts, and 0 means none. A payee limit of 40 with a width
        // of 39 cuts at 39; with no payee limit the width alone decides; with neither, the name
        // stays whole.
        if (f.width > 0 && (limit <= 0 || f.width < limit))
            limit = f.width;
        if (limit > 0 && payee.size() > limit) {
            if (ctx.warnings)
                *ctx.warnings << QStringLiteral("%1: payee \"%2\" cut to %3 characters")
                                     .arg(checkName(*r), Formats::printable(payee))
                                     .arg(limit);
            // After this the payee fits its width, so a long name leads to a warning and not to a
            // refusal like other fields. Quotes that appendDelimited adds later are not counted in
            // the limit.
            payee.truncate(limit);
        }
        return payee;
    }
    case FieldKind::Code:
        // The text depends on the record alone; problems has made sure that the two codes differ
        // and that both fit the field.
        return r->isVoid ? t.voidCode : t.issueCode;
    case FieldKind::Text:
        return f.text;
    case FieldKind::Blank:
        return QString();
    case FieldKind::RecordCount:
        // Counts the detail records. The header, the trailer and the title line are not in it.
        return QString::number(count);
    case FieldKind::TotalAmount:
        return amountText(totalCents, t.amountForm);
    case FieldKind::FileDate:
        return dateText(fileDate, t.dateForm);
    }
    return QString();
}

// Adds one value and the delimiter before it. Line breaks need no quotes here, since payees,
// captions, texts and codes that hold them are refused earlier.
void appendDelimited(const Template &t, QString &line, const QString &value, bool first)
{
    // The caller says which value is first. An empty line would be no proof of it: when the first
    // value is empty, its delimiter would be lost and the later values would move up one column.
    if (!first)
        line += t.delimiter;
    // As needed, quotes go around a value that holds the delimiter or a quote. With a comma as
    // delimiter, Smith, "Al" is written as "Smith, ""Al""": the inner quotes are doubled so that a
    // reader can tell them from the closing one.
    const bool quote = t.quoting == Quoting::All
        || (t.quoting == Quoting::AsNeeded && (value.contains(t.delimiter) || value.contains(QLatin1Char('"'))));
    if (!quote) {
        line += value;
        return;
    }
    QString v = value;
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    line += QLatin1Char('"') + v + QLatin1Char('"');
}

// Gives the line without its end. A delimited line grows value by value; a fixed one is first
// filled with blanks and then overwritten in place, so its fields may be listed in any order and
// columns no field covers stay blank.
QString recordLine(
    const Context &ctx, const QList<Field> &fields, qint64 count, qint64 totalCents, const QDate &fileDate)
{
    const Template &t = ctx.t;
    QString line;
    if (t.layout == Layout::Delimited) {
        bool first = true;
        for (const Field &f : fields) {
            appendDelimited(t, line, fitted(ctx, f, rawValue(ctx, f, count, totalCents, fileDate)), first);
            first = false;
        }
        return line;
    }
    // The longest of the set record length and the last column used. In fixed-80 the payee starts
    // at 42 and is 39 wide, so it ends at 41 + 39 = 80; with a record length of 0 the fields alone
    // decide.
    int length = t.recordLength;
    for (const Field &f : fields)
        length = std::max(length, f.start - 1 + f.width);
    line.fill(QLatin1Char(' '), length);
    // fitted returns exactly f.width characters here, so the replacement keeps the line's length
    // and the later columns do not shift. The subtraction needs a start of at least 1, which
    // problems demands.
    for (const Field &f : fields)
        line.replace(f.start - 1, f.width, fitted(ctx, f, rawValue(ctx, f, count, totalCents, fileDate)));
    return line;
}

QByteArray encoded(const Template &t, const QString &line)
{
    // Latin-1 writes one byte per character, so for ASCII text the columns of a fixed line are
    // also byte positions. Characters beyond ASCII must be folded or refused before this point.
    return t.isAscii() ? line.toLatin1() : line.toUtf8();
}

// Collects the faults of one record's fields in out and goes on after a fault, so that the user
// sees them together. The detail flag chooses which kinds are allowed.
void problemsOfRecord(
    const Template &t, const QList<Field> &fields, const QString &record, bool detail, QStringList &out)
{
    const QList<FieldKind> allowed = detail ? detailKinds() : headerKinds();
    struct Span
    {
        int start, end;
        QString title;
    };
    QList<Span> spans;
    for (int i = 0; i < fields.size(); ++i) {
        const Field &f = fields.at(i);
        const QString where = QStringLiteral("%1 field %2 (%3)").arg(record).arg(i + 1).arg(fieldTitle(f));
        // More than a matter of taste: a payee in a header would make rawValue read a record that
        // is not there. The other checks say little about a field that does not belong, so they
        // are skipped.
        if (!allowed.contains(f.kind)) {
            out << QStringLiteral("The %1 cannot be in a %2 record.").arg(where, record);
            continue;
        }
        // A width of 0 passes here, as a delimited field may go without one; the fixed-width
        // checks below refuse it.
        if (f.width < 0 || f.width > kMaxWidth)
            out << QStringLiteral("The %1 has a width of %2; a width lies from 1 to %3.")
                       .arg(where)
                       .arg(f.width)
                       .arg(kMaxWidth);
        if (f.pad.isNull() || isControl(f.pad) || (t.isAscii() && f.pad.unicode() >= 128))
            out << QStringLiteral("The %1 needs a pad character that can be written.").arg(where);
        // The caption is checked like the text because it can be written too, in the title line.
        for (const QString *text : { &f.caption, &f.text }) {
            const QString bad = uncarried(t, *text);
            if (!bad.isEmpty())
                out << QStringLiteral("The %1 holds %2, which the layout cannot carry.").arg(where, bad);
            else if (t.isAscii() && !isAscii(*text))
                out << QStringLiteral("The %1 holds characters other than ASCII.").arg(where);
        }
        // Found here once for the template, where otherwise fitted would refuse the first record
        // of the file being written.
        if (f.kind == FieldKind::Text && f.width > 0 && f.text.size() > f.width)
            out << QStringLiteral("The %1 has a text longer than its width.").arg(where);
        // Both codes must fit, even if the account has no voided check yet: the first one would
        // otherwise stop a file.
        if (f.kind == FieldKind::Code && f.width > 0
            && std::max(t.issueCode.size(), t.voidCode.size()) > qsizetype(f.width))
            out << QStringLiteral("The %1 is narrower than the issue and void codes.").arg(where);
        if (t.layout == Layout::Fixed) {
            if (f.width < 1)
                out << QStringLiteral("The %1 needs a width: a fixed-width field takes at least one column.")
                           .arg(where);
            if (f.start < 1 || f.start > kMaxWidth)
                out << QStringLiteral("The %1 starts at column %2; columns are counted from 1.")
                           .arg(where)
                           .arg(f.start);
            // Fields without a usable start or width have been reported already and would give
            // meaningless spans.
            if (f.width >= 1 && f.start >= 1) {
                const Span s { f.start, f.start + f.width - 1, fieldTitle(f) };
                for (const Span &o : std::as_const(spans)) {
                    // Both ends are inclusive. Columns 1 to 12 and 13 to 22 do not overlap, as 13
                    // is beyond 12; a start of 12 would.
                    if (s.start <= o.end && o.start <= s.end)
                        out << QStringLiteral("The %1 overlaps the field %2 (columns %3 to %4).")
                                   .arg(where, o.title)
                                   .arg(o.start)
                                   .arg(o.end);
                }
                // Kept even when it overlaps, so that later fields are compared with it as well. A
                // record length of 0 sets no end for the fields.
                spans << s;
                if (t.recordLength > 0 && s.end > t.recordLength)
                    out << QStringLiteral("The %1 ends at column %2, beyond the record length %3.")
                               .arg(where)
                               .arg(s.end)
                               .arg(t.recordLength);
            }
        }
    }
}

const QJsonValue member(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key));
}

[[noreturn]] void badJson(const QString &why)
{
    throw QmError(QStringLiteral("The template cannot be read: %1").arg(why));
}

// An absent member takes the default, but one of the wrong type is an error, and so is an explicit
// null. A mistyped value is thus reported and not quietly replaced.
QString stringMember(const QJsonObject &o, const char *key, const QString &otherwise)
{
    const QJsonValue v = member(o, key);
    if (v.isUndefined())
        return otherwise;
    if (!v.isString())
        badJson(QStringLiteral("\"%1\" must be a text").arg(QLatin1String(key)));
    return v.toString();
}

int intMember(const QJsonObject &o, const char *key, int otherwise)
{
    const QJsonValue v = member(o, key);
    if (v.isUndefined())
        return otherwise;
    const double d = v.toDouble(-1e300);
    // Fractions such as 1.5 fail the comparison with their floor. The range is tested while the
    // number is still a double, so the conversion to int below cannot overflow.
    if (!v.isDouble() || d != std::floor(d) || d < 0 || d > kMaxWidth)
        badJson(QStringLiteral("\"%1\" must be a whole number from 0 to %2").arg(QLatin1String(key)).arg(kMaxWidth));
    return int(d);
}

bool boolMember(const QJsonObject &o, const char *key, bool otherwise)
{
    const QJsonValue v = member(o, key);
    if (v.isUndefined())
        return otherwise;
    if (!v.isBool())
        badJson(QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));
    return v.toBool();
}

QChar charMember(const QJsonObject &o, const char *key, QChar otherwise)
{
    const QString s = stringMember(o, key, QString(otherwise));
    // One UTF-16 unit: an empty text is refused, and so is a character such as an emoji that takes
    // two.
    if (s.size() != 1)
        badJson(QStringLiteral("\"%1\" must be one character").arg(QLatin1String(key)));
    return s.at(0);
}

// Writes what fieldsFromJson needs to build the same fields, leaving out members that do not
// matter for the layout.
QJsonArray fieldsToJson(const QList<Field> &fields, Layout layout)
{
    QJsonArray out;
    for (const Field &f : fields) {
        QJsonObject o;
        o.insert(QStringLiteral("field"), kindName(f.kind));
        if (!f.caption.isEmpty())
            o.insert(QStringLiteral("caption"), f.caption);
        if (f.kind == FieldKind::Text)
            o.insert(QStringLiteral("text"), f.text);
        if (layout == Layout::Fixed)
            o.insert(QStringLiteral("start"), f.start);
        // Alignment and pad act only with a width. For a delimited field without one they are not
        // kept, and reading gives left and a blank.
        if (f.width > 0 || layout == Layout::Fixed) {
            o.insert(QStringLiteral("width"), f.width);
            o.insert(
                QStringLiteral("align"), f.align == Align::Right ? QStringLiteral("right") : QStringLiteral("left"));
            o.insert(QStringLiteral("pad"), QString(f.pad));
        }
        out.append(o);
    }
    return out;
}

QList<Field> fieldsFromJson(const QJsonObject &o, const char *key)
{
    const QJsonValue v = member(o, key);
    QList<Field> out;
    // Both absent and null mean no fields, as toJson leaves out an empty header or trailer. For
    // "fields" the empty list is then reported by problems.
    if (v.isUndefined() || v.isNull())
        return out;
    if (!v.isArray())
        badJson(QStringLiteral("\"%1\" must be a list of fields").arg(QLatin1String(key)));
    for (const QJsonValue &item : v.toArray()) {
        if (!item.isObject())
            badJson(QStringLiteral("each field of \"%1\" must be an object").arg(QLatin1String(key)));
        const QJsonObject fo = item.toObject();
        const QString kind = stringMember(fo, "field", QString());
        bool known = false;
        Field f;
        for (const KindInfo &k : kKinds) {
            if (kind == QLatin1String(k.name)) {
                f.kind = k.kind;
                known = true;
            }
        }
        // Also reached when "field" is missing. The message lists the names from kKinds, so a kind
        // added there shows up by itself.
        if (!known)
            badJson(QStringLiteral("\"%1\" is not a field (fields: %2)").arg(Formats::printable(kind, 40), [] {
                QStringList names;
                for (const KindInfo &k : kKinds)
                    names << QLatin1String(k.name);
                return names.join(QStringLiteral(", "));
            }()));
        f.caption = stringMember(fo, "caption", QString());
        f.text = stringMember(fo, "text", QString());
        // A missing start or width becomes 0. That is fine for a delimited field, while in a
        // fixed-width layout problems then refuses it.
        f.start = intMember(fo, "start", 0);
        f.width = intMember(fo, "width", 0);
        const QString align = stringMember(fo, "align", QStringLiteral("left"));
        if (align != QLatin1String("left") && align != QLatin1String("right"))
            badJson(QStringLiteral("\"align\" is left or right"));
        f.align = align == QLatin1String("right") ? Align::Right : Align::Left;
        f.pad = charMember(fo, "pad", QLatin1Char(' '));
        out << f;
    }
    return out;
}

} // namespace

// Built on the first call and kept for the life of the program, so the reference stays valid.
// Settings not named below come from the defaults of Template.
const QList<Template> &readyTemplates()
{
    static const QList<Template> ready = [] {
        QList<Template> all;
        Template header;
        header.name = QStringLiteral("csv-header");
        header.headerLine = true;
        header.dateForm = DateForm::MM_DD_YYYY;
        for (FieldKind k : { FieldKind::Routing, FieldKind::Account, FieldKind::CheckNumber, FieldKind::Amount,
                 FieldKind::IssueDate, FieldKind::Payee, FieldKind::Code })
            header.fields << plain(k);
        all << header;

        Template csv;
        csv.name = QStringLiteral("csv-plain");
        csv.dateForm = DateForm::MMDDYY;
        csv.payeeLimit = 40;
        for (FieldKind k : { FieldKind::Code, FieldKind::Account, FieldKind::CheckNumber, FieldKind::IssueDate,
                 FieldKind::Amount, FieldKind::Payee })
            csv.fields << plain(k);
        all << csv;

        Template fixed;
        fixed.name = QStringLiteral("fixed-80");
        fixed.layout = Layout::Fixed;
        fixed.asciiOnly = true;
        fixed.amountForm = AmountForm::ImpliedCents;
        fixed.dateForm = DateForm::MMDDYYYY;
        // An issued check is marked by a blank and a voided one by "V" in column 41. The two
        // differ, as problems requires.
        fixed.issueCode = QStringLiteral(" ");
        fixed.voidCode = QStringLiteral("V");
        fixed.recordLength = 80;
        // The fields follow each other without a gap from column 1 to column 80. Changing a width
        // means moving the starts after it and adjusting the record length.
        fixed.fields = {
            field(FieldKind::Account, 1, 12, Align::Right, '0'),
            field(FieldKind::CheckNumber, 13, 10, Align::Right, '0'),
            field(FieldKind::Amount, 23, 10, Align::Right, '0'),
            field(FieldKind::IssueDate, 33, 8, Align::Left, ' '),
            field(FieldKind::Code, 41, 1, Align::Left, ' '),
            field(FieldKind::Payee, 42, 39, Align::Left, ' '),
        };
        all << fixed;
        return all;
    }();
    return ready;
}

// Blanks around the name and its case do not matter, so " CSV-Plain " counts as ready.
// findTemplate compares in the same way; if the two differed, a template could be saved under a
// name that never finds it.
bool isReadyName(const QString &name)
{
    for (const Template &t : readyTemplates()) {
        if (t.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString kindCaption(FieldKind kind)
{
    for (const KindInfo &k : kKinds) {
        if (k.kind == kind)
            return QLatin1String(k.caption);
    }
    return QString();
}

QString kindName(FieldKind kind)
{
    for (const KindInfo &k : kKinds) {
        if (k.kind == kind)
            return QLatin1String(k.name);
    }
    return QString();
}

QString amountFormName(AmountForm form)
{
    for (const auto &a : kAmountForms) {
        if (a.form == form)
            return QLatin1String(a.name);
    }
    return QString();
}

QString dateFormName(DateForm form)
{
    for (const auto &d : kDateForms) {
        if (d.form == form)
            return QLatin1String(d.name);
    }
    return QString();
}

// The kinds that rawValue can fill from one check, and the two that need no data. The totals are
// absent because detail lines are written before the sums are known.
QList<FieldKind> detailKinds()
{
    return { FieldKind::Routing, FieldKind::Account, FieldKind::CheckNumber, FieldKind::Amount, FieldKind::IssueDate,
        FieldKind::Payee, FieldKind::Code, FieldKind::Text, FieldKind::Blank };
}

// None of these reads a record, which is what lets writeFile build headers and trailers with a
// null one.
QList<FieldKind> headerKinds()
{
    return { FieldKind::Text, FieldKind::Blank, FieldKind::RecordCount, FieldKind::TotalAmount, FieldKind::FileDate };
}

// Gives a field to start from. In a delimited layout it has no width; in a fixed one it starts at
// column 1 and has to be moved if another field is there.
Field newField(FieldKind kind, Layout layout)
{
    Field f;
    f.kind = kind;
    if (layout == Layout::Delimited)
        return f;
    f.start = 1;
    switch (kind) {
    case FieldKind::Routing:
        f.width = 9;
        break;
    case FieldKind::Account:
    case FieldKind::CheckNumber:
    case FieldKind::Amount:
    case FieldKind::TotalAmount:
    case FieldKind::RecordCount:
        // Numbers are filled with zeros from the left: 12 columns for an account and 10 for the
        // others.
        f.width = kind == FieldKind::Account ? 12 : 10;
        f.align = Align::Right;
        f.pad = QLatin1Char('0');
        break;
    case FieldKind::IssueDate:
    case FieldKind::FileDate:
        f.width = 8;
        break;
    case FieldKind::Payee:
        f.width = 40;
        break;
    default:
        f.width = 1;
        break;
    }
    return f;
}

// An empty list means the template can be used. The faults are sentences for the user, which the
// callers join into one message.
QStringList problems(const Template &t)
{
    QStringList out;
    const QString name = t.name.trimmed();
    if (name.isEmpty())
        out << QStringLiteral("The template needs a name.");
    else if (name.size() > kMaxNameLength)
        out << QStringLiteral("A template's name has at most %1 characters.").arg(kMaxNameLength);
    else if (std::any_of(name.cbegin(), name.cend(), isControl))
        out << QStringLiteral("A template's name cannot hold control characters.");
    if (t.layout == Layout::Delimited) {
        const QChar d = t.delimiter;
        const bool tab = d == QLatin1Char('\t');
        // A letter or digit would be confused with the values, and a quote with the quoting. The
        // tab is let through by name, since it is both a control character and a space.
        if (d == QLatin1Char('"') || d.isLetterOrNumber() || (!tab && (isControl(d) || d.isSpace())))
            out << QStringLiteral("The delimiter must be a tab or a mark such as , | or ;.");
    }
    for (const QString *code : { &t.issueCode, &t.voidCode }) {
        const QString bad = uncarried(t, *code);
        if (!bad.isEmpty())
            out << QStringLiteral("The code \"%1\" holds %2, which the layout cannot carry.")
                       .arg(Formats::printable(*code), bad);
        else if (t.isAscii() && !isAscii(*code))
            out << QStringLiteral("The code \"%1\" holds characters other than ASCII.").arg(*code);
    }
    if (t.issueCode == t.voidCode)
        out << QStringLiteral("The issue and void codes must differ, or the bank cannot tell them apart.");
    if (t.payeeLimit < 0 || t.payeeLimit > kMaxWidth)
        out << QStringLiteral("The payee limit lies from 0 (none) to %1.").arg(kMaxWidth);
    if (t.recordLength < 0 || t.recordLength > kMaxWidth)
        out << QStringLiteral("The record length lies from 0 to %1.").arg(kMaxWidth);
    if (t.fields.isEmpty())
        out << QStringLiteral("The detail record needs at least one field.");
    // Header and trailer share one set of rules; the false and true say whether the record
    // describes a check.
    problemsOfRecord(t, t.header, QStringLiteral("header"), false, out);
    problemsOfRecord(t, t.fields, QStringLiteral("detail"), true, out);
    problemsOfRecord(t, t.trailer, QStringLiteral("trailer"), false, out);
    return out;
}

// Settings that belong to the other layout are left out, and fromJson gives them their defaults.
// The version must change along with fromJson's test if the meaning of a member changes.
QByteArray toJson(const Template &t)
{
    QJsonObject o;
    o.insert(QStringLiteral("format"), QLatin1String(kFormatMark));
    o.insert(QStringLiteral("version"), 1);
    o.insert(QStringLiteral("name"), t.name);
    o.insert(QStringLiteral("layout"),
        t.layout == Layout::Fixed ? QStringLiteral("fixed-width") : QStringLiteral("delimited"));
    if (t.layout == Layout::Delimited) {
        o.insert(QStringLiteral("delimiter"), QString(t.delimiter));
        for (const auto &q : kQuotings) {
            if (q.quoting == t.quoting)
                o.insert(QStringLiteral("quoting"), QLatin1String(q.name));
        }
        o.insert(QStringLiteral("headerLine"), t.headerLine);
        o.insert(QStringLiteral("asciiOnly"), t.asciiOnly);
    } else {
        o.insert(QStringLiteral("recordLength"), t.recordLength);
    }
    o.insert(QStringLiteral("lineEnd"), t.crlf ? QStringLiteral("CRLF") : QStringLiteral("LF"));
    o.insert(QStringLiteral("amount"), amountFormName(t.amountForm));
    o.insert(QStringLiteral("date"), dateFormName(t.dateForm));
    o.insert(QStringLiteral("issueCode"), t.issueCode);
    o.insert(QStringLiteral("voidCode"), t.voidCode);
    o.insert(QStringLiteral("payeeLimit"), t.payeeLimit);
    if (!t.header.isEmpty())
        o.insert(QStringLiteral("header"), fieldsToJson(t.header, t.layout));
    o.insert(QStringLiteral("fields"), fieldsToJson(t.fields, t.layout));
    if (!t.trailer.isEmpty())
        o.insert(QStringLiteral("trailer"), fieldsToJson(t.trailer, t.layout));
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

// Strict about what it knows: a wrong type or an unknown word throws, while members it does not
// know are ignored. What it returns has passed problems, so callers need not check it again.
Template fromJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (doc.isNull())
        badJson(QStringLiteral("it is not JSON (%1 at byte %2)").arg(error.errorString()).arg(error.offset));
    if (!doc.isObject())
        badJson(QStringLiteral("it is not a JSON object"));
    const QJsonObject o = doc.object();
    // Tested before the other members, so that an unrelated JSON file is named as such and not
    // reported for some missing field.
    if (stringMember(o, "format", QString()) != QLatin1String(kFormatMark))
        badJson(QStringLiteral("it is not a positive-pay template (\"format\" is not \"%1\")")
                    .arg(QLatin1String(kFormatMark)));
    if (intMember(o, "version", 1) != 1)
        badJson(QStringLiteral("it was made by a later version (\"version\" is not 1)"));
    Template t;
    t.name = stringMember(o, "name", QString()).trimmed();
    const QString layout = stringMember(o, "layout", QStringLiteral("delimited"));
    if (layout == QLatin1String("fixed-width"))
        t.layout = Layout::Fixed;
    else if (layout != QLatin1String("delimited"))
        badJson(QStringLiteral("\"layout\" is delimited or fixed-width"));
    t.delimiter = charMember(o, "delimiter", QLatin1Char(','));
    const QString quoting = stringMember(o, "quoting", QStringLiteral("as-needed"));
    bool knownQuoting = false;
    for (const auto &q : kQuotings) {
        if (quoting == QLatin1String(q.name)) {
            t.quoting = q.quoting;
            knownQuoting = true;
        }
    }
    if (!knownQuoting)
        badJson(QStringLiteral("\"quoting\" is as-needed, all or none"));
    t.headerLine = boolMember(o, "headerLine", false);
    // The default depends on the layout, so the layout has to be read first. toJson does not write
    // this member for fixed-width templates, which therefore come back as ASCII.
    t.asciiOnly = boolMember(o, "asciiOnly", t.layout == Layout::Fixed);
    t.recordLength = intMember(o, "recordLength", 0);
    const QString lineEnd = stringMember(o, "lineEnd", QStringLiteral("CRLF"));
    if (lineEnd != QLatin1String("CRLF") && lineEnd != QLatin1String("LF"))
        badJson(QStringLiteral("\"lineEnd\" is CRLF or LF"));
    t.crlf = lineEnd == QLatin1String("CRLF");
    const QString amount = stringMember(o, "amount", QStringLiteral("decimal"));
    bool knownAmount = false;
    for (const auto &a : kAmountForms) {
        if (amount == QLatin1String(a.name)) {
            t.amountForm = a.form;
            knownAmount = true;
        }
    }
    if (!knownAmount)
        badJson(QStringLiteral("\"amount\" is decimal, implied-cents or whole-dollars"));
    const QString date = stringMember(o, "date", QStringLiteral("MM/DD/YYYY"));
    bool knownDate = false;
    for (const auto &d : kDateForms) {
        if (date == QLatin1String(d.name)) {
            t.dateForm = d.form;
            knownDate = true;
        }
    }
    if (!knownDate)
        badJson(QStringLiteral("\"date\" is MMDDYY, MMDDYYYY, YYYYMMDD, MM/DD/YYYY or YYMMDD"));
    t.issueCode = stringMember(o, "issueCode", QStringLiteral("I"));
    t.voidCode = stringMember(o, "voidCode", QStringLiteral("V"));
    t.payeeLimit = intMember(o, "payeeLimit", 0);
    t.header = fieldsFromJson(o, "header");
    t.fields = fieldsFromJson(o, "fields");
    t.trailer = fieldsFromJson(o, "trailer");
    // Checked after everything is read, because the rules compare members with each other, such as
    // a field's width with the codes and its end with the record length.
    const QStringList faults = problems(t);
    if (!faults.isEmpty())
        badJson(faults.join(QLatin1Char(' ')));
    return t;
}

// The JSON is complete before the target is opened, so the writer has nothing left to do but copy
// bytes.
void exportTemplate(const Template &t, const QString &path)
{
    const QByteArray json = toJson(t);
    FileAside::write(path, QStringLiteral("the template file"), [&](QIODevice &out) { out.write(json); });
}

// Reads and checks a shared template but does not store it; that takes a call of saveTemplate,
// which also refuses the names of ready templates.
Template importTemplate(const QString &path)
{
    const QFileInfo fi(path);
    // False for a missing file, a folder or a device, so none of these is opened.
    if (!fi.isFile())
        throw QmError(QStringLiteral("Cannot read the template file %1: it is not a regular file").arg(path));
    if (fi.size() > kMaxTemplateFile)
        throw QmError(QStringLiteral("Cannot read the template file %1: at %2 bytes it is too large for a template "
                                     "(at most %3)")
                          .arg(path)
                          .arg(fi.size())
                          .arg(kMaxTemplateFile));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw QmError(QStringLiteral("Cannot read the template file %1: %2").arg(path, f.errorString()));
    // The read is bounded as well, because the file may have grown since its size was taken.
    const QByteArray bytes = f.read(kMaxTemplateFile + 1);
    try {
        return fromJson(bytes);
    } catch (const QmError &e) {
        // fromJson knows nothing of files, so its message gets the path added here.
        throw QmError(QStringLiteral("%1 (in %2)").arg(e.message(), path));
    }
}

// Ready templates are searched first and win over a stored one of the same name. A stored template
// goes through fromJson and so is checked again when it is loaded.
Template findTemplate(const QString &accountFile, const QString &name)
{
    for (const Template &t : readyTemplates()) {
        if (t.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return t;
    }
    const QByteArray json = PayFileStore::loadTemplate(accountFile, name.trimmed());
    if (json.isEmpty())
        throw QmError(QStringLiteral("There is no positive-pay template named \"%1\".").arg(name));
    Template t = fromJson(json);
    return t;
}

QStringList templateNames(const QString &accountFile)
{
    QStringList names;
    for (const Template &t : readyTemplates())
        names << t.name;
    for (const QString &n : PayFileStore::templateNames(accountFile)) {
        // A stored name equal to a ready one is left out: findTemplate would return the ready
        // template for it, and the list would show two entries for one.
        if (!isReadyName(n))
            names << n;
    }
    return names;
}

void saveTemplate(const QString &accountFile, const Template &t, bool replace)
{
    const QStringList faults = problems(t);
    if (!faults.isEmpty())
        throw QmError(faults.join(QLatin1Char('\n')));
    // Comes after the check of the template, so the name is known not to be empty. Whether an
    // existing template may be overwritten is left to the store, through replace.
    if (isReadyName(t.name))
        throw QmError(QStringLiteral("\"%1\" is the name of a ready template; give yours another name.").arg(t.name));
    PayFileStore::saveTemplate(accountFile, t.name.trimmed(), toJson(t), replace);
}

// One check as its line, without the line end. The zeros and the empty date stand for values that
// detail fields do not use. The warnings may be null, and then folding and cutting a payee go
// unreported.
QByteArray detailLine(const Template &t, const PayFileRecord &record, QStringList *warnings)
{
    Context ctx { t, &record, warnings };
    return encoded(t, recordLine(ctx, t.fields, 0, 0, QDate()));
}

namespace {
// Thrown out of the file's writing when the dates hold no record to send.
struct NothingToSend
{
};
} // namespace

// Order matters here: the template and the target are checked before the database is opened, the
// checks are marked inside the writing of the file, and the commit comes last.
WriteResult writeFile(const QString &accountFile, const Template &t, const QDate &from, const QDate &to,
    bool includeSent, const QString &path, const QDateTime &now)
{
    const QStringList faults = problems(t);
    if (!faults.isEmpty())
        throw QmError(
            QStringLiteral("The template \"%1\" cannot be used: %2").arg(t.name, faults.join(QLatin1Char(' '))));
    FileAside::requireRegularTarget(path, QStringLiteral("the positive-pay file"));
    WriteResult result;
    Database db(accountFile);
    // The records read, the file written and the marks kept agree: no other
    // writer comes between them.
    Database::Transaction tx(db);
    const QByteArray end = t.crlf ? QByteArray("\r\n") : QByteArray("\n");
    const QDate today = now.date();
    // Made once and with its line end, since it is written in one of two places, depending on
    // whether there is a header record. Empty when no title line is wanted.
    QByteArray titles;
    if (t.layout == Layout::Delimited && t.headerLine) {
        QString line;
        bool first = true;
        for (const Field &f : t.fields) {
            appendDelimited(t, line, fieldTitle(f), first);
            first = false;
        }
        titles = encoded(t, line) + end;
    }
    // The absolute path goes into the marks, so they still name the file when the program later
    // runs from another folder.
    const QString name = QFileInfo(path).absoluteFilePath();
    try {
        FileAside::write(path, QStringLiteral("the positive-pay file"), [&](QIODevice &out) {
            // One pass: each detail record is written as it is read, and only
            // where it came from is kept for the marks. A header record may
            // carry the count and total of all, so then the lines wait for it.
            const bool waitForHeader = !t.header.isEmpty();
            QByteArray body;
            if (!waitForHeader)
                out.write(titles);
            QList<PayFileSource> sources;
            qint64 totalCents = 0;
            PayFileStore::scan(db, from, to, includeSent, [&](const PayFileRecord &r) {
                // Rounded per check, as rawValue does for the Amount field. The totals are then
                // sums of whole cents and gather no errors of floating-point addition.
                const qint64 cents = qRound64(r.amount * 100);
                // Counts voided checks too, so the TotalAmount field is the sum of issuedCents and
                // voidedCents.
                totalCents += cents;
                if (r.isVoid) {
                    ++result.voided;
                    result.voidedCents += cents;
                } else {
                    ++result.issued;
                    result.issuedCents += cents;
                }
                if (r.sent)
                    ++result.sentBefore;
                const Context ctx { t, &r, &result.warnings };
                // Checks are formatted while the scan runs, so a refusal ends it at the first
                // check that does not fit, before any mark is made.
                const QByteArray line = encoded(t, recordLine(ctx, t.fields, 0, 0, today)) + end;
                if (waitForHeader)
                    body += line;
                else
                    out.write(line);
                sources << r.source();
            });
            // Known only after the scan, when the title line may already have been written.
            // Throwing leaves the writer without finishing, where a plain return would let it put
            // a file without checks in place.
            if (sources.isEmpty())
                throw NothingToSend();
            const qint64 count = sources.size();
            // The lines held back now follow in the order of the file: header, titles, then
            // details. The cost is that the whole body sits in memory for such templates.
            if (waitForHeader) {
                Context ctx { t, nullptr, &result.warnings, "header" };
                out.write(encoded(t, recordLine(ctx, t.header, count, totalCents, today)) + end);
                out.write(titles);
                out.write(body);
            }
            // The trailer never makes the lines wait, since the count and total are known by the
            // time it is written.
            if (!t.trailer.isEmpty()) {
                Context ctx { t, nullptr, &result.warnings, "trailer" };
                out.write(encoded(t, recordLine(ctx, t.trailer, count, totalCents, today)) + end);
            }
            // A write that failed stops here and is reported by the writer.
            FileAside::throwIfFailed(out);
            // Marked before the file takes its place: a failure from here on
            // leaves neither the file nor the marks.
            PayFileStore::markSent(db, sources, name, now);
        });
    } catch (const NothingToSend &) {
        // A fresh result and not the one filled so far; resultText reports it as no file written.
        return WriteResult();
    }
    // Committed after the file is in place, so checks are not marked for a file that never
    // appeared. If the commit fails the file stays, and the message says that these checks will be
    // sent again.
    try {
        tx.commit();
    } catch (const QmError &e) {
        throw QmError(QStringLiteral("The positive-pay file %1 was written, but its checks could not be marked as "
                                     "sent: %2. The next file will carry them again.")
                          .arg(path, e.message()));
    }
    result.written = true;
    return result;
}

// The sums are shown apart for issued and voided checks, unlike the single total a trailer can
// carry. An unwritten result gives one sentence, and its counts are not looked at.
QString resultText(const WriteResult &r, const QString &path)
{
    if (!r.written)
        return QStringLiteral("There are no checks to send for these dates; no file was written.");
    QString text = QStringLiteral("The positive-pay file %1 holds %2 issued checks ($%3) and %4 voided checks ($%5).")
                       .arg(QFileInfo(path).absoluteFilePath())
                       .arg(r.issued)
                       .arg(Formats::groupedCents(r.issuedCents))
                       .arg(r.voided)
                       .arg(Formats::groupedCents(r.voidedCents));
    // Can be above zero when the file was made with checks already sent included; such a check is
    // also part of the issued or voided count.
    if (r.sentBefore > 0)
        text += QStringLiteral(" %1 of them were sent in an earlier file.").arg(r.sentBefore);
    if (!r.warnings.isEmpty())
        text += QStringLiteral("\nWarnings:\n") + r.warnings.join(QLatin1Char('\n'));
    return text;
}

} // namespace PositivePay
