// The thumbnail a file manager asks glyphtool for: the shown icon of the file at the asked
// size, scaled so its longer side is that size, written as a PNG. The file is named by a
// file:// URI, as file managers do; the PNG the tool writes must be the picture scaled.
#include <algorithm>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/icon_image.h"
#include "platform/input_file.h"
#include "platform/pixel_scale.h"
#include "platform/png_writer.h"
#include "platform/shown_icon.h"
#include "tools/glyphtool/thumbnail.h"

namespace {

// The sizes file managers ask for, and the extremes the tool takes.
constexpr int kSizes[] = {1, 16, 24, 32, 48, 64, 128, 256, 1024};
constexpr int kDepths[] = {1, 4, 8, 16, 24, 32};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int asked = kSizes[data[0] % std::size(kSizes)];
    const int depth = kDepths[(data[0] / std::size(kSizes)) % std::size(kDepths)];
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    const bool module = file.size() >= 2 && file[0] == 'M' && file[1] == 'Z';
    const std::string path = fuzz::ScratchFile(module ? ".dll" : ".ico", file);

    // Another display's choice reads the same file without fault.
    const platform::PixelBuffer other = platform::ShownIconPicture(path, asked, depth);
    FUZZ_CHECK(other.isNull() || (other.width() > 0 && other.height() > 0));

    const platform::PixelBuffer picture = platform::ShownIconPicture(path, asked);
    if (picture.isNull()) return 0;
    FUZZ_CHECK(picture.width() > 0 && picture.height() > 0);
    const int longer = std::max(picture.width(), picture.height());
    platform::PixelBuffer expected = picture;
    if (longer != asked) {
        const auto scaled = [&](int side) {
            return std::max(
                1, static_cast<int>((static_cast<long long>(side) * asked + longer / 2) / longer));
        };
        expected =
            platform::ScalePicture(picture, scaled(picture.width()), scaled(picture.height()));
        FUZZ_CHECK(!expected.isNull());
    }
    FUZZ_CHECK(std::max(expected.width(), expected.height()) == asked);

    const std::string out = fuzz::ScratchOutput(".png");
    const int code = glyphtool::RunThumbnail(
        {"-s", std::to_string(asked), "file://" + fuzz::PercentEncoded(path), out});
    FUZZ_CHECK(code == 0);
    platform::Bytes png;
    FUZZ_CHECK(platform::ReadWholeFile(out, png));
    const platform::PixelBuffer written = platform::DecodeIconImage(png);
    FUZZ_CHECK(written == expected);
    return 0;
}
