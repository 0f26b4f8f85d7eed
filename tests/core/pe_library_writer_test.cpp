/*
 * Checks the writer of 32-bit icon libraries, which are DLLs holding nothing but resources. Panes
 * are filled with built images, written, and read back through the same loader that opens 16-bit
 * libraries, so both forms can be compared record by record. Further tests give the files to
 * wrestool, objdump and pefile, so that the writer isn't judged only by the project's own reader;
 * these are skipped when the tool isn't installed. Failing writes must leave the old file and the
 * records alone.
 */
#include "core/pe_library_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <map>

#include "core/library_writer.h"
#include "core/loader.h"
#include "platform/pe_module.h"
#include "support/dib_builder.h"
#include "support/recording_messages.h"
#include "support/writer_support.h"

namespace glyph {
namespace {

using test::BuildDib;
using test::ByteVector;
using test::FilledDib;
using test::ReadBytes;

// The fill value lets tests make images that differ. It is one byte, so a running number repeats
// after 256 images unless something else is changed as well.
ByteVector Icon16(std::uint8_t fill = 0x12) { return BuildDib(FilledDib(32, 32, 4, fill, 0x0F)); }

// Reads low byte first, as these files store numbers. Access through at() throws on a file that is
// too short, which fails the test instead of reading beyond the data.
std::uint16_t U16(const ByteVector& b, std::size_t at) {
    return static_cast<std::uint16_t>(b.at(at) | (b.at(at + 1) << 8));
}
std::uint32_t U32(const ByteVector& b, std::size_t at) {
    return U16(b, at) | (U16(b, at + 2) << 16);
}

// Images of every kind a pane holds: 1, 4, 8 and 32 bits, odd sizes, a PNG image.
std::vector<ByteVector> MixedImages() {
    // The objdump test expects 7 groups and 14 resources in all, so it has to change with the
    // length of this list. The 300x260 image is there because neither side fits the single byte
    // that a group entry has for it.
    return {
        Icon16(),
        BuildDib(FilledDib(32, 32, 1)),
        BuildDib(test::SeededDib(16, 16, 8, 3)),
        BuildDib(FilledDib(48, 48, 32)),
        test::MakePngImage(64, 64),
        test::MakePngImage(300, 260),
        BuildDib(test::SeededDib(24, 24, 24, 9)),
    };
}

ByteVector Bytes(const CIconEntry& record) { return test::RecordBytes(record); }

class PeLibraryWriter : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Writes the images as a 32-bit library; the records stay in m_pane.
    ByteVector write(const std::vector<ByteVector>& images, const QString& name = "out.icl") {
        // Tests call this repeatedly on one pane, so the earlier records go first and the library
        // holds just the images given.
        m_pane.Records().clear();
        test::FillPane(m_pane, images);
        // An expectation and not an assertion, because gtest's assertions can't be used in a
        // function that returns a value.
        EXPECT_TRUE(WritePeIconLibrary(m_messages, m_pane, path(name).toStdString()));
        return ReadBytes(path(name));
    }

