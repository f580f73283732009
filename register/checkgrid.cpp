/*
 * Presents the check dataset as a grid table by translating grid columns to dataset columns, while
 * row numbers pass through unchanged. Cell data is fetched from the dataset on request, and its
 * reset, insert and change signals are passed on under the grid's own column numbers. The state
 * kept here is the column map, the sort arrows and the last marked row, which lets a move of the
 * current row redraw just the header cells concerned. A separate delegate paints the tick box
 * centred in its cell.
 */
#include "register/checkgrid.h"

#include "store/checklistmodel.h"

#include <QApplication>
#include <QPainter>
#include <QPolygon>
#include <QStyle>

namespace {
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

QImage rowMarker()
{
    QImage image(8, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygon({ QPoint(1, 1), QPoint(7, 5), QPoint(1, 9) }));
    return image;
}
} // namespace

// Position matters at both ends. The main window installs its tick delegate and flips ticks on
// column 0, and the issue-state handler in the constructor repaints the last column, so the entry
// without a field has to stay last.
const QList<CheckGridModel::Column> &CheckGridModel::gridColumns()
{
    static const QList<Column> columns = {
        { "Select", "checked", 51, kCentre },
        { "Check Num", "CheckNo", 69, kCentre },
        { "Payer Name", "PayerName", 75, kLeft },
        { "Payable To", "PayableTo", 75, kLeft },
        { "Check Amount", "Amount", 87, kRight },
        { "Check Date", "CheckDate", 75, kCentre },
        { "Memo", "Memo", 39, kLeft },
        { "Note1", "Note1", 45, kLeft },
        { "Note2", "Note2", 45, kLeft },
        { "Payee Name", "PayeeName", 75, kLeft },
        { "PayerAddress", "PayerAddr1", 87, kLeft },
        { "PayerAddress", "PayerAddr2", 87, kLeft },
        { "Serial Number", "CheckID", 93, kCentre },
        // Not a column of the drafts: the day of the last print, or VOID.
        { "Printed", "", 75, kCentre },
    };
    return columns;
}

CheckGridModel::CheckGridModel(CheckListModel *source, QObject *parent)
    : QAbstractTableModel(parent)
    , m_source(source)
{
    // The dataset's columns are looked up once, so the source must know them before this model is
    // built. An empty field gives -1, which sends data() to printedText and can never fall inside
    // a changed range in sourceChanged.
    for (const Column &c : gridColumns()) {
        m_sourceColumns << (*c.field ? source->columnOf(QString::fromLatin1(c.field)) : -1);
        m_titleImages << -1;
    }
    // Forgetting the marked row makes currentMoved, called after the reset, announce the new
    // current row even when its number is the same as before.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_markedRow = -1;
        beginResetModel();
    });
    // The reset has to end before currentMoved emits a header change, because views may not be
    // told of single rows in the middle of a reset.
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        endResetModel();
        currentMoved();
    });
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
        [this](const QModelIndex &, int first, int last) { beginInsertRows(QModelIndex(), first, last); });
    connect(source, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(source, &QAbstractItemModel::dataChanged, this, &CheckGridModel::sourceChanged);
    connect(source, &CheckListModel::afterScroll, this, &CheckGridModel::currentMoved);
    connect(source, &CheckListModel::issueStatesChanged, this, [this] {
        const int c = int(gridColumns().size()) - 1;
        if (rowCount() > 0)
            emit dataChanged(index(0, c), index(rowCount() - 1, c), { Qt::DisplayRole });
    });
}

QString CheckGridModel::fieldName(int column) const
{
    if (column < 0 || column >= gridColumns().size())
        return QString();
    return QString::fromLatin1(gridColumns().at(column).field);
}

// Finds the first column with that field, or -1; "CheckID" gives 12, counting from 0.
int CheckGridModel::columnOfField(const QString &field) const
{
    for (int c = 0; c < gridColumns().size(); ++c) {
        if (field == QLatin1String(gridColumns().at(c).field))
            return c;
    }
    return -1;
}

