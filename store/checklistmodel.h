#pragma once

#include "store/database.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariantList>

// The register's dataset: the rows of a query on T104, one column per T104
// column in table order. Ticks ("checked") change only the rows in memory;
// nothing is ever written back, and rows cannot be added through the model.
class CheckListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CheckListModel(QObject *parent = nullptr);

    // The account file the dataset reads; set while closed.
    void setFile(const QString &file);
    QString file() const { return m_file; }
    void setQuery(const QString &sql, const QVariantList &values = {});
    QString query() const { return m_sql; }

    // Reads the rows of the query; throws DbError.
    void open();
    void close();
    bool isOpen() const { return m_open; }
    // Re-reads the rows; ticks return to their stored values.
    void refresh();

    int columnOf(const QString &name) const { return m_columns.indexOf(name); }
    QString columnName(int column) const { return m_columns.value(column); }
    QString text(int row, const QString &column) const;
    void setText(int row, const QString &column, const QString &value);

    int currentRow() const { return m_current; }
    void setCurrentRow(int row);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

signals:
    // The current row changed (the preview follows it).
    void afterScroll();

private:
    QString m_file;
    QString m_sql;
    QVariantList m_values;
    QStringList m_columns;
    QList<QStringList> m_rows;
    bool m_open = false;
    int m_current = -1;
};
