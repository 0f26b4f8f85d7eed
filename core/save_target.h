// Saving without risk to the previous file: everything goes to a temporary file beside the
// target, which replaces the target only when all of it was written.
#pragma once

#include <QSaveFile>
#include <cstdint>
#include <span>

namespace glyph {

// Opens the temporary file. A read-only target counts as one that cannot be created, as
// truncating it would.
bool OpenSaveTarget(QSaveFile& file);
bool WriteBytes(QSaveFile& file, std::span<const std::uint8_t> bytes);
bool WriteZeros(QSaveFile& file, std::uint64_t count);

}  // namespace glyph
