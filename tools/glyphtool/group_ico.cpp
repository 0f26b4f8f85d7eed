#include "group_ico.h"

#include <cstdint>
#include <limits>

#include "platform/icon_directory.h"
#include "platform/icon_image.h"

namespace glyphtool {
namespace {

std::string Side(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

GroupIco GroupIcoFile(const platform::ImageSet& set, glyph::ReadBudget& budget) {
    GroupIco ico;
    std::vector<platform::IconDirEntry> entries;
    std::vector<platform::Bytes> images;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < set.size(); ++i) {
        const std::string which = "image " + std::to_string(i + 1);
        platform::Bytes image;
        if (!set.namesImage(i) || !set.present(i)) {
            ico.notes.push_back(which + " names no image the file holds; left out");
            ico.complete = false;
            continue;
        }
        if (set.length(i) > platform::kMaxImageBytes) {
            ico.notes.push_back(which + " claims more bytes than any icon image has; left out");
            ico.complete = false;
            continue;
        }
        if (!budget.take(set.length(i))) {
            ico.budgetStop = true;
            ico.bytes.clear();
            return ico;
        }
        if (!set.bytes(i, image)) {
            ico.notes.push_back(which + " cannot be read; left out");
            ico.complete = false;
            continue;
        }
        // The directory's byte count, when the image proper fits it, leaves out what follows
        // (a 16-bit module's block padding, as other extractors do); one that does not fit
        // the image is not taken.
        const std::uint32_t claimed = set.entry(i).bytes;
        if (claimed < image.size()) {
            const auto end = platform::ImageEnd(image);
            if (claimed > 0 && end && *end <= claimed) {
                image.resize(claimed);
            } else if (end) {
                ico.notes.push_back(which + ": the directory says " + std::to_string(claimed) +
                                    " bytes, the image has " + std::to_string(image.size()) +
                                    "; written whole");
            }
        } else if (claimed > image.size()) {
            ico.notes.push_back(which + ": the directory says " + std::to_string(claimed) +
                                " bytes, the file holds " + std::to_string(image.size()) +
                                "; written as the file holds it");
        }
        const auto info = platform::ReadIconImageInfo(image);
        if (!info) {
            ico.notes.push_back(which + " is neither a PNG nor a bitmap image; left out");
            ico.complete = false;
            continue;
        }
        platform::IconDirEntry entry = set.entry(i);
        // Readers size an image by its entry: a side the image does not have would be read
        // wrongly (a PNG entry saying 0x0 or 32x32), so the image's own sides are written.
        // A side of 256 or more is 0 there.
        const std::uint8_t w = platform::DirectorySide(info->width);
        const std::uint8_t h = platform::DirectorySide(info->height);
        const bool sized = info->width > 0 && info->height > 0;
        if (sized && (entry.info.width != w || entry.info.height != h)) {
            ico.notes.push_back(which + ": the directory says " +
                                Side(entry.info.width ? entry.info.width : 256,
                                     entry.info.height ? entry.info.height : 256) +
                                ", the image is " + Side(info->width, info->height) +
                                "; written as the image says");
            entry.info.width = w;
            entry.info.height = h;
        }
        // A bitmap's depth tells readers where its mask lies; 0 leaves it to the image.
        if (!info->isPng && entry.info.bitCount != 0 && entry.info.bitCount != info->bitCount) {
            ico.notes.push_back(which + ": the directory says " +
                                std::to_string(entry.info.bitCount) + " bits, the image has " +
                                std::to_string(info->bitCount) + "; written as the image says");
            entry.info.bitCount = static_cast<std::uint16_t>(info->bitCount);
        }
        entry.bytes = static_cast<std::uint32_t>(image.size());
        total += image.size();
        entries.push_back(entry);
        images.push_back(std::move(image));
    }
    if (entries.empty()) return ico;
    const std::uint64_t head =
        platform::kIconDirHeaderBytes + platform::kIcoEntryBytes * entries.size();
    // An icon file's offsets are 32 bits.
    if (head + total > std::numeric_limits<std::uint32_t>::max()) {
        ico.notes.push_back("the group's images do not fit one icon file");
        return ico;
    }
    ico.bytes.reserve(static_cast<std::size_t>(head + total));
    platform::PutIconDirHeader(ico.bytes, static_cast<std::uint16_t>(entries.size()));
    std::uint64_t offset = head;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        entries[k].offset = static_cast<std::uint32_t>(offset);
        platform::PutIcoEntry(ico.bytes, entries[k]);
        offset += images[k].size();
    }
    for (const auto& image : images) ico.bytes.insert(ico.bytes.end(), image.begin(), image.end());
    return ico;
}

}  // namespace glyphtool
