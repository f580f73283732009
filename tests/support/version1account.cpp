/*
 * Builds an account file of the older layout from SQL text and reads tables back under the current
 * column names, so a test can check what a conversion did to the rows. The text is kept in three
 * blocks: tables, rows, and a mappings table that is added on request. statements cuts the blocks
 * into single statements and create runs them in that order on a new file. rowsByCurrentColumns
 * takes its columns from Schema instead, so it belongs after a conversion, when the file has them.
 */
#include "version1account.h"

#include "store/database.h"
#include "store/schema.h"

namespace Version1Account {

namespace {
// The older layout: BankAccountNoSuf where BankAccountNoPost stands now, no
// DBVersion, no T115.
const char *const kTables = R"(
CREATE TABLE T100 (ID INTEGER , BankName VARCHAR(255) , BankInfo1 VARCHAR(255) , BankInfo2 VARCHAR(255) , BankInfo3 VARCHAR(255) , TransitCode VARCHAR(255) , BankRouteNo VARCHAR(255) , BankAccountNo VARCHAR(255) , BankAccountNoPre VARCHAR(255) , BankAccountNoSuf VARCHAR(255) , StartCheckNo INTEGER , CurrentCheckNo INTEGER , CheckWidth FLOAT , CheckHeight FLOAT , OffsetLeft FLOAT , OffsetRight FLOAT , OffsetUp FLOAT , OffsetDown FLOAT , Logo VARCHAR(255) , Signature VARCHAR(255) , PayableTo VARCHAR(255) , PayeeName VARCHAR(255) , PayeeAddr1 VARCHAR(255) , PayeeAddr2 VARCHAR(255) , PayeeAddr3 VARCHAR(255) , BlankBankStock VARCHAR(255) , ExField1 VARCHAR(255) , ExField2 VARCHAR(255) , ExField3 VARCHAR(255) , prefix VARCHAR(255) , suffix VARCHAR(255) , nodisplaymicr VARCHAR(255));
CREATE TABLE T104 (CheckID INTEGER , CheckNo INTEGER , CheckDate VARCHAR(20) , Amount FLOAT , Memo VARCHAR(200) , Note1 VARCHAR(100) , Note2 VARCHAR(100) , AddDate VARCHAR(20) , PayableTo VARCHAR(100) , PayeeName VARCHAR(200) , PayeeAddress1 VARCHAR(200) , PayeeAddress2 VARCHAR(200) , PayeeAddress3 VARCHAR(200) , ExField1 VARCHAR(50) , ExField2 VARCHAR(50) , ExField3 VARCHAR(50) , ExField4 VARCHAR(50) , checked VARCHAR(2) , StubId INTEGER , PayerName VARCHAR(200) , PayerAddr1 VARCHAR(200) , PayerAddr2 VARCHAR(200) , PayerAddr3 VARCHAR(200) , BankName VARCHAR(200) , BankInfo1 VARCHAR(200) , BankInfo2 VARCHAR(200) , BankInfo3 VARCHAR(200) , TransitCode VARCHAR(20) , BankRouteNo VARCHAR(20) , BankAccountNo VARCHAR(20) , BankAccountNoPre VARCHAR(10) , BankAccountNoSuf VARCHAR(4));
CREATE TABLE T111 (ID INTEGER , Field1 VARCHAR(255) , Field2 INTEGER , Field3 VARCHAR(20) , Field4 INTEGER , Field5 VARCHAR(200));
CREATE TABLE T112 (ID INTEGER , Field1 VARCHAR(255) , Field2 INTEGER , Field3 VARCHAR(20) , Field4 INTEGER , Field5 VARCHAR(200));
CREATE TABLE T200 (ID INTEGER , FldName VARCHAR(255) , FldText TEXT , FldFontName VARCHAR(20) , FldFontSize INTEGER , FldFontType INTEGER , FldType VARCHAR(255) , LnThick INTEGER , XPos FLOAT , YPos FLOAT , XEndPos FLOAT , YEndPos FLOAT , Display INTEGER , NotForPreprint INTEGER);
CREATE TABLE T113 (ID AUTOINC_INT , Payee VARCHAR(100) , PayeeAddress1 VARCHAR(200) , PayeeAddress2 VARCHAR(200) , PayeeAddress3 VARCHAR(200) , PayeeAddress4 VARCHAR(200));
CREATE TABLE T114 (ID AUTOINC_INT , PayerName VARCHAR(200) , PayerAddr1 VARCHAR(200) , PayerAddr2 VARCHAR(200) , PayerAddr3 VARCHAR(200) , BankName VARCHAR(200) , BankInfo1 VARCHAR(200) , BankInfo2 VARCHAR(200) , BankInfo3 VARCHAR(200) , TransitCode VARCHAR(20) , BankRouteNo VARCHAR(20) , BankAccountNo VARCHAR(20) , BankAccountNoPre VARCHAR(20) , BankAccountNoSuf VARCHAR(20));
CREATE TABLE Stub (Id INTEGER , StubContent VARCHAR(255) , ERText1 VARCHAR(255) , ERText2 VARCHAR(255) , ERText3 VARCHAR(255) , ERNumber1 INTEGER , ERNumber2 INTEGER);
)";

// A row in every table, with what a careless copy changes: quotes, line
// breaks, non-ASCII text, fractions, NULLs, and on-us suffixes that differ
// from the new column's defaults.
const char *const kRows = R"(
INSERT INTO T100 VALUES (1, 'Harbour Bank', 'Quay St. 1', 'Cork', NULL, '67-76890', '123456789', '0123456789', 'B', 'DC', 1000, 1012, 8.5, 3.5, 0.25, 0, 0.125, 0, 'logo.png', '', 'Cash', 'O''Brien Supplies', '1 Quay St.', NULL, 'Cork', '1', 'Top', NULL, 'Quillmoor', NULL, NULL, 'Y');
INSERT INTO T104 VALUES (7, 1007, '20131231', 1250.0, 'Rent "December"', 'n1', NULL, '2013-12-31 14:05:09', 'O''Brien Supplies', 'O''Brien Supplies', '1 Quay St.', 'Cork', '', NULL, '1', NULL, NULL, '0', NULL, 'Brackenfold Ltd', '2 Mill Lane', NULL, NULL, 'Harbour Bank', 'Quay St. 1', NULL, NULL, '67-76890', '123456789', '0123456789', 'B', 'C');
INSERT INTO T104 VALUES (2, 1002, '20130607', 0.1, 'line one
line two', NULL, NULL, '2013-06-07 09:00:00', 'Zoë Ångström', 'Zoë Ångström', NULL, NULL, NULL, NULL, '0', NULL, NULL, '1', 3, 'Payer', NULL, NULL, NULL, 'Bank', NULL, NULL, NULL, NULL, '011000015', '42', '', 'DD');
INSERT INTO T104 VALUES (11, 1011, '20140101', 99999999.99, NULL, NULL, NULL, '2014-01-01 00:00:00', 'Ünïcode ✓', 'x', 'y', NULL, NULL, NULL, '2', NULL, NULL, '0', 0, 'p', NULL, NULL, NULL, 'b', NULL, NULL, NULL, NULL, '1', '2', NULL, NULL);
INSERT INTO T111 VALUES (1, 'Rent', 2, 'x', 4, 'five');
INSERT INTO T111 VALUES (2, 'Supplies; "and" more', NULL, NULL, NULL, NULL);
INSERT INTO T112 VALUES (1, 'unused', 1, 'a', 2, 'b');
INSERT INTO T200 VALUES (1, 'BankName', '', 'Times New Roman', 10, 1, 'Regular', 0, 3.5, 0.1875, 0, 0, 1, 0);
INSERT INTO T200 VALUES (3, 'Memo', 'Memo:', 'Arial', 8, 0, 'Text', 0, 1.4375, 2.75, 0, 0, 1, 1);
INSERT INTO T200 VALUES (37, 'MICR', '', 'MICRCHECK', 12, 0, 'Regular', 0, 1.1, 3.1, 0, 0, 0, 0);
INSERT INTO T113 VALUES (5, 'O''Brien Supplies', '1 Quay St.', 'Cork', '', NULL);
INSERT INTO T113 VALUES (NULL, 'Zoë Ångström', NULL, NULL, NULL, NULL);
INSERT INTO T114 VALUES (3, 'Payer', 'a1', 'a2', 'a3', 'Bank', 'i1', 'i2', 'i3', '67-76890', '011000015', '42', 'B', 'CC');
INSERT INTO T114 VALUES (NULL, 'Brackenfold Ltd', '2 Mill Lane', NULL, NULL, 'Harbour Bank', NULL, NULL, NULL, NULL, '123456789', '0123456789', '', NULL);
INSERT INTO Stub VALUES (1, 'stub', 'a', 'b', 'c', 1, 2);
)";

// Some files of that layout already held the saved mappings' table.
const char *const kMappings = R"(
CREATE TABLE T115 (ID AUTOINC_INT , Name VARCHAR(100) , FileOrder INTEGER , FormOrder INTEGER , FldName VARCHAR(200));
INSERT INTO T115 (Name, FileOrder, FormOrder, FldName) VALUES ('bank', 2, 3, 'Amount');
INSERT INTO T115 (Name, FileOrder, FormOrder, FldName) VALUES ('bank', 1, 1, 'CheckNo');
)";

