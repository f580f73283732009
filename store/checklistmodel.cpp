#include "store/checklistmodel.h"

#include "core/errors.h"
#include "core/formats.h"
#include "store/schema.h"

CheckListModel::CheckListModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_sql(QStringLiteral("Select * from T104 where 1 = 0"))
    , m_columns(Schema::checkColumns())
{ }

void CheckListModel::setFile(const QString &file)
{
    m_file = file;
}

void CheckListModel::setQuery(const QString &sql, const QVariantList &values)
{
    m_sql = sql;
    m_values = values;
}

void CheckListModel::open()
{
    Rows rows;
    {
        Database db(m_file);
        rows = db.select(m_sql, m_values);
    }
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (const Row &r : rows) {
        QStringList values;
        values.reserve(m_columns.size());
        for (const QString &c : std::as_const(m_columns))
            values << r.text(c);
        m_rows.append(values);
    }
    m_open = true;
    m_current = m_rows.isEmpty() ? -1 : 0;
    endResetModel();
    emit afterScroll();
}

void CheckListModel::close()
{
    beginResetModel();
    m_rows.clear();
    m_open = false;
    m_current = -1;
    endResetModel();
}

void CheckListModel::refresh()
{
    open();
}

QString CheckListModel::text(int row, const QString &column) const
{
    const int c = columnOf(column);
    if (row < 0 || row >= m_rows.size() || c < 0)
        return QString();
    return m_rows.at(row).at(c);
}

void CheckListModel::setText(int row, const QString &column, const QString &value)
{
    const int c = columnOf(column);
    if (row < 0 || row >= m_rows.size() || c < 0)
        return;
    m_rows[row][c] = value;
    const QModelIndex i = index(row, c);
    emit dataChanged(i, i);
}

void CheckListModel::setCurrentRow(int row)
{
    if (row < -1 || row >= m_rows.size() || row == m_current)
        return;
    m_current = row;
    emit afterScroll();
}

int CheckListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CheckListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant CheckListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const QString &column = m_columns.at(index.column());
    const QString &value = m_rows.at(index.row()).at(index.column());
    if (column == QLatin1String("checked") && role == Qt::CheckStateRole)
        return value == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::EditRole)
        return value;
    if (role != Qt::DisplayRole)
        return QVariant();
    if (column == QLatin1String("checked"))
        return QVariant();
    if (column == QLatin1String("CheckDate")) {
        // A damaged date shows as stored rather than breaking the list.
        try {
            return Formats::showStoredDate(value);
        } catch (const QmError &) {
            return value;
        }
    }
    if (column == QLatin1String("Amount") && !value.isEmpty()) {
        bool ok = false;
        const double amount = value.toDouble(&ok);
        return ok ? Formats::amount(amount) : value;
    }
    return value;
}

bool CheckListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    if (m_columns.at(index.column()) != QLatin1String("checked"))
        return false;
    QString text;
    if (role == Qt::CheckStateRole)
        text = value.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
    else if (role == Qt::EditRole)
        text = value.toString();
    else
        return false;
    m_rows[index.row()][index.column()] = text;
    emit dataChanged(index, index, { Qt::DisplayRole, Qt::EditRole, Qt::CheckStateRole });
    return true;
}

Qt::ItemFlags CheckListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && m_columns.at(index.column()) == QLatin1String("checked"))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant CheckListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool CheckListModel::insertRows(int, int, const QModelIndex &)
{
    // Drafts are added by the editor and the import, never through the list.
    return false;
}
