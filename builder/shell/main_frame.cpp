#include "main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWhatsThis>
#include <algorithm>

#include "builder/common/settings_store.h"
#include "builder/document/commands.h"
#include "builder/document/icl_doc.h"
#include "builder/panes/icl_view.h"
#include "builder/panes/icon_list_ctrl.h"
#include "builder/panes/message_pane.h"
#include "builder/panes/stop_button.h"
#include "builder/res/resources.h"
#include "builder/res/strings.h"
#include "builder/shell/help_window.h"
#include "builder/shell/pane_splitter.h"
#include "builder/shell/window_placement.h"

namespace glyph {
namespace {

// The status bar's children, in its own coordinates (left, top, right, bottom).
const QRect kProgressRect(QPoint(3, 2), QPoint(214 - 1, 17 - 1));
// The stop button is the one control left to the user during a long operation: big enough
// to hit at once.
const QRect kStopRect(QPoint(220, 1), QSize(28, 22));

QString FirstLocalFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return {};
}

}  // namespace

CMainFrame::CMainFrame(CIclDoc* doc, AppCommands* app, SettingsStore& settings, QWidget* parent)
    : QMainWindow(parent), m_pDoc(doc), m_settings(settings) {
    m_bToolbarsShown = m_settings.ReadInt(Setting::Toolbars) != 0;
    m_bStatusBarShown = m_settings.ReadInt(Setting::StatusBar) != 0;

    setObjectName(QStringLiteral("mainFrame"));
    resize(kInitialWidth, kInitialHeight);
    setWindowTitle(LoadString(kIdsAppTitle));  // the icon: every window's, set at start-up

    m_pCommands = new CCommandSet({doc, this, app}, this);
    // The menus belong in the frame, under its title. Asked before the menu bar exists, this
    // also spares start-up the desktop's global-menu service, which Qt would reach over the
    // session bus before the window shows.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    m_pCommands->BuildMenuBar(menuBar());
    m_pCommands->AddShortcutsTo(this);
    CreatePanes();
    CreateBars();
    connect(m_pDoc, &CIclDoc::panesChanged, m_pCommands, &CCommandSet::UpdateCommands);
    m_pCommands->UpdateCommands();
}

CMainFrame::~CMainFrame() {
    // The panes go with the window's children, after the run they point to.
    for (CIclView* view : m_views.items)
        if (view) view->SetProgressRun(nullptr);
    if (m_pHelp) delete m_pHelp;
}

void CMainFrame::CreateBars() {
    // File 2's toolbar first, then File 1's, each docking only at its own edge.
    for (Pane pane : {Pane::Two, Pane::One}) {
        auto* bar = new QToolBar(QString::number(PaneNumber(pane)), this);
        m_toolBars[pane] = bar;
        const bool left = pane == Pane::One;
        bar->setObjectName(left ? QStringLiteral("toolBar128") : QStringLiteral("toolBar131"));
        bar->setIconSize(QSize(28, 27));
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        bar->setMovable(true);
        bar->setFloatable(true);
        bar->setAllowedAreas(left ? Qt::LeftToolBarArea : Qt::RightToolBarArea);
        bar->setOrientation(Qt::Vertical);
        bar->setWhatsThis(left ? tr("The commands of File 1, the left pane.")
                               : tr("The commands of File 2, the right pane."));
        m_pCommands->BuildToolbar(bar, pane);
        addToolBar(left ? Qt::LeftToolBarArea : Qt::RightToolBarArea, bar);
        bar->installEventFilter(this);
    }

    QStatusBar* status = statusBar();
    status->setObjectName(QStringLiteral("statusBar"));
    status->setMinimumHeight(kStopRect.bottom() + 3);
    status->setWhatsThis(
        tr("Shows what the command under the pointer does, and the progress "
           "of long operations with the button that stops them."));
    m_wndIdle = new CMessagePane(status);
    m_wndIdle->setObjectName(QStringLiteral("idleText"));
    status->addWidget(m_wndIdle, 1);

    m_wndProgress = new QProgressBar(status);
    m_wndProgress->setObjectName(QStringLiteral("progressBar"));
    m_wndProgress->setTextVisible(false);
    m_wndProgress->setRange(0, 100);
    m_wndProgress->setValue(0);
    m_wndProgress->setGeometry(kProgressRect);
    m_wndProgress->hide();
    m_wndProgress->installEventFilter(this);

    m_wndStop = new CStopButton(status);
    m_wndStop->setGeometry(kStopRect);
    m_wndStop->hide();

    m_progress.Attach(m_wndProgress, m_wndStop, m_wndIdle);
    for (CIclView* view : m_views.items) view->SetProgressRun(&m_progress);

    ApplyBarVisibility();
}

