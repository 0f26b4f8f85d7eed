#include "icon_list_ctrl.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "builder/panes/icl_view.h"
#include "builder/panes/icon_delegate.h"
#include "builder/panes/icon_list_model.h"
#include "builder/res/resources.h"
#include "platform/icon_qimage.h"

namespace glyph {

// The picture of a running drag, drawn over the main window and never in the way of the
// pointer: what is under it decides the drop.
class CDragPicture : public QWidget {
  public:
    CDragPicture(const QPixmap& picture, QWidget* window) : QWidget(window), m_picture(picture) {
        setObjectName(QStringLiteral("dragPicture"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        resize(m_picture.deviceIndependentSize().toSize());
    }
    const QPixmap& Picture() const { return m_picture; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setOpacity(0.75);
        painter.drawPixmap(0, 0, m_picture);
    }

  private:
    QPixmap m_picture;
};

namespace {

// The pointer's place on the drag picture, from the press point on the item's picture:
// slightly in from where it was grabbed, so the picture's corner stays near the pointer.
constexpr QPoint kHotSpotInset(4, 4);

}  // namespace

CIconListCtrl::CIconListCtrl(QWidget* parent) : QListView(parent) {
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    setBatchSize(1000);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionRectVisible(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setItemDelegate(new CIconDelegate(this));
    setGridSize(CIconDelegate::CellSize(fontMetrics()));
    setSpacing(0);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
}

CIconListCtrl::~CIconListCtrl() {
    if (m_bDragging) EndDrag();
}

void CIconListCtrl::SetItems(CIconListModel* model) {
    setModel(model);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CIconListCtrl::selectionChangedSignal);
}

CIconListModel* CIconListCtrl::Items() const { return static_cast<CIconListModel*>(model()); }

int CIconListCtrl::GetItemCount() const { return model() ? model()->rowCount() : 0; }

int CIconListCtrl::GetSelectedCount() const {
    if (!selectionModel()) return 0;
    // selectedIndexes() holds no duplicates, whatever ranges the selection was built from.
    return static_cast<int>(selectionModel()->selectedIndexes().size());
}

bool CIconListCtrl::HasSelection() const {
    return selectionModel() && selectionModel()->hasSelection();
}

bool CIconListCtrl::IsItemSelected(int row) const {
    return selectionModel() && model() && selectionModel()->isSelected(model()->index(row, 0));
}

void CIconListCtrl::SelectItem(int row, bool selected) {
    if (!selectionModel() || !model()) return;
    selectionModel()->select(model()->index(row, 0), selected ? QItemSelectionModel::Select
                                                              : QItemSelectionModel::Deselect);
}

int CIconListCtrl::HitTest(const QPoint& point) const {
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() : -1;
}

QRect CIconListCtrl::PictureRect(int row) const {
    if (!model()) return {};
    return CIconDelegate::PictureRect(visualRect(model()->index(row, 0)));
}

bool CIconListCtrl::IsPaneWidget(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget())
        if (qobject_cast<const CIclView*>(widget)) return true;
    return false;
}

QPixmap CIconListCtrl::DragPicture() const {
    const CIconListModel* items = Items();
    if (!items) return {};
    const QModelIndexList selected =
        selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (selected.size() > 1)
        return ResourceIcon(kIdiSeveralIcons).pixmap(QSize(32, 32), devicePixelRatioF());
    const CIconEntry* record = items->ItemData(m_nPressItem);
    if (!record) return {};
    const QImage picture = CIconListModel::Picture(*record);
    if (picture.isNull()) {
        // An icon that does not decode still drags as a white square, as it shows.
        QPixmap blank(32, 32);
        blank.fill(Qt::white);
        return blank;
    }
    return platform::IconPixmap(picture, devicePixelRatioF());
}

QWidget* CIconListCtrl::DragPictureWidget() const { return m_pDragImage; }

std::size_t CIconListCtrl::DropPlace(const QPoint& corner) const {
    const int n = GetItemCount();
    if (n <= 0) return 0;
    // Rows are filled left to right: the first row gives the number per row and where the
    // rows begin, the grid their height. Items further down may not be laid out yet.
    const QRect first = rectForIndex(model()->index(0, 0));
    int perRow = 1;
    while (perRow < n && rectForIndex(model()->index(perRow, 0)).top() == first.top()) ++perRow;
    const int rowHeight = std::max(1, gridSize().isValid() ? gridSize().height() : first.height());
    // A row whose top is level with the dropped icon's top counts as above it: an icon
    // dropped straight onto another row's icon goes after that row.
    if (corner.y() < first.top()) return 0;
    const long long rowsAbove = (static_cast<long long>(corner.y()) - first.top()) / rowHeight + 1;
    return static_cast<std::size_t>(std::min<long long>(rowsAbove * perRow, n));
}

void CIconListCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint point = event->position().toPoint();
        m_nPressItem = HitTest(point);
        m_bPressed = m_nPressItem >= 0;
        if (m_bPressed) m_ptPress = point;
    }
    QListView::mousePressEvent(event);
}

