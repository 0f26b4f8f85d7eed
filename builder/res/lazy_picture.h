// A picture drawn at one size and again at twice that size for screens of twice the density,
// each read from its file the first time a size needs it. Qt's own icons read and decode
// every file they are given as they are made, which at start-up would decode every toolbar
// picture at both densities before the window shows.
#pragma once

#include <QIcon>
#include <QSize>
#include <QString>

namespace glyph {

// stem.png at `size` and stem@2x.png at twice that; both must exist at those sizes.
QIcon LazyPicture(const QString& stem, QSize size);

}  // namespace glyph
