/*
 * Keeps two parallel vectors, paths and their collation keys, sorted by key through binary
 * insertion, so each path's key is computed once.
 */
#include "core/pending_file_list.h"

#include <algorithm>

#include "platform/collation.h"

namespace glyph {

std::size_t PendingFileList::Add(std::string path) {
    std::string key = platform::CollationKey(path);
    const auto at = std::upper_bound(m_keys.begin(), m_keys.end(), key);
    // Taken as an index before the insert, which invalidates the iterator; the same index then
    // keeps m_paths aligned with m_keys.
    const auto position = static_cast<std::size_t>(at - m_keys.begin());
    m_keys.insert(at, std::move(key));
    m_paths.insert(m_paths.begin() + static_cast<std::ptrdiff_t>(position), std::move(path));
    return position;
}

void PendingFileList::Clear() {
    m_paths.clear();
    m_keys.clear();
}

std::vector<std::string> PendingOrder(std::vector<std::string> paths) {
    PendingFileList list;
    for (std::string& path : paths) list.Add(std::move(path));
    return list.Paths();
}

}  // namespace glyph
