/*
 * Drives the program's main window through simulated clicks, keys and file changes, and checks
 * what the window then shows, stores or asks for. The fixture fills a folder with a few small
 * files; most tests then start the form, pick a filter and click a file, because the grid and the
 * save buttons depend on a chosen file. Dialogs are answered and recorded by a shared "dialogs"
 * object, so a test queues its answers before the click that uses them and reads the requests
 * afterwards. Settings live in a profile file that outlasts a restart, which is how persistence is
 * tested.
 */
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

#include "extractor/directory_list_box.h"
#include "extractor/file_label.h"
#include "extractor/help_window.h"
#include "extractor/profile_file.h"
#include "extractor/tab_control.h"
#include "extractor/win_roller.h"
#include "skimlet_fixture.h"

using namespace skimlet;
using namespace skimlet::test;

namespace {

// The fixture behind the tests here. Its files cover the three results a chosen file can give:
// many icons, exactly one, and none.
class MainForm : public SkimletTest {
  public:
    // The base class is set up first, then the files are written, so tests that call Start() find
    // them already listed. A failed ASSERT here keeps the test body from running at all.
    void SetUp() override {
        SkimletTest::SetUp();
        ASSERT_TRUE(WriteFile("twelve.icl", IconLibrary(12)));
        // A single-colour icon: 0x2080C0 reads as red 0x20, green 0x80, blue 0xC0, the colour the
        // pixel checks look for. The upper-case extension in "one.ICO" is there for the filter
        // test, which expects "*.ico" to match it.
        Dib one(32, 32, 24);
        one.pixels.assign(32 * 32, 0x2080C0);
        ASSERT_TRUE(WriteFile("one.ICO", IcoFile({one})));
        // The copy is given an .exe name so that the filter selected at start, "Applications
        // (*.exe)", has exactly one file to list.
        ASSERT_TRUE(CopyFixture("pe/noicons.dll", "none.exe"));
        // Not the first start unless a test says so.
        ASSERT_TRUE(TProfileFile(SettingsPath()).WriteInteger("Startup", "Opened", 1));
    }

