#include "commands.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

#include "core/duplicates.h"
#include "core/export_kind.h"
#include "core/export_writers.h"
#include "core/library_writer.h"
#include "core/loader.h"
#include "core/messages.h"
#include "core/path_kind.h"
#include "core/pending_file_list.h"
#include "core/record_positions.h"
#include "json_listing.h"
#include "platform/icon_image.h"
#include "platform/png_writer.h"
#include "platform/safe_save.h"
#include "stderr_messages.h"

namespace glyphtool {
namespace {

using glyph::CIconEntry;
using glyph::IconVectorPane;

void Write(FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

void Print(FILE* stream, const std::string& text) {
    Write(stream, text);
    std::fputc('\n', stream);
}

template <typename Integer>
void AppendNumber(std::string& out, Integer value) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

template <typename Integer>
std::string Number(Integer value) {
    std::string out;
    AppendNumber(out, value);
    return out;
}

// Says on stderr that a file's reading ended at what a file of its size may cost.
void ReportBudgetStop(const std::string& file) {
    Print(stderr, "glyphtool: " + file +
                      ": reading stopped early; the file claims more icon data than its size "
                      "allows");
}

// Loads one file's icons into the pane, choosing images for the display depth of the
// options; says so when its reading was cut short.
bool Load(IconVectorPane& pane, const std::string& file, const Options& options) {
    glyph::LoadOptions load;
    load.displayDepth = options.depth;
    bool stopped = false;
    load.stoppedByBudget = &stopped;
    glyph::LoadIcons(pane, file, glyph::IsBitmapPath(file), load);
    if (stopped) ReportBudgetStop(file);
    return !stopped;
}

std::filesystem::path NativePath(const std::string& utf8) {
#ifdef _WIN32
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
#else
    return std::filesystem::path(utf8);
#endif
}

bool IsSeparator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

// The last part of a path: what follows its last separator.
std::string FileNameOf(const std::string& path) {
    std::size_t start = path.size();
    while (start > 0 && !IsSeparator(path[start - 1])) --start;
#ifdef _WIN32
    if (start == 0 && path.size() >= 2 && path[1] == ':') start = 2;
#endif
    return path.substr(start);
}

// The start of the names of files written into folder: the folder, one separator, name.
std::string PathInFolder(std::string folder, const std::string& name) {
#ifdef _WIN32
    std::replace(folder.begin(), folder.end(), '\\', '/');
#endif
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + name;
}

}  // namespace

int RunList(const Options& options) {
    StderrMessages messages;
    JsonListing json;
    std::string lines;
    bool stoppedAny = false;
    for (const std::string& file : options.operands) {
        auto listRecord = [&](const CIconEntry& record) {
            const auto info = platform::ReadIconImageInfo(record.Bits());
            const int position = record.m_nIndex + 1;
            if (options.json) {
                ListedIcon icon;
                icon.file = file;
                icon.position = position;
                if (info) {
                    icon.width = info->width;
                    icon.height = info->height;
                    icon.bitsPerPixel = info->bitCount;
                }
                icon.bytes = record.m_nSize;
                json.add(icon);
                return;
            }
            // The rest of the line put together in place (five numbers of at most 11
            // characters and their separators), then added in one piece.
            char text[80];
            char* at = text;
            char* const end = text + sizeof text;
            const auto put = [&](char separator, auto value) {
                *at++ = separator;
                at = std::to_chars(at, end - 1, value).ptr;
            };
            put('\t', position);
            if (info) {
                put('\t', info->width);
                put('x', info->height);
                put('\t', info->bitCount);
            } else {
                for (const char c : {'\t', '?', 'x', '?', '\t', '?'}) *at++ = c;
            }
            put('\t', record.m_nSize);
            *at++ = '\n';
            lines += file;
            lines.append(text, at);
        };
        // Each record is listed as it arrives and let go: the memory of one record serves
        // the whole file, however many icons it holds.
        IconVectorPane pane;
        pane.onStep = [&](IconVectorPane& p) {
            for (const auto& record : p.Records()) listRecord(*record);
            p.Records().clear();
        };
        lines.clear();
        stoppedAny = !Load(pane, file, options) || stoppedAny;
        // One write per file: its lines come before the messages of the next.
        Write(stdout, lines);
    }
    if (options.json) Write(stdout, json.finish());
    return messages.count() || stoppedAny ? kExitFileFailed : kExitOk;
}

int RunBuild(const Options& options) {
    StderrMessages messages;
    IconVectorPane pane;
    bool stoppedAny = false;
    // The files are read in the user's collation order, which only this command needs.
    std::setlocale(LC_COLLATE, "");
    for (const std::string& file : glyph::PendingOrder(options.operands))
        stoppedAny = !Load(pane, file, options) || stoppedAny;

    if (options.dedupe) {
        const auto duplicates = glyph::FindDuplicates(pane.Records());
        glyph::RemovePositions(pane.Records(), duplicates);
        Print(stdout, Number(duplicates.size()) + " duplicate icons deleted");
    }
    const bool failedBefore = messages.count() > 0 || stoppedAny;
    if (!glyph::WriteIconLibrary(pane, options.output)) return kExitFileFailed;
    Print(stdout, Number(pane.Records().size()) + " icons written to " + options.output);
    return failedBefore ? kExitFileFailed : kExitOk;
}

namespace {

// A progress line for long runs, rewritten in place, when stderr is a terminal.
class ProgressLine {
  public:
    ProgressLine() : m_enabled(isatty(fileno(stderr)) != 0) {}
    ~ProgressLine() {
        if (m_shown) std::fputs("\r\033[K", stderr);
    }
    void show(std::size_t done, std::size_t files, long long icons) {
        if (!m_enabled) return;
        const auto now = std::chrono::steady_clock::now();
        if (now - m_last < std::chrono::milliseconds(100)) return;
        m_last = now;
        m_shown = true;
        std::fprintf(stderr, "\rglyphtool: %zu of %zu files, %lld icons written", done, files,
                     icons);
        std::fflush(stderr);
    }

