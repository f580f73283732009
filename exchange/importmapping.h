#pragma once

#include "store/importstore.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// One mapping box of the import window: the draft column it fills and the
// number (form order) under which a saved mapping refers to it.
struct MappingBox
{
    const char *objectName;
    const char *caption;
    const char *column;
    int formOrder;
    // The message shown when a required box has no choice; null when optional.
    const char *requiredMessage;
};

// Every box, in the order in which the required ones are checked.
const QList<MappingBox> &mappingBoxes();
// The index of the box filling that draft column, or of that form order; -1 when none.
int mappingBoxByColumn(const QString &column);
int mappingBoxByFormOrder(int formOrder);

// Which file column (0 for the first) each box takes; -1 for none.
class ImportMapping
{
public:
    ImportMapping();

    int position(int box) const { return m_positions.at(box); }
    void setPosition(int box, int filePosition) { m_positions[box] = filePosition < 0 ? -1 : filePosition; }
    // By draft column name; -1 when that column is not mapped.
    int position(const QString &column) const;
    bool isMapped(int box) const { return m_positions.at(box) >= 0; }

    // The message of the first required box without a choice; empty when all have one.
    QString missingRequired() const;

    // A saved mapping applied to a file of columnCount columns. A box whose
    // saved column lies beyond the file's columns is left without a choice.
    static ImportMapping fromSaved(const QList<SavedMappingRow> &rows, int columnCount);
    // The rows that save this mapping; captions are the file's column captions.
    QList<SavedMappingRow> toSaved(const QStringList &captions) const;

private:
    QVector<int> m_positions;
};
