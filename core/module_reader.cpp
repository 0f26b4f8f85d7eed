#include "module_reader.h"

#include "core/messages.h"
#include "core/path_kind.h"
#include "platform/byte_reader.h"
#include "platform/icon_directory.h"
#include "platform/icon_image.h"
#include "platform/resource_types.h"

namespace glyph {

using platform::Bytes;
using platform::InputFile;

namespace {

using platform::kGroupEntryBytes;
using platform::kIconDirHeaderBytes;
using platform::kRtGroupIcon;
using platform::kRtIcon;

// 16 colours on a display of 4 or more bits per pixel, else 2.
int DisplayColourLimit(int displayDepth) { return displayDepth >= 4 ? 16 : 2; }

}  // namespace

bool ModuleIconReader::Open(InputFile& file) {
    m_file = nullptr;
    m_choiceByGroup.clear();
    auto table = platform::ReadNeResourceTable(file);
    if (!table) return false;
    m_icons = platform::NeIconTable(std::move(*table));
    m_file = &file;
    return true;
}

int ModuleIconReader::Count() const {
    if (!m_file) return 0;
    // The first icon-group or icon-image type gives the count.
    for (const auto& t : m_icons.table().types) {
        const std::uint16_t type = platform::NeIdValue(t.typeId);
        if (type == kRtGroupIcon || type == kRtIcon) return t.count;
    }
    return 0;
}

int ModuleIconReader::GroupCount() const {
    const auto* groups = m_file ? m_icons.groups() : nullptr;
    return groups ? static_cast<int>(groups->size()) : 0;
}

std::optional<ImageBlock> ModuleIconReader::Read(MessageSink& messages, int index,
                                                 ReadBudget* budget, int displayDepth) {
    m_cut = false;
    if (!m_file || index < 0) return std::nullopt;
    const auto* groups = m_icons.groups();
    if (!groups || static_cast<std::size_t>(index) >= groups->size()) return std::nullopt;

    // The group: its header and entries. The first entry is chosen; a later one replaces it
    // when its colour count fits the display and is more than the chosen one's, or when the
    // chosen one's does not fit.
    const std::uint64_t groupOffset = (*groups)[static_cast<std::size_t>(index)].offset;
    const int limit = DisplayColourLimit(displayDepth);
    const std::uint64_t choiceKey = (groupOffset << 8) | static_cast<std::uint64_t>(limit);
    std::uint16_t imageId = 0;
    if (const auto known = m_choiceByGroup.find(choiceKey); known != m_choiceByGroup.end()) {
        imageId = known->second;
    } else {
        // The header and the first entry in one read; most groups hold one image.
        std::uint8_t head[kIconDirHeaderBytes + kGroupEntryBytes];
        if (!m_file->readInto(groupOffset, kIconDirHeaderBytes, head)) return std::nullopt;
        const std::uint16_t count =
            platform::ReadIconDirHeader(std::span(head, kIconDirHeaderBytes))->count;
        const std::uint64_t entryBytes = kGroupEntryBytes * std::max<std::uint16_t>(count, 1);
        // Many overlapping groups of many entries cost as copying them would.
        if (budget && !budget->take(kIconDirHeaderBytes + entryBytes)) return std::nullopt;
        Bytes more;
        std::span<const std::uint8_t> group;
        if (entryBytes == kGroupEntryBytes) {
            if (!m_file->readInto(groupOffset + kIconDirHeaderBytes, kGroupEntryBytes,
                                  head + kIconDirHeaderBytes))
                return std::nullopt;
            group = std::span(head + kIconDirHeaderBytes, kGroupEntryBytes);
        } else {
            if (!m_file->readAt(groupOffset + kIconDirHeaderBytes, entryBytes, more))
                return std::nullopt;
            group = more;
        }
        // Every entry read is there. A group may list tens of thousands of entries: the
        // choice reads one byte of each, and only the chosen entry whole.
        const platform::ByteReader entries(group);
        auto colours = [&](std::uint64_t i) {
            return static_cast<int>(
                *entries.u8(i * kGroupEntryBytes + platform::kEntryColourCountAt));
        };
        std::uint64_t chosen = 0;
        int chosenColours = colours(0);
        for (std::uint64_t i = 1; i < count; ++i) {
            const int c = colours(i);
            if (c <= limit && (chosenColours < c || chosenColours > limit)) {
                chosen = i;
                chosenColours = c;
            }
        }
        imageId = platform::NeIdValue(platform::ReadGroupEntry(group, chosen)->id);
        m_choiceByGroup.emplace(choiceKey, imageId);
    }

    const platform::NeResource* image = m_icons.image(imageId);
    if (!image || image->length == 0 || image->length > UINT32_MAX) return std::nullopt;
    // The last block may lose some of its padding to the end of the file: what is there is
    // read when the image itself is whole, as the display path reads it. An image cut short
    // is lost, and the caller says so.
    const std::uint64_t there = platform::NeBlockBytesThere(*m_file, *image);
    if (there == 0) {
        m_cut = true;
        return std::nullopt;
    }

    const auto size = static_cast<std::uint32_t>(there);
    auto block = AllocateBlock(size, false);
    if (!block) {
        messages.ReportMessage(kMsgOutOfMemory);
        return std::nullopt;
    }
    if (!m_file->readInto(image->offset, size, block.get())) return std::nullopt;
    // A DIB icon image, or a PNG-compressed one kept as it is.
    const std::span<const std::uint8_t> bytes(block.get(), size);
    if (!platform::IsStoredIconImage(bytes)) return std::nullopt;
    if (there < image->length && !platform::ImageEnd(bytes)) {
        m_cut = true;
        return std::nullopt;
    }
    return ImageBlock{std::move(block), size};
}

std::optional<ImageBlock> ReadModuleIcon(MessageSink& messages, const std::string& path, int index,
                                         int displayDepth) {
    InputFile file;
    if (!file.open(path)) {
        messages.ReportFileError(kMsgCannotOpen, path);
        return std::nullopt;
    }
    ModuleIconReader reader;
    if (!reader.Open(file)) return std::nullopt;
    auto block = reader.Read(messages, index, nullptr, displayDepth);
    if (reader.LastImageWasCut()) messages.ReportFileError(kMsgImageCutShort, path);
    return block;
}

int CountModuleIcons(MessageSink& messages, const std::string& path, InputFile& file, bool opened) {
    const NamedKind kind = KindByName(path);
    if (kind == NamedKind::IconFile) return 1;
    if (kind == NamedKind::Bitmap) return 0;
    if (!opened) {
        messages.ReportFileError(kMsgCannotOpen, path);
        return 0;
    }
    ModuleIconReader reader;
    return reader.Open(file) ? reader.Count() : 0;
}

int CountModuleIcons(const std::string& path, const ModuleIconReader& module) {
    const NamedKind kind = KindByName(path);
    if (kind == NamedKind::IconFile) return 1;
    if (kind == NamedKind::Bitmap) return 0;
    return module.Count();
}

int CountModuleIcons(MessageSink& messages, const std::string& path) {
    InputFile file;
    const bool byName = KindByName(path) != NamedKind::Module;
    return CountModuleIcons(messages, path, file, !byName && file.open(path));
}

}  // namespace glyph
