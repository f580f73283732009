/*
 * Moves an account's settings between the AccountSettings struct and its row in T100. Reading goes
 * through settingsOf(), while updating and inserting share the column list of columnsOf(), so a
 * new column has to be added in both functions to survive a round trip. Each public function opens
 * the account file for its own call.
 */
#include "store/accountsettings.h"

#include "store/database.h"

#include <QStringList>

#include <utility>

namespace {

using Column = std::pair<const char *, QVariant>;

// Every column but ID, in table order, with the value to store.
QList<Column> columnsOf(const AccountSettings &s)
{
    // ID is left out because the two writers place it differently: the update needs it last, for
    // the where clause, and the insert puts it first. The names become part of the SQL text and
    // the values are bound, so each pair must stay together.
    return {
        { "BankName", s.bankName },
        { "BankInfo1", s.bankInfo1 },
        { "BankInfo2", s.bankInfo2 },
        { "BankInfo3", s.bankInfo3 },
        { "TransitCode", s.transitCode },
        { "BankRouteNo", s.bankRouteNo },
        { "BankAccountNo", s.bankAccountNo },
        { "BankAccountNoPre", s.bankAccountNoPre },
        { "BankAccountNoPost", s.bankAccountNoPost },
        { "StartCheckNo", s.startCheckNo },
        { "CurrentCheckNo", s.currentCheckNo },
        { "CheckWidth", s.checkWidth },
        { "CheckHeight", s.checkHeight },
        { "OffsetLeft", s.offsetLeft },
        { "OffsetRight", s.offsetRight },
        { "OffsetUp", s.offsetUp },
        { "OffsetDown", s.offsetDown },
        { "Logo", s.logo },
        { "Signature", s.signature },
        { "PayableTo", s.payableTo },
        { "PayeeName", s.payeeName },
        { "PayeeAddr1", s.payeeAddr1 },
        { "PayeeAddr2", s.payeeAddr2 },
        { "PayeeAddr3", s.payeeAddr3 },
        { "BlankBankStock", s.blankBankStock ? QStringLiteral("1") : QStringLiteral("0") },
        { "ExField1", s.exField1 },
        { "ExField2", s.exField2 },
        { "ExField3", s.exField3 },
        { "prefix", s.prefix },
        { "suffix", s.suffix },
        { "nodisplaymicr", s.noDisplayMicr ? QStringLiteral("Y") : QStringLiteral("N") },
        { "DBVersion", s.dbVersion },
    };
}

// Column names here must match those in columnsOf(). The two flags are compared exactly:
// blankBankStock is true only for "1" and noDisplayMicr only for "Y", so any other text, a
// lower-case "y" included, reads as false.
AccountSettings settingsOf(const Row &r)
{
    const auto text = [&r](const char *column) { return r.text(QString::fromLatin1(column)); };
    const auto number = [&r](const char *column) { return r.number(QString::fromLatin1(column)); };
    AccountSettings s;
    s.id = r.integer(QStringLiteral("ID"));
    s.bankName = text("BankName");
    s.bankInfo1 = text("BankInfo1");
    s.bankInfo2 = text("BankInfo2");
    s.bankInfo3 = text("BankInfo3");
    s.transitCode = text("TransitCode");
    s.bankRouteNo = text("BankRouteNo");
    s.bankAccountNo = text("BankAccountNo");
    s.bankAccountNoPre = text("BankAccountNoPre");
    s.bankAccountNoPost = text("BankAccountNoPost");
    s.startCheckNo = text("StartCheckNo");
    s.currentCheckNo = text("CurrentCheckNo");
    s.checkWidth = number("CheckWidth");
    s.checkHeight = number("CheckHeight");
    s.offsetLeft = number("OffsetLeft");
    s.offsetRight = number("OffsetRight");
    s.offsetUp = number("OffsetUp");
    s.offsetDown = number("OffsetDown");
    s.logo = text("Logo");
    s.signature = text("Signature");
    s.payableTo = text("PayableTo");
    s.payeeName = text("PayeeName");
    s.payeeAddr1 = text("PayeeAddr1");
    s.payeeAddr2 = text("PayeeAddr2");
    s.payeeAddr3 = text("PayeeAddr3");
    s.blankBankStock = text("BlankBankStock") == QLatin1String("1");
    s.exField1 = text("ExField1");
    s.exField2 = text("ExField2");
    s.exField3 = text("ExField3");
    s.prefix = text("prefix");
    s.suffix = text("suffix");
    s.noDisplayMicr = text("nodisplaymicr") == QLatin1String("Y");
    s.dbVersion = r.integer(QStringLiteral("DBVersion"));
    return s;
}

} // namespace

// An empty table gives nullopt instead of a default struct, so the caller can tell a missing row
// from a row of blanks.
std::optional<AccountSettings> readAccountSettings(const QString &file)
{
    Database db(file);
    const Rows rows = db.select(QStringLiteral("select * from T100"));
    if (rows.isEmpty())
        return std::nullopt;
    return settingsOf(rows.first());
}

// Every column is overwritten, so the caller should start from settings it has read; a struct
// filled only in part would blank the other columns.
bool updateAccountSettings(const QString &file, const AccountSettings &settings)
{
    QStringList assignments;
    QVariantList values;
    for (const Column &c : columnsOf(settings)) {
        assignments << QString::fromLatin1(c.first) + QStringLiteral("=?");
        values << c.second;
    }
    // The ID must be appended after the loop, because its placeholder comes last in the statement:
    // 32 assignments take the first 32 values and "where ID=?" takes the 33rd.
    values << settings.id;
    Database db(file);
    return db.exec(QStringLiteral("update T100 set %1 where ID=?").arg(assignments.join(QLatin1Char(','))), values) > 0;
}

void insertAccountSettings(const QString &file, const AccountSettings &settings)
{
    // Columns and values both start with the ID and then grow in the same loop, which keeps name
    // and value at the same position.
    QStringList columns { QStringLiteral("ID") };
    QVariantList values { settings.id };
    for (const Column &c : columnsOf(settings)) {
        columns << QString::fromLatin1(c.first);
        values << c.second;
    }
    Database db(file);
    db.exec(Database::insertStatement(QStringLiteral("T100"), columns), values);
}