    // Returns the names in row order, so comparing with a list checks the sorting as well as the
    // contents.
    QStringList Listed() const {
        QStringList out;
        for (int i = 0; i < form->FileListBox1->count(); ++i)
            out << form->FileListBox1->item(i)->text();
        return out;
    }
};

TEST_F(MainForm, IsAFixedWindowWithThreePages) {
    Start();
    EXPECT_EQ(form->windowTitle(), "Skimlet");
    EXPECT_EQ(form->ClientSize(), QSize(433, 313));
    EXPECT_EQ(form->ClientArea()->size(), QSize(433, 313));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "no resizing";
    EXPECT_EQ(form->TabControl1->TabBar()->count(), 3);
    EXPECT_EQ(form->TabControl1->TabBar()->tabText(0), "Icons");
    EXPECT_EQ(form->TabControl1->TabBar()->tabText(1), "Options");
    EXPECT_EQ(form->TabControl1->TabBar()->tabText(2), "About");
    EXPECT_EQ(form->TabControl1->geometry(), QRect(8, 8, 417, 297));
    EXPECT_EQ(form->DrawGrid1->geometry(), QRect(0, 188, 297, 65));
    EXPECT_EQ(form->FileListBox1->geometry(), QRect(192, 0, 209, 145));
    EXPECT_EQ(form->saveIconButton->text(), "Save As &Icon");
    EXPECT_EQ(form->saveBitmapButton->text(), "Save As &Bitmap");
    EXPECT_EQ(form->helpButton->text(), "&Help");
    // No file has been chosen yet, so there is nothing to save and neither the grid nor the count
    // is shown.
    EXPECT_FALSE(form->saveIconButton->isEnabled());
    EXPECT_FALSE(form->saveBitmapButton->isEnabled());
    EXPECT_FALSE(form->DrawGrid1->isVisible());
    EXPECT_FALSE(form->Label1->isVisible());
    EXPECT_TRUE(form->WinRoller1->Enabled());

    QStringList filters;
    for (int i = 0; i < form->FilterComboBox1->count(); ++i)
        filters << form->FilterComboBox1->itemText(i);
    // Both the texts and their order matter: the other tests choose a filter by its exact text,
    // and index 0 is the one active at start.
    EXPECT_EQ(filters, QStringList({"Applications (*.exe)", "Application Extensions (*.dll)",
                                    "Icons (*.ico)", "Icon libraries (*.icl)", "All files (*)"}));
    EXPECT_EQ(form->FilterComboBox1->currentIndex(), 0);

    // Each tab shows its own page and only that.
    const QWidget* pages[] = {form->IconsPage, form->OptionsPage, form->AboutPage};
    // Page 0 is already open, so the clicks begin with 1 and come back to 0 last; this way each
    // click has to change the page.
    for (int tab : {1, 2, 0}) {
        QTest::mouseClick(form->TabControl1->TabBar(), Qt::LeftButton, {},
                          form->TabControl1->TabBar()->tabRect(tab).center());
        for (int p = 0; p < 3; ++p) EXPECT_EQ(pages[p]->isVisible(), p == tab) << tab << p;
    }
}

TEST_F(MainForm, ListsFilesOfTheChosenKindWhateverTheirCase) {
    Start();
    EXPECT_EQ(form->DirectoryListBox1->Directory(), FilesDir());
    // With no filter chosen, the first one applies, and only the .exe file passes it.
    EXPECT_EQ(Listed(), QStringList({"none.exe"}));
    ChooseFilter("Icons (*.ico)");
    EXPECT_EQ(Listed(), QStringList({"one.ICO"}));
    ChooseFilter("Icon libraries (*.icl)");
    EXPECT_EQ(Listed(), QStringList({"twelve.icl"}));
    ChooseFilter("All files (*)");
    EXPECT_EQ(Listed(), QStringList({"none.exe", "one.ICO", "twelve.icl"}));
}

TEST_F(MainForm, ShowsTheCountAndTheGridOfTheChosenFile) {
    Start();
    ChooseFilter("All files (*)");

    ClickFile("twelve.icl");
    EXPECT_EQ(form->Label1->text(), "12 icons found.");
    EXPECT_TRUE(form->Label1->isVisible());
    ASSERT_TRUE(form->DrawGrid1->isVisible());
    // One column for each icon. Only 7 of the 12 fit, so the horizontal scroll bar has to appear.
    EXPECT_EQ(form->DrawGrid1->ColCount(), 12);
    EXPECT_EQ(form->DrawGrid1->VisibleColCount(), 7);
    EXPECT_TRUE(form->DrawGrid1->horizontalScrollBar()->isVisible());
    EXPECT_EQ(form->DrawGrid1->Col(), 0);
    EXPECT_EQ(form->DrawGrid1->LeftCol(), 0);
    EXPECT_EQ(form->CurrentFile(), File("twelve.icl"));
    EXPECT_EQ(form->FileLabel1->FileName(), File("twelve.icl"));
    EXPECT_TRUE(form->saveIconButton->isEnabled());
    EXPECT_TRUE(form->saveBitmapButton->isEnabled());
    // The stored colour may stand for a system colour, so it is resolved against the form's
    // palette before being compared with a painted pixel.
    const QColor selected = ResolveColour(kButtonFace, form->palette());
    EXPECT_EQ(GridColourAt(0), selected) << "the first cell is selected";
    EXPECT_EQ(GridColourAt(1), QColor(Qt::white));
    EXPECT_FALSE(form->Picture(0).isNull());
    EXPECT_EQ(form->Picture(0).size(), QSize(32, 32));

    // Choosing another file replaces the count and the columns. A single cell fits without
    // scrolling, and the label uses the singular.
    ClickFile("one.ICO");
    EXPECT_EQ(form->Label1->text(), "1 icon found.");
    EXPECT_EQ(form->DrawGrid1->ColCount(), 1);
    EXPECT_TRUE(form->DrawGrid1->isVisible());
    EXPECT_FALSE(form->DrawGrid1->horizontalScrollBar()->isVisible());
    // The icon sits at 3, 3 in its cell.
    const QImage shot = form->DrawGrid1->viewport()->grab().toImage();
    // A 32-pixel icon placed at 3 covers pixels 3 to 34, since 3 + 32 - 1 = 34. Pixels 2 and 35
    // are therefore just outside it and must show the cell's own background.
    EXPECT_EQ(shot.pixelColor(3, 3), QColor(0x20, 0x80, 0xC0));
    EXPECT_EQ(shot.pixelColor(34, 34), QColor(0x20, 0x80, 0xC0));
    EXPECT_EQ(shot.pixelColor(2, 2), selected);
    EXPECT_EQ(shot.pixelColor(35, 35), selected);

    // A file without icons hides the grid but keeps the label visible to say so, unlike a filter
    // change, which hides both.
    ClickFile("none.exe");
    EXPECT_EQ(form->Label1->text(), "No icons found.");
    EXPECT_TRUE(form->Label1->isVisible());
    EXPECT_FALSE(form->DrawGrid1->isVisible());
    EXPECT_TRUE(form->saveIconButton->isEnabled()) << "saving then says what is wrong";
    EXPECT_TRUE(form->saveBitmapButton->isEnabled());
}

// A checkerboard icon of the given side: any smoothing when it is enlarged makes greys.
std::vector<std::uint8_t> CheckerboardIcon(int side, std::uint32_t ink) {
    // A pixel takes the ink when its column plus row is even, so the top left one is always ink.
    // With side 16, index 17 is column 1, row 1: the sum is 2, so it is ink, while index 16 is
    // column 0, row 1 and white. The ink is given as 0xRRGGBB.
    Dib image(side, side, 24);
    for (int i = 0; i < side * side; ++i)
        image.pixels.push_back(((i % side) + (i / side)) % 2 ? 0xFFFFFF : ink);
    return IcoFile({image});
}

TEST_F(MainForm, SmallIconsAreEnlargedWithSquarePixelsAtEveryScale) {
    ASSERT_TRUE(WriteFile("small.ico", CheckerboardIcon(16, 0x000000)));
    Start();
    ChooseFilter("All files (*)");
    ClickFile("small.ico");
    ASSERT_TRUE(form->DrawGrid1->isVisible());
    // The grid is drawn into images of one, two and three device pixels per logical pixel, so
    // scaled screens are covered whatever display the test runs on.
    for (int ratio : {1, 2, 3}) {
        SCOPED_TRACE(ratio);
        QWidget* viewport = form->DrawGrid1->viewport();
        // The image has ratio times the viewport's pixels, and setting its device pixel ratio
        // before rendering lets the grid go on painting in logical coordinates. Without that the
        // grid would fill only a corner at ratios 2 and 3.
        QImage shot(viewport->size() * ratio, QImage::Format_ARGB32);
        shot.setDevicePixelRatio(ratio);
        viewport->render(&shot);
        const int block = 2 * ratio;   // 16 pixels shown over 32 logical ones
        const int origin = 3 * ratio;  // the icon's place in its cell
        // Mismatches are counted and checked once; at ratio 3 there are 96 x 96 = 9216 pixels, and
        // a check on each could flood the log.
        int wrong = 0;
        for (int y = 0; y < 32 * ratio; ++y)
            for (int x = 0; x < 32 * ratio; ++x) {
                // Integer division maps a device pixel back to its source pixel. At ratio 2 a
                // block is 4 wide, so x = 5, y = 0 gives 1 + 0, which is odd and white. The top
                // byte is alpha, so the pixels must be opaque too.
                const QRgb want = ((x / block) + (y / block)) % 2 ? 0xFFFFFFFFu : 0xFF000000u;
                wrong += shot.pixel(origin + x, origin + y) != want;
            }
        EXPECT_EQ(wrong, 0) << "pixels that are not their source pixel's colour";
    }
}

TEST_F(MainForm, ADoubleClickOnTheGridsEmptyPartSavesTheSelectedIcon) {
    Start();
    ChooseFilter("All files (*)");
    ClickFile("one.ICO");
    ASSERT_TRUE(form->saveIconButton->isEnabled());
    QWidget* viewport = form->DrawGrid1->viewport();
    const QPoint empty(viewport->width() - 10, 10);  // right of the one cell
    // A negative column means the point lies on no cell. This is asserted first, as otherwise the
    // double click would only test an ordinary cell.
    ASSERT_LT(form->DrawGrid1->ColumnAt(empty), 0);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, empty);
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].title, "Save Icon");

    // Not while saving is disabled.
    ChooseFilter("Icons (*.ico)");
    // The filter change has hidden the grid and disabled saving. The grid is shown again by hand
    // so that the double click lands on a visible widget and only the disabled state can stop the
    // save.
    form->DrawGrid1->show();
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, empty);
    // Still one request: the second double click opened no dialog.
    EXPECT_EQ(dialogs.requests.size(), 1u);
}

