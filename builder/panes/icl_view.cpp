#include "icl_view.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>
#include <limits>

#include "builder/document/icl_doc.h"
#include "builder/document/path_text.h"
#include "builder/panes/completion_sound.h"
#include "builder/panes/icon_list_ctrl.h"
#include "builder/panes/input_guard.h"
#include "builder/panes/message_pane.h"
#include "builder/panes/pane_header.h"
#include "builder/res/strings.h"
#include "core/duplicates.h"
#include "core/library_writer.h"
#include "core/loader.h"
#include "core/path_kind.h"

namespace glyph {

bool CIclView::s_bLongOperation = false;
QElapsedTimer CIclView::s_pumpClock;
int CIclView::s_nBarValue = 0;
bool CIclView::s_bShowedStatusBar = false;

namespace {

constexpr int kLongOperationSteps = 5;
constexpr int kBarStep = 10;
constexpr int kPumpMilliseconds = 15;
const QString kUntitled = QStringLiteral("Untitled");

// The wait cursor for the length of a transfer.
class WaitCursor {
  public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

int Steps(std::size_t n) {
    return static_cast<int>(std::min<std::size_t>(n, std::numeric_limits<int>::max() / 2));
}

}  // namespace

CIclView::CIclView(CIclDoc* doc, QWidget* parent)
    : QWidget(parent),
      m_pDocument(doc),
      m_model(
          new CIconListModel([this] { return !m_pDocument || m_pDocument->m_bShowNumbers; }, this)),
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
    if (m_progress.stop && m_progress.stop->ViewToNotify() == this)
        m_progress.stop->SetViewToNotify(nullptr);
}

bool CIclView::IsPane1() const { return m_pDocument && m_pDocument->m_pView1 == this; }

void CIclView::OnInitialUpdate() {
    if (!m_bFirstUpdate) return;
    const bool pane1 = IsPane1();
    m_list->setObjectName(pane1 ? QStringLiteral("iconList1") : QStringLiteral("iconList2"));
    m_header->setObjectName(pane1 ? QStringLiteral("paneHeader1") : QStringLiteral("paneHeader2"));
    const QString name =
        m_pDocument ? (pane1 ? m_pDocument->m_strPath1 : m_pDocument->m_strPath2) : kUntitled;
    m_header->SetText(CIclDoc::HeaderText(pane1 ? 1 : 2, name));
    m_bFirstUpdate = false;
    PlaceChildren(width(), height());
    // The file named at start is loaded once the window shows, so that its progress is seen.
    if (pane1 && name != kUntitled)
        QTimer::singleShot(0, this, [this, name] { LoadFileNamedAtStart(name); });
}

void CIclView::LoadFileNamedAtStart(const QString& path) {
    // Something else may have filled or renamed the pane meanwhile.
    if (!m_pDocument || m_pDocument->m_strPath1 != path || !m_records.empty()) return;
    // Read a bitmap as a bitmap, as every other load does.
    const bool isBitmap = glyph::IsBitmapPath(ToPath(path));
    const int n = isBitmap ? 1 : CountIcons(ToPath(path));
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
    return glyph::LoadIcons(*this, ToPath(path), isBitmap, options);
}

bool CIclView::WriteIconLibrary(const QString& path) {
    SetActivity(Activity::Saving);
    return glyph::WriteIconLibrary(*this, ToPath(path));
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
    steps = std::clamp(steps, 0, std::numeric_limits<int>::max() / kBarStep);
    QProgressBar* bar = m_progress.bar;
    CStopButton* stop = m_progress.stop;
    const bool longOperation = steps > kLongOperationSteps;
    if (longOperation) {
        // Every other input is blocked meanwhile: the bar and the button must be seen even
        // where the user has hidden the status bar.
        QWidget* panel = bar ? bar->parentWidget() : nullptr;
        if (panel && panel->isHidden()) {
            panel->show();
            s_bShowedStatusBar = true;
        }
        if (stop) {
            stop->setEnabled(true);
            stop->show();
            stop->raise();
        }
        if (bar) {
            bar->show();
            bar->raise();
        }
        s_bLongOperation = true;
    }
    // The position stays: a bar left running by an earlier start goes on from there.
    if (bar) {
        bar->setUpdatesEnabled(true);
        if (s_nBarValue != bar->value()) bar->setValue(s_nBarValue);
        bar->setRange(0, kBarStep * steps);
        s_nBarValue = bar->value();
    }
    if (stop) stop->SetViewToNotify(this);
    if (CMessagePane* message = m_progress.message) message->SetProgressText(ActivityText());
    m_bCancel = false;
    CInputGuard::Instance().Engage(stop, longOperation);
    PumpMessages();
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
    // Events are let through every 15 ms: often enough to repaint and see the stop button,
    // rarely enough that ten thousand quick steps do not spend their time in the event loop.
    const bool pump = !s_pumpClock.isValid() || s_pumpClock.elapsed() >= kPumpMilliseconds;
    // What the user sees changes only when the bar grows by a pixel or is painted: the bar
    // and the status text are set then, not at every step.
    bool shown = pump;
    QProgressBar* bar = m_progress.bar;
    if (bar) {
        // Past the end the bar starts over, as the platform's progress control does.
        const int minimum = bar->minimum(), maximum = bar->maximum();
        int value = std::max(s_nBarValue, minimum) + kBarStep;
        if (value > maximum) value = minimum + (value - maximum);
        if (value <= maximum) s_nBarValue = value;
        const qint64 moved = static_cast<qint64>(s_nBarValue) - bar->value();
        const qint64 range = std::max<qint64>(1, static_cast<qint64>(maximum) - minimum);
        shown = shown || moved < 0 || moved * std::max(1, bar->width()) >= range ||
                s_nBarValue == maximum;
    }
    if (shown && m_activity == Activity::Loading) {
        // The icons read so far: the loader appends each record as it reads it.
        const std::size_t read = m_records.size() - std::min(m_nLoadBase, m_records.size());
        const int n = static_cast<int>(
            std::clamp<std::size_t>(read, 1, static_cast<std::size_t>(std::max(m_nLoadTotal, 1))));
        if (n != m_nLoadShown) {
            m_nLoadShown = n;
            if (CMessagePane* message = m_progress.message)
                message->SetProgressText(ActivityText());
        }
    }
    if (shown && bar) {
        // Painted only when events are let through.
        if (bar->updatesEnabled() != pump) bar->setUpdatesEnabled(pump);
        bar->setValue(s_nBarValue);
    }
    if (pump) PumpMessages();
}

void CIclView::EndProgress() {
    if (CStopButton* stop = m_progress.stop) stop->hide();
    if (QProgressBar* bar = m_progress.bar) {
        bar->setUpdatesEnabled(true);
        bar->hide();
        bar->setValue(0);
        s_nBarValue = 0;
        if (s_bShowedStatusBar && bar->parentWidget()) bar->parentWidget()->hide();
    }
    s_bShowedStatusBar = false;
    m_activity = Activity::None;
    if (CMessagePane* message = m_progress.message) message->SetProgressText(QString());
    CInputGuard::Instance().Release();
    if (m_pDocument && m_pDocument->m_bSoundOn && s_bLongOperation) PlayCompletionSound();
    s_bLongOperation = false;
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

void CIclView::PumpMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    s_pumpClock.start();
}

}  // namespace glyph

