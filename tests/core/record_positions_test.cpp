/*
 * Checks removal, moving and duplicate search on lists of small records. Named builds a list in
 * which each record's byte is its starting index, a helper removes or moves positions in it, and
 * Names turns the result back into integers to compare with a table. Fixed cases pin down the
 * edges, a seeded random run checks the general rules of a move, and the last test feeds the
 * duplicates it finds into the removal.
 */
#include "core/record_positions.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

#include "core/duplicates.h"
#include "support/pane_records.h"

namespace glyph {
namespace {

// Records whose one byte names them, so that an order reads as a list of names.
IconRecords Named(std::size_t n) {
    // The index is cast to one byte, so names stay distinct up to 256 records; the longest list
    // here has 39.
    IconRecords records;
    for (std::size_t i = 0; i < n; ++i)
        records.push_back(test::MakeRecord({static_cast<std::uint8_t>(i)}));
    return records;
}

std::vector<int> Names(const IconRecords& records) {
    std::vector<int> out;
    for (const auto& r : records) out.push_back(r->Bits()[0]);
    return out;
}

TEST(RecordPositions, RemoveKeepsTheOrderOfTheRest) {
    struct Case {
        const char* name;
        std::size_t n;
        std::vector<std::size_t> removed;
        std::vector<int> left;
    };
    const std::vector<Case> cases = {
        {"items 2 and 4 of five", 5, {1, 3}, {0, 2, 4}},
        {"none", 3, {}, {0, 1, 2}},
        {"all", 3, {0, 1, 2}, {}},
        {"first and last", 4, {0, 3}, {1, 2}},
        {"out of order, repeated, past the end", 5, {3, 1, 3, 9}, {0, 2, 4}},
        {"empty pane", 0, {2}, {}},
    };
    for (const Case& c : cases) {
        IconRecords records = Named(c.n);
        RemovePositions(records, c.removed);
        EXPECT_EQ(Names(records), c.left) << c.name;
        for (const auto& r : records) EXPECT_NE(r, nullptr) << c.name;
    }
}

// The place counts positions in the list as it was before the move, so the block starts at place
// less the moved items ahead of it. In the scattered case place is 3 and only item 1 of 5, 1 and 3
// lies ahead, giving 3 - 1 = 2. A place of 99 in a list of 4 counts as 4.
TEST(RecordPositions, MoveBringsTheBlockBeforeTheGivenPlace) {
    struct Case {
        const char* name;
        std::size_t n;
        std::vector<std::size_t> moved;
        std::size_t place;
        std::vector<int> order;
        std::size_t blockStart;
    };
    const std::vector<Case> cases = {
        // Rows of 4, icon 1 dropped in the second row: it follows icons 2 ... 8.
        {"first icon after two rows", 10, {0}, 8, {1, 2, 3, 4, 5, 6, 7, 0, 8, 9}, 7},
        {"to the front", 5, {3, 4}, 0, {3, 4, 0, 1, 2}, 0},
        {"to the end", 5, {0, 2}, 5, {1, 3, 4, 0, 2}, 3},
        {"place past the end", 4, {1}, 99, {0, 2, 3, 1}, 3},
        {"onto itself", 5, {1, 2}, 2, {0, 1, 2, 3, 4}, 1},
        {"scattered block keeps its inner order", 7, {5, 1, 3}, 3, {0, 2, 1, 3, 5, 4, 6}, 2},
        {"nothing moved", 3, {}, 1, {0, 1, 2}, 1},
    };
    for (const Case& c : cases) {
        IconRecords records = Named(c.n);
        EXPECT_EQ(MovePositionsTo(records, c.moved, c.place), c.blockStart) << c.name;
        EXPECT_EQ(Names(records), c.order) << c.name;
        std::vector<int> expected(c.order.begin(), c.order.end());
        // MoveOrder gives, for each new position, the old one. The names are old positions too, so
        // one table serves both.
        const auto order = MoveOrder(c.n, c.moved, c.place);
        EXPECT_EQ(std::vector<int>(order.begin(), order.end()), expected) << c.name;
    }
}

TEST(RecordPositions, MoveIsAPermutationOnRandomSets) {
    std::mt19937 random(8);
    for (int round = 0; round < 200; ++round) {
        const std::size_t n = random() % 40;
        std::vector<std::size_t> moved;
        for (std::size_t i = 0; i < n; ++i)
            if (random() % 3 == 0) moved.push_back(i);
        // The end of the list, n itself, is a valid place too.
        const std::size_t place = n ? random() % (n + 1) : 0;
        IconRecords records = Named(n);
        const std::size_t start = MovePositionsTo(records, moved, place);
        std::vector<int> names = Names(records);
        // The block stands together at start, in ascending order.
        for (std::size_t k = 0; k < moved.size(); ++k)
            ASSERT_EQ(names[start + k], static_cast<int>(moved[k])) << "round " << round;
        // The rest keep their order, those ahead of place before the block.
        names.erase(names.begin() + static_cast<std::ptrdiff_t>(start),
                    names.begin() + static_cast<std::ptrdiff_t>(start + moved.size()));
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << "round " << round;
        for (std::size_t k = 0; k < start; ++k) EXPECT_LT(names[k], static_cast<int>(place));
    }
}

// Each pair holds the later copy and the record that stays: 5 goes with 0, the first of its kind,
// not with the nearer copy at 2.
TEST(RecordPositions, DuplicatesNameTheRecordThatStays) {
    IconRecords records;
    for (std::uint8_t b : {1, 2, 1, 3, 2, 1}) records.push_back(test::MakeRecord({b, b}));
    const std::vector<Duplicate> expected = {{2, 0}, {4, 1}, {5, 0}};
    EXPECT_EQ(FindDuplicatesWithKept(records), expected);
    RemovePositions(records, FindDuplicates(records));
    ASSERT_EQ(records.size(), 3u);
    // With positions 2, 4 and 5 gone, the record holding 3 moves up from position 3 to 2.
    EXPECT_EQ(records[2]->Bits()[0], 3);
}

}  // namespace
}  // namespace glyph
