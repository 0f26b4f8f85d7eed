// The panes' recent-file lists as the user meets them: the entries at the end of each pane's
// File submenu, what each load puts there, opening an entry, and the lists across a restart.
#include "builder/document/recent_files.h"

#include <QFile>

#include "builder/panes/pane_header.h"
#include "core/messages.h"
#include "support/gui_app_fixture.h"
#include "support/gui_fixtures.h"

namespace glyph::test {
namespace {

// Each of these three helpers takes a pane number other than 1 as pane 2, so a mistyped number
// makes a test work on pane 2 instead of failing.
const char* FileMenu(int pane) { return pane == 1 ? "File &1" : "File &2"; }
const char* OpenText(int pane) { return pane == 1 ? "&Open...\tCtrl+O" : "&Open...\tCtrl+Alt+O"; }
// A pane's entries carry consecutive command ids from this one: entry k has FirstId + k - 1, so
// entry 3 has the first id plus 2.
int FirstId(int pane) { return pane == 1 ? ID_FILE_MRU1_FIRST : ID_FILE_MRU2_FIRST; }

// Drives the lists through the File submenus and reads them back in two ways: Stored from the
// settings, Shown from the menu. Checking both catches a menu that was not brought up to date
// after the settings changed, or the reverse.
class RecentFilesTest : public GuiAppTest {
  public:
    // The answer is queued before the command is triggered, because the file dialog asks for it
    // while the command is still running. AddFile and OpenAll depend on the same order.
    bool Open(int pane, const QStringList& answer) {
        dialogs.files.push_back(answer);
        return Trigger({"&File", FileMenu(pane), OpenText(pane)});
    }
    bool AddFile(int pane, const QStringList& answer) {
        dialogs.files.push_back(answer);
        return Trigger({"&File", FileMenu(pane), "A&dd File..."});
    }
    bool OpenAll(int pane, const QString& chosen) {
        dialogs.files.push_back({chosen});
        return Trigger({"&File", FileMenu(pane), "Open A&ll..."});
    }
    // Chooses entry k of a pane's list from its File submenu.
    bool ChooseEntry(int pane, int k) {
        // Finds the entry by its command id, not its text, so it also works for a shortened path.
        // ChooseEntry(2, 2) looks for ID_FILE_MRU2_FIRST + 1.
        QMenu* menu = MenuItem({"&File", FileMenu(pane)})->menu();
        for (QAction* a : menu->actions()) {
            if (a->data().toInt() == FirstId(pane) + k - 1) {
                // Opening a file can change the menu's entries, so the loop ends right here and
                // touches no further action of the list it copied.
                a->trigger();
                return true;
            }
        }
        // No such entry: the caller's ASSERT_TRUE then stops the test, which would otherwise go on
        // as if something had been opened.
        return false;
    }

