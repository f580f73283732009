#pragma once

#include "store/payfilestore.h"

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Positive-pay files: the list of issued and voided checks a bank pays
// against, in the layout the bank asks for, described by a template.
namespace PositivePay {

enum class FieldKind
{
    Routing,
    Account,
    CheckNumber,
    Amount,
    IssueDate,
    Payee,
    Code, // the issue or void code
    Text, // a literal text
    Blank,
    // Header and trailer records only.
    RecordCount,
    TotalAmount,
    FileDate,
};

enum class Align
{
    Left,
    Right
};

struct Field
{
    FieldKind kind = FieldKind::Blank;
    // The column's caption in a delimited file's header line; empty: the field's usual caption.
    QString caption;
    // The text of a Text field.
    QString text;
    // Fixed width: the first column, counted from 1. Delimited: unused.
    int start = 0;
    // Characters the value takes, padded with `pad` on the side away from
    // `align`; 0 (delimited only) takes the value as long as it is.
    int width = 0;
    Align align = Align::Left;
    QChar pad = QLatin1Char(' ');
};

enum class Layout
{
    Delimited,
    Fixed
};

enum class Quoting
{
    AsNeeded, // values holding the delimiter or a quote are enclosed in quotes
    All,
    None // a value holding the delimiter cannot be written
};

enum class AmountForm
{
    Decimal, // 1234.56
    ImpliedCents, // 123456 (zero-filled by the field's pad)
    WholeDollars // 1234: the dollars, the cents left off
};

enum class DateForm
{
    MMDDYY,
    MMDDYYYY,
    YYYYMMDD,
    MM_DD_YYYY, // MM/DD/YYYY
    YYMMDD
};

struct Template
{
    QString name;
    Layout layout = Layout::Delimited;
    QChar delimiter = QLatin1Char(',');
    Quoting quoting = Quoting::AsNeeded;
    // Delimited: a line of the fields' captions before the records.
    bool headerLine = false;
    // Lines end with CR LF, else LF.
    bool crlf = true;
    // Only ASCII characters: letters lose their accents. Fixed-width files are
    // always ASCII, so that a character is a column.
    bool asciiOnly = false;
    AmountForm amountForm = AmountForm::Decimal;
    DateForm dateForm = DateForm::MM_DD_YYYY;
    QString issueCode = QStringLiteral("I");
    QString voidCode = QStringLiteral("V");
    // A longer payee is cut to this many characters, with a warning; 0: no limit.
    int payeeLimit = 0;
    // Fixed width: every line padded with blanks to this length; 0: to the end of the last field.
    int recordLength = 0;
    // Optional header and trailer records (record count, total amount, file date ...).
    QList<Field> header;
    QList<Field> fields;
    QList<Field> trailer;

    bool isAscii() const { return asciiOnly || layout == Layout::Fixed; }
};

// The ready templates: csv-header (the default), csv-plain and fixed-80.
const QList<Template> &readyTemplates();
inline const QString kDefaultTemplate = QStringLiteral("csv-header");
bool isReadyName(const QString &name);

// Names for people and for the JSON file.
QString kindCaption(FieldKind kind);
QString kindName(FieldKind kind);
QString amountFormName(AmountForm form);
QString dateFormName(DateForm form);
QList<FieldKind> detailKinds();
QList<FieldKind> headerKinds();
// A field of that kind as a new one starts: its caption, width and padding.
Field newField(FieldKind kind, Layout layout);

// What is wrong with a template, one text per fault; empty when it can be used.
QStringList problems(const Template &t);

// The template as a small JSON document, and back. fromJson throws QmError
// naming what is wrong (and the template's problems).
QByteArray toJson(const Template &t);
Template fromJson(const QByteArray &json);
// A template file: written aside like every file; read only when it is a
// regular file of at most 64 KiB. Throw QmError.
void exportTemplate(const Template &t, const QString &path);
Template importTemplate(const QString &path);

// The template of that name: a ready one, or one stored in the account.
// Throws QmError when there is none.
Template findTemplate(const QString &accountFile, const QString &name);
// Ready names first, then the account's own.
QStringList templateNames(const QString &accountFile);
// Stores a template (after checking it); a ready name is refused.
void saveTemplate(const QString &accountFile, const Template &t, bool replace);

struct WriteResult
{
    bool written = false; // false: there was nothing to send
    int issued = 0;
    int voided = 0;
    qint64 issuedCents = 0;
    qint64 voidedCents = 0;
    int sentBefore = 0; // records an earlier file carried too (only with includeSent)
    QStringList warnings; // payees cut or written without accents
};

// Writes the issued and voided checks of check dates from..to in the
// template's layout to path, and marks them sent with the file's name and
// the time: the file is written aside and moved into place, and the marks are
// kept only when it is. Checks an earlier file carried are left out unless
// includeSent. A check that does not fit the layout stops everything with a
// message naming the check and the field: nothing is written or marked.
// Throws QmError.
WriteResult writeFile(const QString &accountFile, const Template &t, const QDate &from, const QDate &to,
    bool includeSent, const QString &path, const QDateTime &now = QDateTime::currentDateTime());

// One detail line of a record, without the line end (the check's faults
// throw QmError, warnings are appended); for the writer and its tests.
QByteArray detailLine(const Template &t, const PayFileRecord &record, QStringList *warnings);

// The message after a file was written, or there was nothing to write.
QString resultText(const WriteResult &r, const QString &path);

} // namespace PositivePay
