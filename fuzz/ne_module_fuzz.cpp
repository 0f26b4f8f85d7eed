// A 16-bit module or icon library: its resource table, its icon count and every icon group
// read for displays of 4 and 32 bits, as one file's load reads them.
#include "core/loader.h"
#include "core/module_reader.h"
#include "harness.h"
#include "platform/input_file.h"
#include "platform/ne_module.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    glyph::DroppedMessages quiet;
    const std::string path = fuzz::ScratchFile(".icl", {data, size});
    platform::InputFile file;
    FUZZ_CHECK(file.open(path));
    const auto table = platform::ReadNeResourceTable(file);
    file.close();
    if (table) {
        // Every entry the walk keeps lies where a 16-bit table can point.
        for (const auto& type : table->types) FUZZ_CHECK(type.entries.size() <= 0xFFFF);
    }
    const int count = glyph::CountModuleIcons(quiet, path);
    FUZZ_CHECK(count >= 0);
    FUZZ_CHECK(table || count == 0);
    for (const int depth : {4, 32}) {
        // One reader over one open file, as a load reads the module.
        platform::InputFile module;
        FUZZ_CHECK(module.open(path));
        glyph::ModuleIconReader reader;
        if (reader.Open(module)) {
            for (int i = 0; i < count; ++i) {
                const auto block = reader.Read(quiet, i, nullptr, depth);
                if (block) FUZZ_CHECK(block->size <= size && (block->size == 0 || block->bits));
            }
            (void)reader.Read(quiet, count);
        }
        (void)glyph::ReadModuleIcon(quiet, path, 0, depth);
    }
    FUZZ_CHECK(glyph::CountIcons(quiet, path) >= 0);
    return 0;
}
