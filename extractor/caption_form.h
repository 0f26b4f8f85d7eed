// A fixed-size window that draws its own frame and caption: the program icon and title,
// then the caption buttons (help, minimise, close) at the right. Drawing our own caption
// leaves room for buttons of our own in it, which a window manager's title bar does not.
// The window moves by its caption through the window system's own move.
#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QWidget>

namespace skimlet {

class TCaptionForm;

// Sizes of the frame and caption, in pixels.
struct CaptionMetrics {
    static constexpr int kFrame = 3;           // border around the window
    static constexpr int kCaptionHeight = 22;  // caption strip below the top border
    static constexpr int kButtonWidth = 20;
    static constexpr int kButtonHeight = 18;
    static constexpr int kButtonGap = 2;
};

// Paints a caption button's face: raised, or pushed while pressed.
void PaintCaptionButtonFace(QPainter& painter, const QRect& rect, const QPalette& palette,
                            bool pressed, bool active);

class TCaptionButton : public QAbstractButton {
    Q_OBJECT
  public:
    enum Kind { Close, Minimise, Help };
    TCaptionButton(Kind kind, QWidget* parent);
    Kind ButtonKind() const { return m_kind; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Kind m_kind;
};

class TCaptionBar : public QWidget {
    Q_OBJECT
  public:
    explicit TCaptionBar(TCaptionForm* form);

    TCaptionButton* Button(TCaptionButton::Kind kind) const;
    // The place for one more button, left of the caption buttons: one button width minus
    // 2, and 2 pixels shorter than a caption button at each end.
    QRect ExtraButtonRect() const;
    void SetShowHelpButton(bool show);

  signals:
    // The caption buttons moved (the caption's width changed, or one was shown or hidden).
    void LayoutChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void PlaceButtons();
    void ShowSystemMenu(const QPoint& at);

    TCaptionForm* m_pForm;
    TCaptionButton* m_pClose;
    TCaptionButton* m_pMinimise;
    TCaptionButton* m_pHelp;
    QPoint m_dragOffset;
    bool m_bDragging = false;
};

class TCaptionForm : public QWidget {
    Q_OBJECT
  public:
    explicit TCaptionForm(QWidget* parent = nullptr);
    ~TCaptionForm() override;

    // The area below the caption that holds the form's controls.
    QWidget* ClientArea() const { return m_pClient; }
    TCaptionBar* Caption() const { return m_pCaption; }
    // Fixes the client area's size; the window is the frame and caption around it.
    void SetClientSize(const QSize& size);
    QSize ClientSize() const { return m_clientSize; }
    // The window's height with everything below the caption cut away.
    int CaptionBottom() const { return CaptionMetrics::kFrame + CaptionMetrics::kCaptionHeight; }
    int FullHeight() const;
    void CentreOnScreen();
    bool IsActiveForm() const;

  signals:
    // The form is being destroyed: what watches it lets go while it is still whole.
    void Destroying();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    TCaptionBar* m_pCaption;
    QWidget* m_pClient;
    QSize m_clientSize;
};

}  // namespace skimlet
