// Work and memory bounded by the size of the file, not by what it claims.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/loader.h"
#include "core/read_budget.h"
#include "support/crafted_files.h"
#include "support/recording_messages.h"
#include "support/test_files.h"

namespace glyph {
namespace {

class LoadBounds : public testing::Test {
  protected:
    QString write(const QString& name, const platform::Bytes& bytes) {
        const QString path = m_dir.filePath(name);
        test::WriteBytes(path, bytes);
        return path;
    }
    QTemporaryDir m_dir;
    IconVectorPane m_pane;
    test::RecordingMessages m_messages;
};

// A budget takes up to its limit exactly, in one take or several, and nothing past it: a
// take that does not fit counts nothing and marks the budget exhausted.
TEST(ReadBudget, TakesUpToItsLimitAndNoMore) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    constexpr std::uint64_t kAllowance = 64ull << 20;
    const struct {
        const char* what;
        ReadBudget budget;
        std::uint64_t limit;
    } cases[] = {
        {"a file of 1000 bytes: twice its size and the allowance", ReadBudget(1000),
         2000 + kAllowance},
        {"an empty file: the allowance", ReadBudget(0), kAllowance},
        {"pictures of 1000 bytes: 16 times the size and the allowance",
         ReadBudget::forPictures(1000), 16000 + kAllowance},
        {"a limit of 5000", ReadBudget::withLimit(5000), 5000},
        {"a file too large to count", ReadBudget(kMax / 2), kMax},
        {"pictures of a file too large to count", ReadBudget::forPictures(kMax / 16), kMax},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReadBudget within = c.budget;
        EXPECT_TRUE(within.take(c.limit - 1));
        EXPECT_FALSE(within.exhausted());
        EXPECT_TRUE(within.take(1)) << "exactly at the limit";
        EXPECT_EQ(within.used(), c.limit);
        EXPECT_FALSE(within.exhausted());
        EXPECT_FALSE(within.take(1)) << "one past the limit";
        EXPECT_TRUE(within.exhausted());
        EXPECT_EQ(within.used(), c.limit);

        ReadBudget whole = c.budget;
        EXPECT_TRUE(whole.take(c.limit));
        EXPECT_FALSE(whole.exhausted());
        if (c.limit == kMax) continue;
        ReadBudget past = c.budget;
        EXPECT_FALSE(past.take(c.limit + 1));
        EXPECT_TRUE(past.exhausted());
        EXPECT_EQ(past.used(), 0u) << "a take that does not fit counts nothing";
        EXPECT_TRUE(past.take(c.limit));
    }
}

// Many groups naming one 1024 x 1024 PNG: loading decodes nothing, and showing every record
// decodes only as many pictures as the file's size allows.
TEST_F(LoadBounds, PicturesDecodedPerFileAreBoundedBySize) {
    const platform::Bytes png = test::HugePng();
    const platform::Bytes pe = test::PeGroupsNamingOneImage(3000, png, 0);
    const QString path = write("many.dll", pe);
    bool stopped = true;
    LoadOptions options;
    options.stoppedByBudget = &stopped;
    ASSERT_EQ(LoadIcons(m_messages, m_pane, path.toStdString(), false, options), 3000);
    EXPECT_FALSE(stopped);
    int shown = 0;
    for (const auto& r : m_pane.m_records) {
        EXPECT_FALSE(r->IsIconMade());
        if (!r->GetIcon().isNull()) ++shown;
    }
    const std::uint64_t allowed = 16 * pe.size() + ReadBudget::kAllowance;
    EXPECT_GE(shown, 1);
    EXPECT_LE(static_cast<std::uint64_t>(shown) * 4 * 1024 * 1024, allowed);
    // A copy for the other pane draws on the same budget: it cannot start it afresh.
    EXPECT_TRUE(m_pane.m_records.back()->MakeCopy()->GetIcon().isNull());

    // A library of a few such pictures decodes every one.
    IconVectorPane ordinary;
    const QString small = write("small.dll", test::PeGroupsNamingOneImage(10, png, 0));
    ASSERT_EQ(LoadIcons(m_messages, ordinary, small.toStdString(), false), 10);
    for (const auto& r : ordinary.m_records) EXPECT_FALSE(r->GetIcon().isNull());
}

// Which pictures a load's budget allows is settled in list order when the records are made:
// showing them backwards decodes the same ones as showing them forwards.
TEST_F(LoadBounds, WhichPicturesDecodeDoesNotDependOnPaintOrder) {
    const QString path = write("order.dll", test::PeGroupsNamingOneImage(400, test::HugePng(), 0));
    IconVectorPane forwards, backwards;
    ASSERT_EQ(LoadIcons(m_messages, forwards, path.toStdString(), false), 400);
    ASSERT_EQ(LoadIcons(m_messages, backwards, path.toStdString(), false), 400);
    std::vector<bool> shownForwards(400), shownBackwards(400);
    for (std::size_t i = 0; i < 400; ++i)
        shownForwards[i] = !forwards.m_records[i]->GetIcon().isNull();
    for (std::size_t i = 400; i-- > 0;)
        shownBackwards[i] = !backwards.m_records[i]->GetIcon().isNull();
    EXPECT_EQ(shownForwards, shownBackwards);
    EXPECT_TRUE(shownForwards.front());
    EXPECT_FALSE(shownForwards.back());
}

// Overlapping groups of 65,535 entries: their reading counts against the budget, the load
// ends early and says so, the records before the end stay.
TEST_F(LoadBounds, SixteenBitGroupReadsCountAgainstTheBudget) {
    const QString path = write("overlap.icl", test::NeOverlappingGroups(2000));
    bool stopped = false;
    LoadOptions options;
    options.stoppedByBudget = &stopped;
    const int made = LoadIcons(m_messages, m_pane, path.toStdString(), false, options);
    EXPECT_TRUE(stopped);
    EXPECT_GT(made, 0);
    EXPECT_LT(made, 200);
}

// Groups naming one 1 x 1 image cost their records only: no picture is made while loading.
TEST_F(LoadBounds, RecordsOfTinyImagesHoldNoPicture) {
    const QString path =
        write("tiny.dll",
              test::PeGroupsNamingOneImage(20000, test::BuildDib(test::SeededDib(1, 1, 32, 3)), 1));
    ASSERT_EQ(LoadIcons(m_messages, m_pane, path.toStdString(), false), 20000);
    for (const auto& r : m_pane.m_records) ASSERT_FALSE(r->IsIconMade());
}

// Groups naming a PNG whose chunk claims 2 GB: every picture is refused at once.
TEST_F(LoadBounds, GroupsNamingAClaimingPngDecodeNothing) {
    const QString path =
        write("claim.dll", test::PeGroupsNamingOneImage(20, test::ClaimingPng(), 1));
    ASSERT_EQ(LoadIcons(m_messages, m_pane, path.toStdString(), false), 20);
    for (const auto& r : m_pane.m_records) EXPECT_TRUE(r->GetIcon().isNull());
}

}  // namespace
}  // namespace glyph
