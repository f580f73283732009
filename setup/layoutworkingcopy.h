#pragma once

#include "store/layoutfields.h"

#include <QList>
#include <QString>

// One layout field as the layout designer edits it: the ID and the texts of
// the other columns, as the user typed them (positions with two decimals).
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
    // The stored field in text form.
    static TInfoRecord of(const LayoutField &field);
};

// Positions, kinds and limits of the check face as the layout designer edits it.
namespace Design {

// The face: 8.5 x 3.5 in.
constexpr double FaceWidth = 8.5;
constexpr double FaceHeight = 3.5;
// Keyboard nudges, inches.
constexpr double Nudge = 0.01;
constexpr double BigNudge = 0.10;

enum class FieldKind
{
    Text, // a fixed caption the user may rewrite
    Regular, // filled with data when the check is drawn
    Line,
    Graph, // a picture
    Other
};
// FldType compared without regard to case.
FieldKind kindOf(const QString &fldType);

// A position as the designer stores it: two decimals, a point, whatever the locale.
QString positionText(double inches);
// Rounded to two decimals and kept on the face: 0 to 8.5 across, 0 to 3.5 down.
double clampX(double inches);
double clampY(double inches);

// The style box's position for a FldFontType: 1 bold, 2 italic, 0 regular.
int styleIndex(const QString &fldFontType);

} // namespace Design

// The designer's working copy of the layout: one record per field of the
// face, edited in place and written back only by save(). Every change made
// through beginEdit()/endEdit() can be undone, last first, for this visit.
class LayoutWorkingCopy
{
public:
    void load(const QList<TInfoRecord> &records);
    // The check face's fields of the account file (the stub fields left
    // out). Throws DbError, and ConvertError for a number column holding text.
    void read(const QString &file);
    const QList<TInfoRecord> &records() const { return m_records; }
    int size() const { return int(m_records.size()); }

    // Position in the list of the first record with that ID; -1 when none.
    int GetIndex(int id) const;
    TInfoRecord &record(int index) { return m_records[index]; }
    const TInfoRecord &record(int index) const { return m_records.at(index); }

    // The record as the drawing reads it. Throws ConvertError for a position,
    // font size or thickness that is not a number.
    static LayoutField fieldOf(const TInfoRecord &record);
    LayoutField field(int index) const { return fieldOf(m_records.at(index)); }
    QList<LayoutField> fields() const;

    // Moves the record by (dx, dy) inches as a whole: a line or picture keeps
    // its length, and the move stops where the field would leave the face.
    // Returns false when nothing moved.
    bool nudge(int index, double dx, double dy);

    // Undo: beginEdit remembers the record before a change; endEdit keeps that
    // memory only when the record did change. Returns whether it did.
    void beginEdit(int index);
    bool endEdit();
    bool editing() const { return m_editIndex >= 0; }
    bool canUndo() const { return !m_undo.isEmpty(); }
    // Puts back the last changed record; returns its position, -1 when there is nothing to undo.
    int undo();
    void clearUndo();

    // Writes every record with a name to the layout table, one row at a time,
    // in list order; a failure throws (DbError, or ConvertError for a number
    // that is not one) with the rows before it written.
    void save(const QString &file) const;

private:
    struct Change
    {
        int index;
        TInfoRecord before;
    };
    QList<TInfoRecord> m_records;
    QList<Change> m_undo;
    int m_editIndex = -1;
    TInfoRecord m_editBefore;
};
