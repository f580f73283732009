/*
 * Ties the fields of a check to the columns of a file. One fixed table lists the fields, and an
 * ImportMapping keeps for each entry, at the same index, a column position counted from 0 or -1
 * for none. Stored mappings refer to an entry by its formOrder and not by its index, so fromSaved
 * and toSaved translate between the two.
 */
#include "exchange/importmapping.h"

// Built on the first call and kept until the program ends, so references to it stay valid. Each
// formOrder must be unique, because lookups stop at the first match, and must keep its value,
// because saved mappings are matched by it. A null message marks a field that may stay unmapped.
const QList<MappingBox> &mappingBoxes()
{
    static const QList<MappingBox> boxes = {
        { "cmbPayableTo", "Check Payable to Name:", "PayableTo", 1, nullptr },
        { "cmbNote1", "Note1(Max 255 Char):", "Note1", 2, nullptr },
        { "cmbAmount", "* Amount(Decimal):", "Amount", 5, "Please select Amount field from above." },
        { "cmbNote2", "Note2(Max 255 Char):", "Note2", 7, nullptr },
        { "cmbCheckNO", "Check Number(Integer):", "CheckNo", 9, nullptr },
        { "cmbPayerAddress1", "Payer Address 1", "PayerAddr1", 11, nullptr },
        { "cmbCheckDate", "Check Date(Default now):", "CheckDate", 13, nullptr },
        { "cmbPayerAddress2", "Payer Address 2", "PayerAddr2", 15, nullptr },
        { "cmbMemo", "Memo(Max 100 char):", "Memo", 16, nullptr },
        { "cmbPayerAddress3", "Payer Address 3", "PayerAddr3", 19, nullptr },
        { "cmbPayerName", "* Payer Name", "PayerName", 21, "Please select Payer Name from above." },
        { "cmbPayeeName", "Payee Name(Max 100):", "PayeeName", 23, nullptr },
        { "cmbPayeeAddress1", "Payee Address Line 1", "PayeeAddress1", 25, nullptr },
        { "cmbPayeeAddress2", "Payee Address Line 2", "PayeeAddress2", 27, nullptr },
        { "cmbPayeeAddress3", "Payee Address Line 3", "PayeeAddress3", 29, nullptr },
        { "cmbRoutNumber", "* Payer Routing Number", "BankRouteNo", 31,
            "Please select Payer Routing Number from above." },
        { "cmbBankAccount", "* Payer Bank Account", "BankAccountNo", 33,
            "Please select Payer BankAccount from above." },
        { "cmbTransitCode", "Transit Code", "TransitCode", 35, nullptr },
        { "cmbBankName", "* Bank Name:", "BankName", 42, "Please select Bank Name from above." },
        { "cmbBankInfo1", "Bank Info1", "BankInfo1", 43, nullptr },
        { "cmbBankInfo2", "Bank Info2", "BankInfo2", 44, nullptr },
        { "cmbBankInfo3", "Bank Info3", "BankInfo3", 45, nullptr },
    };
    return boxes;
}

// The comparison is exact, including case; -1 means no such column.
int mappingBoxByColumn(const QString &column)
{
    const QList<MappingBox> &boxes = mappingBoxes();
    for (int i = 0; i < boxes.size(); ++i) {
        if (column == QLatin1String(boxes.at(i).column))
            return i;
    }
    return -1;
}

int mappingBoxByFormOrder(int formOrder)
{
    const QList<MappingBox> &boxes = mappingBoxes();
    for (int i = 0; i < boxes.size(); ++i) {
        if (boxes.at(i).formOrder == formOrder)
            return i;
    }
    return -1;
}

// Starts with one slot per table entry, all unmapped, so a table index can be used on m_positions
// directly.
ImportMapping::ImportMapping()
    : m_positions(mappingBoxes().size(), -1)
{ }

// An unknown column and an unmapped one both give -1, so a caller cannot tell them apart.
int ImportMapping::position(const QString &column) const
{
    const int box = mappingBoxByColumn(column);
    return box < 0 ? -1 : m_positions.at(box);
}

// Reports one field at a time, in table order: with both Amount and Bank Name missing, the message
// is about Amount. An empty text means that nothing is missing.
QString ImportMapping::missingRequired() const
{
    const QList<MappingBox> &boxes = mappingBoxes();
    for (int i = 0; i < boxes.size(); ++i) {
        if (boxes.at(i).requiredMessage && m_positions.at(i) < 0)
            return QString::fromLatin1(boxes.at(i).requiredMessage);
    }
    return QString();
}

// Only the stored positions count; the caption saved beside them is not compared with the file.
ImportMapping ImportMapping::fromSaved(const QList<SavedMappingRow> &rows, int columnCount)
{
    ImportMapping m;
    const QList<MappingBox> &boxes = mappingBoxes();
    for (int box = 0; box < boxes.size(); ++box) {
        for (const SavedMappingRow &r : rows) {
            if (r.formOrder != boxes.at(box).formOrder)
                continue;
            // A position beyond the file leaves the field unmapped: with 5 columns, 4 is taken and
            // 5 is not.
            if (r.fileOrder >= 0 && r.fileOrder < columnCount)
                m.m_positions[box] = r.fileOrder;
            // The first row for a field decides, even when its position was refused, so a later
            // duplicate is not tried.
            break;
        }
    }
    return m;
}

// Unmapped fields get no row, and fromSaved leaves a field without a row at -1, so the round trip
// keeps them unmapped.
QList<SavedMappingRow> ImportMapping::toSaved(const QStringList &captions) const
{
    QList<SavedMappingRow> rows;
    const QList<MappingBox> &boxes = mappingBoxes();
    for (int box = 0; box < boxes.size(); ++box) {
        const int p = m_positions.at(box);
        if (p < 0)
            continue;
        SavedMappingRow r;
        r.fileOrder = p;
        r.formOrder = boxes.at(box).formOrder;
        // Gives an empty caption when the position lies outside the list.
        r.fldName = captions.value(p);
        rows << r;
    }
    return rows;
}
