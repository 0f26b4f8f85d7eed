// Panes of distinct records for the library writers' benchmarks: 32x32 16-colour icon images
// whose pixels depend on a seed, so that no two records of a pane are alike.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "core/icon_entry.h"
#include "core/icon_pane.h"
#include "platform/byte_reader.h"

namespace bench {

inline std::unique_ptr<glyph::CIconEntry> Icon(unsigned seed) {
    constexpr std::uint32_t kSize = 744;
    auto bits = std::make_unique<std::uint8_t[]>(kSize);
    std::span<std::uint8_t> b(bits.get(), kSize);
    platform::SetU32(b, 0, 40);
    platform::SetU32(b, 4, 32);
    platform::SetU32(b, 8, 64);
    platform::SetU16(b, 12, 1);
    platform::SetU16(b, 14, 4);
    for (std::uint32_t i = 40; i < kSize; ++i) b[i] = static_cast<std::uint8_t>(i * 31 + seed * 7);
    auto record = std::make_unique<glyph::CIconEntry>();
    record->m_pBits = std::move(bits);
    record->m_nSize = kSize;
    return record;
}

// Appends n records, seeded 0 to n - 1.
inline void Fill(glyph::IconVectorPane& pane, int n) {
    for (int i = 0; i < n; ++i) pane.Records().push_back(Icon(static_cast<unsigned>(i)));
}

}  // namespace bench
