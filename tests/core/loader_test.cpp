/*
 * Loads small files written to disk and checks what comes back: the returned count, the records
 * appended to the pane and the messages sent to the sink passed in. Counting takes only a sink and
 * a path, while loading also fills a pane, which keeps its records from one load to the next. A
 * file that cannot be opened gives zero and a message, whereas unrecognised content can give zero
 * silently. Paths cross into the loader as UTF-8 std::string, and messages are compared by id or
 * by exact text.
 */
#include "core/loader.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/icon_readers.h"
#include "core/library_writer.h"
#include "support/bmp_builder.h"
#include "support/file_test.h"
#include "support/ico_builder.h"
#include "support/recording_messages.h"
#include "support/test_files.h"

namespace glyph {
namespace {

using test::Bytes;

// Each test gets its own sink and pane, both starting empty. The directory and the write helper
// come from the base class.
class Loader : public test::FileTest {
  protected:
    test::RecordingMessages m_messages;
    IconVectorPane m_pane;
};

TEST_F(Loader, IconFilesAndBitmapsGiveOneRecordWithTheirOrigin) {
    const QString ico = write(QStringLiteral("a.ico"), test::IcoFile({test::FilledDib(32, 32, 4)}));
    const QString bmp = write(QStringLiteral("b.bmp"), test::BmpFile(test::BitmapDib(32, 32, 1)));
    EXPECT_EQ(CountIcons(m_messages, ico.toStdString()), 1);
    EXPECT_EQ(LoadIcons(m_messages, m_pane, ico.toStdString(), false), 1);
    EXPECT_EQ(LoadIcons(m_messages, m_pane, bmp.toStdString(), true), 1);
    ASSERT_EQ(m_pane.m_records.size(), 2u);
    EXPECT_EQ(m_pane.m_records[0]->m_strFile, ico.toStdString());
    EXPECT_EQ(m_pane.m_records[0]->m_nIndex, 0);
    // The size is that of the image alone, without the icon file's 22 bytes of directory: 40 for
    // the header, 64 for 16 colours, 512 for the pixels and 128 for the mask make 744.
    EXPECT_EQ(m_pane.m_records[0]->m_nSize, 744u);
    EXPECT_EQ(m_pane.m_records[1]->m_strFile, bmp.toStdString());
    // Larger than the bitmap's own data: 40 for the header, 8 for two colours and 128 for the
    // pixels make 176, and a 128-byte mask brings it to 304.
    EXPECT_EQ(m_pane.m_records[1]->m_nSize, 304u);
    // One step for each load; the count above has no pane to advance.
    EXPECT_EQ(m_pane.m_steps, 2);
    EXPECT_TRUE(m_messages.entries.empty());
}

// Names travel as UTF-8 from the caller to the file system and back into records and
// messages; Qt writes and looks up the files, so the name on disk is checked independently.
TEST_F(Loader, NonAsciiNamesAreReadWrittenAndReportedAsGiven) {
    // Written as bytes so that the source encoding cannot alter them. A hex escape takes in every
    // hex digit after it, so a letter from a to f placed directly behind one would change the
    // name.
    const char* names[] = {
        "Ic\xC3\xB4nes.ico",                              // precomposed o with circumflex
        "\xE6\x97\xA5\xE6\x9C\xAC/\xD0\xB8\xD0\xBA.ico",  // CJK folder, Cyrillic name
        "A\xCC\x8A \xF0\x9F\x98\x80.ico",  // combining ring, a character beyond 16 bits
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        m_pane.m_records.clear();
        m_messages.clear();
        const QString ico = m_dir.filePath(QString::fromUtf8(name));
        // The second name contains a slash, so its folder must exist before the file can be
        // written.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(ico).absolutePath()));
        ASSERT_TRUE(test::WriteBytes(ico, test::IcoFile({test::FilledDib(32, 32, 4)})));
        const std::string path = ico.toStdString();
        EXPECT_EQ(LoadIcons(m_messages, m_pane, path, false), 1);
        ASSERT_EQ(m_pane.m_records.size(), 1u);
        // Compared byte for byte: joining the A and its combining ring into one character would
        // fail here.
        EXPECT_EQ(m_pane.m_records[0]->m_strFile, path);

        // Without ".ico" in it: a name holding ".ico" is read as an icon file.
        const std::string stem = path.substr(0, path.size() - 4);
        const std::string library = stem + ".icl";
        ASSERT_TRUE(WriteIconLibrary(m_messages, m_pane, library));
        EXPECT_TRUE(QFile::exists(QString::fromStdString(library)));
        IconVectorPane back;
        EXPECT_EQ(LoadIcons(m_messages, back, library, false), 1);

        // No file with this ending was created, so the count must fail. The single message
        // expected below also shows that the loads and the library write reported nothing.
        EXPECT_EQ(CountIcons(m_messages, stem + ".dll"), 0);
        ASSERT_EQ(m_messages.entries.size(), 1u);
        EXPECT_EQ(m_messages.entries[0].second, "Unable to open file " + stem + ".dll.");
    }
}

// Cancelling discards more than the file in progress: the first load returned 1, yet its record is
// gone too once the second stops.
TEST_F(Loader, StopDuringTheSecondOfThreeFilesEmptiesThePane) {
    QStringList files;
    for (const char* name : {"1.ico", "2.ico", "3.ico"})
        files << write(QLatin1String(name), test::IcoFile({test::FilledDib(32, 32, 4)}));
    m_pane.onStep = [](IconVectorPane& pane) {
        // The step count runs on across loads, so 2 is reached during the second file, and the
        // flag is set from inside that load.
        if (pane.m_steps == 2) pane.m_bCancel = true;
    };
    EXPECT_EQ(LoadIcons(m_messages, m_pane, files[0].toStdString(), false), 1);
    EXPECT_EQ(LoadIcons(m_messages, m_pane, files[1].toStdString(), false), 0);
    EXPECT_TRUE(m_pane.m_records.empty());
}

TEST_F(Loader, DirectoryIsCountedZeroWithOneMessage) {
    const QString sub = m_dir.filePath(QStringLiteral("sub"));
    ASSERT_TRUE(QDir().mkdir(sub));
    EXPECT_EQ(CountIcons(m_messages, sub.toStdString()), 0);
    ASSERT_EQ(m_messages.entries.size(), 1u);
    EXPECT_EQ(m_messages.entries[0].second,
              QStringLiteral("Unable to open file %1.").arg(sub).toStdString());
}

#ifndef _WIN32
// A pipe without a writer would block an open() for ever; devices could have effects.
TEST_F(Loader, PipesAndDevicesAreRefusedWithoutBeingOpened) {
    const QString fifo = m_dir.filePath(QStringLiteral("pipe.dll"));
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
        m_messages.clear();
        EXPECT_EQ(CountIcons(m_messages, path.toStdString()), 0);
        EXPECT_EQ(LoadIcons(m_messages, m_pane, path.toStdString(), false), 0);
        // One message from the count and one from the load, in that order.
        EXPECT_EQ(m_messages.ids(), (std::vector<int>{kMsgCannotOpen, kMsgCannotOpen}))
            << path.toStdString();
    }
    m_messages.clear();
    // Reading a single image refuses the pipe as well, with one message of its own.
    EXPECT_FALSE(
        ReadIconImage(m_messages, m_dir.filePath(QStringLiteral("pipe.dll")).toStdString(), 0));
    EXPECT_EQ(m_messages.ids(), std::vector<int>{kMsgCannotOpen});
}
#endif

TEST_F(Loader, UnopenableFileIsReportedOncePerCount) {
    const QString missing = m_dir.filePath(QStringLiteral("gone.dll"));
    // The run's counting pass, and the loader's own count.
    EXPECT_EQ(CountIcons(m_messages, missing.toStdString()), 0);
    EXPECT_EQ(LoadIcons(m_messages, m_pane, missing.toStdString(), false), 0);
    EXPECT_EQ(m_messages.ids(), (std::vector<int>{kMsgCannotOpen, kMsgCannotOpen}));
    EXPECT_TRUE(m_pane.m_records.empty());
}

// Two runs side by side, as two programs or two commands: each load's messages reach the
// sink it was handed and no other.
TEST_F(Loader, MessagesGoToTheSinkTheLoadWasHanded) {
    const std::string missing = m_dir.filePath(QStringLiteral("gone.ico")).toStdString();
    // The ending decides the outcome: under an .ico name these bytes are reported as not being an
    // icon file, while similar filler named text.txt is passed over silently in the last test.
    const std::string bad = write(QStringLiteral("bad.ico"), Bytes(40, 'x')).toStdString();
    test::RecordingMessages first, second;
    IconVectorPane other;
    EXPECT_EQ(LoadIcons(first, m_pane, missing, false), 0);
    EXPECT_EQ(LoadIcons(second, other, bad, false), 0);
    EXPECT_EQ(first.ids(), std::vector<int>{kMsgCannotOpen});
    EXPECT_EQ(second.ids(), std::vector<int>{kMsgNotIconFile});
    EXPECT_TRUE(m_messages.entries.empty());
}

TEST_F(Loader, UnknownFilesGiveNothingAndSayNothing) {
    // No content at all, plain filler, and an executable's two-byte signature with nothing behind
    // it, which is too short to hold the rest of a header.
    for (const auto& [name, bytes] : std::vector<std::pair<const char*, Bytes>>{
             {"empty.dat", {}}, {"text.txt", Bytes(100, 'x')}, {"mz.exe", Bytes{'M', 'Z'}}}) {
        EXPECT_EQ(
            LoadIcons(m_messages, m_pane, write(QLatin1String(name), bytes).toStdString(), false),
            0)
            << name;
    }
    EXPECT_TRUE(m_pane.m_records.empty());
    EXPECT_TRUE(m_messages.entries.empty());
}

}  // namespace
}  // namespace glyph
