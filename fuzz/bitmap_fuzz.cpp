// A 32x32 bitmap file (.bmp) as the pane loader reads it.
#include "core/icon_pane.h"
#include "core/icon_readers.h"
#include "core/loader.h"
#include "harness.h"
#include "platform/byte_reader.h"
#include "platform/icon_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    glyph::DroppedMessages quiet;
    const std::string path = fuzz::ScratchFile(".bmp", {data, size});
    const auto block = glyph::ReadBitmapFile(quiet, path);
    if (block) {
        // Header, full colour table, 32 rows and a mask: 304 bytes for 2 colours, 744 for 16.
        FUZZ_CHECK(block->size == 304 || block->size == 744);
        const platform::PixelBuffer image =
            platform::DecodeIconImage({block->bits.get(), block->size});
        FUZZ_CHECK(!image.isNull());
        FUZZ_CHECK(image.width() == 32 && image.height() == 32);
    }
    glyph::IconVectorPane pane;
    const int made = glyph::LoadIcons(quiet, pane, path, true);
    FUZZ_CHECK(made == (block ? 1 : 0));
    FUZZ_CHECK(pane.Records().size() == static_cast<std::size_t>(made));
    return 0;
}
