// A roll-up button in a caption form's caption: a click rolls the form up to its caption,
// the next one rolls it down again. A click is a press and a release over the button; a
// release elsewhere does nothing.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <stdexcept>

namespace skimlet {

class TCaptionForm;
class TWinRoller;

enum class TRollerMode { Unrolled = 0, Rolled = 1 };
using TRollerNotifyEvent = std::function<void(TWinRoller* sender, TRollerMode mode)>;

class EOwnerError : public std::runtime_error {
  public:
    EOwnerError() : std::runtime_error("Class of the owner is not a TForm!") {}
};

// The button itself; it paints what the roller says.
class TRollerButton : public QWidget {
    Q_OBJECT
  public:
    TRollerButton(TWinRoller* roller, QWidget* caption);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    TWinRoller* m_pRoller;
};

class TWinRoller : public QObject {
    Q_OBJECT
  public:
    // owner must be a caption form; anything else throws EOwnerError.
    explicit TWinRoller(QObject* owner);
    ~TWinRoller() override;

    bool Enabled() const { return m_bEnabled; }
    void SetEnabled(bool enabled);
    bool Roller() const { return m_bRolled; }
    void SetRoller(bool rolled);
    bool Visible() const { return m_bVisible; }
    void SetVisible(bool visible);
    void SetOnRoller(TRollerNotifyEvent handler) { m_onRoller = std::move(handler); }

    // The button's place in the caption, and its state while a click is under way.
    QRect ButtonRect() const { return m_buttonRect; }
    bool Pressed() const { return m_bPressed; }
    bool Tracking() const { return m_bTracking; }
    TRollerButton* Button() const { return m_pButton; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Stops watching the form, at the latest when it is being destroyed.
    void Unhook();
    void ComputeButtonRect();
    void ApplyRollRegion();
    void RemoveRollRegion();
    void PaintButton();
    bool ButtonMouse(QEvent* event);

    QPointer<TCaptionForm> m_pForm;
    QPointer<TRollerButton> m_pButton;
    bool m_bEnabled = false;
    TRollerNotifyEvent m_onRoller;
    bool m_bRolled = false;
    bool m_bVisible = true;
    QRect m_buttonRect;
    bool m_bPressed = false;
    bool m_bTracking = false;
    bool m_bSuppressRegionUpdate = false;
    bool m_bUnhooked = false;
};

}  // namespace skimlet
