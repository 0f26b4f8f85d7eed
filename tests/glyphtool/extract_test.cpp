// glyphtool extract and list --images end to end: every image of a group, groups whole as
// icon files, a group's best image as a PNG picture; checked against the peers where they
// are installed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <map>

#ifdef __linux__
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "platform/byte_reader.h"
#include "support/crafted_files.h"
#include "support/ico_builder.h"
#include "support/ne_builder.h"
#include "support/pe_builder.h"
#include "support/test_files.h"
#include "support/tools.h"
#include "support/writer_support.h"

namespace glyph {
namespace {

using platform::Bytes;
using test::IcoEntry;

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun Glyphtool(const QStringList& args) {
    const test::ToolResult r = test::RunTool(QStringLiteral(GLYPHTOOL_EXE), args);
    return {r.exitCode, QString::fromUtf8(r.out), QString::fromUtf8(r.err)};
}

std::string Joined(const QStringList& names) { return names.join(' ').toStdString(); }

// What other extractors write for a group beyond our file: their buffer holds as many
// bytes more as the group resource has (6 + 14 per entry; a 16-bit module's in whole
// blocks of unit bytes) and as each image's block has padding, of whatever memory they
// had; every byte before is equal.
::testing::AssertionResult EqualsPeerFile(const Bytes& ours, const Bytes& theirs,
                                          std::size_t unit = 1) {
    if (ours.size() < 6) return ::testing::AssertionFailure() << "ours is no icon file";
    const std::size_t entries = platform::ByteReader(ours).u16(4).value_or(0);
    const std::size_t groupBytes = (6 + 14 * entries + unit - 1) / unit * unit;
    const std::size_t extra = theirs.size() - std::min(theirs.size(), ours.size());
    if (extra < groupBytes || extra > groupBytes + entries * (unit - 1))
        return ::testing::AssertionFailure()
               << "sizes " << ours.size() << " and " << theirs.size() << ", group " << groupBytes;
    if (!std::equal(ours.begin(), ours.end(), theirs.begin()))
        return ::testing::AssertionFailure() << "the bytes differ";
    return ::testing::AssertionSuccess();
}

// Ours with the width and height bytes of its entries taken from theirs.
Bytes WithSidesOf(Bytes ours, const Bytes& theirs) {
    const std::size_t entries = platform::ByteReader(ours).u16(4).value_or(0);
    for (std::size_t k = 0; k < entries; ++k)
        for (std::size_t at : {6 + 16 * k, 7 + 16 * k})
            if (at < ours.size() && at < theirs.size()) ours[at] = theirs[at];
    return ours;
}

class Extract : public ::testing::Test {
  protected:
    void SetUp() override {
        m_small = IcoEntry(test::SeededDib(16, 16, 4, 1));
        m_middle = IcoEntry(test::SeededDib(32, 32, 8, 2));
        m_deep = IcoEntry(test::SeededDib(32, 32, 32, 3));
        m_png48 = IcoEntry(test::MakePngImage(48, 48), 48, 48, 32);
        m_groups = {{m_small, m_middle, m_png48}, {m_deep}};
        // Group 1 by a name no file name can hold as it is, group 2 by identifier.
        auto types = test::PeIconTypes(m_groups);
        types[0].resources[0].name = test::PeName(u"Main/Icon");
        m_pe = write("module.dll", test::BuildPeImage(test::PeResourceSection(types)));
        m_ne = write("library.icl", test::BuildNeModule(test::NeIconTypes(m_groups)).bytes);
        m_ico = write("picture.ico", test::IcoFile(m_groups[0]));
        ASSERT_TRUE(QDir().mkpath(out()));
    }

