// A 32-bit or 64-bit module: opened from a file and from memory, every icon group's best
// image chosen for displays of 4 and 32 bits, and the shell's count and extraction.
#include "harness.h"
#include "platform/extract_icon.h"
#include "platform/pe_module.h"

namespace {

void ReadGroups(const platform::PeModule& module, int depth) {
    const std::size_t groups = module.resourceCount(platform::kRtGroupIcon);
    std::size_t seen = 0;
    platform::EnumResourceEntries(
        module, platform::kRtGroupIcon, [&](const platform::ResourceEntry& entry) {
            ++seen;
            FUZZ_CHECK(module.resourceName(entry).has_value());
            const auto group = module.findResource(entry);
            if (!group) return true;
            const std::uint16_t id = platform::LookupModuleIconId(module, *group, depth);
            if (id != 0) {
                (void)module.findResource(platform::kRtIcon, platform::ResourceName::fromId(id));
            }
            return true;
        });
    FUZZ_CHECK(seen == groups);
    FUZZ_CHECK(!module.resourceName({platform::kRtGroupIcon, groups}).has_value());
    if (groups > 0) (void)platform::ExtractModuleIcon(module, 0, depth);
}

// A file's module reads its tree in steps and its resources when asked for; it must show
// what the module over the same bytes in memory shows.
void CompareRoads(const platform::PeModule& fromFile, const platform::PeModule& fromMemory) {
    for (const std::uint16_t type : {platform::kRtGroupIcon, platform::kRtIcon}) {
        const std::size_t count = fromMemory.resourceCount(type);
        FUZZ_CHECK(fromFile.resourceCount(type) == count);
        for (std::size_t i = 0; i < count && i < 64; ++i) {
            const platform::ResourceEntry entry{type, i};
            FUZZ_CHECK(fromFile.resourceName(entry) == fromMemory.resourceName(entry));
            FUZZ_CHECK(fromFile.findResource(entry) == fromMemory.findResource(entry));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = fuzz::ScratchFile(".dll", {data, size});
    const auto fromFile = platform::PeModule::open(path.toStdString());
    const auto fromMemory = platform::PeModule::fromBytes(platform::Bytes(data, data + size));
    // Both roads make the same checks.
    FUZZ_CHECK(bool(fromFile) == bool(fromMemory));
    if (!fromFile) return 0;
    CompareRoads(*fromFile, *fromMemory);
    for (const int depth : {4, 32}) ReadGroups(*fromFile, depth);
    const int count = platform::ExtractIconCount(path.toStdString());
    FUZZ_CHECK(count >= 0);
    if (count > 0) (void)platform::ExtractIcon(path.toStdString(), count - 1);
    return 0;
}
