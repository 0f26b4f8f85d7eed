#include "loader.h"

#include <QFileInfo>

#include "core/icon_readers.h"
#include "core/module_reader.h"
#include "platform/best_icon.h"
#include "platform/extract_icon.h"
#include "platform/pe_module.h"

namespace glyph {

namespace {

// The origin given to the records of the file being loaded, and the ordinal of the next
// icon group; one loading call at a time.
struct LoaderState {
    QString path;
    int nextOrdinal = 0;
};
LoaderState g_loader;

struct EnumContext {
    IconPane& pane;
    int made = 0;
    // Many icon groups may share one image (or one group resource); what a file can cost in
    // copies and scans is bounded by a small multiple of its size, past which its reading
    // ends as a failing group's does.
    std::uint64_t copied = 0;
    std::uint64_t budget = 0;
    bool withinBudget(std::uint64_t size) {
        if (size > budget || copied > budget - size) return false;
        copied += size;
        return true;
    }
};

constexpr std::uint64_t kCopyAllowance = 64ull << 20;

std::uint64_t CopyBudget(const QString& path) {
    const qint64 size = QFileInfo(path).size();
    return 2 * static_cast<std::uint64_t>(size > 0 ? size : 0) + kCopyAllowance;
}

// One icon group of a PE module: its best image becomes a record. False ends the module.
bool EnumIconGroupProc(const platform::PeModule& module, const platform::ResourceEntry& group,
                       EnumContext& context) {
    const auto groupBytes = module.findResource(group);
    if (!groupBytes) return false;
    // Reading a group costs as copying it would: many groups sharing one huge group resource
    // end the module's reading instead of taking minutes.
    if (!context.withinBudget(groupBytes->size())) return false;
    const std::uint16_t id = platform::LookupModuleIconId(module, *groupBytes);
    if (id == 0) return false;
    const auto image = module.findResource(platform::kRtIcon, platform::ResourceName::fromId(id));
    if (!image || image->empty() || image->size() > UINT32_MAX) return false;

    const auto size = static_cast<std::uint32_t>(image->size());
    if (!context.withinBudget(size)) return false;
    auto block = CopyBlock(*image);
    if (!block) return true;  // this group is skipped, the next ones still read
    context.pane.records().push_back(std::make_unique<CIconEntry>(
        std::move(block), size, g_loader.path, g_loader.nextOrdinal++));
    ++context.made;
    context.pane.StepProgress();
    return true;
}

}  // namespace

int CountIcons(const QString& path) {
    const int n = platform::ExtractIconCount(path);
    return n != 0 ? n : CountModuleIcons(path);
}

int LoadIcons(IconPane& pane, const QString& path, bool isBitmap) {
    const ModuleTableScope keepTables;
    const auto module = platform::PeModule::open(path);
    EnumContext context{pane};
    context.budget = CopyBudget(path);
    g_loader = {path, 0};

    if (module) {
        // The stop button is not looked at while a module's groups are read.
        platform::EnumResourceEntries(*module, platform::kRtGroupIcon,
                                      [&](const platform::ResourceEntry& group) {
                                          return EnumIconGroupProc(*module, group, context);
                                      });
        return context.made;
    }

    // The count matters only on this road (for a module it is silent and unused).
    const int count = isBitmap ? 1 : CountIcons(path);
    for (int i = 0; i < count; ++i) {
        auto block = isBitmap ? ReadBitmapFile(path) : ReadIconImage(path, i);
        if (!block || block->size == 0) continue;
        if (!context.withinBudget(block->size)) break;
        ++context.made;
        pane.records().push_back(
            std::make_unique<CIconEntry>(std::move(block->bits), block->size, path, i));
        pane.StepProgress();
        if (pane.cancelRequested()) {
            pane.RemoveAllIcons();
            return 0;
        }
    }
    return context.made;
}

}  // namespace glyph
