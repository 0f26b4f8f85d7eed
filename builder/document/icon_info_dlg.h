// "Icon File Information": one icon and the file it came from. OK goes on to the next
// selected icon, Cancel ends the command.
#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

class QLabel;

namespace glyph {

class CIconInfoDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CIconInfoDlg(QWidget* parent = nullptr);

    int exec() override;

    QImage m_hIcon;  // the picture shown
    QString m_strText;

    // "Icon n in file path" for a record's origin (0-based index), or the text of message
    // 137 for a record without one (index -1).
    static QString TextFor(int index, const QString& file);

  private:
    QLabel* m_wndIcon = nullptr;
    QLabel* m_wndText = nullptr;
};

}  // namespace glyph
