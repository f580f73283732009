#pragma once

#include "store/schema.h"

#include <QString>

#include <optional>

// The settings row of an account (T100): bank defaults, the check number
// counter, the default payee, pictures, print offsets, check position and
// stock. One member per column, named after it.
struct AccountSettings
{
    int id = 1; // ID
    QString bankName; // BankName
    QString bankInfo1; // BankInfo1
    QString bankInfo2; // BankInfo2
    QString bankInfo3; // BankInfo3
    QString transitCode; // TransitCode
    QString bankRouteNo; // BankRouteNo
    QString bankAccountNo; // BankAccountNo
    QString bankAccountNoPre; // BankAccountNoPre
    QString bankAccountNoPost; // BankAccountNoPost
    // Check numbers are kept as the text the user typed: the setup window
    // stores them unchecked, and they are printed, not counted with.
    QString startCheckNo; // StartCheckNo
    QString currentCheckNo; // CurrentCheckNo
    double checkWidth = 0; // CheckWidth, inches
    double checkHeight = 0; // CheckHeight, inches
    double offsetLeft = 0; // OffsetLeft, inches
    double offsetRight = 0; // OffsetRight, inches
    double offsetUp = 0; // OffsetUp, inches
    double offsetDown = 0; // OffsetDown, inches
    QString logo; // Logo: picture file
    QString signature; // Signature: picture file
    QString payableTo; // PayableTo
    QString payeeName; // PayeeName
    QString payeeAddr1; // PayeeAddr1
    QString payeeAddr2; // PayeeAddr2
    QString payeeAddr3; // PayeeAddr3
    bool blankBankStock = false; // BlankBankStock is "1": blank stock, else pre-printed checks
    QString exField1; // ExField1: the check position, "Top" or "3-per-page"
    QString exField2; // ExField2
    QString exField3; // ExField3
    QString prefix; // prefix
    QString suffix; // suffix
    // nodisplaymicr is "Y": in spite of its name, the layout designer's
    // "Display MICR line" switch is on.
    bool noDisplayMicr = false;
    // DBVersion: a row written from scratch belongs to a file of the current layout.
    int dbVersion = Schema::kLayoutVersion;

    // The position compared without regard to case; anything else is "Top".
    bool threePerPage() const { return exField1.compare(QLatin1String("3-per-page"), Qt::CaseInsensitive) == 0; }
};

// The first settings row of the account file; none when the table is empty.
// Throws DbError when the file cannot be read and ConvertError for a number
// column holding text.
std::optional<AccountSettings> readAccountSettings(const QString &file);

// Writes every column of the row whose ID is settings.id. Returns false when
// there is no such row.
bool updateAccountSettings(const QString &file, const AccountSettings &settings);
// Adds the row, every column written.
void insertAccountSettings(const QString &file, const AccountSettings &settings);
