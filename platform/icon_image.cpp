// Placeholder until the decoder lands.
#include "icon_image.h"

namespace platform {
bool IsPngImage(std::span<const std::uint8_t> bytes) {
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return bytes.size() >= 8 && std::equal(sig, sig + 8, bytes.begin());
}
std::optional<IconImageInfo> ReadIconImageInfo(std::span<const std::uint8_t>) { return std::nullopt; }
QImage DecodeIconImage(std::span<const std::uint8_t>) { return {}; }
Icon CreateIconFromResource(std::span<const std::uint8_t>, bool, std::uint32_t) { return {}; }
Icon CopyIcon(const Icon& icon) { return icon; }
void DestroyIcon(Icon& icon) { icon = Icon(); }
}  // namespace platform
