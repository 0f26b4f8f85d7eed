/*
 * Turns a FileDialogRequest into a Qt file dialog and hands back the chosen paths, an empty list
 * meaning that the user cancelled. RunFileDialog sets the mode, name filters and proposed name,
 * adds the icon panel when a picture is given, and then runs the dialog. While it runs,
 * CFileDialog::accept decides whether a save name may close it. QtNameFilters converts the
 * bar-separated filter text, and ShowMessageBox shows both the save checks and the document's own
 * question.
 */
#include "doc_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRegularExpression>

#include "builder/shell/dialog_units.h"
#include "builder/shell/message_box.h"
#include "platform/icon_qimage.h"

namespace glyph {
namespace {

// Qt's own file dialog, which in save mode refuses a name whose folder does not exist (the
// write could only fail) and asks before replacing a file in a box that shows the name as
// plain text. A native dialog makes both checks itself.
class CFileDialog : public QFileDialog {
  public:
    // confirm is kept separately from Qt's DontConfirmOverwrite option because accept() changes
    // that option while it runs.
    CFileDialog(QWidget* owner, const QString& title, const QString& directory, bool confirm)
        : QFileDialog(owner, title, directory), m_bConfirmOverwrite(confirm) {}

    // Returning without calling QFileDialog::accept() leaves the dialog open with the typed name,
    // so the user can correct it.
    void accept() override {
        const QStringList files = selectedFiles();
        // A dialog with no QLineEdit child is a native one, as Qt's own dialog has a name field.
        // Open mode and an empty choice also go straight to Qt.
        if (acceptMode() != AcceptSave || files.isEmpty() || !findChild<QLineEdit*>()) {
            QFileDialog::accept();
            return;
        }
        const QFileInfo info(files.first());
        if (info.isDir()) {  // the dialog goes into a folder whose name was typed
            QFileDialog::accept();
            return;
        }
        // absolutePath() is the folder part: for "C:/x/new.ico" it is "C:/x", which must exist
        // already. The file itself need not.
        if (!QFileInfo(info.absolutePath()).isDir()) {
            ShowMessageBox(this, QMessageBox::Warning, windowTitle(),
                           tr("%1\nThe folder does not exist.\nCheck the name and try again.")
                               .arg(QDir::toNativeSeparators(info.absoluteFilePath())),
                           QMessageBox::Ok);
            return;
        }
        if (m_bConfirmOverwrite && info.exists() &&
            ShowMessageBox(this, QMessageBox::Warning, windowTitle(),
                           tr("%1 already exists.\nDo you want to replace it?")
                               .arg(QDir::toNativeSeparators(info.absoluteFilePath())),
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        // Asked here already: Qt's own question would read the name as markup.
        setOption(DontConfirmOverwrite, true);
        QFileDialog::accept();
        // The base accept() can leave the dialog open, so the option goes back to what the request
        // asked for.
        setOption(DontConfirmOverwrite, !m_bConfirmOverwrite);
    }

  private:
    bool m_bConfirmOverwrite;
};

}  // namespace

QStringList QtNameFilters(const QString& filter) {
    QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Matches one bracketed group at the very end of the text, with the spaces around it. Brackets
    // earlier in the text stay.
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i];
        QString patterns = parts[i + 1];
        // The closing "||" splits into an empty text and an empty pattern list, and that pair ends
        // the filter.
        if (text.isEmpty() && patterns.isEmpty()) break;
        QStringList list = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : list) {
            p = p.trimmed();
            if (p == QLatin1String("*.*")) p = QStringLiteral("*");
        }
        text.remove(trailingPatterns);
        // "Icons (*.ico)|*.ico" becomes "Icons", then "Icons (*.ico)". Both values go into one
        // arg() call, so a "%1" inside the text is not replaced.
        out << QStringLiteral("%1 (%2)").arg(text, list.join(QLatin1Char(' ')));
    }
    return out;
}

QStringList CQtDocDialogs::RunFileDialog(QWidget* owner, const FileDialogRequest& request) {
    const bool open = request.kind == FileDialogRequest::Kind::Open;
    CFileDialog dialog(owner, request.title, request.directory, !open && request.confirmOverwrite);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // mustExist is tested first: a request with mustExist false gets AnyFile, and so a single
    // name, even when multiSelect is set.
    if (open)
        dialog.setFileMode(!request.mustExist    ? QFileDialog::AnyFile
                           : request.multiSelect ? QFileDialog::ExistingFiles
                                                 : QFileDialog::ExistingFile);
    else
        dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    const QStringList filters = QtNameFilters(request.filter);
    dialog.setNameFilters(filters);
    // Index 0 needs no call, since the dialog starts on its first filter. An index past the end is
    // ignored.
    if (request.selectedFilter > 0 && request.selectedFilter < filters.size())
        dialog.selectNameFilter(filters[request.selectedFilter]);
    if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    if (!request.selectedIcon.isNull()) {
        // The picture needs Qt's own dialog, which has a layout to put it in.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // rowCount() is the first row below the existing ones, so the panel gets a new row across
        // all columns. If the layout is not a grid, the dialog runs without the picture.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(MakeSelectedIconPanel(request.selectedIcon, &dialog), grid->rowCount(),
                            0, 1, grid->columnCount());
    }
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

QWidget* MakeSelectedIconPanel(const QImage& icon, QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("selectedIconPanel"));
    const DialogUnits du(panel->fontMetrics());
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, du.Rect(0, 1, 0, 0).y(), 0, du.Rect(0, 1, 0, 0).y());
    auto* text = new QLabel(QStringLiteral("Selected icon:"), panel);
    text->setAlignment(Qt::AlignCenter);
    row->addWidget(text);
    // A black frame round the picture, a little larger than a 32 x 32 icon.
    auto* frame = new QFrame(panel);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    // A Box frame drawn Plain takes its line colour from WindowText, so changing that palette
    // entry turns the frame black.
    QPalette black = frame->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    frame->setPalette(black);
    auto* inFrame = new QHBoxLayout(frame);
    inFrame->setContentsMargins(4, 4, 4, 4);
    auto* picture = new QLabel(frame);
    picture->setObjectName(QStringLiteral("selectedIcon"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(platform::IconPixmap(icon, panel->devicePixelRatioF()));
    // Small icons still get a 32 x 32 area: 16 x 16 grows to 32 x 32, while 48 x 48 stays. With
    // margins of 4 and a line of 1 on each side, the smallest frame is 42 pixels wide.
    picture->setMinimumSize(icon.size().expandedTo(QSize(32, 32)));
    inFrame->addWidget(picture);
    row->addWidget(frame);
    // The stretch takes the spare width, which keeps the text and the frame together at the start
    // of the row.
    row->addStretch(1);
    return panel;
}

QString CDocDialogs::BrowseForFolder(QWidget* owner, const QString& title, const QString& start) {
    return QFileDialog::getExistingDirectory(owner, title, start, QFileDialog::ShowDirsOnly);
}

QMessageBox::StandardButton CQtDocDialogs::Ask(QWidget* owner, const QString& text,
                                               QMessageBox::StandardButtons buttons) {
    return ShowMessageBox(owner, QMessageBox::Warning, QStringLiteral("Glyphary"), text, buttons);
}

}  // namespace glyph
