/*
 * Spells out, as plain text, the tables a newly made account file is expected to have, so that a
 * test can hold a real file's schema against it. Each entry pairs a table's name with its whole
 * creation statement. Two functions build the two groups of tables and a third joins them, so a
 * test can ask for the older nine, the four that follow, or the lot. TestSupport::schemaOf gives
 * the same kind of text from a file, ordered by rowid, which is why both the wording and the order
 * of entries matter here.
 */
#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The tables a new account file must hold, in creation order, with the exact
// statements that create them (as SQLite keeps them, without the semicolon).
inline QList<QPair<QString, QString>> expectedAccountTables()
{
    // SQLite hands back the statement much as it was typed, so the blank before each comma is part
    // of what is compared. Neighbouring literals are joined with nothing between them: a blank at
    // a break, as in "BankInfo2 " followed by "VARCHAR(255)", has to stay on one side or the
    // other. The order is not numeric: T200 stands between T112 and T113. AUTOINC_INT in T113,
    // T114 and T115 is not a primary key, so SQLite fills in no number there and a NULL ID stays
    // NULL.
    return {
        { QStringLiteral("T100"),
            QStringLiteral(
                "CREATE TABLE T100 (ID INTEGER , BankName VARCHAR(255) , BankInfo1 VARCHAR(255) , BankInfo2 "
                "VARCHAR(255) , BankInfo3 VARCHAR(255) , TransitCode VARCHAR(255) , BankRouteNo VARCHAR(255) , "
                "BankAccountNo VARCHAR(255) , BankAccountNoPre VARCHAR(255) , BankAccountNoPost VARCHAR(255) , "
                "StartCheckNo INTEGER , CurrentCheckNo INTEGER , CheckWidth FLOAT , CheckHeight FLOAT , OffsetLeft "
                "FLOAT , OffsetRight FLOAT , OffsetUp FLOAT , OffsetDown FLOAT , Logo VARCHAR(255) , Signature "
                "VARCHAR(255) , PayableTo VARCHAR(255) , PayeeName VARCHAR(255) , PayeeAddr1 VARCHAR(255) , PayeeAddr2 "
                "VARCHAR(255) , PayeeAddr3 VARCHAR(255) , BlankBankStock VARCHAR(255) , ExField1 VARCHAR(255) , "
                "ExField2 VARCHAR(255) , ExField3 VARCHAR(255) , prefix VARCHAR(255) , suffix VARCHAR(255) , "
                "nodisplaymicr VARCHAR(255) , DBVersion INTEGER)") },
        { QStringLiteral("T104"),
            QStringLiteral(
                "CREATE TABLE T104 (CheckID INTEGER , CheckNo INTEGER , CheckDate VARCHAR(20) , Amount FLOAT , Memo "
                "VARCHAR(200) , Note1 VARCHAR(100) , Note2 VARCHAR(100) , AddDate VARCHAR(20) , PayableTo VARCHAR(100) "
                ", PayeeName VARCHAR(200) , PayeeAddress1 VARCHAR(200) , PayeeAddress2 VARCHAR(200) , PayeeAddress3 "
                "VARCHAR(200) , ExField1 VARCHAR(50) , ExField2 VARCHAR(50) , ExField3 VARCHAR(50) , ExField4 "
                "VARCHAR(50) , checked VARCHAR(2) , StubId INTEGER , PayerName VARCHAR(200) , PayerAddr1 VARCHAR(200) "
                ", PayerAddr2 VARCHAR(200) , PayerAddr3 VARCHAR(200) , BankName VARCHAR(200) , BankInfo1 VARCHAR(200) "
                ", BankInfo2 VARCHAR(200) , BankInfo3 VARCHAR(200) , TransitCode VARCHAR(20) , BankRouteNo VARCHAR(20) "
                ", BankAccountNo VARCHAR(20) , BankAccountNoPre VARCHAR(10) , BankAccountNoPost VARCHAR(4))") },
        { QStringLiteral("T111"),
            QStringLiteral("CREATE TABLE T111 (ID INTEGER , Field1 VARCHAR(255) , Field2 INTEGER , Field3 VARCHAR(20) "
                           ", Field4 INTEGER , Field5 VARCHAR(200))") },
        { QStringLiteral("T112"),
            QStringLiteral("CREATE TABLE T112 (ID INTEGER , Field1 VARCHAR(255) , Field2 INTEGER , Field3 VARCHAR(20) "
                           ", Field4 INTEGER , Field5 VARCHAR(200))") },
        { QStringLiteral("T200"),
            QStringLiteral(
                "CREATE TABLE T200 (ID INTEGER , FldName VARCHAR(255) , FldText TEXT , FldFontName VARCHAR(20) , "
                "FldFontSize INTEGER , FldFontType INTEGER , FldType VARCHAR(255) , LnThick INTEGER , XPos FLOAT , "
                "YPos FLOAT , XEndPos FLOAT , YEndPos FLOAT , Display INTEGER , NotForPreprint INTEGER)") },
        { QStringLiteral("T113"),
            QStringLiteral("CREATE TABLE T113 (ID AUTOINC_INT , Payee VARCHAR(100) , PayeeAddress1 VARCHAR(200) , "
                           "PayeeAddress2 VARCHAR(200) , PayeeAddress3 VARCHAR(200) , PayeeAddress4 VARCHAR(200))") },
        { QStringLiteral("T114"),
            QStringLiteral(
                "CREATE TABLE T114 (ID AUTOINC_INT , PayerName VARCHAR(200) , PayerAddr1 VARCHAR(200) , PayerAddr2 "
                "VARCHAR(200) , PayerAddr3 VARCHAR(200) , BankName VARCHAR(200) , BankInfo1 VARCHAR(200) , BankInfo2 "
                "VARCHAR(200) , BankInfo3 VARCHAR(200) , TransitCode VARCHAR(20) , BankRouteNo VARCHAR(20) , "
                "BankAccountNo VARCHAR(20) , BankAccountNoPre VARCHAR(20) , BankAccountNoPost VARCHAR(20))") },
        { QStringLiteral("T115"),
            QStringLiteral("CREATE TABLE T115 (ID AUTOINC_INT , Name VARCHAR(100) , FileOrder INTEGER , FormOrder "
                           "INTEGER , FldName VARCHAR(200))") },
        { QStringLiteral("Stub"),
            QStringLiteral("CREATE TABLE Stub (Id INTEGER , StubContent VARCHAR(255) , ERText1 VARCHAR(255) , ERText2 "
                           "VARCHAR(255) , ERText3 VARCHAR(255) , ERNumber1 INTEGER , ERNumber2 INTEGER)") },
    };
}

