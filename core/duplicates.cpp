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
// is an equivalence, so that is every member of a group but its first: records are chained
// by hash, and each candidate that is the first of its group confirms, byte by byte, the
// later records of its chain that equal it.
DuplicateScan::DuplicateScan(const IconRecords& records)
    : m_records(records), m_nextSameHash(records.size(), kNone), m_keptOf(records.size(), kNone) {
    std::unordered_map<std::size_t, std::size_t> last;
    last.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!records[i]) continue;
        const auto [it, added] = last.try_emplace(HashImage(*records[i]), i);
        if (!added) {
            m_nextSameHash[it->second] = i;
            it->second = i;
        }
    }
}

void DuplicateScan::Next() {
    if (Done()) return;
    const std::size_t i = m_nScanned++;
    if (!m_records[i] || m_keptOf[i] != kNone) return;
    for (std::size_t j = m_nextSameHash[i]; j != kNone; j = m_nextSameHash[j])
        if (m_keptOf[j] == kNone && m_records[j]->IsSameImage(*m_records[i])) m_keptOf[j] = i;
}

std::vector<Duplicate> DuplicateScan::Found() const {
    std::vector<Duplicate> found;
    for (std::size_t j = 0; j < m_keptOf.size(); ++j)
        if (m_keptOf[j] != kNone) found.push_back({j, m_keptOf[j]});
    return found;
}

std::vector<Duplicate> FindDuplicatesWithKept(const IconRecords& records) {
    DuplicateScan scan(records);
    while (!scan.Done()) scan.Next();
    return scan.Found();
}

std::vector<std::size_t> FindDuplicates(const IconRecords& records) {
    std::vector<std::size_t> positions;
    for (const Duplicate& d : FindDuplicatesWithKept(records)) positions.push_back(d.position);
    return positions;
}

}  // namespace glyph
