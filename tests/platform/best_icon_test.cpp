/*
 * Pins down which image of an icon group is chosen for a 32x32 icon on a display of a given depth.
 * The tests build group directories with IconGroupBytes, hand the bytes to
 * LookupIconIdFromDirectory and compare the id that comes back, where 0 means that nothing was
 * chosen. Distance in size decides first, then depth, and a full tie keeps the earlier entry. A
 * later test adds a callback that reports what an image's own header says, which can overrule the
 * size stored in the group for PNG images.
 */
#include "platform/best_icon.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "support/ne_builder.h"
#include "support/pe_test_tools.h"

using namespace glyph::test;
using platform::Bytes;
using platform::LookupIconIdFromDirectory;

namespace {

// An entry of w x h at the given bit count (colour count as resource compilers write it).
IconGroupEntryDef E(int w, int h, int bits, std::uint16_t id) {
    IconGroupEntryDef e;
    e.width = static_cast<std::uint8_t>(w);  // 256 is stored as 0
    e.height = static_cast<std::uint8_t>(h);
    // Deeper entries share the value 0, so 8, 24 and 32 bits differ only in bitCount.
    e.colourCount = bits == 1 ? 2 : bits == 4 ? 16 : 0;
    e.bitCount = static_cast<std::uint16_t>(bits);
    e.bytesInImage = 1000;
    e.id = id;
    return e;
}

// An entry that gives only its colour count, as many old directories do.
IconGroupEntryDef Colours(int colours, std::uint16_t id) {
    IconGroupEntryDef e = E(32, 32, 0, id);
    // Set after E has run, because E writes 0 here for a bit count of 0. With bitCount left at 0,
    // the colour count is the only hint of depth.
    e.colourCount = static_cast<std::uint8_t>(colours);
    return e;
}

TEST(LookupIconIdFromDirectory, PicksTheBestFitForA32x32IconOnTheDisplay) {
    // Distance adds up both sides: 32x56 is 0 + 24 = 24 away and 40x40 is 8 + 8 = 16, so the
    // second wins. 16x16 and 48x48 are both 32 away, and the larger is taken. Depth matters only
    // between equal sizes, so at depth 4 a 32x32 entry of 8 bits still beats a 48x48 one of 4
    // bits.
    const struct {
        const char* what;
        int depth;
        std::vector<IconGroupEntryDef> entries;
        std::uint16_t id;
    } cases[] = {
        {"exact size wins over depth",
         32,
         {E(16, 16, 32, 1), E(48, 48, 32, 2), E(32, 32, 4, 3)},
         3},
        {"closest size", 32, {E(16, 16, 8, 1), E(24, 24, 8, 2), E(64, 64, 8, 3)}, 2},
        {"equally close: the larger", 32, {E(16, 16, 8, 1), E(48, 48, 8, 2)}, 2},
        {"non-square sizes count both sides", 8, {E(32, 56, 8, 1), E(40, 40, 8, 2)}, 2},
        {"depth 4: deepest not above 4", 4, {E(32, 32, 8, 1), E(32, 32, 4, 2), E(32, 32, 1, 3)}, 2},
        {"depth 8: deepest not above 8",
         8,
         {E(32, 32, 4, 1), E(32, 32, 32, 2), E(32, 32, 8, 3)},
         3},
        {"depth 32: the deepest", 32, {E(32, 32, 4, 1), E(32, 32, 32, 2), E(32, 32, 8, 3)}, 2},
        {"all too deep: the shallowest",
         4,
         {E(32, 32, 32, 1), E(32, 32, 8, 2), E(32, 32, 24, 3)},
         2},
        {"depth 1: monochrome", 1, {E(32, 32, 4, 1), E(32, 32, 1, 2)}, 2},
        {"size before depth", 4, {E(32, 32, 8, 1), E(48, 48, 4, 2)}, 1},
        {"256 PNG loses to 32x32", 32, {E(256, 256, 32, 1), E(32, 32, 32, 2)}, 2},
        {"256 PNG alone", 32, {E(256, 256, 32, 7)}, 7},
        {"ties keep the earliest", 8, {E(32, 32, 4, 5), E(32, 32, 4, 6)}, 5},
        {"colour count 16 is 4 bits", 4, {Colours(0, 1), Colours(16, 2)}, 2},
        {"colour count 0 is 8 bits", 8, {Colours(16, 1), Colours(0, 2), Colours(2, 3)}, 2},
        {"colour count 2 is 1 bit", 1, {Colours(16, 1), Colours(2, 2)}, 2},
        {"entries without an image id are passed over", 32, {E(32, 32, 32, 0), E(16, 16, 4, 4)}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LookupIconIdFromDirectory(IconGroupBytes(c.entries), true, c.depth), c.id);
    }
}

TEST(LookupIconIdFromDirectory, FollowsTheDisplayDepthItIsGiven) {
    const Bytes group = IconGroupBytes({E(32, 32, 4, 1), E(32, 32, 8, 2), E(32, 32, 32, 3)});
    // Depths 16 and 24 give the 8-bit entry, since 32 bits lies above both. Only the first pair is
    // spelled out; it fixes the element type for the braces that follow.
    for (const auto& [depth, id] : {std::pair{4, 1}, {8, 2}, {16, 2}, {24, 2}, {32, 3}}) {
        EXPECT_EQ(LookupIconIdFromDirectory(group, true, depth), id) << "depth " << depth;
        // A null callback must change nothing: sizes then come from the group's bytes alone.
        EXPECT_EQ(LookupIconIdFromDirectory(group, true, nullptr, depth), id) << "depth " << depth;
    }
    EXPECT_EQ(LookupIconIdFromDirectory(group), 3) << "a true-colour display when none is named";
}

TEST(LookupIconIdFromDirectory, MalformedGroupsGiveZero) {
    const Bytes good = IconGroupBytes({E(32, 32, 4, 9), E(16, 16, 4, 8)});
    // The intact group has to work first, or the zeros below would prove nothing about the damage.
    ASSERT_EQ(LookupIconIdFromDirectory(good), 9);
    // Changes one byte in a copy of the good group. The words are little-endian, so with(4, 3)
    // turns the count at offset 4 from 2 into 3 while the bytes still hold two entries.
    auto with = [&](std::size_t at, std::uint8_t v) {
        Bytes b = good;
        b[at] = v;
        return b;
    };
    // One fault spoils the whole group: with a single byte missing from the second entry, the
    // complete first one is not chosen either.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"header only, no entries", IconGroupBytes({})},
        {"cut inside the header", Bytes(good.begin(), good.begin() + 5)},
        {"second entry cut short", Bytes(good.begin(), good.end() - 1)},
        {"count beyond the entries", with(4, 3)},
        {"reserved word set", with(0, 1)},
        {"cursor group", with(2, 2)},
        {"unknown type", with(2, 7)},
        {"no entry names an image", IconGroupBytes({E(32, 32, 4, 0)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LookupIconIdFromDirectory(c.bytes), 0);
    }
    // A cursor group is read with the same rule when asked for.
    EXPECT_EQ(
        LookupIconIdFromDirectory(IconGroupBytes({E(16, 16, 1, 4), E(32, 32, 1, 5)}, 2), false), 5);
    // The flag has to agree with the type word, so an icon group asked for as a cursor group gives
    // 0 as well.
    EXPECT_EQ(LookupIconIdFromDirectory(good, false), 0);
}

platform::IconImageInfo Png(int w, int h) {
    platform::IconImageInfo info;
    info.width = w;
    info.height = h;
    info.bitCount = 32;
    info.isPng = true;
    return info;
}

platform::IconImageInfo Dib(int w, int h) {
    // Differs from Png in the flag alone, so a different choice can come only from isPng.
    platform::IconImageInfo info = Png(w, h);
    info.isPng = false;
    return info;
}

TEST(LookupIconIdFromDirectory, PngImagesCountWithTheSizeOfTheirHeader) {
    // In the first row the stored 256x256 is 448 away and 48x48 is 32 away, so entry 2 wins; the
    // real 32x32 is 0 away and entry 1 wins. For 32x64 against 48x48 both distances are 32 and
    // both pairs of sides add up to 96, so the earlier stays. In the last row the two distances
    // together exceed a signed 32-bit integer, yet the entry must still lose.
    const struct {
        const char* what;
        int depth;
        std::vector<IconGroupEntryDef> entries;
        std::map<std::uint16_t, platform::IconImageInfo> images;  // absent: not at hand
        std::uint16_t asStored;                                   // by the group's bytes alone
        std::uint16_t real;
    } cases[] = {
        {"stored as 256, really 32x32",
         32,
         {E(256, 256, 32, 1), E(48, 48, 32, 2)},
         {{1, Png(32, 32)}},
         2,
         1},
        {"stored as 32x32, really 256",
         32,
         {E(32, 32, 32, 1), E(24, 24, 32, 2)},
         {{1, Png(256, 256)}},
         1,
         2},
        {"larger than 256 counts as itself",
         32,
         {E(256, 256, 32, 1), E(256, 256, 32, 2)},
         {{1, Png(512, 512)}, {2, Png(256, 256)}},
         1,
         2},
        {"both sides count, ties keep the earliest",
         32,
         {E(256, 256, 32, 1), E(48, 48, 32, 2)},
         {{1, Png(32, 64)}},
         2,
         1},
        {"the size decides first, then the depth",
         8,
         {E(256, 256, 32, 1), E(32, 32, 8, 2)},
         {{1, Png(32, 32)}},
         2,
         2},
        {"same at depth 32", 32, {E(256, 256, 32, 1), E(32, 32, 8, 2)}, {{1, Png(32, 32)}}, 2, 1},
        {"a DIB's header leaves the group's size",
         32,
         {E(32, 32, 32, 1), E(16, 16, 32, 2)},
         {{1, Dib(16, 16)}, {2, Dib(32, 32)}},
         1,
         1},
        {"images not at hand count as stored",
         32,
         {E(256, 256, 32, 1), E(48, 48, 32, 2)},
         {},
         2,
         2},
        {"the largest size a header can claim",
         32,
         {E(16, 16, 4, 1), E(32, 32, 4, 2)},
         {{2, Png(0x7FFFFFFF, 0x7FFFFFFF)}},
         2,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes group = IconGroupBytes(c.entries);
        std::vector<std::uint16_t> asked;
        // Logs each question, and answers nullopt for an image that the row leaves out, which
        // makes the stored size count.
        const auto info = [&](std::uint16_t id) -> std::optional<platform::IconImageInfo> {
            asked.push_back(id);
            const auto it = c.images.find(id);
            if (it == c.images.end()) return std::nullopt;
            return it->second;
        };
        EXPECT_EQ(LookupIconIdFromDirectory(group, true, c.depth), c.asStored);
        EXPECT_EQ(LookupIconIdFromDirectory(group, true, nullptr, c.depth), c.asStored);
        EXPECT_EQ(LookupIconIdFromDirectory(group, true, info, c.depth), c.real);
        // The two calls before the last pass no callback, so these questions all come from the
        // last one: as many as there are entries.
        EXPECT_EQ(asked.size(), c.entries.size());
    }
    // Entries without an image are not asked about, nor is the one image of a group that
    // has no other; malformed groups ask nothing.
    std::vector<std::uint16_t> asked;
    // Answers 32x32 for any id, so the entries asked about tie in size and the first of them wins.
    const auto record = [&](std::uint16_t id) -> std::optional<platform::IconImageInfo> {
        asked.push_back(id);
        return Png(32, 32);
    };
    EXPECT_EQ(
        LookupIconIdFromDirectory(
            IconGroupBytes({E(256, 256, 32, 0), E(48, 48, 32, 3), E(16, 16, 32, 5)}), true, record),
        3);
    EXPECT_EQ(asked, (std::vector<std::uint16_t>{3, 5}));
    // Cleared once for the next two lookups together; the check at the end covers both the group
    // with one usable image and the cut group.
    asked.clear();
    EXPECT_EQ(LookupIconIdFromDirectory(IconGroupBytes({E(256, 256, 32, 0), E(48, 48, 32, 3)}),
                                        true, record),
              3);
    Bytes cut = IconGroupBytes({E(32, 32, 32, 4), E(16, 16, 32, 6)});
    cut.pop_back();
    EXPECT_EQ(LookupIconIdFromDirectory(cut, true, record), 0);
    EXPECT_EQ(asked, std::vector<std::uint16_t>{});
}

TEST(BestIconEntry, EmptyListHasNoBest) {
    // The result here is an index, not an id, so "none" is -1 and 0 is a valid answer.
    EXPECT_EQ(platform::BestIconEntry({}, 32), -1);
    const platform::IconDirEntryInfo one[] = {{0, 0, 0, 32}};
    EXPECT_EQ(platform::BestIconEntry(one, 4), 0);
}

}  // namespace
