#include "duplicates.h"

#include <functional>
#include <string_view>
#include <unordered_map>

namespace glyph {
namespace {

std::size_t HashImage(const CIconEntry& record) {
    const auto bits = record.Bits();
    const std::string_view view(reinterpret_cast<const char*>(bits.data()), bits.size());
    // The byte count takes part in IsSameImage even when no bytes are held.
    const std::size_t h = std::hash<std::string_view>{}(view);
    return h ^ (std::size_t{record.m_nSize} + 0x9E3779B9u + (h << 6) + (h >> 2));
}

}  // namespace

// The pairwise scan selects every item that equals some earlier item. Equality of images
// is an equivalence, so that is every member of a group but its first: one pass that keeps
// the first of each group, found by hash and confirmed byte by byte, selects the same items.
std::vector<Duplicate> FindDuplicatesWithKept(const IconRecords& records) {
    std::unordered_multimap<std::size_t, std::size_t> firsts;
    firsts.reserve(records.size());
    std::vector<Duplicate> duplicates;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!records[i]) continue;
        const std::size_t hash = HashImage(*records[i]);
        const auto [begin, end] = firsts.equal_range(hash);
        auto it = begin;
        while (it != end && !records[it->second]->IsSameImage(*records[i])) ++it;
        if (it != end)
            duplicates.push_back({i, it->second});
        else
            firsts.emplace(hash, i);
    }
    return duplicates;
}

std::vector<std::size_t> FindDuplicates(const IconRecords& records) {
    std::vector<std::size_t> positions;
    for (const Duplicate& d : FindDuplicatesWithKept(records)) positions.push_back(d.position);
    return positions;
}

}  // namespace glyph