void CheckGridModel::setTitleImage(int column, int image)
{
    if (column < 0 || column >= m_titleImages.size())
        return;
    m_titleImages[column] = image;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void CheckGridModel::clearTitleImages()
{
    m_titleImages.fill(-1);
    emit headerDataChanged(Qt::Horizontal, 0, int(m_titleImages.size()) - 1);
}

QImage CheckGridModel::sortImage(int image)
{
    QImage arrow(16, 16, QImage::Format_ARGB32_Premultiplied);
    arrow.fill(Qt::transparent);
    QPainter p(&arrow);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    if (image == 0)
        p.drawPolygon(QPolygon({ QPoint(8, 4), QPoint(13, 11), QPoint(3, 11) }));
    else
        p.drawPolygon(QPolygon({ QPoint(3, 5), QPoint(13, 5), QPoint(8, 12) }));
    return arrow;
}

int CheckGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_source->rowCount();
}

int CheckGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(gridColumns().size());
}

QVariant CheckGridModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(gridColumns().at(index.column()).alignment);
    // The "Printed" column has no dataset column behind it, so it answers the display role and
    // leaves the others empty. Alignment was dealt with above and works for it too.
    if (m_sourceColumns.at(index.column()) < 0)
        return role == Qt::DisplayRole ? QVariant(m_source->printedText(index.row())) : QVariant();
    return m_source->data(m_source->index(index.row(), m_sourceColumns.at(index.column())), role);
}

Qt::ItemFlags CheckGridModel::flags(const QModelIndex &index) const
{
    // The tick flips on a click handled by the window, never by an editor.
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant CheckGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= gridColumns().size())
            return QVariant();
        if (role == Qt::DisplayRole)
            return QString::fromLatin1(gridColumns().at(section).title);
        if (role == Qt::DecorationRole && titleImage(section) >= 0)
            return sortImage(titleImage(section));
        return QVariant();
    }
    if (role == Qt::DecorationRole && section == m_source->currentRow()) {
        static const QImage marker = rowMarker();
        return marker;
    }
    return QVariant();
}

// The grid orders its columns differently from the dataset, so one changed block there may be
// scattered here. Each grid column whose source lies in the block is announced separately, over
// the same rows.
void CheckGridModel::sourceChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    for (int c = 0; c < m_sourceColumns.size(); ++c) {
        const int s = m_sourceColumns.at(c);
        if (s >= topLeft.column() && s <= bottomRight.column())
            emit dataChanged(index(topLeft.row(), c), index(bottomRight.row(), c), roles);
    }
}

// Redraws the row header of the old and the new current row. The new row is stored before the
// signals go out, and the old one is checked against rowCount because the list may have become
// shorter.
void CheckGridModel::currentMoved()
{
    const int now = m_source->currentRow();
    if (now == m_markedRow)
        return;
    const int before = m_markedRow;
    m_markedRow = now;
    if (before >= 0 && before < rowCount())
        emit headerDataChanged(Qt::Vertical, before, before);
    if (now >= 0)
        emit headerDataChanged(Qt::Vertical, now, now);
}

// Paints in two passes: first the cell's background and selection with check box and text removed,
// then the box alone. The tick state is saved before the first pass strips the indicator.
void TickDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // The cell as usual, without its own indicator.
    const Qt::CheckState state = item.checkState;
    item.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    item.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    QStyleOptionViewItem box = option;
    box.features |= QStyleOptionViewItem::HasCheckIndicator;
    // The style is asked for the indicator's size; its position is dropped, and the box is centred
    // on the cell instead.
    const QRect indicator = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &box, widget);
    box.rect = QRect(QPoint(0, 0), indicator.size());
    box.rect.moveCenter(option.rect.center());
    box.state = option.state & ~QStyle::State_HasFocus;
    box.state |= state == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
}