void CIconListCtrl::mouseMoveEvent(QMouseEvent* event) {
    if (m_bDragging) {
        DragTo(event->globalPosition());
        return;
    }
    if (m_bPressed && (event->buttons() & Qt::LeftButton)) {
        // Moves of a press on an icon never select by rubber band: they may become a drag
        // of the whole selection.
        const QPoint moved = event->position().toPoint() - m_ptPress;
        if (moved.manhattanLength() >= QApplication::startDragDistance() && HasSelection())
            BeginDrag(event->globalPosition());
        return;
    }
    QListView::mouseMoveEvent(event);
}

void CIconListCtrl::mouseReleaseEvent(QMouseEvent* event) {
    m_bPressed = false;
    if (m_bDragging && event->button() == Qt::LeftButton) {
        const QPointF global = event->globalPosition();
        const QPoint corner = event->position().toPoint() - m_ptHotSpot +
                              QPoint(horizontalOffset(), verticalOffset());
        EndDrag();
        QWidget* target = QApplication::widgetAt(global.toPoint());
        // Only a window of this program's main window can take the icons.
        if (target && target->window() != window()) target = nullptr;
        emit iconsDropped(target, corner);
        return;
    }
    QListView::mouseReleaseEvent(event);
}

void CIconListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    m_bPressed = false;
    QListView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const int row = HitTest(event->position().toPoint());
    if (row >= 0) emit itemDoubleClicked(row);
}

void CIconListCtrl::contextMenuEvent(QContextMenuEvent* event) {
    if (m_bDragging) return;
    emit contextMenuWanted(event->globalPos());
    event->accept();
}

void CIconListCtrl::keyPressEvent(QKeyEvent* event) {
    // Escape lets go of a drag without dropping anything.
    if (m_bDragging && event->key() == Qt::Key_Escape) {
        EndDrag();
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void CIconListCtrl::BeginDrag(const QPointF& globalPos) {
    const QPixmap picture = DragPicture();
    if (picture.isNull()) return;  // tried again at the next move
    m_bPressed = false;
    m_bDragging = true;
    viewport()->grabMouse();
    m_ptHotSpot = m_ptPress - PictureRect(m_nPressItem).topLeft() + kHotSpotInset;
    m_pDragImage = new CDragPicture(picture, window());
    m_pDragImage->show();
    m_pDragImage->raise();
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    DragTo(globalPos);
}

void CIconListCtrl::DragTo(const QPointF& globalPos) {
    const QPoint global = globalPos.toPoint();
    QWidget* under = QApplication::widgetAt(global);
    const bool overPane = under && under->window() == window() && IsPaneWidget(under);
    QGuiApplication::changeOverrideCursor(overPane ? Qt::ArrowCursor : Qt::ForbiddenCursor);
    if (m_pDragImage) {
        m_pDragImage->move(window()->mapFromGlobal(global) - m_ptHotSpot);
        m_pDragImage->raise();
    }
}

void CIconListCtrl::EndDrag() {
    m_bDragging = false;
    viewport()->releaseMouse();
    QGuiApplication::restoreOverrideCursor();
    delete m_pDragImage;
}

}  // namespace glyph
