#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One draft of the register (a row of T104). Members are named after the columns.
struct Draft
{
    qint64 checkId = 0; // CheckID
    QString checkNo; // CheckNo, as the user typed it
    QString checkDate; // CheckDate, stored "YYYYMMDD"
    double amount = 0; // Amount
    QString memo; // Memo
    QString note1; // Note1
    QString note2; // Note2
    QString addDate; // AddDate, "YYYY-MM-DD hh:mm:ss"
    QString payableTo; // PayableTo
    QString payeeName; // PayeeName
    QString payeeAddress1; // PayeeAddress1
    QString payeeAddress2; // PayeeAddress2
    QString payeeAddress3; // PayeeAddress3
    QString exField1; // ExField1
    QString exField2; // ExField2: the position of the draft's category
    QString exField3; // ExField3
    QString exField4; // ExField4
    bool checked = false; // checked is "1"
    int stubId = 0; // StubId
    QString payerName; // PayerName
    QString payerAddr1; // PayerAddr1
    QString payerAddr2; // PayerAddr2
    QString payerAddr3; // PayerAddr3
    QString bankName; // BankName
    QString bankInfo1; // BankInfo1
    QString bankInfo2; // BankInfo2
    QString bankInfo3; // BankInfo3
    QString transitCode; // TransitCode
    QString bankRouteNo; // BankRouteNo
    QString bankAccountNo; // BankAccountNo
    QString bankAccountNoPre; // BankAccountNoPre
    QString bankAccountNoPost; // BankAccountNoPost
};

// The text members of a draft with the columns that hold them: every column
// but CheckID, Amount, checked and StubId, which readers turn into numbers
// each in their own way.
struct DraftTextColumn
{
    const char *column;
    QString Draft::*member;
};
const QList<DraftTextColumn> &draftTextColumns();

// The spelling of a column of the drafts table, whatever the case of name;
// empty when the table has no such column.
QString draftColumn(const QString &name);
// "asc" or "desc" in any case.
bool isSortOrder(const QString &order);

// The drafts whose CheckID is among checkIds, ordered by the column sortField
// (any case) and sortOrder ("asc" or "desc", any case). Throws QmError for an
// unknown column or direction, DbError when the file cannot be read and
// ConvertError when a number column holds text.
QList<Draft> readDrafts(
    const QString &file, const QList<qint64> &checkIds, const QString &sortField, const QString &sortOrder);

// The ids among checkIds that name no draft, in the order given.
QList<qint64> missingCheckIds(const QString &file, const QList<qint64> &checkIds);