TEST_F(MainForm, DeepFoldersCanBeScrolledIntoView) {
    QString deep = FilesDir();
    // Fourteen nested folders, numbered 0 to 13, make the last row's indent and name wider than
    // the list.
    for (int level = 0; level < 14; ++level)
        deep += QStringLiteral("/folder-at-level-%1").arg(level);
    ASSERT_TRUE(QDir().mkpath(deep));
    Start();
    ASSERT_TRUE(form->OpenPath(deep));
    // Pending layout and paint events are handled first, so that the scroll range read below is up
    // to date.
    QCoreApplication::processEvents();
    TDirectoryListBox* list = form->DirectoryListBox1;
    // The deepest folder has no subfolders, so it is itself the last row.
    QListWidgetItem* last = list->item(list->count() - 1);
    ASSERT_EQ(last->text(), "folder-at-level-13");
    const QScrollBar* bar = list->horizontalScrollBar();
    EXPECT_NE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_GT(bar->maximum(), 0);
    // Scrolled to the end, the deepest name shows whole.
    list->horizontalScrollBar()->setValue(bar->maximum());
    // Taken after scrolling, because the rectangle is relative to the viewport and moves left as
    // the list scrolls. Its left edge plus the delegate's width for the row gives where the name
    // ends.
    const QRect shown = list->visualItemRect(last);
    const int nameEnd =
        shown.left() +
        list->itemDelegate()->sizeHint(QStyleOptionViewItem(), list->indexFromItem(last)).width();
    // One pixel of tolerance is allowed at the right edge.
    EXPECT_LE(nameEnd, list->viewport()->width() + 1);
}

