// The document's file commands, driven through the menus: New, Open, Open All, Add File,
// Save, Save As, the save question, dropped files and stopping a load.
#include <QMouseEvent>
#include <QProgressBar>
#include <QToolBar>
#include <QToolButton>

#include "builder/panes/icon_list_ctrl.h"
#include "builder/panes/icon_list_model.h"
#include "builder/panes/pane_header.h"
#include "builder/panes/stop_button.h"
#include "core/loader.h"
#include "core/messages.h"
#include "platform/icon_qimage.h"
#include "support/bmp_builder.h"
#include "support/gui_app_fixture.h"
#include "support/gui_fixtures.h"
#include "support/ico_builder.h"

namespace glyph::test {
namespace {

// Drives the document's commands the way a user would: a test scripts the answers of the coming
// dialogs in `dialogs`, Trigger follows the labels of a menu path, and the test then compares the
// pane's records, name, form and modified flag with the recorded requests, questions and messages.
// Answers must be queued before the command starts, because its dialogs run inside it. The label
// functions return the exact entry text, mnemonic and shortcut included, and treat a pane number
// other than 1 as pane 2. Tests of a running load hook the progress bar, whose value says how far
// the load has come.
const char* FileMenu(int pane) { return pane == 1 ? "File &1" : "File &2"; }
const char* OpenText(int pane) { return pane == 1 ? "&Open...\tCtrl+O" : "&Open...\tCtrl+Alt+O"; }
const char* NewText(int pane) { return pane == 1 ? "&New\tCtrl+N" : "&New\tCtrl+Alt+N"; }
const char* SaveText(int pane) { return pane == 1 ? "&Save\tCtrl+S" : "&Save\tCtrl+Alt+S"; }

// Expected wording of the save question. The name goes through toNativeSeparators, so callers pass
// the pane's name as the document holds it; "Untitled" has no separators and comes out unchanged.
QString SaveQuestion(const QString& name) {
    return "The icons in the " + QDir::toNativeSeparators(name) +
           " file have changed.\n\nDo you wish to save the changes?";
}

// The helpers return what Trigger returns, which is false for a disabled entry. An answer queued
// for a command that never showed its dialog stays in `dialogs.files` and would be taken by the
// next dialog, so tests clear the list after such a run. An empty answer stands for a cancelled
// dialog.
class DocumentTest : public GuiAppTest {
  public:
    bool Open(int pane, const QStringList& answer) {
        dialogs.files.push_back(answer);
        return Trigger({"&File", FileMenu(pane), OpenText(pane)});
    }
    // The chosen name only carries the directory: callers pass the directory plus "/All files", a
    // file that need not exist, and the load takes the entries found beside it.
    bool OpenAll(int pane, const QString& chosen) {
        dialogs.files.push_back({chosen});
        return Trigger({"&File", FileMenu(pane), "Open A&ll..."});
    }
    bool AddFile(int pane, const QStringList& answer) {
        dialogs.files.push_back(answer);
        return Trigger({"&File", FileMenu(pane), "A&dd File..."});
    }
    bool New(int pane) { return Trigger({"&File", FileMenu(pane), NewText(pane)}); }
    bool Save(int pane) { return Trigger({"&File", FileMenu(pane), SaveText(pane)}); }
    // Queues the file name only. The file type is scripted separately through
    // `dialogs.filterChoices`, which has to be set before this call.
    bool SaveAs(int pane, const QStringList& answer) {
        dialogs.files.push_back(answer);
        return Trigger({"&File", FileMenu(pane), "Save &As..."});
    }
    // Pane 1 filled from two libraries: "Untitled", modified, 5 icons.
    void GatherPane1() {
        // The counts 2 and 3 make the 5 icons that callers check for. An ASSERT that fails in here
        // ends this helper but not the calling test.
        ASSERT_TRUE(WriteLibrary(Path("g1.icl"), 2));
        ASSERT_TRUE(WriteLibrary(Path("g2.icl"), 3));
        ASSERT_TRUE(Open(1, {Path("g1.icl"), Path("g2.icl")}));
        ASSERT_EQ(view(1).GetItemCount(), 5);
        ASSERT_TRUE(doc()->PaneModified(Pane::One));
        // Forgets the Open request made here, so that a test can count the file dialogs of its own
        // command from zero.
        dialogs.requests.clear();
    }
};

TEST_F(DocumentTest, OpeningSeveralFilesLoadsThemInSortedOrderAsAnUnsavedPane) {
    // Case plays no part in the order: a byte-wise sort would put "B.ico" first.
    ASSERT_TRUE(WriteBytes(Path("c.ico"), IcoFile({VgaDib(3)})));
    ASSERT_TRUE(WriteBytes(Path("a.ico"), IcoFile({VgaDib(1)})));
    ASSERT_TRUE(WriteBytes(Path("B.ico"), IcoFile({VgaDib(2)})));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Open(1, {Path("c.ico"), Path("B.ico"), Path("a.ico")}));
    EXPECT_EQ(Origins(1), QStringList({"a.ico", "B.ico", "c.ico"}));
    EXPECT_EQ(doc()->PaneName(Pane::One), "Untitled");
    EXPECT_EQ(view(1).Header().Text(), "File 1: Untitled");
    // No single file holds what was gathered from three, so the pane counts as unsaved from the
    // start. Pane 2 must not pick up the flag.
    EXPECT_TRUE(doc()->PaneModified(Pane::One));
    EXPECT_TRUE(doc()->IsModified());
    EXPECT_FALSE(doc()->PaneModified(Pane::Two));
    EXPECT_EQ(doc()->m_pFileList, nullptr);  // released after the load

