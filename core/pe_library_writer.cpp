#include "pe_library_writer.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/library_writer.h"
#include "core/messages.h"
#include "platform/byte_reader.h"
#include "platform/icon_directory.h"
#include "platform/icon_image.h"
#include "platform/ne_layout.h"
#include "platform/pe_layout.h"
#include "platform/pe_module.h"
#include "platform/resource_types.h"
#include "platform/safe_save.h"

namespace glyph {
namespace {

using platform::kResDataEntryBytes;
using platform::kResDirectoryHeaderBytes;
using platform::kResEntryBytes;
using platform::kResHighBit;
using platform::PutU16;
using platform::PutU32;
using platform::SetU16;
using platform::SetU32;

// The image's parts: the DOS header and stub, the PE headers, one section table entry; then
// the resource section, its tree first and its data after.
constexpr std::uint32_t kPeHeader = 0x80;
constexpr std::uint32_t kCoffHeader = kPeHeader + platform::kCoffAt;
constexpr std::uint32_t kOptionalHeader = kPeHeader + platform::kPeHeaderBytes;
constexpr std::uint32_t kOptionalHeaderBytes = 224;  // PE32 with 16 data directories
constexpr std::uint32_t kSectionTable = kOptionalHeader + kOptionalHeaderBytes;
constexpr std::uint32_t kCheckSumAt = kOptionalHeader + 64;
constexpr std::uint32_t kFileAlignment = 0x200;
constexpr std::uint32_t kSectionAlignment = 0x1000;
constexpr std::uint32_t kHeadersBytes = kFileAlignment;  // everything above, rounded up
constexpr std::uint32_t kSectionRva = kSectionAlignment;
constexpr std::uint32_t kImageBase = 0x10000000;
static_assert(kSectionTable + platform::kSectionHeaderBytes <= kHeadersBytes);

// The resource tree (its parts sized as the PE layout gives them): a root of two types, a
// directory of n names per type, a directory of one language per resource and a data entry
// per resource. Resource data starts on 8-byte boundaries, as resource compilers place it.
constexpr std::uint64_t kDataAlignment = 8;
constexpr std::uint64_t kGroupBytes = platform::kIconDirHeaderBytes + platform::kGroupEntryBytes;
// Identifiers and the entry counts of a directory are 16-bit.
constexpr std::uint64_t kMaxIcons = 0xFFFF;

// A DOS program that says it needs Windows: push cs / pop ds / mov dx,0Eh / mov ah,9 /
// int 21h / mov ax,4C01h / int 21h, and the text it prints.
constexpr std::uint8_t kDosStub[] = {0x0E, 0x1F, 0xBA, 0x0E, 0x00, 0xB4, 0x09,
                                     0xCD, 0x21, 0xB8, 0x01, 0x4C, 0xCD, 0x21};
constexpr char kDosText[] = "This program cannot be run in DOS mode.\r\r\n$";

// Where every part of the section goes, as offsets in the section. The data follows the
// tree in the tree's order, the images' before the groups': readers that walk the tree take
// the last leaf's end for the end of the section.
struct Layout {
    std::uint64_t n = 0;
    std::uint64_t iconTypeDir = 0;
    std::uint64_t groupTypeDir = 0;
    std::uint64_t languageDirs = 0;  // icons 0..n-1, then groups 0..n-1
    std::uint64_t dataEntries = 0;   // in the same order
    std::vector<std::uint64_t> imageData;
    std::vector<std::uint32_t> imageSizes;
    std::uint64_t groupData = 0;     // the groups' data, kGroupStride bytes apart
    std::uint64_t sectionBytes = 0;  // everything the section holds
    std::uint64_t rawBytes = 0;      // the same, rounded up to the file alignment
};

constexpr std::uint64_t kGroupStride = platform::RoundUp(kGroupBytes, kDataAlignment);

std::optional<Layout> PlanLayout(const IconRecords& records) {
    Layout layout;
    const std::uint64_t n = layout.n = records.size();
    if (n > kMaxIcons) return std::nullopt;
    layout.iconTypeDir = kResDirectoryHeaderBytes + 2 * kResEntryBytes;
    layout.groupTypeDir = layout.iconTypeDir + kResDirectoryHeaderBytes + n * kResEntryBytes;
    layout.languageDirs = layout.groupTypeDir + kResDirectoryHeaderBytes + n * kResEntryBytes;
    layout.dataEntries = layout.languageDirs + 2 * n * (kResDirectoryHeaderBytes + kResEntryBytes);
    std::uint64_t at =
        platform::RoundUp(layout.dataEntries + 2 * n * kResDataEntryBytes, kDataAlignment);
    layout.imageData.reserve(n);
    layout.imageSizes.reserve(n);
    for (const auto& record : records) {
        const std::uint64_t size = ImageBitsOf(record.get()).size();
        layout.imageData.push_back(at);
        layout.imageSizes.push_back(static_cast<std::uint32_t>(size));
        at = platform::RoundUp(at + size, kDataAlignment);
        // Addresses and sizes are 32-bit: the section must end well below 4 GiB.
        if (at > 0xFFFFFFFFull) return std::nullopt;
    }
    layout.groupData = at;
    at += n * kGroupStride;
    layout.sectionBytes = at;
    layout.rawBytes = platform::RoundUp(at, kFileAlignment);
    if (kSectionRva + platform::RoundUp(at, kSectionAlignment) > 0xFFFFFFFFull ||
        kHeadersBytes + layout.rawBytes > 0xFFFFFFFFull)
        return std::nullopt;
    return layout;
}

void PutDirectory(std::vector<std::uint8_t>& out, std::uint64_t idEntries) {
    PutU32(out, 0);  // characteristics
    PutU32(out, 0);  // time stamp: none, so that the same records give the same bytes
    PutU32(out, 0);  // version
    PutU16(out, 0);  // named entries
    PutU16(out, static_cast<std::uint16_t>(idEntries));
}

void PutDirEntry(std::vector<std::uint8_t>& out, std::uint32_t id, std::uint64_t target,
                 bool subdirectory) {
    PutU32(out, id);
    PutU32(out, static_cast<std::uint32_t>(target) | (subdirectory ? kResHighBit : 0));
}

// The DOS header and stub, the PE signature, file header, optional header and the one
// section's entry; the checksum is left 0 for now.
void PutHeaders(std::vector<std::uint8_t>& out, const Layout& layout) {
    out.assign(kHeadersBytes, 0);
    std::span<std::uint8_t> h(out);
    h[0] = 'M';
    h[1] = 'Z';
    SetU16(h, 0x02, kPeHeader);  // bytes in the last (only) page of the DOS program
    SetU16(h, 0x04, 1);          // pages
    SetU16(h, 0x08, 4);          // header paragraphs
    SetU16(h, 0x0C, 0xFFFF);     // most memory wanted
    SetU16(h, 0x10, 0xB8);       // initial stack pointer
    SetU16(h, 0x18, 0x40);       // relocation table offset, as new-format headers have
    SetU32(h, platform::kDosNewHeaderAt, kPeHeader);
    std::copy(std::begin(kDosStub), std::end(kDosStub), h.begin() + 0x40);
    std::copy(kDosText, kDosText + sizeof kDosText - 1, h.begin() + 0x40 + sizeof kDosStub);

    h[kPeHeader] = 'P';
    h[kPeHeader + 1] = 'E';
    SetU16(h, kCoffHeader + 0, 0x014C);                       // i386
    SetU16(h, kPeHeader + platform::kCoffSectionCountAt, 1);  // sections
    SetU16(h, kPeHeader + platform::kCoffOptionalSizeAt, kOptionalHeaderBytes);
    // Executable image, line numbers and local symbols stripped, 32-bit machine, DLL.
    SetU16(h, kCoffHeader + 18, 0x0002 | 0x0004 | 0x0008 | 0x0100 | 0x2000);

    const std::uint32_t rawBytes = static_cast<std::uint32_t>(layout.rawBytes);
    const std::uint32_t virtualBytes =
        static_cast<std::uint32_t>(platform::RoundUp(layout.sectionBytes, kSectionAlignment));
    const std::uint32_t o = kOptionalHeader;
    SetU16(h, o + platform::kOptMagicAt, platform::kPe32Magic);
    SetU32(h, o + 8, rawBytes);      // initialised data; there is no code
    SetU32(h, o + 20, kSectionRva);  // base of code: where code would start
    SetU32(h, o + 24, kSectionRva);  // base of data
    SetU32(h, o + 28, kImageBase);
    SetU32(h, o + 32, kSectionAlignment);
    SetU32(h, o + 36, kFileAlignment);
    SetU16(h, o + 40, 4);                           // operating system 4.0
    SetU16(h, o + 48, 4);                           // subsystem 4.0
    SetU32(h, o + 56, kSectionRva + virtualBytes);  // size of image
    SetU32(h, o + 60, kHeadersBytes);
    SetU16(h, o + 68, 2);         // Windows GUI
    SetU16(h, o + 70, 0x0500);    // no SEH, compatible with data execution prevention
    SetU32(h, o + 72, 0x100000);  // stack reserve
    SetU32(h, o + 76, 0x1000);    // stack commit
    SetU32(h, o + 80, 0x100000);  // heap reserve
    SetU32(h, o + 84, 0x1000);    // heap commit
    SetU32(h, o + platform::kPe32DirectoryCountAt, 16);  // data directories
    // The resources' directory, among those that follow the count.
    const std::uint64_t resources =
        o + platform::kPe32DirectoryCountAt + 4 +
        platform::kDataDirectoryBytes * platform::kResourceDirectoryIndex;
    SetU32(h, resources + platform::kDataDirectoryAddressAt, kSectionRva);
    SetU32(h, resources + platform::kDataDirectorySizeAt,
           static_cast<std::uint32_t>(layout.sectionBytes));

    const std::uint32_t s = kSectionTable;
    std::copy_n(".rsrc", 5, h.begin() + s);
    SetU32(h, s + platform::kSectionVirtualSizeAt, static_cast<std::uint32_t>(layout.sectionBytes));
    SetU32(h, s + platform::kSectionVirtualAddressAt, kSectionRva);
    SetU32(h, s + platform::kSectionRawSizeAt, rawBytes);
    SetU32(h, s + platform::kSectionRawPointerAt, kHeadersBytes);
    SetU32(h, s + 36, 0x40000040);  // initialised data, readable
}

// The resource tree: the section up to the first image.
void PutTree(std::vector<std::uint8_t>& out, const Layout& layout) {
    const std::uint64_t n = layout.n;
    PutDirectory(out, 2);
    PutDirEntry(out, platform::kRtIcon, layout.iconTypeDir, true);
    PutDirEntry(out, platform::kRtGroupIcon, layout.groupTypeDir, true);
    const std::uint64_t languageDirBytes = kResDirectoryHeaderBytes + kResEntryBytes;
    for (std::uint64_t type = 0; type < 2; ++type) {
        PutDirectory(out, n);
        for (std::uint64_t k = 0; k < n; ++k)
            PutDirEntry(out, static_cast<std::uint32_t>(k + 1),
                        layout.languageDirs + (type * n + k) * languageDirBytes, true);
    }
    for (std::uint64_t r = 0; r < 2 * n; ++r) {
        PutDirectory(out, 1);
        PutDirEntry(out, 0, layout.dataEntries + r * kResDataEntryBytes, false);  // neutral
    }
    for (std::uint64_t r = 0; r < 2 * n; ++r) {
        const bool image = r < n;
        const std::uint64_t k = image ? r : r - n;
        const std::uint64_t at = image ? layout.imageData[k] : layout.groupData + k * kGroupStride;
        PutU32(out, static_cast<std::uint32_t>(kSectionRva + at));
        PutU32(out, image ? layout.imageSizes[k] : static_cast<std::uint32_t>(kGroupBytes));
        PutU32(out, 0);  // code page
        PutU32(out, 0);
    }
    out.resize(n ? layout.imageData.front() : layout.groupData, 0);
}

// The file's checksum: its 16-bit words summed with the carries folded back in, plus its
// length. Every part starts at an even offset; an odd part's last byte is followed by a zero.
class CheckSum {
  public:
    void add(std::span<const std::uint8_t> bytes) {
        const std::size_t pairs = bytes.size() / 2;
        std::uint64_t sum = 0;
        for (std::size_t i = 0; i < pairs; ++i)
            sum += static_cast<std::uint32_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        if (bytes.size() % 2) sum += bytes.back();
        m_sum += sum;
    }
    std::uint32_t finish(std::uint64_t fileBytes) const {
        std::uint64_t s = m_sum;
        while (s > 0xFFFF) s = (s & 0xFFFF) + (s >> 16);
        return static_cast<std::uint32_t>(s + fileBytes);
    }

