// Choosing the image of an icon group that best fits a standard 32x32 icon on the display.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "platform/icon_directory.h"
#include "platform/icon_image.h"
#include "platform/image_set.h"

namespace platform {

// The depth a choice assumes when its caller names none: a true-colour display.
constexpr int kDefaultDisplayDepth = 32;

// The group resource (6-byte header, 14-byte entries) in; the RT_ICON identifier of the
// best image out, 0 when none fits. Closest size first (32x32 best), then the deepest bit
// count not above the display depth (bits per pixel times planes), else the shallowest
// above it. With isIcon false the group must be a cursor group (type 2); its entries are
// read the same way.
std::uint16_t LookupIconIdFromDirectory(std::span<const std::uint8_t> group, bool isIcon = true,
                                        int displayDepth = kDefaultDisplayDepth);

// What the image of an RT_ICON identifier says of itself (ReadIconImageInfo of its bytes),
// or nullopt when the image is not at hand.
using IconImageInfoLookup = std::function<std::optional<IconImageInfo>(std::uint16_t id)>;

// The same choice with the images at hand: a PNG image counts with the size of its own
// header, which the group's width and height bytes cannot give (0 stands for any size from
// 256 up) and which may disagree with them. Every other entry counts as the group says.
std::uint16_t LookupIconIdFromDirectory(std::span<const std::uint8_t> group, bool isIcon,
                                        const IconImageInfoLookup& imageInfo,
                                        int displayDepth = kDefaultDisplayDepth);

// The same rule over an image set: the index of the best of the entries that name an image,
// PNG images counting with their own size (read from their heads only when there is more
// than one entry to choose from); -1 when none names one.
int BestLargeIconImage(const ImageSet& set, int displayDepth);

// The index of the best entry for a 32x32 icon at displayDepth bits, by the rule of
// LookupIconIdFromDirectory; -1 for an empty list.
int BestIconEntry(std::span<const IconDirEntryInfo> entries, int displayDepth);
// The same rule for an icon of size x size pixels.
int BestIconEntryForSize(std::span<const IconDirEntryInfo> entries, int displayDepth, int size);

}  // namespace platform
