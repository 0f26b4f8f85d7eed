// The items of a pane's icon list: row i stands for record i of the pane and shows its
// picture, decoded when first painted, labelled with its number. The item count is kept apart
// from the records because the loader appends records before they become items.
#pragma once

#include <QAbstractListModel>
#include <functional>

#include "core/icon_pane.h"

namespace glyph {

class CIconListModel : public QAbstractListModel {
    Q_OBJECT
  public:
    enum Role { RecordRole = Qt::UserRole };

    CIconListModel(const IconRecords& records, std::function<bool()> showNumbers,
                   QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Records first ... first + count - 1 have become items.
    void InsertItems(int first, int count);
    // Items first ... first + count - 1 are gone (their records already removed).
    void RemoveItems(int first, int count);
    // The list now has count items; everything shown before is forgotten.
    void ResetItems(int count);
    // Labels or pictures of every item changed (renumbering, reordering).
    void RefreshItems();

    CIconEntry* ItemData(int row) const;

  private:
    const IconRecords& m_records;
    std::function<bool()> m_showNumbers;
    int m_nItems = 0;
};

}  // namespace glyph
