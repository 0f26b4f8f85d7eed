/*
 * Shows one icon beside a text in a fixed-size modal dialog. The constructor builds both labels
 * empty; the caller fills the public picture and text, and exec copies them into the labels just
 * before it runs the dialog. TextFor is static and touches no dialog, so its result must be stored
 * in m_strText to be seen.
 */
#include "icon_info_dlg.h"

#include <QDir>
#include <QLabel>
#include <QPixmap>

#include "builder/common/dialog_buttons.h"
#include "builder/common/dialog_units.h"
#include "core/messages.h"
#include "platform/icon_qimage.h"

namespace glyph {

CIconInfoDlg::CIconInfoDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("iconInfoDialog143"));
    setWindowTitle(QStringLiteral("Icon File Information"));
    setWindowFlags(kDialogFrame);
    const DialogUnits du(fontMetrics());
    setFixedSize(du.Rect(0, 0, 186, 49).size());

    m_wndIcon = new QLabel(this);
    m_wndIcon->setObjectName(QStringLiteral("icon1017"));
    m_wndIcon->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_wndIcon->setAlignment(Qt::AlignCenter);
    QRect iconRect = du.Rect(6, 3, 18, 20);
    // Dialog units follow the font, so each side is raised to at least 36 pixels: 30 x 40 becomes
    // 36 x 40.
    iconRect.setSize(iconRect.size().expandedTo(QSize(36, 36)));  // a 32 x 32 icon and a border
    m_wndIcon->setGeometry(iconRect);

    m_wndText = new QLabel(this);
    m_wndText->setObjectName(QStringLiteral("text1018"));
    m_wndText->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_wndText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_wndText->setWordWrap(true);
    // Keeps a path that contains markup characters from being shown as rich text.
    m_wndText->setTextFormat(Qt::PlainText);
    m_wndText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_wndText->setGeometry(du.Rect(39, 3, 144, 26));

    AddOkCancel(this, du.Rect(45, 33, 40, 12), du.Rect(99, 33, 40, 12));
}

int CIconInfoDlg::exec() {
    m_wndText->setText(m_strText);
    m_wndIcon->setPixmap(platform::IconPixmap(m_hIcon, m_wndIcon->devicePixelRatioF()));
    return QDialog::exec();
}

QString CIconInfoDlg::TextFor(int index, const QString& file) {
    if (index == -1) return QString::fromStdString(MessageText(kMsgNoFileInfo));
    // The path goes in last, so a %1 inside it stays as it is.
    return QStringLiteral("Icon %1 in file %2").arg(index + 1).arg(QDir::toNativeSeparators(file));
}

}  // namespace glyph
