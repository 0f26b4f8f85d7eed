/*
 * Draws and runs a window's own frame and caption strip. The form owns the caption bar and the
 * client area: fixing the client size fixes the window's size, the form's resize event places
 * both, and the bar's resize event places its buttons from the right edge. Button clicks go to the
 * form's close and minimise slots or start help mode, while presses on the bar itself open the
 * system menu or move the window. The bar reads the active state, title and icon from the form at
 * each paint, so a change of these must repaint it.
 */
#include "extractor/caption_form.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWhatsThis>
#include <QWindow>

namespace skimlet {
namespace {

using M = CaptionMetrics;

constexpr int kIconSize = 16;

QColor CaptionColour(const QPalette& p, bool active) {
    return active ? p.color(QPalette::Active, QPalette::Highlight)
                  : p.color(QPalette::Active, QPalette::Window).darker(125);
}

}  // namespace

void PaintCaptionButtonFace(QPainter& painter, const QRect& rect, const QPalette& palette,
                            bool pressed, bool active) {
    // The caller's painter comes back as it was, so a caller who wants antialiasing afterwards
    // must set it again.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A one-pixel pen is centred on its path, so half a pixel inward puts the outline on whole
    // pixels inside the button: 20 by 18 gives a path from 0.5, 0.5 to 19.5, 17.5.
    const QRectF r = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor face = palette.color(QPalette::Button);
    if (pressed) face = face.darker(118);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, pressed ? face : face.lighter(108));
    fill.setColorAt(1, pressed ? face.lighter(104) : face.darker(106));
    painter.setBrush(fill);
    painter.setPen(
        QPen(active ? CaptionColour(palette, true).darker(150) : palette.color(QPalette::Dark), 1));
    painter.drawRoundedRect(r, 2.5, 2.5);
    painter.restore();
}

TCaptionButton::TCaptionButton(Kind kind, QWidget* parent) : QAbstractButton(parent), m_kind(kind) {
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(M::kButtonWidth, M::kButtonHeight);
    // Both tables are indexed by the kind, so their order must follow the Kind enum: Close,
    // Minimise, Help.
    static const char* const kNames[] = {"closeButton", "minimiseButton", "helpButton"};
    setObjectName(QLatin1String(kNames[kind]));
    static const char* const kTips[] = {"Close", "Minimise", "Context help"};
    setToolTip(tr(kTips[kind]));
}

void TCaptionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool pressed = isDown();
    // Null when the button sits in some other kind of window; the face is then painted as
    // inactive.
    const auto* form = qobject_cast<TCaptionForm*>(window());
    PaintCaptionButtonFace(painter, rect(), palette(), pressed, form && form->IsActiveForm());
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The sign moves with the pushed face: the centre of a 20 by 18 button goes from 10, 9 to 11,
    // 10.
    const QPointF c = QRectF(rect()).center() + (pressed ? QPointF(1, 1) : QPointF(0, 0));
    QPen pen(palette().color(QPalette::ButtonText), 1.6);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    switch (m_kind) {
        case Close:
            painter.drawLine(c + QPointF(-3.5, -3.5), c + QPointF(3.5, 3.5));
            painter.drawLine(c + QPointF(-3.5, 3.5), c + QPointF(3.5, -3.5));
            break;
        case Minimise:
            painter.drawLine(c + QPointF(-4, 3.5), c + QPointF(3, 3.5));
            break;
        case Help: {
            QFont f = font();
            f.setBold(true);
            f.setPixelSize(12);
            painter.setFont(f);
            painter.drawText(QRectF(rect()).translated(pressed ? 1 : 0, pressed ? 1 : 0),
                             Qt::AlignCenter, QStringLiteral("?"));
            break;
        }
    }
}

TCaptionBar::TCaptionBar(TCaptionForm* form) : QWidget(form), m_pForm(form) {
    setObjectName(QStringLiteral("captionBar"));
    setFixedHeight(M::kCaptionHeight);
    m_pClose = new TCaptionButton(TCaptionButton::Close, this);
    m_pMinimise = new TCaptionButton(TCaptionButton::Minimise, this);
    m_pHelp = new TCaptionButton(TCaptionButton::Help, this);
    connect(m_pClose, &QAbstractButton::clicked, form, &QWidget::close);
    connect(m_pMinimise, &QAbstractButton::clicked, form, &QWidget::showMinimized);
    connect(m_pHelp, &QAbstractButton::clicked, this, [] { QWhatsThis::enterWhatsThisMode(); });
    PlaceButtons();
}

TCaptionButton* TCaptionBar::Button(TCaptionButton::Kind kind) const {
    switch (kind) {
        case TCaptionButton::Close:
            return m_pClose;
        case TCaptionButton::Minimise:
            return m_pMinimise;
        case TCaptionButton::Help:
            break;
    }
    return m_pHelp;
}

void TCaptionBar::SetShowHelpButton(bool show) {
    // Visibility goes first because PlaceButtons() gives room only to buttons that are not hidden.
    m_pHelp->setVisible(show);
    PlaceButtons();
}

void TCaptionBar::PlaceButtons() {
    const int top = (M::kCaptionHeight - M::kButtonHeight) / 2;
    // Works leftwards from the right edge, with a wider gap after the close button. In a bar 320
    // wide, close lands at 298, minimise at 274 and help at 252; hiding help leaves the other two
    // in place.
    int right = width() - 2;
    for (TCaptionButton* b : {m_pClose, m_pMinimise, m_pHelp}) {
        // isVisibleTo() gives the right answer even before the window is shown, when isVisible()
        // would be false for every button.
        if (!b->isVisibleTo(this)) continue;
        right -= M::kButtonWidth;
        b->move(right, top);
        right -= b == m_pClose ? M::kButtonGap + 2 : M::kButtonGap;
    }
    emit LayoutChanged();
}

