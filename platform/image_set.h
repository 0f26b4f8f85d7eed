// One container of icon images read the same way whatever it is: a PE module's icon group,
// a 16-bit module's icon group or an icon file. It gives its directory's entries with their
// fields as stored, the head of entry i (its first bytes, enough for a PNG's own size) and
// the bytes of entry i, each read when asked for; no image larger than kMaxImageBytes is
// read. Which image to take is each caller's rule over a set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/icon_directory.h"
#include "platform/icon_image.h"
#include "platform/input_file.h"
#include "platform/ne_module.h"
#include "platform/pe_module.h"

namespace platform {

// No icon image comes near this; a longer claimed image is a damaged file and is not read.
constexpr std::uint64_t kMaxImageBytes = 64ull << 20;

class ImageSet {
  public:
    virtual ~ImageSet() = default;

    const IconDirectory& directory() const { return m_directory; }
    std::size_t size() const { return m_directory.entries.size(); }
    // The entry's fields as stored (an icon file's offset, a group's RT_ICON identifier).
    const IconDirEntry& entry(std::size_t i) const { return m_directory.entries[i]; }

    // False for a group's entry of identifier 0, which names no image.
    virtual bool namesImage(std::size_t i) const { return entry(i).id != 0; }
    // False when entry i names no image the container holds (identifier 0, an identifier
    // the module lacks, an image starting past the end of the file or longer than the cap).
    virtual bool present(std::size_t i) const = 0;
    // How long the container says image i is (a module's block includes its padding).
    virtual std::uint64_t length(std::size_t i) const = 0;
    // The first n bytes of image i, fewer when the file ends first; false when none are.
    bool head(std::size_t i, std::uint64_t n, Bytes& out) const;
    // The whole of image i as far as the file holds it: a module's last block may have its
    // padding cut off by the end of the file. False when none of it is there or the image
    // is longer than the cap.
    bool bytes(std::size_t i, Bytes& out) const;
    // What image i's own header says of it when it is a PNG image (its size may differ from
    // the directory's bytes); nullopt for any other image.
    std::optional<IconImageInfo> pngInfo(std::size_t i) const;
    // Entry i's fields with a PNG image's own size (imageWidth, imageHeight) from its head.
    IconDirEntryInfo sizedInfo(std::size_t i) const;

  protected:
    // The first at most n bytes of image i that the file holds.
    virtual bool read(std::size_t i, std::uint64_t n, Bytes& out) const = 0;
    IconDirectory m_directory;
};

// The index-th icon group of a PE module; the module must outlive the set.
class PeIconGroup final : public ImageSet {
  public:
    // Null when the module has no such group or its directory is malformed (reserved 0,
    // type 1, every entry there).
    static std::unique_ptr<PeIconGroup> open(const PeModule& module, std::size_t index);
    const ResourceEntry& group() const { return m_group; }
    // The group's name (an identifier or a string).
    std::optional<ResourceName> name() const { return m_module.resourceName(m_group); }

    bool present(std::size_t i) const override { return m_images[i].has_value(); }
    std::uint64_t length(std::size_t i) const override;

  private:
    PeIconGroup(const PeModule& module, ResourceEntry group) : m_module(module), m_group(group) {}
    bool read(std::size_t i, std::uint64_t n, Bytes& out) const override;
    const PeModule& m_module;
    ResourceEntry m_group;
    std::vector<std::optional<ResourceData>> m_images;  // where each entry's image lies
};

// The index-th icon group of a 16-bit module whose table was read from the file; the file
// and the table must outlive the set.
class NeIconGroup final : public ImageSet {
  public:
    static std::unique_ptr<NeIconGroup> open(InputFile& file, const NeIconTable& icons,
                                             std::size_t index);
    // The group's resource as the table gives it (its identifier and block).
    const NeResource& group() const { return m_group; }

    bool present(std::size_t i) const override;
    std::uint64_t length(std::size_t i) const override;

  private:
    NeIconGroup(InputFile& file, const NeIconTable& icons, const NeResource& group)
        : m_file(file), m_icons(icons), m_group(group) {}
    bool read(std::size_t i, std::uint64_t n, Bytes& out) const override;
    const NeResource* image(std::size_t i) const;
    InputFile& m_file;
    const NeIconTable& m_icons;
    NeResource m_group;
};

// The images of an icon file; the file must outlive the set.
class IcoFileImages final : public ImageSet {
  public:
    // Null unless the file's directory reads (type 1, at least one entry, all of them
    // there); the reserved word is not tested.
    static std::unique_ptr<IcoFileImages> open(InputFile& file);

    bool namesImage(std::size_t) const override { return true; }
    bool present(std::size_t i) const override;
    std::uint64_t length(std::size_t i) const override { return entry(i).bytes; }

  private:
    explicit IcoFileImages(InputFile& file) : m_file(file) {}
    bool read(std::size_t i, std::uint64_t n, Bytes& out) const override;
    InputFile& m_file;
};

}  // namespace platform