  private:
    std::uint64_t m_sum = 0;
};

}  // namespace

bool FitsPeIconLibrary(const IconRecords& records) { return PlanLayout(records).has_value(); }

bool WritePeIconLibrary(MessageSink& messages, IconPane& pane, const std::string& path) {
    IconRecords& records = pane.Records();
    const auto layout = PlanLayout(records);
    if (!layout) {
        messages.ReportFileError(kMsgLibraryTooLarge, path);
        return false;
    }

    // Written beside the target; it replaces the target only when complete.
    platform::SafeSave file(path);
    if (!file.open()) {
        messages.ReportMessage(kMsgCannotCreate);
        return false;
    }

    const std::size_t n = records.size();
    pane.StartProgress(static_cast<int>(n * 2));
    std::vector<std::uint8_t> head;
    PutHeaders(head, *layout);
    std::vector<std::uint8_t> tree;
    tree.reserve(n ? layout->imageData.front() : layout->groupData);
    PutTree(tree, *layout);
    std::vector<std::uint8_t> groups;
    groups.reserve(n * kGroupStride + kFileAlignment);
    for (std::size_t k = 0; k < n; ++k) {
        PutLibraryGroup(groups, ImageBitsOf(records[k].get()), k);
        groups.resize((k + 1) * kGroupStride, 0);
        pane.StepProgress();
    }
    groups.resize(layout->rawBytes - layout->groupData, 0);  // to the end of the file

    // The checksum covers every byte, so the images are summed before the headers go out.
    CheckSum sum;
    sum.add(head);
    sum.add(tree);
    for (std::size_t k = 0; k < n; ++k) sum.add(ImageBitsOf(records[k].get()));
    sum.add(groups);
    SetU32(head, kCheckSumAt, sum.finish(kHeadersBytes + layout->rawBytes));

    bool ok = file.write(head) && file.write(tree);
    for (std::size_t k = 0; ok && k < n; ++k) {
        const auto bits = ImageBitsOf(records[k].get());
        const std::uint64_t end = k + 1 < n ? layout->imageData[k + 1] : layout->groupData;
        ok = file.write(bits) && file.writeZeros(end - layout->imageData[k] - bits.size());
        pane.StepProgress();
    }
    ok = ok && file.write(groups);
    return FinishLibrarySave(messages, pane, file, ok, path);
}

bool WriteIconLibraryAs(MessageSink& messages, IconPane& pane, const std::string& path,
                        LibraryForm form) {
    return form == LibraryForm::Pe32 ? WritePeIconLibrary(messages, pane, path)
                                     : WriteIconLibrary(messages, pane, path);
}

LibraryForm FormOfLibrary(const std::string& path) {
    return platform::PeModule::open(path) ? LibraryForm::Pe32 : LibraryForm::Ne16;
}

}  // namespace glyph
