// Writing one icon image as an icon file (.ico) or as a bitmap (.bmp).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/safe_save.h"

namespace glyph {

// Both return false at once, writing and showing nothing, for an empty image. They write to
// a temporary file beside the target and replace the target only when all was written; a
// target that does not exist yet is created directly when `newTarget` says so. With a batch,
// a target that is replaced is replaced when the batch commits.
bool WriteIconFile(const std::string& path, std::span<const std::uint8_t> bits,
                   platform::NewTarget newTarget = platform::NewTarget::Safe,
                   platform::SaveBatch* batch = nullptr);
bool WriteBitmapFile(const std::string& path, std::span<const std::uint8_t> bits,
                     platform::NewTarget newTarget = platform::NewTarget::Safe,
                     platform::SaveBatch* batch = nullptr);

}  // namespace glyph
