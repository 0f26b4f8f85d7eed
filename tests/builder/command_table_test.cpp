// The command table as the user meets it: the menu bar, the keys, both toolbars, the
// prompts and tool tips, and the enabling rules.
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <set>

#include "builder/panes/icon_list_ctrl.h"
#include "support/gui_app_fixture.h"
#include "support/gui_fixtures.h"

namespace glyph::test {
namespace {

// Gives the tests two independent views of which commands are enabled: EnabledIds reads the live
// actions, ExpectedIds works the set out from a description of the panes. Comparing the two as
// whole sets shows a command that is wrongly on as well as one that is wrongly off.
class CommandTableTest : public GuiAppTest {
  public:
    // Every action of the menu bar, submenus included.
    std::vector<QAction*> MenuActions() const {
        std::vector<QAction*> out;
        // A std::function because the lambda calls itself for submenus, which a plain auto lambda
        // cannot do by its own name.
        std::function<void(QMenu*)> walk = [&](QMenu* menu) {
            // Qt sends this signal before a menu shows; sending it by hand runs whatever is
            // connected to it, without a menu on screen.
            emit menu->aboutToShow();
            for (QAction* a : menu->actions()) {
                // An action that opens a submenu is not listed itself; the submenu's items take
                // its place, in order.
                if (a->menu())
                    walk(a->menu());
                else if (!a->isSeparator())
                    out.push_back(a);
            }
        };
        // Each entry of the menu bar has to carry a menu, because walk uses the pointer at once.
        for (QAction* top : frame()->menuBar()->actions()) walk(top->menu());
        return out;
    }
    std::set<int> EnabledIds() const {
        std::set<int> ids;
        for (QAction* a : MenuActions())
            if (a->isEnabled()) ids.insert(a->data().toInt());
        // Looked up by itself, so that it counts even though the walk over the menus need not meet
        // it. ExpectedIds starts its list with the same id, which keeps the two sets comparable.
        if (Command(ID_HELP)->isEnabled()) ids.insert(ID_HELP);
        return ids;
    }
    // The commands the table's rules enable for the given contents of the panes, over every
    // command the menus offer; a command without a handler is shown disabled.
    struct PaneState {
        // The pane holds at least one icon. Callers fill the struct by position, as {icons,
        // selection}.
        bool icons = false;
        // At least one icon is selected, which makes sense only together with icons.
        bool selection = false;
    };
    // The rules are written out here a second time instead of calling the table's own functions,
    // so that a mistake in the table shows as a difference. For ({true, false}, {false, false})
    // the result is the commands that need nothing plus those of the p1.icons group.
    std::set<int> ExpectedIds(PaneState p1, PaneState p2) const {
        auto enabledBy = [&](int id) {
            switch (id) {
                case ID_FILE_ADDFILE1:
                case ID_FILE_SAVE1:
                case ID_FILE_SAVEAS1:
                case ID_FILE_PRINT1:
                case ID_FILE_PRINTPREVIEW1:
                // The digit in the copy and move ids is the destination: copying all to 2 takes
                // its icons from pane 1 and so depends on pane 1. In the other ids of these groups
                // the digit is the pane itself.
                case ID_EDIT_COPYALLTO2:
                case ID_EDIT_ELIMINATE1:
                    return p1.icons;
                case ID_FILE_ADDFILE2:
                case ID_FILE_SAVE2:
                case ID_FILE_SAVEAS2:
                case ID_FILE_PRINT2:
                case ID_FILE_PRINTPREVIEW2:
                case ID_EDIT_COPYALLTO1:
                case ID_EDIT_ELIMINATE2:
                    return p2.icons;
                case ID_FILE_EXPORT1:
                case ID_EDIT_COPYTO2:
                case ID_EDIT_MOVETO2:
                case ID_EDIT_DELETE1:
                case ID_VIEW_FILEINFO1:
                    return p1.selection;
                case ID_FILE_EXPORT2:
                case ID_EDIT_COPYTO1:
                case ID_EDIT_MOVETO1:
                case ID_EDIT_DELETE2:
                case ID_VIEW_FILEINFO2:
                    return p2.selection;
                // None of the pane states described here enables Undo.
                case ID_EDIT_UNDO:
                    return false;
                // Commands such as New, Open and Exit need nothing from the panes. A new command
                // that does depend on them ends up here, and is expected enabled, until it gets a
                // case above.
                default:
                    return true;
            }
        };
        std::set<int> ids;
        std::vector<int> offered = {ID_HELP};
        for (QAction* a : MenuActions()) offered.push_back(a->data().toInt());
        for (int id : offered) {
            // An id that the table lacks, or one without a handler, is left out whatever enabledBy
            // says.
            const CommandDef* def = FindCommand(id);
            if (def && def->handler && enabledBy(id)) ids.insert(id);
        }
        return ids;
    }
    // The texts of a menu's items, "-" for a separator.
    QStringList Texts(std::initializer_list<const char*> path) const {
        QStringList out;
        // The path has to end on an item that opens a menu. Texts come back raw, with the & of the
        // mnemonic and the tab before the key label.
        for (QAction* a : MenuItem(path)->menu()->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }
};

TEST_F(CommandTableTest, WithBothPanesEmptyOnlyTheFreeCommandsAreEnabled) {
    ASSERT_TRUE(Start());
    // Spelled out by hand and not taken from ExpectedIds, so this test does not lean on the
    // fixture's copy of the rules.
    std::set<int> expected = {
        ID_FILE_NEW1,       ID_FILE_OPEN1,   ID_FILE_OPENALL1,    ID_FILE_NEW2,  ID_FILE_OPEN2,
        ID_FILE_OPENALL2,   ID_FILE_OPTIONS, ID_FILE_PRINT_SETUP, ID_APP_EXIT,   ID_VIEW_TOOLBAR,
        ID_VIEW_STATUS_BAR, ID_HELP_FINDER,  ID_CONTEXT_HELP,     ID_HELP_USING, ID_HELP,
        ID_APP_ABOUT};
    EXPECT_EQ(EnabledIds(), expected);
    // The tab belongs to the item's text: the key label after it is empty, although Undo does have
    // keys.
    EXPECT_FALSE(MenuItem({"&Edit", "&Undo\t"})->isEnabled());
}

TEST_F(CommandTableTest, MenusHoldEveryCommandInPlace) {
    ASSERT_TRUE(Start());
    QStringList top;
    // The order of the items counts here and in the lists below, so an item that moved fails like
    // one that was renamed.
    for (QAction* a : frame()->menuBar()->actions()) top << a->text();
    EXPECT_EQ(top, QStringList({"&File", "&Edit", "&View", "&Help"}));
    EXPECT_EQ(Texts({"&File"}), QStringList({"File &1", "File &2", "-", "&Options...",
                                             "&Print Setup...", "-", "E&xit"}));
    EXPECT_EQ(Texts({"&File", "File &1"}),
              QStringList({"&New\tCtrl+N", "&Open...\tCtrl+O", "Open A&ll...", "A&dd File...", "-",
                           "&Save\tCtrl+S", "Save &As...", "&Export Icon...", "-",
                           "&Print...\tCtrl+P", "Print Pre&view"}));
    EXPECT_EQ(Texts({"&File", "File &2"}),
              QStringList({"&New\tCtrl+Alt+N", "&Open...\tCtrl+Alt+O", "Open A&ll...",
                           "A&dd File...", "-", "&Save\tCtrl+Alt+S", "Save &As...",
                           "&Export Icon...", "-", "&Print...\tCtrl+Alt+P", "Print Pre&view"}));
    EXPECT_EQ(Texts({"&Edit"}), QStringList({"&Undo\t", "-", "File &1", "File &2"}));
    EXPECT_EQ(Texts({"&Edit", "File &1"}),
              QStringList({"&Copy to 2\tCtrl+C", "Copy &All to 2", "&Move to 2\tCtrl+V",
                           "&Delete\tCtrl+Del", "-", "&Eliminate Duplicates"}));
    // The part after the tab is compared as text, not as a key: this label reads Del+Alt, while
    // the shortcut itself is checked as Alt+Del in KeysAreTheAcceleratorTable.
    EXPECT_EQ(Texts({"&Edit", "File &2"}),
              QStringList({"&Copy to 1\tCtrl+Alt+C", "Copy &All to 1", "&Move to 1\tCtrl+Alt+V",
                           "&Delete\tDel+Alt", "-", "&Eliminate Duplicates"}));
    EXPECT_EQ(Texts({"&View"}), QStringList({"&Toolbars", "&Status Bar"}));
    EXPECT_EQ(Texts({"&Help"}), QStringList({"&Contents", "Conte&xt Help\t", "&Using Help", "-",
                                             "&About Glyphary..."}));
    // With both panes empty the commands that need icons show disabled.
    for (int id : {ID_FILE_EXPORT1, ID_FILE_PRINT1, ID_FILE_PRINTPREVIEW2, ID_EDIT_ELIMINATE2})
        EXPECT_FALSE(Command(id)->isEnabled()) << id;
}

TEST_F(CommandTableTest, KeysAreTheAcceleratorTable) {
    ASSERT_TRUE(Start());
    const std::pair<int, const char*> keys[] = {
        {ID_FILE_NEW1, "Ctrl+N"},      {ID_FILE_NEW2, "Ctrl+Alt+N"},
        {ID_FILE_OPEN1, "Ctrl+O"},     {ID_FILE_OPEN2, "Ctrl+Alt+O"},
        {ID_FILE_SAVE1, "Ctrl+S"},     {ID_FILE_SAVE2, "Ctrl+Alt+S"},
        {ID_FILE_PRINT1, "Ctrl+P"},    {ID_FILE_PRINT2, "Ctrl+Alt+P"},
        {ID_EDIT_COPYTO2, "Ctrl+C"},   {ID_EDIT_COPYTO1, "Ctrl+Alt+C"},
        {ID_EDIT_MOVETO2, "Ctrl+V"},   {ID_EDIT_MOVETO1, "Ctrl+Alt+V"},
        {ID_EDIT_DELETE1, "Ctrl+Del"}, {ID_EDIT_DELETE2, "Alt+Del"},
        {ID_EDIT_UNDO, "Ctrl+Z"},      {ID_HELP, "F1"},
        {ID_CONTEXT_HELP, "Shift+F1"},
    };
    // Remembers which commands are meant to have a key, for the reverse check at the end of the
    // test.
    std::set<int> withKeys;
    for (const auto& [id, key] : keys) {
        withKeys.insert(id);
        // Has to stop the test, since first() on an empty list is not allowed.
        ASSERT_FALSE(Command(id)->shortcuts().isEmpty()) << id;
        // PortableText makes Qt read the key names the same way on each platform and in each
        // language.
        EXPECT_EQ(Command(id)->shortcuts().first(),
                  QKeySequence(QString::fromLatin1(key), QKeySequence::PortableText))
            << id;
    }
    // Undo has a second key. value(1) yields an empty sequence when there is none, so a missing
    // key fails the comparison instead of reading past the list.
    EXPECT_EQ(Command(ID_EDIT_UNDO)->shortcuts().value(1),
              QKeySequence(QStringLiteral("Alt+Backspace"), QKeySequence::PortableText));
    // The other direction: a command not listed above must have no key at all, so a new shortcut
    // needs an entry in keys. Table entries with id 0 are passed over.
    for (const CommandDef& def : CommandTable()) {
        if (def.id && !withKeys.count(def.id)) {
            EXPECT_TRUE(Command(def.id)->shortcuts().isEmpty()) << def.id;
        }
    }
}

TEST_F(CommandTableTest, KeysReachTheirPanesHandlers) {
    // The two libraries differ in size, so the counts below tell which pane was emptied.
    ASSERT_TRUE(WriteLibrary(Path("one.icl"), 2));
    ASSERT_TRUE(WriteLibrary(Path("two.icl"), 3));
    ASSERT_TRUE(Start());
    doc()->OnDropFile(Path("one.icl"), &view(1));
    doc()->OnDropFile(Path("two.icl"), &view(2));
    ASSERT_EQ(view(1).GetItemCount(), 2);
    // Sent to the list of pane 2 on purpose: the key itself picks the pane, not the widget that
    // has the focus. Pane 1 goes from 2 icons to 0 and pane 2 keeps its 3.
    QTest::keyClick(&view(2).List(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(view(1).GetItemCount(), 0);
    EXPECT_EQ(view(2).GetItemCount(), 3);
    QTest::keyClick(&view(1).List(), Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(view(2).GetItemCount(), 0);
    QTest::keyClick(frame(), Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(frame(), Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
    // One request for each Open key; dropping the files and the two New commands have added none.
    EXPECT_EQ(dialogs.requests.size(), 2u);
    // A disabled command's key does nothing.
    QTest::keyClick(frame(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs.requests.size(), 2u);
}

TEST_F(CommandTableTest, ToolbarsOfferTheirPanesCommandsWithPicturesAndTips) {
    ASSERT_TRUE(Start());
    // 0 stands for a separator, matching how the ids are gathered from the bar below.
    const std::vector<int> bar1 = {
        ID_FILE_NEW1,       ID_FILE_OPEN1,   ID_FILE_SAVE1,   0, ID_EDIT_COPYTO2,
        ID_EDIT_COPYALLTO2, ID_EDIT_MOVETO2, ID_EDIT_DELETE1, 0, ID_FILE_PRINT1};
    const std::vector<int> bar2 = {
        ID_FILE_NEW2,       ID_FILE_OPEN2,   ID_FILE_SAVE2,   0, ID_EDIT_COPYTO1,
        ID_EDIT_COPYALLTO1, ID_EDIT_MOVETO1, ID_EDIT_DELETE2, 0, ID_FILE_PRINT2};
    // Needs an entry for each button on either bar, because at() throws for an id it does not
    // hold.
    const std::map<int, const char*> tips = {
        {ID_FILE_NEW1, "New"},
        {ID_FILE_OPEN1, "Open"},
        {ID_FILE_SAVE1, "Save"},
        {ID_EDIT_COPYTO2, "Copy"},
        {ID_EDIT_COPYALLTO2, "Copy all"},
        {ID_EDIT_MOVETO2, "Move"},
        {ID_EDIT_DELETE1, "Delete"},
        {ID_FILE_PRINT1, "Print"},
        {ID_FILE_NEW2, "New"},
        {ID_FILE_OPEN2, "Open"},
        {ID_FILE_SAVE2, "Save"},
        {ID_EDIT_COPYTO1, "Copy"},
        {ID_EDIT_COPYALLTO1, "Copy all"},
        {ID_EDIT_MOVETO1, "Move"},
        {ID_EDIT_DELETE2, "Delete"},
        {ID_FILE_PRINT2, "Print"},
    };
    for (int pane : {1, 2}) {
        QToolBar* bar = frame()->ToolBar(PaneNo(pane));
        std::vector<int> ids;
        for (QAction* a : bar->actions()) ids.push_back(a->isSeparator() ? 0 : a->data().toInt());
        EXPECT_EQ(ids, pane == 1 ? bar1 : bar2);
        EXPECT_EQ(bar->iconSize(), QSize(28, 27));
        for (QAction* a : bar->actions()) {
            if (a->isSeparator()) continue;
            EXPECT_FALSE(a->icon().isNull()) << a->data().toInt();
            // Asks the button and not the action, since the button's tip is what the user sees.
            EXPECT_EQ(bar->widgetForAction(a)->toolTip(), tips.at(a->data().toInt()));
        }
    }
}

TEST_F(CommandTableTest, PromptsShowInTheStatusBarAsThePointerMoves) {
    ASSERT_TRUE(Start());
    // The button, not the action, is needed here: the prompt has to come from a real pointer move
    // over a widget.
    QWidget* openButton = frame()->ToolBar(Pane::Two)->widgetForAction(Command(ID_FILE_OPEN2));
    QTest::mouseMove(openButton);
    // Lets the events of the move be handled before the status bar is read.
    Settle();
    EXPECT_EQ(frame()->statusBar()->currentMessage(), "Open an existing file");
    // Every command that has a prompt carries it, letter for letter.
    EXPECT_EQ(Command(ID_EDIT_COPYALLTO2)->statusTip(), "Copy all icons in to file 2");
    // The two panes' tips differ in the case of one letter, and the comparison is case-sensitive,
    // so they must not be made alike.
    EXPECT_EQ(Command(ID_FILE_OPENALL2)->toolTip(), "Open all");
    EXPECT_EQ(Command(ID_FILE_OPENALL1)->toolTip(), "Open All");
    EXPECT_EQ(Command(ID_APP_EXIT)->statusTip(), "Quit the application; prompts to save documents");
    // Checks that the actions carry the table's prompts. It cannot notice a changed wording in the
    // table itself; the literal texts above do that.
    for (const CommandDef& def : CommandTable()) {
        if (def.id && def.prompt) {
            EXPECT_EQ(Command(def.id)->statusTip(), def.prompt);
        }
    }
}

TEST_F(CommandTableTest, RulesFollowThePanesContentsAndSelection) {
    ASSERT_TRUE(WriteLibrary(Path("four.icl"), 4));
    ASSERT_TRUE(Start());
    QWidget* save1 = frame()->ToolBar(Pane::One)->widgetForAction(Command(ID_FILE_SAVE1));
    EXPECT_FALSE(save1->isEnabled());
    // This and the checks up to the first EnabledIds() have to stay ahead of it: its walk sends
    // aboutToShow to the menus, after which an enabled button would no longer prove that the
    // toolbar updates unaided.
    doc()->OnDropFile(Path("four.icl"), &view(1));
    // No menu was opened: the toolbar follows the pane's contents by itself.
    EXPECT_TRUE(save1->isEnabled());
    EXPECT_TRUE(Command(ID_FILE_ADDFILE1)->isEnabled());
    EXPECT_FALSE(Command(ID_FILE_ADDFILE2)->isEnabled());

    const CommandTargets& t = frame()->Commands().Targets();
    // Asks the table's rule directly, past the state kept in the QAction. The id must be in the
    // table, as the result of FindCommand is used at once.
    auto rule = [&](int id) { return FindCommand(id)->enabled(t, id); };
    // Grouped by the pane whose selection they need, hence the ids ending in 2. File info is
    // missing from the menu texts checked above, so EnabledIds does not cover it and its rule is
    // asked here.
    const int pane1Selection[] = {ID_EDIT_COPYTO2, ID_EDIT_MOVETO2, ID_EDIT_DELETE1,
                                  ID_FILE_EXPORT1, ID_VIEW_FILEINFO1};
    const int pane2Selection[] = {ID_EDIT_COPYTO1, ID_EDIT_MOVETO1, ID_EDIT_DELETE2,
                                  ID_FILE_EXPORT2, ID_VIEW_FILEINFO2};
    // Dropping a file fills the pane but selects nothing, so icons alone must not enable these.
    for (int id : pane1Selection) EXPECT_FALSE(rule(id)) << id;
    EXPECT_TRUE(rule(ID_EDIT_COPYALLTO2));
    // The whole set, so that a rule looking at the wrong pane shows.
    EXPECT_EQ(EnabledIds(), ExpectedIds({true, false}, {false, false}));
    view(1).List().SelectItem(0, true);
    for (int id : pane1Selection) EXPECT_TRUE(rule(id)) << id;
    // A selection in pane 1 must leave the rules of pane 2 untouched.
    for (int id : pane2Selection) EXPECT_FALSE(rule(id)) << id;
    EXPECT_EQ(EnabledIds(), ExpectedIds({true, true}, {false, false}));
    EXPECT_FALSE(Command(ID_EDIT_UNDO)->isEnabled());

    // The same with the panes the other way round.
    doc()->OnDropFile(Path("four.icl"), &view(2));
    // Empties pane 1, which still had a selection; the next comparison expects {false, false}, so
    // that selection has to go with the icons.
    ASSERT_TRUE(Trigger({"&File", "File &1", "&New\tCtrl+N"}));
    ASSERT_EQ(view(1).GetItemCount(), 0);
    EXPECT_EQ(EnabledIds(), ExpectedIds({false, false}, {true, false}));
    view(2).List().SelectItem(0, true);
    EXPECT_EQ(EnabledIds(), ExpectedIds({false, false}, {true, true}));
}

TEST_F(CommandTableTest, ContextMenuMirrorsTheCommands) {
    ASSERT_TRUE(WriteLibrary(Path("two.icl"), 2));
    ASSERT_TRUE(Start());
    doc()->OnDropFile(Path("two.icl"), &view(2));
    // The menu has the frame as its parent but is owned here. That works because it is destroyed
    // first, and a QObject takes itself off its parent's list when it is deleted.
    std::unique_ptr<QMenu> menu(frame()->Commands().BuildContextMenu(Pane::Two, frame()));
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // Unlike in the menu bar, these texts carry neither mnemonics nor key labels.
    EXPECT_EQ(texts, QStringList({"Copy to 1", "Copy All to 1", "Move to 1", "Delete", "-",
                                  "Export Icon...", "View File Info"}));
    int i = 0;
    for (const ContextItem& item : ContextMenuItems(Pane::Two)) {
        if (item.id) {
            // Pane 2 has icons but no selection, so both outcomes occur: Copy All to 1 is enabled
            // and Copy to 1 is not.
            EXPECT_EQ(menu->actions()[i]->isEnabled(), Command(item.id)->isEnabled());
        }
        // Counts separators too, since each takes a place in actions(); skipping them would pair
        // the items after one with the wrong action.
        ++i;
    }
}

}  // namespace
}  // namespace glyph::test