TEST_F(MainForm, AFolderThatVanishesGivesWayToTheNearestOneThatExists) {
    // The folder opened is volume/icons/more. Removing "volume" takes all three levels away, so
    // the nearest folder left is the one that held it.
    const QString outer = File("volume");
    const QString inner = outer + QStringLiteral("/icons/more");
    ASSERT_TRUE(QDir().mkpath(inner));
    Start();
    ASSERT_TRUE(form->OpenPath(inner));
    ASSERT_EQ(form->DirectoryListBox1->Directory(), inner);
    ASSERT_TRUE(QDir(outer).removeRecursively());  // as an unmounted volume's folders go
    // The form notices the loss while events are processed, not during the removal, so the test
    // waits up to five seconds for it.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return form->DirectoryListBox1->Directory() == FilesDir(); }, 5000))
        << form->DirectoryListBox1->Directory().toStdString();
    // The file list has to follow the directory list to the same folder.
    EXPECT_EQ(form->FileListBox1->Directory(), FilesDir());
}

TEST_F(MainForm, AShownFileThatChangesIsReadAgain) {
    // Icon pixels are 0xRRGGBB, so 0x0000FF is blue here, whereas the form's stored colours have
    // red in the low byte.
    ASSERT_TRUE(WriteFile("changing.ico", CheckerboardIcon(32, 0x0000FF)));
    Start();
    ChooseFilter("All files (*)");
    ClickFile("changing.ico");
    ASSERT_EQ(form->Picture(0).pixelColor(0, 0), QColor(0, 0, 255));
    // The new icon has the same name, size and count, so only its pixels can show that the file
    // was read again.
    ASSERT_TRUE(WriteFile("changing.ico", CheckerboardIcon(32, 0xFF0000)));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return form->Picture(0).pixelColor(0, 0) == QColor(255, 0, 0); }, 5000));
    EXPECT_EQ(form->Label1->text(), "1 icon found.");

    // A second change is noticed too, and a file of another kind shows its own count.
    ASSERT_TRUE(WriteFile("changing.ico", IconLibrary(3)));
    // The file keeps its .ico name although it now holds an icon library, so the count has to come
    // from the contents.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->Label1->text() == "3 icons found."; }, 5000));
}

