/*
 * Folds a caption form to its caption height and back from a button placed in the caption. Mouse
 * events on the button reach ButtonMouse through the event filter, and a completed click calls
 * SetRoller, which resizes the form, runs the handler and repaints. The button keeps no state of
 * its own and reads the roller's flags when it paints. The same filter watches the form, to
 * restore the rolled height and to repaint on activation. The roller starts disabled, and
 * SetRoller does nothing until SetEnabled(true).
 */
#include "extractor/win_roller.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "extractor/caption_form.h"

namespace skimlet {
namespace {

// One of the two arrows, in button coordinates (l, t, r, b: the button's edges, the right
// and bottom ones exclusive). The arrow for what a click does is filled; the other is an
// open chevron of two strokes.
void PaintGlyph(QPainter& p, int l, int t, int r, int b, int o, bool up, bool filled) {
    // For a 16 by 14 button with o = 0 the base runs from x 4 to 10 and the apex is at x 7. The up
    // arrow spans y 2 to 5 and the down arrow y 7 to 10, which leaves row 6 free between them.
    const int baseLeft = l + 4 + o;
    const int apexX = (l + 1 + o + r - 3 + o) / 2;
    const int baseRight = r - 6 + o;
    const int baseY = up ? (t + o + b + o) / 2 - 2 : (t + o + b + o) / 2;
    const int apexY = up ? t + o + 2 : b + o - 4;
    if (filled) {
        const QPoint points[] = {{baseLeft, baseY}, {apexX, apexY}, {baseRight, baseY}};
        p.drawPolygon(points, 3);
        return;
    }
    // The second stroke is one pixel shorter at each end and its apex lies one pixel nearer the
    // base, so the chevron thickens inwards and keeps the filled arrow's outline.
    const int toBase = up ? 1 : -1;
    const QPoint first[] = {{baseLeft, baseY}, {apexX, apexY}, {baseRight, baseY}};
    p.drawPolyline(first, 3);
    const QPoint second[] = {
        {baseLeft + 1, baseY}, {apexX, apexY + toBase}, {baseRight - 1, baseY}};
    p.drawPolyline(second, 3);
}

}  // namespace

TRollerButton::TRollerButton(TWinRoller* roller, QWidget* caption)
    : QWidget(caption), m_pRoller(roller) {
    setObjectName(QStringLiteral("rollerButton"));
    setToolTip(tr("Roll up or down"));
}

void TRollerButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const auto* form = qobject_cast<TCaptionForm*>(window());
    const bool enabled = m_pRoller->Enabled();
    const bool pressed = enabled && m_pRoller->Pressed();
    PaintCaptionButtonFace(painter, rect(), palette(), pressed, form && form->IsActiveForm());
    const int l = 0, t = 0, r = width(), b = height();
    const bool rolled = m_pRoller->Roller();
    auto glyphs = [&](int shift) {
        // A pressed button moves both arrows one pixel right and down.
        const int o = shift + (pressed ? 1 : 0);
        PaintGlyph(painter, l, t, r, b, o, true, !rolled);
        PaintGlyph(painter, l, t, r, b, o, false, rolled);
    };
    if (enabled) {
        const QColor ink = palette().color(QPalette::ButtonText);
        painter.setPen(ink);
        painter.setBrush(ink);
        glyphs(0);
    } else {
        // Disabled arrows look etched: a white copy one pixel right and down, then the dark copy
        // over it. In the other order the white would cover parts of the dark one.
        painter.setPen(Qt::white);
        painter.setBrush(Qt::white);
        glyphs(1);
        const QColor shadow = palette().color(QPalette::Dark);
        painter.setPen(shadow);
        painter.setBrush(shadow);
        glyphs(0);
    }
}

TWinRoller::TWinRoller(QObject* owner) : QObject(owner) {
    auto* form = qobject_cast<TCaptionForm*>(owner);
    // Thrown before the button exists and before any filter is installed, so there is nothing to
    // undo.
    if (!form) throw EOwnerError();
    m_pForm = form;
    m_pButton = new TRollerButton(this, form->Caption());
    ComputeButtonRect();
    m_pButton->show();
    form->installEventFilter(this);
    m_pButton->installEventFilter(this);
    connect(form, &TCaptionForm::Destroying, this, &TWinRoller::Unhook);
    connect(form->Caption(), &TCaptionBar::LayoutChanged, this, [this] {
        ComputeButtonRect();
        PaintButton();
    });
}

TWinRoller::~TWinRoller() {
    Unhook();
    // The caption is the button's parent and may have deleted it already; the QPointer is then
    // null and the delete does nothing.
    delete m_pButton.data();
}

