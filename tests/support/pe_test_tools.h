// Shared by the module tests: the PE fixture files, running the icoutils peer, a scoped
// display depth and deterministic damage of file bytes.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "platform/input_file.h"
#include "support/qt_bytes.h"
#include "support/tools.h"

namespace glyph::test {

inline QString PeFixture(const char* name) {
    return QStringLiteral(GLYPH_FIXTURES "/pe/") + QString::fromLatin1(name);
}

inline const std::vector<const char*>& PeFixtureNames() {
    static const std::vector<const char*> names = {"icons32.dll", "icons64.dll", "noicons.dll"};
    return names;
}

// A deterministic series of damaged copies: each has 1 to 4 bytes changed, half of the
// changes inside the given hot ranges (headers, tables), the rest anywhere.
class ByteFlipper {
  public:
    struct Range {
        std::uint64_t offset;
        std::uint64_t length;
    };
    ByteFlipper(const platform::Bytes& original, std::vector<Range> hot, std::uint32_t seed)
        : m_original(original), m_hot(std::move(hot)), m_rng(seed) {}

    platform::Bytes next() {
        platform::Bytes b = m_original;
        if (b.empty()) return b;
        const int flips = 1 + static_cast<int>(m_rng() % 4);
        for (int i = 0; i < flips; ++i) {
            std::uint64_t at = m_rng() % b.size();
            if (!m_hot.empty() && (m_rng() & 1)) {
                const Range& r = m_hot[m_rng() % m_hot.size()];
                if (r.length > 0) at = (r.offset + m_rng() % r.length) % b.size();
            }
            b[at] ^= static_cast<std::uint8_t>(1 + m_rng() % 255);
        }
        return b;
    }

  private:
    platform::Bytes m_original;
    std::vector<Range> m_hot;
    std::mt19937 m_rng;
};

}  // namespace glyph::test
