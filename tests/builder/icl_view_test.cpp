// The pane view: the progress protocol, the selection walk, titles before the first
// update, and how pictures with transparent pixels look.
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "builder/panes/icon_delegate.h"
#include "builder/panes/icon_list_ctrl.h"
#include "builder/panes/icon_list_model.h"
#include "builder/panes/input_guard.h"
#include "builder/panes/pane_header.h"
#include "builder/panes/stop_button.h"
#include "support/gui_app_fixture.h"
#include "support/gui_fixtures.h"
#include "support/ico_builder.h"

namespace glyph::test {
namespace {

// Calls the pane views directly and checks the records, the frame's progress controls and the
// pixels drawn. StartProgress and EndProgress bracket an operation; in between, the override
// cursor and the input guard act on the whole application, so each test must close what it opens.
// The later tests write small icon files, load them through the document or the view, and look at
// the result. Most run inside the started application, but one builds its own document and views
// to reach the state before the first update.
class IclViewTest : public GuiAppTest {};

TEST_F(IclViewTest, OnlyOperationsOfMoreThanFiveStepsShowProgressAndSound) {
    struct Case {
        // 5 and 6 sit on either side of the limit, and the second 6 shows that switching the sound
        // off silences the beep without hiding the bar.
        int steps;
        bool soundOn;
        bool shown;
        int beeps;
    } cases[] = {
        {0, true, false, 0},
        {5, true, false, 0},
        {6, true, true, 1},
        {6, false, true, 0},
    };
    ASSERT_TRUE(Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.steps << " steps, sound " << c.soundOn);
        doc()->m_bSoundOn = c.soundOn;
        // The count adds up across cases, so it is cleared before each one. It is read after
        // EndProgress and so covers the whole operation.
        beeps = 0;
        view(2).StartProgress(c.steps);
        EXPECT_EQ(frame()->ProgressBar()->isVisible(), c.shown);
        EXPECT_EQ(frame()->StopButton()->isVisible(), c.shown);
        EXPECT_EQ(frame()->Progress().IsLong(), c.shown);
        // Range, stop button target and input guard are set up for short operations as well; only
        // the display and the sound depend on the length. Five steps give a hidden bar with a
        // maximum of 50.
        EXPECT_EQ(frame()->ProgressBar()->maximum(), 10 * c.steps);
        EXPECT_EQ(frame()->StopButton()->ViewToNotify(), &view(2));
        EXPECT_TRUE(CInputGuard::Instance().IsEngaged());
        view(2).EndProgress();
        EXPECT_FALSE(frame()->ProgressBar()->isVisible());
        EXPECT_FALSE(frame()->StopButton()->isVisible());
        EXPECT_FALSE(frame()->Progress().IsLong());
        EXPECT_FALSE(CInputGuard::Instance().IsEngaged());
        EXPECT_EQ(beeps, c.beeps);
    }
}

TEST_F(IclViewTest, StepsFillTheBarAndASecondStartGoesOnFromThere) {
    ASSERT_TRUE(Start());
    QProgressBar* bar = frame()->ProgressBar();
    view(1).StartProgress(8);
    // A step is worth 10 units, so three of them make 30.
    for (int i = 0; i < 3; ++i) view(1).StepProgress();
    EXPECT_EQ(bar->value(), 30);
    view(1).StartProgress(4);  // a move's second half
    EXPECT_EQ(bar->value(), 30);
    view(1).StepProgress();
    EXPECT_EQ(bar->value(), 40);
    // One end is enough although StartProgress ran twice.
    view(1).EndProgress();
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(IclViewTest, TheStopButtonStopsTheViewThatStartedAndShowsTheArrow) {
    ASSERT_TRUE(Start());
    // Twenty steps make this a long operation, so the stop button is visible and can be clicked.
    view(1).StartProgress(20);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Sent straight to the button, so the cursor change does not depend on where the real pointer
    // is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(frame()->StopButton(), &enter);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(frame()->StopButton(), &leave);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

    QTest::mouseClick(frame()->StopButton(), Qt::LeftButton);
    EXPECT_TRUE(view(1).m_bCancel);
    EXPECT_FALSE(view(2).m_bCancel);
    view(1).EndProgress();
    // Null means that every override was taken off again, the one for the button as well as the
    // wait cursor.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The next start clears the request.
    view(1).StartProgress(1);
    EXPECT_FALSE(view(1).m_bCancel);
    view(1).EndProgress();
}

// A reader's message during a load is a modal box of its own: it must still take its keys
// and clicks while everything else is shut off.
TEST_F(IclViewTest, AMessageBoxDuringALongOperationCanBeAnswered) {
    ASSERT_TRUE(Start());
    view(1).StartProgress(20);
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "key" : "click");
        QMessageBox box(QMessageBox::Warning, "Glyphary", "Unable to open file x.", QMessageBox::Ok,
                        frame());
        bool answered = false;
        // Queued before exec(), which blocks, so that it runs inside the box's own event loop.
        // With the box as context, a timer still pending is dropped when the box is destroyed.
        QTimer::singleShot(0, &box, [&] {
            if (byKey)
                QTest::keyClick(&box, Qt::Key_Return);
            else
                QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
            // Read right after the input, so it is true only if the key or click itself closed the
            // box. The fallback timer ends exec() without setting it, and the test then fails
            // instead of hanging.
            answered = !box.isVisible();
        });
        // A box the guard wrongly kept from its input would never close: close it anyway.
        QTimer::singleShot(3000, &box, [&] { box.done(QMessageBox::Cancel); });
        box.exec();
        EXPECT_TRUE(answered);
    }
    view(1).EndProgress();
}