namespace glyph {

std::size_t CIclView::CopyPositionsTo(CIclView& target, std::span<const std::size_t> positions) {
    target.m_model->Reserve(target.m_records.size() + positions.size());
    std::size_t copied = 0;
    for (std::size_t p : positions) {
        if (const CIconEntry* record = m_model->ItemData(static_cast<int>(p)))
            target.m_model->AppendRecord(record->MakeCopy());
        ++copied;
        StepProgress();
        if (m_bCancel) break;
    }
    // The copies become items together: one insertion however many there are.
    target.m_model->ListNewRecords();
    return copied;
}

std::size_t CIclView::DeletePositions(std::span<const std::size_t> positions, int steps) {
    StartProgress(steps);
    // From the last down, as the user sees it stop; the records go in one pass at the end.
    std::size_t deleted = 0;
    while (deleted < positions.size()) {
        ++deleted;
        StepProgress();
        if (m_bCancel) break;
    }
    const std::span<const std::size_t> gone = positions.subspan(positions.size() - deleted);
    if (gone.empty()) return 0;
    const std::vector<std::size_t> selected = SelectedPositions();
    m_model->RemovePositions(gone);
    m_nSelCursor = -1;
    // Whatever was selected and is still there stays selected, at its new place.
    std::vector<std::size_t> still;
    std::size_t removedBefore = 0;
    for (std::size_t p : selected) {
        while (removedBefore < gone.size() && gone[removedBefore] < p) ++removedBefore;
        if (removedBefore < gone.size() && gone[removedBefore] == p) continue;
        still.push_back(p - removedBefore);
    }
    if (!still.empty()) SelectPositions(still);
    return deleted;
}

void CIclView::CopySelectedTo(CIclView& target, bool move) {
    if (&target == this) return;
    WaitCursor wait;
    const std::vector<std::size_t> selected = SelectedPositions();
    const std::size_t s = selected.size();
    SetActivity(move ? Activity::Moving : Activity::Copying);
    StartProgress(Steps(move ? s * 2 : s));
    const std::size_t copied = CopyPositionsTo(target, selected);
    if (move) {
        // Only what reached the other pane leaves this one; the rest stays selected.
        DeletePositions(std::span<const std::size_t>(selected.data(), copied), Steps(s * 2));
    }
    EndProgress();
}

void CIclView::CopyAllTo(CIclView& target) {
    if (&target == this) return;
    WaitCursor wait;
    const std::size_t n = static_cast<std::size_t>(GetItemCount());
    std::vector<std::size_t> all(n);
    for (std::size_t i = 0; i < n; ++i) all[i] = i;
    SetActivity(Activity::Copying);
    StartProgress(Steps(n));
    CopyPositionsTo(target, all);
    EndProgress();
}

void CIclView::AddIconCopy(const CIconEntry& record) {
    m_model->AppendRecord(record.MakeCopy());
    m_model->ListNewRecords();
}

void CIclView::DeleteSelected(bool partOfMove) {
    WaitCursor wait;
    const std::vector<std::size_t> selected = SelectedPositions();
    const std::size_t s = selected.size();
    if (!partOfMove) SetActivity(Activity::Deleting);
    DeletePositions(selected, Steps(partOfMove ? s * 2 : s));
    RenumberIcons();
    EndProgress();
}

void CIclView::RenumberIcons() { m_model->RefreshItems(); }

bool CIclView::EliminateDuplicates() {
    WaitCursor wait;
    if (QItemSelectionModel* selection = m_list->selectionModel()) selection->clearSelection();
    const std::size_t n = static_cast<std::size_t>(GetItemCount());
    SetActivity(Activity::FindingDuplicates);
    StartProgress(Steps(n));
    const std::vector<Duplicate> duplicates = FindDuplicatesWithKept(m_records);
    // One step per icon kept as the candidate, as a scan that compares it with every later
    // icon would take.
    std::size_t candidates = 0;
    bool stopped = false;
    while (candidates < n) {
        ++candidates;
        StepProgress();
        if (m_bCancel) {
            stopped = true;
            break;
        }
    }
    if (stopped) {
        // What the scan found before the stop stays selected; nothing is deleted.
        std::vector<std::size_t> found;
        for (const Duplicate& d : duplicates)
            if (d.kept < candidates) found.push_back(d.position);
        SelectPositions(found);
        EndProgress();
        return false;
    }
    if (duplicates.empty()) {
        EndProgress();
        return false;
    }
    std::vector<std::size_t> positions;
    positions.reserve(duplicates.size());
    for (const Duplicate& d : duplicates) positions.push_back(d.position);
    SetActivity(Activity::Deleting);
    const std::size_t deleted = DeletePositions(positions, Steps(positions.size()));
    RenumberIcons();
    EndProgress();
    ShowDuplicateCount(deleted);
    return true;
}

void CIclView::ShowDuplicateCount(std::size_t count) {
    if (CMessagePane* message = m_progress.message)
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
    if (CMessagePane* message = m_progress.message) message->ShowIdleText();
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
    const int paneNumber = IsPane1() ? 1 : 2;
    if (pane != this) {
        m_pDocument->OnDropIcons(paneNumber);
        return;
    }
    // In its own pane only the list takes icons; its header does not.
    if (target != m_list && !m_list->isAncestorOf(target)) return;
    MoveSelectionTo(m_list->DropPlace(corner));
    m_pDocument->SetPaneModified(paneNumber - 1, true);
}

void CIclView::OnItemDoubleClicked(int row) {
    if (!m_pDocument || row < 0 || row >= GetItemCount()) return;
    // The double-clicked icon goes with the rest of the selection.
    if (!m_list->IsItemSelected(row)) m_list->SelectItem(row, true);
    DeleteSelected(false);
    m_pDocument->SetPaneModified(IsPane1() ? 0 : 1, true);
}

void CIclView::MoveSelectionTo(std::size_t place) {
    const std::vector<std::size_t> selected = SelectedPositions();
    if (selected.empty()) return;
    m_model->MovePositionsTo(selected, place);
    RenumberIcons();
}

}  // namespace glyph
