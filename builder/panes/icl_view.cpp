#include "icl_view.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>
#include <limits>

#include "builder/common/path_text.h"
#include "builder/panes/icon_list_ctrl.h"
#include "builder/panes/message_pane.h"
#include "builder/panes/pane_header.h"
#include "builder/panes/pane_operations.h"
#include "builder/res/strings.h"
#include "core/library_writer.h"
#include "core/loader.h"
#include "core/path_kind.h"
#include "core/pe_library_writer.h"

namespace glyph {

namespace {

const QString kUntitled = QStringLiteral("Untitled");

}  // namespace

CIclView::CIclView(PaneHost* host, Pane pane, QWidget* parent)
    : QWidget(parent),
      m_pDocument(host),
      m_pane(pane),
      m_model(
          new CIconListModel([this] { return !m_pDocument || m_pDocument->ShowNumbers(); }, this)),
      m_records(m_model->Records()),
      m_list(new CIconListCtrl(this)),
      m_header(new CPaneHeader(this)) {
    // The pane's own background shows while its list is hidden during a load.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    m_list->SetItems(m_model);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &CIclView::contentsChanged);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &CIclView::contentsChanged);
    connect(m_model, &QAbstractItemModel::modelReset, this, &CIclView::contentsChanged);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &CIclView::contentsChanged);
    connect(m_list, &CIconListCtrl::selectionChangedSignal, this, &CIclView::contentsChanged);
    // The selection walk's sorted positions are taken afresh after any change.
    connect(this, &CIclView::contentsChanged, this, [this] { m_bSelWalkValid = false; });
    // After the mouse event is done with: the transfers change the list under it.
    connect(m_list, &CIconListCtrl::iconsDropped, this, &CIclView::OnIconsDropped,
            Qt::QueuedConnection);
    connect(m_list, &CIconListCtrl::itemDoubleClicked, this, &CIclView::OnItemDoubleClicked,
            Qt::QueuedConnection);
    connect(m_list, &CIconListCtrl::contextMenuWanted, this, &CIclView::contextMenuWanted);
    m_list->setWhatsThis(
        tr("The icons of this file, numbered in the order they are saved. Click an icon to "
           "select it; Ctrl+click and Shift+click select several."));
    m_header->setWhatsThis(
        tr("The name of the file this pane shows: \"Untitled\" until the "
           "pane is opened from or saved to a file."));
}

CIclView::~CIclView() {
    // The list reads the records through the model: detach it before the records go.
    m_list->setModel(nullptr);
    delete m_model;
    if (CStopButton* stop = Progress().Stop(); stop && stop->ViewToNotify() == this)
        stop->SetViewToNotify(nullptr);
}

QString CIclView::HeaderText(Pane pane, const QString& name) {
    return FormatString(pane == Pane::One ? kIdsPane1Title : kIdsPane2Title,
                        QDir::toNativeSeparators(name));
}

void CIclView::OnInitialUpdate() {
    if (!m_bFirstUpdate) return;
    const QString number = QString::number(PaneNumber(m_pane));
    m_list->setObjectName(QStringLiteral("iconList") + number);
    m_header->setObjectName(QStringLiteral("paneHeader") + number);
    const QString name = m_pDocument ? m_pDocument->PaneName(m_pane) : kUntitled;
    m_header->SetText(HeaderText(m_pane, name));
    m_bFirstUpdate = false;
    PlaceChildren(width(), height());
    // The file named at start is loaded once the window shows, so that its progress is seen.
    if (m_pane == Pane::One && name != kUntitled)
        QTimer::singleShot(0, this, [this, name] { LoadFileNamedAtStart(name); });
}

void CIclView::LoadFileNamedAtStart(const QString& path) {
    // Something else may have filled or renamed the pane meanwhile.
    if (!m_pDocument || m_pDocument->PaneName(m_pane) != path || !m_records.empty()) return;
    // Read a bitmap as a bitmap, as every other load does.
    const bool isBitmap = glyph::IsBitmapPath(ToPath(path));
    const int n = isBitmap ? 1 : CountIcons(m_pDocument->Messages(), ToPath(path));
    if (n <= 0) return;
    BeginLoadProgress(n > std::numeric_limits<int>::max() / 2 ? std::numeric_limits<int>::max()
                                                              : n * 2);
    AddIconsFromFile(path, isBitmap);
    // A stop during the reading of a module or the listing still empties the pane.
    if (m_bCancel && (GetItemCount() > 0 || !m_records.empty())) RemoveAllIcons();
    EndLoadProgress();
}