TEST_F(MainForm, AFileInAVolumesRootHasOneSeparator) {
    // The list box is tested alone, without starting the form.
    TFileListBox list;
    ASSERT_TRUE(WriteFile("a.exe", IconLibrary(1)));
    // A root folder's path already ends in a slash, which this trailing one imitates. Joining with
    // another would give a doubled separator in the file name.
    list.SetDirectory(FilesDir() + QStringLiteral("/"));
    ASSERT_TRUE(list.ChooseFile("a.exe"));
    EXPECT_EQ(list.FileName(), File("a.exe"));
}

TEST_F(MainForm, FilterAndDirectoryChangesHideTheGrid) {
    Start();
    ChooseFilter("Icon libraries (*.icl)");
    ClickFile("twelve.icl");
    ASSERT_TRUE(form->DrawGrid1->isVisible());

    // Changing the filter drops the shown icons and disables saving, as the chosen file is no
    // longer in the list.
    ChooseFilter("Applications (*.exe)");
    EXPECT_FALSE(form->DrawGrid1->isVisible());
    EXPECT_FALSE(form->Label1->isVisible());
    EXPECT_FALSE(form->saveIconButton->isEnabled());
    EXPECT_FALSE(form->saveBitmapButton->isEnabled());
    EXPECT_EQ(form->FileLabel1->FileName(), File("twelve.icl")) << "the label keeps the file";

    ChooseFilter("Icon libraries (*.icl)");
    ClickFile("twelve.icl");
    ASSERT_TRUE(form->DrawGrid1->isVisible());
    // Open the parent folder as the user does: Enter on its item.
    auto* dirs = form->DirectoryListBox1;
    // The parent is looked up by its folder name. The assertion that exactly one row matches comes
    // before front(), which must not be called on an empty result.
    const auto parent = dirs->findItems(QFileInfo(m_dir.path()).fileName(), Qt::MatchExactly);
    ASSERT_EQ(parent.size(), 1);
    dirs->setCurrentItem(parent.front());
    dirs->setFocus();
    QTest::keyClick(dirs, Qt::Key_Return);
    EXPECT_EQ(dirs->Directory(), m_dir.path());
    EXPECT_EQ(form->FileLabel1->FileName(), "") << "a directory change empties the label";
    EXPECT_FALSE(form->DrawGrid1->isVisible());
    EXPECT_FALSE(form->Label1->isVisible());
    EXPECT_FALSE(form->saveIconButton->isEnabled());

    // The directory list: the way down from the root, then the subfolders.
    const auto files = dirs->findItems("files", Qt::MatchExactly);
    // Having gone up one level, the list now shows the original folder as a closed subfolder below
    // the open ones.
    ASSERT_EQ(files.size(), 1);
    EXPECT_FALSE(files.front()->data(TDirectoryListBox::OpenRole).toBool());
    EXPECT_TRUE(dirs->item(0)->data(TDirectoryListBox::OpenRole).toBool());
    EXPECT_EQ(dirs->item(0)->data(TDirectoryListBox::LevelRole).toInt(), 0);
    // Open folders on the way down, closed ones below, each drawn for twice the density too.
    for (qreal ratio : {1.0, 2.0}) {
        // The pixmap is asked for at 16 x 16 logical pixels, so at ratio 2 it must really hold 32
        // x 32 and not an enlarged or smaller image.
        const QImage open = dirs->item(0)->icon().pixmap(QSize(16, 16), ratio).toImage();
        const QImage closed = files.front()->icon().pixmap(QSize(16, 16), ratio).toImage();
        EXPECT_EQ(open.size(), QSize(16, 16) * ratio);
        EXPECT_EQ(closed.size(), QSize(16, 16) * ratio);
        EXPECT_NE(open, closed) << ratio;
    }
    // The same point serves both clicks: the first must leave the directory alone, and the double
    // click then goes back down into the folder.
    const QRect r = dirs->visualItemRect(files.front());
    QTest::mouseClick(dirs->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(dirs->Directory(), m_dir.path()) << "a single click only selects";
    QTest::mouseDClick(dirs->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(dirs->Directory(), FilesDir());
}

TEST_F(MainForm, KeysMoveTheSelectedCell) {
    Start();
    ChooseFilter("Icon libraries (*.icl)");
    ClickFile("twelve.icl");
    TDrawGrid* grid = form->DrawGrid1;
    grid->setFocus();
    const QColor selected = ResolveColour(kButtonFace, form->palette());
    const QColor white(Qt::white);

    // Two cells change on a move, the one left and the one entered, and both have to be repainted.
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(GridColourAt(0), white) << "the old cell repainted";
    EXPECT_EQ(GridColourAt(1), selected) << "the new cell repainted";

    // Seven cells fit, so showing the last one, 11, in full puts the first visible column at 11 -
    // 7 + 1 = 5.
    QTest::keyClick(grid, Qt::Key_End);
    EXPECT_EQ(grid->Col(), 11);
    EXPECT_EQ(grid->LeftCol(), 5) << "the last cell scrolled into full view";
    EXPECT_EQ(GridColourAt(11), selected);
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 11) << "nothing past the last";
    // A page is the 7 visible cells: 11 - 7 = 4. Left then goes to 3, and the view scrolls so that
    // 3 is its first column.
    QTest::keyClick(grid, Qt::Key_PageUp);
    EXPECT_EQ(grid->Col(), 4);
    QTest::keyClick(grid, Qt::Key_Left);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->LeftCol(), 3);
    QTest::keyClick(grid, Qt::Key_Home);
    EXPECT_EQ(grid->Col(), 0);
    EXPECT_EQ(grid->LeftCol(), 0);
    // From 0 a page forward lands on 0 + 7 = 7, the first cell that was out of view.
    QTest::keyClick(grid, Qt::Key_PageDown);
    EXPECT_EQ(grid->Col(), 7);
    EXPECT_EQ(GridColourAt(7), selected);
    EXPECT_EQ(GridColourAt(0), white);

    // A click selects the cell under the mouse.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->CellRect(grid->LeftCol() + 2).center());
    // The clicked cell is worked out from the first visible column, so the check holds wherever
    // the key presses left the view.
    EXPECT_EQ(grid->Col(), grid->LeftCol() + 2);
    // So does the right button, so the popup menu saves the icon it was opened on.
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {},
                      grid->CellRect(grid->LeftCol()).center());
    EXPECT_EQ(grid->Col(), grid->LeftCol());
}

