// The directory being browsed and the way to it: the path from the volume's root down to
// the open directory, each step an open folder, then the open directory's subfolders.
// A double click or Enter on an item opens it.
#pragma once

#include <QIcon>
#include <QListWidget>
#include <functional>

namespace skimlet {

class TDirectoryListBox : public QListWidget {
    Q_OBJECT
  public:
    enum Role { PathRole = Qt::UserRole, LevelRole, OpenRole };

    explicit TDirectoryListBox(QWidget* parent = nullptr);

    QString Directory() const { return m_strDirectory; }
    // Opens the directory (an absolute path); false when it is no directory. Signals
    // Change when it differs from the one open.
    bool SetDirectory(const QString& path);
    // Lists the open directory again.
    void Refresh();
    // The volume root a path is shown from.
    std::function<QString(const QString&)> RootOf;

  signals:
    void Change();

  private:
    void Fill();
    void OpenItem(QListWidgetItem* item);

    QString m_strDirectory;
    const QIcon m_open, m_closed;  // the folders on the way down, and those below
};

}  // namespace skimlet
