/*
 * Finds out which of three kinds of file holds the icons and serves its groups by a zero-based
 * index. open() has to come first: it sets m_kind and, for a module, the parsed tables, and the
 * other methods branch on that kind. count() bounds the index for the rest, so an index past the
 * end gives null or nullopt. find() turns a user's text into an index by comparing it with what
 * name() gives for each group.
 */
#include "icon_groups.h"

#include "options.h"
#include "platform/resource_types.h"

namespace glyphtool {
namespace {

// The lead byte carries the top bits and the following bytes six bits each: U+20AC becomes E2 82
// AC. Surrogates are not checked here, so the caller has to sort them out first.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8Of(const std::u16string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] < 0xE000) {
            // Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // U+1F600. The extra step of i passes over the second half.
            AppendUtf8(out, 0x10000 + ((char32_t{c} - 0xD800) << 10) + (s[i + 1] - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

// Bytes outside A to Z are compared as they are, so the bytes of a multi-byte UTF-8 character have
// to match exactly.
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

}  // namespace

bool IconGroups::open(const std::string& path, bool wholeImages) {
    if (!m_file.open(path)) return false;
    // A window is read whole for each image that misses the few kept: reading images one
    // after another through them would read several times the images' bytes.
    if (!wholeImages) m_file.bufferReads();
    // The kinds are tried in turn and the first that reads wins. The icon file opened as a test is
    // dropped at once; group() opens it anew.
    if ((m_pe = platform::PeModule::open(m_file))) {
        m_kind = Kind::PeModule;
    } else if (auto table = platform::ReadNeResourceTable(m_file)) {
        m_ne = std::make_unique<platform::NeIconTable>(std::move(*table));
        m_kind = Kind::NeModule;
    } else if (platform::IcoFileImages::open(m_file)) {
        m_kind = Kind::IconFile;
    }
    return true;
}

std::size_t IconGroups::count() const {
    switch (m_kind) {
        case Kind::PeModule:
            return m_pe->resourceCount(platform::kRtGroupIcon);
        case Kind::NeModule:
            return m_ne->groups() ? m_ne->groups()->size() : 0;
        case Kind::IconFile:
            return 1;
        case Kind::None:
            break;
    }
    return 0;
}

std::unique_ptr<platform::ImageSet> IconGroups::group(std::size_t index) {
    // With Kind::None the count is 0, so such a file leaves here for any index.
    if (index >= count()) return nullptr;
    switch (m_kind) {
        case Kind::PeModule:
            return platform::PeIconGroup::open(*m_pe, index);
        case Kind::NeModule:
            return platform::NeIconGroup::open(m_file, *m_ne, index);
        case Kind::IconFile:
            return platform::IcoFileImages::open(m_file);
        case Kind::None:
            break;
    }
    return nullptr;
}

std::optional<GroupName> IconGroups::name(std::size_t index) const {
    if (index >= count()) return std::nullopt;
    if (m_kind == Kind::PeModule) {
        const auto name = m_pe->resourceName({platform::kRtGroupIcon, index});
        if (!name) return std::nullopt;
        if (name->isId) return GroupName{true, name->id, {}};
        return GroupName{false, 0, Utf8Of(name->name)};
    }
    if (m_kind == Kind::NeModule) {
        // In a 16-bit module's table the high bit marks an integer identifier; without it the
        // value locates the name's text, which is read from the file now.
        const std::uint16_t id = (*m_ne->groups())[index].id;
        if (id & 0x8000) return GroupName{true, platform::NeIdValue(id), {}};
        const auto text = platform::ReadNeResourceName(m_file, m_ne->table(), id);
        if (!text) return std::nullopt;
        return GroupName{false, 0, *text};
    }
    return std::nullopt;
}

std::optional<std::uint16_t> IconGroups::language(std::size_t index) const {
    if (m_kind != Kind::PeModule || index >= count()) return std::nullopt;
    return m_pe->resourceLanguage({platform::kRtGroupIcon, index});
}

std::optional<std::size_t> IconGroups::find(std::string_view g) const {
    const std::size_t n = count();
    int position = 0;
    // Numbers come first, so "3" is the third group even if another is named "3", and a number out
    // of range ends the search without trying names.
    if (ParseNumber(g, position)) {
        if (position < 1 || static_cast<std::size_t>(position) > n) return std::nullopt;
        return static_cast<std::size_t>(position - 1);
    }
    // "#101" is an identifier; any other text a name.
    int id = 0;
    // "#" with no number in 0 to 65535 after it, such as "#70000", is compared as a name.
    const bool byId = g.starts_with('#') && ParseNumber(g.substr(1), id) && id >= 0 && id <= 0xFFFF;
    for (std::size_t i = 0; i < n; ++i) {
        const auto own = name(i);
        // An icon file's group has no name, so it is found by position alone.
        if (!own) continue;
        if (byId ? own->isId && own->id == id : !own->isId && SameIgnoringAsciiCase(own->text, g))
            return i;
    }
    return std::nullopt;
}

}  // namespace glyphtool
