/*
 * Writes a JSON array piece by piece into one string. The constructor opens the array, add()
 * appends one object per icon and finish() closes it. Each object writes the separator before
 * itself, never after, so no trailing comma has to be taken back. Keys are written by hand in
 * alphabetical order, so a new key has to be put in its place in add().
 */
#include "json_listing.h"

#include <charconv>

namespace glyphtool {
namespace {

template <typename Integer>
void AppendNumber(std::string& out, Integer value) {
    // A 64-bit integer needs at most 20 characters, sign included, so to_chars cannot run out of
    // room here.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// JSON allows no comma after the last member, so the caller has to say which one that is.
void AppendMember(std::string& out, std::string_view key, std::optional<int> value, bool last,
                  std::string_view indent = "        ") {
    out += indent;
    out += "\"";
    out += key;
    out += "\": ";
    if (value)
        AppendNumber(out, *value);
    else
        out += "null";
    out += last ? "\n" : ",\n";
}

// The length of the well-formed UTF-8 sequence at the start of s, or 0.
std::size_t Utf8SequenceLength(std::string_view s) {
    // Reads s[0] at once, so s must not be empty.
    const auto b = static_cast<unsigned char>(s[0]);
    // Lead bytes 0x80 to 0xC1 give 0: they are continuation bytes, or could only start an overlong
    // form.
    const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
    if (length == 0 || b > 0xF4 || s.size() < length) return 0;
    // Keeps the lead byte's payload, to which each later byte adds six bits: E2 82 AC goes 0x2,
    // 0x82, 0x20AC.
    char32_t cp = length == 4 ? b & 0x07u : length == 3 ? b & 0x0Fu : b & 0x1Fu;
    for (std::size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(s[k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (c & 0x3Fu);
    }
    // Refuses what has the right shape but is not valid: E0 80 80 is an overlong 0, ED A0 80 the
    // surrogate D800, F4 90 80 80 lies past 10FFFF.
    const char32_t least = length == 4 ? 0x10000 : length == 3 ? 0x800 : 0x80;
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(s.substr(i));
            // Just one byte is replaced, and the next gets its own try: C3 28 becomes U+FFFD and
            // "(".
            if (length == 0) {
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(s.substr(i, length));
                i += length;
            }
            continue;
        }
        ++i;
        if (c >= 0x20 && c != '"' && c != '\\') {
            out += static_cast<char>(c);
            continue;
        }
        // The backslash is common to all escapes; the switch adds what follows it.
        out += '\\';
        switch (c) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '\b':
                out += 'b';
                break;
            case '\f':
                out += 'f';
                break;
            case '\n':
                out += 'n';
                break;
            case '\r':
                out += 'r';
                break;
            case '\t':
                out += 't';
                break;
            default:
                out += "u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
        }
    }
    out += '"';
}

void JsonListing::add(const ListedIcon& icon) {
    m_text += m_first ? "    {\n" : ",\n    {\n";
    m_first = false;
    AppendMember(m_text, "bitsPerPixel", icon.bitsPerPixel, false);
    m_text += "        \"bytes\": ";
    AppendNumber(m_text, icon.bytes);
    m_text += ",\n        \"file\": ";
    AppendJsonString(m_text, icon.file);
    m_text += ",\n";
    // Without images the keys "group", "images" and "language" are left out altogether; with them,
    // a missing group or language is written as null.
    if (icon.images) {
        m_text += "        \"group\": ";
        if (icon.group)
            AppendJsonString(m_text, *icon.group);
        else
            m_text += "null";
        m_text += ",\n";
    }
    AppendMember(m_text, "height", icon.height, false);
    if (icon.images) {
        // An empty list is closed on the same line, as "[]"; the matching choice follows the loop.
        m_text += icon.images->empty() ? "        \"images\": [" : "        \"images\": [\n";
        bool first = true;
        for (const ListedImage& image : *icon.images) {
            constexpr std::string_view kIndent = "                ";
            m_text += first ? "            {\n" : ",\n            {\n";
            first = false;
            AppendMember(m_text, "bitsPerPixel", image.bitsPerPixel, false, kIndent);
            m_text += kIndent;
            m_text += "\"bytes\": ";
            AppendNumber(m_text, image.bytes);
            m_text += ",\n";
            m_text += kIndent;
            m_text += "\"format\": ";
            // The null pointer has to be caught here, as a string_view cannot be made from one.
            if (image.format)
                AppendJsonString(m_text, image.format);
            else
                m_text += "null";
            m_text += ",\n";
            AppendMember(m_text, "height", image.height, false, kIndent);
            AppendMember(m_text, "width", image.width, true, kIndent);
            m_text += "            }";
        }
        m_text += icon.images->empty() ? "],\n" : "\n        ],\n";
        AppendMember(m_text, "language", icon.language, false);
    }
    AppendMember(m_text, "position", icon.position, false);
    AppendMember(m_text, "width", icon.width, true);
    m_text += "    }";
}

std::string JsonListing::finish() {
    // The last object ends without a line break, so one is added; an empty listing already has it
    // after "[".
    if (!m_first) m_text += '\n';
    m_text += "]\n";
    // A member is not moved by a plain return; without std::move the whole text would be copied.
    return std::move(m_text);
}

}  // namespace glyphtool
