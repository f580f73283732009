/*
 * Feeds a register table from T104 in stages, so that a long list appears quickly. setFile() and
 * setQuery() prepare the read; open() then loads the row numbers, IDs, ticks and amounts of the
 * first rows, and fetchRest() appends the others. These per-row lists run in parallel, indexed by
 * the row's position, so they must grow and be replaced together. The remaining columns come
 * through values(), which reads blocks of rows by rowid on demand and drops the least recently
 * used. Changed ticks and their totals live in memory only.
 */
#include "store/checklistmodel.h"

#include "core/errors.h"
#include "core/formats.h"
#include "store/schema.h"

#include <QSqlRecord>

#include <cmath>

namespace {
constexpr int kBlockRows = 64;
// About two thousand rows: many screens of the grid, a few megabytes at most.
constexpr int kMaxBlocks = 32;

const QString kTable = QStringLiteral("T104");

qint64 centsOf(double amount)
{
    if (!std::isfinite(amount) || std::fabs(amount) > 1e15)
        return 0;
    return qRound64(amount * 100);
}
} // namespace

// The condition "1 = 0" selects nothing until setQuery() is called. Both column positions are
// looked up in m_columns, so that member must stay declared before them.
CheckListModel::CheckListModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_condition(QStringLiteral("1 = 0"))
    , m_columns(Schema::checkColumns())
    , m_idColumn(m_columns.indexOf(QStringLiteral("CheckID")))
    , m_checkedColumn(m_columns.indexOf(QStringLiteral("checked")))
{ }

CheckListModel::~CheckListModel() = default;

void CheckListModel::setFile(const QString &file)
{
    m_file = file;
}

// Checks everything before storing anything, so a throw leaves the former query in place. The rows
// already listed stay until the next open().
void CheckListModel::setQuery(
    const QString &condition, const QVariantList &values, const QString &orderColumn, const QString &direction)
{
    // The column and the direction become part of the statement's text, so
    // only the table's own column names and the two directions get there.
    const QString column = orderColumn.isEmpty() ? QString() : draftColumn(orderColumn);
    if (!orderColumn.isEmpty() && column.isEmpty())
        throw QmError(QStringLiteral("Invalid sort column: %1").arg(orderColumn));
    if (!orderColumn.isEmpty() && !isSortOrder(direction))
        throw QmError(QStringLiteral("Invalid sort order: %1").arg(direction));
    m_condition = condition;
    m_values = values;
    m_orderColumn = column;
    m_direction = direction.toLower();
}

QString CheckListModel::query() const
{
    QString sql = QStringLiteral("Select * from ") + kTable;
    if (!m_condition.isEmpty())
        sql += QStringLiteral(" where ") + m_condition;
    if (!m_orderColumn.isEmpty())
        sql += QStringLiteral(" order by ") + m_orderColumn + QLatin1Char(' ') + m_direction;
    return sql;
}

// readPlaces() takes these four columns by number, so their order here must match the indexes
// there.
QString CheckListModel::placesQuery() const
{
    QString sql = QStringLiteral("select rowid, CheckID, checked, Amount from ") + kTable;
    if (!m_condition.isEmpty())
        sql += QStringLiteral(" where ") + m_condition;
    if (!m_orderColumn.isEmpty())
        sql += QStringLiteral(" order by ") + m_orderColumn + QLatin1Char(' ') + m_direction;
    return sql;
}

// What the list holds of each row, in list order.
struct CheckListModel::Places
{
    // One entry per row in each list, whatever was stored. A CheckID that is not a whole number
    // has 0 in ids and its text in oddIds under the row's position; ticks and oddTicks pair up the
    // same way through 'x'.
    QList<qint64> rowids, ids, cents;
    QByteArray ticks;
    QHash<int, QString> oddIds, oddTicks;
    int tickedCount = 0;
    qint64 tickedCents = 0;
    bool more = false; // rows beyond those kept
};

