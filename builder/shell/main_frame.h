// Glyphary's main window: the two panes side by side in a splitter, one vertical toolbar
// at each pane's outer edge, the status bar with the command prompts and, during long
// operations, the progress bar and the stop button; dropped files; the layout kept between
// runs; and the help.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include "builder/shell/help_window.h"

class QLabel;
class QProgressBar;
class QToolBar;

namespace glyph {

class CCommandSet;
class CGlyphApp;
class CIclDoc;
class CIclView;
class CPaneSplitter;
class CMessagePane;
class CStopButton;

class CMainFrame : public QMainWindow {
    Q_OBJECT
  public:
    static constexpr int kInitialWidth = 603;
    static constexpr int kInitialHeight = 430;

    // Builds the whole window: panes, menus, toolbars and status bar.
    CMainFrame(CIclDoc* doc, CGlyphApp* app, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Gives both views their first update (headers titled from the document's names).
    void InitialUpdateFrame();

    virtual void SaveLayout();
    virtual void RestorePlacement();

    void OnViewToolbar();
    void OnViewStatusBar();
    bool ToolbarsShown() const { return m_bToolbarsShown; }
    bool StatusBarShown() const { return m_bStatusBarShown; }

    void OnHelpFinder();
    void OnHelpUsing();
    void OnContextHelp();
    void OnHelp();

    CIclView* View(int pane) const { return pane == 1 ? m_pView1 : m_pView2; }
    CCommandSet& Commands() const { return *m_pCommands; }
    QToolBar* ToolBar(int pane) const { return pane == 1 ? m_wndToolBar1 : m_wndToolBar2; }
    QProgressBar* ProgressBar() const { return m_wndProgress; }
    CStopButton* StopButton() const { return m_wndStop; }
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
    CPaneSplitter* m_wndSplitter = nullptr;
    QProgressBar* m_wndProgress = nullptr;
    CStopButton* m_wndStop = nullptr;
    CMessagePane* m_wndIdle = nullptr;
    QToolBar* m_wndToolBar1 = nullptr;
    QToolBar* m_wndToolBar2 = nullptr;
    CIclView* m_pView1 = nullptr;
    CIclView* m_pView2 = nullptr;
    CCommandSet* m_pCommands = nullptr;
    QPointer<CHelpWindow> m_pHelp;
    bool m_bStatusBarShown = true;
    bool m_bToolbarsShown = true;
    bool m_bFirstShowPending = true;
};

}  // namespace glyph
