#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class Database;

// One entry of the payer book T114: a payer with address and bank details.
struct Payer
{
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

// One entry of the payee book T113, keyed by the pay-to text.
struct Payee
{
    QString Payee;
    QString PayeeAddress1; // the payee name
    QString PayeeAddress2;
    QString PayeeAddress3;
    QString PayeeAddress4;
};

// Names are looked up exactly, letter case included.
namespace AddressBooks {

// The books' names in stored order.
QStringList payerNames(const QString &file);
QStringList payeeNames(const QString &file);

std::optional<Payer> findPayer(const QString &file, const QString &name);
std::optional<Payee> findPayee(const QString &file, const QString &payTo);

// Adds the entry, or rewrites every entry of that name, on db inside the
// caller's transaction.
void filePayer(Database &db, const Payer &p);
void filePayee(Database &db, const Payee &p);

} // namespace AddressBooks
