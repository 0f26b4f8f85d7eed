#include "platform/best_icon.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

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

namespace {

// The rule for a 32x32 icon over a directory's entries: those that name an image count;
// with one of them there is nothing to choose, and no image's own header to read; of more,
// each PNG image counts with its own size. The index of the chosen entry, -1 when none names one.
template <typename Names, typename PngInfo>
int ChooseNamed(std::span<const IconDirEntry> entries, Names names, PngInfo pngInfo, int depth) {
    std::vector<std::size_t> named;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (names(i)) named.push_back(i);
    if (named.empty()) return -1;
    if (named.size() == 1) return static_cast<int>(named.front());
    std::vector<IconDirEntryInfo> infos;
    infos.reserve(named.size());
    for (const std::size_t i : named) {
        IconDirEntryInfo info = entries[i].info;
        if (const auto image = pngInfo(i)) {
            info.imageWidth = image->width;
            info.imageHeight = image->height;
        }
        infos.push_back(info);
    }
    const int best = BestIconEntry(infos, depth);
    return best < 0 ? -1 : static_cast<int>(named[static_cast<std::size_t>(best)]);
}

}  // namespace

// A group is malformed, and nothing fits, when its header is not that of an icon group
// (reserved 0, type 1; type 2 for cursors) or its entries run past the bytes. Entries with
// image identifier 0 name no image and are passed over.
std::uint16_t LookupIconIdFromDirectory(std::span<const std::uint8_t> group, bool isIcon,
                                        int displayDepth) {
    return LookupIconIdFromDirectory(group, isIcon, nullptr, displayDepth);
}

std::uint16_t LookupIconIdFromDirectory(std::span<const std::uint8_t> group, bool isIcon,
                                        const IconImageInfoLookup& imageInfo, int displayDepth) {
    const auto dir = ReadGroupDirectory(group, isIcon ? 1 : 2);
    if (!dir) return 0;
    const auto& entries = dir->entries;
    const int best = ChooseNamed(
        std::span<const IconDirEntry>(entries), [&](std::size_t i) { return entries[i].id != 0; },
        [&](std::size_t i) -> std::optional<IconImageInfo> {
            if (!imageInfo) return std::nullopt;
            auto image = imageInfo(entries[i].id);
            if (!image || !image->isPng) return std::nullopt;
            return image;
        },
        displayDepth);
    return best < 0 ? 0 : entries[static_cast<std::size_t>(best)].id;
}

int BestLargeIconImage(const ImageSet& set, int displayDepth) {
    return ChooseNamed(
        std::span<const IconDirEntry>(set.directory().entries),
        [&](std::size_t i) { return set.namesImage(i); },
        [&](std::size_t i) { return set.pngInfo(i); }, displayDepth);
}

}  // namespace platform
