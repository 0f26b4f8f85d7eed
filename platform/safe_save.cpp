#include "safe_save.h"

#include <QFileInfo>
#include <algorithm>
#include <array>

namespace platform {

bool SafeSave::open() {
    const QFileInfo target(m_file.fileName());
    if (target.exists() && !target.isWritable()) return false;
    return m_file.open(QIODevice::WriteOnly);
}

bool SafeSave::write(std::span<const std::uint8_t> bytes) {
    return bytes.empty() ||
           m_file.write(reinterpret_cast<const char*>(bytes.data()),
                        static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

bool SafeSave::writeZeros(std::uint64_t count) {
    static const std::array<std::uint8_t, 4096> zeros{};
    while (count > 0) {
        const std::uint64_t chunk = std::min<std::uint64_t>(count, zeros.size());
        if (!write(std::span(zeros).first(chunk))) return false;
        count -= chunk;
    }
    return true;
}

bool SafeSave::commit() {
    if (m_file.commit()) return true;
    m_file.cancelWriting();
    return false;
}

void SafeSave::cancel() { m_file.cancelWriting(); }

}  // namespace platform
