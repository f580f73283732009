#pragma once

#include <QList>
#include <QString>

#include <optional>

class Database;

// The texts of one draft as the check editor shows and writes them; the
// editor keeps every value as the text the user sees.
struct Draft
{
    QString CheckNo;
    QString PayableTo;
    QString CheckDate;
    QString Amount;
    QString Memo;
    QString Note1;
    QString Note2;
    QString AddDate;
    QString PayeeName;
    QString PayeeAddress1;
    QString PayeeAddress2;
    QString PayeeAddress3;
    QString ExField2;
    QString PayerName;
    QString PayerAddr1;
    QString PayerAddr2;
    QString PayerAddr3;
    QString BankName;
    QString BankInfo1;
    QString BankInfo2;
    QString BankInfo3;
    QString TransitCode;
    QString BankRouteNo;
    QString BankAccountNo;
    QString BankAccountNoPre;
    QString BankAccountNoPost;
};

// What a new draft starts from: the account's defaults in T100.
struct EditorDefaults
{
    QString PayableTo;
    QString PayeeName;
    QString PayeeAddr1;
    QString PayeeAddr2;
    QString PayeeAddr3;
    QString BankAccountNoPre;
    QString BankAccountNoPost;
    QString Signature;
    QString CurrentCheckNo;
};

namespace DraftStore {

// The first settings row; all empty when the table has no row.
EditorDefaults readEditorDefaults(const QString &file);

// The draft whose CheckID is checkId; none when there is no such draft. The
// amount comes back formatted "%.2f", the category position as stored.
std::optional<Draft> loadDraft(const QString &file, const QString &checkId);

// Inserts d as a new draft with CheckID one more than the largest (1 in an
// empty register) and returns that CheckID. Runs on db inside the caller's
// transaction.
qint64 insertDraft(Database &db, const Draft &d);

// Rewrites the draft checkId with d; its CheckID stays.
void updateDraft(Database &db, const QString &checkId, const Draft &d);

} // namespace DraftStore
