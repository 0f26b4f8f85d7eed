/*
 * Each message blocks its caller in a nested event loop until the user dismisses the box; the
 * message number is ignored.
 */
#include "message_box.h"

#include <QMessageBox>

namespace glyph {

void MessageBoxSink::show(int, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Glyphary"), text, QMessageBox::Ok,
                    m_owner);
    box.exec();
}

}  // namespace glyph
