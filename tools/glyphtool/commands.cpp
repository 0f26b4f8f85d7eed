#include "commands.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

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
#include "core/pe_library_writer.h"
#include "core/pending_file_list.h"
#include "core/record_positions.h"
#include "icon_groups.h"
#include "json_listing.h"
#include "output_paths.h"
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

// Says on stderr that a file's pictures were decoded only as far as a file of its size may
// take in memory.
void ReportPictureBudgetStop(const std::string& file) {
    Print(stderr, "glyphtool: " + file +
                      ": stopped early; its pictures would take more memory to decode than a "
                      "file of its size may");
}

// Loads one file's icons into the pane, choosing images for the display depth of the
// options; says so when its reading was cut short.
bool Load(glyph::MessageSink& messages, IconVectorPane& pane, const std::string& file,
          const Options& options, bool* isFolder = nullptr) {
    glyph::LoadOptions load;
    load.displayDepth = options.depth;
    load.isFolder = isFolder;
    bool stopped = false;
    load.stoppedByBudget = &stopped;
    glyph::LoadIcons(messages, pane, file, glyph::IsBitmapPath(file), load);
    if (stopped) ReportBudgetStop(file);
    return !stopped;
}

}  // namespace

namespace {

// The images of an icon's group as each says of itself; its head is enough for that.
std::vector<ListedImage> GroupImages(const platform::ImageSet& set) {
    // The longest header an image may begin with, a BITMAPV5HEADER; a PNG's IHDR fits too.
    constexpr std::uint64_t kHeadBytes = 124;
    std::vector<ListedImage> images;
    images.reserve(set.size());
    platform::Bytes head;
    for (std::size_t i = 0; i < set.size(); ++i) {
        ListedImage image;
        if (set.namesImage(i) && set.present(i)) {
            image.bytes = static_cast<std::int64_t>(set.length(i));
            if (set.head(i, kHeadBytes, head)) {
                if (const auto info = platform::ReadIconImageInfo(head)) {
                    image.width = info->width;
                    image.height = info->height;
                    image.bitsPerPixel = info->bitCount;
                    image.format = info->isPng ? "png" : "bitmap";
                }
            }
        }
        images.push_back(image);
    }
    return images;
}

void AppendImageLines(std::string& lines, const std::vector<ListedImage>& images) {
    int n = 0;
    for (const ListedImage& image : images) {
        lines += '\t';
        AppendNumber(lines, ++n);
        lines += '\t';
        if (image.width) {
            AppendNumber(lines, *image.width);
            lines += 'x';
            AppendNumber(lines, *image.height);
            lines += '\t';
            AppendNumber(lines, *image.bitsPerPixel);
        } else {
            lines += "?x?\t?";
        }
        lines += '\t';
        lines += image.format ? (*image.format == 'p' ? "PNG" : "bitmap")
                              : (image.bytes ? "unknown" : "missing");
        lines += '\t';
        AppendNumber(lines, image.bytes);
        lines += '\n';
    }
}

// Holds the messages of one write until it is known whether they are to be shown: a write
// that failed for lack of room is reported once for the whole run instead.
class HeldMessages : public glyph::MessageSink {
  public:
    explicit HeldMessages(glyph::MessageSink& next) : m_next(next) {}
    ~HeldMessages() override { release(); }
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

    void show(int id, const std::string& text) override {
        if (m_holding)
            m_held.emplace_back(id, text);
        else
            m_next.show(id, text);
    }
    // From here on messages wait for release or drop.
    void hold() { m_holding = true; }
    void release() {
        m_holding = false;
        for (const auto& [id, text] : m_held) m_next.show(id, text);
        m_held.clear();
    }
    void drop() {
        m_holding = false;
        m_held.clear();
    }

  private:
    glyph::MessageSink& m_next;
    bool m_holding = false;
    std::vector<std::pair<int, std::string>> m_held;
};

// After a write into folder failed: whether the volume has less room left than the icon
// takes written out (the writers say only that the write failed).
bool OutOfRoom(const std::string& folder, const CIconEntry& record) {
    std::error_code error;
    const auto space = std::filesystem::space(NativePath(folder), error);
    if (error) return false;
    const std::uint64_t needed = 4 * std::uint64_t{record.m_nSize} + (64u << 10);
    return space.available < needed;
}

}  // namespace

