#include "module_reader.h"

#include <QFileInfo>
#include <optional>
#include <unordered_map>

#include "core/messages.h"
#include "platform/byte_reader.h"
#include "platform/display_depth.h"
#include "platform/icon_image.h"
#include "platform/input_file.h"
#include "platform/ne_module.h"

namespace glyph {

using platform::ByteReader;
using platform::Bytes;
using platform::InputFile;
using platform::NeResourceTable;
using platform::NeResourceType;

namespace {

constexpr std::uint16_t kTypeIcon = 3;
constexpr std::uint16_t kTypeGroupIcon = 14;
constexpr std::uint64_t kGroupHeader = 6;
constexpr std::uint64_t kGroupEntry = 14;

// A library is read once per icon; within the load of one file its resource table is parsed
// once, not once per icon, which keeps large libraries linear to load.
struct TableCache {
    QString path;
    qint64 size = -1;
    qint64 modified = 0;
    NeResourceTable table;
    // Built on first use: the first icon image of each identifier, and the image chosen from
    // each group block at each colour limit (many entries may share one block).
    std::optional<std::unordered_map<std::uint16_t, std::size_t>> imageById;
    std::unordered_map<std::uint64_t, std::uint16_t> choiceByGroup;
};
TableCache g_cache;
int g_keepTables = 0;  // open ModuleTableScopes

// The file's resource table, or null; valid until the next call.
const NeResourceTable* ResourceTable(const QString& path, InputFile& file) {
    const QFileInfo info(path);
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    if (g_keepTables > 0 && g_cache.size >= 0 && g_cache.path == path &&
        g_cache.size == info.size() && g_cache.modified == modified)
        return &g_cache.table;
    auto table = platform::ReadNeResourceTable(file);
    if (!table) {
        g_cache = {};
        return nullptr;
    }
    g_cache = {path, info.size(), modified, std::move(*table), std::nullopt, {}};
    return &g_cache.table;
}

const NeResourceType* FindType(const NeResourceTable& table, std::uint16_t type) {
    for (const auto& t : table.types)
        if (platform::NeIdValue(t.typeId) == type) return &t;
    return nullptr;
}

// 16 colours on a display of 4 or more bits per pixel, else 2.
int DisplayColourLimit() { return platform::DisplayColorDepth() >= 4 ? 16 : 2; }

}  // namespace

std::optional<ImageBlock> ReadModuleIcon(const QString& path, int index) {
    InputFile file;
    if (!file.open(path)) {
        ReportFileError(kMsgCannotOpen, path);
        return std::nullopt;
    }
    const NeResourceTable* table = ResourceTable(path, file);
    if (!table || index < 0) return std::nullopt;

    const NeResourceType* groups = FindType(*table, kTypeGroupIcon);
    if (!groups || static_cast<std::size_t>(index) >= groups->entries.size()) return std::nullopt;

    // The group: its header and entries. The first entry is chosen; a later one replaces it
    // when its colour count fits the display and is more than the chosen one's, or when the
    // chosen one's does not fit.
    const std::uint64_t groupOffset = groups->entries[static_cast<std::size_t>(index)].offset;
    const int limit = DisplayColourLimit();
    const std::uint64_t choiceKey = (groupOffset << 8) | static_cast<std::uint64_t>(limit);
    std::uint16_t imageId = 0;
    if (const auto known = g_cache.choiceByGroup.find(choiceKey);
        known != g_cache.choiceByGroup.end()) {
        imageId = known->second;
    } else {
        Bytes header;
        if (!file.readAt(groupOffset, kGroupHeader, header)) return std::nullopt;
        const std::uint16_t count = *ByteReader(header).u16(4);
        Bytes entries;
        if (!file.readAt(groupOffset + kGroupHeader,
                         kGroupEntry * std::max<std::uint16_t>(count, 1), entries))
            return std::nullopt;
        const ByteReader group(entries);
        std::uint64_t chosen = 0;
        for (std::uint64_t i = 1; i < count; ++i) {
            const int c = *group.u8(i * kGroupEntry + 2);
            const int chosenColours = *group.u8(chosen * kGroupEntry + 2);
            if (c <= limit && (chosenColours < c || chosenColours > limit)) chosen = i;
        }
        imageId = platform::NeIdValue(*group.u16(chosen * kGroupEntry + 12));
        g_cache.choiceByGroup.emplace(choiceKey, imageId);
    }

    const NeResourceType* images = FindType(*table, kTypeIcon);
    if (!images) return std::nullopt;
    if (!g_cache.imageById) {
        auto& byId = g_cache.imageById.emplace();
        for (std::size_t i = 0; i < images->entries.size(); ++i)
            byId.emplace(platform::NeIdValue(images->entries[i].id), i);  // the first one wins
    }
    const auto found = g_cache.imageById->find(imageId);
    const platform::NeResource* image =
        found == g_cache.imageById->end() ? nullptr : &images->entries[found->second];
    if (!image || image->length == 0 || image->length > UINT32_MAX) return std::nullopt;

    Bytes bytes;
    if (!file.readAt(image->offset, image->length, bytes)) return std::nullopt;
    file.close();
    const auto size = static_cast<std::uint32_t>(bytes.size());
    auto block = CopyBlock(bytes);
    if (!block) {
        ReportMessage(kMsgOutOfMemory);
        return std::nullopt;
    }
    // A DIB icon image, or a PNG-compressed one kept as it is.
    if (ByteReader(bytes).u32(0) != 40u && !platform::IsPngImage(bytes)) return std::nullopt;
    return ImageBlock{std::move(block), size};
}

ModuleTableScope::ModuleTableScope() {
    if (g_keepTables++ == 0) g_cache = {};
}

ModuleTableScope::~ModuleTableScope() {
    if (--g_keepTables == 0) g_cache = {};
}

int CountModuleIcons(const QString& path) {
    const QString lower = path.toLower();
    if (lower.contains(QLatin1String(".ico"))) return 1;
    if (lower.contains(QLatin1String(".bmp"))) return 0;
    InputFile file;
    if (!file.open(path)) {
        ReportFileError(kMsgCannotOpen, path);
        return 0;
    }
    const NeResourceTable* table = ResourceTable(path, file);
    if (!table) return 0;
    // The first icon-group or icon-image type gives the count.
    for (const auto& t : table->types) {
        const std::uint16_t type = platform::NeIdValue(t.typeId);
        if (type == kTypeGroupIcon || type == kTypeIcon) return t.count;
    }
    return 0;
}

}  // namespace glyph
