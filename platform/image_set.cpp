/*
 * Gives the images behind an icon directory one interface, whether they lie in PE resources, NE
 * blocks or an icon file. Each open() parses the directory and returns null when that fails. The
 * shared methods check index, presence and size, then call the subclass's length() and read(), so
 * callers should come in through head() or bytes().
 */
#include "platform/image_set.h"

#include <algorithm>

namespace platform {

bool ImageSet::head(std::size_t i, std::uint64_t n, Bytes& out) const {
    if (i >= size() || !present(i) || n == 0) return false;
    // n is an upper limit: asking 29 bytes of a 20-byte image requests 20. An empty result counts
    // as failure, so success means at least one byte.
    return read(i, std::min(n, length(i)), out) && !out.empty();
}

bool ImageSet::bytes(std::size_t i, Bytes& out) const {
    // The size limit is tested before read() runs, so an oversized length never gets to size a
    // buffer.
    if (i >= size() || !present(i) || length(i) > kMaxImageBytes) return false;
    return read(i, length(i), out) && !out.empty();
}

std::optional<IconImageInfo> ImageSet::pngInfo(std::size_t i) const {
    Bytes head;
    // Only the first 29 bytes are asked for, so a large image is not loaded just to learn its
    // size.
    if (!this->head(i, kPngHeadBytes, head)) return std::nullopt;
    auto info = ReadIconImageInfo(head);
    if (!info || !info->isPng) return std::nullopt;
    return info;
}

// A PNG's own header overrides the directory's size; for a DIB, or a head that cannot be read, the
// directory's values stand.
IconDirEntryInfo ImageSet::sizedInfo(std::size_t i) const {
    IconDirEntryInfo info = entry(i).info;
    if (const auto png = pngInfo(i)) {
        info.imageWidth = png->width;
        info.imageHeight = png->height;
    }
    return info;
}

// --- PE ---------------------------------------------------------------------------------

std::unique_ptr<PeIconGroup> PeIconGroup::open(const PeModule& module, std::size_t index) {
    const ResourceEntry group{kRtGroupIcon, index};
    const auto at = module.locateResource(group);
    if (!at) return nullptr;
    const auto bytes = module.readResource(*at);
    if (!bytes) return nullptr;
    auto dir = ReadGroupDirectory(*bytes);
    if (!dir) return nullptr;
    std::unique_ptr<PeIconGroup> set(new PeIconGroup(module, group));
    set->m_directory = std::move(*dir);
    set->m_images.reserve(set->size());
    // One element is pushed per entry, nullopt included, so that m_images[i] always belongs to
    // directory entry i.
    for (const IconDirEntry& e : set->m_directory.entries) {
        set->m_images.push_back(
            e.id == 0 ? std::nullopt : module.locateResource(kRtIcon, ResourceName::fromId(e.id)));
    }
    return set;
}

std::uint64_t PeIconGroup::length(std::size_t i) const {
    return m_images[i] ? m_images[i]->size : 0;
}

// Expects m_images[i] to be set and n to be within its length; the callers above limit n that way.
bool PeIconGroup::read(std::size_t i, std::uint64_t n, Bytes& out) const {
    // A located resource lies whole inside its section's data in the file.
    out.resize(static_cast<std::size_t>(n));
    if (m_module.readResource(*m_images[i], out.data(), n)) return true;
    // Emptied on failure so that the zeros from resize() are not taken for image data.
    out.clear();
    return false;
}

// --- NE ---------------------------------------------------------------------------------

std::unique_ptr<NeIconGroup> NeIconGroup::open(InputFile& file, const NeIconTable& icons,
                                               std::size_t index) {
    const auto* groups = icons.groups();
    // Groups only refer to images by id, so a module lacking either table yields no set.
    if (!groups || !icons.images() || index >= groups->size()) return nullptr;
    const NeResource& group = (*groups)[index];
    Bytes bytes;
    if (!ReadNeBlock(file, group, bytes, kMaxImageBytes)) return nullptr;
    auto dir = ReadGroupDirectory(bytes);
    if (!dir) return nullptr;
    std::unique_ptr<NeIconGroup> set(new NeIconGroup(file, icons, group));
    set->m_directory = std::move(*dir);
    return set;
}

// Null for id 0, which names no image; the methods below check for null before using the block.
const NeResource* NeIconGroup::image(std::size_t i) const {
    const std::uint16_t id = entry(i).id;
    return id == 0 ? nullptr : m_icons.image(id);
}

bool NeIconGroup::present(std::size_t i) const {
    const NeResource* res = image(i);
    // One byte of the block in the file is enough to count as present, so a partly cut image is
    // still offered.
    return res && NeBlockBytesThere(m_file, *res) > 0;
}

std::uint64_t NeIconGroup::length(std::size_t i) const {
    const NeResource* res = image(i);
    return res ? res->length : 0;
}

bool NeIconGroup::read(std::size_t i, std::uint64_t n, Bytes& out) const {
    const NeResource* res = image(i);
    return res && ReadNeBlock(m_file, *res, out, n);
}

// --- Icon files ---------------------------------------------------------------------------

std::unique_ptr<IcoFileImages> IcoFileImages::open(InputFile& file) {
    auto dir = ReadIcoDirectory(file);
    if (!dir) return nullptr;
    std::unique_ptr<IcoFileImages> set(new IcoFileImages(file));
    set->m_directory = std::move(*dir);
    return set;
}

bool IcoFileImages::present(std::size_t i) const {
    return entry(i).bytes > 0 && entry(i).offset < m_file.size();
}

bool IcoFileImages::read(std::size_t i, std::uint64_t n, Bytes& out) const {
    const std::uint64_t offset = entry(i).offset;
    if (offset >= m_file.size()) return false;
    // Cut to what the file holds: 80 bytes asked at offset 100 of a 150-byte file become 50. The
    // check above keeps the unsigned subtraction from wrapping.
    return m_file.readAt(offset, std::min(n, m_file.size() - offset), out);
}

}  // namespace platform