TEST_F(MainForm, TheGridsMenuAndDoubleClickSave) {
    Start();
    ChooseFilter("Icon libraries (*.icl)");
    ClickFile("twelve.icl");
    ASSERT_EQ(form->PopupMenu1->actions().size(), 2);
    EXPECT_EQ(form->SaveAsIcon1->text(), "Save As &Icon...");
    EXPECT_EQ(form->SaveAsBitmap1->text(), "Save As &Bitmap...");
    EXPECT_TRUE(form->SaveAsIcon1->shortcut().isEmpty());

    // The menu actions are triggered directly, without opening the menu. The requests are recorded
    // in the order made, which the three title checks below rely on.
    form->SaveAsIcon1->trigger();
    form->SaveAsBitmap1->trigger();
    QTest::mouseDClick(form->DrawGrid1->viewport(), Qt::LeftButton, {},
                       form->DrawGrid1->CellRect(2).center());
    ASSERT_EQ(dialogs.requests.size(), 3);
    EXPECT_EQ(dialogs.requests[0].title, "Save Icon");
    EXPECT_EQ(dialogs.requests[1].title, "Save Bitmap");
    EXPECT_EQ(dialogs.requests[2].title, "Save Icon") << "a double click saves as an icon";
    // The double click also selected the cell it hit, so the save is for icon 2 and not for the
    // cell selected before.
    EXPECT_EQ(form->DrawGrid1->Col(), 2);
}

