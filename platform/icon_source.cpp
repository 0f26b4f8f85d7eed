#include "platform/icon_source.h"

#include "platform/extract_icon.h"

namespace platform {

IconSource::IconSource(const QString& path) : m_path(path), m_module(PeModule::open(path)) {
    m_count =
        m_module ? static_cast<int>(m_module->resourceCount(kRtGroupIcon)) : ExtractIconCount(path);
}

Icon IconSource::icon(int index) const {
    if (index < 0 || index >= m_count) return {};
    if (m_module) return ExtractModuleIcon(*m_module, index);
    return ExtractIcon(m_path, index);
}

}  // namespace platform