    // The stored list of a pane, entries 1 to 4, empty ones left out.
    static QStringList Stored(int pane) {
        // Gaps vanish here: stored entries 1 and 3 give the same result as 1 and 2. A test about
        // entry numbers has to look at the menu's command ids instead.
        QStringList out;
        for (int k = 1; k <= 4; ++k)
            if (const QString p = AppSettings().ReadString(RecentFile(pane, k)); !p.isEmpty())
                out << p;
        return out;
    }
    // What the pane's submenu shows after its fixed items: "-" for a separator, then the
    // entries' texts; each entry checked to carry its own command.
    QStringList Shown(int pane) const {
        const QList<QAction*> items = MenuItem({"&File", FileMenu(pane)})->menu()->actions();
        QStringList out;
        int k = 0;
        bool after = false;
        for (QAction* a : items) {
            // This text marks the last fixed item. If it changes in the menu it must change here
            // too, or nothing counts as an entry and the result is empty.
            if (a->text() == "Print Pre&view") after = true;
            if (!after || a->text() == "Print Pre&view") continue;
            if (a->isSeparator()) {
                // A separator does not advance k, and each one is put out, so a doubled separator
                // makes the comparison with Entries fail.
                out << "-";
                continue;
            }
            // Expects the ids to run on without gaps. With entries 1 and 3 the second would be
            // checked against FirstId + 1 and fail, so this helper suits lists filled from the
            // top.
            EXPECT_EQ(a->data().toInt(), FirstId(pane) + k) << a->text().toStdString();
            EXPECT_EQ(a->statusTip(), "Open this file");
            ++k;
            out << a->text();
        }
        return out;
    }
    // The menu texts of the given paths as entries 1, 2, ... after the separator.
    static QStringList Entries(const QStringList& paths) {
        // Starts with the separator even for no paths, so an empty list is compared with
        // QStringList() instead. Ampersands are not doubled and long paths not shortened here;
        // tests with such names build the text themselves. The path is appended after arg(), so a
        // percent sign in it is not taken for a placeholder.
        QStringList out{"-"};
        for (int i = 0; i < paths.size(); ++i)
            out << QStringLiteral("&%1 ").arg(i + 1) + QDir::toNativeSeparators(paths[i]);
        return out;
    }
    // Libraries of one icon each, named as given, in the test's folder.
    void MakeLibraries(const QStringList& names) {
        // A failed ASSERT_TRUE leaves this helper but not the test that called it.
        for (int i = 0; i < names.size(); ++i) ASSERT_TRUE(WriteLibrary(Path(names[i]), 1, i + 1));
    }
};

TEST_F(RecentFilesTest, EachLoadPutsItsFileOnTopOfItsOwnPanesList) {
    MakeLibraries({"A.icl", "B.icl", "P.icl", "Q.icl", "R.icl", "S.icl", "T.icl"});
    // Each case starts from a stored list of pane 1 and opens files into it at once.
    struct Case {
        const char* what;
        // Both lists are written top entry first.
        QStringList before;
        // In the order the dialog returns them, which is not the order of loading. T, A, R are
        // loaded as A, R, T: from P Q R S, A gives A P Q R, R moves up to give R A P Q, and T
        // gives T R A P.
        QStringList opened;
        QStringList after;
    } cases[] = {
        {"first file of a pane", {}, {"A.icl"}, {"A.icl"}},
        {"again on top", {"B.icl", "A.icl"}, {"A.icl"}, {"A.icl", "B.icl"}},
        {"a full list drops its last",
         {"P.icl", "Q.icl", "R.icl", "S.icl"},
         {"T.icl"},
         {"T.icl", "P.icl", "Q.icl", "R.icl"}},
        {"an entry in the middle moves up",
         {"P.icl", "Q.icl", "R.icl", "S.icl"},
         {"R.icl"},
         {"R.icl", "P.icl", "Q.icl", "S.icl"}},
        {"the last entry moves up",
         {"P.icl", "Q.icl", "R.icl", "S.icl"},
         {"S.icl"},
         {"S.icl", "P.icl", "Q.icl", "R.icl"}},
        // Several files go on top one after the other, in sorted order.
        {"several files, one of them listed",
         {"P.icl", "Q.icl", "R.icl", "S.icl"},
         {"T.icl", "A.icl", "R.icl"},
         {"T.icl", "R.icl", "A.icl", "P.icl"}},
        {"several files, all of them listed",
         {"B.icl", "A.icl"},
         {"B.icl", "A.icl"},
         {"B.icl", "A.icl"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the entries the previous case left; a shorter list would otherwise keep old ones
        // below its own.
        AppSettings().qsettings().clear();
        // Written before Start, so that the program comes up with this list. Entries are numbered
        // from 1, hence k + 1.
        for (int k = 0; k < c.before.size(); ++k)
            AppSettings().Write(RecentFile(1, k + 1), Path(c.before[k]));
        ASSERT_TRUE(Start());
        QStringList opened;
        for (const QString& name : c.opened) opened << Path(name);
        ASSERT_TRUE(Open(1, opened));
        QStringList after;
        for (const QString& name : c.after) after << Path(name);
        EXPECT_EQ(Stored(1), after);
        EXPECT_EQ(Shown(1), Entries(after));
        EXPECT_EQ(Stored(2), QStringList());
        EXPECT_EQ(Shown(2), QStringList());
        // The next case needs a new Start to pick up its own stored list.
        Stop();
    }
}

TEST_F(RecentFilesTest, PanesKeepSeparateListsAndOneSeparatorEach) {
    MakeLibraries({"a.icl", "b.icl", "c.icl"});
    ASSERT_TRUE(Start());
    // With no entries there is no separator either.
    EXPECT_EQ(Shown(1), QStringList());
    ASSERT_TRUE(Open(1, {Path("a.icl")}));
    EXPECT_EQ(Shown(1), Entries({Path("a.icl")}));
    ASSERT_TRUE(Open(2, {Path("b.icl")}));
    ASSERT_TRUE(Open(1, {Path("c.icl")}));
    EXPECT_EQ(Shown(1), Entries({Path("c.icl"), Path("a.icl")}));
    EXPECT_EQ(Shown(2), Entries({Path("b.icl")}));
    EXPECT_EQ(Stored(2), QStringList({Path("b.icl")}));
}

TEST_F(RecentFilesTest, OpenAllRecordsNothingAndAddFileRecordsEachFileInOrder) {
    ASSERT_TRUE(QDir().mkpath(Path("dir")));
    MakeLibraries({"dir/x.icl", "dir/y.icl", "one.icl", "m.icl", "n.icl"});
    ASSERT_TRUE(Start());
    ASSERT_TRUE(OpenAll(1, Path("dir/x.icl")));
    // One file was chosen but both libraries of the folder were loaded, so the empty list below
    // does not come from a load that failed.
    ASSERT_EQ(view(1).GetItemCount(), 2);
    EXPECT_EQ(Stored(1), QStringList());
    EXPECT_EQ(Shown(1), QStringList());

    ASSERT_TRUE(Open(2, {Path("one.icl")}));
    // Given as n, m but loaded as m, n: one becomes m, one and then n, m, one.
    ASSERT_TRUE(AddFile(2, {Path("n.icl"), Path("m.icl")}));
    ASSERT_EQ(view(2).GetItemCount(), 3);
    // Loaded in sorted order, so the alphabetically last is on top.
    EXPECT_EQ(Stored(2), QStringList({Path("n.icl"), Path("m.icl"), Path("one.icl")}));
}

#ifndef Q_OS_WIN
TEST_F(RecentFilesTest, NamesDifferingInCaseAreDifferentFilesAndKeepTheirCase) {
    MakeLibraries({"Icons.icl", "icons.icl"});
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Open(1, {Path("Icons.icl")}));
    ASSERT_TRUE(Open(1, {Path("icons.icl")}));
    EXPECT_EQ(Stored(1), QStringList({Path("icons.icl"), Path("Icons.icl")}));
    // If case were ignored, the second Open would have replaced the first entry and there would be
    // no entry 2 to choose.
    ASSERT_TRUE(ChooseEntry(1, 2));
    EXPECT_EQ(doc()->m_strPath1, Path("Icons.icl"));
    EXPECT_EQ(Stored(1), QStringList({Path("Icons.icl"), Path("icons.icl")}));
}
#endif

TEST_F(RecentFilesTest, SamePathFollowsThePlatformsFileNames) {
    EXPECT_TRUE(CRecentFiles::SamePath("/a/b.icl", "/a/b.icl"));
    // The second path begins with the whole of the first, so comparing beginnings is not enough.
    EXPECT_FALSE(CRecentFiles::SamePath("/a/b.icl", "/a/b.icl2"));
#ifdef Q_OS_WIN
    EXPECT_TRUE(CRecentFiles::SamePath("c:/icons/a.icl", "C:/ICONS/A.ICL"));
#else
    EXPECT_FALSE(CRecentFiles::SamePath("/icons/a.icl", "/ICONS/A.ICL"));
#endif
}

TEST_F(RecentFilesTest, ChoosingAnEntryOpensItAfterTheSaveQuestion) {
    MakeLibraries({"one.icl", "two.icl", "three.icl"});
    // Written again with three icons, so that the count tells the opened file (3) from the pane's
    // earlier content (1 + 1 = 2).
    ASSERT_TRUE(WriteLibrary(Path("three.icl"), 3));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Open(1, {Path("three.icl")}));
    ASSERT_TRUE(Open(1, {Path("two.icl")}));
    ASSERT_TRUE(AddFile(1, {Path("one.icl")}));  // pane 1 now changed, two icons
    ASSERT_TRUE(doc()->m_bModified1);

    // Cancel at the question: nothing changes.
    dialogs.answers = {QMessageBox::Cancel};
    // The list is now one, two, three, so entry 3 is three.icl. The result says that the entry was
    // found and triggered, not that a file was opened.
    ASSERT_TRUE(ChooseEntry(1, 3));
    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(view(1).GetItemCount(), 2);
    EXPECT_TRUE(doc()->m_bModified1);
    EXPECT_EQ(Stored(1), QStringList({Path("one.icl"), Path("two.icl"), Path("three.icl")}));

    // No: the entry replaces the pane's icons and goes back on top.
    dialogs.answers = {QMessageBox::No};
    ASSERT_TRUE(ChooseEntry(1, 3));
    EXPECT_EQ(view(1).GetItemCount(), 3);
    EXPECT_EQ(doc()->m_strPath1, Path("three.icl"));
    EXPECT_FALSE(doc()->m_bModified1);
    EXPECT_EQ(view(1).Header().Text(), "File 1: " + QDir::toNativeSeparators(Path("three.icl")));
    EXPECT_EQ(Stored(1), QStringList({Path("three.icl"), Path("one.icl"), Path("two.icl")}));
    EXPECT_EQ(Shown(1), Entries(Stored(1)));
    EXPECT_EQ(view(2).GetItemCount(), 0);
    EXPECT_TRUE(messages.entries.empty());
}

// Yes at the question, then the save does not happen: the entry is not opened.
TEST_F(RecentFilesTest, AnEntryIsNotOpenedWhenTheSaveAskedForDoesNotHappen) {
    MakeLibraries({"one.icl", "two.icl", "other.icl"});
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Open(1, {Path("other.icl")}));
    // Loaded as one, then two, which makes the list two, one, other.
    ASSERT_TRUE(Open(1, {Path("one.icl"), Path("two.icl")}));  // "Untitled", changed
    ASSERT_TRUE(doc()->m_bModified1);
    dialogs.answers = {QMessageBox::Yes};
    // The two Opens above may have left requests here; cleared, the count below covers just what
    // choosing the entry asks for.
    dialogs.requests.clear();
    ASSERT_TRUE(ChooseEntry(1, 3));  // other.icl; the Save As dialog is cancelled
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(view(1).GetItemCount(), 2);
    EXPECT_EQ(doc()->m_strPath1, "Untitled");
    EXPECT_TRUE(doc()->m_bModified1);
}

TEST_F(RecentFilesTest, AMissingFileSaysSoAndKeepsItsEntryAndThePane) {
    MakeLibraries({"kept.icl", "gone.icl"});
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Open(2, {Path("gone.icl")}));
    ASSERT_TRUE(Open(2, {Path("kept.icl")}));
    // Removed only after both loads, since a file has to load before it gets its entry.
    ASSERT_TRUE(QFile::remove(Path("gone.icl")));
    ASSERT_TRUE(ChooseEntry(2, 2));
    // Compares the whole list of messages, so a second message would fail as well.
    EXPECT_EQ(
        messages.entries,
        decltype(messages.entries)(
            {{kMsgCannotOpen, ("Unable to open file " + Path("gone.icl") + ".").toStdString()}}));
    // The failed entry is not moved to the top either.
    EXPECT_EQ(Stored(2), QStringList({Path("kept.icl"), Path("gone.icl")}));
    EXPECT_EQ(Shown(2), Entries(Stored(2)));
    EXPECT_EQ(doc()->m_strPath2, Path("kept.icl"));
    EXPECT_EQ(view(2).GetItemCount(), 1);
}

