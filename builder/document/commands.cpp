#include "commands.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "builder/document/icl_doc.h"
#include "builder/res/resources.h"
#include "builder/shell/glyph_app.h"
#include "builder/shell/main_frame.h"

namespace glyph {
namespace {

using T = CommandTargets;

// Rules.
bool Icons1(const T& t) { return t.doc && t.doc->PaneHasIcons(1); }
bool Icons2(const T& t) { return t.doc && t.doc->PaneHasIcons(2); }
bool Selection1(const T& t) { return t.doc && t.doc->PaneHasSelection(1); }
bool Selection2(const T& t) { return t.doc && t.doc->PaneHasSelection(2); }
bool ToolbarsShown(const T& t) { return t.frame && t.frame->ToolbarsShown(); }
bool StatusBarShown(const T& t) { return t.frame && t.frame->StatusBarShown(); }

constexpr const char* kFile1 = "&File/File &1";
constexpr const char* kFile2 = "&File/File &2";
constexpr const char* kFile = "&File";
constexpr const char* kEdit = "&Edit";
constexpr const char* kEdit1 = "&Edit/File &1";
constexpr const char* kEdit2 = "&Edit/File &2";
constexpr const char* kView = "&View";
constexpr const char* kHelp = "&Help";

#define DOC(fn) [](T& t, int) { t.doc->fn(); }
#define FRAME(fn) [](T& t, int) { t.frame->fn(); }
#define PRINTING(call)                     \
    [](T& t, int) {                        \
        if (t.app) t.app->Printing().call; \
    }

// Commands whose handler is null come with later work on transfers, export, file
// information, recent files, options and printing; until then they show disabled.
const CommandDef kCommands[] = {
    // id, menu place, text, keys, prompt, tooltip, handler, enabled, checked
    {ID_FILE_NEW1, kFile1, "&New\tCtrl+N", "Ctrl+N", "Create a new file", "New", DOC(OnNew1),
     nullptr, nullptr},
    {ID_FILE_OPEN1, kFile1, "&Open...\tCtrl+O", "Ctrl+O", "Open an existing file", "Open",
     DOC(OnOpen1), nullptr, nullptr},
    {ID_FILE_OPENALL1, kFile1, "Open A&ll...", nullptr, "Open all icons in a specified directory",
     "Open All", DOC(OnOpenAll1), nullptr, nullptr},
    {ID_FILE_ADDFILE1, kFile1, "A&dd File...", nullptr, "Add icons in file to current file",
     "Add File", DOC(OnAddFile1), Icons1, nullptr},
    {0, kFile1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {ID_FILE_SAVE1, kFile1, "&Save\tCtrl+S", "Ctrl+S", "Save the file", "Save", DOC(OnSave1),
     Icons1, nullptr},
    {ID_FILE_SAVEAS1, kFile1, "Save &As...", nullptr, "Save the file with a new name", "Save As",
     DOC(OnSaveAs1), Icons1, nullptr},
    {ID_FILE_EXPORT1, kFile1, "&Export Icon...", nullptr,
     "Export selected icons to ico or bitmap file", "Export Icon", DOC(OnExportIcon1), Selection1,
     nullptr},
    {0, kFile1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {ID_FILE_PRINT1, kFile1, "&Print...\tCtrl+P", "Ctrl+P", "Print the file", "Print",
     PRINTING(PrintPane(t.doc->View(1), t.frame)), Icons1, nullptr},
    {ID_FILE_PRINTPREVIEW1, kFile1, "Print Pre&view", nullptr, "Display full pages",
     "Print Preview", PRINTING(PreviewPane(t.doc->View(1), t.frame)), Icons1, nullptr},

    {ID_FILE_NEW2, kFile2, "&New\tCtrl+Alt+N", "Ctrl+Alt+N", "Create a new file", "New",
     DOC(OnNew2), nullptr, nullptr},
    {ID_FILE_OPEN2, kFile2, "&Open...\tCtrl+Alt+O", "Ctrl+Alt+O", "Open an existing file", "Open",
     DOC(OnOpen2), nullptr, nullptr},
    {ID_FILE_OPENALL2, kFile2, "Open A&ll...", nullptr, "Open all icons in a specified directory",
     "Open all", DOC(OnOpenAll2), nullptr, nullptr},
    {ID_FILE_ADDFILE2, kFile2, "A&dd File...", nullptr, "Add icons in file to current file",
     "Add File", DOC(OnAddFile2), Icons2, nullptr},
    {0, kFile2, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {ID_FILE_SAVE2, kFile2, "&Save\tCtrl+Alt+S", "Ctrl+Alt+S", "Save the file", "Save",
     DOC(OnSave2), Icons2, nullptr},
    {ID_FILE_SAVEAS2, kFile2, "Save &As...", nullptr, "Save the file with a new name", "Save As",
     DOC(OnSaveAs2), Icons2, nullptr},
    {ID_FILE_EXPORT2, kFile2, "&Export Icon...", nullptr,
     "Export selected icons to ico or bitmap file", "Export Icon", DOC(OnExportIcon2), Selection2,
     nullptr},
    {0, kFile2, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {ID_FILE_PRINT2, kFile2, "&Print...\tCtrl+Alt+P", "Ctrl+Alt+P", "Print the file", "Print",
     PRINTING(PrintPane(t.doc->View(2), t.frame)), Icons2, nullptr},
    {ID_FILE_PRINTPREVIEW2, kFile2, "Print Pre&view", nullptr, "Display full pages",
     "Print Preview", PRINTING(PreviewPane(t.doc->View(2), t.frame)), Icons2, nullptr},

    {0, kFile, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {ID_FILE_OPTIONS, kFile, "&Options...", nullptr, "Set program options", "Options",
     DOC(OnOptions), nullptr, nullptr},
    {ID_FILE_PRINT_SETUP, kFile, "&Print Setup...", nullptr, nullptr, nullptr,
     PRINTING(PrintSetup(t.frame)), nullptr, nullptr},
    {0, kFile, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {ID_APP_EXIT, kFile, "E&xit", nullptr, "Quit the application; prompts to save documents",
     "Exit", FRAME(close), nullptr, nullptr},

    // A text ending in a tab shows no key in the menu, though the keys still work.
    {ID_EDIT_UNDO, kEdit, "&Undo\t", "Ctrl+Z;Alt+Backspace", "Undo the last action", "Undo",
     nullptr, nullptr, nullptr},
    {0, kEdit, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {ID_EDIT_COPYTO2, kEdit1, "&Copy to 2\tCtrl+C", "Ctrl+C", "Copy selected icons to file 2",
     "Copy", DOC(OnCopyTo2), Selection1, nullptr},
    {ID_EDIT_COPYALLTO2, kEdit1, "Copy &All to 2", nullptr, "Copy all icons in to file 2",
     "Copy all", DOC(OnCopyAllTo2), Icons1, nullptr},
    {ID_EDIT_MOVETO2, kEdit1, "&Move to 2\tCtrl+V", "Ctrl+V", "Move selected icons to file 2",
     "Move", DOC(OnMoveTo2), Selection1, nullptr},
    {ID_EDIT_DELETE1, kEdit1, "&Delete\tCtrl+Del", "Ctrl+Del", "Delete selected icons in file",
     "Delete", DOC(OnDelete1), Selection1, nullptr},
    {0, kEdit1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {ID_EDIT_ELIMINATE1, kEdit1, "&Eliminate Duplicates", nullptr,
     "Eliminate duplicate icons in file", "Eliminate Duplicates", DOC(OnEliminateDuplicates1),
     Icons1, nullptr},
    {ID_EDIT_COPYTO1, kEdit2, "&Copy to 1\tCtrl+Alt+C", "Ctrl+Alt+C",
     "Copy selected icons to file 1", "Copy", DOC(OnCopyTo1), Selection2, nullptr},
    {ID_EDIT_COPYALLTO1, kEdit2, "Copy &All to 1", nullptr, "Copy all icons to file 1", "Copy all",
     DOC(OnCopyAllTo1), Icons2, nullptr},
    {ID_EDIT_MOVETO1, kEdit2, "&Move to 1\tCtrl+Alt+V", "Ctrl+Alt+V",
     "Move selected icons to file 1", "Move", DOC(OnMoveTo1), Selection2, nullptr},
    {ID_EDIT_DELETE2, kEdit2, "&Delete\tDel+Alt", "Alt+Del", "Delete selected icons in file",
     "Delete", DOC(OnDelete2), Selection2, nullptr},
    {0, kEdit2, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {ID_EDIT_ELIMINATE2, kEdit2, "&Eliminate Duplicates", nullptr,
     "Eliminate duplicate icons in file", "Eliminate Duplicates", DOC(OnEliminateDuplicates2),
     Icons2, nullptr},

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

    // Only on the panes' context menus.
    {ID_VIEW_FILEINFO1, nullptr, "View File Info", nullptr,
     "Display the name of the file the selected icon is from", nullptr, DOC(OnViewFileInfo1),
     Selection1, nullptr},
    {ID_VIEW_FILEINFO2, nullptr, "View File Info", nullptr,
     "Display the name of the file the selected icon is from", nullptr, DOC(OnViewFileInfo2),
     Selection2, nullptr},

};

#undef DOC
#undef FRAME
#undef PRINTING

// The fixed rows, then the eight recent-file entries, made here rather than written out: one
// handler, which tells the entry by its id. The document places them in the File submenus.
std::vector<CommandDef> MakeCommandTable() {
    std::vector<CommandDef> table(std::begin(kCommands), std::end(kCommands));
    for (int first : {ID_FILE_MRU1_FIRST, ID_FILE_MRU2_FIRST})
        for (int k = 0; k < kRecentFilesPerPane; ++k)
            table.push_back({first + k, nullptr, "", nullptr, "Open this file", nullptr,
                             [](T& t, int id) { t.doc->OnOpenRecentFile(id); }, nullptr, nullptr});
    return table;
}

const std::vector<CommandDef>& Table() {
    static const std::vector<CommandDef> table = MakeCommandTable();
    return table;
}

constexpr int kToolbar1[] = {
    ID_FILE_NEW1,       ID_FILE_OPEN1,   ID_FILE_SAVE1,   0, ID_EDIT_COPYTO2,
    ID_EDIT_COPYALLTO2, ID_EDIT_MOVETO2, ID_EDIT_DELETE1, 0, ID_FILE_PRINT1};
constexpr int kToolbar2[] = {
    ID_FILE_NEW2,       ID_FILE_OPEN2,   ID_FILE_SAVE2,   0, ID_EDIT_COPYTO1,
    ID_EDIT_COPYALLTO1, ID_EDIT_MOVETO1, ID_EDIT_DELETE2, 0, ID_FILE_PRINT2};

constexpr ContextItem kContext1[] = {
    {ID_EDIT_COPYTO2, "Copy to 2"},
    {ID_EDIT_COPYALLTO2, "Copy All to 2"},
    {ID_EDIT_MOVETO2, "Move to 2"},
    {ID_EDIT_DELETE1, "Delete"},
    {0, nullptr},
    {ID_FILE_EXPORT1, "Export Icon..."},
    {ID_VIEW_FILEINFO1, "View File Info"},
};
constexpr ContextItem kContext2[] = {
    {ID_EDIT_COPYTO1, "Copy to 1"},
    {ID_EDIT_COPYALLTO1, "Copy All to 1"},
    {ID_EDIT_MOVETO1, "Move to 1"},
    {ID_EDIT_DELETE2, "Delete"},
    {0, nullptr},
    {ID_FILE_EXPORT2, "Export Icon..."},
    {ID_VIEW_FILEINFO2, "View File Info"},
};

}  // namespace

std::span<const CommandDef> CommandTable() { return Table(); }

const CommandDef* FindCommand(int id) {
    if (id == 0) return nullptr;
    for (const auto& def : Table())
        if (def.id == id) return &def;
    return nullptr;
}

std::span<const int> ToolbarCommands(int pane) {
    return pane == 1 ? std::span<const int>(kToolbar1) : std::span<const int>(kToolbar2);
}

std::span<const ContextItem> ContextMenuItems(int pane) {
    return pane == 1 ? std::span<const ContextItem>(kContext1)
                     : std::span<const ContextItem>(kContext2);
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
            QList<QKeySequence> keys;
            for (const QString& key : QString::fromUtf8(def.keys).split(QLatin1Char(';')))
                keys << QKeySequence(key, QKeySequence::PortableText);
            action->setShortcuts(keys);
            action->setShortcutContext(Qt::WindowShortcut);
        }
        const QIcon picture = CommandPicture(def.id);
        if (!picture.isNull()) action->setIcon(picture);
        action->setIconVisibleInMenu(false);
        if (def.checked) action->setCheckable(true);
        const int id = def.id;
        connect(action, &QAction::triggered, this, [this, id] { Run(id); });
        m_actions.insert(def.id, action);
    }
    UpdateCommands();
}

void CCommandSet::Run(int id) {
    const CommandDef* def = FindCommand(id);
    if (!def || !def->handler) return;
    // The same test the menus show: a disabled command does nothing, however it arrives.
    if (def->enabled && !def->enabled(m_targets)) return;
    def->handler(m_targets, id);
    UpdateCommands();
}

void CCommandSet::UpdateCommands() {
    for (const CommandDef& def : Table()) {
        if (def.id == 0) continue;
        QAction* action = m_actions.value(def.id);
        if (!action) continue;
        action->setEnabled(def.handler && (!def.enabled || def.enabled(m_targets)));
        if (def.checked) action->setChecked(def.checked(m_targets));
    }
}

void CCommandSet::WatchMenu(QMenu* menu) {
    connect(menu, &QMenu::aboutToShow, this, &CCommandSet::UpdateCommands);
}

void CCommandSet::BuildMenuBar(QMenuBar* bar) {
    for (const CommandDef& def : Table()) {
        if (!def.menu) continue;
        const QStringList parts = QString::fromUtf8(def.menu).split(QLatin1Char('/'));
        QMenu* menu = nullptr;
        QString place;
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

void CCommandSet::BuildToolbar(QToolBar* toolbar, int pane) {
    for (int id : ToolbarCommands(pane)) {
        if (id == 0)
            toolbar->addSeparator();
        else
            toolbar->addAction(m_actions.value(id));
    }
}

QMenu* CCommandSet::BuildContextMenu(int pane, QWidget* parent) {
    UpdateCommands();
    auto* menu = new QMenu(parent);
    for (const ContextItem& item : ContextMenuItems(pane)) {
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        // Its own plain text, but the command's action: same handler, same rule.
        QAction* command = m_actions.value(item.id);
        QAction* entry = menu->addAction(QString::fromUtf8(item.text));
        entry->setEnabled(command->isEnabled());
        entry->setStatusTip(command->statusTip());
        // The command runs once the menu's own click or key handling has returned: one that
        // lets events through would otherwise delete the closed menu under that handler.
        connect(entry, &QAction::triggered, command, [command] {
            QMetaObject::invokeMethod(command, &QAction::trigger, Qt::QueuedConnection);
        });
    }
    return menu;
}

void CCommandSet::AddShortcutsTo(QWidget* window) {
    for (const CommandDef& def : Table())
        if (def.id != 0 && def.keys) window->addAction(m_actions.value(def.id));
}

}  // namespace glyph