    QString write(const QString& name, const Bytes& bytes) {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(test::WriteBytes(path, bytes));
        return path;
    }
    QString out(const QString& name = {}) const {
        return m_dir.filePath(name.isEmpty() ? "out" : "out/" + name);
    }
    QStringList written() const { return QDir(out()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir m_dir;
    IcoEntry m_small{Bytes{}, 0, 0, 0}, m_middle = m_small, m_deep = m_small, m_png48 = m_small;
    std::vector<std::vector<IcoEntry>> m_groups;
    QString m_pe, m_ne, m_ico;
};

TEST_F(Extract, WritesEachGroupWholeInItsOwnOrder) {
    struct Case {
        QString file;
        std::map<QString, Bytes> expected;
    };
    const std::vector<Case> cases = {
        {m_pe,
         {{"module.dll-2.ico", test::IcoFile(m_groups[1])},
          {"module.dll-Main_Icon.ico", test::IcoFile(m_groups[0])}}},
        // A 16-bit module's blocks are padded: the image is as long as its entry says.
        {m_ne,
         {{"library.icl-1.ico", test::IcoFile(m_groups[0])},
          {"library.icl-2.ico", test::IcoFile(m_groups[1])}}},
        {m_ico, {{"picture.ico-1.ico", test::IcoFile(m_groups[0])}}},
    };
    for (const Case& c : cases) {
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        const ToolRun run = Glyphtool({"extract", "-o", out(), c.file});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.err, "");
        QStringList names;
        for (const auto& [name, bytes] : c.expected) {
            names << name;
            EXPECT_EQ(test::ReadBytes(out(name)), bytes) << name.toStdString();
        }
        EXPECT_EQ(Joined(written()), Joined(names));
    }
}

// A name is the file's only where it can be one and no other group's took it already.
TEST_F(Extract, NamesThatCannotServeAsFileNames) {
    std::vector<std::vector<IcoEntry>> groups(5, {m_small});
    auto types = test::PeIconTypes(groups);
    const std::u16string names[] = {u"a/b", u"a_b", u"..", std::u16string(200, u'x'),
                                    u"caf\u00e9\U0001F600"};
    for (std::size_t i = 0; i < 5; ++i) types[0].resources[i].name = test::PeName(names[i]);
    const QString file = write("m.dll", test::BuildPeImage(test::PeResourceSection(types)));
    const ToolRun run = Glyphtool({"extract", "-o", out(), file});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Joined(written()),
              Joined({"m.dll-3.ico", "m.dll-4.ico", "m.dll-a_b.ico", "m.dll-a_b~2.ico",
                      QString::fromUtf8("m.dll-caf\u00e9\U0001F600.ico")}));
}

// A 16-bit module's group named by a string of the resource table.
TEST_F(Extract, SixteenBitGroupsByName) {
    auto types = test::NeIconTypes(m_groups);
    test::NeOptions options;
    const Bytes name = {5, 'H', 'e', 'l', 'l', 'o'};
    options.tableTail = name;
    // The names follow the table: the shift word, the types with their entries, the 0.
    std::uint16_t at = 2 + 2;
    for (const auto& t : types) at += static_cast<std::uint16_t>(8 + 12 * t.resources.size());
    types[0].resources[1].id = at;
    const QString file = write("named.icl", test::BuildNeModule(types, options).bytes);
    const ToolRun run = Glyphtool({"extract", "--group", "HELLO", "-o", out(), file});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Joined(written()), "named.icl-Hello.ico");
    EXPECT_EQ(test::ReadBytes(out("named.icl-Hello.ico")), test::IcoFile(m_groups[1]));
    const ToolRun list = Glyphtool({"list", "--images", file});
    EXPECT_TRUE(list.out.contains("\tgroup Hello\n")) << list.out.toStdString();
}

TEST_F(Extract, EqualsThePeerExtractorsFiles) {
    if (!test::HaveTool("wrestool")) GTEST_SKIP() << "wrestool (icoutils) is not installed";
    for (const QString& file : {m_pe, m_ne}) {
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        const QString peer = m_dir.filePath("peer");
        QDir(peer).removeRecursively();
        QDir().mkpath(peer);
        ASSERT_EQ(Glyphtool({"extract", "-o", out(), file}).exitCode, 0);
        ASSERT_EQ(test::RunTool(test::FindTool("wrestool"), {"-x", "--type=14", "-o", peer, file})
                      .exitCode,
                  0);
        // It cannot write the group named "Main/Icon" (it takes the name for a folder).
        const QStringList theirs = QDir(peer).entryList(QDir::Files, QDir::Name);
        EXPECT_EQ(theirs.size(), written().size() - (file == m_pe ? 1 : 0)) << file.toStdString();
        // NAME_14_GROUP.ico, or with the language NAME_14_GROUP_LANGUAGE.ico.
        const QString base = QFileInfo(file).fileName();
        for (const QString& ours : written()) {
            const QString group = ours.mid(base.size() + 1).chopped(4);
            const QStringList match = theirs.filter(
                QRegularExpression("^" + QRegularExpression::escape(base) + "_14_" +
                                   QRegularExpression::escape(group) + "(_[0-9]+)?\\.ico$"));
            if (group == "Main_Icon") continue;
            ASSERT_EQ(match.size(), 1) << ours.toStdString();
            EXPECT_TRUE(EqualsPeerFile(test::ReadBytes(out(ours)),
                                       test::ReadBytes(peer + "/" + match[0]),
                                       file == m_ne ? 16 : 1))
                << ours.toStdString();
        }
    }
}

TEST_F(Extract, PicksGroupsByPositionIdentifierOrName) {
    struct Case {
        QString group;
        QString expected;  // empty: no such group
    };
    const std::vector<Case> cases = {
        {"1", "module.dll-Main_Icon.ico"},
        {"2", "module.dll-2.ico"},
        {"#2", "module.dll-2.ico"},
        {"main/icon", "module.dll-Main_Icon.ico"},
        {"MAIN/ICON", "module.dll-Main_Icon.ico"},
        {"3", ""},
        {"#1", ""},
        {"Main", ""},
    };
    for (const Case& c : cases) {
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        const ToolRun run = Glyphtool({"extract", "--group", c.group, "-o", out(), m_pe});
        EXPECT_EQ(run.exitCode, c.expected.isEmpty() ? 1 : 0) << c.group.toStdString();
        EXPECT_EQ(Joined(written()), c.expected.toStdString()) << c.group.toStdString();
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(run.err.contains("has no icon group " + c.group)) << run.err.toStdString();
        }
    }
    // A file without the group fails alone: the next file is still done.
    QDir(out()).removeRecursively();
    QDir().mkpath(out());
    const ToolRun run = Glyphtool({"extract", "--group", "2", "-o", out(), m_ico, m_pe});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(m_ico + " has no icon group 2")) << run.err.toStdString();
    EXPECT_EQ(Joined(written()), "module.dll-2.ico");
}

