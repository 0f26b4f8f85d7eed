// Reading one icon image out of an icon file, a 32x32 bitmap or (by index) a 16-bit module.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/messages.h"
#include "platform/best_icon.h"
#include "platform/input_file.h"

namespace glyph {

// A reader's result: the image block and its byte count, owned by the caller.
struct ImageBlock {
    std::unique_ptr<std::uint8_t[]> bits;
    std::uint32_t size = 0;
};

// A new block holding a copy of the bytes; null when it cannot be allocated.
std::unique_ptr<std::uint8_t[]> CopyBlock(std::span<const std::uint8_t> bytes);
// A new block of size bytes, zero-filled unless the caller fills it all; null when it
// cannot be allocated.
std::unique_ptr<std::uint8_t[]> AllocateBlock(std::uint64_t size, bool zeroed = true);

// Each reader reports its failures to messages.

// By file name: ".ico" anywhere in the lower-cased path reads an icon file, ".bmp" a
// bitmap, anything else the index-th icon of a 16-bit module.
// A module's image is chosen as for a display of displayDepth bits.
std::optional<ImageBlock> ReadIconImage(MessageSink& messages, const std::string& path, int index,
                                        int displayDepth = platform::kDefaultDisplayDepth);
// The preferred image of an icon file: the first of the highest colour count, counting
// 16-pixel-high images as 0.
std::optional<ImageBlock> ReadIconFile(MessageSink& messages, const std::string& path);
// The same over the file already open (path names it in messages).
std::optional<ImageBlock> ReadIconFile(MessageSink& messages, const std::string& path,
                                       platform::InputFile& file);
// A 32x32 bitmap of 1 or 4 bits per pixel as an opaque icon image.
std::optional<ImageBlock> ReadBitmapFile(MessageSink& messages, const std::string& path);
std::optional<ImageBlock> ReadBitmapFile(MessageSink& messages, const std::string& path,
                                         platform::InputFile& file);

}  // namespace glyph