  private:
    bool m_enabled;
    bool m_shown = false;
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
};

int RunExportAll(const Options& options) {
    StderrMessages messages;
    std::error_code error;
    if (!std::filesystem::is_directory(NativePath(options.output), error)) {
        Print(stderr, "glyphtool: " + options.output + " is not a folder");
        return kExitFileFailed;
    }
    const glyph::ExportKind kind = options.format == "png"   ? glyph::ExportKind::Png
                                   : options.format == "bmp" ? glyph::ExportKind::Bitmap
                                                             : glyph::ExportKind::Icon;
    const std::string suffix = "." + options.format;
    bool ok = true;
    long long written = 0;
    ProgressLine progress;
    // Files there already are replaced together: each is whole on disk before it is moved
    // over its target, without a sync of its own.
    platform::SaveBatch batch;
    for (std::size_t f = 0; f < options.operands.size(); ++f) {
        const std::string& file = options.operands[f];
        IconVectorPane pane;
        const bool whole = Load(pane, file, options);
        ok = ok && whole;
        const std::string stem = PathInFolder(options.output, FileNameOf(file) + "-");
        for (const auto& record : pane.Records()) {
            // Decoding counts against what the file's pictures may cost, as showing them does.
            const bool decodes =
                kind == glyph::ExportKind::Png ||
                (kind == glyph::ExportKind::Bitmap && platform::IsPngImage(record->Bits()));
            if (decodes && !record->MayDecode()) {
                if (whole) ReportBudgetStop(file);
                ok = false;
                break;
            }
            const std::string out = stem + Number(record->m_nIndex + 1) + suffix;
            // New files of a whole export are not synced one by one; a file there already
            // is still replaced only once the new one is on disk.
            if (glyph::ExportImage(out, record->Bits(), kind, platform::NewTarget::Direct, &batch))
                ++written;
            else
                ok = false;
            progress.show(f, options.operands.size(), written);
        }
        pane.Records().clear();
    }
    if (!batch.commit()) ok = false;
    for (const std::string& target : batch.failed())
        glyph::ReportFileError(glyph::kMsgWriteFailed, target);
    return ok && messages.count() == 0 ? kExitOk : kExitFileFailed;
}

}  // namespace

int RunExport(const Options& options) {
    if (options.all) return RunExportAll(options);
    StderrMessages messages;
    const std::string& file = options.operands[0];
    const std::string& out = options.operands[2];
    int index = 0;
    if (!ParseNumber(options.operands[1], index) || index < 1) {
        Print(stderr,
              "glyphtool: INDEX must be a position from 1 on, not \"" + options.operands[1] + "\"");
        return kExitUsage;
    }

    // Only the wanted icon is read: the load stops once it is made.
    IconVectorPane pane;
    glyph::LoadOptions load;
    load.displayDepth = options.depth;
    load.onlyIndex = index - 1;
    bool stopped = false;
    load.stoppedByBudget = &stopped;
    glyph::LoadIcons(pane, file, glyph::IsBitmapPath(file), load);
    const auto found = std::find_if(pane.Records().begin(), pane.Records().end(),
                                    [index](const auto& r) { return r->m_nIndex == index - 1; });
    if (found == pane.Records().end()) {
        if (stopped) ReportBudgetStop(file);
        Print(stderr, "glyphtool: " + file + " has no icon " + Number(index));
        return kExitFileFailed;
    }
    // The rule of Glyphary's export dialog, by the name's extension.
    const bool ok = glyph::ExportImage(out, (*found)->Bits(), glyph::ExportKindOf(out));
    return ok && messages.count() == 0 ? kExitOk : kExitFileFailed;
}

}  // namespace glyphtool