    ASSERT_EQ(dialogs.requests.size(), 1u);
    const FileDialogRequest& r = dialogs.requests[0];
    EXPECT_EQ(r.kind, FileDialogRequest::Kind::Open);
    EXPECT_TRUE(r.multiSelect);
    EXPECT_TRUE(r.mustExist);
    EXPECT_TRUE(r.fileName.isEmpty());
    EXPECT_TRUE(r.directory.isEmpty());
    // The filter is a run of label and pattern pairs separated by bars and closed by a double bar.
    // A filter number elsewhere in these tests counts such pairs from 0.
    EXPECT_EQ(r.filter,
              "Icon Files (*.exe,*.dll,*.ico,*.icl)|*.exe;*.dll;*.ico;*.icl|Executables "
              "(*.exe)|*.exe|DLL's (*.dll)|*.dll|Icons (*.ico)|*.ico|Icon Libraries "
              "(*.icl)|*.icl|Bitmaps (*.bmp)|*.bmp|All files (*.*)|*.*||");
}

// The chosen files are a list and not a set: sorting must not merge equal names, so a file with
// one icon chosen twice gives two rows.
TEST_F(DocumentTest, EqualNamesBothStayInTheList) {
    ASSERT_TRUE(WriteBytes(Path("same.ico"), IcoFile({VgaDib(4)})));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Open(2, {Path("same.ico"), Path("same.ico")}));
    EXPECT_EQ(Origins(2), QStringList({"same.ico", "same.ico"}));
}

TEST_F(DocumentTest, OpeningOneFileNamesThePaneAndLeavesItSaved) {
    ASSERT_TRUE(WriteLibrary(Path("one.icl"), 4));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Open(2, {Path("one.icl")}));
    EXPECT_EQ(view(2).GetItemCount(), 4);
    EXPECT_EQ(doc()->PaneName(Pane::Two), Path("one.icl"));
    EXPECT_EQ(view(2).Header().Text(), "File 2: " + QDir::toNativeSeparators(Path("one.icl")));
    EXPECT_FALSE(doc()->PaneModified(Pane::Two));
    // The pane still holds 4 icons, but they match the file on disk, so New empties it without
    // asking.
    ASSERT_TRUE(New(2));
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(view(2).GetItemCount(), 0);
    EXPECT_EQ(view(2).Header().Text(), "File 2: Untitled");
}

// Opening a file that yields no icons still counts as an open: the 3 icons of the earlier library
// go, and the pane takes the new file's name and is unmodified.
TEST_F(DocumentTest, AFileWithoutIconsEmptiesThePaneAndNamesIt) {
    ASSERT_TRUE(WriteLibrary(Path("full.icl"), 3));
    ASSERT_TRUE(WriteBytes(Path("notes.txt"), "no icons in here"));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Open(1, {Path("full.icl")}));
    ASSERT_TRUE(Open(1, {Path("notes.txt")}));
    EXPECT_EQ(view(1).GetItemCount(), 0);
    EXPECT_EQ(doc()->PaneName(Pane::One), Path("notes.txt"));
    EXPECT_FALSE(doc()->PaneModified(Pane::One));
    // The list is hidden while a load runs, so it has to come back even when the load finds
    // nothing to show.
    EXPECT_TRUE(view(1).List().isVisible());
}

