/*
 * Builds a small box of fixed size whose children are placed by hand, in units measured once from
 * the dialog's own font.
 */
#include "about_dlg.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "builder/res/resources.h"
#include "builder/shell/dialog_units.h"

namespace glyph {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutDialog100"));
    setWindowTitle(QStringLiteral("About Glyphary"));
    setWindowFlags(kDialogFrame);
    const DialogUnits du(fontMetrics());
    setFixedSize(du.Rect(0, 0, 200, 60).size());

    auto* frame = new QFrame(this);
    // The frame is made first, so the widgets created after it are stacked above it.
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->setGeometry(du.Rect(3, 2, 193, 53));

    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    const QRect iconRect = du.Rect(11, 11, 18, 20);
    // The picture stays 32 pixels wide while its rectangle follows the font, so a small font must
    // not clip it: at an average character width of 6, 18 units give 27 pixels, and 32 is used
    // instead.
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
    // Accepting ends the exec() call that shows the box.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    version->raise();
}

}  // namespace glyph
