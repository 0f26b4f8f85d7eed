// The GUIs' side of decoded pictures: plain pixel buffers and display icons as QImages.
// Only the programs with windows link this; the formats and glyphtool stay free of Qt Gui.
#pragma once

#include <QImage>
#include <QPixmap>

class QPainter;
class QRect;

#include "platform/icon_image.h"
#include "platform/pixel_buffer.h"

namespace platform {

// The picture as an ARGB32 image sharing the buffer's pixels (read-only: a change copies).
QImage ToQImage(std::shared_ptr<const PixelBuffer> picture);
// A deep copy, for a picture that is not shared.
QImage ToQImage(const PixelBuffer& picture);

// The icon as it is shown: 32x32 ARGB32, from a smaller size enlarged as EnlargedPicture
// does, from another size scaled smoothly. Made once per icon and kept with it (and its
// copies); a null image for a null icon.
QImage DisplayImage(const Icon& icon);

// An icon is a picture of pixels the user will save, so it is enlarged by whole multiples
// with every pixel kept square; smooth scaling only where the ratio is not whole or the
// picture shrinks.
bool KeepsPixels(QSize from, QSize to);
QImage EnlargedPicture(const QImage& picture, QSize to);
// Draws the picture over target (logical coordinates) at the painter's device pixels.
void DrawIconPicture(QPainter& painter, const QRect& target, const QImage& picture);
// The picture as a pixmap of its own logical size for a screen of the given pixel ratio.
QPixmap IconPixmap(const QImage& picture, qreal devicePixelRatio);

}  // namespace platform
