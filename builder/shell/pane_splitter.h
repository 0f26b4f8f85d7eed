// The two panes side by side. The stored width of the left pane is its ideal width: the
// first time the splitter has a width, the left pane gets it (as far as it fits) and the
// right pane whatever remains; later size changes go to the right pane.
#pragma once

#include <QSplitter>

namespace glyph {

class CPaneSplitter : public QSplitter {
    Q_OBJECT
  public:
    CPaneSplitter(int idealFirst, int idealSecond, QWidget* parent = nullptr);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    int m_idealFirst;
    int m_idealSecond;
    bool m_bSized = false;
};

}  // namespace glyph
