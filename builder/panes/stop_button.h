// The red stop button in the status bar: a click asks the pane that runs the current long
// operation to stop after the icon at hand.
#pragma once

#include <QPointer>
#include <QToolButton>

namespace glyph {

class CIclView;

class CStopButton : public QToolButton {
    Q_OBJECT
  public:
    explicit CStopButton(QWidget* parent = nullptr);

    // Set by the pane each time a long operation starts.
    void SetViewToNotify(CIclView* view);
    CIclView* ViewToNotify() const;

  private:
    void OnClicked();

    QPointer<CIclView> m_pViewToNotify;
};

}  // namespace glyph
