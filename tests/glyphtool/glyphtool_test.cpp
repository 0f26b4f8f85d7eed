// glyphtool end to end: the real program, without a display, on files made here.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "core/duplicates.h"
#include "core/library_writer.h"
#include "core/loader.h"
#include "core/pe_library_writer.h"
#include "platform/icon_image.h"
#include "support/bmp_builder.h"
#include "support/crafted_files.h"
#include "support/decoded_image.h"
#include "support/glyphtool_under_test.h"
#include "support/ico_builder.h"
#include "support/ne_builder.h"
#include "support/recording_messages.h"
#include "support/test_files.h"
#include "support/writer_support.h"

namespace glyph {
namespace {

using test::ByteVector;
using test::ReadBytes;

// What one run of glyphtool left behind. An exitCode of -1 means the process did not start,
// crashed or ran out of time; out and err are then empty, so a test that checks the exit code
// first fails there and not on missing text.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// A 16-bit module whose one icon group holds a 16-colour and a 2-colour image, in that
// order: which one is read depends on the display depth.
ByteVector TwoImageModule(const ByteVector& image16, const ByteVector& image2) {
    return test::BuildNeModule(test::NeIconTypes({{{image16, 32, 32, 4}, {image2, 32, 32, 1}}}))
        .bytes;
}

// Gives each test its own folder of small input files and two ways to make a result: glyphtool()
// runs the real program as a child process, while expectedLibrary() calls the loader and writer
// inside the test. Build tests compare the two byte for byte, so the program may add nothing to
// what the library code does.
class Glyphtool : public ::testing::Test {
  protected:
    void SetUp() override {
        // m_a and m_c have the same size and depth and differ only in their fill values, so they
        // list alike but do not count as duplicates. m_b is the 1-bit image, whose size and depth
        // set it apart in listings.
        m_a = test::BuildDib(test::FilledDib(32, 32, 4, 0x12, 0x0F));
        m_b = test::BuildDib(test::FilledDib(32, 32, 1, 0x55, 0xF0));
        m_c = test::BuildDib(test::FilledDib(32, 32, 4, 0x34, 0x00));
        // Given out of order and in mixed case; the pending list's order is A, b, C.
        write("C.ico", test::IcoFile({{32, 32, 16, 4, m_c}}));
        write("b.ico", test::IcoFile({{32, 32, 2, 1, m_b}}));
        write("A.ico", test::IcoFile({{32, 32, 16, 4, m_a}}));
        // Holds the same image as A.ico under another name, which makes it the one duplicate that
        // the --dedupe case expects to lose.
        write("again.ico", test::IcoFile({{32, 32, 16, 4, m_a}}));
        write("picture.bmp", test::BmpFile(test::BitmapDib(32, 32, 4)));
        write("two.icl", TwoImageModule(m_a, m_b));
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    // A failed ASSERT leaves only this helper, not its caller. When SetUp calls it, GoogleTest
    // still sees the fatal failure and does not run the test body.
    void write(const QString& name, const ByteVector& bytes) {
        ASSERT_TRUE(test::WriteBytes(path(name), bytes));
    }

    // The program with no display at all.
    static ToolRun glyphtool(const QStringList& args) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes too, so that a platform chosen for the test run itself cannot reach
        // the child and hide a need for a display.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
        process.setProcessEnvironment(env);
        process.start(QString::fromStdString(test::GlyphtoolPath()), args);
        ToolRun run;
        // Waits up to 60 seconds. On a timeout, a failed start or a crash the default ToolRun is
        // returned; a child still running is killed when process goes out of scope.
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return run;
        run.exitCode = process.exitCode();
        run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        run.err = QString::fromLocal8Bit(process.readAllStandardError());
        return run;
    }

    // What the library writer makes of the files loaded in this order.
    ByteVector expectedLibrary(const QStringList& names, bool dedupe) {
        // Loads the files in exactly the order given and does not sort, so the caller has to pass
        // the names in the order it expects the program to use.
        IconVectorPane pane;
        // The last argument is true only for names containing ".bmp" in lower case, so picture.bmp
        // is loaded as a bitmap and the others as icon files or libraries.
        for (const QString& name : names)
            LoadIcons(m_messages, pane, path(name).toStdString(), name.contains(".bmp"));
        if (dedupe) {
            const auto duplicates = FindDuplicates(pane.Records());
            // Erases from the last index back, which relies on the indices being in ascending
            // order. With duplicates at 1 and 3, erasing 3 first leaves 1 valid; erasing 1 first
            // would move the record at 3 down to 2.
            for (auto it = duplicates.rbegin(); it != duplicates.rend(); ++it)
                pane.Records().erase(pane.Records().begin() + static_cast<std::ptrdiff_t>(*it));
        }
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. The file
        // expected.icl lies in the test's own folder and is overwritten by the next call.
        EXPECT_TRUE(WriteIconLibrary(m_messages, pane, path("expected.icl").toStdString()));
        return ReadBytes(path("expected.icl"));
    }

