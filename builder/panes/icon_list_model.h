// The contents of one pane: its icon records in list order and the list items that show
// them. Row i is record i and shows that record's own picture, labelled with its number.
// The records change only through the operations below, each one model signal, so that
// copying, deleting or reordering thousands of icons costs one pass. The loader alone
// appends to Records() directly; its records become items at ListNewRecords.
#pragma once

#include <QAbstractListModel>
#include <QImage>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "core/icon_pane.h"

namespace glyph {

class CIconListModel : public QAbstractListModel {
    Q_OBJECT
  public:
    enum Role { RecordRole = Qt::UserRole };

    explicit CIconListModel(std::function<bool()> showNumbers, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    IconRecords& Records() { return m_records; }
    const IconRecords& Records() const { return m_records; }
    int ItemCount() const { return m_nItems; }

    // Makes room for count records in all.
    void Reserve(std::size_t count) { m_records.reserve(count); }
    // Appends a record; it becomes an item at the next ListNewRecords.
    void AppendRecord(std::unique_ptr<CIconEntry> record);
    // Every record past the last item becomes an item, in one insertion.
    void ListNewRecords();
    // Removes the records and items at the given positions (ascending). The selection of
    // the list is gone afterwards.
    void RemovePositions(std::span<const std::size_t> positions);
    // Moves the items at the given positions (ascending) as one block before the item at
    // place; what was selected stays selected. Returns the block's new first row.
    int MovePositionsTo(std::span<const std::size_t> positions, std::size_t place);
    void RemoveAll();
    // Labels of every item changed.
    void RefreshItems();

    CIconEntry* ItemData(int row) const;
    // The picture shown for a record.
    static QImage Picture(const CIconEntry& record);

  private:
    IconRecords m_records;
    std::function<bool()> m_showNumbers;
    int m_nItems = 0;
};

}  // namespace glyph