TEST_F(DocumentTest, OpenAllLoadsEveryEntryOfTheDirectoryAndReportsTheSubdirectoryTwice) {
    const QString dir = Path("icons");
    ASSERT_TRUE(QDir().mkpath(dir + "/sub"));
    ASSERT_TRUE(WriteBytes(dir + "/b.ico", IcoFile({VgaDib(2)})));
    ASSERT_TRUE(WriteBytes(dir + "/.hidden.ico", IcoFile({VgaDib(5)})));
    ASSERT_TRUE(WriteLibrary(dir + "/a.icl", 2));
    // An icon one level down. If Open All descended into subdirectories, it would show up as a
    // fifth origin below.
    ASSERT_TRUE(WriteBytes(dir + "/sub/inside.ico", IcoFile({VgaDib(7)})));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(OpenAll(1, dir + "/All files"));

    EXPECT_EQ(Origins(1), QStringList({".hidden.ico", "a.icl", "a.icl", "b.ico"}));
    EXPECT_EQ(doc()->PaneName(Pane::One), "Untitled");
    EXPECT_TRUE(doc()->PaneModified(Pane::One));
    // The subdirectory is tried as if it were a file, once while the entries are counted and once
    // while they are read, hence two equal messages. The final dot belongs to the message and not
    // to the path.
    const auto expected =
        std::make_pair(int(kMsgCannotOpen), ("Unable to open file " + dir + "/sub.").toStdString());
    EXPECT_EQ(messages.entries, decltype(messages.entries)({expected, expected}));

    ASSERT_EQ(dialogs.requests.size(), 1u);
    const FileDialogRequest& r = dialogs.requests[0];
    EXPECT_EQ(r.title, "Open All");
    EXPECT_EQ(r.fileName, "All files");
    EXPECT_FALSE(r.multiSelect);
    // "All files" is a made-up name, so the dialog must accept a file that does not exist.
    EXPECT_FALSE(r.mustExist);
}

// The same bitmap bytes are written under each name, so the name alone decides. ".bmp" is matched
// with its case and anywhere in the name: "picture.bmp.old" gives 1 icon, while "ICON.BMP" is not
// taken for a bitmap and gives 0.
TEST_F(DocumentTest, OnlyALowerCaseBmpNameIsReadAsABitmap) {
    struct Case {
        const char* name;
        int icons;
    } cases[] = {{"plain.bmp", 1}, {"ICON.BMP", 0}, {"picture.bmp.old", 1}};
    ASSERT_TRUE(Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteBytes(Path(c.name), BmpFile(VgaDib(9))));
        ASSERT_TRUE(Open(1, {Path(c.name)}));
        EXPECT_EQ(view(1).GetItemCount(), c.icons);
    }
}

TEST_F(DocumentTest, AddFileIsForPanesWithIconsAndAppendsNumberedItems) {
    ASSERT_TRUE(WriteLibrary(Path("three.icl"), 3, 1));
    ASSERT_TRUE(WriteLibrary(Path("twelve.icl"), 12, 4));
    ASSERT_TRUE(Start());
    EXPECT_FALSE(MenuItem({"&File", "File &1", "A&dd File..."})->isEnabled());
    // With an empty pane the entry is disabled, so no dialog appears and the queued answer is left
    // over. It is cleared below, or the Open that follows would take it.
    EXPECT_FALSE(AddFile(1, {Path("twelve.icl")}));
    EXPECT_TRUE(dialogs.requests.empty());
    dialogs.files.clear();

    ASSERT_TRUE(Open(1, {Path("three.icl")}));
    ASSERT_TRUE(AddFile(1, {Path("twelve.icl")}));
    EXPECT_TRUE(dialogs.questions.empty());  // Add File never asks
    const CIclView& v = view(1);
    ASSERT_EQ(v.GetItemCount(), 15);
    ASSERT_EQ(v.m_records.size(), 15u);
    // Rows and records must stay parallel across the append: row i shows the number i + 1, the
    // image of record i and a pointer to that same record. Row 3, the first added one, is
    // therefore numbered 4 and not 1.
    for (int i = 0; i < 15; ++i) {
        const QModelIndex index = v.Items().index(i);
        EXPECT_EQ(index.data(Qt::DisplayRole).toString(), QString::number(i + 1));
        EXPECT_EQ(index.data(Qt::DecorationRole).value<QImage>(),
                  platform::DisplayImage(v.m_records[i]->GetIcon()));
        EXPECT_EQ(index.data(CIconListModel::RecordRole).value<void*>(), v.m_records[i].get());
    }
    EXPECT_EQ(v.m_records[3]->m_strFile, Path("twelve.icl").toStdString());
    EXPECT_EQ(doc()->PaneName(Pane::One), Path("three.icl"));  // the name stays
    EXPECT_TRUE(doc()->PaneModified(Pane::One));
}

