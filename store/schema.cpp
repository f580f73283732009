/*
 * Keeps the table layout of an account file as data and turns it into SQL. One static list holds
 * the main tables, another the tables added for issued checks, and lookups by name search both.
 * createStatement() makes the CREATE TABLE text of an entry; ensureAddedTables() runs it for the
 * added tables a file lacks and then creates their indexes, which need those tables to be there.
 * hasAddedTables() changes nothing, so reading code can ask it before its SQL names a table such
 * as PrintLog.
 */
#include "store/schema.h"

#include "core/errors.h"
#include "store/database.h"

#include <QStringList>

namespace Schema {

namespace {
// Shared by T111 and T112, so a change here alters the layout of both.
const QList<Column> kCategoryColumns = {
    { "ID", "INTEGER" },
    { "Field1", "VARCHAR(255)" },
    { "Field2", "INTEGER" },
    { "Field3", "VARCHAR(20)" },
    { "Field4", "INTEGER" },
    { "Field5", "VARCHAR(200)" },
};
} // namespace

// The list is built on the first call and lives until the program ends, so references into it,
// such as those table() returns, stay valid. The types matter to SQLite only as affinities:
// VARCHAR(20) does not limit a text to 20 characters, and AUTOINC_INT counts as an integer type
// because it contains "INT", but numbers nothing by itself. An insert has to supply the ID.
const QList<Table> &tables()
{
    // The last braces of T100, T104 and T114 fill Table::retired. A column named there is not in
    // the current layout, so createStatement() and checkColumns() leave it out.
    static const QList<Table> all = {
        { "T100",
            {
                { "ID", "INTEGER" },
                { "BankName", "VARCHAR(255)" },
                { "BankInfo1", "VARCHAR(255)" },
                { "BankInfo2", "VARCHAR(255)" },
                { "BankInfo3", "VARCHAR(255)" },
                { "TransitCode", "VARCHAR(255)" },
                { "BankRouteNo", "VARCHAR(255)" },
                { "BankAccountNo", "VARCHAR(255)" },
                { "BankAccountNoPre", "VARCHAR(255)" },
                { "BankAccountNoPost", "VARCHAR(255)" },
                { "StartCheckNo", "INTEGER" },
                { "CurrentCheckNo", "INTEGER" },
                { "CheckWidth", "FLOAT" },
                { "CheckHeight", "FLOAT" },
                { "OffsetLeft", "FLOAT" },
                { "OffsetRight", "FLOAT" },
                { "OffsetUp", "FLOAT" },
                { "OffsetDown", "FLOAT" },
                { "Logo", "VARCHAR(255)" },
                { "Signature", "VARCHAR(255)" },
                { "PayableTo", "VARCHAR(255)" },
                { "PayeeName", "VARCHAR(255)" },
                { "PayeeAddr1", "VARCHAR(255)" },
                { "PayeeAddr2", "VARCHAR(255)" },
                { "PayeeAddr3", "VARCHAR(255)" },
                { "BlankBankStock", "VARCHAR(255)" },
                { "ExField1", "VARCHAR(255)" },
                { "ExField2", "VARCHAR(255)" },
                { "ExField3", "VARCHAR(255)" },
                { "prefix", "VARCHAR(255)" },
                { "suffix", "VARCHAR(255)" },
                { "nodisplaymicr", "VARCHAR(255)" },
                { "DBVersion", "INTEGER" },
            },
            { "BankAccountNoSuf" } },
        { "T104",
            {
                { "CheckID", "INTEGER" },
                { "CheckNo", "INTEGER" },
                { "CheckDate", "VARCHAR(20)" },
                { "Amount", "FLOAT" },
                { "Memo", "VARCHAR(200)" },
                { "Note1", "VARCHAR(100)" },
                { "Note2", "VARCHAR(100)" },
                { "AddDate", "VARCHAR(20)" },
                { "PayableTo", "VARCHAR(100)" },
                { "PayeeName", "VARCHAR(200)" },
                { "PayeeAddress1", "VARCHAR(200)" },
                { "PayeeAddress2", "VARCHAR(200)" },
                { "PayeeAddress3", "VARCHAR(200)" },
                { "ExField1", "VARCHAR(50)" },
                { "ExField2", "VARCHAR(50)" },
                { "ExField3", "VARCHAR(50)" },
                { "ExField4", "VARCHAR(50)" },
                { "checked", "VARCHAR(2)" },
                { "StubId", "INTEGER" },
                { "PayerName", "VARCHAR(200)" },
                { "PayerAddr1", "VARCHAR(200)" },
                { "PayerAddr2", "VARCHAR(200)" },
                { "PayerAddr3", "VARCHAR(200)" },
                { "BankName", "VARCHAR(200)" },
                { "BankInfo1", "VARCHAR(200)" },
                { "BankInfo2", "VARCHAR(200)" },
                { "BankInfo3", "VARCHAR(200)" },
                { "TransitCode", "VARCHAR(20)" },
                { "BankRouteNo", "VARCHAR(20)" },
                { "BankAccountNo", "VARCHAR(20)" },
                { "BankAccountNoPre", "VARCHAR(10)" },
                { "BankAccountNoPost", "VARCHAR(4)" },
            },
            { "BankAccountNoSuf" } },
        { "T111", kCategoryColumns },
        { "T112", kCategoryColumns },
        { "T200",
            {
                { "ID", "INTEGER" },
                { "FldName", "VARCHAR(255)" },
                { "FldText", "TEXT" },
                { "FldFontName", "VARCHAR(20)" },
                { "FldFontSize", "INTEGER" },
                { "FldFontType", "INTEGER" },
                { "FldType", "VARCHAR(255)" },
                { "LnThick", "INTEGER" },
                { "XPos", "FLOAT" },
                { "YPos", "FLOAT" },
                { "XEndPos", "FLOAT" },
                { "YEndPos", "FLOAT" },
                { "Display", "INTEGER" },
                { "NotForPreprint", "INTEGER" },
            } },
        { "T113",
            {
                { "ID", "AUTOINC_INT" },
                { "Payee", "VARCHAR(100)" },
                { "PayeeAddress1", "VARCHAR(200)" },
                { "PayeeAddress2", "VARCHAR(200)" },
                { "PayeeAddress3", "VARCHAR(200)" },
                { "PayeeAddress4", "VARCHAR(200)" },
            } },
        { "T114",
            {
                { "ID", "AUTOINC_INT" },
                { "PayerName", "VARCHAR(200)" },
                { "PayerAddr1", "VARCHAR(200)" },
                { "PayerAddr2", "VARCHAR(200)" },
                { "PayerAddr3", "VARCHAR(200)" },
                { "BankName", "VARCHAR(200)" },
                { "BankInfo1", "VARCHAR(200)" },
                { "BankInfo2", "VARCHAR(200)" },
                { "BankInfo3", "VARCHAR(200)" },
                { "TransitCode", "VARCHAR(20)" },
                { "BankRouteNo", "VARCHAR(20)" },
                { "BankAccountNo", "VARCHAR(20)" },
                { "BankAccountNoPre", "VARCHAR(20)" },
                { "BankAccountNoPost", "VARCHAR(20)" },
            },
            { "BankAccountNoSuf" } },
        { "T115",
            {
                { "ID", "AUTOINC_INT" },
                { "Name", "VARCHAR(100)" },
                { "FileOrder", "INTEGER" },
                { "FormOrder", "INTEGER" },
                { "FldName", "VARCHAR(200)" },
            } },
        { "Stub",
            {
                { "Id", "INTEGER" },
                { "StubContent", "VARCHAR(255)" },
                { "ERText1", "VARCHAR(255)" },
                { "ERText2", "VARCHAR(255)" },
                { "ERText3", "VARCHAR(255)" },
                { "ERNumber1", "INTEGER" },
                { "ERNumber2", "INTEGER" },
            } },
    };
    return all;
}

// Compares without regard to case because SQLite does the same with table names: "printlog" and
// "PrintLog" are one table.
bool isAccountTable(const QString &name)
{
    for (const QList<Table> *list : { &tables(), &addedTables() }) {
        for (const Table &t : *list) {
            if (QString::fromLatin1(t.name).compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

// Searches the main tables first, then the added ones, ignoring case. An unknown name throws
// instead of giving an empty table, so a caller never builds SQL from a layout without columns;
// use isAccountTable() where an unknown name is an ordinary case. The reference points into the
// static lists and must not be kept as a way to change them.
const Table &table(const QString &name)
{
    for (const QList<Table> *list : { &tables(), &addedTables() }) {
        for (const Table &t : *list) {
            if (QString::fromLatin1(t.name).compare(name, Qt::CaseInsensitive) == 0)
                return t;
        }
    }
    throw QmError(QStringLiteral("No such table: %1").arg(name));
}

// Joins the columns in list order; for PayFileTemplate the result is "CREATE TABLE PayFileTemplate
// (Name VARCHAR(100) , Definition TEXT);". Names and types go in unquoted, so the lists may hold
// only plain identifiers that are not SQL keywords. There is no IF NOT EXISTS: running the text
// for a table already there is an error, which is why ensureAddedTables() asks first.
QString createStatement(const Table &table)
{
    QStringList defs;
    for (const Column &c : table.columns)
        defs << QString::fromLatin1(c.name) + QLatin1Char(' ') + QString::fromLatin1(c.type);
    return QStringLiteral("CREATE TABLE ") + QString::fromLatin1(table.name) + QStringLiteral(" (")
        + defs.join(QStringLiteral(" , ")) + QStringLiteral(");");
}

const char *const kListIndexName = "T104_CheckList";

// CheckID has to stay the first column, since the index is walked in its order. IF NOT EXISTS goes
// by the index name alone: with other columns under the same name, a file that already has the
// index would keep the old one.
QString listIndexStatement()
{
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON T104 (CheckID, CheckDate, checked, Amount);")
        .arg(QString::fromLatin1(kListIndexName));
}

// CheckNo is text in these tables but INTEGER in T104, so a number such as "0012" keeps its zeros
// here, and sorting by value needs a cast. PayFileSent holds the amount as whole cents, 1234 for
// 12.34, which compare exactly where floating-point amounts may not. ensureAddedTables() looks
// only at whether a table exists, so a column added to one of these lists does not reach files
// that already have the table.
const QList<Table> &addedTables()
{
    // A draft's rows keep DraftGone 0 while it is in T104; deleting it gives
    // them a number of their own, so that a draft later given the same
    // CheckID does not take over their history.
    static const QList<Table> added = {
        { "PrintLog",
            {
                { "LogID", "INTEGER" },
                { "BatchID", "INTEGER" },
                { "CheckID", "INTEGER" },
                { "CheckNo", "VARCHAR(20)" },
                { "Amount", "FLOAT" },
                { "PayableTo", "VARCHAR(100)" },
                { "CheckDate", "VARCHAR(20)" },
                { "RoutingNo", "VARCHAR(20)" },
                { "AccountNo", "VARCHAR(40)" },
                { "PrintedAt", "VARCHAR(20)" },
                { "Destination", "VARCHAR(255)" },
                { "Reprint", "INTEGER" },
                { "DraftGone", "INTEGER" },
            } },
        { "CheckVoid",
            {
                { "VoidID", "INTEGER" },
                { "CheckID", "INTEGER" },
                { "CheckNo", "VARCHAR(20)" },
                { "Amount", "FLOAT" },
                { "PayableTo", "VARCHAR(100)" },
                { "CheckDate", "VARCHAR(20)" },
                { "RoutingNo", "VARCHAR(20)" },
                { "AccountNo", "VARCHAR(40)" },
                { "VoidedAt", "VARCHAR(20)" },
                { "Reason", "VARCHAR(255)" },
                { "DraftGone", "INTEGER" },
            } },
        { "PayFileSent",
            {
                { "Kind", "VARCHAR(1)" },
                { "CheckID", "INTEGER" },
                { "CheckNo", "VARCHAR(20)" },
                { "AmountCents", "INTEGER" },
                { "RoutingNo", "VARCHAR(20)" },
                { "AccountNo", "VARCHAR(40)" },
                { "CheckDate", "VARCHAR(20)" },
                { "FileName", "VARCHAR(255)" },
                { "SentAt", "VARCHAR(20)" },
            } },
        { "PayFileTemplate",
            {
                { "Name", "VARCHAR(100)" },
                { "Definition", "TEXT" },
            } },
    };
    return added;
}

namespace {
// An index and the statement that creates it. The name must be the one inside the statement:
// ensureAddedTables() looks it up in sqlite_master, and with a different spelling it would report
// something missing on every call.
struct Index
{
    const char *name;
    const char *statement;
};
// PrintLog_Draft ends with LogID so that the last print of a draft, the max(LogID) for one CheckID
// and DraftGone, can be read from the index. PayFileTemplate_Name is unique under NOCASE, so
// "Weekly" and "weekly" cannot both be stored; NOCASE folds only the letters A to Z.
const Index kAddedIndexes[] = {
    { "PrintLog_Draft", "CREATE INDEX IF NOT EXISTS PrintLog_Draft ON PrintLog (CheckID, DraftGone, LogID);" },
    { "CheckVoid_Draft", "CREATE INDEX IF NOT EXISTS CheckVoid_Draft ON CheckVoid (CheckID, DraftGone);" },
    { "PayFileSent_Check", "CREATE INDEX IF NOT EXISTS PayFileSent_Check ON PayFileSent (AccountNo, CheckNo);" },
    { "PayFileTemplate_Name",
        "CREATE UNIQUE INDEX IF NOT EXISTS PayFileTemplate_Name ON PayFileTemplate (Name COLLATE NOCASE);" },
};
} // namespace

// The statements refer to the added tables, so they can run only once those exist. Each may be
// repeated, as IF NOT EXISTS makes a second run do nothing.
QStringList addedIndexStatements()
{
    QStringList out;
    for (const Index &i : kAddedIndexes)
        out << QString::fromLatin1(i.statement);
    return out;
}

// Existing tables and their rows are left alone, so this may run on every opening of a file. On a
// complete file it only reads and returns false.
bool ensureAddedTables(Database &db)
{
    bool missing = false;
    for (const Table &t : addedTables()) {
        if (!db.tableExists(QString::fromLatin1(t.name))) {
            db.exec(createStatement(t));
            missing = true;
        }
    }
    // The index is looked up first because its IF NOT EXISTS statement succeeds either way and
    // would not tell whether it created anything. A file with all the tables but without
    // CheckVoid_Draft gets that one index, and the result is true.
    for (const Index &i : kAddedIndexes) {
        if (db.select(QStringLiteral("select name from sqlite_master where type='index' and name=?"),
                  { QString::fromLatin1(i.name) })
                .isEmpty()) {
            db.exec(QString::fromLatin1(i.statement));
            missing = true;
        }
    }
    return missing;
}

// Stops at the first table that is absent, so a file with only some of them counts as having none.
// Indexes are not checked: queries give the same rows without them, only more slowly.
bool hasAddedTables(Database &db)
{
    for (const Table &t : addedTables()) {
        if (!db.tableExists(QString::fromLatin1(t.name)))
            return false;
    }
    return true;
}

// Taken from the layout, not from an open file: a retired column that an older file still holds
// does not appear.
QStringList checkColumns()
{
    QStringList names;
    for (const Column &c : table(QStringLiteral("T104")).columns)
        names << QString::fromLatin1(c.name);
    return names;
}

} // namespace Schema