// A long path is shown cut in the middle but opened whole.
TEST_F(RecentFilesTest, ALongPathOpensTheFileItNames) {
    QString dir = Path("");
    while (dir.size() < 300) dir += QStringLiteral("a-rather-long-folder-name/");
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString path = dir + QStringLiteral("deep.icl");
    ASSERT_GT(path.size(), 252);
    ASSERT_TRUE(WriteLibrary(path, 2));
    // Put straight into the settings, so the menu has to shorten a path it reads at the start.
    AppSettings().Write(RecentFile(1, 1), path);
    ASSERT_TRUE(Start());
    const QStringList shown = Shown(1);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith("&1 "));
    EXPECT_TRUE(shown[1].endsWith(QDir::toNativeSeparators("/deep.icl")));
    // Cut to 100 characters after the prefix: its start, "...", its end.
    const QString text = shown[1].mid(3);
    // The prefix "&1 " is three characters, removed by mid(3).
    EXPECT_EQ(text.size(), 100);
    const qsizetype dots = text.indexOf("...");
    ASSERT_GT(dots, 0);
    // The 100 characters are 97 of the path and the three dots; what stands on either side must be
    // the path's true start and end.
    EXPECT_TRUE(QDir::toNativeSeparators(path).startsWith(text.left(dots)));
    EXPECT_TRUE(QDir::toNativeSeparators(path).endsWith(text.mid(dots + 3)));
    // The shown text no longer names a file, so this works only if the command uses the stored
    // path.
    ASSERT_TRUE(ChooseEntry(1, 1));
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(doc()->m_strPath1, path);
    EXPECT_EQ(view(1).GetItemCount(), 2);
}

