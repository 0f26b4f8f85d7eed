// A place in an icon list, in pixels of the list.
#pragma once

#include <cstdint>

namespace glyph {

struct ListPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const ListPoint&) const = default;
};

}  // namespace glyph
