#include "platform/extract_icon.h"

#include <algorithm>
#include <vector>

#include "platform/best_icon.h"
#include "platform/display_depth.h"
#include "platform/icon_directory.h"
#include "platform/input_file.h"
#include "platform/ne_module.h"

namespace platform {
namespace {

// No icon image comes near this; a larger claimed length is a damaged file.
constexpr std::uint64_t kMaxImageBytes = 64u << 20;

// An icon file by its content: reserved 0, type 1, at least one entry, and the whole
// directory present.
std::optional<IconDirectory> ReadIconFileDirectory(InputFile& file) {
    auto dir = ReadIcoDirectory(file);
    if (!dir || dir->header.reserved != 0) return std::nullopt;
    return dir;
}

Icon ExtractIcoIcon(InputFile& file, const IconDirectory& dir) {
    std::vector<IconDirEntryInfo> infos;
    infos.reserve(dir.entries.size());
    for (const IconDirEntry& e : dir.entries) infos.push_back(e.info);
    const int best = BestIconEntry(infos, DisplayColourDepth());
    if (best < 0) return {};
    const IconDirEntry& chosen = dir.entries[static_cast<std::size_t>(best)];
    Bytes bits;
    if (chosen.bytes == 0 || chosen.bytes > kMaxImageBytes ||
        !file.readAt(chosen.offset, chosen.bytes, bits))
        return {};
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
    return ReadIconFileDirectory(file) ? 1 : 0;
}

std::uint16_t LookupModuleIconId(const PeModule& module, std::span<const std::uint8_t> group) {
    return LookupIconIdFromDirectory(group, true, [&](std::uint16_t id) {
        // Only a PNG's header counts here, so only the head of each image is read.
        std::optional<IconImageInfo> info;
        std::uint8_t head[kPngHeadBytes];
        if (const auto at = module.locateResource(kRtIcon, ResourceName::fromId(id))) {
            const std::size_t n = std::min<std::size_t>(at->size, sizeof head);
            if (module.readResource(*at, head, n)) info = ReadIconImageInfo({head, n});
        }
        return info;
    });
}

Icon ExtractModuleIcon(const PeModule& module, int index) {
    if (index < 0) return {};
    const auto group =
        module.findResource(ResourceEntry{kRtGroupIcon, static_cast<std::size_t>(index)});
    if (!group) return {};
    const std::uint16_t id = LookupModuleIconId(module, *group);
    if (id == 0) return {};
    const auto bits = module.findResource(kRtIcon, ResourceName::fromId(id));
    if (!bits) return {};
    return CreateIconFromResource(*bits);
}

Icon ExtractNeIcon(InputFile& file, const NeIconTable& icons, int index) {
    const auto* groups = icons.groups();
    if (!groups || index < 0 || static_cast<std::size_t>(index) >= groups->size()) return {};
    Bytes group;
    if (!icons.images() || !ReadNeBlock(file, (*groups)[static_cast<std::size_t>(index)], group))
        return {};
    const std::uint16_t id = LookupIconIdFromDirectory(group, true, [&](std::uint16_t entryId) {
        std::optional<IconImageInfo> info;
        Bytes head;
        if (const NeResource* res = icons.image(entryId);
            res && ReadNeBlock(file, *res, head, kPngHeadBytes)) {
            info = ReadIconImageInfo(head);
        }
        return info;
    });
    const NeResource* chosen = id == 0 ? nullptr : icons.image(id);
    Bytes bits;
    if (!chosen || !ReadNeBlock(file, *chosen, bits)) return {};
    return CreateIconFromResource(bits);
}

Icon ExtractIcon(const std::string& path, int index) {
    if (index < 0) return {};
    InputFile file;
    if (!file.open(path)) return {};
    if (const auto module = PeModule::open(file)) return ExtractModuleIcon(*module, index);
    if (auto table = ReadNeResourceTable(file))
        return ExtractNeIcon(file, NeIconTable(std::move(*table)), index);
    if (index != 0) return {};
    if (const auto dir = ReadIconFileDirectory(file)) return ExtractIcoIcon(file, *dir);
    return {};
}

}  // namespace platform
