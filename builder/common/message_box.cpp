/*
 * Shows modal message boxes and turns each numbered message of the core into one, after the hook
 * set for it has run.
 */
#include "message_box.h"

namespace glyph {

QMessageBox::StandardButton ShowMessageBox(QWidget* owner, QMessageBox::Icon icon,
                                           const QString& title, const QString& text,
                                           QMessageBox::StandardButtons buttons) {
    // The text stays out of the constructor, to be set only once the format is plain.
    QMessageBox box(icon, title, QString(), buttons, owner);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    const int result = box.exec();
    return result == 0 ? QMessageBox::Cancel : static_cast<QMessageBox::StandardButton>(result);
}

void MessageBoxSink::show(int, const std::string& text) {
    if (m_beforeShow) m_beforeShow();
    ShowMessageBox(m_owner, QMessageBox::Warning, QStringLiteral("Glyphary"),
                   QString::fromStdString(text), QMessageBox::Ok);
}

}  // namespace glyph