    // Removed with its contents when the fixture is destroyed. GoogleTest builds a new fixture for
    // each test, so files written by one test are not seen by another.
    QTemporaryDir m_dir;
    ByteVector m_a, m_b, m_c;
    // Takes the messages of the loader and writer calls made inside the test process. What
    // glyphtool itself reports is read from ToolRun::err.
    test::RecordingMessages m_messages;
};

TEST_F(Glyphtool, HelpVersionAndUsageErrors) {
    const ToolRun help = glyphtool({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: glyphtool")) << help.out.toStdString();
    const ToolRun version = glyphtool({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "glyphtool 2.0\n");

    // A command line that must be refused, and a part of the message that must say why.
    struct Case {
        QStringList args;
        const char* complaint;
    };
    // The complaint has to name the actual mistake: build with a bare -o reports the missing
    // value, not the missing files, and --json before build is tied to list although it stands
    // ahead of the command.
    const std::vector<Case> cases = {
        {{}, "no command given"},
        {{"frobnicate", "x"}, "unknown command \"frobnicate\""},
        {{"list"}, "list needs at least one file"},
        {{"build", "A.ico"}, "build needs -o OUT"},
        {{"build", "-o"}, "option -o needs a value"},
        {{"export", "A.ico", "1"}, "export needs FILE INDEX OUT"},
        {{"--depth", "deep", "list", "A.ico"}, "--depth needs a number"},
        {{"--json", "build", "-o", "x.icl", "A.ico"}, "--json is only for list"},
        {{"list", "--dedupe", "A.ico"}, "--dedupe is only for build"},
        {{"list", "--shiny", "A.ico"}, "unknown option --shiny"},
        {{"build", "--format", "png", "-o", "x.icl", "A.ico"}, "build --format needs ne or pe"},
        {{"export", "--all", "--format", "pe", "-o", ".", "A.ico"}, "--format needs ico, png"},
        {{"list", "--format", "ne", "A.ico"},
         "--format is only for build, export --all and extract"},
        {{"export", path("A.ico"), "0", path("x.ico")}, "INDEX must be a position from 1 on"},
    };
    for (const auto& c : cases) {
        const ToolRun run = glyphtool(c.args);
        // Exit code 2 is kept for wrong usage; a well-formed command that fails on its files gives
        // 1, as later tests check. Standard output must stay empty so that a script reading it
        // gets no stray text.
        EXPECT_EQ(run.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith("glyphtool: ")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.complaint)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    // filter() keeps names that contain "x.", which none of the SetUp files do. The INDEX case
    // points its output into this folder, so an x.ico made in spite of the refusal would show up
    // here.
    EXPECT_EQ(test::DirEntries(m_dir.path()).filter("x."), QStringList{});
}

TEST_F(Glyphtool, ListPrintsOneLinePerIconAndJson) {
    const ToolRun run = glyphtool({"list", path("b.ico"), path("two.icl"), path("picture.bmp")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    // The fields are file, position, size, bits per pixel and bytes. A 32x32 image of 1 bit takes
    // 40 header + 8 palette + 128 colour + 128 mask = 304 bytes; one of 4 bits takes 40 + 64 + 512
    // + 128 = 744. Inside the 16-bit library 744 is padded to a multiple of 16, giving 752.
    EXPECT_EQ(run.out, path("b.ico") + "\t1\t32x32\t1\t304\n" + path("two.icl") +
                           "\t1\t32x32\t4\t752\n" + path("picture.bmp") + "\t1\t32x32\t4\t744\n");

    const ToolRun json = glyphtool({"list", "--json", path("two.icl"), path("A.ico")});
    ASSERT_EQ(json.exitCode, 0);
    const QJsonArray array = QJsonDocument::fromJson(json.out.toUtf8()).array();
    // Stops here on a wrong count, since the lines below index into the array.
    ASSERT_EQ(array.size(), 2);
    const QJsonObject first = array[0].toObject();
    EXPECT_EQ(first["file"].toString(), path("two.icl"));
    EXPECT_EQ(first["position"].toInt(), 1);
    EXPECT_EQ(first["width"].toInt(), 32);
    EXPECT_EQ(first["height"].toInt(), 32);
    EXPECT_EQ(first["bitsPerPixel"].toInt(), 4);
    EXPECT_EQ(first["bytes"].toInt(), 752);
    EXPECT_EQ(array[1].toObject()["bytes"].toInt(), 744);
}

// An image stored top down (a negative header height) is as tall as one stored bottom up.
TEST_F(Glyphtool, ListGivesATopDownImageItsPositiveHeight) {
    test::Dib d = test::FilledDib(32, 32, 4);
    // An icon's header height counts the colour rows and the mask rows together, so 32 rows are
    // stored as 64, and as -64 when top down. The listing has to halve it and drop the sign: 32.
    d.storedHeight = -64;
    const ByteVector image = test::BuildDib(d);
    write("down.ico", test::IcoFile({{32, 32, 16, 4, image}}));
    const ToolRun run = glyphtool({"list", path("down.ico")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.toStdString(),
              (path("down.ico") + "\t1\t32x32\t4\t" + QString::number(image.size()) + "\n")
                  .toStdString());
    const ToolRun json = glyphtool({"list", "--json", path("down.ico")});
    const QJsonArray array = QJsonDocument::fromJson(json.out.toUtf8()).array();
    ASSERT_EQ(array.size(), 1);
    EXPECT_EQ(array[0].toObject()["height"].toInt(), 32);
}

TEST_F(Glyphtool, DepthChoosesImagesAsSuchADisplayWould) {
    // Without --depth the 4-bit image of the group is chosen (752 bytes); with depth 1 it is the
    // 2-colour one (304 bytes). The third run checks that the option may also come before the
    // command and be joined to its value by an equals sign.
    const ToolRun deep = glyphtool({"list", path("two.icl")});
    const ToolRun shallow = glyphtool({"list", "--depth", "1", path("two.icl")});
    const ToolRun viaEquals = glyphtool({"--depth=1", "list", path("two.icl")});
    EXPECT_EQ(deep.out.toStdString(), (path("two.icl") + "\t1\t32x32\t4\t752\n").toStdString());
    EXPECT_EQ(shallow.out.toStdString(), (path("two.icl") + "\t1\t32x32\t1\t304\n").toStdString())
        << shallow.err.toStdString();
    EXPECT_EQ(viaEquals.out, shallow.out);
}

TEST_F(Glyphtool, ListOfAMissingFileShowsTheMessageAndFails) {
    const QString missing = path("missing.exe");
    // The missing file comes first on purpose: A.ico must still be listed after the failure, while
    // the exit code reports that not all files could be read.
    const ToolRun run = glyphtool({"list", missing, path("A.ico")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("glyphtool: Unable to open file " + missing + ".\n"))
        << run.err.toStdString();
    EXPECT_EQ(run.out, path("A.ico") + "\t1\t32x32\t4\t744\n");
}

TEST_F(Glyphtool, BuildGivesTheLibraryWritersBytesInThePendingListOrder) {
    // given is the order on the command line and sorted the order the library must have;
    // expectedLibrary() is fed the latter. written and deleted are the counts the program has to
    // print, and name labels a failure.
    struct Case {
        const char* name;
        QStringList given;
        QStringList sorted;
        bool dedupe;
        int written, deleted;
    };
    // In the last case four records are loaded and one is deleted. A.ico and again.ico hold equal
    // bytes; two.icl shows the same picture, but its record has 752 bytes with the padding instead
    // of 744, so it stays and three are written.
    const std::vector<Case> cases = {
        {"sorted without regard to case",
         {"C.ico", "b.ico", "A.ico"},
         {"A.ico", "b.ico", "C.ico"},
         false,
         3,
         0},
        {"bitmaps, libraries and duplicates kept",
         {"two.icl", "again.ico", "picture.bmp", "A.ico"},
         {"A.ico", "again.ico", "picture.bmp", "two.icl"},
         false,
         4,
         0},
        {"duplicates dropped",
         {"two.icl", "again.ico", "C.ico", "A.ico"},
         {"A.ico", "again.ico", "C.ico", "two.icl"},
         true,
         3,
         1},
    };
    for (const auto& c : cases) {
        QStringList args = {"build", "-o", path("out.icl")};
        if (c.dedupe) args << "--dedupe";
        for (const QString& name : c.given) args << path(name);
        const ToolRun run = glyphtool(args);
        ASSERT_EQ(run.exitCode, 0) << c.name << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << c.name << run.err.toStdString();
        QString expectedOut;
        // The line about deleted icons comes before the one about written icons, and is printed
        // only when --dedupe was given.
        if (c.dedupe) expectedOut += QString("%1 duplicate icons deleted\n").arg(c.deleted);
        expectedOut += QString("%1 icons written to %2\n").arg(c.written).arg(path("out.icl"));
        EXPECT_EQ(run.out, expectedOut) << c.name;
        // All cases write to the same out.icl, so the comparison has to happen before the next
        // round. After the loop the file holds the library of the last case.
        EXPECT_EQ(ReadBytes(path("out.icl")), expectedLibrary(c.sorted, c.dedupe)) << c.name;
    }
    // The library's first image (after three group blocks at 0x140) is A's, though A was
    // given last.
    const ByteVector lib = ReadBytes(path("out.icl"));
    // The three group blocks take 0x20 bytes each, so the images start at 0x140 + 3 * 0x20 =
    // 0x1A0.
    EXPECT_TRUE(std::equal(m_a.begin(), m_a.end(), lib.begin() + 0x1A0));
}

TEST_F(Glyphtool, BuildWithAFailedFileWritesTheRestAndFails) {
    const QString missing = path("gone.dll");
    // One unreadable file does not stop the build: the library is written from b.ico alone, and
    // only the exit code and the message tell of the loss.
    const ToolRun run = glyphtool({"build", "-o", path("out.icl"), path("b.ico"), missing});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("glyphtool: Unable to open file " + missing + "."));
    EXPECT_EQ(run.out, "1 icons written to " + path("out.icl") + "\n");
    EXPECT_EQ(ReadBytes(path("out.icl")), expectedLibrary({"b.ico"}, false));

    // The parent folder does not exist and is not expected to be made, so the output cannot be
    // created. No count may be printed, as nothing was written.
    const ToolRun nowhere = glyphtool({"build", "-o", path("no/dir/out.icl"), path("b.ico")});
    EXPECT_EQ(nowhere.exitCode, 1);
    EXPECT_EQ(nowhere.err,
              "glyphtool: Unable to create output file.  Verify media not set to read-only.\n");
    EXPECT_TRUE(nowhere.out.isEmpty());
}

TEST_F(Glyphtool, ExportWritesIconBitmapOrPngByTheExtension) {
    ASSERT_EQ(glyphtool({"build", "-o", path("lib.icl"), path("A.ico"), path("b.ico")}).exitCode,
              0);
    // size and magic together tell the formats apart: the exact length shows that the right image
    // was taken, the first bytes that the right kind of file was written.
    struct Case {
        const char* out;
        int index;
        std::size_t size;
        QByteArray magic;
    };
    // The length is given because the icon signature begins with a zero byte; without it
    // QByteArray would stop there and be empty, and the later comparison would pass for any file.
    const QByteArray icon("\0\0\1\0", 4), bitmap("BM");
    // An icon file is 6 + 16 bytes of directory plus the image: 22 + 744 = 766 and 22 + 304 = 326.
    // A bitmap has a 14-byte file header and no mask: 14 + 40 + 64 + 512 = 630 and 14 + 40 + 8 +
    // 128 = 190. The extension is matched without regard to case, and an unknown one such as .txt
    // or .bmpx gives an icon.
    const Case cases[] = {
        {"one.ico", 1, 766, icon},   {"two.ico", 2, 326, icon}, {"one.bmp", 1, 630, bitmap},
        {"TWO.BMP", 2, 190, bitmap}, {"one.txt", 1, 766, icon}, {"one.bmpx", 1, 766, icon},
    };
    for (const auto& c : cases) {
        const ToolRun run =
            glyphtool({"export", path("lib.icl"), QString::number(c.index), path(c.out)});
        ASSERT_EQ(run.exitCode, 0) << c.out << run.err.toStdString();
        const ByteVector bytes = ReadBytes(path(c.out));
        EXPECT_EQ(bytes.size(), c.size) << c.out;
        EXPECT_TRUE(std::equal(c.magic.begin(), c.magic.end(), bytes.begin())) << c.out;
    }
    // The icon file holds the image proper, without the library's padding.
    const ByteVector ico = ReadBytes(path("one.ico"));
    // The image follows the 6-byte header and the single 16-byte entry, hence offset 22.
    EXPECT_TRUE(std::equal(m_a.begin(), m_a.end(), ico.begin() + 22));

    const ToolRun png = glyphtool({"export", path("lib.icl"), "1", path("one.png")});
    ASSERT_EQ(png.exitCode, 0) << png.err.toStdString();
    const QImage image(path("one.png"));
    // Both pictures are brought to the same pixel format first, so that only the pixels are
    // compared and not how each was stored in memory.
    EXPECT_EQ(image.convertToFormat(QImage::Format_ARGB32),
              DecodedImage(m_a).convertToFormat(QImage::Format_ARGB32));
}

TEST_F(Glyphtool, ExportFailuresFail) {
    // Positions count from 1 and A.ico has one icon, so 2 is the first one past the end. This is a
    // failure of the data, exit code 1, unlike the index 0 that is refused as wrong usage.
    const ToolRun beyond = glyphtool({"export", path("A.ico"), "2", path("x.ico")});
    EXPECT_EQ(beyond.exitCode, 1);
    EXPECT_EQ(beyond.err, "glyphtool: " + path("A.ico") + " has no icon 2\n");

    const QString nowhere = path("no/dir/x.ico");
    const ToolRun ico = glyphtool({"export", path("A.ico"), "1", nowhere});
    EXPECT_EQ(ico.exitCode, 1);
    EXPECT_EQ(ico.err, "glyphtool: Unable to open file " + nowhere + ".\n");
    // The bitmap export reports a path that cannot be written in other words than the icon export
    // just above, so the two texts are checked separately.
    const ToolRun bmp = glyphtool({"export", path("A.ico"), "1", path("no/dir/x.bmp")});
    EXPECT_EQ(bmp.exitCode, 1);
    EXPECT_EQ(bmp.err,
              "glyphtool: Unable to create output file.  Verify media not set to read-only.\n");
    EXPECT_EQ(test::DirEntries(m_dir.path()).filter("x."), QStringList{});
}

// Every icon of every file, named after its file and position, each the same bytes as the
// export of that one icon; the PE fixture's five groups included.
TEST_F(Glyphtool, ExportAllWritesEveryIconOfEveryFile) {
    ASSERT_EQ(glyphtool({"build", "-o", path("lib.icl"), path("A.ico"), path("b.ico")}).exitCode,
              0);
    const QString dll = QStringLiteral(GLYPH_FIXTURES "/pe/icons32.dll");
    ASSERT_TRUE(QDir().mkpath(path("out")));
    // The order matters: files of earlier rounds stay in the folder, and a name such as
    // A.ico-1.bmp also contains ".ico". With ico first, no such name exists yet when filter()
    // looks for ".ico".
    for (const char* format : {"ico", "bmp", "png"}) {
        SCOPED_TRACE(format);
        const QString f = QString::fromLatin1(format);
        const ToolRun all = glyphtool({"export", "--all", "--format", f, "-o", path("out"),
                                       path("lib.icl"), dll, path("A.ico")});
        ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
        EXPECT_TRUE(all.err.isEmpty()) << "no progress line when stderr is no terminal";
        const QStringList expected = {
            "A.ico-1." + f,       "icons32.dll-1." + f, "icons32.dll-2." + f, "icons32.dll-3." + f,
            "icons32.dll-4." + f, "icons32.dll-5." + f, "lib.icl-1." + f,     "lib.icl-2." + f};
        EXPECT_EQ(test::DirEntries(path("out")).filter("." + f), expected);
        // One icon from each file, not all of them, is exported singly for comparison. The index
        // counts within its own file, so "4" is the fourth icon of the DLL wherever that file
        // stood on the command line.
        const std::pair<QString, QString> samples[] = {
            {path("lib.icl"), "2"}, {dll, "4"}, {path("A.ico"), "1"}};
        for (const auto& [file, index] : samples) {
            const QString one = path("one." + f);
            ASSERT_EQ(glyphtool({"export", file, index, one}).exitCode, 0);
            EXPECT_EQ(ReadBytes(one),
                      ReadBytes(path("out/" + QFileInfo(file).fileName() + "-" + index + "." + f)))
                << file.toStdString() << " " << index.toStdString();
        }
    }

    // No --format is given here, and the missing file comes first. Exactly one message is
    // expected, so the readable file after it must not add another.
    const ToolRun missing =
        glyphtool({"export", "--all", "-o", path("out"), path("missing.ico"), path("A.ico")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "glyphtool: Unable to open file " + path("missing.ico") + ".\n");
    // The output folder has to exist beforehand; this one does not, and the command fails with 1.
    // Leaving out -o altogether is wrong usage and gives 2.
    const ToolRun noDir = glyphtool({"export", "--all", "-o", path("none"), path("A.ico")});
    EXPECT_EQ(noDir.exitCode, 1);
    const ToolRun usage = glyphtool({"export", "--all", path("A.ico")});
    EXPECT_EQ(usage.exitCode, 2);
    // For a single export the extension alone decides the format, so --format without --all is
    // refused even when it agrees with the name.
    EXPECT_EQ(glyphtool({"export", "--format", "png", path("A.ico"), "1", path("x.png")}).exitCode,
              2);
}

#ifndef _WIN32
// How a run of glyphtool ended and the most memory it held.
struct BoundedRun {
    // Stays -1 when the child was ended by a signal or could not be started or waited for.
    int exitCode = -1;
    int signal = 0;
    // The resident peak as wait4 reports it, which on Linux is in KiB.
    long maxRssKiB = 0;
};

// Runs glyphtool with its output thrown away, under a CPU-time limit, and measures its peak
// memory (an address-space limit does not mix with the sanitizers' reservations).
BoundedRun RunBounded(const QStringList& args, int cpuSeconds) {
    // held owns the bytes that argv points into, so it must live until execv. Everything is built
    // before the fork, leaving the child no memory to allocate between fork and exec.
    std::vector<QByteArray> held = {QByteArray::fromStdString(test::GlyphtoolPath())};
    for (const QString& a : args) held.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (auto& h : held) argv.push_back(h.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        // The limit counts CPU time and not elapsed time, so a busy machine does not use it up. A
        // run that exceeds it is ended by a signal, which the caller sees in BoundedRun::signal.
        rlimit cpu{static_cast<rlim_t>(cpuSeconds), static_cast<rlim_t>(cpuSeconds)};
        setrlimit(RLIMIT_CPU, &cpu);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], argv.data());
        // Reached only if execv failed. _exit leaves out the exit handlers and buffered output
        // inherited from the test process, and 127 is outside the 0 or 1 the caller accepts.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    BoundedRun run;
    // wait4 returns the usage of this one child, whereas a total over all children would carry the
    // peak of an earlier run into later ones. If the wait fails, exitCode is still -1 and the
    // caller's check fails.
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.maxRssKiB = usage.ru_maxrss;
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

// Files of at most 1 MB never cost more than seconds and a few hundred MB in any command:
// the crafted files that claim far more, and every file of the fuzz corpora.
TEST_F(Glyphtool, SmallFilesStayWithinTimeAndMemory) {
    QStringList files;
    // Writes a crafted file and queues it. The size check keeps the inputs within the 1 MiB
    // (1,048,576 bytes) that the limits below are meant for; a file that fails it is not queued.
    auto add = [&](const QString& name, const ByteVector& bytes) {
        ASSERT_LE(bytes.size(), 1u << 20) << name.toStdString();
        ASSERT_TRUE(test::WriteBytes(path(name), bytes));
        files << path(name);
    };
    add("huge-png.dll", test::PeGroupsNamingOneImage(3000, test::HugePng(), 0));
    add("tiny-image.dll",
        test::PeGroupsNamingOneImage(12000, test::BuildDib(test::SeededDib(1, 1, 32, 3)), 1));
    add("claiming.dll", test::PeGroupsNamingOneImage(20, test::ClaimingPng(), 1));
    add("overlap.icl", test::NeOverlappingGroups(2000));
    {
        // An icon file made by hand: a 6-byte header for one image, then the first 8 bytes of its
        // entry, for 1x1 at 32 bits. The two 32-bit values that follow, length and offset, bring
        // it to 22 bytes, which is why the offset is 22.
        ByteVector ico = {0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 1, 0, 32, 0};
        const ByteVector png = test::ClaimingPng();
        platform::PutU32(ico, static_cast<std::uint32_t>(png.size()));
        platform::PutU32(ico, 22);
        ico.insert(ico.end(), png.begin(), png.end());
        add("claiming.ico", ico);
    }
    // Taken before the corpus files are appended, so that an index below it means a crafted file.
    // Adding a crafted file after this line would leave it out of the export --all runs.
    const int crafted = static_cast<int>(files.size());
    const QDir corpus(QStringLiteral(GLYPH_FIXTURES "/../../fuzz/corpus"));
    for (const QString& sub : corpus.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QFileInfo& f : QDir(corpus.filePath(sub)).entryInfoList(QDir::Files))
            if (f.size() <= (1 << 20)) files << f.absoluteFilePath();

    // 600 * 1024 = 614,400 KiB, that is 600 MiB, in the unit of maxRssKiB.
    constexpr long kMaxRssKiB = 600 * 1024;
    for (int i = 0; i < files.size(); ++i) {
        const QString& file = files[i];
        SCOPED_TRACE(file.toStdString());
        QList<QStringList> commands = {
            {"list", file},
            {"build", "-o", path("out.icl"), file},
            {"export", file, "1", path("out.png")},
        };
        // Each file written is a safe save of its own: only where few are written.
        if (i < crafted && !file.endsWith("tiny-image.dll"))
            commands.push_back({"export", "--all", "--format", "bmp", "-o", path("all"), file});
        // Emptied for each input, so that one file's exported bitmaps do not pile up on those of
        // the file before.
        QDir(path("all")).removeRecursively();
        QDir().mkpath(path("all"));
        for (const QStringList& args : commands) {
            const BoundedRun run = RunBounded(args, 20);
            EXPECT_EQ(run.signal, 0) << args.join(' ').toStdString();
            // Refusing a damaged file with 1 is as good as reading it. A 2 would mean that the
            // test's own command line is wrong, and 127 that the program was not started.
            EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << args.join(' ').toStdString();
            EXPECT_LT(run.maxRssKiB, kMaxRssKiB) << args.join(' ').toStdString();
        }
    }
}

// A file that claims more than its size allows is read as far as allowed, and glyphtool
// says that it stopped.
TEST_F(Glyphtool, SaysWhenAFileWasReadOnlyInPart) {
    ASSERT_TRUE(test::WriteBytes(path("overlap.icl"), test::NeOverlappingGroups(2000)));
    const ToolRun run = glyphtool({"list", path("overlap.icl")});
    // A partial read counts as a failure even though the icons read so far are printed, so a
    // script cannot mistake the list for a complete one.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.out.isEmpty());
    EXPECT_EQ(run.err, "glyphtool: " + path("overlap.icl") +
                           ": reading stopped early; the file claims more icon data than its "
                           "size allows\n");
}
#endif

TEST_F(Glyphtool, ThumbnailWritesThePngOfTheAskedSizeOrFails) {
    const QString out = path("thumb.png");
    const QString dll = QStringLiteral(GLYPH_FIXTURES "/pe/icons64.dll");
    const ToolRun run = glyphtool({"thumbnail", "-s", "64", dll, out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Decoding the written file proves that it is a readable picture of the asked size, which the
    // exit code alone would not.
    const platform::PixelBuffer picture = platform::DecodeIconImage(ReadBytes(out));
    EXPECT_EQ(picture.width(), 64);
    EXPECT_EQ(picture.height(), 64);
    // A file:// URI as file managers give it, default size.
    QFile::remove(out);
    // The first picture is removed beforehand, so this run has to write its own. With no -s the
    // width is 128.
    ASSERT_EQ(glyphtool({"thumbnail", QUrl::fromLocalFile(dll).toString(), out}).exitCode, 0);
    EXPECT_EQ(platform::DecodeIconImage(ReadBytes(out)).width(), 128);

    struct Case {
        QStringList args;
        int exitCode;
        const char* complaint;
    };
    // The sizes 0 and 4096 lie on either side of the allowed 1 to 1024. Bad arguments give 2; a
    // file without icons, an address that is not local and an output that cannot be written give
    // 1.
    const std::vector<Case> cases = {
        {{"thumbnail", dll}, 2, "thumbnail needs FILE OUT"},
        {{"thumbnail", "-s", "0", dll, path("x.png")}, 2, "-s needs a size from 1 to 1024"},
        {{"thumbnail", "-s", "4096", dll, path("x.png")}, 2, "-s needs a size"},
        {{"thumbnail", "--shiny", dll, path("x.png")}, 2, "unknown option --shiny"},
        {{"thumbnail", QStringLiteral(GLYPH_FIXTURES "/pe/noicons.dll"), path("x.png")},
         1,
         "shows no icon"},
        {{"thumbnail", "sftp://host/a.dll", path("x.png")}, 1, "is not a local file"},
        {{"thumbnail", dll, path("no/such/dir/x.png")}, 1, "unable to write"},
    };
    for (const auto& c : cases) {
        const ToolRun bad = glyphtool(c.args);
        EXPECT_EQ(bad.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(bad.err.contains(c.complaint)) << bad.err.toStdString();
    }
    // Covers the failing cases whose output name lies directly in the test folder: none may leave
    // an x.png behind.
    EXPECT_EQ(test::DirEntries(m_dir.path()).filter("x."), QStringList{});
}

// build --format pe writes the 32-bit library of the same records; ne, the default, the
// 16-bit one.
TEST_F(Glyphtool, BuildWritesEitherForm) {
    const QStringList files = {path("C.ico"), path("two.icl"), path("A.ico")};
    // The option as it is typed, empty for the default, and the form the written file must then
    // have. Both ways of joining a value to its option are covered.
    const struct {
        QStringList format;
        LibraryForm form;
    } cases[] = {{{}, LibraryForm::Ne16},
                 {{"--format", "ne"}, LibraryForm::Ne16},
                 {{"--format=pe"}, LibraryForm::Pe32},
                 {{"--format", "pe"}, LibraryForm::Pe32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format.join(' ').toStdString());
        const QString out = path("form.icl");
        const ToolRun run = glyphtool(QStringList{"build", "-o", out} + c.format + files);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, "3 icons written to " + out + "\n");
        EXPECT_EQ(FormOfLibrary(out.toStdString()), c.form);
        IconVectorPane pane;
        // Reads the library back in the test process. The count is asserted because the records
        // are indexed next.
        ASSERT_EQ(LoadIcons(m_messages, pane, out.toStdString(), false), 3);
        // The files were given as C, two, A and are sorted, so record 0 is A's image and record 1
        // is C's. Only the length of the original image is compared, since a record from the
        // 16-bit form may carry padding after it.
        for (const auto& [k, image] : {std::pair{0, &m_a}, std::pair{1, &m_c}})
            EXPECT_TRUE(std::equal(image->begin(), image->end(), pane.Records()[k]->Bits().begin()))
                << k;
    }
}

// Files that hold no icon write no library: an empty one helps nobody.
TEST_F(Glyphtool, BuildFromFilesWithoutIconsWritesNothingAndFails) {
    write("notes.txt", ByteVector{'n', 'o', ' ', 'i', 'c', 'o', 'n'});
    ASSERT_TRUE(QDir().mkpath(path("empty")));
    const QString out = path("out.icl");
    // Three ways to have no icon: a valid DLL without any, a file that is no icon file at all, and
    // a folder with nothing in it.
    const std::vector<QStringList> inputs = {
        {QStringLiteral(GLYPH_FIXTURES "/pe/noicons.dll")},
        {path("notes.txt")},
        {path("empty")},
    };
    // Each input is tried twice, first with no output file and then with an old one in place. The
    // string only selects the round; the old file's content is always the bytes 1, 2, 3.
    for (const QString& before : {QString(), QString("old")}) {
        for (const QStringList& files : inputs) {
            SCOPED_TRACE(files.join(' ').toStdString());
            QFile::remove(out);
            if (!before.isEmpty()) write("out.icl", ByteVector{1, 2, 3});
            const ToolRun run = glyphtool(QStringList{"build", "-o", out} + files);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
            // Only the end is compared, so that messages about single files may come before this
            // one.
            EXPECT_TRUE(
                run.err.endsWith("glyphtool: the files hold no icon; nothing was written "
                                 "to " +
                                 out + "\n"))
                << run.err.toStdString();
            // The failed build must leave the output path as it was: still absent, or still
            // holding the old bytes.
            if (before.isEmpty())
                EXPECT_FALSE(QFile::exists(out));
            else
                EXPECT_EQ(ReadBytes(out), (ByteVector{1, 2, 3}));
        }
    }
}

// A folder stands for its files, in the order Glyphary's Open All reads them, for every
// command that takes files; its subfolders are passed over.
TEST_F(Glyphtool, AFolderStandsForItsFiles) {
    ASSERT_TRUE(QDir().mkpath(path("icons/sub")));
    for (const char* name : {"C.ico", "b.ico", "A.ico"})
        ASSERT_TRUE(QFile::copy(path(name), path(QString("icons/") + name)));
    // A library that would add a line to the listing and an icon to the library if subfolders were
    // searched.
    ASSERT_TRUE(QFile::copy(path("two.icl"), path("icons/sub/two.icl")));
    const QString folder = path("icons");

    // In its place among files named before and after it.
    const ToolRun list = glyphtool({"list", path("b.ico"), folder, path("C.ico")});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    QStringList listed;
    // Takes the first tab-separated field, the file name, and makes it relative to the test folder
    // so that the expected list stays short.
    for (const QString& line : list.out.split('\n', Qt::SkipEmptyParts))
        listed << QDir(m_dir.path()).relativeFilePath(line.section('\t', 0, 0));
    // list keeps the order of the command line and sorts only within the folder, so b.ico and
    // C.ico appear both as themselves and as the copies inside icons.
    EXPECT_EQ(listed, QStringList({"b.ico", "icons/A.ico", "icons/b.ico", "icons/C.ico", "C.ico"}));

    // With a trailing separator, and mixed with a file outside it.
    const ToolRun build =
        glyphtool({"build", "-o", path("out.icl"), folder + "/", path("two.icl")});
    ASSERT_EQ(build.exitCode, 0) << build.err.toStdString();
    EXPECT_EQ(ReadBytes(path("out.icl")),
              expectedLibrary({"icons/A.ico", "icons/b.ico", "icons/C.ico", "two.icl"}, false));

    ASSERT_TRUE(QDir().mkpath(path("all")));
    const ToolRun all = glyphtool({"export", "--all", "-o", path("all"), folder, path("two.icl")});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    // This is the order of DirEntries, with capitals before small letters, and not the order in
    // which the files were read or written.
    EXPECT_EQ(test::DirEntries(path("all")),
              QStringList({"A.ico-1.ico", "C.ico-1.ico", "b.ico-1.ico", "two.icl-1.ico"}));

    ASSERT_TRUE(QDir().mkpath(path("groups")));
    // extract takes folders as well. With one single-image group in each file, its output has the
    // same names as export --all gives.
    const ToolRun extract = glyphtool({"extract", "-o", path("groups"), folder});
    ASSERT_EQ(extract.exitCode, 0) << extract.err.toStdString();
    EXPECT_EQ(test::DirEntries(path("groups")),
              QStringList({"A.ico-1.ico", "C.ico-1.ico", "b.ico-1.ico"}));
}

#ifndef _WIN32
// A file whose pictures would take more memory than its size allows is exported only as far
// as allowed, and the message names that limit.
TEST_F(Glyphtool, SaysWhenAnExportStoppedAtThePictureLimit) {
    write("huge-png.dll", test::PeGroupsNamingOneImage(3000, test::HugePng(), 0));
    ASSERT_TRUE(QDir().mkpath(path("all")));
    const ToolRun run =
        glyphtool({"export", "--all", "--format", "png", "-o", path("all"), path("huge-png.dll")});
    // Reaching the limit is reported as a failure although files were written, and the message is
    // the only one expected.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "glyphtool: " + path("huge-png.dll") +
                           ": stopped early; its pictures would take more memory to decode than "
                           "a file of its size may\n");
    const int written = static_cast<int>(test::DirEntries(path("all")).size());
    // Neither none nor all of the 3000 groups: the icons exported before the limit was reached are
    // kept. The exact number is left open, as it depends on the size of the crafted file.
    EXPECT_GT(written, 0);
    EXPECT_LT(written, 3000);
}
#endif

}  // namespace
}  // namespace glyph