    QTemporaryDir m_dir;
    IconVectorPane m_pane;
    test::RecordingMessages m_messages;
};

// 16-bit library, pane, 32-bit library, pane, 32-bit library: the records stay the same
// images in the same order, the two 32-bit files are the same bytes, and the groups carry
// the fields the 16-bit library's groups carry.
TEST_F(PeLibraryWriter, RoundTripsThroughBothFormsKeepTheRecords) {
    const auto images = MixedImages();
    test::FillPane(m_pane, images);
    const QString ne = path("first.icl"), pe1 = path("second.icl"), pe2 = path("third.icl");
    ASSERT_TRUE(WriteIconLibrary(m_messages, m_pane, ne.toStdString()));

    IconVectorPane fromNe, fromPe;
    // These records still end in the padding of the 16-bit blocks, which the write that follows
    // must not carry into the 32-bit file.
    ASSERT_EQ(LoadIcons(m_messages, fromNe, ne.toStdString(), false),
              static_cast<int>(images.size()));
    ASSERT_TRUE(WritePeIconLibrary(m_messages, fromNe, pe1.toStdString()));
    ASSERT_EQ(LoadIcons(m_messages, fromPe, pe1.toStdString(), false),
              static_cast<int>(images.size()));
    for (std::size_t k = 0; k < images.size(); ++k) {
        // Without the 16-bit block's padding: exactly the image.
        EXPECT_EQ(Bytes(*fromPe.Records()[k]), images[k]) << k;
        EXPECT_EQ(fromPe.Records()[k]->m_strFile, pe1.toStdString());
        EXPECT_EQ(fromPe.Records()[k]->m_nIndex, static_cast<int>(k));
    }
    ASSERT_TRUE(WritePeIconLibrary(m_messages, fromPe, pe2.toStdString()));
    // Equal bytes show that neither the file's name nor the padding the first source came with
    // leaves a trace in the library.
    EXPECT_EQ(ReadBytes(pe2), ReadBytes(pe1));
    IconVectorPane again;
    ASSERT_EQ(LoadIcons(m_messages, again, pe2.toStdString(), false),
              static_cast<int>(images.size()));
    for (std::size_t k = 0; k < images.size(); ++k)
        EXPECT_EQ(Bytes(*again.Records()[k]), images[k]) << k;

    // The group entries of both forms, as the 16-bit reader and the module reader see them.
    const auto pe = platform::PeModule::open(pe1.toStdString());
    ASSERT_TRUE(pe);
    const ByteVector neBytes = ReadBytes(ne);
    // Finds the first group's data in the 16-bit file: the end of a table that grows by 24 bytes
    // for each icon, padded to a multiple of 16, and 32 bytes more. For 7 images that is 214 + 168
    // = 382, padded to 384, so the groups begin at 416.
    const std::size_t g = 0xD6 + 24 * images.size() + 48 - (0xD6 + 24 * images.size()) % 16;
    for (std::size_t k = 0; k < images.size(); ++k) {
        const auto group =
            pe->findResource(platform::kRtGroupIcon, platform::ResourceName::fromId(k + 1));
        ASSERT_TRUE(group) << k;
        // A 6-byte header and a single 14-byte entry: each group holds one image.
        ASSERT_EQ(group->size(), 20u) << k;
        // A group's 20 bytes are padded to 32 in the 16-bit file, hence the stride; only the 20
        // are compared. Equal bytes also mean that both forms number their images alike.
        const ByteVector neGroup(neBytes.begin() + g + 32 * k, neBytes.begin() + g + 32 * k + 20);
        EXPECT_EQ(ByteVector(group->begin(), group->end()), neGroup) << k;
    }
}

TEST_F(PeLibraryWriter, TenThousandIconsAreWrittenAndReadBack) {
    std::vector<ByteVector> images;
    for (int i = 0; i < 10000; ++i) {
        ByteVector image = Icon16(static_cast<std::uint8_t>(i));
        // The fill repeats after 256 images, so the last byte counts the repeats. Images 0 and 256
        // share the fill 0 but end in 0 and 1.
        image[image.size() - 1] = static_cast<std::uint8_t>(i >> 8);  // each one different
        images.push_back(std::move(image));
    }
    write(images, "many.icl");
    // Progress counts two steps for each icon, and the announced total must be reached exactly.
    EXPECT_EQ(m_pane.m_total, 20000);
    EXPECT_EQ(m_pane.m_steps, 20000);
    IconVectorPane back;
    ASSERT_EQ(LoadIcons(m_messages, back, path("many.icl").toStdString(), false), 10000);
    for (std::size_t k = 0; k < images.size(); ++k)
        ASSERT_EQ(Bytes(*back.Records()[k]), images[k]) << k;
    // Past the 16-bit form's limit, which says the 32-bit form holds them.
    EXPECT_FALSE(WriteIconLibrary(m_messages, back, path("many16.icl").toStdString()));
    ASSERT_EQ(m_messages.ids(), std::vector<int>{kMsgLibraryNeeds32Bit});
    EXPECT_NE(m_messages.entries[0].second.find("32-bit"), std::string::npos);
    // The refusal must not leave an empty or partly written file behind.
    EXPECT_FALSE(QFile::exists(path("many16.icl")));
}

TEST_F(PeLibraryWriter, RecordsTakeTheLibraryAsOriginAndTheFormIsKnownAgain) {
    write({Icon16(1), Icon16(2)}, "origin.icl");
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(m_pane.Records()[k]->m_strFile, path("origin.icl").toStdString());
        EXPECT_EQ(m_pane.Records()[k]->m_nIndex, k);
    }
    ASSERT_TRUE(WriteIconLibrary(m_messages, m_pane, path("ne.icl").toStdString()));
    // The names all end alike, so the form has to come from the contents. A file that doesn't
    // exist counts as the 16-bit form.
    const struct {
        const char* name;
        LibraryForm form;
    } cases[] = {{"origin.icl", LibraryForm::Pe32},
                 {"ne.icl", LibraryForm::Ne16},
                 {"missing.icl", LibraryForm::Ne16}};
    for (const auto& c : cases)
        EXPECT_EQ(FormOfLibrary(path(c.name).toStdString()), c.form) << c.name;
    // The name's extension plays no part.
    EXPECT_EQ(write({Icon16(1), Icon16(2)}, "same.dll"), ReadBytes(path("origin.icl")));
}

