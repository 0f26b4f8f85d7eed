#include "platform/best_icon.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/display_depth.h"

namespace platform {
namespace {

// A PNG header may claim any size up to 2^31; beyond this every size is as bad, and the
// sums below stay far from overflow.
constexpr int kLargestSide = 1 << 16;

struct Candidate {
    int distance = 0;  // |w - size| + |h - size|
    int area = 0;      // w + h, to prefer the larger of two equally distant sizes
    int bits = 0;
};

// Bits per pixel of an entry. Many directories leave the bit count 0 and give only the
// colour count: 2 colours is 1 bit, up to 4 is 2, up to 16 is 4, anything else (including
// 0, "256 or more") is taken as 8.
int EntryBits(const IconDirEntryInfo& e) {
    if (e.bitCount != 0) return e.bitCount;
    if (e.colourCount == 0) return 8;
    if (e.colourCount <= 2) return 1;
    if (e.colourCount <= 4) return 2;
    if (e.colourCount <= 16) return 4;
    return 8;
}

// One side of an entry: the image's own when known, else the stored byte (0 is 256).
int Side(int image, std::uint8_t stored) {
    if (image > 0) return std::min(image, kLargestSide);
    return stored ? stored : 256;
}

Candidate Describe(const IconDirEntryInfo& e, int size) {
    const int w = Side(e.imageWidth, e.width);
    const int h = Side(e.imageHeight, e.height);
    return {std::abs(w - size) + std::abs(h - size), w + h, EntryBits(e)};
}

// The best fit: the size closest to the wanted one (the larger one when two are equally close),
// then the deepest bit count the display shows, else the shallowest beyond it. Equal
// candidates are not better, so the earliest of them stays.
bool Better(const Candidate& a, const Candidate& b, int depth) {
    if (a.distance != b.distance) return a.distance < b.distance;
    if (a.area != b.area) return a.area > b.area;
    const bool aFits = a.bits <= depth;
    const bool bFits = b.bits <= depth;
    if (aFits != bFits) return aFits;
    return aFits ? a.bits > b.bits : a.bits < b.bits;
}

}  // namespace

int BestIconEntry(std::span<const IconDirEntryInfo> entries, int displayDepth) {
    return BestIconEntryForSize(entries, displayDepth, kLargeIconSize);
}

int BestIconEntryForSize(std::span<const IconDirEntryInfo> entries, int displayDepth, int size) {
    size = std::clamp(size, 1, kLargestSide);
    int best = -1;
    Candidate bestC;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Candidate c = Describe(entries[i], size);
        if (best < 0 || Better(c, bestC, displayDepth)) {
            best = static_cast<int>(i);
            bestC = c;
        }
    }
    return best;
}

// A group is malformed, and nothing fits, when its header is not that of an icon group
// (reserved 0, type 1; type 2 for cursors) or its entries run past the bytes. Entries with
// image identifier 0 name no image and are passed over.
std::uint16_t LookupIconIdFromDirectory(std::span<const std::uint8_t> group, bool isIcon) {
    return LookupIconIdFromDirectory(group, isIcon, nullptr);
}

std::uint16_t LookupIconIdFromDirectory(std::span<const std::uint8_t> group, bool isIcon,
                                        const IconImageInfoLookup& imageInfo) {
    const auto dir = ReadGroupDirectory(group, isIcon ? 1 : 2);
    if (!dir) return 0;

    // With one image there is nothing to choose, and no image's own header to read.
    const auto named = [](const IconDirEntry& e) { return e.id != 0; };
    const auto end = dir->entries.end();
    const auto first = std::find_if(dir->entries.begin(), end, named);
    if (first == end) return 0;
    if (std::find_if(std::next(first), end, named) == end) return first->id;
    std::vector<IconDirEntryInfo> infos;
    std::vector<std::uint16_t> ids;
    infos.reserve(dir->entries.size());
    ids.reserve(dir->entries.size());
    for (const IconDirEntry& e : dir->entries) {
        if (e.id == 0) continue;
        IconDirEntryInfo info = e.info;
        if (imageInfo) {
            if (const auto image = imageInfo(e.id); image && image->isPng) {
                info.imageWidth = image->width;
                info.imageHeight = image->height;
            }
        }
        infos.push_back(info);
        ids.push_back(e.id);
    }
    const int best = BestIconEntry(infos, DisplayColourDepth());
    return best < 0 ? 0 : ids[static_cast<std::size_t>(best)];
}

}  // namespace platform
