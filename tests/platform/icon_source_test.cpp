/*
 * Reads icons through a source object opened once per path and demands the same count, the same
 * null icons and equal pictures as the free functions that are given the path at each call. The
 * inputs are PE fixtures, files built in a temporary folder, and a path where nothing exists.
 */
#include "platform/icon_source.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/extract_icon.h"
#include "support/ico_builder.h"
#include "support/ne_builder.h"
#include "support/test_files.h"

using namespace glyph::test;

namespace {

// The source opened once gives what extracting by path gives, for every kind of file.
TEST(IconSource, GivesWhatExtractingByPathGives) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ne = dir.filePath("lib.icl");
    // Three groups of one image each: the count of 3 expected below is a count of groups.
    ASSERT_TRUE(WriteBytes(
        ne, BuildNeModule(NeIconTypes({{{32, 32, 4}}, {{32, 32, 8}}, {{16, 16, 4}}})).bytes));
    Dib image(32, 32, 24);
    image.pixels.assign(32 * 32, 0x336699);
    const QString ico = dir.filePath("one.ico");
    ASSERT_TRUE(WriteBytes(ico, IcoFile({image})));
    const QString junk = dir.filePath("junk.exe");
    ASSERT_TRUE(WriteBytes(junk, std::vector<std::uint8_t>(100, 0x4D)));

    struct Case {
        QString path;
        int count;
    };
    const Case cases[] = {
        {QStringLiteral(GLYPH_FIXTURES "/pe/icons32.dll"), 5},
        {QStringLiteral(GLYPH_FIXTURES "/pe/icons64.dll"), 2},
        {QStringLiteral(GLYPH_FIXTURES "/pe/noicons.dll"), 0},
        {ne, 3},
        {ico, 1},
        {junk, 0},
        {dir.filePath("missing.dll"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const platform::IconSource source(c.path.toStdString());
        EXPECT_EQ(source.count(), c.count);
        EXPECT_EQ(source.count(), platform::ExtractIconCount(c.path.toStdString()));
        // Runs from one below the first index to one past the last: with a count of 3 the indices
        // are -1 to 3, and -1 and 3 must give null icons.
        for (int i = -1; i <= c.count; ++i) {
            const platform::Icon mine = source.icon(i);
            const platform::Icon theirs = platform::ExtractIcon(c.path.toStdString(), i);
            EXPECT_EQ(mine.isNull(), i < 0 || i >= c.count) << i;
            EXPECT_EQ(mine.isNull(), theirs.isNull()) << i;
            if (!mine.isNull() && !theirs.isNull()) {
                EXPECT_TRUE(mine.picture() == theirs.picture()) << i;
            }
        }
    }
}

}  // namespace
