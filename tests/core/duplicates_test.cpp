/*
 * Checks FindDuplicates, which returns the positions of the records whose image equals an earlier
 * one, against hand-written answers and against a plain pairwise scan that serves as the
 * reference. Records and Hollow turn byte vectors or bare sizes into records. The random test also
 * drives DuplicateScan one step at a time, because a scan that is stopped early must report just
 * what its finished steps found.
 */
#include "core/duplicates.h"

#include <gtest/gtest.h>

#include <random>

#include "support/dib_builder.h"
#include "support/pairwise_duplicates.h"
#include "support/writer_support.h"

namespace glyph {
namespace {

using test::ByteVector;

IconRecords Records(const std::vector<ByteVector>& images) {
    IconRecords records;
    for (const auto& image : images) records.push_back(test::MakeRecord(image));
    return records;
}

// A record that claims a byte count but holds no bytes.
std::unique_ptr<CIconEntry> Hollow(std::uint32_t size) {
    auto record = std::make_unique<CIconEntry>();
    record->m_nSize = size;
    return record;
}

TEST(FindDuplicates, KeepsTheFirstOfEveryGroupOfEqualImages) {
    const ByteVector a = test::BuildDib(test::FilledDib(32, 32, 4, 1)),
                     b = test::BuildDib(test::FilledDib(32, 32, 4, 2)),
                     c = test::BuildDib(test::FilledDib(32, 32, 1, 3));
    // lastByte is as long as a and differs in one bit of its final byte. longer repeats a and adds
    // a zero, so comparing over the shorter length would wrongly call the two equal.
    ByteVector lastByte = a;
    lastByte.back() ^= 1;
    ByteVector longer = a;
    longer.push_back(0);
    struct Case {
        const char* name;
        std::vector<ByteVector> images;
        std::vector<std::size_t> deleted;
    };
    const std::vector<Case> cases = {
        {"A B A C B A", {a, b, a, c, b, a}, {2, 4, 5}},
        {"no duplicates", {a, b, c}, {}},
        {"empty pane", {}, {}},
        {"all equal", {c, c, c, c}, {1, 2, 3}},
        {"differ in the last byte", {a, lastByte, a}, {2}},
        {"padding makes another image", {a, longer, longer, a}, {2, 3}},
    };
    for (const auto& k : cases) {
        const IconRecords records = Records(k.images);
        EXPECT_EQ(FindDuplicates(records), k.deleted) << k.name;
        EXPECT_EQ(FindDuplicates(records), test::PairwiseDuplicates(records)) << k.name;
    }
}

TEST(FindDuplicates, RecordsWithoutBytesCompareByByteCountAsIsSameImageDoes) {
    IconRecords records;
    records.push_back(Hollow(0));
    records.push_back(Hollow(5));
    records.push_back(test::MakeRecord({1, 2, 3, 4, 5}));
    records.push_back(Hollow(5));
    records.push_back(Hollow(0));
    records.push_back(test::MakeRecord({1, 2, 3, 4, 5}));
    // Position 3 repeats the hollow 5 of position 1, 4 repeats the hollow 0 of position 0, and 5
    // repeats the bytes of position 2. Position 2 is absent: a filled record does not equal a
    // hollow one of the same byte count.
    EXPECT_EQ(FindDuplicates(records), (std::vector<std::size_t>{3, 4, 5}));
    EXPECT_EQ(FindDuplicates(records), test::PairwiseDuplicates(records));
}

TEST(FindDuplicates, MatchesThePairwiseScanOnRandomPanes) {
    // The fixed seed gives the same panes on each run, so a failing round can be repeated.
    std::mt19937 random(20240601);
    for (int round = 0; round < 40; ++round) {
        // A few distinct images, some differing only deep inside, drawn with repetition.
        std::vector<ByteVector> pool;
        const int distinct = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < distinct; ++i) {
            ByteVector image = test::BuildDib(test::FilledDib(32, 32, random() % 2 ? 4 : 1, 0x40));
            // The offset starts behind the 40-byte header, and the XOR value is never zero and
            // differs for each i, so no two images in the pool are equal.
            image[40 + random() % (image.size() - 40)] ^= static_cast<std::uint8_t>(1 + i);
            pool.push_back(image);
        }
        std::vector<ByteVector> images;
        const int count = static_cast<int>(random() % 60);
        for (int i = 0; i < count; ++i) images.push_back(pool[random() % pool.size()]);
        const IconRecords records = Records(images);
        ASSERT_EQ(FindDuplicates(records), test::PairwiseDuplicates(records)) << "round " << round;
        // Stopped after k candidates, the scan has found what the pairwise scan finds by
        // then: every later item equal to one of the first k.
        const std::size_t k = records.empty() ? 0 : random() % records.size();
        DuplicateScan scan(records);
        for (std::size_t i = 0; i < k; ++i) scan.Next();
        std::vector<std::size_t> found, expected;
        for (const Duplicate& d : scan.Found()) found.push_back(d.position);
        // With k = 2, item 5 is compared with items 0 and 1, and item 1 with item 0 alone. The
        // break lists a position once, and the outer loop makes the expected order ascending.
        for (std::size_t j = 0; j < records.size(); ++j)
            for (std::size_t e = 0; e < std::min(k, j); ++e)
                if (records[j]->IsSameImage(*records[e])) {
                    expected.push_back(j);
                    break;
                }
        ASSERT_EQ(found, expected) << "round " << round << ", stopped after " << k;
    }
}

}  // namespace
}  // namespace glyph