TEST_F(RecentFilesTest, ListsSurviveARestartAndOpenFromTheMenu) {
    MakeLibraries({"first & one.icl", "second.icl"});
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Open(1, {Path("first & one.icl")}));
    ASSERT_TRUE(Open(2, {Path("second.icl")}));
    Exit();

    ASSERT_TRUE(Start());
    // A restart brings back the lists, not the files that were open.
    EXPECT_EQ(view(1).GetItemCount(), 0);
    // A menu takes a single ampersand as the mark of a shortcut letter, so the one in the file
    // name has to be doubled in the text, while the path opened below has just one.
    const QString shownFirst = "&1 " + QDir::toNativeSeparators(Path("first && one.icl"));
    EXPECT_EQ(Shown(1), QStringList({"-", shownFirst}));
    ASSERT_TRUE(Trigger({"&File", "File &1", shownFirst.toUtf8().constData()}));
    EXPECT_EQ(doc()->m_strPath1, Path("first & one.icl"));
    EXPECT_EQ(view(1).GetItemCount(), 1);
    ASSERT_TRUE(ChooseEntry(2, 1));
    EXPECT_EQ(doc()->m_strPath2, Path("second.icl"));
    EXPECT_EQ(view(2).GetItemCount(), 1);
}

// An entry is placed by its number in the settings, gaps and all.
TEST_F(RecentFilesTest, StoredEntriesKeepTheirNumbers) {
    AppSettings().Write(RecentFile(2, 1), "/x/one.icl");
    AppSettings().Write(RecentFile(2, 3), "/x/three.icl");
    ASSERT_TRUE(Start());
    // Looks at the end of the menu directly, because Stored drops gaps and Shown expects none.
    const QList<QAction*> items = MenuItem({"&File", "File &2"})->menu()->actions();
    // Guards the index n - 3 below.
    ASSERT_GE(items.size(), 3);
    const auto n = items.size();
    EXPECT_TRUE(items[n - 3]->isSeparator());
    EXPECT_EQ(items[n - 2]->data().toInt(), ID_FILE_MRU2_FIRST);
    // Second in the menu but number 3 in the settings: it keeps the id of entry 3, the first plus
    // 2, and the digit 3 in its text.
    EXPECT_EQ(items[n - 1]->data().toInt(), ID_FILE_MRU2_FIRST + 2);
    EXPECT_EQ(items[n - 1]->text(), "&3 " + QDir::toNativeSeparators("/x/three.icl"));
}

}  // namespace
}  // namespace glyph::test
