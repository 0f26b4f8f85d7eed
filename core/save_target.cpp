/*
 * Writes through a QSaveFile, whose target stays unchanged until commit(), a call left to the
 * caller.
 */
#include "save_target.h"

#include <QFileInfo>
#include <algorithm>
#include <array>

namespace glyph {

bool OpenSaveTarget(QSaveFile& file) {
    const QFileInfo target(file.fileName());
    // exists() is needed because isWritable() is also false for a missing file, which would refuse
    // new names.
    if (target.exists() && !target.isWritable()) return false;
    return file.open(QIODevice::WriteOnly);
}

bool WriteBytes(QSaveFile& file, std::span<const std::uint8_t> bytes) {
    // A short write counts as failure.
    return bytes.empty() ||
           file.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

bool WriteZeros(QSaveFile& file, std::uint64_t count) {
    static const std::array<std::uint8_t, 4096> zeros{};
    while (count > 0) {
        // A count of 10000 goes out as 4096, 4096 and 1808.
        const std::uint64_t chunk = std::min<std::uint64_t>(count, zeros.size());
        if (!WriteBytes(file, std::span(zeros).first(chunk))) return false;
        count -= chunk;
    }
    return true;
}

}  // namespace glyph
