// glyphtool's saves under faults: a disk that fills up at each point of the file, a file-size
// limit, a read-only folder or target. Each save fails with a message and exit 1, never
// reports what it did not write, and leaves the previous file byte for byte and alone.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "core/library_writer.h"
#include "support/glyphtool_under_test.h"
#include "support/ico_builder.h"
#include "support/recording_messages.h"
#include "support/small_disk.h"
#include "support/writer_support.h"

namespace glyph {
namespace {

using test::ByteVector;
using test::SmallDisk;

// The commands that write a file, each with the name of what it writes.
struct Save {
    const char* name;
    QStringList args;  // "%out" stands for the file written
    QString out;
};

class GlyphtoolSaves : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // A 150-icon library of 32x32 16-colour icons: 121,456 bytes when rebuilt.
        test::RecordingMessages messages;
        IconVectorPane pane;
        for (int i = 0; i < 150; ++i)
            pane.Records().push_back(test::MakeRecord(
                test::BuildDib(test::FilledDib(32, 32, 4, static_cast<std::uint8_t>(i), 0x0F))));
        ASSERT_TRUE(WriteIconLibrary(messages, pane, source("lib.icl").toStdString()));
        // A large image, so that the exports span several buffers.
        ByteVector big = test::BuildDib(test::FilledDib(128, 128, 32, 0, 0));
        for (std::size_t i = 40; i < big.size(); ++i)
            big[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
        ASSERT_TRUE(test::WriteBytes(source("big.ico"), test::IcoFile({{128, 128, 0, 32, big}})));
    }

    QString source(const QString& name) const { return m_dir.filePath(name); }

    std::vector<Save> saves() const {
        return {
            {"library", {"build", "-o", "%out", source("lib.icl")}, "old.icl"},
            {"icon file", {"export", source("lib.icl"), "3", "%out"}, "old.ico"},
            {"bitmap", {"export", source("lib.icl"), "3", "%out"}, "old.bmp"},
            {"png", {"export", source("lib.icl"), "3", "%out"}, "old.png"},
            {"large icon file", {"export", source("big.ico"), "1", "%out"}, "old.ico"},
            {"large bitmap", {"export", source("big.ico"), "1", "%out"}, "old.bmp"},
            {"large png", {"export", source("big.ico"), "1", "%out"}, "old.png"},
        };
    }

    // Runs glyphtool, after the given command's prefix (prlimit, setpriv), on out.
    static test::ToolResult run(const Save& save, const QString& out,
                                const QStringList& prefix = {}) {
        QStringList args = prefix;
        args << QString::fromStdString(test::GlyphtoolPath());
        for (const QString& a : save.args) args << (a == "%out" ? out : a);
        const QString program = args.takeFirst();
        return test::RunTool(program, args);
    }

    static void expectFailure(const test::ToolResult& r, const QString& out,
                              const std::string& name) {
        EXPECT_EQ(r.exitCode, 1) << name;
        EXPECT_FALSE(r.out.contains("written")) << name;
        EXPECT_TRUE(r.err.contains(("glyphtool: Unable to write file " + out + ".").toLocal8Bit()))
            << name << ": " << r.err.toStdString();
    }

