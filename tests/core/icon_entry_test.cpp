/*
 * Checks the record that holds one icon image: its empty state, how it is copied for another pane,
 * and how two records are compared. A record owns its image bytes and makes its picture only when
 * GetIcon is first called, so the copy test depends on the order of its calls.
 */
#include "core/icon_entry.h"

#include <gtest/gtest.h>

#include "support/dib_builder.h"
#include "support/pane_records.h"

namespace glyph {
namespace {

TEST(IconEntry, DefaultHasNoImageAndNoOrigin) {
    CIconEntry e;
    EXPECT_EQ(e.m_nSize, 0u);
    EXPECT_EQ(e.m_pBits, nullptr);
    EXPECT_TRUE(e.GetIcon().isNull());  // destroying it destroys no icon
    EXPECT_TRUE(e.m_strFile.empty());
    EXPECT_EQ(e.m_nIndex, -1);
    EXPECT_TRUE(e.Bits().empty());
}

TEST(IconEntry, CopyForTheOtherPaneOwnsItsBytesAndHasNoOrigin) {
    const test::Bytes image = test::BuildDib(test::FilledDib(32, 32, 4, 0x3C));
    auto source = test::MakeRecord(image, "/icons/a.ico", 3);
    auto copy = source->MakeCopy();
    EXPECT_EQ(copy->m_nSize, source->m_nSize);
    // Equal bytes at different addresses: the copy has its own buffer, which is what lets it
    // outlive the source below.
    EXPECT_NE(copy->m_pBits.get(), source->m_pBits.get());
    EXPECT_TRUE(copy->IsSameImage(*source));
    EXPECT_TRUE(copy->m_strFile.empty());
    EXPECT_EQ(copy->m_nIndex, -1);
    // Both checks must come before the first GetIcon call, which makes the picture.
    EXPECT_FALSE(source->IsIconMade());
    EXPECT_FALSE(copy->IsIconMade()) << "a copy of an unshown record decodes nothing";
    EXPECT_EQ(copy->GetIcon().isNull(), source->GetIcon().isNull());
    EXPECT_FALSE(copy->GetIcon().isNull());
    // By now GetIcon has run on the source, so this copy starts with the picture made.
    auto second = source->MakeCopy();
    EXPECT_TRUE(second->IsIconMade()) << "a shown record's copy shares its picture";
    EXPECT_EQ(&second->GetIcon().picture(), &source->GetIcon().picture());
    source.reset();  // the copy outlives its source
    EXPECT_EQ(test::Bytes(copy->Bits().begin(), copy->Bits().end()), image);
}

TEST(IconEntry, SameImageMeansSameCountAndBytes) {
    const test::Bytes a = test::BuildDib(test::FilledDib(32, 32, 4, 0x11));
    test::Bytes lastByte = a;
    // One flipped bit at the very end catches a comparison that stops early.
    lastByte.back() ^= 1;
    test::Bytes padded = a;
    padded.insert(padded.end(), 8, 0);  // as read back from a library: 752 against 744
    auto record = test::MakeRecord(a, "x.ico", 0);
    struct Case {
        const char* name;
        test::Bytes other;
        bool same;
    };
    const Case cases[] = {{"identical, other origin", a, true},
                          {"differs in the last byte", lastByte, false},
                          {"carries padding", padded, false}};
    for (const auto& c : cases) {
        auto other = test::MakeRecord(c.other, "y.icl", 7);
        EXPECT_EQ(record->IsSameImage(*other), c.same) << c.name;
        // Asked in both directions, because with padding either side may be the longer one.
        EXPECT_EQ(other->IsSameImage(*record), c.same) << c.name;
    }
}

}  // namespace
}  // namespace glyph
