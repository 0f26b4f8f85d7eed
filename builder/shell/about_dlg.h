// The About box (dialog 100): the program icon, the version line and a short notice.
#pragma once

#include <QDialog>

namespace glyph {

class CAboutDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace glyph