// Each command that replaces a pane asks first; Cancel abandons it, No goes ahead.
TEST_F(DocumentTest, TheSaveQuestionGuardsEveryReplacement) {
    // Its single icon keeps the results apart from the 5 gathered icons: New leaves 0, Open and
    // the drop leave 1, and Open All reads this library along with g1.icl and g2.icl, 1 + 2 + 3 =
    // 6.
    ASSERT_TRUE(WriteLibrary(Path("other.icl"), 1));
    struct Case {
        const char* what;
        std::function<void(DocumentTest&)> run;
    } cases[] = {
        {"New", [](DocumentTest& t) { ASSERT_TRUE(t.New(1)); }},
        {"Open", [](DocumentTest& t) { ASSERT_TRUE(t.Open(1, {t.Path("other.icl")})); }},
        {"Open All", [](DocumentTest& t) { ASSERT_TRUE(t.OpenAll(1, t.Dir() + "/All files")); }},
        {"a dropped file",
         [](DocumentTest& t) { t.doc()->OnDropFile(t.Path("other.icl"), &t.view(1)); }},
    };
    ASSERT_TRUE(Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GatherPane1();
        dialogs.questions.clear();
        // In the Cancel run the answer queued by the command goes unused, because the question
        // comes before the file dialog. The No run queues the same answer again, and the spare one
        // is cleared at the end of the round.
        dialogs.files.clear();
        dialogs.answers = {QMessageBox::Cancel};
        c.run(*this);
        EXPECT_EQ(dialogs.questions, std::vector<QString>({SaveQuestion("Untitled")}));
        EXPECT_TRUE(dialogs.requests.empty());  // no file dialog after Cancel
        EXPECT_EQ(view(1).GetItemCount(), 5);
        EXPECT_TRUE(doc()->PaneModified(Pane::One));

        dialogs.questions.clear();
        dialogs.answers = {QMessageBox::No};
        c.run(*this);
        EXPECT_EQ(dialogs.questions.size(), 1u);
        EXPECT_NE(view(1).GetItemCount(), 5);
        // Empties the pane for the next round. After Open All it is modified again and New asks,
        // so a No is ready; if nothing is asked, the next round overwrites the answer.
        dialogs.answers = {QMessageBox::No};
        New(1);
        dialogs.questions.clear();
        dialogs.requests.clear();
        dialogs.files.clear();
    }
}

// No to the question discards nothing by itself. The old icons go only once a file has been
// chosen, so backing out of the dialog leaves them in place and still marked as unsaved.
TEST_F(DocumentTest, NoThenCancellingTheOpenDialogKeepsTheUnsavedPane) {
    ASSERT_TRUE(Start());
    GatherPane1();
    dialogs.answers = {QMessageBox::No};
    ASSERT_TRUE(Open(1, {}));  // the dialog is cancelled
    EXPECT_EQ(view(1).GetItemCount(), 5);
    EXPECT_TRUE(doc()->PaneModified(Pane::One));
}

TEST_F(DocumentTest, AnEmptiedPaneIsReplacedWithoutAQuestion) {
    ASSERT_TRUE(Start());
    GatherPane1();
    // Removing the icons leaves the modified flag set, as the next line checks. The question
    // therefore depends on the pane holding icons as well as on the flag.
    view(1).RemoveAllIcons();  // as deleting every icon does
    ASSERT_TRUE(doc()->PaneModified(Pane::One));
    ASSERT_TRUE(New(1));
    EXPECT_TRUE(dialogs.questions.empty());
}

