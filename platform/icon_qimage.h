// The GUIs' side of decoded pictures: plain pixel buffers and display icons as QImages.
// Only the programs with windows link this; the formats and glyphtool stay free of Qt Gui.
#pragma once

#include <QImage>

#include "platform/icon_image.h"
#include "platform/pixel_buffer.h"

namespace platform {

// The picture as an ARGB32 image sharing the buffer's pixels (read-only: a change copies).
QImage ToQImage(std::shared_ptr<const PixelBuffer> picture);
// A deep copy, for a picture that is not shared.
QImage ToQImage(const PixelBuffer& picture);

// The icon as it is shown: 32x32 ARGB32, scaled smoothly from another size. Made once per
// icon and kept with it (and its copies); a null image for a null icon.
QImage DisplayImage(const Icon& icon);

}  // namespace platform
