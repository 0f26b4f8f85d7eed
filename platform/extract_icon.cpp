#include "platform/extract_icon.h"

#include <algorithm>

#include "platform/best_icon.h"
#include "platform/icon_directory.h"
#include "platform/image_set.h"
#include "platform/input_file.h"
#include "platform/ne_module.h"

namespace platform {
namespace {

// An icon file told by its content: its directory reads and its reserved word is 0.
std::unique_ptr<IcoFileImages> OpenIconFileByContent(InputFile& file) {
    auto set = IcoFileImages::open(file);
    if (!set || set->directory().header.reserved != 0) return nullptr;
    return set;
}

// The best image of a set for a 32x32 icon, as a display icon. An icon file's image must be
// there whole; a module's last block may lack some of its padding.
Icon ExtractFromSet(const ImageSet& set, int displayDepth, bool whole) {
    const int best = BestLargeIconImage(set, displayDepth);
    if (best < 0) return {};
    const auto i = static_cast<std::size_t>(best);
    Bytes bits;
    if (!set.bytes(i, bits) || (whole && bits.size() != set.length(i))) return {};
    return CreateIconFromResource(bits);
}

}  // namespace

int ExtractIconCount(const std::string& path) {
    InputFile file;
    if (!file.open(path)) return 0;
    return ExtractIconCount(file);
}

int ExtractIconCount(InputFile& file) {
    if (const auto module = PeModule::open(file)) {
        return static_cast<int>(module->resourceCount(kRtGroupIcon));
    }
    if (const auto table = ReadNeResourceTable(file)) {
        const auto* groups = NeEntries(*table, kRtGroupIcon);
        return groups ? static_cast<int>(groups->size()) : 0;
    }
    return OpenIconFileByContent(file) ? 1 : 0;
}

std::uint16_t LookupModuleIconId(const PeModule& module, std::span<const std::uint8_t> group,
                                 int displayDepth) {
    return LookupIconIdFromDirectory(
        group, true,
        [&](std::uint16_t id) {
            // Only a PNG's header counts here, so only the head of each image is read.
            std::optional<IconImageInfo> info;
            std::uint8_t head[kPngHeadBytes];
            if (const auto at = module.locateResource(kRtIcon, ResourceName::fromId(id))) {
                const std::size_t n = std::min<std::size_t>(at->size, sizeof head);
                if (module.readResource(*at, head, n)) info = ReadIconImageInfo({head, n});
            }
            return info;
        },
        displayDepth);
}

Icon ExtractModuleIcon(const PeModule& module, int index, int displayDepth) {
    if (index < 0) return {};
    const auto set = PeIconGroup::open(module, static_cast<std::size_t>(index));
    return set ? ExtractFromSet(*set, displayDepth, false) : Icon();
}

Icon ExtractNeIcon(InputFile& file, const NeIconTable& icons, int index, int displayDepth) {
    if (index < 0) return {};
    const auto set = NeIconGroup::open(file, icons, static_cast<std::size_t>(index));
    return set ? ExtractFromSet(*set, displayDepth, false) : Icon();
}

Icon ExtractIcoIcon(InputFile& file, int displayDepth) {
    const auto set = OpenIconFileByContent(file);
    return set ? ExtractFromSet(*set, displayDepth, true) : Icon();
}

Icon ExtractIcon(const std::string& path, int index, int displayDepth) {
    if (index < 0) return {};
    InputFile file;
    if (!file.open(path)) return {};
    if (const auto module = PeModule::open(file))
        return ExtractModuleIcon(*module, index, displayDepth);
    if (auto table = ReadNeResourceTable(file))
        return ExtractNeIcon(file, NeIconTable(std::move(*table)), index, displayDepth);
    if (index != 0) return {};
    return ExtractIcoIcon(file, displayDepth);
}

}  // namespace platform
