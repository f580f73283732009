#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

class Database;

// A check as it left the printer: the draft's values, and the routing and
// account numbers as its MICR line carries them.
struct IssuedCheck
{
    qint64 checkId = 0;
    QString checkNo;
    // As printed: the two-decimal value of the amount in figures.
    double amount = 0;
    QString payableTo;
    QString checkDate; // stored "YYYYMMDD"
    QString routingNo;
    // BankAccountNoPre + BankAccountNo + BankAccountNoPost, MICR symbols included.
    QString accountNo;
};

// What the register knows of a draft beyond its row: its last print and its void.
struct IssueState
{
    QString lastPrinted; // "YYYY-MM-DD hh:mm:ss"; empty when never printed
    bool voided = false;
    QString voidedAt;
    QString reason;

    bool printed() const { return !lastPrinted.isEmpty(); }
};

// The print log and the void marks of an account. Every write is one
// transaction; identifiers are taken inside it.
namespace IssuedChecks {

// Records one print run: a row per check, all with one new batch id (the
// result), each marked a reprint when its draft had been printed before.
// Throws DbError.
qint64 logPrint(
    const QString &file, const QList<IssuedCheck> &checks, const QString &destination, const QDateTime &when);

// The states of the drafts in T104 that have been printed or voided, by
// CheckID; empty for a file without the tables of issued checks.
QHash<qint64, IssueState> states(Database &db);
// The same for some drafts only.
QHash<qint64, IssueState> states(const QString &file, const QList<qint64> &checkIds);

struct VoidOutcome
{
    QList<qint64> voided;
    QList<qint64> alreadyVoid;
};
// Marks the drafts void with the time and reason, keeping what the bank was
// or would be told of each: the values of its last print, or the draft's own
// when it was never printed. All or none: an id without a draft throws
// QmError naming it and changes nothing.
VoidOutcome voidChecks(
    const QString &file, const QList<qint64> &checkIds, const QString &reason, const QDateTime &when);

struct SentVoid
{
    qint64 checkId = 0;
    QString checkNo;
    QString fileName;
    QString sentAt;
};
struct UnvoidOutcome
{
    QList<qint64> unvoided;
    QList<qint64> notVoid;
    // Voids a positive-pay file has told the bank of: they stay.
    QList<SentVoid> refused;
};
// Takes the void off the drafts, unless the bank has been sent it: then
// nothing is changed and `refused` names those drafts. An id without a draft
// throws QmError.
UnvoidOutcome unvoidChecks(const QString &file, const QList<qint64> &checkIds);

// Inside the transaction that deletes the drafts: their log and void rows
// stay, set apart from any draft that later gets the same CheckID.
void detachDeleted(Database &db, const QVariantList &checkIds);

// "YYYY-MM-DD hh:mm:ss" of a stored time as the register shows it: the short
// date; empty stays empty.
QString shownDay(const QString &stored);

} // namespace IssuedChecks