void CMainFrame::CreatePanes() {
    m_wndSplitter = new CPaneSplitter(m_settings.ReadInt(Setting::Pane1Width),
                                      m_settings.ReadInt(Setting::Pane2Width), this);
    m_wndSplitter->setObjectName(QStringLiteral("splitter"));
    for (Pane pane : kPanes) {
        auto* view = new CIclView(m_pDoc, pane, m_wndSplitter);
        view->setObjectName(QStringLiteral("view%1").arg(PaneNumber(pane)));
        m_pDoc->AddView(view);
        m_views[pane] = view;
        view->resize(250, 200);
        m_wndSplitter->addWidget(view);
        connect(view, &CIclView::contentsChanged, m_pCommands, &CCommandSet::UpdateCommands);
        connect(view, &CIclView::contextMenuWanted, this, [this, view](const QPoint& at) {
            // The frame owns the pane's menu, whose items follow the menu bar's rules.
            QMenu* menu = m_pCommands->BuildContextMenu(view->GetPane(), this);
            menu->setObjectName(QStringLiteral("contextMenu"));
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(at);
        });
    }
    setCentralWidget(m_wndSplitter);
}

void CMainFrame::GiveTitleBar(QToolBar* bar) {
    // Qt floats a toolbar as a frameless window, which would hide its caption ("1" or "2").
    // Once the drag that pulled it out is over, it gets a title bar of its own; docking it
    // again by its handle works as before.
    if (!bar || !bar->isFloating() || QGuiApplication::mouseButtons() != Qt::NoButton) return;
    const Qt::WindowFlags flags = bar->windowFlags();
    if (!(flags & (Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint))) return;
    const QRect frame = bar->geometry();
    bar->setWindowFlags((flags & ~(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint)) |
                        Qt::Tool | Qt::WindowTitleHint);
    bar->setGeometry(frame);
    bar->show();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == ToolBar(Pane::One) || watched == ToolBar(Pane::Two)) &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::Show)) {
        QPointer<QToolBar> bar = static_cast<QToolBar*>(watched);
        QTimer::singleShot(0, this, [this, bar] { GiveTitleBar(bar); });
    }
    if (watched == m_wndProgress &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        // The progress text starts clear of the bar and the stop button.
        m_wndIdle->SetProgressIndent(std::max(0, kStopRect.right() + 8 - m_wndIdle->x()));
        m_wndIdle->SetCovered(event->type() == QEvent::Show);
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::InitialUpdateFrame() {
    for (CIclView* view : m_views.items) view->OnInitialUpdate();
    m_pCommands->UpdateCommands();
}

void CMainFrame::ApplyBarVisibility() {
    for (QToolBar* bar : m_toolBars.items) bar->setVisible(m_bToolbarsShown);
    statusBar()->setVisible(m_bStatusBarShown);
}

void CMainFrame::OnViewToolbar() {
    m_bToolbarsShown = !m_bToolbarsShown;
    for (QToolBar* bar : m_toolBars.items) bar->setVisible(m_bToolbarsShown);
}

void CMainFrame::OnViewStatusBar() {
    m_bStatusBarShown = !m_bStatusBarShown;
    statusBar()->setVisible(m_bStatusBarShown);
}

void CMainFrame::setVisible(bool visible) {
    if (visible && m_bFirstShowPending) {
        m_bFirstShowPending = false;
        RestorePlacement();
        FillRecentFileMenus();
    }
    QMainWindow::setVisible(visible);
}

void CMainFrame::FillRecentFileMenus() {
    PaneArray<QMenu*> menus;
    for (Pane pane : kPanes) menus[pane] = m_pCommands->Menu(PaneFileMenu(pane));
    m_pDoc->RecentFiles().AttachMenus(menus, [this](Pane pane, int k) {
        return m_pCommands->Action(RecentFileCommand(pane, k));
    });
}

namespace {

// The window placement, in the order it is read and written.
constexpr Setting kPlacement[] = {Setting::PlacementFlags, Setting::ShowCmd,
                                  Setting::NormalLeft,     Setting::NormalTop,
                                  Setting::NormalRight,    Setting::NormalBottom};

}  // namespace

void CMainFrame::RestorePlacement() {
    int v[6];
    for (int i = 0; i < 6; ++i) {
        v[i] = m_settings.ReadInt(kPlacement[i]);
        if (v[i] == -1) return;
    }
    const QRect normal(QPoint(v[2], v[3]), QPoint(v[4] - 1, v[5] - 1));
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !PlacementOnScreen(normal, screen->virtualGeometry())) return;
    WindowPlacement placement;
    placement.flags = v[0];
    placement.showCmd = v[1];
    placement.normal = normal;
    SetWindowPlacement(*this, placement);
}

