#include "platform/extract_icon.h"

#include <algorithm>
#include <vector>

#include "platform/best_icon.h"
#include "platform/byte_reader.h"
#include "platform/display_depth.h"
#include "platform/input_file.h"
#include "platform/ne_module.h"

namespace platform {
namespace {

constexpr std::uint16_t kNeGroupIcon = 0x8000 | kRtGroupIcon;
constexpr std::uint16_t kNeIcon = 0x8000 | kRtIcon;
constexpr std::uint64_t kIcoHeaderSize = 6;
constexpr std::uint64_t kIcoEntrySize = 16;
// No icon image comes near this; a larger claimed length is a damaged file.
constexpr std::uint64_t kMaxImageBytes = 64u << 20;

// The icon groups of an NE module, in table order (over every RT_GROUP_ICON type entry).
std::vector<NeResource> NeEntries(const NeResourceTable& table, std::uint16_t typeId) {
    std::vector<NeResource> out;
    for (const auto& t : table.types) {
        if (t.typeId == typeId) out.insert(out.end(), t.entries.begin(), t.entries.end());
    }
    return out;
}

// A resource block's bytes. The last block of a module may have its padding cut off by
// the end of the file: what is there of it is read.
bool ReadNeBlock(InputFile& file, const NeResource& res, Bytes& out) {
    if (res.offset >= file.size()) return false;
    const std::uint64_t length = std::min({res.length, file.size() - res.offset, kMaxImageBytes});
    return length > 0 && file.readAt(res.offset, length, out);
}

Icon ExtractNeIcon(InputFile& file, const NeResourceTable& table, int index) {
    const auto groups = NeEntries(table, kNeGroupIcon);
    if (index < 0 || static_cast<std::size_t>(index) >= groups.size()) return {};
    Bytes group;
    if (!ReadNeBlock(file, groups[static_cast<std::size_t>(index)], group)) return {};
    const std::uint16_t id = LookupIconIdFromDirectory(group);
    if (id == 0) return {};
    for (const auto& image : NeEntries(table, kNeIcon)) {
        if (NeIdValue(image.id) != NeIdValue(id)) continue;
        Bytes bits;
        if (!ReadNeBlock(file, image, bits)) return {};
        return CreateIconFromResource(bits);
    }
    return {};
}

struct IcoDirectory {
    std::vector<IconDirEntryInfo> infos;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;  // (bytes, offset)
};

// An icon file by its content: reserved 0, type 1, at least one entry, and the whole
// directory present.
std::optional<IcoDirectory> ReadIcoDirectory(InputFile& file) {
    Bytes head;
    if (!file.readAt(0, kIcoHeaderSize, head)) return std::nullopt;
    const ByteReader h(head);
    const std::uint16_t count = *h.u16(4);
    if (*h.u16(0) != 0 || *h.u16(2) != 1 || count == 0) return std::nullopt;
    Bytes entries;
    if (!file.readAt(kIcoHeaderSize, kIcoEntrySize * count, entries)) return std::nullopt;
    const ByteReader r(entries);
    IcoDirectory dir;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t e = kIcoEntrySize * i;
        dir.infos.push_back({*r.u8(e), *r.u8(e + 1), *r.u8(e + 2), *r.u16(e + 6)});
        dir.ranges.emplace_back(*r.u32(e + 8), *r.u32(e + 12));
    }
    return dir;
}

Icon ExtractIcoIcon(InputFile& file, const IcoDirectory& dir) {
    const int best = BestIconEntry(dir.infos, DisplayColorDepth());
    if (best < 0) return {};
    const auto [bytes, offset] = dir.ranges[static_cast<std::size_t>(best)];
    Bytes bits;
    if (bytes == 0 || bytes > kMaxImageBytes || !file.readAt(offset, bytes, bits)) return {};
    return CreateIconFromResource(bits);
}

}  // namespace

int ExtractIconCount(const QString& path) {
    if (const auto module = PeModule::open(path)) {
        return static_cast<int>(module->resourceNames(kRtGroupIcon).size());
    }
    InputFile file;
    if (!file.open(path)) return 0;
    if (const auto table = ReadNeResourceTable(file)) {
        return static_cast<int>(NeEntries(*table, kNeGroupIcon).size());
    }
    return ReadIcoDirectory(file) ? 1 : 0;
}

Icon ExtractModuleIcon(const PeModule& module, int index) {
    if (index < 0) return {};
    const auto names = module.resourceNames(kRtGroupIcon);
    if (static_cast<std::size_t>(index) >= names.size()) return {};
    const auto group = module.findResource(kRtGroupIcon, names[static_cast<std::size_t>(index)]);
    if (!group) return {};
    const std::uint16_t id = LookupIconIdFromDirectory(*group);
    if (id == 0) return {};
    const auto bits = module.findResource(kRtIcon, ResourceName::fromId(id));
    if (!bits) return {};
    return CreateIconFromResource(*bits);
}

Icon ExtractIcon(const QString& path, int index) {
    if (index < 0) return {};
    if (const auto module = PeModule::open(path)) return ExtractModuleIcon(*module, index);
    InputFile file;
    if (!file.open(path)) return {};
    if (const auto table = ReadNeResourceTable(file)) return ExtractNeIcon(file, *table, index);
    if (index != 0) return {};
    if (const auto dir = ReadIcoDirectory(file)) return ExtractIcoIcon(file, *dir);
    return {};
}

}  // namespace platform
