// The icon list of a pane: its items as 32 x 32 pictures with their numbers, arranged in
// rows on white and re-arranged when the pane is resized; several items can be selected;
// labels cannot be edited. Built for large panes: every cell has the same size and the
// layout is done in batches.
#pragma once

#include <QListView>

namespace glyph {

class CIconListModel;

class CIconListCtrl : public QListView {
    Q_OBJECT
  public:
    explicit CIconListCtrl(QWidget* parent = nullptr);

    void SetItems(CIconListModel* model);
    CIconListModel* Items() const;

    int GetItemCount() const;
    int GetSelectedCount() const;
    bool HasSelection() const;
    bool IsItemSelected(int row) const;
    void SelectItem(int row, bool selected);

  signals:
    // The selection changed; the command table re-checks its rules.
    void selectionChangedSignal();
};

}  // namespace glyph
