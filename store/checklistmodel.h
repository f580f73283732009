#pragma once

#include "store/database.h"
#include "store/drafts.h"
#include "store/issuedchecks.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantList>

#include <memory>

// The register's dataset: the drafts of T104 that a condition selects, in a
// chosen order, one column per T104 column in table order.
//
// Opening reads only what every row needs at once (its place, CheckID, the
// tick and the amount); the other columns are read in small blocks when a
// row is first shown and only the most recent blocks are kept, so a register
// of any size opens quickly and holds little. Ticks ("checked") change only
// the rows in memory: nothing is ever written back, and rows cannot be added
// through the model.
class CheckListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CheckListModel(QObject *parent = nullptr);
    ~CheckListModel() override;

    // The account file the dataset reads; set while closed.
    void setFile(const QString &file);
    QString file() const { return m_file; }

    // The drafts to list: a condition on T104 with ? marks for values (empty:
    // every draft) and the column (any case) and direction ("asc", "desc", any
    // case) to order by. A column that T104 does not have or another direction
    // throws QmError before anything reaches a statement.
    void setQuery(
        const QString &condition, const QVariantList &values, const QString &orderColumn, const QString &direction);
    // The statement the dataset stands for.
    QString query() const;
    // What open() reads of every listed draft: its place, CheckID, tick and
    // amount. The other columns are read a block at a time as rows show.
    QString placesQuery() const;
    QVariantList queryValues() const { return m_values; }

    // Reads the rows of the query; throws DbError. A long list is read in two
    // steps: open() reads the first FirstRows rows, so that the window shows
    // at once, and fetchRest() the others. Everything that needs the whole
    // list calls fetchRest() first.
    static constexpr int FirstRows = 512;
    void open();
    // Reads the rest of a list that open() left incomplete; rows the user has
    // ticked meanwhile stay ticked. Emits listComplete(). Throws DbError.
    void fetchRest();
    bool isComplete() const { return m_complete; }
    void close();
    bool isOpen() const { return m_open; }
    // Re-reads the rows; ticks return to their stored values.
    void refresh();

    int columnOf(const QString &name) const { return m_columns.indexOf(name); }
    QString columnName(int column) const { return m_columns.value(column); }
    // A value as stored, as text; empty for a row or column out of range.
    QString text(int row, const QString &column) const;
    // A whole row as a draft. Throws DbError when it cannot be read and
    // ConvertError when its amount is not a number.
    Draft draft(int row) const;
    // Only "checked" can change.
    void setText(int row, const QString &column, const QString &value);

    // Ticks without reading whole rows.
    bool isTicked(int row) const;
    QString checkId(int row) const;
    // The row's amount in cents (0 when it is not a number).
    qint64 amountCents(int row) const { return row >= 0 && row < m_cents.size() ? m_cents.at(row) : 0; }
    // Sets "checked" of every row at once.
    void setAllChecked(bool ticked);
    int tickedCount() const { return m_tickedCount; }
    // Sum of the ticked amounts, in cents.
    qint64 tickedCents() const { return m_tickedCents; }

    // Whether a row's draft was printed and when, and whether it is void:
    // read with the list and again by refreshIssueStates().
    IssueState issueState(int row) const;
    // The register's "Printed" text: the day of the last print, "VOID" for a
    // void draft, empty when never printed.
    QString printedText(int row) const;
    // Re-reads the states after a print or a void; ticks stay. Emits
    // issueStatesChanged(). Throws DbError.
    void refreshIssueStates();
    // Ticked drafts that were printed (and are not void), and void ones.
    struct TickedIssues
    {
        int printed = 0;
        int voided = 0;
    };
    TickedIssues tickedIssues() const;

    int currentRow() const { return m_current; }
    void setCurrentRow(int row);

    // Rows whose other columns are held in memory at the moment.
    int cachedRows() const;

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
    // fetchRest() has read the whole list; replaced when the file had changed
    // since open() and the list was read afresh (ticks are then reset).
    void listComplete(bool replaced);
    // The print and void states were read again.
    void issueStatesChanged();

private:
    struct Block
    {
        QList<QStringList> rows;
        quint64 used = 0;
    };

    struct Places;
    Places readPlaces(Database &db, const QString &sql, const QVariantList &values, int keep) const;
    void takePlaces(Places &&p);
    const QStringList *values(int row) const;
    void setTick(int row, const QString &value);
    QString tickText(int row) const;
    void clearRows();

    QString m_file;
    QString m_condition;
    QVariantList m_values;
    QString m_orderColumn;
    QString m_direction;
    QStringList m_columns;
    int m_idColumn;
    int m_checkedColumn;
    bool m_open = false;
    bool m_complete = true;
    int m_current = -1;

    // Per row, in list order.
    QList<qint64> m_rowids;
    QList<qint64> m_ids;
    QList<qint64> m_cents;
    QByteArray m_ticks; // '1' ticked, '0' not, 'x' another stored text
    QHash<int, QString> m_oddIds; // CheckIDs that are not whole numbers
    QHash<int, QString> m_oddTicks;
    int m_tickedCount = 0;
    qint64 m_tickedCents = 0;

    QHash<qint64, IssueState> m_states;
    std::unique_ptr<Database> m_db;
    mutable QHash<int, Block> m_blocks;
    mutable quint64 m_clock = 0;
};
