// A home of its own for a test or benchmark program: the settings, desktop registration and
// data it writes land in a temporary folder removed at exit, never in the user's own. Call
// first thing in main, before any Qt object reads the environment. Needs no Qt, so the tests
// that use none share it. On Windows settings live in the registry and the environment names
// no such folders: there it does nothing.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace glyph::test {

#ifndef _WIN32
namespace detail {

struct PrivateHome {
    std::filesystem::path path;
    ~PrivateHome() {
        std::error_code error;
        if (!path.empty()) std::filesystem::remove_all(path, error);
    }
};

inline bool IsEmpty(const char* value) { return !value || !*value; }

}  // namespace detail
#endif

inline void UsePrivateHome() {
#ifndef _WIN32
    static detail::PrivateHome home;
    if (!home.path.empty()) return;
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error) return;
    std::string made = (temp / "glyph-home-XXXXXX").string();
    if (!mkdtemp(made.data())) return;
    home.path = made;
    // The font cache is shared: building it again in every test program costs seconds.
    if (detail::IsEmpty(std::getenv("XDG_CACHE_HOME")) && !detail::IsEmpty(std::getenv("HOME")))
        setenv("XDG_CACHE_HOME", (std::string(std::getenv("HOME")) + "/.cache").c_str(), 1);
    const struct {
        const char* variable;
        const char* folder;
    } places[] = {{"XDG_CONFIG_HOME", ".config"},
                  {"XDG_DATA_HOME", ".local/share"},
                  {"XDG_STATE_HOME", ".local/state"}};
    for (const auto& place : places) {
        const std::filesystem::path folder = home.path / place.folder;
        std::filesystem::create_directories(folder, error);
        setenv(place.variable, folder.c_str(), 1);
    }
    setenv("HOME", home.path.c_str(), 1);
#endif
}

}  // namespace glyph::test