void CIclView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize size = event->size();
    if (size.width() != 0 && size.height() != 0 && !m_bFirstUpdate)
        PlaceChildren(size.width(), size.height());
}

void CIclView::PlaceChildren(int cx, int cy) {
    if (cx <= 0 || cy <= 0) return;
    m_list->setGeometry(0, kHeaderHeight, cx, std::max(0, cy - kHeaderHeight));
    m_header->setGeometry(0, 0, cx, kHeaderHeight);
}

void CIclView::AddIconsFromFile(const QString& path, bool isBitmap) {
    if (m_bFirstUpdate || path.isEmpty()) return;
    LoadIcons(path, isBitmap);
    // Only records that are not items yet get listed, however the loader counted. Pictures
    // are decoded when the list first paints them; listing is a progress step each.
    const int n = static_cast<int>(m_records.size());
    for (int i = m_model->ItemCount(); i < n; ++i) StepProgress();
    m_model->ListNewRecords();
}

int CIclView::LoadIcons(const QString& path, bool isBitmap) {
    // Images are chosen for the screen the program shows them on.
    glyph::LoadOptions options;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        options.displayDepth = screen->depth();
    return glyph::LoadIcons(m_pDocument->Messages(), *this, ToPath(path), isBitmap, options);
}

bool CIclView::WriteIconLibrary(const QString& path, LibraryForm form) {
    SetActivity(Activity::Saving);
    return glyph::WriteIconLibraryAs(m_pDocument->Messages(), *this, ToPath(path), form);
}

void CIclView::RemoveAllIcons() {
    m_nSelCursor = -1;
    if (m_activity == Activity::Loading && m_nLoadBase > 0) {
        // A stopped Add File takes back what it read; the icons the pane had stay.
        std::vector<std::size_t> added;
        for (std::size_t p = m_nLoadBase; p < m_records.size(); ++p) added.push_back(p);
        m_model->RemovePositions(added);
        return;
    }
    m_model->RemoveAll();
}

void CIclView::SetPaneTitle(QString text) {
    if (m_bFirstUpdate) return;
    m_header->SetText(text);
}

QString CIclView::GetPaneTitle() const { return m_header->Text().left(259); }

CIconEntry* CIclView::GetFirstSelected() {
    m_nSelCursor = -1;
    return GetNextSelected();
}

CIconEntry* CIclView::GetNextSelected() {
    if (!m_bSelWalkValid) {
        m_selWalk = SelectedPositions();
        m_bSelWalkValid = true;
    }
    const std::size_t from = static_cast<std::size_t>(m_nSelCursor + 1);
    const auto next = std::lower_bound(m_selWalk.begin(), m_selWalk.end(), from);
    if (next == m_selWalk.end()) return nullptr;
    CIconEntry* record = m_model->ItemData(static_cast<int>(*next));
    if (!record) return nullptr;
    m_nSelCursor = static_cast<int>(*next);
    return record;
}