TEST_F(MainForm, TheFirstStartShowsTheAboutPageAndRemembersIt) {
    // Deleting the settings removes the "Opened" entry written by the fixture. It has to happen
    // before Start(), which is when the entry is looked at.
    QFile::remove(SettingsPath());
    Start();
    EXPECT_EQ(form->TabControl1->TabIndex(), 2);
    EXPECT_TRUE(form->AboutPage->isVisible());
    EXPECT_FALSE(form->IconsPage->isVisible());
    EXPECT_TRUE(form->firstStartHint->isVisible());
    EXPECT_EQ(form->firstStartHint->text(),
              "Click the \"Icons\" tab above to begin using Skimlet.");
    // A new profile object reads the file, so this checks what was stored and not what the form
    // remembers.
    EXPECT_EQ(TProfileFile(SettingsPath()).ReadString("Startup", "Opened"), "1");

    // The settings file is kept this time, so the form opens on the Icons page without the hint.
    Restart();
    EXPECT_EQ(form->TabControl1->TabIndex(), 0);
    EXPECT_TRUE(form->IconsPage->isVisible());
    EXPECT_FALSE(form->firstStartHint->isVisible());
}

TEST_F(MainForm, HelpShowsTheBundledHelp) {
    Start();
    QTest::mouseClick(form->helpButton, Qt::LeftButton);
    // Asserted before use, since the lines below go through this pointer.
    ASSERT_NE(form->HelpWindow(), nullptr);
    EXPECT_TRUE(form->HelpWindow()->isVisible());
    EXPECT_EQ(form->HelpWindow()->CurrentPage(), "qrc:/skimlet/help/skimlet.html");
    form->HelpWindow()->close();
}

// A text as it may stand in the settings file, with the colour the form must make of it.
struct StoredColour {
    const char* text;
    TColour background;
};