TEST_F(DocumentTest, YesOnAnUntitledPaneOffersSaveAsAndItsCancelAbandonsTheCommand) {
    ASSERT_TRUE(Start());
    GatherPane1();
    dialogs.answers = {QMessageBox::Yes};
    ASSERT_TRUE(New(1));  // Save As is cancelled: unscripted
    ASSERT_EQ(dialogs.requests.size(), 1u);
    const FileDialogRequest& r = dialogs.requests[0];
    EXPECT_EQ(r.kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(r.fileName, "Untitled");
    EXPECT_EQ(r.defaultSuffix, "icl");
    EXPECT_TRUE(r.confirmOverwrite);
    EXPECT_EQ(r.filter,
              "Icon Library (*.icl)|*.icl|Icon Library, 32-bit (*.icl)|*.icl|DLL (*.dll)|*.dll|"
              "All files (*.*)|*.*||");
    EXPECT_EQ(r.selectedFilter, 0);  // the 16-bit form
    // A cancelled Save As has to reach the command that asked for the save. If it went unnoticed,
    // New would go on and throw away the 5 icons the user had just asked to keep.
    EXPECT_TRUE(doc()->m_bSaveCancelled);
    EXPECT_EQ(view(1).GetItemCount(), 5);  // New was abandoned

    // Yes, then a name: the pane is saved and New goes ahead.
    dialogs.requests.clear();
    dialogs.answers = {QMessageBox::Yes};
    dialogs.files = {{Path("saved.icl")}};
    ASSERT_TRUE(New(1));
    // Counted in the written file, since the pane itself has been emptied by New and could no
    // longer show whether the save came first.
    EXPECT_EQ(CountIcons(messages, Path("saved.icl").toStdString()), 5);
    EXPECT_EQ(view(1).GetItemCount(), 0);
    EXPECT_EQ(doc()->PaneName(Pane::One), "Untitled");
}

TEST_F(DocumentTest, ExitAsksForPaneOneFirstAndCancelKeepsTheWindow) {
    ASSERT_TRUE(WriteLibrary(Path("p2a.icl"), 1));
    ASSERT_TRUE(WriteLibrary(Path("p2b.icl"), 1));
    ASSERT_TRUE(Start());
    GatherPane1();
    // Pane 2 named after its first file and changed by a second, so the two questions differ.
    ASSERT_TRUE(Open(2, {Path("p2a.icl")}));
    ASSERT_TRUE(AddFile(2, {Path("p2b.icl")}));
    ASSERT_TRUE(doc()->PaneModified(Pane::Two));
    // A single answer is enough: Cancel for pane 1 ends the exit before pane 2 is asked about.
    dialogs.answers = {QMessageBox::Cancel};
    ASSERT_TRUE(Trigger({"&File", "E&xit"}));
    EXPECT_EQ(dialogs.questions, std::vector<QString>({SaveQuestion("Untitled")}));
    EXPECT_TRUE(frame()->isVisible());

    dialogs.questions.clear();
    dialogs.answers = {QMessageBox::No, QMessageBox::No};
    ASSERT_TRUE(Trigger({"&File", "E&xit"}));
    EXPECT_EQ(dialogs.questions,
              std::vector<QString>({SaveQuestion("Untitled"), SaveQuestion(Path("p2a.icl"))}));
    EXPECT_FALSE(frame()->isVisible());
}

TEST_F(DocumentTest, SaveOfAPaneFromADllGoesThroughSaveAsInTheIconDirectory) {
    ASSERT_TRUE(QDir().mkpath(Path("X")));
    ASSERT_TRUE(QDir().mkpath(Path("icondir")));
    ASSERT_TRUE(WriteLibrary(Path("X/SHELL.DLL"), 2));
    // A directory other than the library's own, so the request below shows which of the two Save
    // As starts in.
    AppSettings().Write(Setting::IconDirectory, Path("icondir"));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Open(1, {Path("X/SHELL.DLL")}));
    ASSERT_EQ(view(1).GetItemCount(), 2);
    dialogs.requests.clear();
    // The pane is unmodified, yet Save does not turn into a no-op: a .dll name leads to Save As,
    // which proposes the bare file name in the icon directory. Cancelling it leaves the pane's
    // name alone.
    ASSERT_TRUE(Save(1));  // cancelled
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(dialogs.requests[0].fileName, "SHELL.DLL");
    EXPECT_EQ(dialogs.requests[0].directory, Path("icondir"));
    EXPECT_EQ(doc()->PaneName(Pane::One), Path("X/SHELL.DLL"));

    ASSERT_TRUE(SaveAs(1, {Path("icondir/copy.dll")}));
    EXPECT_EQ(doc()->PaneName(Pane::One), Path("icondir/copy.dll"));
    EXPECT_EQ(view(1).Header().Text(),
              "File 1: " + QDir::toNativeSeparators(Path("icondir/copy.dll")));
    EXPECT_EQ(CountIcons(messages, Path("icondir/copy.dll").toStdString()), 2);
    dialogs.requests.clear();
    ASSERT_TRUE(Save(1));  // a .dll name still goes through Save As
    EXPECT_EQ(dialogs.requests.size(), 1u);
}

// Unlike the bitmap check, the test for ".icl" ignores case, so a pane named A.ICL is written in
// place without a dialog.
TEST_F(DocumentTest, SaveOfAnIclPaneWritesItDirectlyWhateverTheCase) {
    ASSERT_TRUE(QDir().mkpath(Path("X")));
    ASSERT_TRUE(WriteLibrary(Path("X/A.ICL"), 2));
    ASSERT_TRUE(WriteLibrary(Path("more.icl"), 3));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Open(2, {Path("X/A.ICL")}));
    ASSERT_TRUE(AddFile(2, {Path("more.icl")}));
    ASSERT_TRUE(doc()->PaneModified(Pane::Two));
    dialogs.requests.clear();
    ASSERT_TRUE(Save(2));
    EXPECT_TRUE(dialogs.requests.empty());
    EXPECT_FALSE(doc()->PaneModified(Pane::Two));
    EXPECT_EQ(CountIcons(messages, Path("X/A.ICL").toStdString()), 5);
    // After a save the records belong to the saved file. The 3 icons added from more.icl must name
    // A.ICL as well, just like the 2 that came from it.
    for (const auto& r : view(2).m_records) EXPECT_EQ(r->m_strFile, Path("X/A.ICL").toStdString());
}