TEST_F(PeLibraryWriter, FailuresLeaveThePreviousFileAndTheRecords) {
    // Three bytes that are no library, so any write to the file would show.
    const ByteVector old{1, 2, 3};
    const QString file = path("old.icl");
    ASSERT_TRUE(test::WriteBytes(file, old));
    // More icons than a directory's 16-bit counts and identifiers hold.
    test::FillPane(m_pane, std::vector<ByteVector>(65536, BuildDib(FilledDib(1, 1, 1))));
    EXPECT_FALSE(WritePeIconLibrary(m_messages, m_pane, file.toStdString()));
    EXPECT_EQ(m_messages.ids(), std::vector<int>{kMsgLibraryTooLarge});
    // The total is still 0, so the count is refused before any progress is announced.
    EXPECT_EQ(m_pane.m_total, 0);
    // Neither form holds them, and the 16-bit writer says so.
    m_messages.clear();
    // Unlike the 10000 icons above, 65536 fit neither form, so the message must not send the user
    // to the 32-bit one.
    EXPECT_FALSE(WriteIconLibrary(m_messages, m_pane, file.toStdString()));
    EXPECT_EQ(m_messages.ids(), std::vector<int>{kMsgLibraryTooLarge});
    EXPECT_EQ(ReadBytes(file), old);
    // A successful write would have made this 0; a failed one must not tell the record that it
    // lives in a library.
    EXPECT_EQ(m_pane.Records()[0]->m_nIndex, -1);

    // One fewer fits.
    m_pane.Records().pop_back();
    m_messages.clear();
    ASSERT_TRUE(WritePeIconLibrary(m_messages, m_pane, file.toStdString()));
    EXPECT_TRUE(m_messages.entries.empty());

    m_messages.clear();
    // The directory doesn't exist, so the file can't be created. The listing below then shows that
    // no temporary file is left from any of these attempts.
    EXPECT_FALSE(WritePeIconLibrary(m_messages, m_pane, path("no/such/dir/x.icl").toStdString()));
    EXPECT_EQ(m_messages.ids(), std::vector<int>{kMsgCannotCreate});
    EXPECT_EQ(test::DirEntries(m_dir.path()), QStringList{"old.icl"});
}

