// The local path of a file:// URI as file managers pass it to a thumbnailer.
#include <algorithm>
#include <string>
#include <string_view>

#include "thumbnail.h"

namespace glyphtool {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c; }

// The scheme of a URI: letters, digits, '+', '-' and '.' from a letter on, before a ':'.
std::string_view SchemeOf(std::string_view uri) {
    const std::size_t colon = uri.find(':');
    if (colon == std::string_view::npos || colon == 0 || !IsAsciiLetter(uri[0])) return {};
    const std::string_view scheme = uri.substr(0, colon);
    const bool valid = std::all_of(scheme.begin(), scheme.end(), [](char c) {
        return IsAsciiLetter(c) || IsDigit(c) || c == '+' || c == '-' || c == '.';
    });
    return valid ? scheme : std::string_view();
}

// A component with every %XX decoded; when any '%' is not followed by two hex digits, the
// component is taken as it is written, every '%' a '%'.
std::string PercentDecoded(std::string_view text) {
    for (std::size_t i = text.find('%'); i != std::string_view::npos; i = text.find('%', i + 1))
        if (i + 2 >= text.size() || HexValue(text[i + 1]) < 0 || HexValue(text[i + 2]) < 0)
            return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The host of an authority: without user information and port, in lower case.
std::string HostOf(std::string_view authority) {
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    const std::size_t bracket = authority.rfind(']');
    const std::size_t colon = authority.rfind(':');
    if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket))
        authority = authority.substr(0, colon);
    std::string host = PercentDecoded(authority);
    std::transform(host.begin(), host.end(), host.begin(), Lower);
    return host;
}

}  // namespace

std::string LocalPath(const std::string& operand) {
    if (operand.find("://") == std::string::npos) return operand;
    const std::string_view uri(operand);
    const std::string_view scheme = SchemeOf(uri);
    std::string lowerScheme(scheme);
    std::transform(lowerScheme.begin(), lowerScheme.end(), lowerScheme.begin(), Lower);
    if (lowerScheme != "file") return {};

    std::string_view rest = uri.substr(scheme.size() + 1);
    rest = rest.substr(0, rest.find_first_of("?#"));
    std::string host;
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = std::min(rest.find('/'), rest.size());
        host = HostOf(rest.substr(0, slash));
        rest.remove_prefix(slash);
    }
    std::string path = PercentDecoded(rest);
    // "localhost" names this machine, as an empty host does.
    if (host.empty() || host == "localhost") {
#ifdef _WIN32
        // file:///C:/dir: the drive's path.
        if (path.size() > 2 && path[0] == '/' && path[2] == ':') path.erase(0, 1);
#endif
        return path;
    }
    std::string shared = "//" + host;
    if (!path.empty() && path[0] != '/') shared += '/';
    return shared + path;
}

}  // namespace glyphtool
