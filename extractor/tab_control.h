// A row of tabs over a framed page area. The pages are the control's children, placed by
// their owner; choosing a tab only signals, and the owner shows the page it wants.
#pragma once

#include <QStringList>
#include <QWidget>

class QTabBar;

namespace skimlet {

class TTabControl : public QWidget {
    Q_OBJECT
  public:
    TTabControl(const QStringList& tabs, QWidget* parent = nullptr);

    int TabIndex() const;
    // Selects a tab without signalling, as setting the index from code does.
    void SetTabIndex(int index);
    QTabBar* TabBar() const { return m_pTabs; }

  signals:
    // The user chose another tab.
    void Change(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QTabBar* m_pTabs;
};

}  // namespace skimlet
