/*
 * Defines the menu, toolbar and context-menu commands in one table and runs them. A command both
 * panes have is written once with a value for each pane, and AddPaneRows turns it into one plain
 * row per pane. CCommandSet makes one action for each row with an id, and the menu bar, toolbars
 * and window shortcuts share it, so one call of UpdateCommands sets them all. A triggered action
 * reaches Run, which finds the row by id, tests its rule, calls the handler with the targets and
 * updates the actions again.
 */
#include "commands.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "builder/document/icl_doc.h"
#include "builder/panes/pane_printer.h"
#include "builder/res/resources.h"

namespace glyph {
namespace {

using T = CommandTargets;

// A value of each pane's command: the same for both, or one for each.
template <typename V>
struct ByPane {
    // Not explicit, so a row may give one plain value for both panes, as "Save As" does, or a
    // braced pair.
    constexpr ByPane(V both = V()) : one(both), two(both) {}
    constexpr ByPane(V first, V second) : one(first), two(second) {}
    constexpr V operator[](Pane pane) const { return pane == Pane::One ? one : two; }
    V one;
    V two;
};

// A command each pane has, written once: the row of each pane is made from it.
struct PaneCommandDef {
    ByPane<int> id;  // 0: a separator
    ByPane<const char*> menu;
    ByPane<const char*> text;
    ByPane<const char*> keys;
    ByPane<const char*> prompt;
    ByPane<const char*> tooltip;
    // One handler serves both panes and learns its pane from the command id it is called with.
    CommandHandler handler;
    CommandRule enabled;
};

// A separator in a pane's submenu.
constexpr PaneCommandDef Separator(ByPane<const char*> menu) {
    return {0, menu, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
}

// A path through the menu bar: BuildMenuBar splits it at '/', so the first is the submenu "File
// &1" of the menu "&File".
constexpr ByPane<const char*> kFileOf{"&File/File &1", "&File/File &2"};
constexpr ByPane<const char*> kEditOf{"&Edit/File &1", "&Edit/File &2"};
// Must be spelled just like the first part of the paths above: menus are looked up by this text,
// and a difference would make a second File menu.
constexpr const char* kFile = "&File";
constexpr const char* kEdit = "&Edit";
constexpr const char* kView = "&View";
constexpr const char* kHelp = "&Help";

// Rules.
bool Icons(const T& t, int id) { return t.doc && t.doc->PaneHasIcons(PaneOfCommand(id)); }
// A transfer belongs to the pane it takes icons from, so the source pane is the one tested.
// Without a document the answer is false, which also keeps Run from calling a handler that would
// use t.doc.
bool Selection(const T& t, int id) { return t.doc && t.doc->PaneHasSelection(PaneOfCommand(id)); }
bool ToolbarsShown(const T& t, int) { return t.frame && t.frame->ToolbarsShown(); }
bool StatusBarShown(const T& t, int) { return t.frame && t.frame->StatusBarShown(); }

QMainWindow* WindowOf(const T& t) { return t.frame ? t.frame->Window() : nullptr; }

// A document command on the pane of the command, or on the other pane.
#define PANE(fn) [](T& t, int id) { t.doc->fn(PaneOfCommand(id)); }
// The document is given the destination: ID_EDIT_COPYTO2 is pane 1's command, so it calls
// CopyTo(Pane::Two, false). The ## drops the comma when no further argument follows, as for
// CopyAllTo.
#define TO_OTHER(fn, ...) \
    [](T& t, int id) { t.doc->fn(OtherPane(PaneOfCommand(id)), ##__VA_ARGS__); }
#define DOC(fn) [](T& t, int) { t.doc->fn(); }
#define FRAME(fn) [](T& t, int) { t.frame->fn(); }
// Only app is checked, because both rows using this have the Icons rule, which Run tests first and
// which fails without a document.
#define PRINTING(call)                                                                  \
    [](T& t, int id) {                                                                  \
        if (t.app) t.app->Printing().call(t.doc->View(PaneOfCommand(id)), WindowOf(t)); \
    }

// clang-format off
const PaneCommandDef kPaneFileCommands[] = {
    // id, menu place, text, keys, prompt, tooltip, handler, enabled
    {{ID_FILE_NEW1, ID_FILE_NEW2}, kFileOf, {"&New\tCtrl+N", "&New\tCtrl+Alt+N"},
     {"Ctrl+N", "Ctrl+Alt+N"}, "Create a new file", "New", PANE(NewPane), nullptr},
    {{ID_FILE_OPEN1, ID_FILE_OPEN2}, kFileOf, {"&Open...\tCtrl+O", "&Open...\tCtrl+Alt+O"},
     {"Ctrl+O", "Ctrl+Alt+O"}, "Open an existing file", "Open", PANE(OpenPane), nullptr},
    {{ID_FILE_OPENALL1, ID_FILE_OPENALL2}, kFileOf, "Open A&ll...", nullptr,
     "Open all icons in a specified directory", {"Open All", "Open all"}, PANE(OpenAllPane),
     nullptr},
    {{ID_FILE_ADDFILE1, ID_FILE_ADDFILE2}, kFileOf, "A&dd File...", nullptr,
     "Add icons in file to current file", "Add File", PANE(AddFilePane), Icons},
    Separator(kFileOf),
    {{ID_FILE_SAVE1, ID_FILE_SAVE2}, kFileOf, {"&Save\tCtrl+S", "&Save\tCtrl+Alt+S"},
     {"Ctrl+S", "Ctrl+Alt+S"}, "Save the file", "Save", PANE(SavePane), Icons},
    {{ID_FILE_SAVEAS1, ID_FILE_SAVEAS2}, kFileOf, "Save &As...", nullptr,
     "Save the file with a new name", "Save As", PANE(SavePaneAs), Icons},
    {{ID_FILE_EXPORT1, ID_FILE_EXPORT2}, kFileOf, "&Export Icon...", nullptr,
     "Export selected icons to ico or bitmap file", "Export Icon", PANE(ExportIcons), Selection},
    Separator(kFileOf),
    {{ID_FILE_PRINT1, ID_FILE_PRINT2}, kFileOf, {"&Print...\tCtrl+P", "&Print...\tCtrl+Alt+P"},
     {"Ctrl+P", "Ctrl+Alt+P"}, "Print the file", "Print", PRINTING(PrintPane), Icons},
    {{ID_FILE_PRINTPREVIEW1, ID_FILE_PRINTPREVIEW2}, kFileOf, "Print Pre&view", nullptr,
     "Display full pages", "Print Preview", PRINTING(PreviewPane), Icons},
};

// The transfers of a pane's Edit submenu act from it on the other pane.
const PaneCommandDef kPaneEditCommands[] = {
    {{ID_EDIT_COPYTO2, ID_EDIT_COPYTO1}, kEditOf, {"&Copy to 2\tCtrl+C", "&Copy to 1\tCtrl+Alt+C"},
     {"Ctrl+C", "Ctrl+Alt+C"}, {"Copy selected icons to file 2", "Copy selected icons to file 1"},
     "Copy", TO_OTHER(CopyTo, false), Selection},
    {{ID_EDIT_COPYALLTO2, ID_EDIT_COPYALLTO1}, kEditOf, {"Copy &All to 2", "Copy &All to 1"},
     nullptr, {"Copy all icons in to file 2", "Copy all icons to file 1"}, "Copy all",
     TO_OTHER(CopyAllTo), Icons},
    {{ID_EDIT_MOVETO2, ID_EDIT_MOVETO1}, kEditOf, {"&Move to 2\tCtrl+V", "&Move to 1\tCtrl+Alt+V"},
     {"Ctrl+V", "Ctrl+Alt+V"}, {"Move selected icons to file 2", "Move selected icons to file 1"},
     "Move", TO_OTHER(CopyTo, true), Selection},
    {{ID_EDIT_DELETE1, ID_EDIT_DELETE2}, kEditOf, {"&Delete\tCtrl+Del", "&Delete\tDel+Alt"},
     {"Ctrl+Del", "Alt+Del"}, "Delete selected icons in file", "Delete", PANE(DeletePane),
     Selection},
    Separator(kEditOf),
    {{ID_EDIT_ELIMINATE1, ID_EDIT_ELIMINATE2}, kEditOf, "&Eliminate Duplicates", nullptr,
     "Eliminate duplicate icons in file", "Eliminate Duplicates", PANE(EliminatePane), Icons},
};

// Only on the panes' context menus.
const PaneCommandDef kPaneContextCommands[] = {
    {{ID_VIEW_FILEINFO1, ID_VIEW_FILEINFO2}, nullptr, "View File Info", nullptr,
     "Display the name of the file the selected icon is from", nullptr, PANE(ViewFileInfo),
     Selection},
};
// clang-format on

const CommandDef kFileCommands[] = {
    {0, kFile, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {ID_FILE_OPTIONS, kFile, "&Options...", nullptr, "Set program options", "Options",
     DOC(OnOptions), nullptr, nullptr},
    {ID_FILE_PRINT_SETUP, kFile, "&Print Setup...", nullptr, nullptr, nullptr,
     [](T& t, int) {
         if (t.app) t.app->Printing().PrintSetup(WindowOf(t));
     },
     nullptr, nullptr},
    {0, kFile, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {ID_APP_EXIT, kFile, "E&xit", nullptr, "Quit the application; prompts to save documents",
     "Exit", FRAME(OnAppExit), nullptr, nullptr},

    // A text ending in a tab shows no key in the menu, though the keys still work.
    {ID_EDIT_UNDO, kEdit, "&Undo\t", "Ctrl+Z;Alt+Backspace", "Undo the last action", "Undo",
     nullptr, nullptr, nullptr},
    {0, kEdit, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

const CommandDef kViewAndHelpCommands[] = {
    {ID_VIEW_TOOLBAR, kView, "&Toolbars", nullptr, "Show or hide the toolbars", "Toggle ToolBars",
     FRAME(OnViewToolbar), nullptr, ToolbarsShown},
    {ID_VIEW_STATUS_BAR, kView, "&Status Bar", nullptr, "Show or hide the status bar",
     "Toggle StatusBar", FRAME(OnViewStatusBar), nullptr, StatusBarShown},

    {ID_HELP_FINDER, kHelp, "&Contents", nullptr, nullptr, nullptr, FRAME(OnHelpFinder), nullptr,
     nullptr},
    {ID_CONTEXT_HELP, kHelp, "Conte&xt Help\t", "Shift+F1",
     "Display help for clicked on buttons, menus and windows", "Help", FRAME(OnContextHelp),
     nullptr, nullptr},
    {ID_HELP_USING, kHelp, "&Using Help", nullptr, "Display instructions about how to use help",
     "Help", FRAME(OnHelpUsing), nullptr, nullptr},
    {0, kHelp, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {ID_APP_ABOUT, kHelp, "&About Glyphary...", nullptr,
     "Display program information, version number and copyright", "About",
     [](T& t, int) { t.app->OnAppAbout(); }, nullptr, nullptr},
    {ID_HELP, nullptr, "Help", "F1", "Display help for current task or command", "Help",
     FRAME(OnHelp), nullptr, nullptr},
};

#undef PANE
#undef TO_OTHER
#undef DOC
#undef FRAME
#undef PRINTING

// Pane 1's rows of each per-pane command, then pane 2's.
void AddPaneRows(std::vector<CommandDef>& table, std::span<const PaneCommandDef> rows) {
    // Settles each pair for one pane: the copy row gives ID_EDIT_COPYTO2 with "&Copy to 2" for
    // pane 1 and ID_EDIT_COPYTO1 with "&Copy to 1" for pane 2. The last null is the tick rule,
    // which no per-pane command has.
    for (Pane pane : kPanes)
        for (const PaneCommandDef& row : rows)
            table.push_back({row.id[pane], row.menu[pane], row.text[pane], row.keys[pane],
                             row.prompt[pane], row.tooltip[pane], row.handler, row.enabled,
                             nullptr});
}

// The rows in menu order, then the eight recent-file entries: one handler, which tells the
// entry by its id. The document places them in the File submenus.
std::vector<CommandDef> MakeCommandTable() {
    // Menus and entries appear in the order BuildMenuBar first meets them, so moving a block here
    // moves it on screen: the File submenus come before Options, and Undo before the Edit
    // submenus.
    std::vector<CommandDef> table;
    AddPaneRows(table, kPaneFileCommands);
    table.insert(table.end(), std::begin(kFileCommands), std::end(kFileCommands));
    AddPaneRows(table, kPaneEditCommands);
    table.insert(table.end(), std::begin(kViewAndHelpCommands), std::end(kViewAndHelpCommands));
    AddPaneRows(table, kPaneContextCommands);
    for (int first : {ID_FILE_MRU1_FIRST, ID_FILE_MRU2_FIRST})
        for (int k = 0; k < kRecentFilesPerPane; ++k)
            table.push_back({first + k, nullptr, "", nullptr, "Open this file", nullptr,
                             [](T& t, int id) { t.doc->OnOpenRecentFile(id); }, nullptr, nullptr});
    return table;
}

const std::vector<CommandDef>& Table() {
    // Built on the first call and never changed afterwards, so the pointers from FindCommand and
    // the span from CommandTable stay valid.
    static const std::vector<CommandDef> table = MakeCommandTable();
    return table;
}

// Pane 1's toolbar and context menu; pane 2's are the same commands of pane 2.
constexpr int kToolbar[] = {
    ID_FILE_NEW1,       ID_FILE_OPEN1,   ID_FILE_SAVE1,   0, ID_EDIT_COPYTO2,
    ID_EDIT_COPYALLTO2, ID_EDIT_MOVETO2, ID_EDIT_DELETE1, 0, ID_FILE_PRINT1};
// Transfers are named for where the icons go, so ID_EDIT_COPYTO2 is pane 1's. An id put here needs
// a per-pane row, or InPane would hand pane 2 the same command as pane 1.
constexpr int kContextMenu[] = {
    ID_EDIT_COPYTO2, ID_EDIT_COPYALLTO2, ID_EDIT_MOVETO2, ID_EDIT_DELETE1, 0,
    ID_FILE_EXPORT1, ID_VIEW_FILEINFO1};

// The row a per-pane command id belongs to, with the pane.
const PaneCommandDef* FindPaneRow(int id, Pane* pane) {
    // The id test keeps 0 from matching the first separator. When nothing matches, the caller's
    // pane is left as it was, which PaneOfCommand counts on for its own default.
    for (std::span<const PaneCommandDef> rows :
         {std::span<const PaneCommandDef>(kPaneFileCommands),
          std::span<const PaneCommandDef>(kPaneEditCommands),
          std::span<const PaneCommandDef>(kPaneContextCommands)})
        for (const PaneCommandDef& row : rows)
            for (Pane p : kPanes)
                if (id != 0 && row.id[p] == id) {
                    if (pane) *pane = p;
                    return &row;
                }
    return nullptr;
}

// Pane 1's command id as the same command of pane.
int InPane(int id, Pane pane) {
    // A separator's 0 has no row and so comes back as 0.
    const PaneCommandDef* row = FindPaneRow(id, nullptr);
    return row ? row->id[pane] : id;
}

// A menu text without its access key and its keys: "&Copy to 2\tCtrl+C" is "Copy to 2".
QString PlainText(const char* text) {
    QString plain = QString::fromUtf8(text).section(QLatin1Char('\t'), 0, 0);
    plain.remove(QLatin1Char('&'));
    return plain;
}

}  // namespace

std::span<const CommandDef> CommandTable() { return Table(); }

const CommandDef* FindCommand(int id) {
    // Separators all carry 0, so a search for it would return the first of them.
    if (id == 0) return nullptr;
    for (const auto& def : Table())
        if (def.id == id) return &def;
    return nullptr;
}

Pane PaneOfCommand(int id) {
    // The answer for ids of no pane too, and for pane 1's recent files, which are not in the
    // per-pane tables. Pane 2's are told by their range: ID_FILE_MRU2_FIRST + 1 gives Pane::Two.
    Pane pane = Pane::One;
    if (!FindPaneRow(id, &pane) && id >= ID_FILE_MRU2_FIRST &&
        id < ID_FILE_MRU2_FIRST + kRecentFilesPerPane)
        pane = Pane::Two;
    return pane;
}

QString PaneFileMenu(Pane pane) { return QString::fromUtf8(kFileOf[pane]); }

std::span<const int> ToolbarCommands(Pane pane) {
    static const PaneArray<std::vector<int>> toolbars = [] {
        PaneArray<std::vector<int>> out;
        for (Pane p : kPanes)
            for (int id : kToolbar) out[p].push_back(InPane(id, p));
        return out;
    }();
    return toolbars[pane];
}

std::span<const ContextItem> ContextMenuItems(Pane pane) {
    static const PaneArray<std::vector<ContextItem>> menus = [] {
        PaneArray<std::vector<ContextItem>> out;
        for (Pane p : kPanes)
            for (int id : kContextMenu) {
                // The text must come from the pane's own command: the first entry is "Copy to 2"
                // for pane 1 and "Copy to 1" for pane 2. A separator finds no command and gets an
                // empty text.
                const int own = InPane(id, p);
                const CommandDef* def = FindCommand(own);
                out[p].push_back({own, def ? PlainText(def->text) : QString()});
            }
        return out;
    }();
    return menus[pane];
}

CCommandSet::CCommandSet(CommandTargets targets, QObject* parent)
    : QObject(parent), m_targets(targets) {
    for (const CommandDef& def : Table()) {
        if (def.id == 0) continue;
        auto* action = new QAction(QString::fromUtf8(def.text), this);
        action->setObjectName(QStringLiteral("cmd%1").arg(def.id));
        action->setData(def.id);
        if (def.prompt) {
            action->setStatusTip(QString::fromUtf8(def.prompt));
            action->setWhatsThis(QString::fromUtf8(def.prompt));
        }
        if (def.tooltip) action->setToolTip(QString::fromUtf8(def.tooltip));
        if (def.keys) {
            // A command may have several keys: "Ctrl+Z;Alt+Backspace" gives two shortcuts.
            // Portable text reads the key names the same in every locale.
            QList<QKeySequence> keys;
            for (const QString& key : QString::fromUtf8(def.keys).split(QLatin1Char(';')))
                keys << QKeySequence(key, QKeySequence::PortableText);
            action->setShortcuts(keys);
            // Works only while a widget of the active window holds the action, which
            // AddShortcutsTo sees to.
            action->setShortcutContext(Qt::WindowShortcut);
        }
        const QIcon picture = CommandPicture(def.id);
        if (!picture.isNull()) action->setIcon(picture);
        action->setIconVisibleInMenu(false);
        // Qt flips the tick itself on a click; the update at the end of Run then sets it from what
        // is really shown.
        if (def.checked) action->setCheckable(true);
        const int id = def.id;
        connect(action, &QAction::triggered, this, [this, id] { Run(id); });
        m_actions.insert(def.id, action);
    }
    // Sets the first state once every action exists. The rules therefore run already during
    // construction and must cope with targets that are null, as those above do by testing doc and
    // frame first.
    UpdateCommands();
}

void CCommandSet::Run(int id) {
    const CommandDef* def = FindCommand(id);
    if (!def || !def->handler) return;
    // The same test the menus show: a disabled command does nothing, however it arrives.
    if (def->enabled && !def->enabled(m_targets, id)) return;
    def->handler(m_targets, id);
    UpdateCommands();
}

void CCommandSet::UpdateCommands() {
    for (const CommandDef& def : Table()) {
        if (def.id == 0) continue;
        QAction* action = m_actions.value(def.id);
        if (!action) continue;
        // A command without a handler, such as Undo, stays grey whatever its rule; one with a
        // handler and no rule is enabled.
        action->setEnabled(def.handler && (!def.enabled || def.enabled(m_targets, def.id)));
        // setChecked emits no triggered signal, so this does not lead back into Run.
        if (def.checked) action->setChecked(def.checked(m_targets, def.id));
    }
}

void CCommandSet::WatchMenu(QMenu* menu) {
    // Run updates only after a command; whatever has changed since then is caught as the menu
    // opens.
    connect(menu, &QMenu::aboutToShow, this, &CCommandSet::UpdateCommands);
}

void CCommandSet::BuildMenuBar(QMenuBar* bar) {
    for (const CommandDef& def : Table()) {
        if (!def.menu) continue;
        const QStringList parts = QString::fromUtf8(def.menu).split(QLatin1Char('/'));
        QMenu* menu = nullptr;
        QString place;
        // Finds or makes the menu for each longer stretch of the path: "&Edit", then "&Edit/File
        // &1". Keying by the whole stretch keeps that submenu apart from "&File/File &1", whose
        // last part reads the same.
        for (const QString& part : parts) {
            place = place.isEmpty() ? part : place + QLatin1Char('/') + part;
            QMenu* sub = m_menus.value(place);
            if (!sub) {
                sub = menu ? menu->addMenu(part) : bar->addMenu(part);
                sub->setObjectName(QStringLiteral("menu:") + place);
                WatchMenu(sub);
                m_menus.insert(place, sub);
            }
            menu = sub;
        }
        if (def.id == 0)
            menu->addSeparator();
        else
            menu->addAction(m_actions.value(def.id));
    }
}

void CCommandSet::BuildToolbar(QToolBar* toolbar, Pane pane) {
    for (int id : ToolbarCommands(pane)) {
        if (id == 0)
            toolbar->addSeparator();
        else
            toolbar->addAction(m_actions.value(id));
    }
}

QMenu* CCommandSet::BuildContextMenu(Pane pane, QWidget* parent) {
    // The entries below copy the enabled state once and do not follow it later, so it must be
    // right before they are made.
    UpdateCommands();
    auto* menu = new QMenu(parent);
    for (const ContextItem& item : ContextMenuItems(pane)) {
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        // Its own plain text, but the command's action: same handler, same rule.
        QAction* command = m_actions.value(item.id);
        QAction* entry = menu->addAction(item.text);
        entry->setEnabled(command->isEnabled());
        entry->setStatusTip(command->statusTip());
        // The command runs once the menu's own click or key handling has returned: one that
        // lets events through would otherwise delete the closed menu under that handler.
        connect(entry, &QAction::triggered, command, [command] {
            // The trigger goes through Run, which tests the rule again in case the state has
            // changed by then.
            QMetaObject::invokeMethod(command, &QAction::trigger, Qt::QueuedConnection);
        });
    }
    return menu;
}

void CCommandSet::AddShortcutsTo(QWidget* window) {
    // These keys need no menu or toolbar: the window itself holds the actions, so F1 works though
    // its command has no menu place.
    for (const CommandDef& def : Table())
        if (def.id != 0 && def.keys) window->addAction(m_actions.value(def.id));
}

}  // namespace glyph