// The tables of issued checks that follow the nine, with their statements.
inline QList<QPair<QString, QString>> expectedIssuedTables()
{
    // TestSupport::createOlderAccount drops these same four tables by name, so a table added here
    // has to be added there too, or an "older" file would still hold it. The columns are not typed
    // as in T104: CheckNo is text here but INTEGER there, and PayFileSent counts whole cents in
    // AmountCents where PrintLog and CheckVoid have a FLOAT Amount.
    return {
        { QStringLiteral("PrintLog"),
            QStringLiteral("CREATE TABLE PrintLog (LogID INTEGER , BatchID INTEGER , CheckID INTEGER , CheckNo "
                           "VARCHAR(20) , Amount FLOAT , PayableTo VARCHAR(100) , CheckDate VARCHAR(20) , RoutingNo "
                           "VARCHAR(20) , AccountNo VARCHAR(40) , PrintedAt VARCHAR(20) , Destination VARCHAR(255) , "
                           "Reprint INTEGER , DraftGone INTEGER)") },
        { QStringLiteral("CheckVoid"),
            QStringLiteral("CREATE TABLE CheckVoid (VoidID INTEGER , CheckID INTEGER , CheckNo VARCHAR(20) , Amount "
                           "FLOAT , PayableTo VARCHAR(100) , CheckDate VARCHAR(20) , RoutingNo VARCHAR(20) , "
                           "AccountNo VARCHAR(40) , VoidedAt VARCHAR(20) , Reason VARCHAR(255) , DraftGone INTEGER)") },
        { QStringLiteral("PayFileSent"),
            QStringLiteral("CREATE TABLE PayFileSent (Kind VARCHAR(1) , CheckID INTEGER , CheckNo VARCHAR(20) , "
                           "AmountCents INTEGER , RoutingNo VARCHAR(20) , AccountNo VARCHAR(40) , CheckDate "
                           "VARCHAR(20) , FileName VARCHAR(255) , SentAt VARCHAR(20))") },
        { QStringLiteral("PayFileTemplate"),
            QStringLiteral("CREATE TABLE PayFileTemplate (Name VARCHAR(100) , Definition TEXT)") },
    };
}

// Every table of a new account file, in creation order.
inline QList<QPair<QString, QString>> expectedAllTables()
{
    // Joining keeps the order of both lists: the nine account tables take places 0 to 8 and the
    // four of issued checks 9 to 12, thirteen in all. Swapping the operands would break a
    // comparison by position, though the same tables would be listed.
    return expectedAccountTables() + expectedIssuedTables();
}
