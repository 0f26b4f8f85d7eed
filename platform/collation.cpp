/*
 * Turns UTF-8 text into byte strings whose plain byte order is the platform's case-insensitive
 * order. Both builds first decode to code points, then part ways: Windows re-encodes them as
 * UTF-16 and asks LCMapStringEx for a sort key, while elsewhere each code point is case-folded and
 * either written out directly or passed through wcsxfrm, depending on LC_COLLATE. The locale is
 * looked up for each key, so only keys made under the same one compare meaningfully.
 */
#include "platform/collation.h"

#include <cstdint>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <locale.h>

#include <clocale>
#include <cwchar>
#include <cwctype>
#endif

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code points of UTF-8 text; every byte that starts no well-formed sequence (overlong
// forms and surrogates included) stands for one U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        // Continuation bytes and 0xC0 and 0xC1, which could only begin overlong forms, get length
        // 0. Bytes above 0xF4 get 4 here and are refused two lines down.
        const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
        char32_t cp = length == 4 ? b & 0x07u : length == 3 ? b & 0x0Fu : b & 0x1Fu;
        // The size test comes before the loop, so a sequence cut off by the end is never read past
        // it.
        bool ok = length != 0 && b <= 0xF4 && i + length <= s.size();
        for (std::size_t k = 1; ok && k < length; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = cp << 6 | (c & 0x3Fu);
        }
        // The smallest code point that needs this many bytes: E0 80 80 decodes to 0, below 0x800,
        // so it is refused as overlong.
        const char32_t least = length == 4 ? 0x10000 : length == 3 ? 0x800 : 0x80;
        ok = ok && cp >= least && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        out.push_back(ok ? cp : kReplacement);
        // A failure skips one byte only, so the rest is examined again: E2 82 41 gives two U+FFFD
        // and then 'A'.
        i += ok ? length : 1;
    }
    return out;
}

#ifndef _WIN32

// Simple case folding where the lower-case mapping differs from it.
char32_t FoldException(char32_t c) {
    // A result of 0 means "no exception" and sends FoldCase on to towlower_l; U+0130 returns
    // itself to keep it from getting there.
    switch (c) {
        case 0x00B5:
            return 0x03BC;  // micro sign
        case 0x017F:
            return 0x0073;  // long s
        case 0x0130:
            return 0x0130;  // capital I with dot: no simple folding
        case 0x0345:
            return 0x03B9;
        case 0x03C2:
            return 0x03C3;  // final sigma
        case 0x03D0:
            return 0x03B2;
        case 0x03D1:
            return 0x03B8;
        case 0x03D5:
            return 0x03C6;
        case 0x03D6:
            return 0x03C0;
        case 0x03F0:
            return 0x03BA;
        case 0x03F1:
            return 0x03C1;
        case 0x03F5:
            return 0x03B5;
        case 0x1C80:
            return 0x0432;  // the old Cyrillic letter forms
        case 0x1C81:
            return 0x0434;
        case 0x1C82:
            return 0x043E;
        case 0x1C83:
            return 0x0441;
        case 0x1C84:
        case 0x1C85:
            return 0x0442;
        case 0x1C86:
            return 0x044A;
        case 0x1C87:
            return 0x0463;
        case 0x1C88:
            return 0xA64B;
        case 0x1E9B:
            return 0x1E61;
        case 0x1FBE:
            return 0x03B9;
        default:
            break;
    }
    // Cherokee folds to its capitals.
    if (c >= 0x13A0 && c <= 0x13F5) return c;
    if (c >= 0x13F8 && c <= 0x13FD) return c - 8;
    // U+AB70 to U+ABBF map in order onto U+13A0 to U+13EF.
    if (c >= 0xAB70 && c <= 0xABBF) return c - 0xAB70 + 0x13A0;
    return 0;
}

// The full Unicode case mappings, whatever the program's own LC_CTYPE.
locale_t UnicodeCtype() {
    // Made once, on first use, and kept for the life of the process. It stays null when neither
    // spelling of the name is known; FoldCase then folds only ASCII and the exceptions.
    static const locale_t ctype = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
        if (!l) l = newlocale(LC_CTYPE_MASK, "C.utf8", locale_t(0));
        return l;
    }();
    return ctype;
}

char32_t FoldCase(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
    if (const char32_t folded = FoldException(c)) return folded;
    const locale_t ctype = UnicodeCtype();
    if (!ctype) return c;
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), ctype));
}

bool IsCLocale(const char* name) {
    if (!name) return true;
    const std::string_view n(name);
    return n == "C" || n == "POSIX" || n.starts_with("C.");
}

// The most significant byte goes first, so comparing bytes compares the numbers: 0x0141 in 3 bytes
// is 00 01 41.
void PutBigEndian(std::string& key, std::uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        key.push_back(static_cast<char>(value >> shift & 0xFF));
}

#endif

}  // namespace

#ifdef _WIN32

std::string CollationKey(std::string_view utf8) {
    std::wstring wide;
    for (char32_t cp : DecodeUtf8(utf8)) {
        if (cp >= 0x10000) {
            wide.push_back(static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10)));
            wide.push_back(static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            wide.push_back(static_cast<wchar_t>(cp));
        }
    }
    if (wide.empty()) return {};
    const DWORD flags = LCMAP_SORTKEY | NORM_IGNORECASE;
    const int length = static_cast<int>(wide.size());
    // The first call only measures. With LCMAP_SORTKEY the size is in bytes, not wide characters,
    // hence the byte string and the cast below.
    const int size = LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, wide.data(), length, nullptr, 0,
                                   nullptr, nullptr, 0);
    if (size <= 0) return {};
    std::string key(static_cast<std::size_t>(size), '\0');
    LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, wide.data(), length,
                  reinterpret_cast<LPWSTR>(key.data()), size, nullptr, nullptr, 0);
    while (!key.empty() && key.back() == '\0') key.pop_back();
    return key;
}

#else

std::string CollationKey(std::string_view utf8) {
    std::vector<char32_t> text = DecodeUtf8(utf8);
    for (char32_t& c : text) c = FoldCase(c);
    std::string key;
    if (IsCLocale(std::setlocale(LC_COLLATE, nullptr))) {
        // Code points in the order of their UTF-16 code units: those from U+E000 to U+FFFF
        // come after the supplementary ones, whose units are surrogates.
        key.reserve(text.size() * 3);
        // U+FFFD becomes 0x11FFFD, above the last code point 0x10FFFF and still within 3 bytes.
        for (char32_t c : text) PutBigEndian(key, c >= 0xE000 && c <= 0xFFFF ? c + 0x110000 : c, 3);
        return key;
    }
    std::wstring wide(text.begin(), text.end());
    // The measured length leaves out the terminator, so the second call gets room for one more and
    // resize drops it again.
    const std::size_t size = std::wcsxfrm(nullptr, wide.c_str(), 0);
    std::wstring transformed(size + 1, L'\0');
    std::wcsxfrm(transformed.data(), wide.c_str(), size + 1);
    transformed.resize(size);
    key.reserve(size * 4);
    for (wchar_t w : transformed) PutBigEndian(key, static_cast<std::uint32_t>(w), 4);
    return key;
}

#endif

}  // namespace platform
