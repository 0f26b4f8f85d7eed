// Panes from image bytes and the bytes of their records, for the tests of the writers and the
// duplicate finder.
#pragma once

#include <cstdint>
#include <vector>

#include "core/icon_pane.h"
#include "support/record_maker.h"

namespace glyph::test {

using ByteVector = std::vector<std::uint8_t>;

inline void FillPane(IconVectorPane& pane, const std::vector<ByteVector>& images) {
    for (const auto& image : images) pane.Records().push_back(MakeRecord(image));
}

inline ByteVector RecordBytes(const CIconEntry& record) {
    const auto bits = record.Bits();
    return ByteVector(bits.begin(), bits.end());
}

}  // namespace glyph::test
