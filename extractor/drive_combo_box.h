// The drives to browse: the mounted volumes with their pictures and names. Looking at every
// mount costs more than the rest of the window's start, so the list is made once the window
// shows, or when something needs it first.
#pragma once

#include <QComboBox>
#include <QIcon>
#include <array>
#include <vector>

#include "extractor/volumes.h"

namespace skimlet {

class TDriveComboBox : public QComboBox {
    Q_OBJECT
  public:
    explicit TDriveComboBox(QWidget* parent = nullptr);

    // The chosen volume's root.
    QString Drive() const;
    // Chooses the volume that holds path, without signalling; before the list is made, once
    // it is.
    void ShowDriveOf(const QString& path);
    const std::vector<Volume>& Volumes();
    // The root of the volume that holds path, as VolumeRootOf over Volumes(); before the list
    // is made, without making it where one look at the path's own volume tells.
    QString RootOf(const QString& path);
    // Enumerates the volumes again (they come and go), keeping the chosen one if it stays.
    void Refresh();

  signals:
    // The user chose another volume.
    void DriveChanged(const QString& root);

  protected:
    void showPopup() override;

  private:
    void EnsureListed();
    const QIcon& Picture(VolumeKind kind);  // read at its first use, then kept
    std::vector<Volume> m_volumes;
    bool m_listed = false;
    QString m_pendingPath;            // asked for by ShowDriveOf before the list was made
    std::array<QIcon, 4> m_pictures;  // by VolumeKind
};

}  // namespace skimlet
