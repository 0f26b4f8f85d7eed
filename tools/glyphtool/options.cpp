/*
 * Turns the command line into an Options value in two passes. The first walks the arguments,
 * setting fields and collecting the command and its operands; the second checks that the command
 * has what it needs and was given no option of another command. Nothing is printed here: a problem
 * ends up as text in the error field, where the first one found stays, and the caller has to look
 * there before using the rest. ParseNumber is also used outside, to read group positions and
 * identifiers.
 */
#include "options.h"

#include <charconv>
#include <limits>
#include <string>

namespace glyphtool {
namespace {

// On failure depth keeps its old value, so a default set before stays.
bool ParseDepth(std::string_view text, int& depth) {
    int value = 0;
    if (!ParseNumber(text, value) || value < 1 || value > 64) return false;
    depth = value;
    return true;
}

// Spelled out so that the result depends neither on the locale nor on char being signed, as
// isspace would.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

}  // namespace

// Takes one whole decimal number with blanks around it and one sign: " +42 " is 42, while "", "4
// 2" and "12px" fail. The caller's value is written on success alone.
bool ParseNumber(std::string_view text, int& value) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars accepts a minus sign of its own, so without this test "--5" or "+-5" would pass
    // as a number.
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    // Wider than int, so that 2147483648 can be read before its sign is applied: with a minus it
    // is the smallest int and is taken, without one it is refused below. Digits too many even for
    // long long come back as an error.
    long long magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    const long long signedValue = negative ? -magnitude : magnitude;
    // Checked after the sign is applied, since the negative range reaches one further than the
    // positive.
    if (signedValue < std::numeric_limits<int>::min() ||
        signedValue > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(signedValue);
    return true;
}

// The view is of a string literal, so it stays valid for the whole run. The limits and defaults
// are typed into the text and do not follow the constants or the parser; a change there has to be
// made here too. The thumbnail command is described here although ParseOptions does not know it.
std::string_view UsageText() {
    return "Usage: glyphtool [options] list FILE...\n"
           "       glyphtool [options] build [--format ne|pe] -o OUT FILE...\n"
           "       glyphtool [options] export FILE INDEX OUT\n"
           "       glyphtool [options] export --all [--format F] -o DIR FILE...\n"
           "       glyphtool [options] extract [--group G] [--format F] [-s SIZE]\n"
           "                 -o DIR FILE...\n"
           "       glyphtool thumbnail [-s SIZE] FILE OUT.png\n"
           "\n"
           "Commands:\n"
           "  list FILE...          one line per icon: file, position, width x height,\n"
           "                        bits per pixel, byte count\n"
           "  list --images FILE... the same, each icon followed by every image of its group\n"
           "  build -o OUT FILE...  write the icons of the files (or of a folder's files), in\n"
           "                        Glyphary's sorted order, as an icon library (.icl or\n"
           "                        .dll, the same bytes)\n"
           "  export FILE INDEX OUT write icon INDEX (1-based) of FILE as .ico, .bmp or .png,\n"
           "                        chosen by OUT's extension (anything else is an .ico)\n"
           "  export --all -o DIR FILE...\n"
           "                        write every icon of every file into DIR as\n"
           "                        NAME-N.ico (NAME the file's name, N its position)\n"
           "  extract -o DIR FILE...\n"
           "                        write each icon group whole into DIR as NAME-GROUP.ico\n"
           "                        (GROUP its resource id or name), or with --format png\n"
           "                        its best image for SIZE as NAME-GROUP.png\n"
           "  thumbnail FILE OUT    write the icon a file manager shows for FILE as a PNG of\n"
           "                        SIZE pixels; FILE may be a file:// URI\n"
           "\n"
           "Options:\n"
           "  --json                list: print a JSON array instead of lines\n"
           "  --images              list: every image of each icon's group too\n"
           "  --dedupe              build: drop every icon equal to an earlier one\n"
           "  -o, --output OUT      build: the library to write; export --all, extract: the\n"
           "                        folder\n"
           "  --all                 export: every icon of every file\n"
           "  --format F            export --all: ico (default), png or bmp;\n"
           "                        build: ne, a 16-bit library (default), or pe, a 32-bit\n"
           "                        one, which holds any number of icons;\n"
           "                        extract: ico (default) or png\n"
           "  --group G             extract: only group G, by position (3), id (#101) or name\n"
           "  --depth N             choose images as a display of N bits per pixel would\n"
           "                        (default 32)\n"
           "  -s, --size SIZE       thumbnail: the size in pixels, 1 to 1024 (default 128);\n"
           "                        extract --format png: the image that best serves SIZE,\n"
           "                        scaled to SIZE (without it the largest, at its own size)\n"
           "  -h, --help            show this text\n"
           "  --version             show the version\n"
           "\n"
           "Exit status: 0 on success, 1 when a file failed, 2 for a usage error.\n";
}

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    bool optionsEnded = false;
    bool formatGiven = false;
    // Later problems are often consequences of the first, so the first message is kept. Parsing
    // goes on after a failure, which is why fail() may be called freely.
    auto fail = [&o](std::string text) {
        if (o.error.empty()) o.error = std::move(text);
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advancing i makes the loop skip the value. The next argument is taken whatever it looks
        // like: "-o --json" names the output "--json". The reference a still means the option
        // itself afterwards, as it is bound to the element and not to i.
        auto value = [&](const std::string& name) -> std::string {
            if (i + 1 >= args.size()) {
                fail("option " + name + " needs a value");
                return {};
            }
            return args[++i];
        };
        // What follows the first '=' of --name=value.
        auto afterEquals = [&a] { return a.substr(a.find('=') + 1); };
        // The branches below match either the bare option or the form with '=', so this alone
        // tells them where the value is. The split is at the first '=': "--group=a=b" gives "a=b".
        const bool hasEquals = a.find('=') != std::string::npos;
        // The first plain word is the command and the later ones are operands, so options may
        // stand before, between or after them. A lone "-" counts as a plain word.
        if (optionsEnded || a == "-" || !a.starts_with('-')) {
            if (o.command.empty())
                o.command = a;
            else
                o.operands.push_back(a);
        } else if (a == "--") {
            // From here on even "-x.ico" is a file name, and so is a second "--".
            optionsEnded = true;
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--images") {
            o.images = true;
        } else if (a == "--group" || a.starts_with("--group=")) {
            o.group = hasEquals ? afterEquals() : value(a);
            // When the value is missing altogether, value() has already failed and its message
            // stands; this one is for an empty value.
            if (o.group.empty()) fail("--group needs a position, #id or name");
        } else if (a == "--size" || a.starts_with("--size=") || a == "-s") {
            const std::string text = hasEquals ? afterEquals() : value(a);
            // The number goes straight into o.size, even one out of range, so o.size may be relied
            // on only when there is no error.
            if (!ParseNumber(text, o.size) || o.size < 1 || o.size > kLargestPictureSize)
                fail("--size needs a size from 1 to " + std::to_string(kLargestPictureSize) +
                     " pixels, not " + Quoted(text));
        } else if (a == "--all") {
            o.all = true;
        } else if (a == "--format" || a.starts_with("--format=")) {
            // Checked once the command is known: build and export --all take different ones.
            o.format = hasEquals ? afterEquals() : value(a);
            // Kept apart from the text so that an empty "--format=" is refused below and not
            // mistaken for an option left out.
            formatGiven = true;
        } else if (a == "--dedupe") {
            o.dedupe = true;
        } else if (a == "-h" || a == "--help") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "-o" || a == "--output") {
            o.output = value(a);
            if (o.output.empty()) fail("option " + a + " needs a file name");
        } else if (a.starts_with("--output=")) {
            // 9 is the length of "--output=".
            o.output = a.substr(9);
            if (o.output.empty()) fail("option --output needs a file name");
        } else if (a == "--depth" || a.starts_with("--depth=")) {
            const std::string text = hasEquals ? afterEquals() : value(a);
            if (!ParseDepth(text, o.depth))
                fail("--depth needs a number of bits from 1 to 64, not " + Quoted(text));
        } else {
            // Values joined to a short option, as in "-s64", and values given to a plain switch,
            // as in "--json=1", end here too.
            fail("unknown option " + a);
        }
    }
    // Help and version need no command, so they leave before the checks that would demand one. A
    // bad option anywhere on the line still sets the error beside them.
    if (!o.error.empty() || o.help || o.version) return o;

    const std::string& c = o.command;
    if (c.empty()) {
        fail("no command given");
    } else if (c == "list") {
        if (o.operands.empty()) fail("list needs at least one file");
    } else if (c == "build") {
        if (o.output.empty()) fail("build needs -o OUT");
        if (o.operands.empty()) fail("build needs at least one file");
    } else if (c == "export" && o.all) {
        // Has to be tested before the plain export below, which would ask for three operands.
        if (o.output.empty()) fail("export --all needs -o DIR");
        if (o.operands.empty()) fail("export --all needs at least one file");
    } else if (c == "export") {
        // INDEX is still text here; this checks just that three operands are there.
        if (o.operands.size() != 3) fail("export needs FILE INDEX OUT");
    } else if (c == "extract") {
        if (o.output.empty()) fail("extract needs -o DIR");
        if (o.operands.empty()) fail("extract needs at least one file");
    } else {
        // "thumbnail" also ends here when it is not the first argument, since main hands it on
        // only from that place.
        fail("unknown command " + Quoted(c));
    }
    // From here on the options are held against the command. A command that already failed above
    // may fail again, which leaves its first message in place.
    const bool exportAll = c == "export" && o.all;
    const bool extract = c == "extract";
    if (!o.output.empty() && c != "build" && !exportAll && !extract)
        fail("-o is only for build, export --all and extract");
    if (o.all && c != "export") fail("--all is only for export");
    if (exportAll) {
        // The default depends on the command, so it can be set only now: ico for export --all and
        // extract, ne for build.
        if (!formatGiven) o.format = "ico";
        if (o.format != "ico" && o.format != "png" && o.format != "bmp")
            fail("--format needs ico, png or bmp, not " + Quoted(o.format));
    } else if (c == "build") {
        if (!formatGiven) o.format = "ne";
        if (o.format != "ne" && o.format != "pe")
            fail("build --format needs ne or pe, not " + Quoted(o.format));
    } else if (extract) {
        if (!formatGiven) o.format = "ico";
        if (o.format != "ico" && o.format != "png")
            fail("extract --format needs ico or png, not " + Quoted(o.format));
    } else if (formatGiven) {
        fail("--format is only for build, export --all and extract");
    }
    if (o.images && c != "list") fail("--images is only for list");
    // An empty group was refused while parsing, so text here means that the option was given.
    if (!o.group.empty() && !extract) fail("--group is only for extract");
    // A size of 0 means that none was given, as the parser takes none below 1. This has to follow
    // the format's default: "extract -s 64" without --format has become ico by now and is refused.
    if (o.size != 0 && !(extract && o.format == "png"))
        fail("--size is only for extract --format png");
    if (o.dedupe && c != "build") fail("--dedupe is only for build");
    if (o.json && c != "list") fail("--json is only for list");
    return o;
}

}  // namespace glyphtool