TEST_F(DocumentTest, AFailedWriteChangesNothing) {
    ASSERT_TRUE(Start());
    GatherPane1();
    ASSERT_TRUE(SaveAs(1, {Path("no/such/dir/x.icl")}));
    EXPECT_EQ(messages.ids(), std::vector<int>({kMsgCannotCreate}));
    EXPECT_EQ(doc()->PaneName(Pane::One), "Untitled");
    EXPECT_EQ(view(1).Header().Text(), "File 1: Untitled");
    // The flag must survive a failed write; if it were cleared, a later New or Exit would drop the
    // icons without asking.
    EXPECT_TRUE(doc()->PaneModified(Pane::One));
}

// Clicks the stop button once the progress bar has reached the given value.
void StopAt(CMainFrame* frame, int value) {
    QProgressBar* bar = frame->ProgressBar();
    // The slot has to disconnect itself, but the handle exists only after connect returns. A
    // shared pointer captured by value gives the slot access to it and keeps it alive after StopAt
    // has returned, where a reference to a local would dangle.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(bar, &QProgressBar::valueChanged, bar, [=](int v) {
        // The bar need not land on the exact value, so the first one at or past it counts.
        // Disconnecting before the click keeps later values from clicking again.
        if (v < value) return;
        QObject::disconnect(*connection);
        QTest::mouseClick(frame->StopButton(), Qt::LeftButton);
    });
}

TEST_F(DocumentTest, StopEndsTheLoadAtOnceAndEmptiesThePane) {
    const QString dir = Path("run");
    // The name sorts after both libraries, so the stop comes before the load would read this
    // directory.
    ASSERT_TRUE(QDir().mkpath(dir + "/z_sub"));
    ASSERT_TRUE(WriteLibrary(dir + "/a.icl", 3));
    ASSERT_TRUE(WriteLibrary(dir + "/b.icl", 3));
    ASSERT_TRUE(Start());
    // a.icl read and listed (6 steps), then one icon of b.icl.
    StopAt(frame(), 70);
    // The bar moves by 10 a step: reading and listing the 3 icons of a.icl takes it to 60, and the
    // first icon of b.icl to 70. The stop is armed beforehand because the command returns only
    // when the load is over. Even the icons of a.icl, already listed, are taken back.
    ASSERT_TRUE(OpenAll(2, dir + "/All files"));
    EXPECT_EQ(view(2).GetItemCount(), 0);
    EXPECT_TRUE(view(2).m_records.empty());
    // The subdirectory was reported while counting, and not again: it was never read.
    EXPECT_EQ(messages.ids(), std::vector<int>({kMsgCannotOpen}));
    EXPECT_FALSE(frame()->StopButton()->isVisible());
    EXPECT_TRUE(view(2).List().isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Stopping an Add File takes back what that load read, never the icons the pane held before.
TEST_F(DocumentTest, AStoppedAddFileKeepsTheIconsThePaneHad) {
    ASSERT_TRUE(WriteLibrary(Path("kept.icl"), 3, 1));
    ASSERT_TRUE(WriteLibrary(Path("added.icl"), 6, 4));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Open(1, {Path("kept.icl")}));
    // Addresses are kept rather than contents, to show that the very same record objects survive
    // and are not replaced by equal ones read again. They are compared and never dereferenced.
    const std::vector<const CIconEntry*> before = [&] {
        std::vector<const CIconEntry*> r;
        for (const auto& record : view(1).m_records) r.push_back(record.get());
        return r;
    }();
    ASSERT_EQ(before.size(), 3u);
    StopAt(frame(), 30);  // three of the six icons read
    ASSERT_TRUE(AddFile(1, {Path("added.icl")}));
    ASSERT_EQ(view(1).m_records.size(), 3u);
    EXPECT_EQ(view(1).GetItemCount(), 3);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(view(1).m_records[i].get(), before[i]);
    EXPECT_EQ(Origins(1), QStringList({"kept.icl", "kept.icl", "kept.icl"}));
    EXPECT_FALSE(doc()->PaneModified(Pane::One));  // the pane is as it was
    EXPECT_FALSE(frame()->StopButton()->isVisible());
}

// A click that arrives while the Open dialog closes waits for the load: it must not open
// another file into the pane in between, leaving the pane named after a file it does not
// show.
TEST_F(DocumentTest, AClickQueuedAsTheDialogClosesStartsNothingDuringTheLoad) {
    ASSERT_TRUE(WriteLibrary(Path("outer.icl"), 3));
    ASSERT_TRUE(WriteLibrary(Path("inner.icl"), 5));
    ASSERT_TRUE(Start());
    QWidget* openButton = frame()->ToolBar(Pane::One)->widgetForAction(Command(ID_FILE_OPEN1));
    ASSERT_NE(openButton, nullptr);
    const QPointF at = QRectF(openButton->rect()).center();
    // Posted and not sent, so the press and release wait in the queue until the command's own
    // event processing delivers them. The queue owns the events and deletes them, hence the plain
    // new.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(
            openButton, new QMouseEvent(type, at, openButton->mapToGlobal(at), Qt::LeftButton,
                                        Qt::LeftButton, Qt::NoModifier));
    dialogs.files.push_back({Path("outer.icl")});
    dialogs.files.push_back({Path("inner.icl")});  // the answer to a nested Open, if one ran
    ASSERT_TRUE(Trigger({"&File", FileMenu(1), OpenText(1)}));
    // The name and the icons must come from the same file: 3 icons of outer.icl, where a nested
    // Open would have brought in the 5 of inner.icl.
    EXPECT_EQ(doc()->PaneName(Pane::One), Path("outer.icl"));
    EXPECT_EQ(view(1).GetItemCount(), 3);
    EXPECT_EQ(Origins(1), QStringList({"outer.icl", "outer.icl", "outer.icl"}));
}

