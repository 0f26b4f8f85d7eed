// Dialog units from a dialog's own font, so that a dialog laid out in them keeps its
// proportions with any font: 4 horizontal units per average character width, 8 vertical
// units per line.
#pragma once

#include <QFontMetrics>
#include <QRect>
#include <QString>

namespace glyph {

// A dialog's frame: a title with a system menu and a close button, nothing to minimise or
// maximise. Without CustomizeWindowHint the window manager puts its own buttons instead.
inline constexpr Qt::WindowFlags kDialogFrame = Qt::Dialog | Qt::CustomizeWindowHint |
                                                Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                Qt::WindowCloseButtonHint;

class DialogUnits {
  public:
    explicit DialogUnits(const QFontMetrics& fm)
        : m_x(fm.horizontalAdvance(
                  QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
              52.0),
          m_y(fm.height()) {}
    QRect Rect(int x, int y, int w, int h) const {
        return {qRound(x * m_x / 4), qRound(y * m_y / 8), qRound(w * m_x / 4), qRound(h * m_y / 8)};
    }

  private:
    double m_x;
    double m_y;
};

}  // namespace glyph
