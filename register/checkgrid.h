#pragma once

#include <QAbstractTableModel>
#include <QImage>
#include <QList>
#include <QStyledItemDelegate>

class CheckListModel;

// The register's grid over the check dataset: thirteen columns in the grid's
// order, the tick box first, then the "Printed" column (the last print's day
// or VOID), with their alignment, title images and a marker on the current
// row. It reads the dataset; it neither copies nor sorts it.
class CheckGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column
    {
        const char *title;
        const char *field;
        int width;
        Qt::Alignment alignment;
    };
    static const QList<Column> &gridColumns();

    explicit CheckGridModel(CheckListModel *source, QObject *parent = nullptr);

    QString fieldName(int column) const;
    int columnOfField(const QString &field) const;

    // Title images: 0 marks an ascending sort, 1 a descending one, -1 none.
    int titleImage(int column) const { return m_titleImages.value(column, -1); }
    void setTitleImage(int column, int image);
    void clearTitleImages();
    // The two 16 x 16 arrows of ImageList1.
    static QImage sortImage(int image);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void sourceChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);
    void currentMoved();

    CheckListModel *m_source;
    QList<int> m_sourceColumns;
    QList<int> m_titleImages;
    int m_markedRow = -1;
};

// Draws the tick box in the middle of its cell.
class TickDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
