// Glyphary's main window: the two panes side by side in a splitter, one vertical toolbar
// at each pane's outer edge, the status bar with the command prompts and, during long
// operations, the progress bar and the stop button; dropped files; the layout kept between
// runs; and the help.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include "builder/common/pane.h"
#include "builder/document/commands.h"
#include "builder/panes/progress_run.h"
#include "builder/shell/help_window.h"

class QLabel;
class QProgressBar;
class QToolBar;

namespace glyph {

class CIclDoc;
class CIclView;
class CPaneSplitter;
class CMessagePane;
class CStopButton;
class SettingsStore;

class CMainFrame : public QMainWindow, public FrameCommands {
    Q_OBJECT
  public:
    static constexpr int kInitialWidth = 603;
    static constexpr int kInitialHeight = 430;

    // Builds the whole window: panes, menus, toolbars and status bar.
    // settings: where the layout is kept between runs.
    CMainFrame(CIclDoc* doc, AppCommands* app, SettingsStore& settings, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Gives both views their first update (headers titled from the document's names).
    void InitialUpdateFrame();

    virtual void SaveLayout();
    virtual void RestorePlacement();

    QMainWindow* Window() override { return this; }
    void OnAppExit() override { close(); }
    void OnViewToolbar() override;
    void OnViewStatusBar() override;
    bool ToolbarsShown() const override { return m_bToolbarsShown; }
    bool StatusBarShown() const override { return m_bStatusBarShown; }

    void OnHelpFinder() override;
    void OnHelpUsing() override;
    void OnContextHelp() override;
    void OnHelp() override;

    CIclView* View(Pane pane) const { return m_views[pane]; }
    CCommandSet& Commands() const { return *m_pCommands; }
    QToolBar* ToolBar(Pane pane) const { return m_toolBars[pane]; }
    QProgressBar* ProgressBar() const { return m_wndProgress; }
    CStopButton* StopButton() const { return m_wndStop; }
    // The run of the long operations of both panes.
    CProgressRun& Progress() { return m_progress; }
    CMessagePane* IdleLabel() const { return m_wndIdle; }
    CPaneSplitter* Splitter() const { return m_wndSplitter; }
    CHelpWindow* HelpWindow() const { return m_pHelp; }

    void setVisible(bool visible) override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMenu* createPopupMenu() override { return nullptr; }
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateBars();
    void CreatePanes();
    void FillRecentFileMenus();
    void ShowHelp(const QString& page);
    void ApplyBarVisibility();
    void GiveTitleBar(QToolBar* bar);

    CIclDoc* m_pDoc;
    SettingsStore& m_settings;
    CPaneSplitter* m_wndSplitter = nullptr;
    QProgressBar* m_wndProgress = nullptr;
    CStopButton* m_wndStop = nullptr;
    CMessagePane* m_wndIdle = nullptr;
    PaneArray<QToolBar*> m_toolBars{};
    PaneArray<CIclView*> m_views{};
    CCommandSet* m_pCommands = nullptr;
    CProgressRun m_progress;
    QPointer<CHelpWindow> m_pHelp;
    bool m_bStatusBarShown = true;
    bool m_bToolbarsShown = true;
    bool m_bFirstShowPending = true;
};

}  // namespace glyph