// icoutils' wrestool lists and extracts every icon, each image exactly the record's bytes.
TEST_F(PeLibraryWriter, WrestoolListsAndExtractsEveryIcon) {
    const QString wrestool = test::FindTool("wrestool");
    if (wrestool.isEmpty()) GTEST_SKIP() << "wrestool (icoutils) is not installed";
    std::vector<ByteVector> many;
    for (int i = 0; i < 300; ++i) many.push_back(Icon16(static_cast<std::uint8_t>(i)));
    // One icon, the mixed kinds, and 300, which takes the ids past what one byte holds.
    for (const auto& images : {std::vector<ByteVector>{Icon16()}, MixedImages(), many}) {
        const QString file = path("peer.icl");
        write(images, "peer.icl");
        const std::size_t count = images.size();
        const auto list = test::RunTool(wrestool, {"-l", file});
        ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
        const QString listing = QString::fromUtf8(list.out);
        EXPECT_EQ(listing.count(QRegularExpression("--type=14 --name=\\d+ --language=0 ")), count);
        EXPECT_EQ(listing.count(QRegularExpression("--type=3 --name=\\d+ --language=0 ")), count);

        const QString rawDir = path("raw"), icoDir = path("ico");
        for (const QString& dir : {rawDir, icoDir}) {
            // Emptied for each round, or a file from an earlier round could stand in for one that
            // the tool failed to extract.
            QDir(dir).removeRecursively();
            QDir().mkpath(dir);
        }
        ASSERT_EQ(test::RunTool(wrestool, {"-x", "--raw", "-t3", "-o", rawDir, file}).exitCode, 0);
        ASSERT_EQ(test::RunTool(wrestool, {"-x", "-t14", "-o", icoDir, file}).exitCode, 0);
        // Takes the next to last part between underscores as the number: a name such as
        // peer.icl_14_12_0.ico gives 12. Keys are numbers because names in text order would put 10
        // before 2.
        auto byNumber = [](const QString& dir) {
            std::map<int, QString> files;
            for (const QString& name : test::DirEntries(dir))
                files[name.section('_', -2, -2).toInt()] = dir + '/' + name;
            return files;
        };
        auto raw = byNumber(rawDir), ico = byNumber(icoDir);
        ASSERT_EQ(raw.size(), count);
        ASSERT_EQ(ico.size(), count);
        for (std::size_t k = 0; k < count; ++k) {
            // Resource ids start at 1 and records at 0, hence k + 1.
            EXPECT_EQ(ReadBytes(raw[static_cast<int>(k + 1)]), images[k]) << "raw " << k;
            const ByteVector icon = ReadBytes(ico[static_cast<int>(k + 1)]);
            // An icon file with one image begins with a 6-byte header and a 16-byte entry, 22
            // bytes in all. The entry's length and offset fields, read below at 14 and 18, lie
            // within them.
            ASSERT_GE(icon.size(), 22u) << "ico " << k;
            ASSERT_EQ(U16(icon, 4), 1) << "ico " << k;
            const std::uint32_t bytes = U32(icon, 14), offset = U32(icon, 18);
            ASSERT_EQ(bytes, images[k].size()) << "ico " << k;
            // Has to hold before the comparison, which would otherwise run past the end of the
            // extracted file.
            ASSERT_LE(offset + bytes, icon.size()) << "ico " << k;
            EXPECT_TRUE(std::equal(images[k].begin(), images[k].end(), icon.begin() + offset))
                << "ico " << k;
        }
    }
}

