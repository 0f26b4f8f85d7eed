/*
 * Lists the mounted volumes in a combo box and signals the root of the one the user picks. Listing
 * is put off until the event loop runs or a caller needs the volumes; a drive asked for earlier is
 * remembered and shown then. Items and the stored volumes are rebuilt together, so an item's index
 * is also its volume's index.
 */
#include "extractor/drive_combo_box.h"

#include <QSignalBlocker>
#include <QTimer>

#include "extractor/skimlet_resources.h"

namespace skimlet {
namespace {

QString DriveText(const Volume& v) {
    QString root = v.root;
    // "/media/usb/" named DATA shows as "/media/usb  [DATA]", while a lone "/" is kept.
    if (root.size() > 1 && root.endsWith(u'/')) root.chop(1);
    return v.name.isEmpty() ? root : root + QStringLiteral("  [") + v.name + u']';
}

}  // namespace

TDriveComboBox::TDriveComboBox(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("DriveComboBox1"));
    setIconSize(QSize(16, 16));
    // Once the event loop runs: after the window has shown.
    QTimer::singleShot(0, this, [this] { EnsureListed(); });
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= m_volumes.size()) return;
        emit DriveChanged(m_volumes[static_cast<std::size_t>(index)].root);
    });
}

QString TDriveComboBox::Drive() const { return currentData().toString(); }

const std::vector<Volume>& TDriveComboBox::Volumes() {
    EnsureListed();
    return m_volumes;
}

QString TDriveComboBox::RootOf(const QString& path) {
    if (!m_listed) {
        // Tries to answer for this one path before falling back to listing all volumes.
        const QString root = VolumeRootHolding(path);
        if (!root.isEmpty()) return root;
    }
    return VolumeRootOf(path, Volumes());
}

void TDriveComboBox::EnsureListed() {
    if (m_listed) return;
    Refresh();
    // Refresh() has set m_listed by now; otherwise ShowDriveOf() would only store the path again.
    if (!m_pendingPath.isEmpty()) ShowDriveOf(m_pendingPath);
    m_pendingPath.clear();
}

void TDriveComboBox::ShowDriveOf(const QString& path) {
    if (!m_listed) {
        m_pendingPath = path;
        return;
    }
    const QString root = VolumeRootOf(path, m_volumes);
    const QSignalBlocker block(this);
    // A root that is not in the list gives -1, which leaves nothing selected.
    setCurrentIndex(findData(root));
}

void TDriveComboBox::Refresh() {
    // Read before clear() empties the box; the choice is found again by root, or else the first
    // volume is taken.
    const QString chosen = Drive();
    const QSignalBlocker block(this);
    m_volumes = MountedVolumes();
    m_listed = true;
    clear();
    for (const Volume& v : m_volumes) addItem(Picture(v.kind), DriveText(v), v.root);
    const int keep = findData(chosen);
    setCurrentIndex(keep >= 0 ? keep : 0);
}

const QIcon& TDriveComboBox::Picture(VolumeKind kind) {
    QIcon& picture = m_pictures[static_cast<std::size_t>(kind)];
    // Made at the first use of each kind and kept for later listings.
    if (picture.isNull()) picture = DrivePicture(kind);
    return picture;
}

void TDriveComboBox::showPopup() {
    // Lists again at each opening, so volumes mounted or removed since then show correctly.
    Refresh();
    QComboBox::showPopup();
}

}  // namespace skimlet