TEST_F(Extract, BadInputIsNamedAndTheOtherFilesAreStillDone) {
    const Bytes module = test::ReadBytes(m_pe);
    Bytes noImages = test::BuildPeImage(
        test::PeResourceSection({{14,
                                  {{platform::ResourceName::fromId(7),
                                    test::IconGroupBytes({{32, 32, 0, 1, 4, 744, 99}})}}}}));
    struct Case {
        QString name;
        Bytes bytes;
        const char* complaint;
    };
    const std::vector<Case> cases = {
        {"missing.dll", {}, "unable to open"},
        {"cut.dll", Bytes(module.begin(), module.begin() + 0x300), "cannot be read"},
        {"text.dll", Bytes(300, 'x'), "holds no icon group"},
        {"empty.ico", test::IcoFile({}), "holds no icon group"},
        {"dangling.dll", noImages, "group #7 holds no image"},
    };
    for (const Case& c : cases) {
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        const QString path = m_dir.filePath(c.name);
        if (!c.bytes.empty()) write(c.name, c.bytes);
        const ToolRun run = Glyphtool({"extract", "-o", out(), path, m_ico});
        EXPECT_EQ(run.exitCode, 1) << c.name.toStdString();
        EXPECT_TRUE(run.err.contains(c.complaint)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.name)) << run.err.toStdString();
        EXPECT_EQ(Joined(written()), "picture.ico-1.ico") << c.name.toStdString();
    }
    // Not a folder to write into.
    const ToolRun run = Glyphtool({"extract", "-o", m_ico, m_pe});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("is not a folder")) << run.err.toStdString();
}

// Many groups naming one large image: the extract stops once it has cost what a file of
// its size may, and says so.
TEST_F(Extract, ManyGroupsNamingOneImageStopAtTheBudget) {
    const Bytes image = test::BuildDib(test::SeededDib(256, 256, 32, 7));  // 256 KiB
    const QString file = write("many.dll", test::PeGroupsNamingOneImage(2000, image, 0));
    const ToolRun run = Glyphtool({"extract", "-o", out(), file});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("reading stopped early")) << run.err.toStdString();
    const qsizetype made = written().size();
    EXPECT_GT(made, 0);
    EXPECT_LT(made, 400);
}

