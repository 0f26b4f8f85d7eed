// glyphtool's command line: the command, its operands and the options, in any order.
// Arguments are kept as the bytes they came as (UTF-8 on Windows).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace glyphtool {

enum ExitCode : int { kExitOk = 0, kExitFileFailed = 1, kExitUsage = 2 };

// The largest picture size asked of thumbnail and extract (a file manager's xx-large, 1024);
// nothing more is allocated.
constexpr int kLargestPictureSize = 1024;

struct Options {
    std::string command;  // list, build, export or extract; empty with --help or --version alone
    std::vector<std::string> operands;  // everything after the command that is not an option
    std::string output;                 // build's -o (export --all, extract: the folder)
    bool all = false;                   // export --all
    std::string format;  // export --all: ico, png or bmp; build: ne or pe; extract: ico or png
    bool json = false;
    bool images = false;  // list --images
    std::string group;    // extract --group: a position, #id or name; empty for every group
    int size = 0;         // extract --size in pixels; 0 when not given
    bool dedupe = false;
    int depth = 32;
    bool help = false;
    bool version = false;
    std::string error;  // a usage error, already worded; empty when the line is sound
};

// args without the program name.
Options ParseOptions(const std::vector<std::string>& args);
std::string_view UsageText();

// A whole number as the command line writes it: decimal digits after an optional sign,
// blanks (space, tab, line breaks) around it allowed, within int's range.
bool ParseNumber(std::string_view text, int& value);

}  // namespace glyphtool
