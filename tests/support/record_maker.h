// Records for tests: an icon record holding a copy of the given image bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/icon_entry.h"

namespace glyph::test {

// The image of a record read from `file` at `index`; no file and -1 for one made in memory.
inline std::unique_ptr<CIconEntry> MakeRecord(const std::vector<std::uint8_t>& image,
                                              const std::string& file = {}, int index = -1) {
    auto block = std::make_unique<std::uint8_t[]>(image.size());
    std::copy(image.begin(), image.end(), block.get());
    return std::make_unique<CIconEntry>(std::move(block), static_cast<std::uint32_t>(image.size()),
                                        file, index);
}

}  // namespace glyph::test
