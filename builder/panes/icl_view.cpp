#include "icl_view.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QTimer>
#include <algorithm>
#include <limits>

#include "builder/document/icl_doc.h"
#include "builder/panes/completion_sound.h"
#include "builder/panes/icon_list_ctrl.h"
#include "builder/panes/icon_list_model.h"
#include "builder/panes/input_guard.h"
#include "builder/panes/pane_header.h"
#include "core/library_writer.h"
#include "core/loader.h"

namespace glyph {

bool CIclView::s_bLongOperation = false;

namespace {

constexpr int kLongOperationSteps = 5;
constexpr int kBarStep = 10;
const QString kUntitled = QStringLiteral("Untitled");

}  // namespace

CIclView::CIclView(CIclDoc* doc, QWidget* parent)
    : QWidget(parent),
      m_pDocument(doc),
      m_list(new CIconListCtrl(this)),
      m_header(new CPaneHeader(this)),
      m_model(new CIconListModel(
          m_records, [this] { return !m_pDocument || m_pDocument->m_bShowNumbers; }, this)) {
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
    m_model = nullptr;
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
    const bool isBitmap = path.contains(QLatin1String(".bmp"));
    const int n = isBitmap ? 1 : CountIcons(path);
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
    const int k = LoadIcons(path, isBitmap);
    const int n = static_cast<int>(m_records.size());
    const int items = m_list->GetItemCount();
    // Only records that are not items yet get listed, however the loader counted.
    const int first = std::max(items, n - std::max(k, 0));
    // Pictures are decoded when the list first paints them; listing is a progress step each.
    for (int i = first; i < n; ++i) StepProgress();
    m_model->InsertItems(first, n - first);
}

int CIclView::LoadIcons(const QString& path, bool isBitmap) {
    return glyph::LoadIcons(*this, path, isBitmap);
}

bool CIclView::WriteIconLibrary(const QString& path) {
    return glyph::WriteIconLibrary(*this, path);
}

void CIclView::RemoveAllIcons() {
    m_model->ResetItems(0);
    m_records.clear();
    m_nSelCursor = -1;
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
    for (int i = m_nSelCursor + 1; i < m_list->GetItemCount(); ++i) {
        if (m_list->IsItemSelected(i)) {
            m_nSelCursor = i;
            return static_cast<std::size_t>(i) < m_records.size() ? m_records[i].get() : nullptr;
        }
    }
    return nullptr;
}

int CIclView::GetItemCount() const { return m_list->GetItemCount(); }
int CIclView::GetSelectedCount() const { return m_list->GetSelectedCount(); }
bool CIclView::HasSelection() const { return m_list->HasSelection(); }

void CIclView::StartProgress(int steps) {
    steps = std::clamp(steps, 0, std::numeric_limits<int>::max() / kBarStep);
    QProgressBar* bar = m_progress.bar;
    CStopButton* stop = m_progress.stop;
    const bool longOperation = steps > kLongOperationSteps;
    if (longOperation) {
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
    if (bar) bar->setRange(0, kBarStep * steps);
    if (stop) stop->SetViewToNotify(this);
    m_bCancel = false;
    CInputGuard::Instance().Engage(stop, longOperation);
    PumpMessages();
}

void CIclView::StepProgress() {
    if (QProgressBar* bar = m_progress.bar) {
        // Past the end the bar starts over, as the platform's progress control does.
        int value = std::max(bar->value(), bar->minimum()) + kBarStep;
        if (value > bar->maximum()) value = bar->minimum() + (value - bar->maximum());
        if (value <= bar->maximum()) bar->setValue(value);
    }
    PumpMessages();
}

void CIclView::EndProgress() {
    if (CStopButton* stop = m_progress.stop) stop->hide();
    if (QProgressBar* bar = m_progress.bar) {
        bar->hide();
        bar->setValue(0);
    }
    CInputGuard::Instance().Release();
    if (m_pDocument && m_pDocument->m_bSoundOn && s_bLongOperation) PlayCompletionSound();
    s_bLongOperation = false;
}

void CIclView::BeginLoadProgress(int steps) {
    m_list->hide();
    StartProgress(steps);
}

void CIclView::EndLoadProgress() {
    m_list->show();
    EndProgress();
}

void CIclView::PumpMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace glyph
