#include "platform/dib_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/byte_reader.h"

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A header of headerSize bytes (40, or a longer one padded with zeros) and nothing else.
Bytes Header(std::int32_t width, std::int32_t height, std::uint16_t bits,
             std::uint32_t compression = kBiRgb, std::uint32_t clrUsed = 0,
             std::uint32_t headerSize = 40) {
    Bytes out;
    PutU32(out, headerSize);
    PutU32(out, static_cast<std::uint32_t>(width));
    PutU32(out, static_cast<std::uint32_t>(height));
    PutU16(out, 1);
    PutU16(out, bits);
    PutU32(out, compression);
    for (int i = 0; i < 3; ++i) PutU32(out, 0);
    PutU32(out, clrUsed);
    PutU32(out, 0);
    out.resize(headerSize, 0);
    return out;
}

// Both readers of icon images (decoding and the bitmap export) find the parts here; an
// offset one entry or one row off shifts every pixel.
TEST(DibLayout, PlacesTableBitmapsAndMaskAsTheHeaderSays) {
    struct Case {
        const char* name;
        Bytes header;
        std::uint64_t tableEntries, tableEnd, maskStart, end;
    };
    const Case cases[] = {
        // 32x32, 4 bits: 16 entries, 16-byte colour rows, 4-byte mask rows.
        {"4 bits", Header(32, 64, 4), 16, 40 + 64, 104 + 512, 616 + 128},
        {"1 bit, short table", Header(32, 64, 1, kBiRgb, 1), 1, 44, 44 + 128, 172 + 128},
        {"clrUsed past the full table", Header(32, 64, 4, kBiRgb, 300), 16, 104, 616, 744},
        {"2 bits", Header(16, 32, 2), 4, 56, 56 + 64, 120 + 64},
        {"24 bits, rows padded", Header(3, 4, 24), 0, 40, 40 + 2 * 12, 64 + 2 * 4},
        {"24 bits with a table", Header(1, 2, 24, kBiRgb, 2), 2, 48, 52, 56},
        {"bit fields after 40 bytes", Header(2, 4, 16, kBiBitfields), 0, 52, 52 + 8, 60 + 8},
        {"bit fields in a V5 header", Header(2, 4, 32, kBiBitfields, 0, 124), 0, 124, 140, 148},
        {"top-down", Header(32, -64, 4), 16, 104, 616, 744},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto d = PlanDib(c.header);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->tableEntries, c.tableEntries);
        EXPECT_EQ(d->tableEnd(), c.tableEnd);
        EXPECT_EQ(d->maskStart(), c.maskStart);
        EXPECT_EQ(d->end(), c.end);
    }
    EXPECT_EQ(PlanDib(Header(32, -64, 4))->height, 32);
}

TEST(DibLayout, RefusesWhatIsNoUncompressedIconDibAndNeverWraps) {
    Bytes cut = Header(32, 64, 4, kBiRgb, 0, 108);
    cut.resize(100);
    const Bytes refused[] = {
        Header(32, 64, 4, kBiRgb, 0, 12),  // an OS/2 core header
        cut,
        Header(0, 64, 4),
        Header(-32, 64, 4),
        Header(32, 1, 4),  // half a row
        Header(32, 64, 3),
        Header(32, 64, 8, 1),              // RLE8
        Header(32, 64, 24, kBiBitfields),  // bit fields are for 16 and 32 bits
        Bytes{},
    };
    for (const Bytes& b : refused) EXPECT_FALSE(PlanDib(b)) << b.size();

    // A header claiming the largest image: the sums saturate instead of wrapping to small
    // offsets that would seem to fit.
    const auto huge = PlanDib(Header(0x7FFFFFFF, 0x7FFFFFFF, 32, kBiRgb, 0xFFFFFFFF));
    ASSERT_TRUE(huge);
    EXPECT_GE(huge->maskStart(), huge->tableEnd());
    EXPECT_GE(huge->end(), huge->maskStart());
    EXPECT_GT(huge->maskStart(), std::uint64_t{1} << 40);
}

TEST(DibLayout, FieldsOfAShortHeaderReadAsZero) {
    const Bytes whole = Header(48, 96, 8, kBiRgb, 5);
    const DibHeader h = ReadDibFields(whole);
    EXPECT_EQ(h.width, 48);
    EXPECT_EQ(h.height, 96);
    EXPECT_EQ(h.bitCount, 8);
    EXPECT_EQ(h.clrUsed, 5u);
    const DibHeader cut = ReadDibFields(Bytes(whole.begin(), whole.begin() + 14));
    EXPECT_EQ(cut.width, 48);
    EXPECT_EQ(cut.planes, 1);
    EXPECT_EQ(cut.bitCount, 0);
    EXPECT_EQ(cut.clrUsed, 0u);
}

}  // namespace
}  // namespace platform
