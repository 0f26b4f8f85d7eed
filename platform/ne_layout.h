// Where a 16-bit (NE) module keeps the fields its readers and writers use: the DOS header's
// pointer to the new header, the NE header's fields, the resource table's type and name
// entries. Offsets are from the start of their own structure.
#pragma once

#include <cstdint>

namespace platform {

// DOS header: "MZ", then the 32-bit offset of the new header.
constexpr std::uint64_t kDosHeaderBytes = 0x40;
constexpr std::uint64_t kDosNewHeaderAt = 0x3C;

// NE header.
constexpr std::uint64_t kNeHeaderBytes = 0x40;
constexpr std::uint64_t kNeSignatureAt = 0x00;  // "NE"
constexpr std::uint64_t kNeModuleFlagsAt = 0x0C;
constexpr std::uint64_t kNeResourceTableAt = 0x24;      // relative to the NE header
constexpr std::uint64_t kNeResidentNameTableAt = 0x26;  // the same
constexpr std::uint64_t kNeSegmentShiftAt = 0x32;
constexpr std::uint64_t kNeTargetSystemAt = 0x36;
constexpr std::uint64_t kNeWindowsVersionAt = 0x3E;

// Resource table: a 16-bit alignment shift, then type entries, each followed by its name
// entries, closed by a type identifier of 0.
constexpr std::uint64_t kNeAlignShiftBytes = 2;
constexpr std::uint64_t kNeTypeEntryBytes = 8;
constexpr std::uint64_t kNeTypeIdAt = 0;
constexpr std::uint64_t kNeTypeCountAt = 2;
constexpr std::uint64_t kNeNameEntryBytes = 12;
constexpr std::uint64_t kNeNameOffsetAt = 0;  // in units of 2^shift bytes
constexpr std::uint64_t kNeNameLengthAt = 2;  // the same
constexpr std::uint64_t kNeNameFlagsAt = 4;
constexpr std::uint64_t kNeNameIdAt = 6;
// An identifier with this bit set is an integer; its low 15 bits are the value.
constexpr std::uint16_t kNeIntegerId = 0x8000;

}  // namespace platform
