#include "platform/shown_icon.h"

#include <vector>

#include "platform/best_icon.h"
#include "platform/image_set.h"
#include "platform/input_file.h"
#include "platform/ne_module.h"
#include "platform/pe_module.h"

namespace platform {

// Of the images that are there, each PNG image counting with its own size (read from its
// head), those at least size x size when there are any (a smaller one would have to be
// blown up); of them the best fit.
int ChooseImageForSize(const ImageSet& set, int size, int depth) {
    std::vector<IconDirEntryInfo> large, all;
    std::vector<std::size_t> largeIndex, allIndex;
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (!set.namesImage(i) || !set.present(i)) continue;
        const IconDirEntryInfo e = set.sizedInfo(i);
        const int w = e.imageWidth > 0 ? e.imageWidth : (e.width ? e.width : 256);
        const int h = e.imageHeight > 0 ? e.imageHeight : (e.height ? e.height : 256);
        all.push_back(e);
        allIndex.push_back(i);
        if (w >= size && h >= size) {
            large.push_back(e);
            largeIndex.push_back(i);
        }
    }
    const bool fromLarge = !large.empty();
    const int best = BestIconEntryForSize(fromLarge ? large : all, depth, size);
    if (best < 0) return -1;
    return static_cast<int>((fromLarge ? largeIndex : allIndex)[static_cast<std::size_t>(best)]);
}

PixelBuffer ShownSetPicture(const ImageSet& set, int size, int depth) {
    const int best = ChooseImageForSize(set, size, depth);
    Bytes bits;
    if (best < 0 || !set.bytes(static_cast<std::size_t>(best), bits)) return {};
    return DecodeIconImage(bits);
}

namespace {

PixelBuffer Shown(const ImageSet* set, int size, int depth) {
    return set ? ShownSetPicture(*set, size, depth) : PixelBuffer();
}

}  // namespace

PixelBuffer ShownIconPicture(const std::string& path, int size, int displayDepth) {
    if (size <= 0) return {};
    InputFile file;
    if (!file.open(path)) return {};
    file.bufferReads();
    if (const auto module = PeModule::open(file))
        return Shown(PeIconGroup::open(*module, 0).get(), size, displayDepth);
    if (auto table = ReadNeResourceTable(file)) {
        const NeIconTable icons(std::move(*table));
        return Shown(NeIconGroup::open(file, icons, 0).get(), size, displayDepth);
    }
    return Shown(IcoFileImages::open(file).get(), size, displayDepth);
}

}  // namespace platform
