/*
 * Tells a file's kind once, trying PE, then NE, then an icon file, and sends each request to the
 * matching reader. At most one of m_module and m_ne is set.
 */
#include "platform/icon_source.h"

#include "platform/extract_icon.h"

namespace platform {

IconSource::IconSource(const std::string& path, int displayDepth)
    : m_path(path), m_depth(displayDepth) {
    if (!m_file.open(path)) return;
    m_file.bufferReads();
    if ((m_module = PeModule::open(m_file))) {
        m_count = static_cast<int>(m_module->resourceCount(kRtGroupIcon));
        return;
    }
    if (auto table = ReadNeResourceTable(m_file)) {
        m_ne = std::make_unique<NeIconTable>(std::move(*table));
        const auto* groups = m_ne->groups();
        m_count = groups ? static_cast<int>(groups->size()) : 0;
        return;
    }
    m_count = ExtractIconCount(m_file);
}

Icon IconSource::icon(int index) const {
    // The count stays 0 when the file did not open, so no index gets past this to the readers.
    if (index < 0 || index >= m_count) return {};
    if (m_module) return ExtractModuleIcon(*m_module, index, m_depth);
    if (m_ne) return ExtractNeIcon(m_file, *m_ne, index, m_depth);
    return ExtractIcoIcon(m_file, m_depth);
}

}  // namespace platform