TEST_F(DocumentTest, OnlyTheStopButtonTakesInputDuringALongLoad) {
    ASSERT_TRUE(WriteLibrary(Path("long.icl"), 6));
    ASSERT_TRUE(Start());
    QAction* open2 = Command(ID_FILE_OPEN2);
    int open2Runs = 0;
    QObject::connect(open2, &QAction::triggered, [&] { ++open2Runs; });

    bool checked = false;
    QProgressBar* bar = frame()->ProgressBar();
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int v) {
        // Runs once, at the first value of 10 or more, when the load is under way but not
        // finished. The simulated input below may process events and move the bar again, so the
        // flag is set before any of it.
        if (checked || v < 10) return;
        checked = true;
        EXPECT_TRUE(bar->isVisible());
        EXPECT_TRUE(frame()->StopButton()->isVisible());
        EXPECT_FALSE(view(1).List().isVisible());
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Keys, shortcuts and clicks elsewhere are swallowed.
        QTest::keyClick(frame(), Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
        QTest::keyClick(&view(2).List(), Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
        QWidget* newButton = frame()->ToolBar(Pane::Two)->widgetForAction(Command(ID_FILE_NEW2));
        QTest::mouseClick(newButton, Qt::LeftButton);
        QTest::mouseClick(frame()->menuBar(), Qt::LeftButton, {}, QPoint(10, 5));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // Sent straight to the frame, as a window manager's close request would arrive. Closing in
        // mid-load must be refused, since the load is still using the window.
        QCloseEvent close;
        QApplication::sendEvent(frame(), &close);
        EXPECT_FALSE(close.isAccepted());
    });
    ASSERT_TRUE(Open(1, {Path("long.icl")}));
    // The expectations in the slot count for something only if it ran; without this, a load that
    // never moved the bar would pass unnoticed.
    EXPECT_TRUE(checked);
    EXPECT_EQ(open2Runs, 0);
    EXPECT_EQ(dialogs.requests.size(), 1u);  // only the Open that started the load
    EXPECT_EQ(view(1).GetItemCount(), 6);
    EXPECT_TRUE(frame()->isVisible());

    // Afterwards the same key works.
    QTest::keyClick(frame(), Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(open2Runs, 1);
}

// Save writes a pane in the form of the library it was read from; Save As offers that form
// first. Saved again unchanged, either library keeps its bytes.
TEST_F(DocumentTest, SaveKeepsTheFormOfTheLibraryThePaneWasReadFrom) {
    const struct {
        const char* name;
        LibraryForm form;
        int offered;  // the filter pair Save As opens with
    } cases[] = {
        {"wide.icl", LibraryForm::Pe32, 1},
        {"narrow.icl", LibraryForm::Ne16, 0},
    };
    ASSERT_TRUE(Start());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = Path(c.name);
        ASSERT_TRUE(WriteLibrary(file, 3, 1, c.form));
        // Comparing whole files is stricter than comparing icon counts: a save of an unchanged
        // pane must reproduce the library byte for byte, which also rules out a switch of form.
        const auto before = ReadBytes(file);
        ASSERT_TRUE(Open(1, {file}));
        ASSERT_EQ(view(1).GetItemCount(), 3);
        ASSERT_TRUE(Save(1));
        EXPECT_EQ(ReadBytes(file), before);
        EXPECT_EQ(FormOfLibrary(file.toStdString()), c.form);

        dialogs.requests.clear();
        ASSERT_TRUE(SaveAs(1, {}));  // cancelled
        ASSERT_EQ(dialogs.requests.size(), 1u);
        EXPECT_EQ(dialogs.requests[0].selectedFilter, c.offered);
    }
    EXPECT_TRUE(messages.entries.empty());
}

