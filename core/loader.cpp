#include "loader.h"

#include <algorithm>

#include "core/icon_readers.h"
#include "core/messages.h"
#include "core/module_reader.h"
#include "core/path_kind.h"
#include "core/read_budget.h"
#include "platform/best_icon.h"
#include "platform/extract_icon.h"
#include "platform/icon_image.h"
#include "platform/input_file.h"
#include "platform/pe_module.h"

namespace glyph {

namespace {

// What a record costs beyond its image bytes, counted with them: many groups naming one
// tiny image still cost memory each.
constexpr std::uint64_t kRecordCost = 128;

// Everything one LoadIcons call works with: the file, opened once, the origin given to its
// records, the next ordinal of the module road and what the file may still cost.
struct LoadContext {
    LoadContext(MessageSink& m, IconPane& p, const std::string& f, const LoadOptions& o)
        : messages(m), pane(p), path(f), options(o) {}
    MessageSink& messages;
    IconPane& pane;
    const std::string& path;
    const LoadOptions& options;
    platform::InputFile file;
    bool opened = false;
    int made = 0;
    int nextOrdinal = 0;
    ReadBudget budget;
    // What the file's pictures may take once decoded, given out to its records in list
    // order as they are made.
    ReadBudget pictures;
    platform::Bytes group;  // the group being read, one buffer for all of a module's

    void append(std::unique_ptr<std::uint8_t[]> bits, std::uint32_t size, int index) {
        auto record = std::make_unique<CIconEntry>(std::move(bits), size, path, index);
        record->SetMayDecode(pictures.take(PictureBytes(record->Bits())));
        pane.Records().push_back(std::move(record));
        ++made;
    }

    bool wanted(int index) const { return options.onlyIndex < 0 || options.onlyIndex == index; }
    bool done() const { return options.onlyIndex >= 0 && nextOrdinal > options.onlyIndex; }
};

// The count of CountIcons over a file opened (or not) once: the platform's count (icon
// groups, or 1 for an icon file), and when that is 0 the 16-bit module count. A 16-bit
// module's table, read already, answers both.
int CountOpenFile(MessageSink& messages, const std::string& path, platform::InputFile& file,
                  bool opened, const ModuleIconReader* module) {
    if (module) {
        if (const int groups = module->GroupCount(); groups != 0) return groups;
        return CountModuleIcons(path, *module);
    }
    const int n = opened ? platform::ExtractIconCount(file) : 0;
    return n != 0 ? n : CountModuleIcons(messages, path, file, opened);
}

// One icon group of a PE module: its best image becomes a record. False ends the module.
bool EnumIconGroupProc(const platform::PeModule& module, const platform::ResourceEntry& group,
                       LoadContext& load) {
    const auto groupAt = module.locateResource(group);
    if (!groupAt) return false;
    // Reading a group costs as copying it would: many groups sharing one huge group resource
    // end the module's reading instead of taking minutes.
    if (!load.budget.take(groupAt->size)) return false;
    load.group.resize(groupAt->size);
    if (!module.readResource(*groupAt, load.group.data(), groupAt->size)) return false;
    const std::uint16_t id =
        platform::LookupModuleIconId(module, load.group, load.options.displayDepth);
    if (id == 0) return false;
    const auto image = module.locateResource(platform::kRtIcon, platform::ResourceName::fromId(id));
    if (!image || image->size == 0) return false;

    const std::uint32_t size = image->size;
    if (!load.budget.take(size + kRecordCost)) return false;
    const int ordinal = load.nextOrdinal;
    if (!load.wanted(ordinal)) {
        ++load.nextOrdinal;
        return true;
    }
    auto block = AllocateBlock(size, false);
    if (!block) return !load.done();  // this group is skipped, the next ones still read
    // The file changed since it was opened: what is gone ends the module.
    if (!module.readResource(*image, block.get(), size)) return false;
    ++load.nextOrdinal;
    // Bytes a library could not hold as an icon would be lost on the next save: the group
    // is passed over, and the next ones keep their numbers.
    if (!platform::IsStoredIconImage({block.get(), size})) return !load.done();
    load.append(std::move(block), size, ordinal);
    load.pane.StepProgress();
    return !load.done();
}

}  // namespace

int CountIcons(MessageSink& messages, const std::string& path) {
    platform::InputFile file;
    const bool opened = file.open(path);
    return CountOpenFile(messages, path, file, opened, nullptr);
}

int LoadIcons(MessageSink& messages, IconPane& pane, const std::string& path, bool isBitmap,
              const LoadOptions& options) {
    LoadContext load(messages, pane, path, options);
    load.opened = load.file.open(path);
    if (options.isFolder) *options.isFolder = load.file.isFolder();
    if (options.isFolder && *options.isFolder) return 0;
    load.budget = ReadBudget(load.file.size());
    load.pictures = ReadBudget::forPictures(load.file.size());
    auto finish = [&](int result) {
        if (options.stoppedByBudget) *options.stoppedByBudget = load.budget.exhausted();
        return result;
    };

    if (load.opened) {
        // Every road reads its file in many small pieces: a read per window of it, not per
        // piece.
        load.file.bufferReads();
        if (const auto module = platform::PeModule::open(load.file)) {
            // The stop button is not looked at while a module's groups are read.
            platform::EnumResourceEntries(*module, platform::kRtGroupIcon,
                                          [&](const platform::ResourceEntry& group) {
                                              return EnumIconGroupProc(*module, group, load);
                                          });
            return finish(load.made);
        }
    }

    // Icon files and bitmaps by name, anything else as a 16-bit module, as ReadIconImage
    // decides; a module's table is read once, for the count and all of its indexes.
    const NamedKind kind = KindByName(path);
    const bool iconFile = !isBitmap && kind == NamedKind::IconFile;
    const bool bitmapFile = isBitmap || kind == NamedKind::Bitmap;
    ModuleIconReader module;
    const bool isModule = load.opened && module.Open(load.file);

    // The count matters only on this road (for a PE module it is silent and unused).
    const int count = isBitmap ? 1
                               : CountOpenFile(messages, path, load.file, load.opened,
                                               isModule ? &module : nullptr);

    const int first = options.onlyIndex >= 0 ? options.onlyIndex : 0;
    const int end = options.onlyIndex >= 0 ? std::min(count, options.onlyIndex + 1) : count;
    for (int i = first; i < end; ++i) {
        std::optional<ImageBlock> block;
        if (!load.opened) {
            // Each index reports the file it cannot open, as reading it alone would.
            if (iconFile || bitmapFile) messages.ReportFileError(kMsgCannotOpen, path);
        } else if (bitmapFile) {
            block = ReadBitmapFile(messages, path, load.file);
        } else if (iconFile) {
            block = ReadIconFile(messages, path, load.file);
        } else {
            block = module.Read(messages, i, &load.budget, options.displayDepth);
            if (module.LastImageWasCut()) messages.ReportFileError(kMsgImageCutShort, path);
            if (load.budget.exhausted()) break;
        }
        if (!block || block->size == 0) continue;
        if (!load.budget.take(block->size + kRecordCost)) break;
        load.append(std::move(block->bits), block->size, i);
        pane.StepProgress();
        if (pane.CancelRequested()) {
            pane.RemoveAllIcons();
            return finish(0);
        }
    }
    return finish(load.made);
}

}  // namespace glyph
