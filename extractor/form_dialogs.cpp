/*
 * Runs the standard Qt dialogs for a save name, a colour and a warning, each modal to the given
 * parent. A cancelled dialog comes back as an empty string or nullopt.
 */
#include "extractor/form_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace skimlet {

QString TFormDialogs::SaveFileName(QWidget* parent, const SaveRequest& request) {
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(request.filters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    const QFileInfo start(request.startPath);
    // A directory only sets where the dialog opens, while a file path also fills in its name. An
    // empty path leaves Qt's own starting directory.
    if (start.isDir()) {
        dialog.setDirectory(request.startPath);
    } else if (!request.startPath.isEmpty()) {
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

std::optional<QColor> TFormDialogs::ChooseColour(QWidget* parent, const QColor& initial) {
    const QColor chosen = QColorDialog::getColor(initial, parent);
    // getColor reports a cancel as an invalid colour.
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
}

void TFormDialogs::Message(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, QStringLiteral("Skimlet"), text);
}

}  // namespace skimlet
