/*
 * Reads the rows of T200 as LayoutField values and writes single fields back by ID. The two
 * readers differ only in their SQL: fieldsOf() opens the file and runs the query, and fieldOf()
 * converts each row. Every call opens the file for itself, so nothing is cached between them.
 */
#include "store/layoutfields.h"

#include "store/database.h"

namespace {

LayoutField fieldOf(const Row &row)
{
    LayoutField f;
    f.id = row.integer(QStringLiteral("ID"));
    f.name = row.text(QStringLiteral("FldName"));
    f.text = row.text(QStringLiteral("FldText"));
    f.fontName = row.text(QStringLiteral("FldFontName"));
    f.fontSize = row.integer(QStringLiteral("FldFontSize"));
    f.style = fontStyleFromCode(row.text(QStringLiteral("FldFontType")));
    f.type = row.text(QStringLiteral("FldType"));
    f.lineThick = row.integer(QStringLiteral("LnThick"));
    f.x = row.number(QStringLiteral("XPos"));
    f.y = row.number(QStringLiteral("YPos"));
    f.xEnd = row.number(QStringLiteral("XEndPos"));
    f.yEnd = row.number(QStringLiteral("YEndPos"));
    // Only the text "1" counts as set; "0", "2" or an empty text all give false.
    f.displayed = row.text(QStringLiteral("Display")) == QLatin1String("1");
    f.notForPreprint = row.text(QStringLiteral("NotForPreprint")) == QLatin1String("1");
    return f;
}

QList<LayoutField> fieldsOf(const QString &file, const QString &sql, const QVariantList &values = {})
{
    Database db(file);
    QList<LayoutField> fields;
    for (const Row &r : db.select(sql, values))
        fields << fieldOf(r);
    return fields;
}

} // namespace

QList<LayoutField> readLayoutFields(const QString &file)
{
    return fieldsOf(file, QStringLiteral("select * from T200"));
}

QList<LayoutField> readCheckFaceFields(const QString &file)
{
    // Leaves out IDs 30 to 36, the range isStubRole() tests; 29 (TextDollars) and 37 (Micr) are
    // kept. Both must change together.
    return fieldsOf(file, QStringLiteral("select * from T200 where ID<? OR ID>?"),
        { int(LayoutRole::StubCheckDate), int(LayoutRole::PayTo) });
}

bool updateLayoutField(const QString &file, const LayoutField &field)
{
    Database db(file);
    // The values follow the order of the marks, with the ID last for the where clause.
    const int changed = db.exec(QStringLiteral("update T200 set FldName=?, FldText=?, FldFontName=?, FldFontSize=?, "
                                               "FldFontType=?, XPos=?, YPos=?, XEndPos=?, YEndPos=?, LnThick=?, "
                                               "Display=? where ID=?"),
        { field.name, field.text, field.fontName, field.fontSize, fontStyleCode(field.style), field.x, field.y,
            field.xEnd, field.yEnd, field.lineThick, field.displayed ? 1 : 0, field.id });
    // SQLite counts a matched row even when its values stay the same, so false means that the ID
    // was not found.
    return changed > 0;
}
