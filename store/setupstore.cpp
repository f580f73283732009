/*
 * Carries the check setup values and the layout fields between an account file's tables T100 and
 * T200 and plain structs. Each function that takes a file opens its own Database on it for the
 * length of the call, so no connection or state is shared between calls. The setup is read through
 * readSettingsRow() and valuesOf(), and written in one transaction that first finds out whether a
 * row exists. Layout fields are read as a list and written back one record at a time, matched by
 * ID.
 */
#include "store/setupstore.h"

namespace {

// Columns are fetched by name, so their order in the table does not matter here. A column added to
// the struct needs a line here and a place in both statements of writeCheckSetup().
CheckSetupValues valuesOf(const Row &r)
{
    CheckSetupValues v;
    v.BankAccountNoPre = r.text(QStringLiteral("BankAccountNoPre"));
    v.BankAccountNoPost = r.text(QStringLiteral("BankAccountNoPost"));
    v.CurrentCheckNo = r.text(QStringLiteral("CurrentCheckNo"));
    v.Signature = r.text(QStringLiteral("Signature"));
    v.Logo = r.text(QStringLiteral("Logo"));
    v.PayableTo = r.text(QStringLiteral("PayableTo"));
    v.PayeeName = r.text(QStringLiteral("PayeeName"));
    v.PayeeAddr1 = r.text(QStringLiteral("PayeeAddr1"));
    v.PayeeAddr2 = r.text(QStringLiteral("PayeeAddr2"));
    v.PayeeAddr3 = r.text(QStringLiteral("PayeeAddr3"));
    v.OffsetLeft = r.number(QStringLiteral("OffsetLeft"));
    v.OffsetRight = r.number(QStringLiteral("OffsetRight"));
    v.OffsetUp = r.number(QStringLiteral("OffsetUp"));
    v.OffsetDown = r.number(QStringLiteral("OffsetDown"));
    v.ExField1 = r.text(QStringLiteral("ExField1"));
    // Anything but exactly "1" reads as false, for example "Y" or "0", and the next update stores
    // it as "0" through stockFlag().
    v.BlankBankStock = r.text(QStringLiteral("BlankBankStock")) == QLatin1String("1");
    return v;
}

QString stockFlag(bool blank)
{
    return blank ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

std::optional<Row> readSettingsRow(const QString &file)
{
    Database db(file);
    // The query names no order, so the first row is the one SQLite delivers first.
    const Rows rows = db.select(QStringLiteral("select * from T100"));
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

std::optional<CheckSetupValues> readCheckSetup(const QString &file)
{
    const std::optional<Row> row = readSettingsRow(file);
    // Passing the empty result on lets the caller tell a table without rows from a row of blank
    // values.
    if (!row)
        return std::nullopt;
    return valuesOf(*row);
}

SetupWrite writeCheckSetup(const QString &file, const CheckSetupValues &v)
{
    Database db(file);
    // The row to change is decided inside the write.
    Database::Transaction tx(db);
    // The ID fetched here also names the row for the update below, so a first row whose ID is not
    // 1 is still the one changed.
    const Rows rows = db.select(QStringLiteral("select ID from T100 limit 1"));
    SetupWrite result = SetupWrite::Updated;
    if (rows.isEmpty()) {
        // Values are bound by position, so the column list, the question marks and the value list
        // must change together. The fixed ID 1 is the one writeMicrSwitch() addresses.
        db.exec(QStringLiteral("insert into T100 (ID, BankName, BankInfo3, TransitCode, BankRouteNo, BankAccountNo, "
                               "BankAccountNoPre, BankAccountNoPost, CurrentCheckNo, Signature, Logo, PayableTo, "
                               "PayeeName, PayeeAddr1, PayeeAddr2, PayeeAddr3, CheckWidth, CheckHeight, ExField1, "
                               "BlankBankStock) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            { 1, QString(""), QString(""), QString(""), QString(""), QString(""), v.BankAccountNoPre,
                v.BankAccountNoPost, v.CurrentCheckNo, v.Signature, v.Logo, v.PayableTo, v.PayeeName, v.PayeeAddr1,
                v.PayeeAddr2, v.PayeeAddr3, 8.5, 3.5, QStringLiteral("Top"), stockFlag(v.BlankBankStock) });
        result = SetupWrite::Inserted;
    } else {
        // Logo stands before Signature here, the reverse of the insert, and the value list follows
        // that order. Swapping the two in one place alone would store each text in the other's
        // column.
        db.exec(QStringLiteral("update T100 set BankAccountNoPre=?, BankAccountNoPost=?, CurrentCheckNo=?, Logo=?, "
                               "Signature=?, PayableTo=?, PayeeName=?, PayeeAddr1=?, PayeeAddr2=?, PayeeAddr3=?, "
                               "OffsetLeft=?, OffsetRight=?, OffsetUp=?, OffsetDown=?, BlankBankStock=?, ExField1=? "
                               "where ID=?"),
            { v.BankAccountNoPre, v.BankAccountNoPost, v.CurrentCheckNo, v.Logo, v.Signature, v.PayableTo,
                v.PayeeName, v.PayeeAddr1, v.PayeeAddr2, v.PayeeAddr3, v.OffsetLeft, v.OffsetRight, v.OffsetUp,
                v.OffsetDown, stockFlag(v.BlankBankStock), v.ExField1, rows.first().value(QStringLiteral("ID")) });
    }
    // A statement that throws leaves the function before this line, so its work is not committed.
    tx.commit();
    return result;
}

void writeMicrSwitch(const QString &file, bool on)
{
    Database db(file);
    // Without a row of ID 1 the update matches nothing and the call returns normally.
    db.exec(QStringLiteral("update T100 set nodisplaymicr = ? where ID=1"),
        { on ? QStringLiteral("Y") : QStringLiteral("N") });
}

// The texts are compared as typed, so "1" and "1.0" count as different positions. A member added
// to the struct must be added here too, or a change to it goes unnoticed.
bool TInfoRecord::operator==(const TInfoRecord &o) const
{
    return ID == o.ID && FldName == o.FldName && FldText == o.FldText && FldFontName == o.FldFontName
        && FldFontSize == o.FldFontSize && FldFontType == o.FldFontType && FldType == o.FldType
        && LnThick == o.LnThick && XPos == o.XPos && YPos == o.YPos && XEndPos == o.XEndPos
        && YEndPos == o.YEndPos && Display == o.Display;
}

QList<TInfoRecord> readFaceRecords(const QString &file)
{
    Database db(file);
    QList<TInfoRecord> records;
    // IDs 29 and 37 are still read, while 30 and 36 are not.
    for (const Row &r : db.select(QStringLiteral("select * from T200 where ID<30 OR ID>36"))) {
        TInfoRecord rec;
        rec.ID = r.integer(QStringLiteral("ID"));
        rec.FldName = r.text(QStringLiteral("FldName"));
        rec.FldText = r.text(QStringLiteral("FldText"));
        rec.FldFontName = r.text(QStringLiteral("FldFontName"));
        rec.FldFontSize = r.text(QStringLiteral("FldFontSize"));
        rec.FldFontType = r.text(QStringLiteral("FldFontType"));
        rec.FldType = r.text(QStringLiteral("FldType"));
        rec.LnThick = r.text(QStringLiteral("LnThick"));
        rec.XPos = r.text(QStringLiteral("XPos"));
        rec.YPos = r.text(QStringLiteral("YPos"));
        rec.XEndPos = r.text(QStringLiteral("XEndPos"));
        rec.YEndPos = r.text(QStringLiteral("YEndPos"));
        rec.Display = r.text(QStringLiteral("Display"));
        records << rec;
    }
    return records;
}

bool updateFaceRecord(const QString &file, const TInfoRecord &r)
{
    Database db(file);
    // FldType is read and compared but not written, so a record that differs in it alone leaves
    // the row's kind as it was. SQLite counts a matched row even when the new values equal the old
    // ones, so saving an unchanged record still gives true.
    return db.exec(QStringLiteral("update T200 set FldName=?, FldText=?, FldFontName=?, FldFontSize=?, "
                                  "FldFontType=?, XPos=?, YPos=?, XEndPos=?, YEndPos=?, LnThick=?, Display=? "
                                  "where ID=?"),
               { r.FldName, r.FldText, r.FldFontName, r.FldFontSize, r.FldFontType, r.XPos, r.YPos, r.XEndPos,
                   r.YEndPos, r.LnThick, r.Display, r.ID })
        > 0;
}