// The type chosen in Save As is the form written, and Save keeps it afterwards.
TEST_F(DocumentTest, SaveAsWritesTheFormOfTheChosenType) {
    ASSERT_TRUE(Start());
    GatherPane1();
    // The order of the steps matters, because "All files" names no form and falls back on the one
    // left by the step before: any.lib follows a 32-bit save and any2.lib a 16-bit one. For w.dll
    // the chosen type decides and not the extension.
    const struct {
        int type;
        const char* name;
        LibraryForm form;
    } steps[] = {
        {1, "w.icl", LibraryForm::Pe32},
        {3, "any.lib", LibraryForm::Pe32},  // All files: the form the pane has
        {2, "d.dll", LibraryForm::Ne16},    // DLL: the 16-bit library under a .dll name
        {3, "any2.lib", LibraryForm::Ne16},
        {1, "w.dll", LibraryForm::Pe32},
        {0, "n.icl", LibraryForm::Ne16},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        dialogs.filterChoices = {step.type};
        ASSERT_TRUE(SaveAs(1, {Path(step.name)}));
        EXPECT_EQ(FormOfLibrary(Path(step.name).toStdString()), step.form);
        EXPECT_EQ(CountIcons(messages, Path(step.name).toStdString()), 5);
        EXPECT_EQ(doc()->PaneForm(Pane::One), step.form);
        EXPECT_EQ(doc()->PaneName(Pane::One), Path(step.name));
    }
    // Save of a pane saved last as a 32-bit library writes that form again.
    dialogs.filterChoices = {1};
    ASSERT_TRUE(SaveAs(1, {Path("again.icl")}));
    // Brings in the 2 icons of g1.icl, written by GatherPane1, so the Save has changed content to
    // write: 5 + 2 = 7. The name ends in .icl, so Save writes directly and has to take the form
    // from the pane.
    ASSERT_TRUE(AddFile(1, {Path("g1.icl")}));
    ASSERT_TRUE(Save(1));
    EXPECT_EQ(FormOfLibrary(Path("again.icl").toStdString()), LibraryForm::Pe32);
    EXPECT_EQ(CountIcons(messages, Path("again.icl").toStdString()), 7);
    EXPECT_FALSE(doc()->PaneModified(Pane::One));
    EXPECT_TRUE(messages.entries.empty());
}

// A pane past the 16-bit form's limit: the 16-bit save says the 32-bit form holds it, and
// the 32-bit form does.
TEST_F(DocumentTest, APaneTooBigForThe16BitFormIsSavedAsA32BitLibrary) {
    const QString big = Path("big.icl");
    // Written in the 32-bit form because the 16-bit one cannot hold this many icons.
    ASSERT_TRUE(WriteLibrary(big, 2728, 1, LibraryForm::Pe32));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Open(1, {big}));
    ASSERT_EQ(view(1).GetItemCount(), 2728);
    dialogs.filterChoices = {0};
    ASSERT_TRUE(SaveAs(1, {Path("small.icl")}));
    ASSERT_EQ(messages.ids(), std::vector<int>{kMsgLibraryNeeds32Bit});
    EXPECT_NE(messages.entries[0].second.find("Icon Library, 32-bit"), std::string::npos);
    // The refusal must leave no partial file behind, and the pane keeps its old name and form, so
    // the second attempt starts from an unchanged pane.
    EXPECT_FALSE(QFile::exists(Path("small.icl")));
    EXPECT_EQ(doc()->PaneName(Pane::One), big);
    EXPECT_EQ(doc()->PaneForm(Pane::One), LibraryForm::Pe32);

    messages.clear();
    dialogs.filterChoices = {1};
    ASSERT_TRUE(SaveAs(1, {Path("copy.icl")}));
    EXPECT_TRUE(messages.entries.empty());
    // The same icons in the same form give the same bytes, which shows that none of the 2728 was
    // lost or altered on the way.
    EXPECT_EQ(ReadBytes(Path("copy.icl")), ReadBytes(big));
}

}  // namespace
}  // namespace glyph::test
