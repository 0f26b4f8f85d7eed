#include "file_list.h"

#include <algorithm>

namespace glyph {

CPendingFileList::CPendingFileList() { m_collator.setCaseSensitivity(Qt::CaseInsensitive); }

void CPendingFileList::Add(const QString& path) {
    const auto at = std::upper_bound(
        m_paths.begin(), m_paths.end(), path,
        [this](const QString& a, const QString& b) { return m_collator.compare(a, b) < 0; });
    m_paths.insert(at, path);
}

}  // namespace glyph