TEST_F(IclViewTest, TheSelectionWalkVisitsSelectedItemsInOrder) {
    ASSERT_TRUE(WriteLibrary(Path("six.icl"), 6));
    ASSERT_TRUE(Start());
    doc()->OnDropFile(Path("six.icl"), &view(1));
    ASSERT_EQ(view(1).GetItemCount(), 6);
    view(1).List().SelectItem(1, true);
    view(1).List().SelectItem(4, true);
    EXPECT_EQ(view(1).GetSelectedCount(), 2);
    EXPECT_EQ(view(1).GetFirstSelected(), view(1).m_records[1].get());
    EXPECT_EQ(view(1).GetNextSelected(), view(1).m_records[4].get());
    EXPECT_EQ(view(1).GetNextSelected(), nullptr);
    // At the end the cursor stays on the last selected item instead of wrapping, so asking again
    // still gives null. Only GetFirstSelected starts the walk afresh.
    EXPECT_EQ(view(1).m_nSelCursor, 4);
    EXPECT_EQ(view(1).GetNextSelected(), nullptr);
    EXPECT_EQ(view(1).GetFirstSelected(), view(1).m_records[1].get());
}

TEST_F(IclViewTest, BeforeItsFirstUpdateAViewIgnoresTitlesAndFiles) {
    ASSERT_TRUE(WriteLibrary(Path("two.icl"), 2));
    // Declared before the views that point to it, so it is destroyed after them.
    CIclDoc document(AppSettings(), messages);
    CIclView first(&document, Pane::One);
    CIclView second(&document, Pane::Two);
    document.AddView(&first);
    document.AddView(&second);
    document.OnNewDocument();
    document.m_panes[Pane::Two].path = "/x/y.icl";
    second.SetPaneTitle("File 2: ignored");
    second.AddIconsFromFile(Path("two.icl"), false);
    EXPECT_TRUE(second.Header().Text().isEmpty());
    EXPECT_TRUE(second.m_records.empty());
    second.OnInitialUpdate();
    // The title comes from the path held by the document, not from the text passed too early: that
    // call was dropped, not postponed.
    EXPECT_EQ(second.Header().Text(), "File 2: " + QDir::toNativeSeparators("/x/y.icl"));
    EXPECT_EQ(second.GetPane(), Pane::Two);
    EXPECT_EQ(first.GetPane(), Pane::One);
    // The same call that did nothing before the update now loads both icons.
    second.AddIconsFromFile(Path("two.icl"), false);
    EXPECT_EQ(second.GetItemCount(), 2);
    EXPECT_EQ(second.GetPaneTitle(), second.Header().Text());
    second.RemoveAllIcons();
    EXPECT_EQ(second.GetItemCount(), 0);
    EXPECT_TRUE(second.m_records.empty());
}

