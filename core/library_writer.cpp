#include "library_writer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/image_fields.h"
#include "core/messages.h"
#include "core/pe_library_writer.h"
#include "platform/byte_reader.h"
#include "platform/icon_directory.h"
#include "platform/icon_image.h"
#include "platform/ne_layout.h"
#include "platform/resource_types.h"
#include "platform/safe_save.h"

namespace glyph {
namespace {

using platform::PutU16;
using platform::PutU32;

// Where the library's parts start in the file.
constexpr std::uint64_t kNeHeader = 0x80;
constexpr std::uint64_t kResourceTable = kNeHeader + platform::kNeHeaderBytes;
// The resource table before its name entries: the shift and two type entries, and the
// closing type identifier 0 with the empty resident name table; then 24 bytes per icon.
constexpr std::uint64_t kTableFixedBytes =
    platform::kNeAlignShiftBytes + 2 * platform::kNeTypeEntryBytes + 4;
constexpr std::uint64_t kTableBytesPerIcon = 2 * platform::kNeNameEntryBytes;
// What a group block holds: the directory header and its one entry; the block is padded.
constexpr std::uint64_t kGroupHeadAndEntryBytes =
    platform::kIconDirHeaderBytes + platform::kGroupEntryBytes;
constexpr std::uint64_t kGroupBlockBytes = 32;
constexpr std::uint16_t kResourceFlags = 0x1C30;  // movable, shareable, discardable, preloaded
constexpr std::uint16_t kModuleFlags = 0x0001;
constexpr std::uint8_t kTargetWindows = 2;
constexpr std::uint16_t kWindowsVersion = 0x0300;
constexpr std::uint16_t kBaseShift = 4;
// 0xFFFF units of 2^15 bytes reach 2 GiB, as far as the 32-bit offsets of readers go.
constexpr std::uint16_t kMaxShift = 15;
constexpr std::uint64_t kMax16 = 0xFFFF;

// Where every block of the library goes for one alignment shift.
struct Layout {
    std::uint16_t shift = kBaseShift;
    std::uint64_t tableEnd = 0;     // T: the resident name table's offset in the file
    std::uint64_t groupStart = 0;   // G
    std::uint64_t groupStride = 0;  // bytes of one group block with its padding
    std::vector<std::uint64_t> imageOffsets;
    std::vector<std::uint64_t> imageLengths;  // image and padding
};

std::uint64_t SizeOf(const std::unique_ptr<CIconEntry>& record) {
    return ImageBitsOf(record.get()).size();
}

// The layout under one shift, or nothing when a block offset or length does not fit 16 bits.
// Shift 4 (16-byte units) is the layout of every library below 1 MiB; a larger shift only widens
// the units and pads every block to them, which keeps every reader that honours the shift working.
std::optional<Layout> PlanLayout(const IconRecords& records, std::uint16_t shift) {
    const std::uint64_t unit = std::uint64_t{1} << shift;
    const std::uint64_t n = records.size();
    Layout layout;
    layout.shift = shift;
    layout.tableEnd = kResourceTable + kTableFixedBytes + kTableBytesPerIcon * n;
    layout.groupStart = platform::RoundUp(layout.tableEnd + 48 - layout.tableEnd % 16, unit);
    layout.groupStride = platform::RoundUp(kGroupBlockBytes, unit);
    if ((layout.groupStride >> shift) > kMax16) return std::nullopt;
    if (n > 0 && ((layout.groupStart + (n - 1) * layout.groupStride) >> shift) > kMax16)
        return std::nullopt;

    std::uint64_t position = layout.groupStart + n * layout.groupStride;
    layout.imageOffsets.reserve(n);
    layout.imageLengths.reserve(n);
    for (const auto& record : records) {
        const std::uint64_t size = SizeOf(record);
        // Always 1 to unit bytes of padding, never 0.
        const std::uint64_t length = size + unit - size % unit;
        if ((position >> shift) > kMax16 || (length >> shift) > kMax16) return std::nullopt;
        layout.imageOffsets.push_back(position);
        layout.imageLengths.push_back(length);
        position += length;
    }
    return layout;
}

std::optional<Layout> ChooseLayout(const IconRecords& records) {
    // The resident name table offset is a 16-bit field relative to the NE header.
    if (kResourceTable + kTableFixedBytes +
            kTableBytesPerIcon * static_cast<std::uint64_t>(records.size()) - kNeHeader >
        kMax16)
        return std::nullopt;
    for (std::uint16_t shift = kBaseShift; shift <= kMaxShift; ++shift)
        if (auto layout = PlanLayout(records, shift)) return layout;
    return std::nullopt;
}

// A name entry: block offset, block length, flags, identifier, handle and usage, in order.
void PutNameEntry(std::vector<std::uint8_t>& out, std::uint64_t offset, std::uint64_t length,
                  std::uint16_t shift, std::size_t k) {
    PutU16(out, static_cast<std::uint16_t>(offset >> shift));
    PutU16(out, static_cast<std::uint16_t>(length >> shift));
    PutU16(out, kResourceFlags);
    PutU16(out, static_cast<std::uint16_t>(platform::kNeIntegerId + (k + 1)));
    PutU32(out, 0);  // handle and usage
}

// A type entry: the integer type identifier, the count, a reserved double word.
void PutTypeEntry(std::vector<std::uint8_t>& out, std::uint16_t type, std::size_t count) {
    PutU16(out, static_cast<std::uint16_t>(platform::kNeIntegerId | type));
    PutU16(out, static_cast<std::uint16_t>(count));
    PutU32(out, 0);
}

// Everything before the first group block: DOS header, NE header and resource table.
std::vector<std::uint8_t> BuildHead(const IconRecords& records, const Layout& layout) {
    const std::size_t n = records.size();
    std::vector<std::uint8_t> out;
    out.reserve(layout.groupStart);
    out.resize(kNeHeader, 0);
    out[0] = 'M';
    out[1] = 'Z';
    platform::SetU32(out, platform::kDosNewHeaderAt, static_cast<std::uint32_t>(kNeHeader));

    out.resize(kResourceTable, 0);
    std::span<std::uint8_t> ne(out.data() + kNeHeader, platform::kNeHeaderBytes);
    ne[platform::kNeSignatureAt] = 'N';
    ne[platform::kNeSignatureAt + 1] = 'E';
    platform::SetU16(ne, platform::kNeModuleFlagsAt, kModuleFlags);
    platform::SetU16(ne, platform::kNeResourceTableAt,
                     static_cast<std::uint16_t>(kResourceTable - kNeHeader));
    platform::SetU16(ne, platform::kNeResidentNameTableAt,
                     static_cast<std::uint16_t>(layout.tableEnd - kNeHeader));
    // Segment alignment; there are no segments.
    platform::SetU16(ne, platform::kNeSegmentShiftAt, kBaseShift);
    ne[platform::kNeTargetSystemAt] = kTargetWindows;
    platform::SetU16(ne, platform::kNeWindowsVersionAt, kWindowsVersion);

    PutU16(out, layout.shift);
    PutTypeEntry(out, platform::kRtGroupIcon, n);
    for (std::size_t k = 0; k < n; ++k)
        PutNameEntry(out, layout.groupStart + k * layout.groupStride, layout.groupStride,
                     layout.shift, k);
    PutTypeEntry(out, platform::kRtIcon, n);
    for (std::size_t k = 0; k < n; ++k)
        PutNameEntry(out, layout.imageOffsets[k], layout.imageLengths[k], layout.shift, k);
    PutU32(out, 0);  // type identifier 0 ends the list; the resident name table is empty
    out.resize(layout.groupStart, 0);
    return out;
}

std::vector<std::uint8_t> GroupBlock(const CIconEntry* record, std::size_t k) {
    std::vector<std::uint8_t> block;
    block.reserve(kGroupHeadAndEntryBytes);
    PutLibraryGroup(block, ImageBitsOf(record), k);
    return block;
}

}  // namespace

void PutLibraryGroup(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bits,
                     std::size_t k) {
    platform::IconDirEntry entry = DirectoryEntryOf(bits);
    entry.bytes = static_cast<std::uint32_t>(bits.size());
    entry.id = static_cast<std::uint16_t>(k + 1);
    platform::PutIconDirHeader(out, 1);
    platform::PutGroupEntry(out, entry);
}

bool WriteIconLibrary(MessageSink& messages, IconPane& pane, const std::string& path) {
    IconRecords& records = pane.Records();
    const auto layout = ChooseLayout(records);
    if (!layout) {
        messages.ReportFileError(
            FitsPeIconLibrary(records) ? kMsgLibraryNeeds32Bit : kMsgLibraryTooLarge, path);
        return false;
    }

    // The library is written beside the target and replaces it only when complete. A
    // read-only target counts as one that cannot be created, as truncating it would.
    platform::SafeSave file(path);
    if (!file.open()) {
        messages.ReportMessage(kMsgCannotCreate);
        return false;
    }

    // The layout check bounds the count far below the range of int.
    pane.StartProgress(static_cast<int>(records.size() * 2));
    const std::vector<std::uint8_t> head = BuildHead(records, *layout);
    bool ok = file.write(head);
    for (std::size_t k = 0; ok && k < records.size(); ++k) {
        const auto block = GroupBlock(records[k].get(), k);
        ok = file.write(block) && file.writeZeros(layout->groupStride - block.size());
        pane.StepProgress();
    }
    for (std::size_t k = 0; ok && k < records.size(); ++k) {
        const auto bits = ImageBitsOf(records[k].get());
        ok = file.write(bits) && file.writeZeros(layout->imageLengths[k] - bits.size());
        pane.StepProgress();
    }
    return FinishLibrarySave(messages, pane, file, ok, path);
}

bool FinishLibrarySave(MessageSink& messages, IconPane& pane, platform::SafeSave& file,
                       bool written, const std::string& path) {
    const bool ok = written && file.commit();
    if (!ok) file.cancel();
    pane.EndProgress();
    if (!ok) {
        messages.ReportFileError(kMsgWriteFailed, path);
        return false;
    }
    IconRecords& records = pane.Records();
    for (std::size_t k = 0; k < records.size(); ++k) {
        if (!records[k]) continue;
        records[k]->m_strFile = path;
        records[k]->m_nIndex = static_cast<int>(k);
    }
    return true;
}

}  // namespace glyph