// Directories that lie about their images: the file written says what each image is, so
// that readers take it as it is; the group's other fields stay.
TEST_F(Extract, ADirectoryThatLiesIsWrittenAsTheImagesAre) {
    const Bytes png48 = test::MakePngImage(48, 48);
    const Bytes png64 = test::MakePngImage(64, 64);
    const Bytes png256 = test::MakePngImage(256, 256);
    const Bytes png512 = test::MakePngImage(512, 200);
    const Bytes dib = test::BuildDib(test::SeededDib(32, 32, 8, 5));
    const std::vector<IcoEntry> lying = {
        {0, 0, 0, 32, png48},    // a PNG whose entry says 0x0 (256)
        {32, 32, 0, 32, png64},  // one whose entry says 32x32
        {0, 0, 0, 32, png256},   // 256 is written 0: the truth
        {16, 16, 0, 4, dib},     // a bitmap whose entry says 16x16 and 4 bits
    };
    const std::vector<IcoEntry> truthful = {
        {48, 48, 0, 32, png48}, {64, 64, 0, 32, png64}, {0, 0, 0, 32, png256}, {32, 32, 0, 8, dib}};
    const QString file =
        write("lying.dll", test::BuildPeImage(test::PeResourceSection(test::PeIconTypes({lying}))));
    const ToolRun run = Glyphtool({"extract", "-o", out(), file});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Each correction is said, and only those.
    EXPECT_EQ(run.err.count("written as the image says"), 4) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("image 1: the directory says 256x256, the image is 48x48"));
    EXPECT_EQ(test::ReadBytes(out("lying.dll-1.ico")), test::IcoFile(truthful));
    // An image larger than 256 has 0 for such a side.
    const QString large =
        write("large.dll", test::BuildPeImage(test::PeResourceSection(
                               test::PeIconTypes({{IcoEntry(32, 32, 0, 32, png512)}}))));
    EXPECT_EQ(Glyphtool({"extract", "-o", out(), large}).exitCode, 0);
    EXPECT_EQ(test::ReadBytes(out("large.dll-1.ico")),
              test::IcoFile({IcoEntry(0, 200, 0, 32, png512)}));

    if (test::HaveTool("icotool")) {
        const test::ToolResult listed =
            test::RunTool(test::FindTool("icotool"), {"-l", out("lying.dll-1.ico")});
        EXPECT_EQ(listed.exitCode, 0);
        EXPECT_EQ(listed.err, "");
        EXPECT_TRUE(listed.out.contains("--index=2 --width=64 --height=64")) << listed.out.data();
    }
    const QString python = test::PythonWithPil();
    if (python.isEmpty()) return;
    const test::ToolResult pil = test::RunTool(python, {"-W", "error", "-c",
                                                        "import sys\nfrom PIL import Image\n"
                                                        "with Image.open(sys.argv[1]) as first:\n"
                                                        "    sizes = sorted(first.info['sizes'])\n"
                                                        "for s in sizes:\n"
                                                        "    with Image.open(sys.argv[1]) as im:\n"
                                                        "        im.size = s\n"
                                                        "        im.load()\n"
                                                        "print(sizes)",
                                                        out("lying.dll-1.ico")});
    EXPECT_EQ(pil.exitCode, 0) << pil.err.data();
    EXPECT_EQ(pil.out.trimmed(), "[(32, 32), (48, 48), (64, 64), (256, 256)]");
}

TEST_F(Extract, PngIsTheThumbnailsPictureOfTheGroup) {
    struct Case {
        QStringList size;       // extract's --size, thumbnail's -s
        QString thumbnailSize;  // the thumbnail that gives the same picture
    };
    // No size: the largest image at its own size, as a thumbnail of that size shows it.
    const std::vector<Case> cases = {
        {{"--size", "256"}, "256"}, {{"--size", "20"}, "20"}, {{"--size", "32"}, "32"}, {{}, "48"}};
    for (const QString& file : {m_pe, m_ne, m_ico}) {
        for (const Case& c : cases) {
            QDir(out()).removeRecursively();
            QDir().mkpath(out());
            const ToolRun run =
                Glyphtool(QStringList{"extract", "--format", "png", "--group", "1"} + c.size +
                          QStringList{"-o", out(), file});
            ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
            const QString thumbnail = m_dir.filePath("thumbnail.png");
            ASSERT_EQ(Glyphtool({"thumbnail", "-s", c.thumbnailSize, file, thumbnail}).exitCode, 0);
            ASSERT_EQ(written().size(), 1);
            EXPECT_EQ(test::ReadBytes(out(written()[0])), test::ReadBytes(thumbnail))
                << file.toStdString() << " " << c.thumbnailSize.toStdString();
        }
    }
}

