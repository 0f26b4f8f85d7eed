/*
 * Checks the two directory layouts that list an icon's images by building them byte by byte and
 * reading them back. DirHeader and PutEntry write the part both layouts share; a test then adds
 * the last field itself, a 32-bit offset for an icon file or a 16-bit identifier for a group. File
 * directories pass through a temporary file in ReadFile, while group directories are read straight
 * from memory.
 */
#include "platform/icon_directory.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <optional>

#include "platform/byte_reader.h"
#include "support/test_files.h"

namespace platform {
namespace {

Bytes DirHeader(std::uint16_t reserved, std::uint16_t type, std::uint16_t count) {
    Bytes out;
    PutU16(out, reserved);
    PutU16(out, type);
    PutU16(out, count);
    return out;
}

// width, height, colours, reserved byte, planes, bits, bytes; then offset or identifier.
void PutEntry(Bytes& out, std::uint8_t size, std::uint8_t colours, std::uint16_t bits,
              std::uint32_t bytes) {
    out.insert(out.end(), {size, size, colours, 0});
    PutU16(out, 1);
    PutU16(out, bits);
    PutU32(out, bytes);
}

// The file object is declared after the temporary directory, so it is destroyed before the
// directory is removed. A failed write or open records a failure but does not stop the read.
std::optional<IconDirectory> ReadFile(const Bytes& bytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ico");
    EXPECT_TRUE(glyph::test::WriteBytes(path, bytes));
    InputFile file;
    EXPECT_TRUE(file.open(path.toStdString()));
    return ReadIcoDirectory(file);
}

TEST(IconDirectory, IconFileEntriesGiveSizesAndOffsetsAndTheHeaderIsKept) {
    Bytes ico = DirHeader(7, 1, 2);
    PutEntry(ico, 32, 16, 4, 744);
    // An entry is 12 shared bytes plus 4 of offset, so the first image begins at 6 + 2 * 16 = 38.
    PutU32(ico, 38);
    PutEntry(ico, 0, 0, 32, 0x12345678);
    PutU32(ico, 0x9ABCDEF0);
    const auto dir = ReadFile(ico);
    ASSERT_TRUE(dir);
    EXPECT_EQ(dir->header.reserved, 7);  // the readers differ on it; each tests it itself
    ASSERT_EQ(dir->entries.size(), 2u);
    const IconDirEntry& a = dir->entries[0];
    EXPECT_EQ(a.info.width, 32);
    EXPECT_EQ(a.info.colourCount, 16);
    EXPECT_EQ(a.info.bitCount, 4);
    EXPECT_EQ(a.planes, 1);
    EXPECT_EQ(a.bytes, 744u);
    EXPECT_EQ(a.offset, 38u);
    EXPECT_EQ(dir->entries[1].bytes, 0x12345678u);
    EXPECT_EQ(dir->entries[1].offset, 0x9ABCDEF0u);
}

TEST(IconDirectory, IconFilesOfAnotherTypeNoEntryOrACutDirectoryAreRefused) {
    // The header announces two entries but only one follows.
    Bytes cut = DirHeader(0, 1, 2);
    PutEntry(cut, 32, 16, 4, 744);
    PutU32(cut, 38);
    Bytes cursor = DirHeader(0, 2, 1);
    PutEntry(cursor, 32, 16, 4, 744);
    PutU32(cursor, 22);
    for (const Bytes& b : {cut, cursor, DirHeader(0, 1, 0), Bytes{0, 0, 1}}) {
        EXPECT_FALSE(ReadFile(b)) << b.size();
    }
}

TEST(IconDirectory, GroupEntriesEndInTheImageIdentifier) {
    Bytes group = DirHeader(0, 1, 2);
    PutEntry(group, 32, 16, 4, 744);
    PutU16(group, 0x8007);
    PutEntry(group, 16, 2, 1, 0);
    PutU16(group, 0);
    const auto dir = ReadGroupDirectory(group);
    ASSERT_TRUE(dir);
    ASSERT_EQ(dir->entries.size(), 2u);
    EXPECT_EQ(dir->entries[0].id, 0x8007);
    EXPECT_EQ(dir->entries[0].bytes, 744u);
    EXPECT_EQ(dir->entries[1].info.height, 16);
    EXPECT_EQ(dir->entries[1].id, 0);
    EXPECT_FALSE(ReadGroupDirectory(group, 2));

    Bytes cut(group.begin(), group.end() - 1);
    Bytes reserved = group;
    // A file's header passed above with 7 in this field; a group's is refused for a 1.
    reserved[0] = 1;
    EXPECT_FALSE(ReadGroupDirectory(cut));
    EXPECT_FALSE(ReadGroupDirectory(reserved));
    const auto empty = ReadGroupDirectory(DirHeader(0, 1, 0));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->entries.empty());

    // One entry read on its own, as a module's reader does from a block it read itself.
    const auto second = ReadGroupEntry(std::span(group).subspan(kIconDirHeaderBytes), 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->info.colourCount, 2);
    // Two entries of 14 bytes follow the header, so index 2 lies past the end.
    EXPECT_FALSE(ReadGroupEntry(std::span(group).subspan(kIconDirHeaderBytes), 2));
}

}  // namespace
}  // namespace platform