// Reads at most keep rows (all when keep is negative).
CheckListModel::Places CheckListModel::readPlaces(
    Database &db, const QString &sql, const QVariantList &values, int keep) const
{
    Places p;
    db.scan(sql, values, [&](const Cursor &c) {
        const int row = int(p.rowids.size());
        // A row past the limit is only noted, not kept: it shows that the list goes on.
        if (keep >= 0 && row >= keep) {
            p.more = true;
            return;
        }
        p.rowids << c.integer(0);
        if (c.isInteger(1)) {
            p.ids << c.integer(1);
        } else {
            // The placeholder keeps ids as long as rowids.
            p.ids << 0;
            p.oddIds.insert(row, c.text(1));
        }
        bool ok = false;
        const double amount = c.number(3, &ok);
        const qint64 rowCents = ok ? centsOf(amount) : 0;
        p.cents << rowCents;
        const QByteArrayView tick = c.bytes(2);
        // Only the exact texts "1" and "0" are plain ticks; NULL and everything else go to 'x'
        // with their text kept aside.
        if (tick == "1" && !c.isNull(2)) {
            p.ticks += '1';
            ++p.tickedCount;
            p.tickedCents += rowCents;
        } else if (tick == "0" && !c.isNull(2)) {
            p.ticks += '0';
        } else {
            p.ticks += 'x';
            p.oddTicks.insert(row, c.text(2));
        }
    });
    return p;
}

void CheckListModel::open()
{
    auto db = std::make_unique<Database>(m_file);
    // One row more than is kept tells whether the list goes on.
    QVariantList values = m_values;
    // The limit is the last mark in the statement, so its value follows those of the condition.
    // With FirstRows at 512 it is 513: 513 rows found means 512 kept and more set, while exactly
    // 512 means the list is complete.
    values << FirstRows + 1;
    Places p = readPlaces(*db, placesQuery() + QStringLiteral(" limit ?"), values, FirstRows);
    QHash<qint64, IssueState> states = IssuedChecks::states(*db);

    // Both reads are done by now. Had one thrown, the former list, its states and its connection
    // would still be whole, and no reset would be left half finished.
    beginResetModel();
    m_states = std::move(states);
    m_db = std::move(db);
    m_open = true;
    m_complete = !p.more;
    takePlaces(std::move(p));
    endResetModel();
    emit afterScroll();
}

// Between a model reset's begin and end.
void CheckListModel::takePlaces(Places &&p)
{
    // Blocks are numbered by list position, so none of them fits the new order.
    m_blocks.clear();
    m_rowids = std::move(p.rowids);
    m_ids = std::move(p.ids);
    m_cents = std::move(p.cents);
    m_ticks = std::move(p.ticks);
    m_oddIds = std::move(p.oddIds);
    m_oddTicks = std::move(p.oddTicks);
    m_tickedCount = p.tickedCount;
    m_tickedCents = p.tickedCents;
    m_current = m_rowids.isEmpty() ? -1 : 0;
}

void CheckListModel::fetchRest()
{
    if (!m_open || m_complete)
        return;
    // Reads the whole list again from its first row, not just the remainder, so that the part
    // already shown can be compared. If this throws, m_complete is still false and the call can be
    // repeated.
    Places p = readPlaces(*m_db, placesQuery(), m_values, -1);
    const int known = int(m_rowids.size());
    m_complete = true;
    // The size test comes first because std::equal would otherwise run past the end of a shorter
    // new list. Only row numbers and their order are compared, not the other values.
    const bool samePrefix
        = p.rowids.size() >= known && std::equal(m_rowids.cbegin(), m_rowids.cend(), p.rowids.cbegin());
    if (!samePrefix) {
        // The file changed between the two reads: the list starts afresh.
        beginResetModel();
        takePlaces(std::move(p));
        endResetModel();
        emit afterScroll();
        emit listComplete(true);
        return;
    }
    const int total = int(p.rowids.size());
    if (total > known) {
        // The last row is inclusive: with 512 rows known and 700 in all, rows 512 to 699 are
        // added.
        beginInsertRows(QModelIndex(), known, total - 1);
        // A block cut short at the old end would miss the new rows.
        m_blocks.remove(known / kBlockRows);
        // Only the tail is taken over. The entries of the first rows stay as they are in memory,
        // which is what preserves ticks the user has changed since open().
        m_rowids.append(p.rowids.mid(known));
        m_ids.append(p.ids.mid(known));
        m_cents.append(p.cents.mid(known));
        m_ticks.append(p.ticks.mid(known));
        for (auto it = p.oddIds.cbegin(); it != p.oddIds.cend(); ++it) {
            // The keys need no shifting, since the second read also counted from row 0.
            if (it.key() >= known)
                m_oddIds.insert(it.key(), it.value());
        }
        for (auto it = p.oddTicks.cbegin(); it != p.oddTicks.cend(); ++it) {
            if (it.key() >= known)
                m_oddTicks.insert(it.key(), it.value());
        }
        // The totals already cover the earlier rows, including changes by the user, so only the
        // new ones are added.
        for (int row = known; row < total; ++row) {
            if (m_ticks.at(row) == '1') {
                ++m_tickedCount;
                m_tickedCents += m_cents.at(row);
            }
        }
        endInsertRows();
    }
    emit listComplete(false);
}

