// An icon file (.ico) as the pane loader and the shell's extraction read it.
#include <cstring>

#include "core/icon_readers.h"
#include "harness.h"
#include "platform/extract_icon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    glyph::DroppedMessages quiet;
    const std::string path = fuzz::ScratchFile(".ico", {data, size});
    const auto block = glyph::ReadIconFile(quiet, path);
    if (block) {
        // The block is a copy of bytes that lie inside the file.
        FUZZ_CHECK(block->size <= size);
        FUZZ_CHECK(block->size == 0 || block->bits);
    }
    const auto byName = glyph::ReadIconImage(quiet, path, 0);
    FUZZ_CHECK(bool(byName) == bool(block));
    if (block && byName) {
        FUZZ_CHECK(byName->size == block->size);
        FUZZ_CHECK(std::memcmp(byName->bits.get(), block->bits.get(), block->size) == 0);
    }
    const int count = platform::ExtractIconCount(path);
    FUZZ_CHECK(count >= 0);
    if (count > 0) (void)platform::ExtractIcon(path, 0);
    return 0;
}
