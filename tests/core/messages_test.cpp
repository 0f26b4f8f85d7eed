/*
 * Checks the numbered message texts and how a file name is put into them. Each report goes to a
 * recording sink that keeps pairs of id and text, so a test compares the wording itself. Clearing
 * the sink before each report in a loop lets the demand for exactly one entry catch a lost report
 * as well as a doubled one.
 */
#include "core/messages.h"

#include <gtest/gtest.h>

#include "support/recording_messages.h"

namespace glyph {
namespace {

struct MessageCase {
    int id;
    const char* expected;  // with the file name C:\a.bmp in place of %1
};

TEST(Messages, EveryTextLetterForLetterWithTheFileName) {
    const MessageCase cases[] = {
        {129, "File C:\\a.bmp is not a valid bitmap file."},
        {130, "Error in file C:\\a.bmp.  Glyphary only accepts 16 color bitmaps."},
        {131,
         "Error in file C:\\a.bmp.  Glyphary only accepts bitmaps that are 32x32 pixels in size."},
        {132, "An invalid icon index (<0) has been passed in.  (01)"},
        {133,
         "Memory allocation failure.  Try closing some programs and repeating the operation. (02)"},
        {134, "Unable to open file C:\\a.bmp."},
        {135, "File C:\\a.bmp is not a vaild icon file."},
        {136, "Unable to create output file.  Verify media not set to read-only."},
        {137, "There is no file information for this icon."},
    };
    test::RecordingMessages messages;
    for (const auto& c : cases) {
        messages.clear();
        messages.ReportFileError(c.id, "C:\\a.bmp");
        ASSERT_EQ(messages.entries.size(), 1u) << c.id;
        EXPECT_EQ(messages.entries[0].first, c.id);
        EXPECT_EQ(messages.entries[0].second, c.expected);
    }
}

TEST(Messages, ByNumberWithoutFileNameAndUnknownIds) {
    test::RecordingMessages messages;
    messages.ReportMessage(kMsgCannotCreate);
    messages.ReportMessage(kMsgBadIconIndex);
    ASSERT_EQ(messages.entries.size(), 2u);
    EXPECT_EQ(messages.entries[0].second, MessageText(136));
    EXPECT_EQ(messages.entries[1].second, MessageText(132));
    // 128 and 200 lie on either side of the ids 129 to 137 tested above; an unknown id must give
    // an empty text, not a neighbour's.
    EXPECT_TRUE(MessageText(128).empty());
    EXPECT_TRUE(MessageText(200).empty());
}

// The name is put in once and the result is not searched again: /tmp/%1 must come out as it
// stands, where a second replacement would put the name inside itself. Bytes outside ASCII pass
// unchanged, and an empty name leaves its place empty.
TEST(Messages, FileNameIsShownExactlyEvenWithPercentSigns) {
    const struct {
        const char* file;
        const char* expected;
    } cases[] = {
        {"/tmp/100%1 done %2.ico", "Unable to open file /tmp/100%1 done %2.ico."},
        {"/tmp/%1", "Unable to open file /tmp/%1."},
        {"/tmp/Ic\xC3\xB4nes \xE6\x97\xA5\xE6\x9C\xAC.ico",
         "Unable to open file /tmp/Ic\xC3\xB4nes \xE6\x97\xA5\xE6\x9C\xAC.ico."},
        {"", "Unable to open file ."},
    };
    test::RecordingMessages messages;
    for (const auto& c : cases) {
        messages.clear();
        messages.ReportFileError(kMsgCannotOpen, c.file);
        ASSERT_EQ(messages.entries.size(), 1u) << c.file;
        EXPECT_EQ(messages.entries[0].second, c.expected);
    }
}

}  // namespace
}  // namespace glyph