void CMainFrame::SaveLayout() {
    m_settings.Write(Setting::Pane1Width, View(Pane::One)->width());
    m_settings.Write(Setting::Pane2Width, View(Pane::Two)->width());
    m_settings.Write(Setting::Toolbars, m_bToolbarsShown ? 1 : 0);
    m_settings.Write(Setting::StatusBar, m_bStatusBarShown ? 1 : 0);
    const WindowPlacement p = GetWindowPlacement(*this);
    const QRect& r = p.normal;
    const int values[] = {p.flags, p.showCmd, r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    for (int i = 0; i < 6; ++i)
        if (!m_settings.Write(kPlacement[i], values[i])) break;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!m_pDoc->SaveModified()) {
        event->ignore();
        return;
    }
    SaveLayout();
    if (m_pHelp) m_pHelp->close();
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (!FirstLocalFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CMainFrame::dragMoveEvent(QDragMoveEvent* event) {
    if (!FirstLocalFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QString path = FirstLocalFile(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    // The pane whose list or header is under the drop point; anything else is no target.
    QPointer<CIclView> target;
    for (QWidget* w = childAt(event->position().toPoint()); w && w != this; w = w->parentWidget()) {
        if (auto* view = qobject_cast<CIclView*>(w)) {
            target = view;
            break;
        }
    }
    if (!target) return;
    // Loading inside the drop would keep the file manager waiting for the drop to finish.
    QTimer::singleShot(0, this, [this, path, target] {
        if (target) m_pDoc->OnDropFile(path, target);
    });
}

void CMainFrame::ShowHelp(const QString& page) {
    if (!m_pHelp) m_pHelp = new CHelpWindow(nullptr);
    m_pHelp->ShowPage(page);
}

void CMainFrame::OnHelpFinder() { ShowHelp(QStringLiteral("glyphary.html#contents")); }

void CMainFrame::OnHelpUsing() { ShowHelp(QStringLiteral("using_help.html")); }

void CMainFrame::OnContextHelp() { QWhatsThis::enterWhatsThisMode(); }

void CMainFrame::OnHelp() {
    // Help on what the user is at: a pane's list leads to the page about filling panes.
    QWidget* focus = QApplication::focusWidget();
    const bool inPane = focus && CIclView::PaneOf(focus);
    ShowHelp(inPane ? QStringLiteral("glyphary.html#filling") : QStringLiteral("glyphary.html"));
}

}  // namespace glyph
