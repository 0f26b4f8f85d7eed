// The Options dialog: the icon directory (with a folder browser), the completion sound and
// the drag action between the panes. The numbering flag passes through unseen. The caller
// sets the fields before exec and reads them after an accepted one.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace glyph {

class COptionsDlg : public QDialog {
    Q_OBJECT
  public:
    // Shows a folder browser titled title, starting at start; the chosen folder or empty.
    using BrowseForFolder =
        std::function<QString(QWidget* owner, const QString& title, const QString& start)>;

    COptionsDlg(QWidget* parent, BrowseForFolder browse);

    int exec() override;
    void accept() override;

    int m_nDragAction = 1;  // 1 copy, 0 move; changed at once by the radio buttons
    bool m_bShowNumbers = false;
    bool m_bSoundOn = false;
    QString m_strIconDir;

    static const QString kBrowseTitle;

  private:
    void OnBrowse();

    BrowseForFolder m_browse;
    QLineEdit* m_wndDir = nullptr;
    QCheckBox* m_wndSound = nullptr;
    QCheckBox* m_wndNumbers = nullptr;
    QRadioButton* m_wndCopy = nullptr;
    QRadioButton* m_wndMove = nullptr;
};

}  // namespace glyph