std::vector<std::size_t> CIclView::SelectedPositions() const {
    std::vector<std::size_t> positions;
    const QItemSelectionModel* selection = m_list->selectionModel();
    if (!selection) return positions;
    const int items = m_model->ItemCount();
    // The ranges, not item by item: asking each item costs a pass over every range.
    for (const QItemSelectionRange& range : selection->selection()) {
        if (!range.isValid() || range.parent().isValid()) continue;
        const int last = std::min(range.bottom(), items - 1);
        for (int row = std::max(range.top(), 0); row <= last; ++row)
            positions.push_back(static_cast<std::size_t>(row));
    }
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

void CIclView::SelectPositions(std::span<const std::size_t> positions) {
    QItemSelectionModel* selection = m_list->selectionModel();
    if (!selection) return;
    QItemSelection runs;
    const std::size_t items = static_cast<std::size_t>(m_model->ItemCount());
    for (std::size_t i = 0; i < positions.size();) {
        std::size_t j = i;
        while (j + 1 < positions.size() && positions[j + 1] == positions[j] + 1) ++j;
        if (positions[j] < items)
            runs.append(QItemSelectionRange(m_model->index(static_cast<int>(positions[i])),
                                            m_model->index(static_cast<int>(positions[j]))));
        i = j + 1;
    }
    // Cleared first: comparing an old selection of many ranges with the new one costs a
    // pass over one for each range of the other.
    selection->clearSelection();
    selection->select(runs, QItemSelectionModel::Select);
}

int CIclView::GetItemCount() const { return m_list->GetItemCount(); }
int CIclView::GetSelectedCount() const { return static_cast<int>(SelectedPositions().size()); }
bool CIclView::HasSelection() const { return m_list->HasSelection(); }

void CIclView::StartProgress(int steps) {
    m_bCancel = false;
    Progress().Start(steps, this, ActivityText());
}

QString CIclView::ActivityText() const {
    switch (m_activity) {
        case Activity::Loading:
            return tr("Loading icon %1 of %2\u2026").arg(m_nLoadShown).arg(m_nLoadTotal);
        case Activity::Saving:
            return tr("Saving\u2026");
        case Activity::Copying:
            return tr("Copying\u2026");
        case Activity::Moving:
            return tr("Moving\u2026");
        case Activity::Deleting:
            return tr("Deleting\u2026");
        case Activity::FindingDuplicates:
            return tr("Looking for duplicates\u2026");
        case Activity::None:
            break;
    }
    return {};
}

void CIclView::StepProgress() {
    CProgressRun& run = Progress();
    if (m_activity != Activity::Loading) {
        run.Step();
        return;
    }
    run.Step([this, &run] {
        // The icons read so far: the loader appends each record as it reads it.
        const std::size_t read = m_records.size() - std::min(m_nLoadBase, m_records.size());
        const int n = static_cast<int>(
            std::clamp<std::size_t>(read, 1, static_cast<std::size_t>(std::max(m_nLoadTotal, 1))));
        if (n != m_nLoadShown) {
            m_nLoadShown = n;
            run.SetText(ActivityText());
        }
    });
}

void CIclView::EndProgress() {
    m_activity = Activity::None;
    Progress().End(m_pDocument && m_pDocument->SoundOn());
}

void CIclView::BeginLoadProgress(int steps) {
    m_list->hide();
    m_activity = Activity::Loading;
    m_nLoadBase = m_records.size();
    m_nLoadTotal = std::max(steps, 0) / 2;  // every icon is stepped twice: read, then listed
    m_nLoadShown = 1;
    StartProgress(steps);
}

void CIclView::EndLoadProgress() {
    m_list->show();
    EndProgress();
}

}  // namespace glyph

namespace glyph {

void CIclView::RenumberIcons() { m_model->RefreshItems(); }

void CIclView::ShowDuplicateCount(std::size_t count) {
    if (CMessagePane* message = Progress().Message())
        message->SetMessage(FormatString(kIdsDuplicatesDeleted, QString::number(count)));
    // A second count within the time starts the time again.
    if (m_nTimerId != 0) killTimer(m_nTimerId);
    m_nTimerId = startTimer(kMessageMilliseconds, Qt::PreciseTimer);
}

void CIclView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_nTimerId || m_nTimerId == 0) {
        QWidget::timerEvent(event);
        return;
    }
    if (CMessagePane* message = Progress().Message()) message->ShowIdleText();
    killTimer(m_nTimerId);
    m_nTimerId = 0;
}

CIclView* CIclView::PaneOf(QWidget* widget) {
    for (; widget; widget = widget->parentWidget())
        if (auto* view = qobject_cast<CIclView*>(widget)) return view;
    return nullptr;
}

void CIclView::OnIconsDropped(QWidget* target, const QPoint& corner) {
    CIclView* pane = PaneOf(target);
    // A key may have deleted the dragged icons meanwhile.
    if (!pane || !m_pDocument || !HasSelection()) return;
    if (pane != this) {
        m_pDocument->OnDropIcons(m_pane);
        return;
    }
    // In its own pane only the list takes icons; its header does not.
    if (target != m_list && !m_list->isAncestorOf(target)) return;
    glyph::MoveSelectionTo(*this, m_list->DropPlace(corner));
    m_pDocument->SetPaneModified(m_pane, true);
}

void CIclView::OnItemDoubleClicked(int row) {
    if (!m_pDocument || row < 0 || row >= GetItemCount()) return;
    // The double-clicked icon goes with the rest of the selection.
    if (!m_list->IsItemSelected(row)) m_list->SelectItem(row, true);
    glyph::DeleteSelected(*this, false);
    m_pDocument->SetPaneModified(m_pane, true);
}

}  // namespace glyph
