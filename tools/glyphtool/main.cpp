// glyphtool: Glyphary's readers, library writer, export writers and duplicate finder on
// the command line. No window is opened and no display is needed.
#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

#include "commands.h"
#include "options.h"
#include "thumbnail.h"

namespace {

// The arguments after the program's name, as UTF-8 on Windows, as given elsewhere.
std::vector<std::string> Arguments(int argc, char** argv) {
#ifdef _WIN32
    (void)argc;
    (void)argv;
    std::vector<std::string> args;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; wide && i < count; ++i) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string arg(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), size, nullptr, nullptr);
        arg.resize(arg.size() - 1);
        args.push_back(std::move(arg));
    }
    LocalFree(wide);
    return args;
#else
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
#endif
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Lines end in LF as on every other system, so listings and JSON compare equal wherever
    // they were made; nothing else is translated on the way out either.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    const std::vector<std::string> args = Arguments(argc, argv);
    if (!args.empty() && args[0] == "thumbnail")
        return glyphtool::RunThumbnail({args.begin() + 1, args.end()});
    const glyphtool::Options options = glyphtool::ParseOptions(args);

    if (!options.error.empty()) {
        std::fprintf(stderr, "glyphtool: %s\n", options.error.c_str());
        std::fwrite(glyphtool::UsageText().data(), 1, glyphtool::UsageText().size(), stderr);
        return glyphtool::kExitUsage;
    }
    if (options.help) {
        std::fwrite(glyphtool::UsageText().data(), 1, glyphtool::UsageText().size(), stdout);
        return glyphtool::kExitOk;
    }
    if (options.version) {
        std::puts("glyphtool " GLYPHTOOL_VERSION);
        return glyphtool::kExitOk;
    }

    if (options.command == "list") return glyphtool::RunList(options);
    if (options.command == "build") return glyphtool::RunBuild(options);
    if (options.command == "extract") return glyphtool::RunExtract(options);
    return glyphtool::RunExport(options);
}
