/*
 * Derives an icon's directory fields from the image's own header, by a PNG or a DIB route, and
 * repacks them as an entry whose byte count and identifier PutLibraryGroup then fills in.
 */
#include "image_fields.h"

#include "platform/dib_layout.h"
#include "platform/icon_directory.h"
#include "platform/icon_image.h"

namespace glyph {

std::uint8_t ColourCount(unsigned bitCount) { return bitCount == 1 ? 2 : bitCount == 4 ? 16 : 0; }

DirectoryFields DescribeImage(std::span<const std::uint8_t> bits) {
    DirectoryFields f;
    if (platform::IsPngImage(bits)) {
        if (const auto info = platform::ReadIconImageInfo(bits)) {
            f.width = platform::DirectorySide(info->width);
            f.height = platform::DirectorySide(info->height);
            f.planes = static_cast<std::uint16_t>(info->planes);
            f.bitCount = static_cast<std::uint16_t>(info->bitCount);
            f.colours = ColourCount(f.bitCount);
        }
        // A PNG whose header cannot be read keeps all fields 0 and is never read as a DIB.
        return f;
    }
    const platform::DibHeader h = platform::ReadDibFields(bits);
    f.width = platform::DirectorySide(h.width);
    // An icon's DIB height counts the colour and mask rows together: 64 stands for a 32-pixel
    // icon.
    f.height = platform::DirectorySide(platform::IconHeight(h.height));
    f.planes = h.planes;
    f.bitCount = h.bitCount;
    f.colours = ColourCount(f.bitCount);
    return f;
}

platform::IconDirEntry DirectoryEntryOf(std::span<const std::uint8_t> bits) {
    const DirectoryFields f = DescribeImage(bits);
    platform::IconDirEntry entry;
    entry.info.width = f.width;
    entry.info.height = f.height;
    entry.info.colourCount = f.colours;
    entry.info.bitCount = f.bitCount;
    entry.planes = f.planes;
    return entry;
}

}  // namespace glyph
