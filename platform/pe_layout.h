// Where a 32-bit (PE32) or 64-bit (PE32+) module keeps the fields its readers and writers
// use: the signature and COFF header, the optional header's data directories, the section
// table and the resource tree. Offsets are from the start of their own structure.
#pragma once

#include <cstdint>

namespace platform {

// Signature and COFF header, at the DOS header's new-header offset.
constexpr std::uint32_t kPeSignature = 0x00004550u;  // "PE\0\0"
constexpr std::uint64_t kPeHeaderBytes = 24;         // the signature and the COFF header
constexpr std::uint64_t kCoffAt = 4;
constexpr std::uint64_t kCoffSectionCountAt = kCoffAt + 2;
constexpr std::uint64_t kCoffOptionalSizeAt = kCoffAt + 16;

// Optional header: its magic tells PE32 from PE32+, which differ in where the data
// directory count (and the directories after it) lie.
constexpr std::uint64_t kOptMagicAt = 0;
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
constexpr std::uint64_t kPe32DirectoryCountAt = 92;
constexpr std::uint64_t kPe32PlusDirectoryCountAt = 108;
// A data directory: its address and size.
constexpr std::uint64_t kDataDirectoryBytes = 8;
constexpr std::uint64_t kDataDirectoryAddressAt = 0;
constexpr std::uint64_t kDataDirectorySizeAt = 4;
constexpr std::uint32_t kResourceDirectoryIndex = 2;

// Section header.
constexpr std::uint64_t kSectionHeaderBytes = 40;
constexpr std::uint64_t kSectionVirtualSizeAt = 8;
constexpr std::uint64_t kSectionVirtualAddressAt = 12;
constexpr std::uint64_t kSectionRawSizeAt = 16;
constexpr std::uint64_t kSectionRawPointerAt = 20;

// Resource tree: a directory header with its two entry counts, then 8-byte entries (a name
// or identifier, and an offset with the high bit set for a subdirectory); the leaves are
// data entries giving the data's address and size.
constexpr std::uint64_t kResDirectoryHeaderBytes = 16;
constexpr std::uint64_t kResNamedCountAt = 12;
constexpr std::uint64_t kResIdCountAt = 14;
constexpr std::uint64_t kResEntryBytes = 8;
constexpr std::uint64_t kResEntryNameAt = 0;
constexpr std::uint64_t kResEntryTargetAt = 4;
constexpr std::uint64_t kResDataEntryBytes = 16;
constexpr std::uint64_t kResDataAddressAt = 0;
constexpr std::uint64_t kResDataSizeAt = 4;
constexpr std::uint32_t kResHighBit = 0x80000000u;

}  // namespace platform
