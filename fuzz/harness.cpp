/*
 * Gives the fuzz harnesses files in a folder of their own process, and percent-encodes paths. The
 * folder is made on first use and its name carries the process id, so runs side by side do not
 * share files. File names are fixed per suffix, so a scratch file keeps its bytes only until the
 * next call with that suffix.
 */
#include "harness.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#define GLYPH_PID _getpid
#else
#include <unistd.h>
#define GLYPH_PID getpid
#endif

namespace fuzz {
namespace {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& p) {
    // u8string gives char8_t units, which are copied one by one into a plain string.
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

// The folder of this process, removed when it ends normally (a crash leaves it to look at).
struct Scratch {
    fs::path dir;
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

const fs::path& ScratchDir() {
    static const Scratch scratch{[] {
        const std::string name = "glyph-fuzz-" + std::to_string(GLYPH_PID());
        std::error_code ec;
        fs::path d = fs::path("/dev/shm") / name;
        // The comma expression tests ec and not the returned bool, which is also false when the
        // folder already exists. Without a usable /dev/shm the system's temporary folder serves.
        if (!fs::is_directory(d.parent_path(), ec) || (fs::create_directories(d, ec), ec)) {
            d = fs::temp_directory_path(ec) / name;
            fs::create_directories(d, ec);
        }
        return d;
    }()};
    return scratch.dir;
}

}  // namespace

std::string ScratchFile(const char* suffix, std::span<const std::uint8_t> bytes) {
    const fs::path path = ScratchDir() / (std::string("in") + suffix);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    f.close();
    // Checked after close, since buffered bytes may fail only when flushed; a harness must not go
    // on with a partial input.
    if (!f) std::abort();
    return Utf8(path);
}

std::string ScratchOutput(const char* suffix) {
    const fs::path path = ScratchDir() / (std::string("out") + suffix);
    std::error_code ec;
    fs::remove(path, ec);
    return Utf8(path);
}

void RemoveScratch(const std::string& path) {
    std::error_code ec;
    fs::remove(fs::path(std::u8string(path.begin(), path.end())), ec);
}

std::string PercentEncoded(const std::string& path, bool escapeAll, bool lowerHex) {
    const char* hex = lowerHex ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        // A '/' stays as it is: the first one ends the authority.
        if (c == '/' || (plain && !escapeAll)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // Byte 0xC3 gives digits 12 and 3, so "%C3". The unsigned char in the loop keeps the
            // index from going negative.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace fuzz