namespace {

// The files (not the subfolders) of a folder, in the order Glyphary's Open All reads it,
// added to files. False when the folder cannot be read, which is said.
bool AddFolderFiles(const std::string& operand, std::vector<std::string>& files) {
    static const bool collating = [] {
        // The user's collation orders a folder's files, as in the window.
        std::setlocale(LC_COLLATE, "");
        return true;
    }();
    (void)collating;
    std::error_code error;
    std::vector<std::string> entries;
    std::filesystem::directory_iterator it(NativePath(operand), error), end;
    for (; !error && it != end; it.increment(error)) {
        // The folder's listing tells an entry's type; only links are looked at again.
        std::error_code typeError;
        if (it->is_directory(typeError)) continue;
#ifdef _WIN32
        const std::u8string name = it->path().filename().u8string();
        entries.push_back(PathInFolder(operand, std::string(name.begin(), name.end())));
#else
        entries.push_back(PathInFolder(operand, it->path().filename().string()));
#endif
    }
    const bool ok = !error;
    if (!ok) Print(stderr, "glyphtool: the folder " + operand + " cannot be read");
    for (std::string& file : glyph::PendingOrder(std::move(entries)))
        files.push_back(std::move(file));
    return ok;
}

}  // namespace

bool ExpandFolders(const std::vector<std::string>& operands, std::vector<std::string>& files) {
    bool ok = true;
    for (const std::string& operand : operands) {
        std::error_code error;
        if (std::filesystem::is_directory(NativePath(operand), error))
            ok = AddFolderFiles(operand, files) && ok;
        else
            files.push_back(operand);
    }
    return ok;
}

bool ForEachInput(const std::vector<std::string>& operands,
                  const std::function<bool(const std::string& file)>& run) {
    bool ok = true;
    for (const std::string& operand : operands) {
        if (!run(operand)) continue;
        std::vector<std::string> files;
        ok = AddFolderFiles(operand, files) && ok;
        // A file that became a folder since the listing is passed over, as a subfolder is.
        for (const std::string& file : files) run(file);
    }
    return ok;
}

