// The icon groups of one file, each read as an image set: a 32-bit or 64-bit module's
// groups, a 16-bit module's (icon libraries included) or an icon file's images as its one
// group. Only the tables are read when the file opens; a group's directory when it is
// asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/image_set.h"
#include "platform/input_file.h"
#include "platform/ne_module.h"
#include "platform/pe_module.h"

namespace glyphtool {

// A module group's resource name: an integer identifier or a string.
struct GroupName {
    bool isId = true;
    std::uint16_t id = 0;
    std::string text;  // UTF-8 (a 16-bit module's name bytes as they are)
    // "#101" for an identifier, else the text.
    std::string shown() const { return isId ? std::string("#").append(std::to_string(id)) : text; }
};

class IconGroups {
  public:
    enum class Kind { None, PeModule, NeModule, IconFile };

    // False when the file cannot be opened; a file of no kind here opens as Kind::None.
    // wholeImages: most reads will be whole images, each read as itself; else the many
    // small reads (the heads of images) go through a few windows of the file.
    bool open(const std::string& path, bool wholeImages = false);
    // Whether the last open failed because the name is a folder.
    bool isFolder() const { return m_file.isFolder(); }
    Kind kind() const { return m_kind; }
    bool isModule() const { return m_kind == Kind::PeModule || m_kind == Kind::NeModule; }
    std::uint64_t fileSize() const { return m_file.size(); }
    std::size_t count() const;
    // The index-th group; null when its directory does not read.
    std::unique_ptr<platform::ImageSet> group(std::size_t index);
    // A module group's name; nullopt for an icon file or a name that does not read.
    std::optional<GroupName> name(std::size_t index) const;
    // A 32-bit module group's language identifier.
    std::optional<std::uint16_t> language(std::size_t index) const;
    // The group G names: a 1-based position, "#" and a resource identifier, or a name
    // (ASCII letters of either case alike, as resource look-ups compare them).
    std::optional<std::size_t> find(std::string_view g) const;

  private:
    mutable platform::InputFile m_file;  // reads change only its windows
    Kind m_kind = Kind::None;
    std::unique_ptr<platform::PeModule> m_pe;
    std::unique_ptr<platform::NeIconTable> m_ne;
};

}  // namespace glyphtool
