#include "icon_list_model.h"

#include "platform/icon_qimage.h"

namespace glyph {

CIconListModel::CIconListModel(const IconRecords& records, std::function<bool()> showNumbers,
                               QObject* parent)
    : QAbstractListModel(parent), m_records(records), m_showNumbers(std::move(showNumbers)) {}

int CIconListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_nItems;
}

QVariant CIconListModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= m_nItems) return {};
    switch (role) {
        case Qt::DisplayRole:
            return (!m_showNumbers || m_showNumbers()) ? QString::number(row + 1) : QString();
        case Qt::DecorationRole:
            if (const CIconEntry* record = ItemData(row))
                return QVariant(platform::DisplayImage(record->GetIcon()));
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

void CIconListModel::InsertItems(int first, int count) {
    if (count <= 0) return;
    beginInsertRows(QModelIndex(), first, first + count - 1);
    m_nItems += count;
    endInsertRows();
}

void CIconListModel::RemoveItems(int first, int count) {
    if (count <= 0) return;
    beginRemoveRows(QModelIndex(), first, first + count - 1);
    m_nItems -= count;
    endRemoveRows();
}

void CIconListModel::ResetItems(int count) {
    beginResetModel();
    m_nItems = count;
    endResetModel();
}

void CIconListModel::RefreshItems() {
    if (m_nItems > 0) emit dataChanged(index(0), index(m_nItems - 1));
}

CIconEntry* CIconListModel::ItemData(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= m_records.size()) return nullptr;
    return m_records[row].get();
}

}  // namespace glyph
