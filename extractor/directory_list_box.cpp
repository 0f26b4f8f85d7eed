/*
 * Shows the open directory as an indented list: the steps from its volume's root, then its
 * subfolders. Each item carries its full path and depth, which the delegate turns into an indent
 * and activation turns into a new directory. Opening one stores the path, rebuilds the whole list
 * and only then signals the change, so listeners see the new state.
 */
#include "extractor/directory_list_box.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "extractor/skimlet_resources.h"

namespace skimlet {
namespace {

constexpr int kItemHeight = 16;
constexpr int kIndent = 8;

// Items indented by their depth below the volume's root.
class IndentDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem o(option);
        o.rect.setLeft(o.rect.left() + kIndent * index.data(TDirectoryListBox::LevelRole).toInt());
        QStyledItemDelegate::paint(painter, o, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // Must grow by the same indent that paint() shifts by, or deep names would lose their
        // ends: at level 3 both use 24 pixels.
        s.setWidth(s.width() + kIndent * index.data(TDirectoryListBox::LevelRole).toInt());
        s.setHeight(kItemHeight);
        return s;
    }
};

// Gives equal paths one spelling, without doubled or trailing slashes, so that SetDirectory() can
// compare them as text.
QString Clean(const QString& path) { return QDir::fromNativeSeparators(QDir::cleanPath(path)); }

}  // namespace

TDirectoryListBox::TDirectoryListBox(QWidget* parent)
    : QListWidget(parent), m_open(FolderPicture(true)), m_closed(FolderPicture(false)) {
    setObjectName(QStringLiteral("DirectoryListBox1"));
    // The list does not take ownership of a delegate; the parent passed here deletes it.
    setItemDelegate(new IndentDelegate(this));
    // Items are as wide as their own indented names, so deep folders widen the list's
    // contents and the scroll bar reaches them.
    setIconSize(QSize(16, 16));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemActivated, this, &TDirectoryListBox::OpenItem);
}

bool TDirectoryListBox::SetDirectory(const QString& path) {
    const QString dir = Clean(QFileInfo(path).absoluteFilePath());
    // A refused path leaves the open directory and the list as they were.
    if (!QFileInfo(dir).isDir()) return false;
    if (dir == m_strDirectory) return true;
    m_strDirectory = dir;
    Fill();
    emit Change();
    return true;
}

void TDirectoryListBox::Refresh() { Fill(); }

void TDirectoryListBox::Fill() {
    clear();
    QString root = RootOf ? RootOf(m_strDirectory) : QStringLiteral("/");
    if (!m_strDirectory.startsWith(root)) root = QStringLiteral("/");

    // The path from the root down to the open directory.
    QStringList steps;
    // With root "/media/usb" and "/media/usb/photos/2020" open, the steps are "/media/usb",
    // "/media/usb/photos" and "/media/usb/photos/2020" at levels 0 to 2, and subfolders get level
    // 3.
    QString walked = root;
    steps << root;
    const QString below = m_strDirectory.mid(root.size());
    for (const QString& part : below.split(u'/', Qt::SkipEmptyParts)) {
        walked = QDir(walked).filePath(part);
        steps << walked;
    }
    int level = 0;
    for (const QString& step : steps) {
        QString text = level == 0 ? step : QFileInfo(step).fileName();
        if (level == 0 && text.size() > 1 && text.endsWith(u'/')) text.chop(1);
        auto* item = new QListWidgetItem(m_open, text, this);
        item->setData(PathRole, step);
        item->setData(LevelRole, level++);
        item->setData(OpenRole, true);
    }
    // The open directory is the last item only until its subfolders are added, so it is selected
    // here.
    setCurrentRow(count() - 1);

    QDir dir(m_strDirectory);
    const QStringList subfolders =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : subfolders) {
        auto* item = new QListWidgetItem(m_closed, name, this);
        item->setData(PathRole, dir.filePath(name));
        item->setData(LevelRole, level);
        item->setData(OpenRole, false);
    }
    scrollToItem(currentItem());
}

void TDirectoryListBox::OpenItem(QListWidgetItem* item) {
    if (!item) return;
    // The path is copied out first because Fill() clears the list, which deletes the item.
    const QString path = item->data(PathRole).toString();
    if (!SetDirectory(path)) Fill();  // gone since it was listed
}

}  // namespace skimlet
