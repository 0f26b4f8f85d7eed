#include "about_dlg.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "builder/res/resources.h"

namespace glyph {
namespace {

// Dialog units from the dialog's own font, so that the box keeps its proportions with any
// font: 4 horizontal units per average character width, 8 vertical units per line.
class DialogUnits {
  public:
    explicit DialogUnits(const QFontMetrics& fm)
        : m_x(fm.horizontalAdvance(
                  QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
              52.0),
          m_y(fm.height()) {}
    QRect Rect(int x, int y, int w, int h) const {
        return {qRound(x * m_x / 4), qRound(y * m_y / 8), qRound(w * m_x / 4), qRound(h * m_y / 8)};
    }

  private:
    double m_x;
    double m_y;
};

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutDialog100"));
    setWindowTitle(QStringLiteral("About Glyphary"));
    // A modal frame with a system menu: no minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    const DialogUnits du(fontMetrics());
    setFixedSize(du.Rect(0, 0, 200, 60).size());

    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->setGeometry(du.Rect(3, 2, 193, 53));

    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    const QRect iconRect = du.Rect(11, 11, 18, 20);
    icon->setGeometry(iconRect.x(), iconRect.y(), std::max(32, iconRect.width()),
                      std::max(32, iconRect.height()));
    icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* version = new QLabel(QStringLiteral("Glyphary Version 2.0"), this);
    version->setObjectName(QStringLiteral("versionText"));
    version->setGeometry(du.Rect(40, 10, 110, 8));

    auto* notice = new QLabel(tr("Builds icon libraries from the icons of\n"
                                 "programs, libraries, icon files and bitmaps."),
                              this);
    notice->setObjectName(QStringLiteral("noticeText"));
    notice->setGeometry(du.Rect(40, 25, 150, 25));
    notice->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    const QRect okRect = du.Rect(155, 6, 32, 14);
    ok->setGeometry(okRect);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    version->raise();
}

}  // namespace glyph
