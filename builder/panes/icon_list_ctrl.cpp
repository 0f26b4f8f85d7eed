#include "icon_list_ctrl.h"

#include "builder/panes/icon_delegate.h"
#include "builder/panes/icon_list_model.h"

namespace glyph {

CIconListCtrl::CIconListCtrl(QWidget* parent) : QListView(parent) {
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    setBatchSize(1000);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionRectVisible(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setItemDelegate(new CIconDelegate(this));
    setGridSize(CIconDelegate::CellSize(fontMetrics()));
    setSpacing(0);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
}

void CIconListCtrl::SetItems(CIconListModel* model) {
    setModel(model);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CIconListCtrl::selectionChangedSignal);
}

CIconListModel* CIconListCtrl::Items() const { return static_cast<CIconListModel*>(model()); }

int CIconListCtrl::GetItemCount() const { return model() ? model()->rowCount() : 0; }

int CIconListCtrl::GetSelectedCount() const {
    if (!selectionModel()) return 0;
    // selectedIndexes() holds no duplicates, whatever ranges the selection was built from.
    return static_cast<int>(selectionModel()->selectedIndexes().size());
}

bool CIconListCtrl::HasSelection() const {
    return selectionModel() && selectionModel()->hasSelection();
}

bool CIconListCtrl::IsItemSelected(int row) const {
    return selectionModel() && model() && selectionModel()->isSelected(model()->index(row, 0));
}

void CIconListCtrl::SelectItem(int row, bool selected) {
    if (!selectionModel() || !model()) return;
    selectionModel()->select(model()->index(row, 0), selected ? QItemSelectionModel::Select
                                                              : QItemSelectionModel::Deselect);
}

}  // namespace glyph
