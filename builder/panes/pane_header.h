// The one-line header over a pane's icons: a single, not clickable item 1000 pixels wide
// that names the pane's file, in 10-point Arial.
#pragma once

#include <QHeaderView>
#include <QStandardItemModel>

namespace glyph {

class CPaneHeader : public QHeaderView {
    Q_OBJECT
  public:
    explicit CPaneHeader(QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString Text() const;

  private:
    QStandardItemModel m_item;
};

}  // namespace glyph
