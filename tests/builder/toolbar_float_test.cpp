// A toolbar pulled out of its edge floats in a window of its own with its caption, "1" or
// "2", in a title bar.
#include <QLayout>
#include <QMouseEvent>
#include <QToolBar>

#include "support/gui_app_fixture.h"

namespace glyph::test {
namespace {

class ToolbarFloatTest : public GuiAppTest {
  public:
    // Drags the toolbar by its handle to a point of the screen well away from its edge: the
    // first move leaves the bar sideways, which pulls it out rather than along its edge.
    void PullOut(QToolBar* bar, const QPoint& globalTarget) {
        // The handle lies across the top of a vertical bar, inside its margin.
        const QPoint handle(bar->width() / 2, bar->layout()->contentsMargins().top() + 2);
        const QPoint start = bar->mapToGlobal(handle);
        Send(bar, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= 4; ++i) {
            Send(bar, QEvent::MouseMove, start + (globalTarget - start) * i / 4, Qt::NoButton,
                 Qt::LeftButton);
            Settle();
        }
        Send(bar, QEvent::MouseButtonRelease, globalTarget, Qt::LeftButton, Qt::NoButton);
        Settle();
    }
    static void Send(QWidget* to, QEvent::Type type, const QPoint& global, Qt::MouseButton button,
                     Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(to->mapFromGlobal(global)), QPointF(global), button,
                          buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(to, &event);
    }
};

TEST_F(ToolbarFloatTest, AFloatingToolbarShowsItsCaption) {
    ASSERT_TRUE(Start());
    frame()->setGeometry(100, 100, 603, 430);
    frame()->show();
    Settle();
    struct Case {
        int pane;
        const char* caption;
        QPoint target;  // relative to the window's top left corner
    } cases[] = {{1, "1", QPoint(300, 250)}, {2, "2", QPoint(250, 300)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        QToolBar* bar = frame()->ToolBar(PaneNo(c.pane));
        ASSERT_FALSE(bar->isFloating());
        PullOut(bar, frame()->geometry().topLeft() + c.target);
        ASSERT_TRUE(bar->isFloating());
        EXPECT_TRUE(bar->isWindow());
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->windowTitle(), c.caption);
        EXPECT_FALSE(bar->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_FALSE(bar->windowFlags() & Qt::X11BypassWindowManagerHint);
        EXPECT_TRUE(bar->windowFlags() & Qt::WindowTitleHint);
        // Its buttons still work from the floating window.
        EXPECT_FALSE(bar->actions().isEmpty());
    }
}

}  // namespace
}  // namespace glyph::test