// binutils' PE reader shows the headers a DLL of resources only has, and walks the tree.
TEST_F(PeLibraryWriter, ObjdumpShowsAValidHeaderAndResourceDirectory) {
    const QString objdump = test::FindTool("i686-w64-mingw32-objdump");
    if (objdump.isEmpty()) GTEST_SKIP() << "i686-w64-mingw32-objdump is not installed";
    write(MixedImages(), "dump.icl");
    const auto dump = test::RunTool(objdump, {"-p", path("dump.icl")});
    ASSERT_EQ(dump.exitCode, 0) << dump.err.toStdString();
    const QString text = QString::fromUtf8(dump.out);
    // The texts are matched with objdump's own tabs and zeros. In the characteristics 0x210e,
    // 0x2000 is the DLL flag and 0x0100 the one shown as 32 bit words.
    for (const char* want :
         {"file format pei-i386", "Characteristics 0x210e", "DLL", "32 bit words",
          "Magic\t\t\t010b\t(PE32)", "ImageBase\t\t10000000", "SectionAlignment\t00001000",
          "FileAlignment\t\t00000200", "Subsystem\t\t00000002\t(Windows GUI)", "Entry 2 00001000",
          "The .rsrc Resource Directory section"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Corrupt")) << text.toStdString();
    // The two types, each image and group with its name, a neutral language and a leaf.
    EXPECT_EQ(text.count(QRegularExpression("\\n0[0-9a-f]+   Entry: ID: 0x0+(3|e),")), 2)
        << text.toStdString();
    // Seven images and seven groups, each with exactly one language, numbered 0.
    EXPECT_EQ(text.count(QRegularExpression("Language Table: .*IDs: 1\\n.*Entry: ID: 0+, ")), 14)
        << text.toStdString();
    // The size is in hexadecimal: 0x14 is the 20 bytes of a group with one entry, so this counts
    // the groups alone.
    EXPECT_EQ(text.count(QRegularExpression("Leaf: Addr: 0x[0-9a-f]+, Size: 0x0+14,")), 7)
        << text.toStdString();
}

// Python's pefile: the checksum is the one the file's bytes give, and the tree lists the
// resources as Windows would find them.
TEST_F(PeLibraryWriter, PefileVerifiesTheChecksum) {
    QString python;
    // Takes the first interpreter that can import pefile, the system's own before the one on the
    // search path, since the module may be installed for only one of them.
    for (const QString& candidate : {QStringLiteral("/usr/bin/python3"), test::FindTool("python3")})
        if (python.isEmpty() && !candidate.isEmpty() &&
            test::RunTool(candidate, {"-c", "import pefile"}).exitCode == 0)
            python = candidate;
    if (python.isEmpty()) GTEST_SKIP() << "python3-pefile is not installed";
    std::vector<ByteVector> many;
    for (int i = 0; i < 51; ++i) many.push_back(BuildDib(test::SeededDib(17, 17, 24, i)));
    // The empty list matters too: a library without icons must still be a valid file with a
    // matching checksum. The script allows for a missing resource directory and then prints 0 0.
    for (const auto& images : {std::vector<ByteVector>{}, MixedImages(), many}) {
        write(images, "sum.icl");
        const auto r =
            test::RunTool(python, {"-c",
                                   "import pefile, sys\n"
                                   "pe = pefile.PE(sys.argv[1])\n"
                                   "assert pe.verify_checksum(), 'checksum'\n"
                                   "assert pe.OPTIONAL_HEADER.CheckSum != 0\n"
                                   "n = {e.id: len(e.directory.entries) for e in "
                                   "getattr(pe, 'DIRECTORY_ENTRY_RESOURCE', None).entries} "
                                   "if hasattr(pe, 'DIRECTORY_ENTRY_RESOURCE') else {}\n"
                                   "print(n.get(3, 0), n.get(14, 0))\n",
                                   path("sum.icl")});
        // A failed assert in the script ends Python with a non-zero code, so a wrong checksum
        // shows here with its error text.
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // The script prints the number of images and then of groups, so the mixed set must give 7
        // 7.
        EXPECT_EQ(r.out.trimmed().toStdString(),
                  std::to_string(images.size()) + " " + std::to_string(images.size()));
    }
}

}  // namespace
}  // namespace glyph
