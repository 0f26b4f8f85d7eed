/*
 * Serves icon records to a Qt view as rows, keeping the announced row count apart from the number
 * of records held. Appending changes only the records; ListNewRecords then brings the count level
 * with one insertion, or one reset if the records shrank. Removing and clearing are resets too,
 * while a move is a layout change that carries persistent indexes to their records' new rows.
 */
#include "icon_list_model.h"

#include <algorithm>

#include "core/record_positions.h"
#include "platform/icon_qimage.h"

namespace glyph {

CIconListModel::CIconListModel(std::function<bool()> showNumbers, QObject* parent)
    : QAbstractListModel(parent), m_showNumbers(std::move(showNumbers)) {}

int CIconListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_nItems;
}

QImage CIconListModel::Picture(const CIconEntry& record) {
    // Decoded when first asked for: a pane's pictures are made as the list paints them.
    return platform::DisplayImage(record.GetIcon());
}

// Rows are checked against the listed count, so an appended record that is not listed yet has no
// data here. Labels count from 1, row 0 showing "1", and an empty callback leaves the numbers on.
QVariant CIconListModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= m_nItems) return {};
    switch (role) {
        case Qt::DisplayRole:
            return (!m_showNumbers || m_showNumbers()) ? QString::number(row + 1) : QString();
        case Qt::DecorationRole:
            // A listed row can outlive its record until the next ListNewRecords; it then has no
            // picture.
            if (const CIconEntry* record = ItemData(row)) return Picture(*record);
            return {};
        case RecordRole:
            return QVariant::fromValue(static_cast<void*>(ItemData(row)));
        default:
            return {};
    }
}

Qt::ItemFlags CIconListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void CIconListModel::AppendRecord(std::unique_ptr<CIconEntry> record) {
    if (record) m_records.push_back(std::move(record));
}

void CIconListModel::ListNewRecords() {
    const int n = static_cast<int>(m_records.size());
    if (n <= m_nItems) {
        // The loader may have emptied the records under listed items (a stopped load).
        if (n < m_nItems) {
            beginResetModel();
            m_nItems = n;
            endResetModel();
        }
        return;
    }
    // With 5 items and 8 records this announces rows 5 to 7; the count may only change between the
    // begin and end calls.
    beginInsertRows(QModelIndex(), m_nItems, n - 1);
    m_nItems = n;
    endInsertRows();
}

void CIconListModel::RemovePositions(std::span<const std::size_t> positions) {
    if (positions.empty()) return;
    // Scattered rows go in one reset: row-range signals would cost one pass each.
    beginResetModel();
    glyph::RemovePositions(m_records, positions);
    // Counting what remains also lists records that were appended but not yet announced.
    m_nItems = static_cast<int>(m_records.size());
    endResetModel();
}

int CIconListModel::MovePositionsTo(std::span<const std::size_t> positions, std::size_t place) {
    // From here rows and records agree in number, so newRow covers every listed row.
    ListNewRecords();
    const std::size_t n = m_records.size();
    const std::vector<std::size_t> order = MoveOrder(n, positions, place);
    std::size_t first = n;  // the block's first record
    for (std::size_t p : positions) first = std::min(first, p);
    std::vector<int> newRow(n);
    int start = static_cast<int>(std::min(place, n));
    for (std::size_t i = 0; i < n; ++i) {
        // order[i] is the old position of the record that ends up at i, and newRow is its inverse:
        // order {1, 2, 0} gives newRow {2, 0, 1}.
        newRow[order[i]] = static_cast<int>(i);
        if (order[i] == first) start = static_cast<int>(i);
    }
    // Must come before the records are reordered: listeners may save their state as persistent
    // indexes in answer to it, and those have to be in the list read below.
    emit layoutAboutToBeChanged();
    ApplyOrder(m_records, order);
    // The selection and the current item follow their records.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from)
        to.append(index.isValid() && static_cast<std::size_t>(index.row()) < n
                      ? createIndex(newRow[index.row()], 0)
                      : QModelIndex());
    changePersistentIndexList(from, to);
    // Labels are numbers of rows: the new layout shows them right.
    emit layoutChanged();
    return start;
}

void CIconListModel::RemoveAll() {
    beginResetModel();
    m_records.clear();
    m_nItems = 0;
    endResetModel();
}

void CIconListModel::RefreshItems() {
    if (m_nItems > 0) emit dataChanged(index(0), index(m_nItems - 1));
}

CIconEntry* CIconListModel::ItemData(int row) const {
    // Bounded by the records, not the listed items, so unlisted records can be reached too. The
    // model keeps ownership of what it returns.
    if (row < 0 || static_cast<std::size_t>(row) >= m_records.size()) return nullptr;
    return m_records[row].get();
}

}  // namespace glyph
