/*
 * Turns the icon a file shows into a PNG of the asked size. RunThumbnail reads the arguments,
 * resolves the operand to a local path, fetches the picture, scales it through ThumbnailOf and
 * encodes it in memory before the output is opened. Each failure ends the run with one line on
 * standard error: kExitUsage for a bad command line, kExitFileFailed for trouble with a file.
 */
#include "thumbnail.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "options.h"
#include "platform/pixel_scale.h"
#include "platform/png_writer.h"
#include "platform/safe_save.h"
#include "platform/shown_icon.h"

namespace glyphtool {
namespace {

constexpr int kDefaultSize = 128;
constexpr int kLargestSize = kLargestPictureSize;

int Fail(int code, const std::string& text) {
    std::fprintf(stderr, "glyphtool: %s\n", text.c_str());
    return code;
}

}  // namespace

platform::PixelBuffer ThumbnailOf(const platform::PixelBuffer& picture, int size) {
    // The longer side becomes size: shrunk from a larger image, or blown up smoothly when no
    // image was as large.
    const int longer = std::max(picture.width(), picture.height());
    // A null picture goes back before longer is used as a divisor.
    if (picture.isNull() || longer == size) return picture;
    // Adding half of longer rounds to nearest: 256x3 at size 128 gives 128x2. A side that would
    // round to 0 stays 1, and long long keeps the product from overflowing.
    const auto scaled = [&](int side) {
        return std::max(
            1, static_cast<int>((static_cast<long long>(side) * size + longer / 2) / longer));
    };
    return platform::ScalePicture(picture, scaled(picture.width()), scaled(picture.height()));
}

int RunThumbnail(const std::vector<std::string>& args) {
    int size = kDefaultSize;
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!optionsEnded && (a == "-s" || a == "--size")) {
            // The increment consumes the value, so the loop does not take it for an operand. A
            // later -s replaces an earlier one.
            const bool ok = i + 1 < args.size() && ParseNumber(args[++i], size);
            if (!ok || size < 1 || size > kLargestSize)
                return Fail(kExitUsage, "-s needs a size from 1 to " +
                                            std::to_string(kLargestSize) + " pixels");
        } else if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && a.starts_with('-') && a != "-") {
            return Fail(kExitUsage, "unknown option " + a);
        } else {
            // A lone - lands here, as does everything after --, even a file named -s.
            operands.push_back(a);
        }
    }
    if (operands.size() != 2) return Fail(kExitUsage, "thumbnail needs FILE OUT");

    const std::string file = LocalPath(operands[0]);
    if (file.empty()) return Fail(kExitFileFailed, operands[0] + " is not a local file");
    // A decoded %00 names no file: the path would end early.
    const platform::PixelBuffer picture = file.find('\0') == std::string::npos
                                              ? platform::ShownIconPicture(file, size)
                                              : platform::PixelBuffer();
    if (picture.isNull()) return Fail(kExitFileFailed, operands[0] + " shows no icon");

    const platform::PixelBuffer thumbnail = ThumbnailOf(picture, size);
    std::vector<std::uint8_t> png;
    if (!platform::EncodePng(thumbnail, png))
        return Fail(kExitFileFailed, "the picture of " + operands[0] + " cannot be written as PNG");
    platform::SafeSave out(operands[1]);
    // The first failed step skips the rest, so commit runs only once the whole PNG is written.
    if (!out.open() || !out.write(png) || !out.commit()) {
        out.cancel();
        return Fail(kExitFileFailed, "unable to write " + operands[1]);
    }
    return kExitOk;
}

}  // namespace glyphtool