TEST_F(Extract, ReplacesAnEarlierFile) {
    write("out/module.dll-2.ico", Bytes(5000, 0xAB));
    const ToolRun run = Glyphtool({"extract", "-o", out(), "--group", "#2", m_pe});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(test::ReadBytes(out("module.dll-2.ico")), test::IcoFile(m_groups[1]));
    EXPECT_EQ(Joined(written()), "module.dll-2.ico");
}

TEST_F(Extract, ListShowsEveryImageOfEachGroup) {
    const Bytes png = test::MakePngImage(48, 48);
    const ToolRun run = Glyphtool({"list", "--images", m_pe, m_ico});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Each icon's line as plain list gives it, then its group's name and language (a
    // module's), then one line per image, a PNG sized by its own header.
    const auto n = [](const Bytes& b) { return QString::number(b.size()); };
    const QStringList expected = {
        m_pe + "\t1\t32x32\t8\t" + n(m_middle.image) + "\tgroup Main/Icon\tlanguage 1033",
        "\t1\t16x16\t4\tbitmap\t" + n(m_small.image),
        "\t2\t32x32\t8\tbitmap\t" + n(m_middle.image),
        "\t3\t48x48\t32\tPNG\t" + n(png),
        m_pe + "\t2\t32x32\t32\t" + n(m_deep.image) + "\tgroup #2\tlanguage 1033",
        "\t1\t32x32\t32\tbitmap\t" + n(m_deep.image),
        m_ico + "\t1\t16x16\t4\t" + n(m_small.image),
        "\t1\t16x16\t4\tbitmap\t" + n(m_small.image),
        "\t2\t32x32\t8\tbitmap\t" + n(m_middle.image),
        "\t3\t48x48\t32\tPNG\t" + n(png),
    };
    EXPECT_EQ(Joined(run.out.split('\n', Qt::SkipEmptyParts)), Joined(expected));

    const ToolRun json = Glyphtool({"list", "--images", "--json", m_pe, m_ne});
    EXPECT_EQ(json.exitCode, 0);
    const QJsonArray icons = QJsonDocument::fromJson(json.out.toUtf8()).array();
    ASSERT_EQ(icons.size(), 4);
    const QJsonObject first = icons[0].toObject();
    EXPECT_EQ(first["group"].toString(), "Main/Icon");
    EXPECT_EQ(first["language"].toInt(), 1033);
    const QJsonArray images = first["images"].toArray();
    ASSERT_EQ(images.size(), 3);
    const QJsonObject third = images[2].toObject();
    EXPECT_EQ(third["format"].toString(), "png");
    EXPECT_EQ(third["width"].toInt(), 48);
    EXPECT_EQ(third["bitsPerPixel"].toInt(), 32);
    EXPECT_EQ(third["bytes"].toInt(), static_cast<int>(png.size()));
    EXPECT_EQ(icons[1].toObject()["group"].toString(), "#2");
    // A 16-bit group: its identifier, no language; a block's length counts its padding.
    const QJsonObject ne = icons[2].toObject();
    EXPECT_EQ(ne["group"].toString(), "#1");
    EXPECT_TRUE(ne["language"].isNull());
    EXPECT_EQ(ne["images"].toArray()[0].toObject()["bytes"].toInt(),
              static_cast<int>((m_small.image.size() + 15) / 16 * 16));
}

TEST_F(Extract, UsageErrors) {
    struct Case {
        QStringList args;
        const char* complaint;
    };
    const std::vector<Case> cases = {
        {{"extract", m_pe}, "extract needs -o DIR"},
        {{"extract", "-o", out()}, "extract needs at least one file"},
        {{"extract", "--format", "bmp", "-o", out(), m_pe}, "extract --format needs ico or png"},
        {{"extract", "--format", "png", "--size", "0", "-o", out(), m_pe}, "--size needs a size"},
        {{"extract", "--format", "png", "--size", "1025", "-o", out(), m_pe},
         "--size needs a size"},
        {{"extract", "--size", "32", "-o", out(), m_pe}, "--size is only for extract --format png"},
        {{"list", "--group", "1", m_pe}, "--group is only for extract"},
        {{"extract", "--images", "-o", out(), m_pe}, "--images is only for list"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Glyphtool(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.complaint)) << run.err.toStdString();
    }
    EXPECT_EQ(Joined(written()), std::string());
}

#ifdef __linux__
// The peak memory of one run of the program, in KiB; -1 when it did not run to its end.
long PeakKiB(const QStringList& args, int* exitCode) {
    std::vector<std::string> words = {GLYPHTOOL_EXE};
    for (const QString& a : args) words.push_back(a.toStdString());
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        const int devNull = ::open("/dev/null", O_WRONLY);
        dup2(devNull, 1);
        dup2(devNull, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return -1;
    *exitCode = WEXITSTATUS(status);
    return usage.ru_maxrss;
}

// A module of 1.5 GB, nearly all of it one section of zeros before its resources, costs
// what a small one costs: only its tables and the images asked for are read.
TEST_F(Extract, AHugeModuleCostsNoMoreMemoryThanASmallOne) {
    constexpr std::uint32_t kZeros = 1536u << 20;
    std::vector<test::PeSectionDef> sections = {{".zeros", 0x1000, {}}, {".rsrc", 0x1000, {}}};
    const std::uint32_t rsrcAt = 0x400 + kZeros;
    sections[0].rawPointer = 0x400;
    sections[0].rawSize = kZeros;
    sections[1].rva = 0x1000 + kZeros;
    sections[1].rawPointer = rsrcAt;
    // The resource section's own addresses, for the data entries inside it.
    const Bytes relocated = test::PeResourceSection(test::PeIconTypes(m_groups), sections[1].rva);
    sections[1].bytes = relocated;
    const Bytes head = test::BuildPeImageSections(sections, 1);
    const QString big = m_dir.filePath("big.dll");
    {
        // The zeros are a hole in the file: nothing of it is on disk.
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(reinterpret_cast<const char*>(head.data()), head.size()),
                  static_cast<qint64>(head.size()));
        ASSERT_TRUE(f.seek(rsrcAt));
        ASSERT_EQ(f.write(reinterpret_cast<const char*>(relocated.data()), relocated.size()),
                  static_cast<qint64>(relocated.size()));
    }
    ASSERT_GT(QFileInfo(big).size(), qint64{kZeros});

    const std::vector<QStringList> commands = {
        {"list", "--images"},
        {"extract", "-o", out()},
        {"extract", "--format", "png", "--size", "256", "-o", out()},
    };
    for (const QStringList& command : commands) {
        int smallExit = -1, bigExit = -1;
        const long small = PeakKiB(command + QStringList{m_pe}, &smallExit);
        const long large = PeakKiB(command + QStringList{big}, &bigExit);
        EXPECT_EQ(smallExit, 0) << command.join(' ').toStdString();
        EXPECT_EQ(bigExit, 0) << command.join(' ').toStdString();
        ASSERT_GT(small, 0);
        // 16 MiB of slack for the allocator; the file is a hundred times that.
        EXPECT_LT(large - small, 16 * 1024) << command.join(' ').toStdString();
    }
    // Its groups came out as the small module's did.
    EXPECT_EQ(test::ReadBytes(out("big.dll-1.ico")),
              test::ReadBytes(out("module.dll-Main_Icon.ico")));
    int exitCode = -1;
    const QString thumbnail = m_dir.filePath("big.png");
    const long small = PeakKiB({"thumbnail", "-s", "256", m_pe, thumbnail}, &exitCode);
    const long large = PeakKiB({"thumbnail", "-s", "256", big, thumbnail}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_LT(large - small, 16 * 1024);
    QFile::remove(big);
}
#endif

// Every group of every Wine module with icons (both architectures) comes out as the peer
// extractor writes it, and icotool and PIL read each file.
TEST(ExtractWine, EqualsThePeerOnWinesModules) {
    QStringList modules;
    for (const char* dir : {"/usr/lib/x86_64-linux-gnu/wine/x86_64-windows",
                            "/usr/lib/i386-linux-gnu/wine/i386-windows"})
        for (const QFileInfo& info : QDir(dir).entryInfoList({"*.dll", "*.exe"}, QDir::Files))
            modules << info.filePath();
    if (modules.isEmpty()) GTEST_SKIP() << "Wine's modules are not installed (scripts/deps.sh)";
    if (!test::HaveTool("wrestool")) GTEST_SKIP() << "wrestool (icoutils) is not installed";
    QTemporaryDir dir;
    int groups = 0;
    int corrected = 0;
    QStringList ours;
    for (const QString arch : {"x86_64-windows", "i386-windows"}) {
        QStringList files = modules.filter("/" + arch + "/");
        const QString oursDir = dir.filePath("ours-" + arch);
        const QString peerDir = dir.filePath("peer-" + arch);
        QDir().mkpath(oursDir);
        QDir().mkpath(peerDir);
        // Most modules hold no icon group; those fail alone.
        const ToolRun run = Glyphtool(QStringList{"extract", "-o", oursDir} + files);
        test::RunTool(test::FindTool("wrestool"),
                      QStringList{"-x", "--type=14", "-o", peerDir} + files, 600000);
        const QStringList theirs = QDir(peerDir).entryList(QDir::Files, QDir::Name);
        EXPECT_EQ(theirs.size(), QDir(oursDir).entryList(QDir::Files).size()) << arch.toStdString();
        for (const QString& name : theirs) {
            // MODULE_14_GROUP_LANGUAGE.ico; the module's name has no "_14_" in it.
            const qsizetype at = name.indexOf("_14_");
            const QString group = name.mid(at + 4).chopped(4).section('_', 0, -2);
            const QString mine = oursDir + "/" + name.left(at) + "-" + group + ".ico";
            const Bytes ourBytes = test::ReadBytes(mine);
            const Bytes peerBytes = test::ReadBytes(peerDir + "/" + name);
            if (!EqualsPeerFile(ourBytes, peerBytes)) {
                // Only where the group's directory gives an image sides it has not, and
                // the note says so.
                bool numeric = false;
                group.toInt(&numeric);
                const QString noted =
                    "/" + name.left(at) + ": group " + (numeric ? "#" + group : group) + ": image ";
                EXPECT_TRUE(run.err.contains(noted)) << name.toStdString();
                EXPECT_TRUE(EqualsPeerFile(WithSidesOf(ourBytes, peerBytes), peerBytes))
                    << name.toStdString();
                ++corrected;
            }
            ours << mine;
            ++groups;
        }
    }
    EXPECT_GT(groups, 0);
    EXPECT_LT(corrected, groups / 20) << "most groups tell their images' sides truly";

    if (test::HaveTool("icotool")) {
        for (const QString& file : ours) {
            const test::ToolResult r = test::RunTool(test::FindTool("icotool"), {"-l", file});
            EXPECT_EQ(r.exitCode, 0) << file.toStdString() << r.err.data();
        }
    }
    const QString python = test::PythonWithPil();
    if (python.isEmpty()) return;
    // PIL warns only of an image larger than 256, which no directory entry can describe.
    const test::ToolResult pil = test::RunTool(
        python,
        QStringList{"-c",
                    "import sys, warnings\nfrom PIL import Image\n"
                    "for path in sys.argv[1:]:\n"
                    "    with warnings.catch_warnings(record=True) as w:\n"
                    "        warnings.simplefilter('always')\n"
                    "        largest = 0\n"
                    "        with Image.open(path) as first:\n"
                    "            sizes = sorted(first.info['sizes'])\n"
                    "        for s in sizes:\n"
                    "            with Image.open(path) as im:\n"
                    "                im.size = s\n"
                    "                im.load()\n"
                    "                largest = max(largest, *im.size)\n"
                    "    w = [x for x in w if not issubclass(x.category, ResourceWarning)]\n"
                    "    if w and largest <= 256:\n"
                    "        print(path, [str(x.message) for x in w])\n"} +
            ours);
    EXPECT_EQ(pil.exitCode, 0) << pil.err.data();
    EXPECT_EQ(pil.out, "");
}

}  // namespace
}  // namespace glyph
