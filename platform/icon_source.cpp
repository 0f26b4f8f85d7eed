#include "platform/icon_source.h"

#include "platform/extract_icon.h"

namespace platform {

IconSource::IconSource(const std::string& path) : m_path(path), m_module(PeModule::open(path)) {
    if (m_module) {
        m_count = static_cast<int>(m_module->resourceCount(kRtGroupIcon));
        return;
    }
    auto ne = std::make_unique<NeIcons>();
    if (ne->file.open(path)) {
        if (auto table = ReadNeResourceTable(ne->file)) {
            ne->icons = NeIconTable(std::move(*table));
            const auto* groups = ne->icons.groups();
            m_count = groups ? static_cast<int>(groups->size()) : 0;
            m_ne = std::move(ne);
            return;
        }
    }
    m_count = ExtractIconCount(path);
}

Icon IconSource::icon(int index) const {
    if (index < 0 || index >= m_count) return {};
    if (m_module) return ExtractModuleIcon(*m_module, index);
    if (m_ne) return ExtractNeIcon(m_ne->file, m_ne->icons, index);
    return ExtractIcon(m_path, index);
}

}  // namespace platform