int RunList(const Options& options) {
    StderrMessages messages;
    JsonListing json;
    std::string lines;
    bool stoppedAny = false;
    const auto listFile = [&](const std::string& file) {
        // With --images the file is opened a second time for its groups' directories.
        IconGroups groups;
        if (options.images) groups.open(file);
        std::vector<ListedImage> images;
        auto listRecord = [&](const CIconEntry& record) {
            const auto info = platform::ReadIconImageInfo(record.Bits());
            const int position = record.m_nIndex + 1;
            std::optional<GroupName> name;
            std::optional<std::uint16_t> language;
            if (options.images) {
                const auto index = static_cast<std::size_t>(record.m_nIndex);
                const auto set = groups.group(index);
                images = set ? GroupImages(*set) : std::vector<ListedImage>();
                name = groups.name(index);
                language = groups.language(index);
            }
            if (options.json) {
                ListedIcon icon;
                if (options.images) {
                    icon.images = &images;
                    if (name) icon.group = name->shown();
                    if (language) icon.language = *language;
                }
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
            if (!options.images) {
                *at++ = '\n';
                lines += file;
                lines.append(text, at);
                return;
            }
            lines += file;
            lines.append(text, at);
            if (name) lines += "\tgroup " + name->shown();
            if (language) lines += "\tlanguage " + Number(*language);
            lines += '\n';
            AppendImageLines(lines, images);
        };
        // Each record is listed as it arrives and let go: the memory of one record serves
        // the whole file, however many icons it holds.
        IconVectorPane pane;
        pane.onStep = [&](IconVectorPane& p) {
            for (const auto& record : p.Records()) listRecord(*record);
            p.Records().clear();
        };
        lines.clear();
        bool isFolder = false;
        stoppedAny = !Load(messages, pane, file, options, &isFolder) || stoppedAny;
        // One write per file: its lines come before the messages of the next.
        Write(stdout, lines);
        return isFolder;
    };
    stoppedAny = !ForEachInput(options.operands, listFile) || stoppedAny;
    if (options.json) Write(stdout, json.finish());
    return messages.count() || stoppedAny ? kExitFileFailed : kExitOk;
}

int RunBuild(const Options& options) {
    StderrMessages messages;
    IconVectorPane pane;
    std::vector<std::string> files;
    bool stoppedAny = !ExpandFolders(options.operands, files);
    // The files are read in the user's collation order.
    std::setlocale(LC_COLLATE, "");
    for (const std::string& file : glyph::PendingOrder(std::move(files)))
        stoppedAny = !Load(messages, pane, file, options) || stoppedAny;
    if (pane.Records().empty()) {
        // Glyphary offers no Save for an empty pane: an empty library helps nobody.
        Print(stderr,
              "glyphtool: the files hold no icon; nothing was written to " + options.output);
        return kExitFileFailed;
    }

    if (options.dedupe) {
        const auto duplicates = glyph::FindDuplicates(pane.Records());
        glyph::RemovePositions(pane.Records(), duplicates);
        Print(stdout, Number(duplicates.size()) + " duplicate icons deleted");
    }
    const bool failedBefore = messages.count() > 0 || stoppedAny;
    const auto form = options.format == "pe" ? glyph::LibraryForm::Pe32 : glyph::LibraryForm::Ne16;
    if (!glyph::WriteIconLibraryAs(messages, pane, options.output, form)) return kExitFileFailed;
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
    // The operands, each folder among them replaced by its files once its opening finds it
    // is one: each name is looked at once.
    std::vector<std::string> files = options.operands;
    std::vector<bool> isOperand(files.size(), true);
    bool ok = true;
    long long written = 0;
    ProgressLine progress;
    HeldMessages held(messages);
    // Files there already are replaced together: each is whole on disk before it is moved
    // over its target, without a sync of its own.
    platform::SaveBatch batch;
    // What the batch could not replace keeps its old bytes and is named.
    const auto commitBatch = [&batch, &held] {
        const bool committed = batch.commit();
        for (const std::string& target : batch.failed())
            held.ReportFileError(glyph::kMsgWriteFailed, target);
        return committed;
    };
    for (std::size_t f = 0; f < files.size(); ++f) {
        const std::string file = files[f];
        IconVectorPane pane;
        bool isFolder = false;
        const bool whole = Load(held, pane, file, options, isOperand[f] ? &isFolder : nullptr);
        ok = ok && whole;
        if (isFolder) {
            // Its opening found it a folder: it is listed without being looked at again.
            std::vector<std::string> inFolder;
            ok = AddFolderFiles(file, inFolder) && ok;
            files.insert(files.begin() + static_cast<std::ptrdiff_t>(f) + 1, inFolder.begin(),
                         inFolder.end());
            isOperand.insert(isOperand.begin() + static_cast<std::ptrdiff_t>(f) + 1,
                             inFolder.size(), false);
            continue;
        }
        const std::string stem = PathInFolder(options.output, FileNameOf(file) + "-");
        const auto& records = pane.Records();
        for (std::size_t r = 0; r < records.size(); ++r) {
            const CIconEntry& record = *records[r];
            // Decoding counts against what the file's pictures may cost, as showing them does.
            const bool decodes =
                kind == glyph::ExportKind::Png ||
                (kind == glyph::ExportKind::Bitmap && platform::IsPngImage(record.Bits()));
            if (decodes && !record.MayDecode()) {
                ReportPictureBudgetStop(file);
                ok = false;
                break;
            }
            const std::string out = stem + Number(record.m_nIndex + 1) + suffix;
            // New files of a whole export are not synced one by one; a file there already
            // is still replaced only once the new one is on disk.
            held.hold();
            if (glyph::ExportImage(held, out, record.Bits(), kind, platform::NewTarget::Direct,
                                   &batch)) {
                ++written;
                held.release();
            } else if (OutOfRoom(options.output, record)) {
                // Every icon after this one would fail the same way: one line for them all.
                held.drop();
                long long left = static_cast<long long>(records.size() - r);
                std::vector<std::string> rest;
                for (std::size_t g = f + 1; g < files.size(); ++g) {
                    if (isOperand[g])
                        ExpandFolders({files[g]}, rest);
                    else
                        rest.push_back(files[g]);
                }
                for (const std::string& other : rest)
                    left += std::max(0, glyph::CountIcons(held, other));
                Print(stderr, "glyphtool: no room left in " + options.output + "; " + Number(left) +
                                  (left == 1 ? " icon was" : " icons were") + " not written");
                // What was written before is whole and still goes in place.
                commitBatch();
                return kExitFileFailed;
            } else {
                held.release();
                ok = false;
            }
            progress.show(f, files.size(), written);
        }
        pane.Records().clear();
    }
    if (!commitBatch()) ok = false;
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
    glyph::LoadIcons(messages, pane, file, glyph::IsBitmapPath(file), load);
    const auto found = std::find_if(pane.Records().begin(), pane.Records().end(),
                                    [index](const auto& r) { return r->m_nIndex == index - 1; });
    if (found == pane.Records().end()) {
        if (stopped) ReportBudgetStop(file);
        Print(stderr, "glyphtool: " + file + " has no icon " + Number(index));
        return kExitFileFailed;
    }
    // The rule of Glyphary's export dialog, by the name's extension.
    const bool ok = glyph::ExportImage(messages, out, (*found)->Bits(), glyph::ExportKindOf(out));
    return ok && messages.count() == 0 ? kExitOk : kExitFileFailed;
}

}  // namespace glyphtool
