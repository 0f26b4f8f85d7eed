// Bytes between the builders' vectors and the QByteArrays of Qt's readers and the GUI tests.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <span>
#include <vector>

namespace glyph::test {

inline std::vector<std::uint8_t> ToBytes(const QByteArray& a) {
    return std::vector<std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(a.constData()),
        reinterpret_cast<const std::uint8_t*>(a.constData()) + a.size());
}

inline QByteArray ToQByteArray(std::span<const std::uint8_t> bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

}  // namespace glyph::test
