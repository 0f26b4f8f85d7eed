// The list's own mouse behaviour, driven by presses, moves and releases on the main window:
// dragging icons to the other pane (copied or moved by "Mouse copy"), reordering inside a
// pane, drops that do nothing, the pointer and the picture during a drag, the double click
// that deletes and the context menu.
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

#include "builder/res/resources.h"
#include "builder/shell/pane_splitter.h"
#include "core/loader.h"
#include "support/pane_fixture.h"

namespace glyph::test {
namespace {

// Drives presses, moves, releases and key strokes against the shown main window and checks what
// the icon lists make of them. SetUp starts the window, so a test only has to fill panes, select
// with ClickItems and act. Expected contents are mostly built from Images() taken before the
// action, rearranged by hand and compared with Images() afterwards, while Labels and
// ExpectOwnPictures check that the numbering and the drawn pictures followed. Points are worked
// out from the current layout, so they must be taken after filling and resizing, and Settle() has
// to run before results are read.
class DragDropTest : public PaneTest {
  public:
    // A fatal failure here, in the base or in StartShown, makes googletest skip the test body, so
    // tests may use the frame and views without checking them.
    void SetUp() override {
        PaneTest::SetUp();
        ASSERT_TRUE(StartShown());
    }
    // Sizes pane 1 so that its list shows rows of `columns` icons.
    void SetColumns(int columns) {
        QSplitter* splitter = frame()->Splitter();
        const int total = splitter->width();
        // Tries widths from narrow to wide and keeps the first that gives the wanted row length,
        // as measured by Columns() after the layout has settled. Stopping 60 pixels short of the
        // total leaves pane 2 some room. FAIL() returns only from this helper, so the calling test
        // carries on with the last width tried.
        for (int width = 120; width < total - 60; width += 4) {
            splitter->setSizes({width, total - width});
            Settle();
            if (Columns(1) == columns) return;
        }
        FAIL() << "no width gives rows of " << columns;
    }
    int Columns(int pane) const {
        CIconListCtrl& list = List(pane);
        const int n = list.model()->rowCount();
        const int top = list.visualRect(list.model()->index(0, 0)).top();
        // Counts the icons whose top equals that of the first one. The answer cannot exceed the
        // number of icons held, so a pane must be filled before SetColumns is called; an empty or
        // one-icon pane gives 1.
        int k = 1;
        while (k < n && list.visualRect(list.model()->index(k, 0)).top() == top) ++k;
        return k;
    }
    Qt::CursorShape Cursor() const {
        // Qt returns null when no override is set. BitmapCursor stands for that case, so a
        // comparison with the arrow or the forbidden sign fails instead of dereferencing null.
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor ? cursor->shape() : Qt::BitmapCursor;
    }
    // The middle of a widget, in window coordinates.
    QPoint Middle(QWidget* widget) const { return At(widget, widget->rect().center()); }
};

TEST_F(DragDropTest, ADragShowsTheIconOrTheSeveralIconsPictureNearThePointer) {
    Fill(1, 6);
    struct Case {
        const char* name;
        // Aggregate initialisation of the plain array keeps each list's backing storage alive as
        // long as the array. In a std::vector of these cases the lists would dangle once the
        // declaration ended.
        std::initializer_list<int> selected;
        int pressed;
    } cases[] = {{"one icon", {2}, 2}, {"three icons", {0, 2, 4}, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClickItems(1, c.selected);
        const QPoint start = ItemPoint(1, c.pressed);
        Press(start);
        // Within the drag distance nothing starts, and the selection stays as it is.
        MoveTo(start + QPoint(1, 1));
        EXPECT_FALSE(List(1).IsDragging());
        EXPECT_EQ(view(1).GetSelectedCount(), static_cast<int>(c.selected.size()));
        const QPoint to = start + QPoint(30, 40);
        // The first move, 35 pixels in Manhattan length, goes past the drag distance and starts
        // the drag; the second shows that the picture keeps up with the pointer.
        MoveTo(start + QPoint(15, 20));
        MoveTo(to);
        ASSERT_TRUE(List(1).IsDragging());
        QWidget* picture = List(1).DragPictureWidget();
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->isVisible());
        const QPixmap expected =
            c.selected.size() > 1
                ? ResourceIcon(kIdiSeveralIcons).pixmap(32, 32)
                : QPixmap::fromImage(CIconListModel::Picture(*view(1).m_records[c.pressed]));
        // QImage treats different formats as unequal, so both sides are brought to ARGB32 and only
        // the pixels decide.
        EXPECT_EQ(List(1).DragPicture().toImage().convertToFormat(QImage::Format_ARGB32),
                  expected.toImage().convertToFormat(QImage::Format_ARGB32));
        // Its corner follows the pointer a little up and to the left of it.
        const QPoint corner = picture->mapTo(frame(), QPoint(0, 0));
        // The length has no direction: a corner 20 left and 30 up gives 50 and passes, but so
        // would one 20 right and 30 down. The two checks after it rule that out.
        EXPECT_LE((to - corner).manhattanLength(), 64) << corner.x() << "," << corner.y();
        EXPECT_GE(to.x(), corner.x());
        EXPECT_GE(to.y(), corner.y());
        // The dragged items stay selected throughout.
        EXPECT_EQ(view(1).GetSelectedCount(), static_cast<int>(c.selected.size()));
        QTest::keyClick(&List(1), Qt::Key_Escape);
        EXPECT_FALSE(List(1).IsDragging());
        EXPECT_EQ(List(1).DragPictureWidget(), nullptr);
        // The button is still down after Escape. Letting it go must not count as a drop, hence the
        // unchanged counts of 6 and 0, and it leaves the mouse released for the next case.
        Release(to);
        Settle();
        EXPECT_EQ(view(1).GetItemCount(), 6);
        EXPECT_EQ(view(2).GetItemCount(), 0);
    }
}

TEST_F(DragDropTest, DropsOnTheOtherPaneCopyOrMoveAndElsewhereDoNothing) {
    enum class Result { Copied, Moved, Nothing };
    struct Case {
        const char* name;
        // A function rather than a point, because positions depend on icons and layout that exist
        // only once the loop has filled the panes.
        std::function<QPoint(DragDropTest&)> where;
        bool mouseCopy;
        Qt::CursorShape cursor;
        // Kept apart from the cursor because the two do not always agree: over pane 1's own header
        // the arrow shows, yet the drop changes nothing.
        Result result;
    };
    const std::vector<Case> cases = {
        {"pane 2's icons, Mouse copy on", [](DragDropTest& t) { return t.ItemPoint(2, 1); }, true,
         Qt::ArrowCursor, Result::Copied},
        {"pane 2's icons, Mouse copy off", [](DragDropTest& t) { return t.ItemPoint(2, 0); }, false,
         Qt::ArrowCursor, Result::Moved},
        {"pane 2's header", [](DragDropTest& t) { return t.Middle(&t.view(2).Header()); }, true,
         Qt::ArrowCursor, Result::Copied},
        {"pane 2's empty space, Mouse copy off",
         [](DragDropTest& t) { return t.At(t.List(2).viewport(), QPoint(150, 300)); }, false,
         Qt::ArrowCursor, Result::Moved},
        {"pane 1's own header", [](DragDropTest& t) { return t.Middle(&t.view(1).Header()); }, true,
         Qt::ArrowCursor, Result::Nothing},
        {"the toolbar", [](DragDropTest& t) { return t.Middle(t.frame()->ToolBar(Pane::Two)); },
         true, Qt::ForbiddenCursor, Result::Nothing},
        {"the status bar", [](DragDropTest& t) { return t.Middle(t.frame()->statusBar()); }, true,
         Qt::ForbiddenCursor, Result::Nothing},
        {"the menu bar", [](DragDropTest& t) { return t.Middle(t.frame()->menuBar()); }, false,
         Qt::ForbiddenCursor, Result::Nothing},
        {"outside the window",
         [](DragDropTest& t) { return QPoint(t.frame()->width() + 40, t.frame()->height() / 2); },
         false, Qt::ForbiddenCursor, Result::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Refilling gives every case the same start. The checks below that a pane is unmodified
        // also rely on it to clear the marks left by earlier cases.
        Fill(1, 5);
        Fill(2, 3, 9);
        doc()->m_bMouseCopy = c.mouseCopy;
        const std::vector<QByteArray> one = Images(1), two = Images(2);
        // Two icons that are not neighbours are selected and only the second is pressed, so the
        // results show that the whole selection travels, not just the icon under the pointer.
        ClickItems(1, {1, 3});
        const QPoint to = c.where(*this);
        DragFrom(1, 3, to);
        ASSERT_TRUE(List(1).IsDragging());
        EXPECT_EQ(Cursor(), c.cursor);
        // Over either pane on the way, the arrow.
        MoveTo(ItemPoint(1, 0));
        EXPECT_EQ(Cursor(), Qt::ArrowCursor);
        // Back to the target after the detour over pane 1: the cursor has to change again, and the
        // release must happen where the case wants it.
        MoveTo(to);
        EXPECT_EQ(Cursor(), c.cursor);
        Release(to);
        EXPECT_FALSE(List(1).IsDragging());
        // The drag must take off every override cursor it put on; one left on Qt's stack would
        // stay over the whole application.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        Settle();
        // Dropped icons go to the end of pane 2 in list order, wherever in the pane they are let
        // go. Even over its first icon, three icons become five with one[1] and one[3] last.
        std::vector<QByteArray> twoAfter = two;
        twoAfter.push_back(one[1]);
        twoAfter.push_back(one[3]);
        switch (c.result) {
            case Result::Copied:
                EXPECT_EQ(Images(1), one);
                EXPECT_EQ(Images(2), twoAfter);
                EXPECT_FALSE(doc()->PaneModified(Pane::One));
                EXPECT_TRUE(doc()->PaneModified(Pane::Two));
                break;
            case Result::Moved:
                EXPECT_EQ(Images(1), (std::vector<QByteArray>{one[0], one[2], one[4]}));
                EXPECT_EQ(Images(2), twoAfter);
                EXPECT_TRUE(doc()->PaneModified(Pane::One));
                EXPECT_TRUE(doc()->PaneModified(Pane::Two));
                break;
            case Result::Nothing:
                EXPECT_EQ(Images(1), one);
                EXPECT_EQ(Images(2), two);
                EXPECT_FALSE(doc()->PaneModified(Pane::One));
                EXPECT_FALSE(doc()->PaneModified(Pane::Two));
                // A drop that does nothing also leaves the dragged icons selected.
                EXPECT_EQ(view(1).GetSelectedCount(), 2);
                break;
        }
        EXPECT_EQ(Labels(2), Numbers(view(2).GetItemCount()));
        ExpectOwnPictures(1);
        ExpectOwnPictures(2);
    }
}

TEST_F(DragDropTest, ReorderingPutsTheIconAfterTheRowsAboveTheDrop) {
    // Ten icons in rows of 4; an icon pressed at its middle and let go over another point:
    // its top moves with the pointer, and it lands after every row whose top is at or
    // above its new top.
    struct Case {
        const char* name;
        int dragged;
        int over;      // the icon whose middle the pointer is let go over
        int raise;     // pixels above that point
        // Counted with the dragged icon taken out. Icon 1 let go level with the second row follows
        // everything in the first two rows, which is 7 other icons, so it lands at 7. On the third
        // row all 9 others precede it. Raised 10 pixels above the first row, its top is above
        // every row, so nothing precedes it and it lands at 0.
        int position;  // where the dragged icon ends up
    } cases[] = {
        {"icon 1 onto the second row", 0, 5, 0, 7},  {"icon 1 onto the third row", 0, 8, 0, 9},
        {"icon 1 onto its own row", 0, 2, 0, 3},     {"icon 6 above the first row", 5, 0, 10, 0},
        {"icon 10 onto the second row", 9, 4, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(1, 10);
        SetColumns(4);
        const std::vector<QByteArray> before = Images(1);
        ClickItems(1, {c.dragged});
        // Taken only after SetColumns, since a change of width moves the icons.
        const QPoint to = ItemPoint(1, c.over) - QPoint(0, c.raise);
        DragFrom(1, c.dragged, to);
        EXPECT_EQ(Cursor(), Qt::ArrowCursor);
        Release(to);
        Settle();
        std::vector<QByteArray> expected = before;
        // Erasing first makes the position an index into the remaining nine. In the first case old
        // icon 0 is removed and put back at 7, between old icons 7 and 8.
        expected.erase(expected.begin() + c.dragged);
        expected.insert(expected.begin() + c.position, before[c.dragged]);
        EXPECT_EQ(Images(1), expected);
        EXPECT_EQ(Labels(1), Numbers(10));
        EXPECT_TRUE(doc()->PaneModified(Pane::One));
        EXPECT_FALSE(doc()->PaneModified(Pane::Two));
        // The moved icon is still the one selected.
        EXPECT_EQ(view(1).SelectedPositions(),
                  (std::vector<std::size_t>{static_cast<std::size_t>(c.position)}));
        ExpectOwnPictures(1);
    }
}

TEST_F(DragDropTest, AReorderingIsSavedAndEveryIconKeepsItsPicture) {
    Fill(1, 10);
    SetColumns(4);
    const std::vector<QByteArray> before = Images(1);
    ClickItems(1, {0});
    DragFrom(1, 0, ItemPoint(1, 5));
    Release(ItemPoint(1, 5));
    Settle();
    // The same move as the first case of the previous test: old icons 1 to 7 close up, then come
    // 0, 8 and 9.
    std::vector<QByteArray> expected(before.begin() + 1, before.begin() + 8);
    expected.push_back(before[0]);
    expected.push_back(before[8]);
    expected.push_back(before[9]);
    ASSERT_EQ(Images(1), expected);

    // Saving writes the new order.
    dialogs.files.push_back({Path("reordered.icl")});
    // The file name queued just before answers the Save As dialog, so it has to be there before
    // the command runs.
    ASSERT_TRUE(Trigger({"&File", "File &1", "Save &As..."}));
    IconVectorPane saved;
    // Read back into a separate pane, so the order compared is the one in the file and not the one
    // in memory.
    LoadIcons(messages, saved, Path("reordered.icl").toStdString(), false);
    ASSERT_EQ(saved.m_records.size(), 10u);
    // The same images (a library may pad what it holds), in the same order.
    const std::size_t imageSize = VgaImage(1).size();
    for (std::size_t i = 0; i < 10; ++i) {
        const auto a = saved.m_records[i]->Bits(), b = view(1).m_records[i]->Bits();
        // These must stop the test on failure: std::equal below takes no end for the second range
        // and would read past a shorter image.
        ASSERT_GE(a.size(), imageSize);
        ASSERT_GE(b.size(), imageSize);
        EXPECT_TRUE(std::equal(a.begin(), a.begin() + imageSize, b.begin())) << i;
    }

    // A delete after the reordering: every item still shows its own picture.
    ClickItems(1, {2});
    ASSERT_TRUE(Trigger({"&Edit", "File &1", "&Delete\tCtrl+Del"}));
    // Index 2 of the new order, which was icon 3 before the reordering. A list still working by
    // the old positions would delete or draw another one.
    expected.erase(expected.begin() + 2);
    EXPECT_EQ(Images(1), expected);
    ExpectOwnPictures(1);
}

TEST_F(DragDropTest, ReorderingABlockKeepsItsOrderAndTheOthersTheirs) {
    Fill(1, 12);
    SetColumns(4);
    const std::vector<QByteArray> before = Images(1);
    // Clicked out of order on purpose: the block must come out in list order, 2, 9, 10, not in the
    // order of clicking.
    ClickItems(1, {9, 2, 10});
    // Dragged up to the first row: the block comes first.
    const QPoint start = ItemPoint(1, 10);
    const QRect first = List(1).visualRect(List(1).model()->index(0, 0));
    const QRect pressed = List(1).visualRect(List(1).model()->index(10, 0));
    // Moves up by the distance between the two rows' tops plus 10 pixels, so the pressed icon's
    // top ends 10 above the first row. No row is then at or above it, and the block goes to the
    // front.
    DragFrom(1, 10, start - QPoint(0, pressed.top() - first.top() + 10));
    Release(start - QPoint(0, pressed.top() - first.top() + 10));
    Settle();
    std::vector<QByteArray> expected = {before[2], before[9], before[10]};
    for (int i : {0, 1, 3, 4, 5, 6, 7, 8, 11}) expected.push_back(before[i]);
    EXPECT_EQ(Images(1), expected);
    EXPECT_EQ(view(1).SelectedPositions(), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(Labels(1), Numbers(12));
    ExpectOwnPictures(1);
}

TEST_F(DragDropTest, ADoubleClickDeletesTheSelectionWithTheClickedIcon) {
    Fill(1, 4);
    Fill(2, 6);
    const std::vector<QByteArray> before = Images(2);
    ClickItems(2, {1});
    // The double click with Ctrl keeps icon 2 selected and adds icon 5.
    QTest::mouseDClick(Window(), Qt::LeftButton, Qt::ControlModifier, ItemPoint(2, 4));
    Settle();
    // The deletion asks for no confirmation.
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(Images(2), (std::vector<QByteArray>{before[0], before[2], before[3], before[5]}));
    EXPECT_EQ(Labels(2), Numbers(4));
    EXPECT_TRUE(doc()->PaneModified(Pane::Two));
    EXPECT_FALSE(doc()->PaneModified(Pane::One));
    ExpectOwnPictures(2);

    // On empty space: nothing.
    doc()->SetPaneModified(Pane::Two, false);
    // Gives a wrongly handled double click something to delete; without a selection the unchanged
    // count would prove little.
    ClickItems(2, {0});
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, At(List(2).viewport(), QPoint(200, 400)));
    Settle();
    EXPECT_EQ(view(2).GetItemCount(), 4);
    EXPECT_FALSE(doc()->PaneModified(Pane::Two));
    EXPECT_EQ(view(1).GetItemCount(), 4);
}

TEST_F(DragDropTest, TheContextMenuFollowsTheMenuBarsRules) {
    Fill(1, 3);
    struct Case {
        const char* name;
        int pane;
        bool select;
        QStringList texts;
        // Runs parallel to the texts. The separator at index 4 has an empty text and is always
        // entered as false.
        std::vector<bool> enabled;
    };
    const std::vector<Case> cases = {
        {"pane 1 without a selection",
         1,
         false,
         {"Copy to 2", "Copy All to 2", "Move to 2", "Delete", "", "Export Icon...",
          "View File Info"},
         {false, true, false, false, false, false, false}},
        {"pane 1 with a selection",
         1,
         true,
         {"Copy to 2", "Copy All to 2", "Move to 2", "Delete", "", "Export Icon...",
          "View File Info"},
         {true, true, true, true, false, true, true}},
        {"empty pane 2",
         2,
         false,
         {"Copy to 1", "Copy All to 1", "Move to 1", "Delete", "", "Export Icon...",
          "View File Info"},
         {false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        List(c.pane).clearSelection();
        const QPoint at =
            c.select ? ItemPoint(c.pane, 1) : At(List(c.pane).viewport(), QPoint(150, 350));
        // The code after this click runs while the menu is still open, so the menu must not block
        // the caller.
        Click(at, {}, Qt::RightButton);
        Settle();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QStringList texts;
        std::vector<bool> enabled;
        for (QAction* a : menu->actions()) {
            texts << a->text();
            // A separator is an action too and may report itself enabled, so it is forced to false
            // to match the tables.
            enabled.push_back(!a->isSeparator() && a->isEnabled());
        }
        EXPECT_EQ(texts, c.texts);
        // Export and file information: whatever their commands say on the menu bar.
        std::vector<bool> expected = c.enabled;
        // The table is only an upper limit here: false must stay false, while true gives way to
        // the state of the pane's own command on the menu bar.
        expected[5] =
            expected[5] && Command(c.pane == 1 ? ID_FILE_EXPORT1 : ID_FILE_EXPORT2)->isEnabled();
        expected[6] = expected[6] &&
                      Command(c.pane == 1 ? ID_VIEW_FILEINFO1 : ID_VIEW_FILEINFO2)->isEnabled();
        EXPECT_EQ(enabled, expected);
        EXPECT_EQ(view(c.pane).GetSelectedCount(), c.select ? 1 : 0);
        // Closed before the next case, which would otherwise pick up this menu as the active
        // popup.
        menu->close();
        Settle();
    }
    // An item chosen from it runs the command.
    Click(ItemPoint(1, 2), {}, Qt::RightButton);
    Settle();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    menu->actions().at(0)->trigger();
    menu->close();
    Settle();
    ASSERT_EQ(view(2).GetItemCount(), 1);
    // With the count of one above, this shows that the right click chose the icon to copy: pane
    // 1's selection was last set by a click on its icon 2, yet icon 3 alone arrives.
    EXPECT_TRUE(view(2).m_records[0]->IsSameImage(*view(1).m_records[2]));
    EXPECT_TRUE(doc()->PaneModified(Pane::Two));
}

}  // namespace
}  // namespace glyph::test
