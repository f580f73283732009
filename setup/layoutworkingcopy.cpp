/*
 * Holds the layout fields as text records while they are edited, and converts them to and from
 * stored fields. read() fills the list through load(), which also empties the undo list. A change
 * is bracketed by beginEdit() and endEdit(); endEdit() pushes the earlier record when the two
 * differ, and undo() pops it back. Positions become numbers in inches only for arithmetic or for
 * fieldOf(), which save() runs on each named record just before writing it.
 */
#include "setup/layoutworkingcopy.h"

#include "core/formats.h"

#include <algorithm>
#include <cmath>

namespace Design {

FieldKind kindOf(const QString &fldType)
{
    const QString t = fldType.toLower();
    if (t == QLatin1String("text"))
        return FieldKind::Text;
    if (t == QLatin1String("regular"))
        return FieldKind::Regular;
    if (t == QLatin1String("line"))
        return FieldKind::Line;
    if (t == QLatin1String("graph"))
        return FieldKind::Graph;
    // An unknown or empty type lands here, and nudge() then moves the start point alone.
    return FieldKind::Other;
}

QString positionText(double inches)
{
    return QString::number(inches, 'f', 2);
}

namespace {
double round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}
double clampTo(double v, double limit)
{
    // NaN would pass through std::clamp unchanged, and an infinity would land on an edge; both
    // become 0 instead.
    if (!std::isfinite(v))
        return 0;
    // Rounding comes first and the limits have at most two decimals, so the result has two as
    // well: 1.237 gives 1.24, 8.504 gives 8.5.
    return std::clamp(round2(v), 0.0, limit);
}
} // namespace

double clampX(double inches)
{
    return clampTo(inches, FaceWidth);
}

double clampY(double inches)
{
    return clampTo(inches, FaceHeight);
}

int styleIndex(const QString &fldFontType)
{
    if (fldFontType == QLatin1String("1"))
        return 1;
    if (fldFontType == QLatin1String("2"))
        return 2;
    return 0;
}

} // namespace Design

namespace {

int wholeNumber(const QString &text)
{
    // A blank column counts as 0; other text must convert.
    return text.trimmed().isEmpty() ? 0 : Formats::toInt(text);
}

double number(const QString &text)
{
    return text.trimmed().isEmpty() ? 0.0 : Formats::toDouble(text);
}

// How far a field spanning [lo, hi] may move by d and stay on [0, limit].
double allowedShift(double d, double lo, double hi, double limit)
{
    // A span from 7.0 to 8.2 asked to move 0.5 on a width of 8.5 gets 0.3. One already past the
    // edge gets 0, not a pull backwards.
    if (d > 0)
        return std::min(d, std::max(0.0, limit - hi));
    if (d < 0)
        return std::max(d, std::min(0.0, -lo));
    return 0;
}

} // namespace

bool TInfoRecord::operator==(const TInfoRecord &o) const
{
    // Numbers compare as text, so "1.5" and "1.50" differ, and endEdit() counts that as a change.
    return ID == o.ID && FldName == o.FldName && FldText == o.FldText && FldFontName == o.FldFontName
        && FldFontSize == o.FldFontSize && FldFontType == o.FldFontType && FldType == o.FldType && LnThick == o.LnThick
        && XPos == o.XPos && YPos == o.YPos && XEndPos == o.XEndPos && YEndPos == o.YEndPos && Display == o.Display;
}

TInfoRecord TInfoRecord::of(const LayoutField &f)
{
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 reads "0.3", yet keep decimals
    // beyond the second until the field is edited.
    const auto number = [](double v) { return QString::number(v, 'g', 15); };
    TInfoRecord r;
    r.ID = f.id;
    r.FldName = f.name;
    r.FldText = f.text;
    r.FldFontName = f.fontName;
    r.FldFontSize = QString::number(f.fontSize);
    r.FldFontType = QString::number(fontStyleCode(f.style));
    r.FldType = f.type;
    r.LnThick = QString::number(f.lineThick);
    r.XPos = number(f.x);
    r.YPos = number(f.y);
    r.XEndPos = number(f.xEnd);
    r.YEndPos = number(f.yEnd);
    r.Display = f.displayed ? QStringLiteral("1") : QStringLiteral("0");
    return r;
}

