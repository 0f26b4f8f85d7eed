#include "doc_dialogs.h"

#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QRegularExpression>

#include "builder/shell/dialog_units.h"

namespace glyph {

QStringList QtNameFilters(const QString& filter) {
    QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i];
        QString patterns = parts[i + 1];
        if (text.isEmpty() && patterns.isEmpty()) break;
        QStringList list = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : list) {
            p = p.trimmed();
            if (p == QLatin1String("*.*")) p = QStringLiteral("*");
        }
        text.remove(trailingPatterns);
        out << QStringLiteral("%1 (%2)").arg(text, list.join(QLatin1Char(' ')));
    }
    return out;
}

QStringList CQtDocDialogs::RunFileDialog(QWidget* owner, const FileDialogRequest& request) {
    const bool open = request.kind == FileDialogRequest::Kind::Open;
    QFileDialog dialog(owner, request.title, request.directory);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (open)
        dialog.setFileMode(!request.mustExist    ? QFileDialog::AnyFile
                           : request.multiSelect ? QFileDialog::ExistingFiles
                                                 : QFileDialog::ExistingFile);
    else
        dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    dialog.setNameFilters(QtNameFilters(request.filter));
    if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    if (!request.selectedIcon.isNull()) {
        // The picture needs Qt's own dialog, which has a layout to put it in.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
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
    QPalette black = frame->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    frame->setPalette(black);
    auto* inFrame = new QHBoxLayout(frame);
    inFrame->setContentsMargins(4, 4, 4, 4);
    auto* picture = new QLabel(frame);
    picture->setObjectName(QStringLiteral("selectedIcon"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(QPixmap::fromImage(icon));
    picture->setMinimumSize(icon.size().expandedTo(QSize(32, 32)));
    inFrame->addWidget(picture);
    row->addWidget(frame);
    row->addStretch(1);
    return panel;
}

QString CDocDialogs::BrowseForFolder(QWidget* owner, const QString& title, const QString& start) {
    return QFileDialog::getExistingDirectory(owner, title, start, QFileDialog::ShowDirsOnly);
}

QMessageBox::StandardButton CQtDocDialogs::Ask(QWidget* owner, const QString& text,
                                               QMessageBox::StandardButtons buttons) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Glyphary"), text, buttons, owner);
    const int result = box.exec();
    return result == 0 ? QMessageBox::Cancel : static_cast<QMessageBox::StandardButton>(result);
}

}  // namespace glyph
