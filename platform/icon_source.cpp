#include "platform/icon_source.h"

#include <algorithm>

#include "platform/best_icon.h"
#include "platform/extract_icon.h"

namespace platform {
namespace {

// A PNG image's size needs only its signature and IHDR chunk.
constexpr std::uint64_t kImageHeadBytes = 8 + 8 + 13;

}  // namespace

IconSource::IconSource(const std::string& path) : m_path(path), m_module(PeModule::open(path)) {
    if (m_module) {
        m_count = static_cast<int>(m_module->resourceCount(kRtGroupIcon));
        return;
    }
    auto ne = std::make_unique<NeIcons>();
    if (ne->file.open(path)) {
        if (auto table = ReadNeResourceTable(ne->file)) {
            ne->table = std::move(*table);
            ne->groups = NeEntries(ne->table, kRtGroupIcon);
            ne->images = NeEntries(ne->table, kRtIcon);
            if (ne->images) {
                for (std::size_t i = 0; i < ne->images->size(); ++i)
                    ne->byId.emplace_back(NeIdValue((*ne->images)[i].id), i);
                // Stable: of equal identifiers the first in table order wins.
                std::stable_sort(ne->byId.begin(), ne->byId.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
            }
            m_count = ne->groups ? static_cast<int>(ne->groups->size()) : 0;
            m_ne = std::move(ne);
            return;
        }
    }
    m_count = ExtractIconCount(path);
}

Icon IconSource::neIcon(int index) const {
    const NeIcons& ne = *m_ne;
    Bytes group;
    if (!ne.images || !ReadNeBlock(ne.file, (*ne.groups)[static_cast<std::size_t>(index)], group))
        return {};
    auto image = [&](std::uint16_t id) -> const NeResource* {
        const auto it = std::lower_bound(
            ne.byId.begin(), ne.byId.end(), NeIdValue(id),
            [](const auto& entry, std::uint16_t value) { return entry.first < value; });
        if (it == ne.byId.end() || it->first != NeIdValue(id)) return nullptr;
        return &(*ne.images)[it->second];
    };
    const std::uint16_t id = LookupIconIdFromDirectory(group, true, [&](std::uint16_t entryId) {
        std::optional<IconImageInfo> info;
        Bytes head;
        if (const NeResource* res = image(entryId);
            res && ReadNeBlock(ne.file, *res, head, kImageHeadBytes))
            info = ReadIconImageInfo(head);
        return info;
    });
    const NeResource* chosen = id == 0 ? nullptr : image(id);
    Bytes bits;
    if (!chosen || !ReadNeBlock(ne.file, *chosen, bits)) return {};
    return CreateIconFromResource(bits);
}

Icon IconSource::icon(int index) const {
    if (index < 0 || index >= m_count) return {};
    if (m_module) return ExtractModuleIcon(*m_module, index);
    if (m_ne) return neIcon(index);
    return ExtractIcon(m_path, index);
}

}  // namespace platform
