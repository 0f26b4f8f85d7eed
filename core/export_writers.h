// Writing one icon image as an icon file (.ico), a bitmap (.bmp) or a PNG image (.png).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/export_kind.h"
#include "core/messages.h"
#include "platform/safe_save.h"

namespace glyph {

// Each reports its failures to messages. Each returns false at once, writing and showing nothing,
// for an empty image. They write to a temporary file beside the target and replace the target only
// when all was written; a target that does not exist yet is created directly when `newTarget` says
// so. With a batch, a target that is replaced is replaced when the batch commits.
bool WriteIconFile(MessageSink& messages, const std::string& path,
                   std::span<const std::uint8_t> bits,
                   platform::NewTarget newTarget = platform::NewTarget::Safe,
                   platform::SaveBatch* batch = nullptr);
bool WriteBitmapFile(MessageSink& messages, const std::string& path,
                     std::span<const std::uint8_t> bits,
                     platform::NewTarget newTarget = platform::NewTarget::Safe,
                     platform::SaveBatch* batch = nullptr);

// The image decoded and written as a PNG at its own size; "cannot decode" with the path
// when it does not decode.
bool WritePngFile(MessageSink& messages, const std::string& path,
                  std::span<const std::uint8_t> bits,
                  platform::NewTarget newTarget = platform::NewTarget::Safe,
                  platform::SaveBatch* batch = nullptr);

// Bytes made already (a whole icon file, a PNG) written as the writers above write theirs,
// with the same messages on failure.
bool WriteExportBytes(MessageSink& messages, const std::string& path,
                      std::span<const std::uint8_t> bytes,
                      platform::NewTarget newTarget = platform::NewTarget::Safe,
                      platform::SaveBatch* batch = nullptr);

// The export of both programs: the writer of the kind; each reports its own failures.
bool ExportImage(MessageSink& messages, const std::string& path, std::span<const std::uint8_t> bits,
                 ExportKind kind, platform::NewTarget newTarget = platform::NewTarget::Safe,
                 platform::SaveBatch* batch = nullptr);

}  // namespace glyph