// Does not announce the change or touch the current row: the caller must hold a model reset open
// and set m_current itself.
void CheckListModel::clearRows()
{
    m_rowids.clear();
    m_ids.clear();
    m_cents.clear();
    m_ticks.clear();
    m_oddIds.clear();
    m_oddTicks.clear();
    m_blocks.clear();
    m_tickedCount = 0;
    m_tickedCents = 0;
}

IssueState CheckListModel::issueState(int row) const
{
    // A row with an odd CheckID has 0 in m_ids; looking that up would give it the state of a draft
    // numbered 0.
    if (row < 0 || row >= m_ids.size() || m_oddIds.contains(row))
        return IssueState();
    return m_states.value(m_ids.at(row));
}

QString CheckListModel::printedText(int row) const
{
    const IssueState s = issueState(row);
    // Being void outranks an earlier print, so the day is not shown then.
    if (s.voided)
        return QStringLiteral("VOID");
    return IssuedChecks::shownDay(s.lastPrinted);
}

void CheckListModel::refreshIssueStates()
{
    if (!m_open)
        return;
    m_states = IssuedChecks::states(*m_db);
    emit issueStatesChanged();
}

// Counts only rows read so far. A void draft that was also printed counts once, as void, and a
// ticked draft without a recorded state counts in neither figure.
CheckListModel::TickedIssues CheckListModel::tickedIssues() const
{
    TickedIssues t;
    if (m_states.isEmpty())
        return t;
    for (int row = 0; row < m_ticks.size(); ++row) {
        if (m_ticks.at(row) != '1' || m_oddIds.contains(row))
            continue;
        const auto it = m_states.constFind(m_ids.at(row));
        if (it == m_states.cend())
            continue;
        if (it->voided)
            ++t.voided;
        else if (it->printed())
            ++t.printed;
    }
    return t;
}

// The file and the query are kept, so open() can bring the list back.
void CheckListModel::close()
{
    beginResetModel();
    clearRows();
    m_states.clear();
    m_db.reset();
    m_open = false;
    m_complete = true;
    m_current = -1;
    endResetModel();
}

// Starts over like the first opening: the current row returns to the top, and a long list is again
// incomplete until fetchRest().
void CheckListModel::refresh()
{
    open();
}