// Cuts only where a semicolon ends a line, so 'Supplies; "and" more' stays whole, and so does the
// memo that runs over two lines, as its break follows no semicolon. A value with a semicolon right
// before a line break would be cut in two. The separators are dropped, so the statements carry no
// semicolon.
QStringList split(const char *text)
{
    QStringList out;
    // Decoded as UTF-8, since the rows hold names such as Zoë Ångström that must reach the file
    // unchanged.
    for (const QString &s : QString::fromUtf8(text).split(QStringLiteral(";\n"), Qt::SkipEmptyParts)) {
        // Each block opens with a line break, which trimming removes. Trimming touches only the
        // ends of a statement, so blanks and breaks inside its values survive.
        if (!s.trimmed().isEmpty())
            out << s.trimmed();
    }
    return out;
}
} // namespace

QStringList statements(bool withMappings)
{
    // Tables come before rows, because an INSERT needs its table. This makes 8 CREATE and 15
    // INSERT statements, 23 in all.
    QStringList all = split(kTables) + split(kRows);
    // The mappings block brings its own CREATE TABLE ahead of its two rows, so it can simply
    // follow, for 26 statements. Its rows are stored with FileOrder 2 before 1, so reading in
    // stored order and sorting by FileOrder give different results.
    if (withMappings)
        all += split(kMappings);
    return all;
}

