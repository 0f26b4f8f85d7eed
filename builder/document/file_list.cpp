/*
 * Add inserts each path at the index m_order returns, keeping both lists in step.
 */
#include "file_list.h"

namespace glyph {

void CPendingFileList::Add(const QString& path) {
    m_paths.insert(static_cast<qsizetype>(m_order.Add(path.toStdString())), path);
}

void CPendingFileList::Clear() {
    m_order.Clear();
    m_paths.clear();
}

}  // namespace glyph
