#include "platform/shown_icon.h"

#include <vector>

#include "platform/best_icon.h"
#include "platform/icon_directory.h"
#include "platform/icon_image.h"
#include "platform/input_file.h"
#include "platform/ne_module.h"
#include "platform/pe_module.h"

namespace platform {
namespace {

// No icon image is larger; a bigger claim is not read.
constexpr std::uint64_t kMaxImageBytes = 32ull << 20;

// One image of the icon: what its directory entry says, and how to get its bytes.
struct Candidate {
    IconDirEntryInfo info;
    std::uint64_t offset = 0;  // in the file (icon files, NE modules)
    std::uint64_t length = 0;
    std::uint16_t id = 0;  // the RT_ICON identifier (PE modules)
};

// Entries of an icon directory (group resource or icon file) with their own image size for
// PNG images, from their heads.
template <typename Head>
void AddPngSize(Candidate& c, Head head) {
    Bytes bytes;
    if (!head(c, bytes)) return;
    if (const auto info = ReadIconImageInfo(bytes); info && info->isPng) {
        c.info.imageWidth = info->width;
        c.info.imageHeight = info->height;
    }
}

// Images at least size x size when there are any: a smaller one would have to be blown up.
int Choose(std::vector<Candidate>& candidates, int size, int depth) {
    std::vector<IconDirEntryInfo> large, all;
    std::vector<int> largeIndex;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const auto& e = candidates[i].info;
        const int w = e.imageWidth > 0 ? e.imageWidth : (e.width ? e.width : 256);
        const int h = e.imageHeight > 0 ? e.imageHeight : (e.height ? e.height : 256);
        all.push_back(e);
        if (w >= size && h >= size) {
            large.push_back(e);
            largeIndex.push_back(static_cast<int>(i));
        }
    }
    if (!large.empty()) {
        const int best = BestIconEntryForSize(large, depth, size);
        return best < 0 ? -1 : largeIndex[static_cast<std::size_t>(best)];
    }
    return BestIconEntryForSize(all, depth, size);
}

// The entries of a group resource (reserved 0, type 1, the entries all there) that name an
// image.
std::vector<Candidate> GroupEntries(std::span<const std::uint8_t> group) {
    std::vector<Candidate> out;
    const auto dir = ReadGroupDirectory(group);
    if (!dir) return out;
    out.reserve(dir->entries.size());
    for (const IconDirEntry& e : dir->entries) {
        Candidate c;
        c.info = e.info;
        c.id = e.id;
        if (c.id != 0) out.push_back(c);
    }
    return out;
}

PixelBuffer FromPe(const PeModule& module, int size, int depth) {
    const auto group = module.findResource(ResourceEntry{kRtGroupIcon, 0});
    if (!group) return {};
    auto candidates = GroupEntries(*group);
    auto bits = [&](const Candidate& c) {
        return module.findResource(kRtIcon, ResourceName::fromId(c.id));
    };
    for (auto& c : candidates) {
        AddPngSize(c, [&](const Candidate& x, Bytes& out) {
            const auto b = bits(x);
            if (!b) return false;
            out.assign(b->begin(), b->begin() + std::min<std::size_t>(b->size(), kPngHeadBytes));
            return true;
        });
    }
    const int best = Choose(candidates, size, depth);
    if (best < 0) return {};
    const auto chosen = bits(candidates[static_cast<std::size_t>(best)]);
    return chosen ? DecodeIconImage(*chosen) : PixelBuffer();
}

bool ReadRange(InputFile& file, std::uint64_t offset, std::uint64_t length, Bytes& out) {
    if (length == 0 || length > kMaxImageBytes || offset >= file.size()) return false;
    // The last block of a module may have its padding cut off by the end of the file.
    return file.readAt(offset, std::min(length, file.size() - offset), out);
}

PixelBuffer FromCandidates(InputFile& file, std::vector<Candidate>& candidates, int size,
                           int depth) {
    for (auto& c : candidates) {
        AddPngSize(c, [&](const Candidate& x, Bytes& out) {
            return ReadRange(file, x.offset, std::min(x.length, kPngHeadBytes), out);
        });
    }
    const int best = Choose(candidates, size, depth);
    if (best < 0) return {};
    const auto& chosen = candidates[static_cast<std::size_t>(best)];
    Bytes bits;
    if (!ReadRange(file, chosen.offset, chosen.length, bits)) return {};
    return DecodeIconImage(bits);
}

PixelBuffer FromNe(InputFile& file, const NeIconTable& icons, int size, int depth) {
    const auto* groups = icons.groups();
    if (!groups || !icons.images() || groups->empty()) return {};
    Bytes group;
    const auto& first = groups->front();
    if (!ReadRange(file, first.offset, first.length, group)) return {};
    std::vector<Candidate> found;
    for (auto c : GroupEntries(group)) {
        const NeResource* image = icons.image(c.id);
        if (!image) continue;
        c.offset = image->offset;
        c.length = image->length;
        found.push_back(c);
    }
    return FromCandidates(file, found, size, depth);
}

PixelBuffer FromIcoFile(InputFile& file, int size, int depth) {
    const auto dir = ReadIcoDirectory(file);
    if (!dir || dir->header.reserved != 0) return {};
    std::vector<Candidate> candidates;
    for (const IconDirEntry& e : dir->entries) {
        Candidate c;
        c.info = e.info;
        c.length = e.bytes;
        c.offset = e.offset;
        candidates.push_back(c);
    }
    return FromCandidates(file, candidates, size, depth);
}

}  // namespace

PixelBuffer ShownIconPicture(const std::string& path, int size, int displayDepth) {
    if (size <= 0) return {};
    if (const auto module = PeModule::open(path)) return FromPe(*module, size, displayDepth);
    InputFile file;
    if (!file.open(path)) return {};
    if (auto table = ReadNeResourceTable(file))
        return FromNe(file, NeIconTable(std::move(*table)), size, displayDepth);
    return FromIcoFile(file, size, displayDepth);
}

}  // namespace platform