TEST_F(MainForm, ReadsStoredColoursAsTheyWereWritten) {
    // Colours hold red in the low byte and blue in the third, so 0xFF0000 is blue and 255 is red.
    // The negative entry is the 32-bit pattern 0x8000000F read as a signed number: -2147483648 +
    // 15 = -2147483633.
    const StoredColour cases[] = {
        {"0xFF0000", 0xFF0000},        // hexadecimal: blue
        {"0X00ff00", 0x00FF00},        // either case of the prefix
        {"255", 0x0000FF},             // decimal: red
        {"-2147483633", kButtonFace},  // a system colour as written, signed
        {"not a colour", kWhite},      // falls back to the default
        {"0x", kWhite},                // a bare prefix is no number
        {"0x1FFFFFFFF", kWhite},       // more than 32 bits
    };
    for (const StoredColour& c : cases) {
        SCOPED_TRACE(c.text);
        // The text is written before the restart because the form reads its colours when it
        // starts.
        ASSERT_TRUE(TProfileFile(SettingsPath()).WriteString("Colors", "Background", c.text));
        Restart();
        EXPECT_EQ(form->BackgroundColour(), c.background);
        EXPECT_EQ(form->DrawGrid1->Colour(), ResolveColour(c.background, form->palette()));
    }
    EXPECT_EQ(ResolveColour(0xFF0000, form->palette()), QColor(Qt::blue));
    EXPECT_EQ(ResolveColour(kButtonFace, form->palette()), form->palette().color(QPalette::Button));
    // Only "Background" was ever written in the loop, so the selected colour has kept its default.
    EXPECT_EQ(form->SelectedColour(), kButtonFace) << "absent: the default";
}

TEST_F(MainForm, ColourButtonsRepaintAtOnceAndPersist) {
    Start();
    ChooseFilter("Icon libraries (*.icl)");
    ClickFile("twelve.icl");
    TabControl1Click(1);

    // Answers for the three clicks below, taken in order: red, a cancelled dialog, then dark
    // green.
    dialogs.colours = {QColor(Qt::red), std::nullopt, QColor(0, 128, 0)};
    QTest::mouseClick(form->backgroundColourButton, Qt::LeftButton);
    // Red is 0x0000FF in the form's byte order, while QColor would write it as 0xFF0000.
    EXPECT_EQ(form->BackgroundColour(), 0x0000FFu);
    EXPECT_EQ(dialogs.colourRequests.back(), QColor(Qt::black)) << "black before the first choice";
    QTest::mouseClick(form->selectedColourButton, Qt::LeftButton);  // cancelled
    EXPECT_EQ(form->SelectedColour(), kButtonFace);
    // The two buttons share the last chosen colour: the dialog for the selected cell opens with
    // the red picked for the background.
    EXPECT_EQ(dialogs.colourRequests.back(), QColor(Qt::red)) << "the colour last chosen";
    QTest::mouseClick(form->selectedColourButton, Qt::LeftButton);
    EXPECT_EQ(form->SelectedColour(), 0x008000u);

    // The Icons page is brought back before the grid's pixels are sampled. No restart has
    // happened, so the new colours must already be in use: green for selected cell 0, red for the
    // others.
    TabControl1Click(0);
    EXPECT_EQ(GridColourAt(0), QColor(0, 128, 0));
    EXPECT_EQ(GridColourAt(1), QColor(Qt::red));
    const TProfileFile stored(SettingsPath());
    // Colours are stored as decimal numbers: 0x0000FF is 255 and 0x008000 is 32768.
    EXPECT_EQ(stored.ReadString("Colors", "Background"), "255");
    EXPECT_EQ(stored.ReadString("Colors", "Selected"), "32768");

    // Restarting shows that the stored decimal texts are read back to the same values.
    Restart();
    EXPECT_EQ(form->BackgroundColour(), 0x0000FFu);
    EXPECT_EQ(form->SelectedColour(), 0x008000u);
}

TEST_F(MainForm, TheRollerButtonRollsTheWindow) {
    Start();
    TRollerButton* button = form->WinRoller1->Button();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    // The same button rolls the window up and down again, so it must stay usable while the client
    // area is hidden.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(form->WinRoller1->Roller());
    // Rolled up, only the caption and the bottom frame remain.
    EXPECT_EQ(form->height(), form->CaptionBottom() + CaptionMetrics::kFrame);
    EXPECT_FALSE(form->ClientArea()->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(form->WinRoller1->Roller());
    // The full height is remembered while rolled up, so the second click can restore it.
    EXPECT_EQ(form->height(), form->FullHeight());
    EXPECT_TRUE(form->ClientArea()->isVisible());
}

}  // namespace
