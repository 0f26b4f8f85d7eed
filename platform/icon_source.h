// A file's icons opened once, for showing them one after another: the file is opened and
// told apart once, and a program or library stays parsed between requests, so the n-th
// icon costs only its own bytes.
#pragma once

#include <memory>
#include <string>

#include "platform/best_icon.h"
#include "platform/icon_image.h"
#include "platform/input_file.h"
#include "platform/ne_module.h"
#include "platform/pe_module.h"

namespace platform {

class IconSource {
  public:
    // Never fails: a file that cannot be read or holds no icons gives a count of 0. Each
    // icon is chosen as for a display of displayDepth bits.
    explicit IconSource(const std::string& path, int displayDepth = kDefaultDisplayDepth);

    const std::string& path() const { return m_path; }
    // As ExtractIconCount: the icon groups of a module, 1 for an icon file, else 0.
    int count() const { return m_count; }
    // As ExtractIcon: a 32x32 display icon, a null icon outside 0..count-1 or when the
    // group's image does not decode.
    Icon icon(int index) const;

  private:
    std::string m_path;
    int m_depth;
    // Read through by the module and the icon readers alike.
    mutable InputFile m_file;
    std::unique_ptr<PeModule> m_module;
    std::unique_ptr<NeIconTable> m_ne;
    int m_count = 0;
};

}  // namespace platform
