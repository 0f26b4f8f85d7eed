/*
 * Lets the user edit four option values held in public fields. exec copies the fields into the
 * controls, and accept copies the numbering flag, the sound flag and the directory back, so Cancel
 * leaves those three as they were. The drag action takes another way: a click on a radio button
 * changes its field at once, even if the dialog is then cancelled. The folder browser writes only
 * to the edit field, so its choice also waits for accept.
 */
#include "options_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "builder/common/dialog_buttons.h"
#include "builder/common/dialog_units.h"

namespace glyph {

const QString COptionsDlg::kBrowseTitle = QStringLiteral("Select an icon directory.");

COptionsDlg::COptionsDlg(QWidget* parent, BrowseForFolder browse)
    : QDialog(parent), m_browse(std::move(browse)) {
    setObjectName(QStringLiteral("optionsDialog132"));
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlags(kDialogFrame);
    const DialogUnits du(fontMetrics());
    setFixedSize(du.Rect(0, 0, 166, 98).size());

    // Made in tab order; the frames first so that they stay behind the controls.
    auto* upper = new QGroupBox(this);
    upper->setGeometry(du.Rect(3, 0, 159, 46));
    auto* drag = new QGroupBox(QStringLiteral("Drag/drop action"), this);
    drag->setGeometry(du.Rect(3, 49, 159, 25));

    auto* label = new QLabel(QStringLiteral("&Icon directory:"), this);
    label->setGeometry(du.Rect(7, 6, 66, 8));
    m_wndDir = new QLineEdit(this);
    m_wndDir->setObjectName(QStringLiteral("iconDirectory1012"));
    m_wndDir->setGeometry(du.Rect(7, 14, 127, 14));
    label->setBuddy(m_wndDir);
    auto* browseButton = new QPushButton(QStringLiteral("..."), this);
    browseButton->setObjectName(QStringLiteral("browse1013"));
    browseButton->setGeometry(du.Rect(139, 14, 16, 13));
    // Keeps this button from becoming the dialog's default, the one that Enter presses from the
    // directory field.
    browseButton->setAutoDefault(false);
    connect(browseButton, &QPushButton::clicked, this, &COptionsDlg::OnBrowse);

    m_wndSound = new QCheckBox(QStringLiteral("Operation complete &sound"), this);
    m_wndSound->setObjectName(QStringLiteral("sound1004"));
    m_wndSound->setLayoutDirection(Qt::RightToLeft);  // the text left of the box
    QRect soundRect = du.Rect(7, 32, 97, 10);
    // The text may need more room than the dialog units give, so the box widens to its size hint
    // rather than cut the text.
    soundRect.setWidth(std::max(soundRect.width(), m_wndSound->sizeHint().width()));
    m_wndSound->setGeometry(soundRect);

    m_wndCopy = new QRadioButton(QStringLiteral("Co&py"), this);
    m_wndCopy->setObjectName(QStringLiteral("copy1005"));
    m_wndCopy->setGeometry(du.Rect(18, 60, 35, 10));
    m_wndMove = new QRadioButton(QStringLiteral("&Move"), this);
    m_wndMove->setObjectName(QStringLiteral("move1006"));
    m_wndMove->setGeometry(du.Rect(61, 60, 35, 10));
    auto* group = new QButtonGroup(this);
    group->addButton(m_wndCopy);
    group->addButton(m_wndMove);
    // Connected to clicked, not toggled: the setChecked calls in exec do not emit clicked, so
    // filling the controls cannot alter m_nDragAction.
    connect(m_wndCopy, &QRadioButton::clicked, this, [this] { m_nDragAction = 1; });
    connect(m_wndMove, &QRadioButton::clicked, this, [this] { m_nDragAction = 0; });

    // Kept for the numbering flag, which the dialog passes through unchanged.
    m_wndNumbers = new QCheckBox(QStringLiteral("Show numbers"), this);
    m_wndNumbers->setObjectName(QStringLiteral("numbers1007"));
    m_wndNumbers->setGeometry(du.Rect(89, 55, 64, 10));
    m_wndNumbers->hide();

    AddOkCancel(this, du.Rect(29, 80, 46, 14), du.Rect(89, 80, 46, 14));
}

int COptionsDlg::exec() {
    m_wndNumbers->setChecked(m_bShowNumbers);
    m_wndSound->setChecked(m_bSoundOn);
    m_wndDir->setText(m_strIconDir);
    // A value other than 1 or 0 checks neither button, and the field keeps it until one is
    // clicked.
    m_wndCopy->setChecked(m_nDragAction == 1);
    m_wndMove->setChecked(m_nDragAction == 0);
    m_wndDir->setFocus();
    return QDialog::exec();
}

void COptionsDlg::accept() {
    m_bShowNumbers = m_wndNumbers->isChecked();
    m_bSoundOn = m_wndSound->isChecked();
    m_strIconDir = m_wndDir->text();  // as typed, unchecked
    QDialog::accept();
}

void COptionsDlg::OnBrowse() {
    // Without a browse function the button does nothing, and the directory can still be typed.
    if (!m_browse) return;
    QString dir = m_browse(this, kBrowseTitle, QDir::fromNativeSeparators(m_wndDir->text()));
    // An empty result means no folder was chosen; the text already in the field stays.
    if (dir.isEmpty()) return;
#ifdef Q_OS_WIN
    // Windows names are case-blind; the folder is kept as the other paths of the settings.
    dir = dir.toLower();
#endif
    // The browser is given and returns forward slashes, while the field shows the platform's
    // separators.
    m_wndDir->setText(QDir::toNativeSeparators(dir));
}

}  // namespace glyph