// Returns null for a row out of range, a closed list or a row that has vanished from the file. The
// pointer leads into m_blocks, so use it before the next call, which may evict or insert a block.
// Row 130, for example, lies in block 2 (rows 128 to 191) at place 2.
const QStringList *CheckListModel::values(int row) const
{
    if (row < 0 || row >= m_rowids.size() || !m_db)
        return nullptr;
    const int b = row / kBlockRows;
    auto it = m_blocks.find(b);
    if (it == m_blocks.end()) {
        // Makes room before reading. A plain search for the smallest stamp will do, as there are
        // at most kMaxBlocks entries.
        if (m_blocks.size() >= kMaxBlocks) {
            auto oldest = m_blocks.begin();
            for (auto i = m_blocks.begin(); i != m_blocks.end(); ++i) {
                if (i->used < oldest->used)
                    oldest = i;
            }
            m_blocks.erase(oldest);
        }
        const int first = b * kBlockRows;
        const int last = std::min(int(m_rowids.size()), first + kBlockRows);
        QVariantList rowids;
        // "rowid in (...)" promises no order, so each result row is put in its place by its row
        // number.
        QHash<qint64, int> place;
        for (int r = first; r < last; ++r) {
            rowids << m_rowids.at(r);
            place.insert(m_rowids.at(r), r - first);
        }
        Block block;
        // A row deleted meanwhile reads as empty until the next reload.
        block.rows.fill(QStringList(), last - first);
        QList<int> resultColumn; // result column of each list column, -1 when the file lacks it
        m_db->scan(QStringLiteral("select rowid as qm_rowid, * from ") + kTable + QStringLiteral(" where rowid in (")
                + Database::marks(int(rowids.size())) + QLatin1Char(')'),
            rowids, [&](const Cursor &c) {
                if (resultColumn.isEmpty()) {
                    // Column names match whatever their case, as in SQL.
                    QStringList names;
                    for (int i = 0; i < c.columnCount(); ++i)
                        names << c.columnName(i).toLower();
                    // The search starts at 1 to skip the added qm_rowid in column 0.
                    for (const QString &column : m_columns)
                        resultColumn << names.indexOf(column.toLower(), 1);
                }
                const int at = place.value(c.integer(0), -1);
                if (at < 0)
                    return;
                QStringList texts;
                texts.reserve(m_columns.size());
                for (int i : std::as_const(resultColumn))
                    texts << (i < 0 ? QString() : c.text(i));
                block.rows[at] = texts;
            });
        // Stored only after the scan has finished, so a read that throws leaves no half-filled
        // block behind.
        it = m_blocks.insert(b, block);
    }
    // The counter grows with every use, which makes the smallest stamp the least recently used
    // block.
    it->used = ++m_clock;
    const QStringList &texts = it->rows.at(row - b * kBlockRows);
    return texts.isEmpty() ? nullptr : &texts;
}

int CheckListModel::cachedRows() const
{
    int n = 0;
    for (const Block &b : std::as_const(m_blocks))
        n += int(b.rows.size());
    return n;
}

// The row must be in range; the callers check that.
QString CheckListModel::tickText(int row) const
{
    const char t = m_ticks.at(row);
    if (t == '1')
        return QStringLiteral("1");
    if (t == '0')
        return QStringLiteral("0");
    return m_oddTicks.value(row);
}

QString CheckListModel::checkId(int row) const
{
    if (row < 0 || row >= m_ids.size())
        return QString();
    const auto odd = m_oddIds.constFind(row);
    return odd != m_oddIds.cend() ? *odd : QString::number(m_ids.at(row));
}

bool CheckListModel::isTicked(int row) const
{
    return row >= 0 && row < m_ticks.size() && m_ticks.at(row) == '1';
}

// CheckID and the tick are answered from memory without reading a block, and the tick is the
// current one rather than the stored one. Column names must match in letter case here.
QString CheckListModel::text(int row, const QString &column) const
{
    const int c = columnOf(column);
    if (row < 0 || row >= m_rowids.size() || c < 0)
        return QString();
    if (c == m_idColumn)
        return checkId(row);
    if (c == m_checkedColumn)
        return tickText(row);
    const QStringList *v = values(row);
    return v ? v->at(c) : QString();
}

// Out of range gives a default draft. If the row has vanished from the file, the texts are empty
// and the amount is 0, but the ID and the tick are still filled from memory. An odd CheckID comes
// out as 0.
Draft CheckListModel::draft(int row) const
{
    Draft d;
    if (row < 0 || row >= m_rowids.size())
        return d;
    const QStringList *v = values(row);
    const auto text = [&](const char *column) {
        const int c = m_columns.indexOf(QLatin1String(column));
        return v && c >= 0 ? v->at(c) : QString();
    };
    d.checkId = m_ids.at(row);
    for (const DraftTextColumn &c : draftTextColumns())
        d.*c.member = text(c.column);
    const QString amount = text("Amount");
    // A blank amount counts as 0; only other text reaches the conversion, which may throw.
    d.amount = amount.trimmed().isEmpty() ? 0.0 : Formats::toDouble(amount);
    d.checked = isTicked(row);
    d.stubId = text("StubId").toInt();
    return d;
}