void TWinRoller::Unhook() {
    // Both the Destroying signal and the destructor come here, and the second call has no effect.
    if (m_bUnhooked) return;
    m_bUnhooked = true;
    if (m_pButton) m_pButton->removeEventFilter(this);
    if (m_pForm) m_pForm->removeEventFilter(this);
    m_pForm = nullptr;
}

void TWinRoller::SetEnabled(bool enabled) {
    if (enabled == m_bEnabled) return;
    m_bEnabled = enabled;
    PaintButton();
}

void TWinRoller::SetVisible(bool visible) {
    if (visible == m_bVisible) return;
    m_bVisible = visible;
    ComputeButtonRect();
    PaintButton();
}

void TWinRoller::SetRoller(bool rolled) {
    if (!m_bEnabled || rolled == m_bRolled || !m_pForm) return;
    // The flag changes before the size because eventFilter reads it during the resize. Were it
    // still set while unrolling, the filter could roll the form up again.
    m_bRolled = rolled;
    if (rolled) {
        ApplyRollRegion();
        if (m_onRoller) m_onRoller(this, TRollerMode::Rolled);
    } else {
        RemoveRollRegion();
        if (m_onRoller) m_onRoller(this, TRollerMode::Unrolled);
    }
    PaintButton();
}

void TWinRoller::ComputeButtonRect() {
    if (!m_pForm || !m_pButton) return;
    m_buttonRect = m_pForm->Caption()->ExtraButtonRect();
    m_pButton->setGeometry(m_buttonRect);
}

// The form keeps its width and shows its caption and frame only.
void TWinRoller::ApplyRollRegion() {
    m_pForm->ClientArea()->hide();
    m_pForm->setFixedSize(m_pForm->width(), m_pForm->CaptionBottom() + CaptionMetrics::kFrame);
}

void TWinRoller::RemoveRollRegion() {
    // The form regains its full height before the client area is shown.
    m_pForm->setFixedSize(m_pForm->width(), m_pForm->FullHeight());
    m_pForm->ClientArea()->show();
}

void TWinRoller::PaintButton() {
    if (!m_pButton) return;
    // Hidden, the caption's own colour shows where the button was.
    m_pButton->setVisible(m_bVisible);
    m_pButton->update();
}

// Returns true for the events it uses up, which then do not reach the button widget. A disabled
// button still tracks the mouse, but is not repainted, and SetRoller refuses the click.
bool TWinRoller::ButtonMouse(QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const bool inside = m_pButton->rect().contains(mouse->position().toPoint());
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        // Qt reports the second press of a quick pair as a double click; without this case that
        // click would be lost.
        case QEvent::MouseButtonDblClick:
            if (mouse->button() != Qt::LeftButton) return false;
            // The button holds the mouse until the release, wherever it goes.
            m_bPressed = true;
            m_bTracking = true;
            if (m_bEnabled) PaintButton();
            return true;
        case QEvent::MouseMove:
            if (!m_bTracking) return false;
            // Repaints only when the pointer crosses the button's edge; coming back in presses the
            // button again.
            if (inside != m_bPressed) {
                m_bPressed = inside;
                if (m_bEnabled) PaintButton();
            }
            return true;
        case QEvent::MouseButtonRelease: {
            if (mouse->button() != Qt::LeftButton) return false;
            // Read before the flags are cleared: a release that follows no press here is passed
            // on.
            const bool wasTracking = m_bTracking;
            m_bPressed = false;
            m_bTracking = false;
            if (!wasTracking) return false;
            if (inside) {
                // While this is set, eventFilter does not roll the form again for a resize made by
                // SetRoller or by the handler it runs.
                m_bSuppressRegionUpdate = true;
                SetRoller(!m_bRolled);
                m_bSuppressRegionUpdate = false;
            }
            if (m_bEnabled) PaintButton();
            return true;
        }
        default:
            return false;
    }
}

bool TWinRoller::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pButton) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::MouseButtonRelease:
                return ButtonMouse(event);
            default:
                return false;
        }
    }
    if (!m_pForm) return false;
    if (watched == m_pForm && event->type() == QEvent::Resize) {
        // A rolled form stays rolled whatever changes its size.
        const int rolledHeight = m_pForm->CaptionBottom() + CaptionMetrics::kFrame;
        // The height test also ends the recursion: the resize made by ApplyRollRegion arrives with
        // the rolled height and changes nothing more.
        if (m_bRolled && !m_bSuppressRegionUpdate && m_pForm->height() != rolledHeight)
            ApplyRollRegion();
    } else if (watched == m_pForm && event->type() == QEvent::ActivationChange) {
        // The button's face depends on whether the form is active.
        PaintButton();
    }
    return false;
}

}  // namespace skimlet