QRect TCaptionBar::ExtraButtonRect() const {
    int left = width();
    for (const TCaptionButton* b : {m_pClose, m_pMinimise, m_pHelp}) {
        if (b->isVisibleTo(this)) left = std::min(left, b->x());
    }
    const int top = (M::kCaptionHeight - M::kButtonHeight) / 2;
    const int w = M::kButtonWidth - 2;
    // In a bar 320 wide with help shown, the leftmost button is at 252, which gives x 230, y 4 and
    // 18 by 14 pixels; with help hidden it is at 274 and x becomes 252.
    return QRect(left - M::kButtonGap - 2 - w, top + 2, w, M::kButtonHeight - 4);
}

void TCaptionBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceButtons();
}

void TCaptionBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool active = m_pForm->IsActiveForm();
    const QColor base = CaptionColour(palette(), active);
    QLinearGradient fill(0, 0, width(), 0);
    fill.setColorAt(0, base.darker(112));
    fill.setColorAt(1, base.lighter(118));
    painter.fillRect(rect(), fill);

    const int iconTop = (height() - kIconSize) / 2;
    m_pForm->windowIcon().paint(&painter, QRect(4, iconTop, kIconSize, kIconSize));
    QFont f = font();
    f.setBold(true);
    painter.setFont(f);
    painter.setPen(active ? palette().color(QPalette::HighlightedText)
                          : palette().color(QPalette::Active, QPalette::Window).lighter(140));
    const int textLeft = 4 + kIconSize + 5;
    // The title stops 4 pixels short of the extra button's place, whether or not a button is
    // there: 201 pixels from x 25 in a bar 320 wide with help shown.
    const QRect text(textLeft, 0, ExtraButtonRect().left() - textLeft - 4, height());
    painter.drawText(
        text, Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(m_pForm->windowTitle(), Qt::ElideRight, text.width()));
}

void TCaptionBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton ||
        (event->button() == Qt::LeftButton && event->position().x() < 4 + kIconSize + 2)) {
        ShowSystemMenu(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    // The window system moves the window itself where it can (Wayland allows nothing
    // else); elsewhere we follow the mouse.
    if (QWindow* w = m_pForm->windowHandle(); w && w->startSystemMove()) return;
    m_bDragging = true;
    // Keeping the grab point's distance from the window's corner stops a jump at the first move:
    // pressed at 510, 305 with the window at 500, 300, the offset is 10, 5.
    m_dragOffset = event->globalPosition().toPoint() - m_pForm->frameGeometry().topLeft();
}

void TCaptionBar::mouseMoveEvent(QMouseEvent* event) {
    if (m_bDragging) m_pForm->move(event->globalPosition().toPoint() - m_dragOffset);
}

void TCaptionBar::mouseReleaseEvent(QMouseEvent*) { m_bDragging = false; }

void TCaptionBar::ShowSystemMenu(const QPoint& at) {
    QMenu menu(this);
    menu.addAction(tr("Mi&nimise"), m_pForm, &QWidget::showMinimized);
    menu.addSeparator();
    QAction* close = menu.addAction(tr("&Close"), m_pForm, &QWidget::close);
    close->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    menu.exec(at);
}

TCaptionForm::TCaptionForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowSystemMenuHint) {
    m_pCaption = new TCaptionBar(this);
    m_pClient = new QWidget(this);
    m_pClient->setObjectName(QStringLiteral("clientArea"));
    SetClientSize(QSize(320, 240));
}

// This runs before QWidget's destructor deletes the children, so slots can still reach the caption
// and client area; the parts of a derived class are already gone.
TCaptionForm::~TCaptionForm() { emit Destroying(); }

void TCaptionForm::SetClientSize(const QSize& size) {
    // Stored before FullHeight() reads it. A client area of 320 by 240 makes a window of 326 by
    // 268: 25 pixels above it, 3 below and 3 at each side.
    m_clientSize = size;
    m_pClient->setFixedSize(size);
    setFixedSize(size.width() + 2 * M::kFrame, FullHeight());
}

int TCaptionForm::FullHeight() const { return CaptionBottom() + m_clientSize.height() + M::kFrame; }

void TCaptionForm::CentreOnScreen() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect r(QPoint(), size());
    r.moveCenter(screen->availableGeometry().center());
    move(r.topLeft());
}

bool TCaptionForm::IsActiveForm() const { return isActiveWindow(); }

void TCaptionForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_pCaption->setGeometry(M::kFrame, M::kFrame, width() - 2 * M::kFrame, M::kCaptionHeight);
    m_pClient->move(M::kFrame, CaptionBottom());
}

void TCaptionForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Shadow));
    // drawRect() with a one-pixel pen reaches one pixel past the rectangle's size, hence the extra
    // 1 taken off. The two rings use two of the frame's three pixels; the third keeps the window
    // colour.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

void TCaptionForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowTitleChange ||
        event->type() == QEvent::WindowIconChange) {
        m_pCaption->update();
        // The buttons' outlines depend on the active state too; the search also reaches widgets
        // added to the bar from outside.
        for (QWidget* w : m_pCaption->findChildren<QWidget*>()) w->update();
    }
}

}  // namespace skimlet
