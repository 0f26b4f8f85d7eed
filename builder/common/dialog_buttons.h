// A dialog's OK and Cancel buttons, placed in dialog units: OK is the default and accepts,
// Cancel rejects and is never chosen by Enter.
#pragma once

#include <QRect>

class QDialog;

namespace glyph {

void AddOkCancel(QDialog* dialog, const QRect& okRect, const QRect& cancelRect);

}  // namespace glyph
