// Reading one icon image out of an icon file, a 32x32 bitmap or (by index) a 16-bit module.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace glyph {

// A reader's result: the image block and its byte count, owned by the caller.
struct ImageBlock {
    std::unique_ptr<std::uint8_t[]> bits;
    std::uint32_t size = 0;
};

// A new block holding a copy of the bytes; null when it cannot be allocated.
std::unique_ptr<std::uint8_t[]> CopyBlock(std::span<const std::uint8_t> bytes);

// By file name: ".ico" anywhere in the lower-cased path reads an icon file, ".bmp" a
// bitmap, anything else the index-th icon of a 16-bit module.
std::optional<ImageBlock> ReadIconImage(const QString& path, int index);
// The preferred image of an icon file: the first of the highest colour count, counting
// 16-pixel-high images as 0.
std::optional<ImageBlock> ReadIconFile(const QString& path);
// A 32x32 bitmap of 1 or 4 bits per pixel as an opaque icon image.
std::optional<ImageBlock> ReadBitmapFile(const QString& path);

}  // namespace glyph