void create(const QString &path, bool withMappings)
{
    // The path should not hold these tables yet: SQLite refuses CREATE TABLE for a name already in
    // use.
    Database db(path, Database::Open::CreateIfMissing);
    for (const QString &sql : statements(withMappings))
        db.exec(sql);
}

QStringList rowsByCurrentColumns(const QString &path, const QString &table)
{
    QStringList columns;
    // Naming the columns, rather than selecting all, makes the result independent of the order in
    // which the file stores them. A file still in the older layout has no BankAccountNoPost, so
    // selecting T100, T104 or T114 from it by the current names cannot work.
    for (const Schema::Column &c : Schema::table(table).columns)
        columns << QString::fromLatin1(c.name);
    Database db(path);
    QStringList out;
    // Both marks are filled in one arg call, so text put in for %1 is not searched for %2. Rows
    // are not sorted: a comparison between two files also compares the order in which SQLite
    // returns them.
    for (const Row &r : db.select(QStringLiteral("select %1 from %2").arg(columns.join(QLatin1Char(',')), table))) {
        QStringList cells;
        // Writes cells the way TestSupport::rowsOf does, with NULL spelled out, so a NULL that
        // turned into an empty text in a conversion shows up as a difference. The const view keeps
        // the loop from detaching the list.
        for (const QString &c : std::as_const(columns))
            cells << c + QLatin1Char('=') + (r.value(c).isNull() ? QStringLiteral("NULL") : r.text(c));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace Version1Account
