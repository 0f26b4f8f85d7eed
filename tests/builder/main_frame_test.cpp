// The main window: first start, bars, layout kept between runs, dropped files.
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "builder/panes/icon_list_ctrl.h"
#include "builder/panes/pane_header.h"
#include "builder/panes/stop_button.h"
#include "builder/shell/pane_splitter.h"
#include "support/gui_app_fixture.h"
#include "support/gui_fixtures.h"

namespace glyph::test {
namespace {

// Runs the main window through the fixture and compares its widgets, menus and stored settings
// with what a user should find. A test prepares files or settings first, calls Start(), then
// drives the window by menu paths, geometry calls or made-up drop events and reads the outcome
// through frame(), view() and doc(). Settle() stands between a change and the checks that depend
// on its being finished. The settings store links two runs within one test: Exit() ends the first
// run, and the next Start() builds the window from what is stored.
class MainFrameTest : public GuiAppTest {};

TEST_F(MainFrameTest, FirstStartShowsTheDefaultWindow) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(frame()->size(), QSize(603, 430));
    EXPECT_EQ(frame()->windowTitle(), QStringLiteral("Glyphary"));
    EXPECT_EQ(view(1).width(), 250);
    // The splitter's width includes the handle between the panes, so the handle is taken off
    // before the rest is shared out.
    const int room = frame()->Splitter()->width() - frame()->Splitter()->handleWidth();
    EXPECT_EQ(view(2).width(), room - 250);  // the right pane takes the rest
    EXPECT_TRUE(frame()->ToolBar(Pane::One)->isVisible());
    EXPECT_TRUE(frame()->ToolBar(Pane::Two)->isVisible());
    EXPECT_TRUE(frame()->statusBar()->isVisible());
    EXPECT_EQ(frame()->toolBarArea(frame()->ToolBar(Pane::One)), Qt::LeftToolBarArea);
    EXPECT_EQ(frame()->toolBarArea(frame()->ToolBar(Pane::Two)), Qt::RightToolBarArea);
    // Each bar has a single allowed area, the one it already stands in, so it cannot be docked at
    // another edge.
    EXPECT_EQ(frame()->ToolBar(Pane::One)->allowedAreas(), Qt::LeftToolBarArea);
    EXPECT_EQ(frame()->ToolBar(Pane::Two)->allowedAreas(), Qt::RightToolBarArea);
    EXPECT_EQ(frame()->ToolBar(Pane::One)->windowTitle(), QStringLiteral("1"));
    EXPECT_EQ(frame()->ToolBar(Pane::Two)->windowTitle(), QStringLiteral("2"));
    EXPECT_EQ(view(1).Header().Text(), QStringLiteral("File 1: Untitled"));
    EXPECT_EQ(view(2).Header().Text(), QStringLiteral("File 2: Untitled"));
    EXPECT_EQ(frame()->IdleLabel()->text(), QStringLiteral("For Help, press F1"));
    EXPECT_FALSE(frame()->ProgressBar()->isVisible());
    EXPECT_FALSE(frame()->StopButton()->isVisible());
    // Both widgets are still hidden, so their places are fixed before any operation shows them.
    // The bar covers x 3 to 215 and the button starts at 220, which leaves four pixels between
    // them.
    EXPECT_EQ(frame()->ProgressBar()->geometry(), QRect(QPoint(3, 2), QPoint(213, 16)));
    // Wider than the bar is tall, to be hit at once.
    EXPECT_EQ(frame()->StopButton()->geometry(), QRect(QPoint(220, 1), QSize(28, 22)));
}

TEST_F(MainFrameTest, PaneChildrenFollowTheirPane) {
    ASSERT_TRUE(Start());
    // A size other than the default 603 by 430, so that the children have to follow a real change.
    frame()->resize(900, 600);
    Settle();
    for (int pane : {1, 2}) {
        // The header keeps a height of 20 and the list gets all that is below it, so the two fill
        // the pane without overlapping.
        EXPECT_EQ(view(pane).Header().geometry(), QRect(0, 0, view(pane).width(), 20));
        EXPECT_EQ(view(pane).List().geometry(),
                  QRect(0, 20, view(pane).width(), view(pane).height() - 20));
    }
    // A size of nothing leaves the children as they were.
    const QRect before = view(1).List().geometry();
    // Only the width is zero: one empty dimension is enough for the pane to leave its layout
    // alone.
    view(1).resize(0, 300);
    EXPECT_EQ(view(1).List().geometry(), before);
}

TEST_F(MainFrameTest, ViewTogglesHideBothToolbarsAndTheStatusBar) {
    ASSERT_TRUE(Start());
    // One menu item switches both toolbars together, and its check mark has to follow what is
    // visible.
    EXPECT_TRUE(MenuItem({"&View", "&Toolbars"})->isChecked());
    ASSERT_TRUE(Trigger({"&View", "&Toolbars"}));
    EXPECT_FALSE(frame()->ToolBar(Pane::One)->isVisible());
    EXPECT_FALSE(frame()->ToolBar(Pane::Two)->isVisible());
    EXPECT_FALSE(MenuItem({"&View", "&Toolbars"})->isChecked());
    ASSERT_TRUE(Trigger({"&View", "&Status Bar"}));
    EXPECT_FALSE(frame()->statusBar()->isVisible());
    EXPECT_FALSE(MenuItem({"&View", "&Status Bar"})->isChecked());
    ASSERT_TRUE(Trigger({"&View", "&Toolbars"}));
    EXPECT_TRUE(frame()->ToolBar(Pane::One)->isVisible());
    EXPECT_TRUE(frame()->ToolBar(Pane::Two)->isVisible());
}

TEST_F(MainFrameTest, LayoutSurvivesARestart) {
    ASSERT_TRUE(Start());
    frame()->Splitter()->setSizes({180, 300});
    ASSERT_TRUE(Trigger({"&View", "&Toolbars"}));
    ASSERT_TRUE(Trigger({"&View", "&Status Bar"}));
    const QRect normal(40, 50, 640, 450);
    // The normal rectangle is set before maximising, because the stored edges must describe it and
    // not the maximised window.
    frame()->setGeometry(normal);
    frame()->showMaximized();
    Settle();
    // Read after maximising: the splitter shares its whole width out in proportion, so the 180
    // asked for above need not be the final width.
    const int width1 = view(1).width();
    Exit();

    SettingsStore& s = AppSettings();
    EXPECT_EQ(s.ReadInt(Setting::Pane1Width), width1);
    EXPECT_EQ(s.ReadInt(Setting::ShowCmd), 3);
    EXPECT_EQ(s.ReadInt(Setting::NormalLeft), 40);
    EXPECT_EQ(s.ReadInt(Setting::NormalTop), 50);
    // Right and bottom are stored as exclusive edges: 40 + 640 = 680 and 50 + 450 = 500.
    // QRect::right() would give 679.
    EXPECT_EQ(s.ReadInt(Setting::NormalRight), 680);
    EXPECT_EQ(s.ReadInt(Setting::NormalBottom), 500);
    EXPECT_EQ(s.ReadInt(Setting::Toolbars), 0);
    EXPECT_EQ(s.ReadInt(Setting::StatusBar), 0);

    ASSERT_TRUE(Start());
    EXPECT_TRUE(frame()->isMaximized());
    EXPECT_EQ(frame()->normalGeometry(), normal);
    EXPECT_FALSE(frame()->ToolBar(Pane::One)->isVisible());
    EXPECT_FALSE(frame()->ToolBar(Pane::Two)->isVisible());
    EXPECT_FALSE(frame()->statusBar()->isVisible());
    EXPECT_EQ(view(1).width(), width1);
    EXPECT_FALSE(MenuItem({"&View", "&Toolbars"})->isChecked());
    // Leaving the maximised state has to bring back the rectangle of the first run, not the
    // default size.
    frame()->showNormal();
    Settle();
    EXPECT_EQ(frame()->geometry(), normal);
}

TEST_F(MainFrameTest, MinimisedStateIsRestoredMinimised) {
    // A window minimised from maximised comes back maximised when the user restores it.
    const struct Case {
        const char* what;
        bool maximisedFirst;
        int flags;
    } cases[] = {
        {"minimised from normal", false, 0},
        {"minimised from maximised", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Start());
        frame()->setGeometry(30, 30, 600, 420);
        if (c.maximisedFirst) {
            frame()->showMaximized();
            Settle();
        }
        frame()->showMinimized();
        Settle();
        Exit();
        // ShowCmd is 2 in both cases, so only PlacementFlags tells whether the window was
        // maximised before.
        EXPECT_EQ(AppSettings().ReadInt(Setting::ShowCmd), 2);
        EXPECT_EQ(AppSettings().ReadInt(Setting::PlacementFlags), c.flags);
        ASSERT_TRUE(Start());
        EXPECT_TRUE(frame()->isMinimized());
        // Qt keeps minimised and maximised as separate bits of the window state, so a minimised
        // window can carry both.
        EXPECT_EQ(bool(frame()->windowState() & Qt::WindowMaximized), c.maximisedFirst);
        Exit();
    }
}

TEST_F(MainFrameTest, PlacementOffTheScreenOrIncompleteIsIgnored) {
    const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
    struct Case {
        const char* what;
        // QRect::right() is the last column inside, so the screen ends at right() + 1, and a left
        // edge may lie at most at 32 pixels before that. With columns 0 to 1919 the limit is 1920
        // - 32 = 1888: these cases use 1889, one too far, and the last part of the test uses 1888.
        // The top edge follows the same rule with bottom().
        int x1, y1;
        bool complete;
    } cases[] = {
        {"left edge beyond the screen", screen.right() + 1 - 32 + 1, 10, true},
        {"top edge beyond the screen", 10, screen.bottom() + 1 - 32 + 1, true},
        {"one value missing", 20, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsStore& s = AppSettings();
        // Without this, the ShowCmd written by an earlier case would complete the placement that
        // is meant to lack it.
        s.qsettings().clear();
        s.Write(Setting::PlacementFlags, 0);
        // The incomplete case has a rectangle well on the screen, so only the absent ShowCmd can
        // make it be ignored.
        if (c.complete) s.Write(Setting::ShowCmd, 1);
        s.Write(Setting::NormalLeft, c.x1);
        s.Write(Setting::NormalTop, c.y1);
        s.Write(Setting::NormalRight, c.x1 + 500);
        s.Write(Setting::NormalBottom, c.y1 + 400);
        ASSERT_TRUE(Start());
        // The placement is refused as a whole: the stored size of 500 by 400 is dropped along with
        // the position.
        EXPECT_EQ(frame()->size(), QSize(603, 430));
        EXPECT_NE(frame()->geometry().topLeft(), QPoint(c.x1, c.y1));
        Stop();
    }
    // Just inside: used.
    SettingsStore& s = AppSettings();
    s.Write(Setting::ShowCmd, 1);
    s.Write(Setting::NormalLeft, screen.right() + 1 - 32);
    s.Write(Setting::NormalTop, 10);
    s.Write(Setting::NormalRight, screen.right() + 1 - 32 + 500);
    s.Write(Setting::NormalBottom, 410);
    ASSERT_TRUE(Start());
    EXPECT_EQ(frame()->geometry().topLeft(), QPoint(screen.right() + 1 - 32, 10));
}

// Drops a file list at a point of a widget of the window, as the file manager does.
void DropFiles(QWidget* onto, const QPoint& at, const QStringList& paths) {
    // The events only point to this object. sendEvent() delivers before it returns, so a local one
    // lives long enough.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
    data.setUrls(urls);
    QWidget* window = onto->window();
    // The events go to the top-level window, so the point is converted to its coordinates, and the
    // pane has to be found from that position.
    const QPointF pos = onto->mapTo(window, at);
    // QApplication hands a drop to the widget that accepted the drag enter, so a drop sent without
    // this event would reach nobody.
    QDragEnterEvent enter(pos.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QDropEvent drop(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
}

TEST_F(MainFrameTest, DroppedFilesOpenOnlyTheFirstIntoThePaneUnderThePoint) {
    // The counts differ so that they tell which file was opened. The drop lists b.icl first, so
    // choosing by name order would give 2 icons instead of 3.
    ASSERT_TRUE(WriteLibrary(Path("b.icl"), 3));
    ASSERT_TRUE(WriteLibrary(Path("a.icl"), 2));
    ASSERT_TRUE(Start());
    DropFiles(view(2).List().viewport(), QPoint(30, 30), {Path("b.icl"), Path("a.icl")});
    Settle();
    EXPECT_EQ(view(2).GetItemCount(), 3);
    EXPECT_EQ(doc()->PaneName(Pane::Two), Path("b.icl"));
    EXPECT_EQ(view(2).Header().Text(), "File 2: " + QDir::toNativeSeparators(Path("b.icl")));
    EXPECT_FALSE(doc()->PaneModified(Pane::Two));
    EXPECT_EQ(view(1).GetItemCount(), 0);

    // On a pane's header too.
    DropFiles(&view(1).Header(), QPoint(10, 10), {Path("a.icl")});
    Settle();
    EXPECT_EQ(view(1).GetItemCount(), 2);
}

TEST_F(MainFrameTest, DropsOutsideThePanesDoNothing) {
    ASSERT_TRUE(WriteLibrary(Path("a.icl"), 2));
    ASSERT_TRUE(Start());
    DropFiles(frame()->ToolBar(Pane::One), QPoint(5, 5), {Path("a.icl")});
    DropFiles(frame()->statusBar(), QPoint(50, 5), {Path("a.icl")});
    // Wait before checking that nothing happened, so that an opening that was merely delayed would
    // still show.
    Settle();
    EXPECT_EQ(view(1).GetItemCount(), 0);
    EXPECT_EQ(view(2).GetItemCount(), 0);
    EXPECT_EQ(doc()->PaneName(Pane::One), "Untitled");
    EXPECT_EQ(doc()->PaneName(Pane::Two), "Untitled");
}

TEST_F(MainFrameTest, RecentFilesAppearInTheirPanesFileMenu) {
    SettingsStore& s = AppSettings();
    s.Write(RecentFile(Pane::Two, 1), "/x/first.icl");
    s.Write(RecentFile(Pane::Two, 2), "/x/second & more.icl");
    ASSERT_TRUE(Start());
    const QList<QAction*> items = MenuItem({"&File", "File &2"})->menu()->actions();
    ASSERT_GE(items.size(), 3);
    // Counted from the end, since the recent files come last: a separator, then one entry for each
    // of the two stored names.
    const auto n = items.size();
    EXPECT_TRUE(items[n - 3]->isSeparator());
    EXPECT_EQ(items[n - 2]->text(), "&1 " + QDir::toNativeSeparators("/x/first.icl"));
    // A single & in menu text marks the shortcut letter, so one in a file name is doubled to
    // appear as itself. The & before the number stays single and makes 2 the shortcut.
    EXPECT_EQ(items[n - 1]->text(), "&2 " + QDir::toNativeSeparators("/x/second && more.icl"));
    EXPECT_EQ(items[n - 2]->statusTip(), "Open this file");
    // File 1's list is empty: its menu ends with Print Preview.
    EXPECT_EQ(MenuItem({"&File", "File &1"})->menu()->actions().last()->text(), "Print Pre&view");
}

}  // namespace
}  // namespace glyph::test
