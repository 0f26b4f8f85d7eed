// Every writer on a disk that fills up: wherever the file meets the end of the free space
// (none free, less than the file, less than its last buffer), the save reports message 138
// with the path, the previous file stays byte for byte and no temporary file is left.
#include <gtest/gtest.h>

#include <functional>

#include "core/export_writers.h"
#include "core/library_writer.h"
#include "core/pe_library_writer.h"
#include "support/dib_builder.h"
#include "support/recording_messages.h"
#include "support/small_disk.h"
#include "support/writer_support.h"

namespace glyph {
namespace {

using test::ByteVector;
using test::SmallDisk;

// One save under test. The name labels failures, and write returns whether the save reported
// success.
struct Writer {
    const char* name;
    std::function<bool(MessageSink&, const QString&)> write;
};

// The lambdas capture the images by value, because the returned list outlives this function's
// locals.
std::vector<Writer> Writers() {
    const ByteVector icon16 = test::BuildDib(test::FilledDib(32, 32, 4, 0x12, 0x0F));
    const ByteVector big = test::BuildDib(test::FilledDib(128, 128, 32, 0x34, 0x0F));  // 82 KiB
    auto library = [icon16](std::size_t count, LibraryForm form = LibraryForm::Ne16) {
        // Each call fills a fresh pane, so no origin or progress left by one save can reach the
        // next.
        return [icon16, count, form](MessageSink& messages, const QString& path) {
            IconVectorPane pane;
            test::FillPane(pane, std::vector<ByteVector>(count, icon16));
            return WriteIconLibraryAs(messages, pane, path.toStdString(), form);
        };
    };
    return {
        {"library of one icon", library(1)},
        {"library of 150 icons", library(150)},
        {"32-bit library of one icon", library(1, LibraryForm::Pe32)},
        {"32-bit library of 150 icons", library(150, LibraryForm::Pe32)},
        {"icon file",
         [icon16](MessageSink& messages, const QString& p) {
             return WriteIconFile(messages, p.toStdString(), icon16);
         }},
        {"large icon file",
         [big](MessageSink& messages, const QString& p) {
             return WriteIconFile(messages, p.toStdString(), big);
         }},
        {"bitmap",
         [icon16](MessageSink& messages, const QString& p) {
             return WriteBitmapFile(messages, p.toStdString(), icon16);
         }},
        {"large bitmap",
         [big](MessageSink& messages, const QString& p) {
             return WriteBitmapFile(messages, p.toStdString(), big);
         }},
    };
}

TEST(WritersOnAFullDisk, Report138AndKeepThePreviousFile) {
    const ByteVector old(5000, 0x5C);
    for (const Writer& w : Writers()) {
        // The size of the file when there is room.
        std::uint64_t size = 0;
        {
            // This roomy disk only measures the file, and it is unmounted at the end of the block
            // before the small ones are made.
            SmallDisk disk;
            // Only this first mount may skip the test. Once it has worked, a later mount that
            // fails is an error, hence the ASSERT in the loop below.
            if (!disk.mount(1024 * 1024)) GTEST_SKIP() << disk.whyNot().toStdString();
            test::RecordingMessages messages;
            ASSERT_TRUE(w.write(messages, disk.filePath("out"))) << w.name;
            size = test::ReadBytes(disk.filePath("out")).size();
        }
        const std::uint64_t pages = SmallDisk::Pages(size);
        // The counts depend on the measured size, so a change in a writer's output moves the
        // points of failure with it.
        for (std::uint64_t free : SmallDisk::FailingFreePages(size)) {
            const std::string name = std::string(w.name) + ", " + std::to_string(free) + " of " +
                                     std::to_string(pages) + " pages free";
            SmallDisk disk;
            ASSERT_TRUE(disk.mount(1024 * 1024));
            const QString target = disk.filePath("old.out");
            ASSERT_TRUE(test::WriteBytes(target, old));
            // The free space is cut after the old file is written. The old file's own pages are
            // then already taken, and what is left is just what the new file can use.
            ASSERT_TRUE(disk.leaveFree(free * SmallDisk::kPage));
            test::RecordingMessages messages;
            EXPECT_FALSE(w.write(messages, target)) << name;
            // Exactly one message is expected: a second report of the same failure would fail here
            // as well.
            EXPECT_EQ(messages.ids(), std::vector<int>{kMsgWriteFailed}) << name;
            // The EXPECT above does not stop the test, so an empty list must not be indexed.
            if (!messages.entries.empty()) {
                EXPECT_EQ(messages.entries[0].second,
                          QString::fromStdString(MessageText(kMsgWriteFailed))
                              .replace("%1", target)
                              .toStdString())
                    << name;
            }
            EXPECT_EQ(test::ReadBytes(target), old) << name;
            // The listing holds the old name alone, so a temporary file left under another name
            // would show up.
            EXPECT_EQ(disk.entries(), QStringList{"old.out"}) << name;
        }
    }
}

}  // namespace
}  // namespace glyph
