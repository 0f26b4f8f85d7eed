// A save that fails on "Yes" must abandon the command that asked: the pane keeps its icons,
// its name and its modified state, and the program stays open.
#include <functional>

#include "builder/panes/pane_header.h"
#include "core/loader.h"
#include "core/messages.h"
#include "support/gui_app_fixture.h"
#include "support/gui_fixtures.h"

namespace glyph::test {
namespace {

class SaveQuestionTest : public GuiAppTest {
  public:
    bool Open(const QStringList& answer) {
        dialogs.files.push_back(answer);
        return Trigger({"&File", "File &1", "&Open...\tCtrl+O"});
    }
    bool AddFile(const QStringList& answer) {
        dialogs.files.push_back(answer);
        return Trigger({"&File", "File &1", "A&dd File..."});
    }
};

TEST_F(SaveQuestionTest, AFailedSaveOnYesAbandonsTheCommandThatAsked) {
    ASSERT_TRUE(WriteLibrary(Path("other.icl"), 1));
    ASSERT_TRUE(WriteLibrary(Path("more.icl"), 2));
    struct Command {
        const char* what;
        std::function<void(SaveQuestionTest&)> run;
    } commands[] = {
        {"New",
         [](SaveQuestionTest& t) {
             ASSERT_TRUE(t.Trigger({"&File", "File &1", "&New\tCtrl+N"}));
         }},
        {"Open", [](SaveQuestionTest& t) { ASSERT_TRUE(t.Open({t.Path("other.icl")})); }},
        {"Open All",
         [](SaveQuestionTest& t) {
             t.dialogs.files.push_back({t.Dir() + "/All files"});
             ASSERT_TRUE(t.Trigger({"&File", "File &1", "Open A&ll..."}));
         }},
        {"a dropped file",
         [](SaveQuestionTest& t) { t.doc()->OnDropFile(t.Path("other.icl"), &t.view(1)); }},
        {"Exit",
         [](SaveQuestionTest& t) {
             ASSERT_TRUE(t.Trigger({"&File", "E&xit"}));
         }},
    };
    // Two ways for the write to fail: Save of a library whose folder has gone, and Save As
    // of an unnamed pane to a folder that does not exist.
    struct Failure {
        const char* what;
        std::function<void(SaveQuestionTest&)> prepare;
        QString name;
    };
    const Failure failures[] = {
        {"Save of a library whose folder has gone",
         [](SaveQuestionTest& t) {
             ASSERT_TRUE(QDir().mkpath(t.Path("gone")));
             ASSERT_TRUE(WriteLibrary(t.Path("gone/lib.icl"), 1));
             ASSERT_TRUE(t.Open({t.Path("gone/lib.icl")}));
             ASSERT_TRUE(t.AddFile({t.Path("more.icl")}));
             ASSERT_TRUE(QDir(t.Path("gone")).removeRecursively());
         },
         Path("gone/lib.icl")},
        {"Save As to a missing folder",
         [](SaveQuestionTest& t) {
             ASSERT_TRUE(t.Open({t.Path("other.icl"), t.Path("more.icl")}));
             t.dialogs.files.push_back({t.Path("no/such/dir/x.icl")});
         },
         "Untitled"},
    };
    ASSERT_TRUE(Start());
    for (const Failure& f : failures) {
        for (const Command& c : commands) {
            SCOPED_TRACE(std::string(f.what) + ", then " + c.what);
            doc()->SetPaneModified(Pane::One, false);
            dialogs.files.clear();
            f.prepare(*this);
            ASSERT_EQ(view(1).GetItemCount(), 3);
            ASSERT_TRUE(doc()->PaneModified(Pane::One));
            messages.clear();
            dialogs.questions.clear();
            dialogs.requests.clear();
            dialogs.answers = {QMessageBox::Yes};
            c.run(*this);
            // Only the Save As of the unnamed pane opens a dialog; the command's own never.
            EXPECT_EQ(dialogs.requests.size(), f.name == "Untitled" ? 1u : 0u);
            EXPECT_EQ(dialogs.questions.size(), 1u);
            EXPECT_EQ(messages.ids(), std::vector<int>({kMsgCannotCreate}));
            EXPECT_EQ(view(1).GetItemCount(), 3);
            EXPECT_EQ(doc()->PaneName(Pane::One), f.name);
            EXPECT_EQ(view(1).Header().Text(), CIclView::HeaderText(Pane::One, f.name));
            EXPECT_TRUE(doc()->PaneModified(Pane::One));
            EXPECT_TRUE(frame()->isVisible());
        }
    }
    // A save that works still lets the command go on.
    dialogs.files = {{Path("saved.icl")}};
    dialogs.answers = {QMessageBox::Yes};
    ASSERT_TRUE(Trigger({"&File", "File &1", "&New\tCtrl+N"}));
    EXPECT_EQ(CountIcons(messages, Path("saved.icl").toStdString()), 3);
    EXPECT_EQ(view(1).GetItemCount(), 0);
}

}  // namespace
}  // namespace glyph::test
