// Decoded pictures as QImages, for tests that compare pixels with Qt's own readers.
#pragma once

#include <QImage>
#include <cstdint>
#include <span>

#include "platform/icon_image.h"
#include "platform/icon_qimage.h"

inline QImage DecodedImage(std::span<const std::uint8_t> bytes) {
    return platform::ToQImage(platform::DecodeIconImage(bytes));
}