void LayoutWorkingCopy::read(const QString &file)
{
    QList<TInfoRecord> records;
    for (const LayoutField &f : readCheckFaceFields(file))
        records << TInfoRecord::of(f);
    // Reached only when every field was read, so a failed read leaves the earlier records and undo
    // list in place.
    load(records);
}

void LayoutWorkingCopy::load(const QList<TInfoRecord> &records)
{
    m_records = records;
    // Undo entries refer to records by list position, which means nothing in a new list.
    clearUndo();
}

int LayoutWorkingCopy::GetIndex(int id) const
{
    for (int i = 0; i < m_records.size(); ++i) {
        if (m_records.at(i).ID == id)
            return i;
    }
    return -1;
}

LayoutField LayoutWorkingCopy::fieldOf(const TInfoRecord &r)
{
    LayoutField f;
    f.id = r.ID;
    f.name = r.FldName;
    f.type = r.FldType;
    f.text = r.FldText;
    f.fontName = r.FldFontName;
    f.fontSize = wholeNumber(r.FldFontSize);
    f.style = fontStyleFromCode(r.FldFontType);
    f.lineThick = wholeNumber(r.LnThick);
    f.x = number(r.XPos);
    f.y = number(r.YPos);
    f.xEnd = number(r.XEndPos);
    f.yEnd = number(r.YEndPos);
    f.displayed = r.Display == QLatin1String("1");
    return f;
}

QList<LayoutField> LayoutWorkingCopy::fields() const
{
    QList<LayoutField> out;
    for (const TInfoRecord &r : m_records)
        out << fieldOf(r);
    return out;
}

bool LayoutWorkingCopy::nudge(int index, double dx, double dy)
{
    if (index < 0 || index >= m_records.size())
        return false;
    TInfoRecord &r = m_records[index];
    const Design::FieldKind kind = Design::kindOf(r.FldType);
    const bool spans = kind == Design::FieldKind::Line || kind == Design::FieldKind::Graph;
    const double x = number(r.XPos), y = number(r.YPos);
    const double xEnd = number(r.XEndPos), yEnd = number(r.YEndPos);
    // The end may lie left of or above the start, so the outer edges come from min and max. Other
    // kinds are limited by their start point alone.
    const double sx = spans ? allowedShift(dx, std::min(x, xEnd), std::max(x, xEnd), Design::FaceWidth)
                            : allowedShift(dx, x, x, Design::FaceWidth);
    const double sy = spans ? allowedShift(dy, std::min(y, yEnd), std::max(y, yEnd), Design::FaceHeight)
                            : allowedShift(dy, y, y, Design::FaceHeight);
    if (sx == 0 && sy == 0)
        return false;
    const TInfoRecord before = r;
    r.XPos = Design::positionText(Design::clampX(x + sx));
    r.YPos = Design::positionText(Design::clampY(y + sy));
    if (spans) {
        r.XEndPos = Design::positionText(Design::clampX(xEnd + sx));
        r.YEndPos = Design::positionText(Design::clampY(yEnd + sy));
    }
    // Rounding can swallow a tiny shift: "1.00" moved by 0.004 is still "1.00", and the answer is
    // false.
    return r != before;
}

void LayoutWorkingCopy::beginEdit(int index)
{
    if (index < 0 || index >= m_records.size()) {
        m_editIndex = -1;
        return;
    }
    m_editIndex = index;
    m_editBefore = m_records.at(index);
}

bool LayoutWorkingCopy::endEdit()
{
    const int index = m_editIndex;
    // Cleared before the checks, so the edit is closed whether or not it is kept.
    m_editIndex = -1;
    if (index < 0 || index >= m_records.size() || m_records.at(index) == m_editBefore)
        return false;
    m_undo.append({ index, m_editBefore });
    return true;
}

int LayoutWorkingCopy::undo()
{
    if (m_undo.isEmpty())
        return -1;
    const Change c = m_undo.takeLast();
    if (c.index >= m_records.size())
        return -1;
    m_records[c.index] = c.before;
    return c.index;
}

void LayoutWorkingCopy::clearUndo()
{
    m_undo.clear();
    // Drops an open edit too; otherwise endEdit() could compare against a record from before the
    // reset.
    m_editIndex = -1;
}

void LayoutWorkingCopy::save(const QString &file) const
{
    for (const TInfoRecord &r : m_records) {
        if (!r.FldName.isEmpty())
            updateLayoutField(file, fieldOf(r));
    }
}
