#include "platform/input_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <set>

#include "tests/support/test_files.h"

namespace {

using glyph::test::WriteBytes;
using platform::Bytes;
using platform::InputFile;

Bytes Pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 131) ^ (i >> 9));
    return bytes;
}

// Buffered reads give exactly the bytes unbuffered ones give, wherever the ranges fall:
// inside one window, across two, at the end, larger than a window, after windows were
// refilled, and ranges that are not all there.
TEST(InputFile, BufferedReadsGiveTheFilesBytes) {
    constexpr std::uint64_t K = 1024;
    struct Case {
        const char* name;
        std::uint64_t fileSize;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;  // offset, length
    };
    const std::vector<Case> cases = {
        {"a file smaller than a window", 3000, {{0, 6}, {2990, 10}, {100, 2900}, {0, 3000}}},
        {"ranges across a window's end",
         300 * K,
         {{10, 20}, {64 * K - 8, 16}, {4095, 64 * K}, {65 * K, 64 * K + 1}, {5, 5}}},
        {"the end of the file",
         200 * K + 7,
         {{200 * K, 7}, {200 * K + 6, 1}, {190 * K, 10 * K + 7}}},
        {"more windows than are kept, then the first again",
         1024 * K,
         {{0, 100}, {300 * K, 100}, {600 * K, 100}, {900 * K, 100}, {1000 * K, 100}, {50, 10}}},
        {"an empty range", 5000, {{5000, 0}, {0, 0}}},
        {"back to front, as images lie in modules",
         400 * K,
         {{390 * K, 29},
          {380 * K + 100, 29},
          {300 * K, 64 * K},
          {200 * K + 5, 64 * K + 3},
          {100 * K, 1},
          {380 * K + 90, 4264},
          {390 * K + 1, 10}}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes whole = Pattern(c.fileSize);
        const QString path = dir.filePath(QStringLiteral("f.bin"));
        ASSERT_TRUE(WriteBytes(path, whole));
        InputFile file;
        ASSERT_TRUE(file.open(path.toStdString()));
        file.bufferReads();
        for (const auto& [offset, length] : c.ranges) {
            Bytes got;
            ASSERT_TRUE(file.readAt(offset, length, got)) << offset << "+" << length;
            EXPECT_EQ(got, Bytes(whole.begin() + offset, whole.begin() + offset + length))
                << offset << "+" << length;
        }
        Bytes none;
        EXPECT_FALSE(file.readAt(c.fileSize - 1, 2, none));
        EXPECT_FALSE(file.readAt(c.fileSize + 1, 0, none));
    }
}

// Each page a command needs is read once, whichever way its ranges move, while the pages
// stay among those kept; pages no range touches are never read.
TEST(InputFile, BufferedReadsTakeEachPageOnce) {
    constexpr std::uint64_t K = 1024;
    constexpr std::uint64_t kPage = 4096;
    struct Case {
        const char* name;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;  // offset, length
    };
    // A group's directory near the end, its images' heads back to front below it, then the
    // chosen image whole; headers at the front; a range of 64 KiB across page ends.
    const std::vector<Case> cases = {
        {"image heads back to front",
         {{900 * K, 146},
          {600 * K + 300, 29},
          {590 * K + 7, 29},
          {588 * K, 29},
          {900 * K + 146, 146},
          {590 * K + 7, 4264},
          {580 * K, 29},
          {600 * K + 300, 29}}},
        {"headers front to back", {{0, 64}, {128, 24}, {152, 240}, {392, 800}, {1192, 4000}}},
        {"a wide range over pages held", {{100 * K, 10}, {100 * K + 5, 64 * K}, {164 * K, 2}}},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.bin"));
    const Bytes whole = Pattern(1024 * K);
    ASSERT_TRUE(WriteBytes(path, whole));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputFile file;
        ASSERT_TRUE(file.open(path.toStdString()));
        file.bufferReads();
        std::set<std::uint64_t> pages;
        for (const auto& [offset, length] : c.ranges) {
            Bytes got;
            ASSERT_TRUE(file.readAt(offset, length, got));
            EXPECT_EQ(got, Bytes(whole.begin() + offset, whole.begin() + offset + length));
            for (std::uint64_t p = offset / kPage; p <= (offset + length - 1) / kPage; ++p)
                pages.insert(p);
        }
        EXPECT_EQ(file.bytesRead(), pages.size() * kPage);
    }
}

// A file cut short after it was opened: a window is never served past what was read.
TEST(InputFile, BufferedReadsOfAFileCutShortFail) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.bin"));
    const Bytes whole = Pattern(100 * 1024);
    ASSERT_TRUE(WriteBytes(path, whole));
    InputFile file;
    ASSERT_TRUE(file.open(path.toStdString()));
    file.bufferReads();
    ASSERT_TRUE(WriteBytes(path, Bytes(whole.begin(), whole.begin() + 1000)));
    Bytes got;
    EXPECT_TRUE(file.readAt(0, 1000, got));
    EXPECT_FALSE(file.readAt(50 * 1024, 10, got));
}

// A failed open tells a folder from everything else that cannot be read, and the next open
// of the same object starts afresh.
TEST(InputFile, AFailedOpenSaysWhetherTheNameIsAFolder) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.bin"));
    ASSERT_TRUE(WriteBytes(file, Pattern(10)));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const struct {
        QString path;
        bool opens;
        bool folder;
    } cases[] = {
        {dir.filePath(QStringLiteral("sub")), false, true},
        {file, true, false},
        {dir.filePath(QStringLiteral("sub")) + QStringLiteral("/"), false, true},
        {dir.filePath(QStringLiteral("missing")), false, false},
        {file + QStringLiteral("/x"), false, false},
        {dir.filePath(QStringLiteral("sub")), false, true},
    };
    InputFile input;  // one object throughout: nothing carries over from the last open
    for (const auto& c : cases) {
        EXPECT_EQ(input.open(c.path.toStdString()), c.opens) << c.path.toStdString();
        EXPECT_EQ(input.isFolder(), c.folder) << c.path.toStdString();
    }
}

}  // namespace
