#include "doc_dialogs.h"

#include <QFileDialog>
#include <QRegularExpression>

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
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

QMessageBox::StandardButton CQtDocDialogs::Ask(QWidget* owner, const QString& text,
                                               QMessageBox::StandardButtons buttons) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Glyphary"), text, buttons, owner);
    const int result = box.exec();
    return result == 0 ? QMessageBox::Cancel : static_cast<QMessageBox::StandardButton>(result);
}

}  // namespace glyph
