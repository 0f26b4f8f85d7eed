/*
 * Gives a dialog its two closing buttons, as children it deletes with itself, and ties their
 * clicks to its accept and reject slots.
 */
#include "builder/common/dialog_buttons.h"

#include <QDialog>
#include <QPushButton>

namespace glyph {

void AddOkCancel(QDialog* dialog, const QRect& okRect, const QRect& cancelRect) {
    auto* ok = new QPushButton(QStringLiteral("&OK"), dialog);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setGeometry(okRect);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setGeometry(cancelRect);
    // Otherwise Cancel would become the default button while it has the focus.
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

}  // namespace glyph
