// glyphtool extract: icon groups whole as icon files, or each group's best image for a
// size as a PNG picture, written into a folder.
#include <cstdio>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "commands.h"
#include "core/export_writers.h"
#include "core/icon_entry.h"
#include "core/messages.h"
#include "core/read_budget.h"
#include "group_ico.h"
#include "icon_groups.h"
#include "output_paths.h"
#include "platform/icon_image.h"
#include "platform/png_writer.h"
#include "platform/shown_icon.h"
#include "stderr_messages.h"
#include "thumbnail.h"

namespace glyphtool {
namespace {

// Past this a name is no help in a file name; the group's position serves instead.
constexpr std::size_t kLongestNameBytes = 120;
// The size the largest image is chosen for: larger than any image's side.
constexpr int kLargestChoice = 1 << 16;

void Say(const std::string& text) { std::fprintf(stderr, "glyphtool: %s\n", text.c_str()); }

// A group's name as a part of a file name: the characters no system takes in a name, and
// control characters, become '_'; a 16-bit module's bytes beyond ASCII too, being of a
// code page nobody knows here.
std::string SafeName(const std::string& name, bool ascii) {
    std::string out;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        const bool unsafe = c < 0x20 || c == 0x7F || (ascii && c >= 0x80) ||
                            std::string_view("/\\:*?\"<>|").find(ch) != std::string_view::npos;
        out += unsafe ? '_' : ch;
    }
    return out;
}

// GROUP of NAME-GROUP: a module group's identifier or name, an icon file's 1.
std::string GroupLabel(const IconGroups& groups, std::size_t index) {
    const auto name = groups.name(index);
    if (name && name->isId) return std::to_string(name->id);
    if (name) {
        const std::string safe = SafeName(name->text, groups.kind() == IconGroups::Kind::NeModule);
        if (!safe.empty() && safe != "." && safe != ".." && safe.size() <= kLongestNameBytes)
            return safe;
    }
    return std::to_string(index + 1);
}

// How a group is named in messages.
std::string GroupShown(const IconGroups& groups, std::size_t index) {
    const auto name = groups.name(index);
    return "group " + (name ? name->shown() : std::to_string(index + 1));
}

struct FileRun {
    glyph::MessageSink& messages;
    const Options& options;
    const std::string& file;
    IconGroups& groups;
    glyph::ReadBudget budget;
    glyph::ReadBudget pictures;
    bool ok = true;
    bool stopped = false;  // past the budget: the rest of the file is not read
};

void ReportBudgetStop(FileRun& run) {
    Say(run.file + ": reading stopped early; the file claims more icon data than its size allows");
    run.ok = false;
    run.stopped = true;
}

void ExtractIco(FileRun& run, const platform::ImageSet& set, const std::string& shown,
                const std::string& out) {
    const GroupIco ico = GroupIcoFile(set, run.budget);
    if (ico.budgetStop) return ReportBudgetStop(run);
    for (const std::string& note : ico.notes) Say(run.file + ": " + shown + ": " + note);
    // An image left out is a part of the group not extracted.
    if (!ico.complete) run.ok = false;
    if (ico.bytes.empty()) {
        Say(run.file + ": " + shown + " holds no image");
        run.ok = false;
        return;
    }
    if (!glyph::WriteExportBytes(run.messages, out, ico.bytes, platform::NewTarget::Direct))
        run.ok = false;
}

void ExtractPng(FileRun& run, const platform::ImageSet& set, const std::string& shown,
                const std::string& out) {
    const int size = run.options.size;
    const int best =
        platform::ChooseImageForSize(set, size ? size : kLargestChoice, run.options.depth);
    platform::Bytes bits;
    if (best >= 0 && !run.budget.take(set.length(static_cast<std::size_t>(best))))
        return ReportBudgetStop(run);
    if (best < 0 || !set.bytes(static_cast<std::size_t>(best), bits)) {
        Say(run.file + ": " + shown + " holds no image");
        run.ok = false;
        return;
    }
    // Decoding counts against what the file's pictures may cost, as showing them does.
    if (!run.pictures.take(glyph::PictureBytes(bits))) return ReportBudgetStop(run);
    platform::PixelBuffer picture = platform::DecodeIconImage(bits);
    if (!picture.isNull() && size) picture = ThumbnailOf(picture, size);
    platform::Bytes png;
    if (picture.isNull() || !platform::EncodePng(picture, png)) {
        Say(run.file + ": " + shown + ": its image cannot be decoded");
        run.ok = false;
        return;
    }
    if (!glyph::WriteExportBytes(run.messages, out, png, platform::NewTarget::Direct))
        run.ok = false;
}

// Sets isFolder, with nothing said, when the name turns out to be a folder.
bool ExtractFile(glyph::MessageSink& messages, const Options& options, const std::string& file,
                 bool& isFolder) {
    IconGroups groups;
    if (!groups.open(file, options.format != "png")) {
        isFolder = groups.isFolder();
        if (isFolder) return true;
        Say("unable to open " + file);
        return false;
    }
    if (groups.count() == 0) {
        Say(file + " holds no icon group");
        return false;
    }
    std::vector<std::size_t> wanted;
    if (options.group.empty()) {
        for (std::size_t i = 0; i < groups.count(); ++i) wanted.push_back(i);
    } else if (const auto index = groups.find(options.group)) {
        wanted.push_back(*index);
    } else {
        Say(file + " has no icon group " + options.group);
        return false;
    }

    FileRun run{messages,
                options,
                file,
                groups,
                glyph::ReadBudget(groups.fileSize()),
                glyph::ReadBudget::forPictures(groups.fileSize())};
    const std::string stem = PathInFolder(options.output, FileNameOf(file) + "-");
    const std::string suffix = options.format == "png" ? ".png" : ".ico";
    std::set<std::string> used;
    for (const std::size_t index : wanted) {
        const std::string shown = GroupShown(groups, index);
        const auto set = groups.group(index);
        if (!set) {
            Say(file + ": " + shown + ": its directory cannot be read");
            run.ok = false;
            continue;
        }
        // Two groups whose names are alike once made safe do not share a file.
        std::string label = GroupLabel(groups, index);
        if (!used.insert(label).second) {
            label.append("~").append(std::to_string(index + 1));
            used.insert(label);
        }
        const std::string out = stem + label + suffix;
        if (options.format == "png")
            ExtractPng(run, *set, shown, out);
        else
            ExtractIco(run, *set, shown, out);
        if (run.stopped) break;
    }
    return run.ok;
}

}  // namespace

int RunExtract(const Options& options) {
    StderrMessages messages;
    std::error_code error;
    if (!std::filesystem::is_directory(NativePath(options.output), error)) {
        Say(options.output + " is not a folder");
        return kExitFileFailed;
    }
    bool ok = true;
    const bool foldersRead = ForEachInput(options.operands, [&](const std::string& file) {
        bool isFolder = false;
        ok = ExtractFile(messages, options, file, isFolder) && ok;
        return isFolder;
    });
    ok = foldersRead && ok;
    return ok && messages.count() == 0 ? kExitOk : kExitFileFailed;
}

}  // namespace glyphtool
