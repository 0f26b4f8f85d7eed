// The drives to browse: the mounted volumes with their pictures and names.
#pragma once

#include <QComboBox>
#include <vector>

#include "extractor/volumes.h"

namespace skimlet {

class TDriveComboBox : public QComboBox {
    Q_OBJECT
  public:
    explicit TDriveComboBox(QWidget* parent = nullptr);

    // The chosen volume's root.
    QString Drive() const;
    // Chooses the volume that holds path, without signalling.
    void ShowDriveOf(const QString& path);
    const std::vector<Volume>& Volumes() const { return m_volumes; }
    // Enumerates the volumes again (they come and go), keeping the chosen one if it stays.
    void Refresh();

  signals:
    // The user chose another volume.
    void DriveChanged(const QString& root);

  protected:
    void showPopup() override;

  private:
    std::vector<Volume> m_volumes;
};

}  // namespace skimlet