// Callers check the range and emit dataChanged() themselves. The totals move only when the row
// enters or leaves the state '1', so setting "1" twice counts once.
void CheckListModel::setTick(int row, const QString &value)
{
    const bool was = m_ticks.at(row) == '1';
    m_oddTicks.remove(row);
    if (value == QLatin1String("1")) {
        m_ticks[row] = '1';
    } else if (value == QLatin1String("0")) {
        m_ticks[row] = '0';
    } else {
        m_ticks[row] = 'x';
        m_oddTicks.insert(row, value);
    }
    const bool now = m_ticks.at(row) == '1';
    if (was != now) {
        m_tickedCount += now ? 1 : -1;
        m_tickedCents += now ? m_cents.at(row) : -m_cents.at(row);
    }
}

void CheckListModel::setText(int row, const QString &column, const QString &value)
{
    const int c = columnOf(column);
    if (row < 0 || row >= m_rowids.size() || c != m_checkedColumn)
        return;
    setTick(row, value);
    const QModelIndex i = index(row, c);
    emit dataChanged(i, i, { Qt::DisplayRole, Qt::EditRole, Qt::CheckStateRole });
}

void CheckListModel::setAllChecked(bool ticked)
{
    // Rows not yet read must be ticked too. This may replace the list, so the row count is looked
    // at only afterwards; if it throws, no tick has been changed.
    fetchRest();
    if (m_rowids.isEmpty())
        return;
    m_ticks.fill(ticked ? '1' : '0');
    m_oddTicks.clear();
    // Every row now has the same state, so the totals are set afresh instead of adjusted row by
    // row.
    m_tickedCount = ticked ? int(m_rowids.size()) : 0;
    m_tickedCents = 0;
    if (ticked) {
        for (qint64 c : std::as_const(m_cents))
            m_tickedCents += c;
    }
    emit dataChanged(index(0, m_checkedColumn), index(int(m_rowids.size()) - 1, m_checkedColumn),
        { Qt::DisplayRole, Qt::EditRole, Qt::CheckStateRole });
}

// -1 stands for no current row. Choosing the same row again emits nothing, which spares listeners
// a needless update.
void CheckListModel::setCurrentRow(int row)
{
    if (row < -1 || row >= m_rowids.size() || row == m_current)
        return;
    m_current = row;
    emit afterScroll();
}

int CheckListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rowids.size());
}

int CheckListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant CheckListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const int c = index.column();
    // The tick shows as a check box alone: the display role gets no value, so no "1" or "0"
    // appears beside it.
    if (c == m_checkedColumn) {
        if (role == Qt::CheckStateRole)
            return isTicked(index.row()) ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::EditRole)
            return tickText(index.row());
        return QVariant();
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    QString value;
    try {
        value = text(index.row(), m_columns.at(c));
    } catch (const QmError &) {
        // The file went away under the list; it shows empty until reloaded.
        return QVariant();
    }
    // Editing roles get the stored text; the formatting below is for display only.
    if (role == Qt::EditRole)
        return value;
    const QString &column = m_columns.at(c);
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
        // Text that is not a number is shown as stored.
        return ok ? Formats::amount(amount) : value;
    }
    return value;
}

bool CheckListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    if (index.column() != m_checkedColumn)
        return false;
    QString text;
    // A partly checked state counts as not ticked. The edit role, in contrast, accepts any text,
    // which setTick() keeps as an odd tick.
    if (role == Qt::CheckStateRole)
        text = value.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
    else if (role == Qt::EditRole)
        text = value.toString();
    else
        return false;
    setTick(index.row(), text);
    emit dataChanged(index, index, { Qt::DisplayRole, Qt::EditRole, Qt::CheckStateRole });
    return true;
}

Qt::ItemFlags CheckListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Without this flag Qt's standard delegate would draw the box but ignore clicks on it.
    if (index.isValid() && index.column() == m_checkedColumn)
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
