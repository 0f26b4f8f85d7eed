// The paths one loading run visits, kept in ascending order under the platform's
// case-insensitive, locale-aware collation. Equal paths both stay, the later one after the
// earlier, so the run visits the same files in the same order whatever order they came in.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace glyph {

class PendingFileList {
  public:
    // Returns the position the path took.
    std::size_t Add(std::string path);
    void Clear();
    const std::vector<std::string>& Paths() const { return m_paths; }
    std::size_t Count() const { return m_paths.size(); }

  private:
    std::vector<std::string> m_paths;
    std::vector<std::string> m_keys;  // the collation key of each path, in the same order
};

// paths in the order of a pending file list they were added to one by one.
std::vector<std::string> PendingOrder(std::vector<std::string> paths);

}  // namespace glyph
