// The one table of Glyphary's commands: for every command id its menu place and text, its
// keys, its toolbar picture, its status-bar prompt and tool tip, its handler and its
// enabling rule. The menu bar, the keys, both toolbars and the pane's context menu are all
// built from it, so a command has one handler and one rule wherever it is offered.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <span>
#include <vector>

#include "builder/common/pane.h"

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace glyph {

class CIclDoc;
class CPanePrinter;

enum CommandId : int {
    ID_FILE_NEW1 = 32777,
    ID_FILE_OPEN1 = 32778,
    ID_FILE_OPENALL1 = 32779,
    ID_FILE_SAVE1 = 32780,
    ID_FILE_SAVEAS1 = 32781,
    ID_FILE_PRINT1 = 32782,
    ID_FILE_PRINTPREVIEW1 = 32783,
    ID_FILE_NEW2 = 32784,
    ID_FILE_OPEN2 = 32785,
    ID_FILE_OPENALL2 = 32786,
    ID_FILE_SAVE2 = 32787,
    ID_FILE_SAVEAS2 = 32788,
    ID_FILE_PRINT2 = 32789,
    ID_FILE_PRINTPREVIEW2 = 32790,
    ID_EDIT_COPYTO1 = 32794,
    ID_EDIT_DELETE1 = 32797,
    ID_EDIT_DELETE2 = 32801,
    ID_EDIT_COPYTO2 = 32804,
    ID_EDIT_MOVETO2 = 32805,
    ID_EDIT_MOVETO1 = 32806,
    ID_FILE_EXPORT1 = 32807,
    ID_FILE_EXPORT2 = 32808,
    ID_EDIT_COPYALLTO2 = 32810,
    ID_EDIT_COPYALLTO1 = 32811,
    ID_EDIT_ELIMINATE1 = 32812,
    ID_EDIT_ELIMINATE2 = 32813,
    ID_FILE_OPTIONS = 32819,
    ID_FILE_ADDFILE2 = 32824,
    ID_FILE_ADDFILE1 = 32825,
    ID_VIEW_FILEINFO1 = 32827,
    ID_VIEW_FILEINFO2 = 32829,
    ID_FILE_MRU1_FIRST = 32830,  // to 32833
    ID_FILE_MRU2_FIRST = 32834,  // to 32837
    ID_FILE_PRINT_SETUP = 57606,
    ID_EDIT_UNDO = 57643,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_HELP_FINDER = 57667,
    ID_HELP_USING = 57668,
    ID_CONTEXT_HELP = 57669,
    ID_HELP = 57670,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
};

constexpr int kRecentFilesPerPane = 4;

// What the commands ask of the main window.
class FrameCommands {
  public:
    virtual ~FrameCommands() = default;
    // The window that owns the dialogs of the commands.
    virtual QMainWindow* Window() = 0;
    virtual void OnAppExit() = 0;
    virtual void OnViewToolbar() = 0;
    virtual void OnViewStatusBar() = 0;
    virtual bool ToolbarsShown() const = 0;
    virtual bool StatusBarShown() const = 0;
    virtual void OnHelpFinder() = 0;
    virtual void OnHelpUsing() = 0;
    virtual void OnContextHelp() = 0;
    virtual void OnHelp() = 0;
};

// What the commands ask of the application.
class AppCommands {
  public:
    virtual ~AppCommands() = default;
    virtual void OnAppAbout() = 0;
    // The current printer of the session and the printing commands.
    virtual CPanePrinter& Printing() = 0;
};

// Whom the handlers and rules act on.
struct CommandTargets {
    CIclDoc* doc = nullptr;
    FrameCommands* frame = nullptr;
    AppCommands* app = nullptr;
};

// The id lets one handler or rule serve a run of commands: a pane's own (PaneOfCommand) or
// the recent-file entries.
using CommandHandler = void (*)(CommandTargets&, int id);
using CommandRule = bool (*)(const CommandTargets&, int id);

struct CommandDef {
    int id;  // 0: a separator in the menu place
    // Menu place, submenus separated by '/' ("&File/File &1"); null: in no menu of the bar.
    const char* menu;
    // Menu text: '&' marks the access key, a tab starts the shortcut label.
    const char* text;
    const char* keys;        // keys in portable form, ';' between several; null: none
    const char* prompt;      // status-bar prompt; null: none
    const char* tooltip;     // null: none
    CommandHandler handler;  // null: the command does nothing and shows disabled
    CommandRule enabled;     // null: always enabled
    CommandRule checked;     // null: no check mark
};

// Every command, separators in menu order.
std::span<const CommandDef> CommandTable();
const CommandDef* FindCommand(int id);
// The pane a command acts on; Pane::One for a command of no pane.
Pane PaneOfCommand(int id);
// The command of entry k (1 to 4) of a pane's recent-file list.
constexpr int RecentFileCommand(Pane pane, int k) {
    return (pane == Pane::One ? ID_FILE_MRU1_FIRST : ID_FILE_MRU2_FIRST) + k - 1;
}
// The menu place of a pane's File submenu, where its recent files show.
QString PaneFileMenu(Pane pane);
// Toolbar buttons in order; 0 is a separator.
std::span<const int> ToolbarCommands(Pane pane);
// A pane's context menu: command ids (0 a separator) and their plain texts.
struct ContextItem {
    int id;
    QString text;
};
std::span<const ContextItem> ContextMenuItems(Pane pane);

// The actions of every command, with the menus and toolbars made from them.
class CCommandSet : public QObject {
    Q_OBJECT
  public:
    CCommandSet(CommandTargets targets, QObject* parent = nullptr);

    QAction* Action(int id) const { return m_actions.value(id); }
    const CommandTargets& Targets() const { return m_targets; }

    void BuildMenuBar(QMenuBar* bar);
    void BuildToolbar(QToolBar* toolbar, Pane pane);
    // A new popup menu for the pane (the caller owns it).
    QMenu* BuildContextMenu(Pane pane, QWidget* parent);
    // The submenu of a menu place, once the menu bar is built.
    QMenu* Menu(const QString& place) const { return m_menus.value(place); }
    // Makes the keys work anywhere in the window.
    void AddShortcutsTo(QWidget* window);

    // Re-evaluates every enabling rule and check mark.
    void UpdateCommands();

  private:
    void Run(int id);
    void WatchMenu(QMenu* menu);

    CommandTargets m_targets;
    QHash<int, QAction*> m_actions;
    QHash<QString, QMenu*> m_menus;
};

}  // namespace glyph