    QTemporaryDir m_dir;
    const ByteVector m_old = ByteVector(5000, 0x5C);
};

TEST_F(GlyphtoolSaves, AFullDiskFailsEverySaveAndKeepsThePreviousFile) {
    if (test::GlyphtoolIsForWindows())
        GTEST_SKIP() << "the small disk is mounted in this process's own mount namespace, which "
                        "Wine's server, started outside it, does not see";
    for (const Save& save : saves()) {
        std::uint64_t size = 0;
        {
            SmallDisk disk;
            if (!disk.mount(1024 * 1024)) GTEST_SKIP() << disk.whyNot().toStdString();
            const QString out = disk.filePath(save.out);
            ASSERT_EQ(run(save, out).exitCode, 0) << save.name;
            size = test::ReadBytes(out).size();
        }
        const std::uint64_t pages = SmallDisk::Pages(size);
        for (std::uint64_t free : SmallDisk::FailingFreePages(size)) {
            const std::string name = std::string(save.name) + ", " + std::to_string(free) + " of " +
                                     std::to_string(pages) + " pages free";
            SmallDisk disk;
            ASSERT_TRUE(disk.mount(1024 * 1024));
            const QString out = disk.filePath(save.out);
            ASSERT_TRUE(test::WriteBytes(out, m_old));
            ASSERT_TRUE(disk.leaveFree(free * SmallDisk::kPage));
            expectFailure(run(save, out), out, name);
            EXPECT_EQ(test::ReadBytes(out), m_old) << name;
            EXPECT_EQ(disk.entries(), QStringList{save.out}) << name;
        }
    }
}

// An export of whole files onto a disk that fills up on the way: each file there is whole, a
// file that stood there is either as it was or wholly replaced, and the run stops at the
// first write that finds no room, with one line that says how many icons were not written.
TEST_F(GlyphtoolSaves, AnExportOfWholeFilesThatFillsTheDiskStopsWithOneMessage) {
    if (test::GlyphtoolIsForWindows())
        GTEST_SKIP() << "the small disk is mounted in this process's own mount namespace, which "
                        "Wine's server, started outside it, does not see";
    const Save all{"export --all",
                   {"export", "--all", "-o", "%out", source("lib.icl"), source("big.ico")},
                   ""};
    const QString reference = m_dir.filePath("reference");
    ASSERT_TRUE(QDir().mkpath(reference));
    ASSERT_EQ(run(all, reference).exitCode, 0);
    const QStringList names = test::DirEntries(reference);
    ASSERT_EQ(names.size(), 151);
    const QString kept = "lib.icl-150.ico";
    // Each small export takes one page: none fit, some, all but the large one.
    for (std::uint64_t free : {0u, 1u, 40u, 150u}) {
        const std::string name = std::to_string(free) + " pages free";
        SmallDisk disk;
        if (!disk.mount(1024 * 1024)) GTEST_SKIP() << disk.whyNot().toStdString();
        ASSERT_TRUE(test::WriteBytes(disk.filePath(kept), m_old));
        ASSERT_TRUE(disk.leaveFree(free * SmallDisk::kPage));
        const auto r = run(all, disk.path());
        EXPECT_EQ(r.exitCode, 1) << name;
        int written = 0;
        for (const QString& file : names) {
            const QString out = disk.filePath(file);
            const auto bytes = test::ReadBytes(out);
            const auto expected = test::ReadBytes(reference + "/" + file);
            if (file == kept) {
                EXPECT_TRUE(bytes == m_old || bytes == expected) << name;
                written += bytes == expected;
            } else if (QFileInfo::exists(out)) {
                EXPECT_EQ(bytes, expected) << name << ", " << file.toStdString();
                ++written;
            }
        }
        EXPECT_GE(written, static_cast<int>(std::min<std::uint64_t>(free, 149))) << name;
        const int left = 151 - written;
        EXPECT_EQ(r.err.toStdString(), "glyphtool: no room left in " + disk.path().toStdString() +
                                           "; " + std::to_string(left) +
                                           (left == 1 ? " icon was" : " icons were") +
                                           " not written\n")
            << name;
        for (const QString& entry : disk.entries())
            EXPECT_TRUE(names.contains(entry)) << name << ": " << entry.toStdString();
    }
}

// Under a file-size limit the process is not killed: the write fails and is reported.
TEST_F(GlyphtoolSaves, AFileSizeLimitFailsTheSaveInsteadOfKillingTheProgram) {
    const QString prlimit = test::FindTool("prlimit");
    if (prlimit.isEmpty()) GTEST_SKIP() << "prlimit (util-linux) is not installed";
    for (const Save& save : saves()) {
        const QString measured = m_dir.filePath("measured-" + save.out);
        ASSERT_EQ(run(save, measured).exitCode, 0) << save.name;
        const std::uint64_t size = test::ReadBytes(measured).size();
        QFile::remove(measured);
        for (std::uint64_t limit : {std::uint64_t(0), size / 2, size - 1}) {
            const std::string name = std::string(save.name) + ", limit " + std::to_string(limit);
            const QString out = m_dir.filePath(save.out);
            ASSERT_TRUE(test::WriteBytes(out, m_old));
            const auto r = run(save, out, {prlimit, QString("--fsize=%1").arg(limit)});
            expectFailure(r, out, name);
            EXPECT_EQ(test::ReadBytes(out), m_old) << name;
            EXPECT_EQ(test::DirEntries(m_dir.path()).filter("old."), QStringList{save.out}) << name;
            QFile::remove(out);
        }
    }
}

// A read-only folder or target: the save says it cannot create the file.
TEST_F(GlyphtoolSaves, AReadOnlyFolderOrTargetIsNotTouched) {
    QStringList prefix;
#ifndef _WIN32
    if (geteuid() == 0) {
        if (test::GlyphtoolIsForWindows())
            GTEST_SKIP() << "as root the tool runs as another user here, and Wine runs only as "
                            "the owner of its prefix";
        const QString setpriv = test::FindTool("setpriv");
        if (setpriv.isEmpty()) GTEST_SKIP() << "setpriv (util-linux) is needed to drop root";
        prefix = {setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"};
        QFile::setPermissions(
            m_dir.path(), QFile::permissions(m_dir.path()) | QFile::ExeOther | QFile::ReadOther);
    }
#endif
    for (const Save& save : saves()) {
        for (bool readOnlyFolder : {true, false}) {
            const std::string name =
                std::string(save.name) + (readOnlyFolder ? ", read-only folder" : ", read-only");
            QTemporaryDir dir;
            const QString out = dir.filePath(save.out);
            ASSERT_TRUE(test::WriteBytes(out, m_old));
            const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                             QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
            QFile::setPermissions(out, readOnlyFolder ? all : QFile::ReadOwner | QFile::ReadOther);
            QFile::setPermissions(
                dir.path(), readOnlyFolder ? all & ~(QFile::WriteOwner | QFile::WriteOther) : all);
            const auto r = run(save, out, prefix);
            QFile::setPermissions(dir.path(), all);
            EXPECT_EQ(r.exitCode, 1) << name;
            EXPECT_FALSE(r.out.contains("written")) << name;
            EXPECT_TRUE(r.err.contains("Unable to")) << name << ": " << r.err.toStdString();
            EXPECT_EQ(test::ReadBytes(out), m_old) << name;
            EXPECT_EQ(test::DirEntries(dir.path()), QStringList{save.out}) << name;
        }
    }
}

// A library whose last image is cut short by the end of the file: the listing says so on
// stderr and fails; cut only into the padding, the icon is listed and all is well.
TEST(GlyphtoolShortBlock, ACutImageIsReportedAndFails) {
    QTemporaryDir dir;
    test::RecordingMessages messages;
    IconVectorPane pane;
    test::FillPane(pane, {test::BuildDib(test::FilledDib(32, 32, 4, 1, 0x0F)),
                          test::BuildDib(test::FilledDib(32, 32, 4, 2, 0x0F))});
    const QString whole = dir.filePath("whole.icl");
    ASSERT_TRUE(WriteIconLibrary(messages, pane, whole.toStdString()));
    const ByteVector bytes = test::ReadBytes(whole);
    for (std::size_t cut : {8u, 9u}) {
        const QString path = dir.filePath(QString("cut%1.icl").arg(cut));
        ASSERT_TRUE(test::WriteBytes(path, ByteVector(bytes.begin(), bytes.end() - cut)));
        const auto r = test::RunTool(QString::fromStdString(test::GlyphtoolPath()), {"list", path});
        const int lines = static_cast<int>(r.out.count('\n'));
        if (cut == 8) {
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            EXPECT_EQ(lines, 2);
            EXPECT_TRUE(r.err.isEmpty());
        } else {
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_EQ(lines, 1);
            EXPECT_EQ(QString::fromLocal8Bit(r.err),
                      "glyphtool: File " + path +
                          " ends inside an icon image.  That icon was not read.\n");
        }
    }
}

}  // namespace
}  // namespace glyph
