// One icon image's bytes (a DIB or a PNG stream): what its header says, decoding at its own
// size, the display icon and the fields an icon directory would give it.
#include "core/image_fields.h"
#include "harness.h"
#include "platform/icon_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto info = platform::ReadIconImageInfo(bytes);
    const platform::PixelBuffer image = platform::DecodeIconImage(bytes);
    if (!image.isNull()) {
        // A decoded image has the size its header gives.
        FUZZ_CHECK(info.has_value());
        FUZZ_CHECK(image.width() == info->width && image.height() == info->height);
    }
    const platform::Icon icon = platform::CreateIconFromResource(bytes);
    FUZZ_CHECK(icon.isNull() == image.isNull());
    // The display icon holds the picture at the image's own size.
    if (!icon.isNull()) FUZZ_CHECK(icon.picture() == image);
    (void)glyph::DescribeImage(bytes);
    return 0;
}