TEST_F(IclViewTest, TransparentPixelsShowTheWhiteOfTheList) {
    // Blue, with the top 10 rows masked out.
    ASSERT_TRUE(WriteBytes(Path("half.ico"), IcoFile({VgaDib(12, 10)})));
    ASSERT_TRUE(Start());
    doc()->OnDropFile(Path("half.ico"), &view(1));
    ASSERT_EQ(view(1).GetItemCount(), 1);
    CIconListCtrl& list = view(1).List();
    Settle();
    const QRect cell = list.visualRect(list.model()->index(0, 0));
    const QImage shot = list.viewport()->grab().toImage();
    const int x = cell.center().x();
    // The picture begins 4 pixels below the top of its cell. Rows 0 to 9 are masked, so row 2 must
    // show the list's white and row 20 the icon's blue.
    const int iconTop = cell.top() + 4;
    EXPECT_EQ(QColor(shot.pixel(x, iconTop + 2)), QColor(Qt::white));
    EXPECT_EQ(QColor(shot.pixel(x, iconTop + 20)), QColor(0, 0, 255));
    // The label under it.
    EXPECT_EQ(list.model()->index(0, 0).data().toString(), "1");
}

// On a screen of twice or three times the density each of an icon's pixels is a square of
// device pixels of its own colour: nothing is smoothed.
TEST_F(IclViewTest, IconsKeepTheirPixelsOnDenseScreens) {
    // Neighbouring pixels are always black and white, so any smoothing or shift shows up as a
    // wrong colour.
    Dib checkerboard(32, 32, 24);
    for (int i = 0; i < 32 * 32; ++i)
        checkerboard.pixels.push_back(((i % 32) + (i / 32)) % 2 ? 0xFFFFFF : 0x000000);
    ASSERT_TRUE(WriteBytes(Path("checks.ico"), IcoFile({checkerboard})));
    ASSERT_TRUE(Start());
    doc()->OnDropFile(Path("checks.ico"), &view(1));
    ASSERT_EQ(view(1).GetItemCount(), 1);
    CIconListCtrl& list = view(1).List();
    Settle();
    const QRect picture = CIconDelegate::PictureRect(list.visualRect(list.model()->index(0, 0)));
    for (int ratio : {2, 3}) {
        SCOPED_TRACE(ratio);
        // The image is sized in device pixels and then told its ratio, so the list paints in its
        // usual coordinates, enlarged.
        QImage shot(list.viewport()->size() * ratio, QImage::Format_ARGB32);
        shot.setDevicePixelRatio(ratio);
        list.viewport()->render(&shot);
        int wrong = 0;
        for (int y = 0; y < 32 * ratio; ++y)
            for (int x = 0; x < 32 * ratio; ++x) {
                // Integer division maps device pixels back to icon pixels: at ratio 3, x from 0 to
                // 2 belongs to column 0 and x from 3 to 5 to column 1.
                const QRgb want = ((x / ratio) + (y / ratio)) % 2 ? 0xFFFFFFFFu : 0xFF000000u;
                // Mismatches are counted so that a failure gives one message rather than up to
                // 9216, the 96 x 96 pixels at ratio 3.
                wrong += shot.pixel(picture.left() * ratio + x, picture.top() * ratio + y) != want;
            }
        EXPECT_EQ(wrong, 0) << "device pixels not of their icon pixel's colour";
    }
}

}  // namespace
}  // namespace glyph::test
