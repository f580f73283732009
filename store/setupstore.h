#pragma once

#include "store/database.h"

#include <QList>
#include <QString>

#include <optional>

// The columns of the settings row (T100) that the check setup window edits.
struct CheckSetupValues
{
    QString BankAccountNoPre;
    QString BankAccountNoPost;
    QString CurrentCheckNo;
    QString Signature;
    QString Logo;
    QString PayableTo;
    QString PayeeName;
    QString PayeeAddr1;
    QString PayeeAddr2;
    QString PayeeAddr3;
    double OffsetLeft = 0; // inches
    double OffsetRight = 0;
    double OffsetUp = 0;
    double OffsetDown = 0;
    QString ExField1; // check position: "Top", "3-per-page" or as typed
    bool BlankBankStock = false; // stored "1" exactly when set
};

// The first settings row's values; none when T100 has no row. Throws DbError,
// and ConvertError for an offset that is not a number.
std::optional<CheckSetupValues> readCheckSetup(const QString &file);

enum class SetupWrite
{
    Updated,
    Inserted
};

// Updates the first settings row; when there is none, inserts one with ID 1,
// empty bank texts, an 8.5 x 3.5 in check and position "Top" (the offsets and
// the given position are then not written). Throws DbError.
SetupWrite writeCheckSetup(const QString &file, const CheckSetupValues &values);

// The first settings row as it stands; none when T100 has no row.
std::optional<Row> readSettingsRow(const QString &file);

// The layout designer's "Display MICR line" switch, kept in nodisplaymicr of
// the settings row with ID 1: "Y" on, "N" off.
void writeMicrSwitch(const QString &file, bool on);

// One layout field (T200 row) as the layout designer edits it: the ID and
// the texts of the other columns, NotForPreprint left out.
struct TInfoRecord
{
    qint32 ID = 0;
    QString FldName;
    QString FldText;
    QString FldFontName;
    QString FldFontSize;
    QString FldFontType;
    QString FldType;
    QString LnThick;
    QString XPos;
    QString YPos;
    QString XEndPos;
    QString YEndPos;
    QString Display;

    bool operator==(const TInfoRecord &o) const;
    bool operator!=(const TInfoRecord &o) const { return !(*this == o); }
};

// The check face's layout fields (the stub fields 30 to 36 left out), in
// table order. Throws DbError, and ConvertError for an ID that is not a number.
QList<TInfoRecord> readFaceRecords(const QString &file);

// Writes name, text, font, style, positions, line thickness and Display of the
// row with the record's ID (not its kind); false when no row has that ID.
bool updateFaceRecord(const QString &file, const TInfoRecord &record);
