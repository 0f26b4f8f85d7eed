// Another build of glyphtool (named in GLYPHTOOL: the Windows ones under Wine) against this
// build's on the same files made here: the same exit, output and written files, byte for byte.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "support/bmp_builder.h"
#include "support/glyphtool_under_test.h"
#include "support/ico_builder.h"
#include "support/ne_builder.h"
#include "support/pe_builder.h"
#include "support/writer_support.h"

namespace glyph {
namespace {

using test::ByteVector;

// Makes the input files for both programs in one temporary folder. The images cover 1, 4, 8 and 32
// bits per pixel and PNG, held in icon files, a bitmap, a 16-bit library and 32-bit and 64-bit
// modules. GTEST_SKIP in SetUp also keeps the test body from running.
class AnotherBuild : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::GlyphtoolIsAnotherBuild())
            GTEST_SKIP() << "compares this build's glyphtool with another one named in GLYPHTOOL";
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("this") && QDir(m_dir.path()).mkpath("other"));
        const ByteVector a = test::BuildDib(test::FilledDib(32, 32, 4, 0x12, 0x0F));
        const ByteVector b = test::BuildDib(test::FilledDib(32, 32, 1, 0x55, 0xF0));
        const ByteVector c = test::BuildDib(test::FilledDib(16, 16, 8, 0x34, 0x00));
        const ByteVector deep = test::BuildDib(test::FilledDib(48, 48, 32, 0x80, 0x00));
        const ByteVector png = test::MakePngImage(64, 64);
        write("icons.ico", test::IcoFile({{32, 32, 16, 4, a}, {48, 48, 0, 32, deep}}));
        // Repeats the first image of icons.ico, and the two modules below share the same
        // resources, so the build --dedupe case has duplicates among its inputs.
        write("again.ico", test::IcoFile({{32, 32, 16, 4, a}}));
        write("png.ico", test::IcoFile({{64, 64, 0, 32, png}}));
        write("picture.bmp", test::BmpFile(test::BitmapDib(32, 32, 4)));
        write("two.icl", test::BuildNeModule(test::NeIconTypes({{{a, 32, 32, 4}, {b, 32, 32, 1}},
                                                                {{c, 16, 16, 8}}}))
                             .bytes);
        const auto peTypes = test::PeIconTypes(
            {{{32, 32, 16, 4, a}, {48, 48, 0, 32, deep}}, {{64, 64, 0, 32, png}}});
        write("icons32.dll", test::BuildPeImage(test::PeResourceSection(peTypes)));
        write("icons64.dll", test::BuildPeImage(test::PeResourceSection(peTypes), true));
        // 300 equal bytes hold no module structure. The case that lists this file also names
        // missing.ico, which is not created here.
        write("broken.dll", ByteVector(300, 0x4D));
    }

    QString input(const char* name) const { return m_dir.filePath(name); }
    void write(const char* name, const ByteVector& bytes) {
        // The assertion returns from this helper alone, so SetUp goes on with the next file;
        // GoogleTest then leaves out the test body because of the fatal failure.
        ASSERT_TRUE(test::WriteBytes(input(name), bytes)) << name;
    }

    QTemporaryDir m_dir;
};

TEST_F(AnotherBuild, ListsExportsLibrariesAndThumbnailsAreTheSame) {
    const QStringList all = {input("icons.ico"),   input("picture.bmp"), input("two.icl"),
                             input("icons32.dll"), input("png.ico"),     input("again.ico"),
                             input("icons64.dll")};
    struct Case {
        const char* name;
        QStringList args;  // "%out" stands for the file written, which is named out
        // Empty for a command that writes no file; its printed output is then all there is to
        // compare.
        QString out;
    };
    const Case cases[] = {
        {"list", QStringList{"list"} + all, ""},
        {"list --json", QStringList{"list", "--json"} + all, ""},
        {"list at 4 bits per pixel", QStringList{"--depth", "4", "list"} + all, ""},
        {"list of an unreadable module", {"list", input("broken.dll"), input("missing.ico")}, ""},
        {"export .ico of a 16-bit module", {"export", input("two.icl"), "2", "%out"}, "x.ico"},
        {"export .ico of a 64-bit module", {"export", input("icons64.dll"), "1", "%out"}, "x.ico"},
        {"export .bmp", {"export", input("icons.ico"), "1", "%out"}, "x.bmp"},
        {"export .png of a PNG image", {"export", input("png.ico"), "1", "%out"}, "x.png"},
        {"export .png of a bitmap image", {"export", input("icons32.dll"), "1", "%out"}, "x.png"},
        {"build", QStringList{"build", "-o", "%out"} + all, "lib.icl"},
        {"build --dedupe", QStringList{"build", "--dedupe", "-o", "%out"} + all, "lib.dll"},
        {"thumbnail", {"thumbnail", "-s", "48", input("icons32.dll"), "%out"}, "thumb.png"},
    };
    // Index 0 is this build and index 1 the other, the same order as in runs and written below.
    const QString programs[] = {QStringLiteral(GLYPHTOOL_EXE),
                                QString::fromStdString(test::GlyphtoolPath())};
    for (const Case& c : cases) {
        test::ToolResult runs[2];
        ByteVector written[2];
        for (int i = 0; i < 2; ++i) {
            // Both runs use the same file name in separate folders: "x.ico" becomes this/x.ico and
            // other/x.ico. The extension stays the same for both, and neither run overwrites the
            // other's result.
            const QString out = m_dir.filePath(QString(i == 0 ? "this/" : "other/") + c.out);
            QStringList args;
            for (const QString& a : c.args) args << (a == "%out" ? out : a);
            runs[i] = test::RunTool(programs[i], args);
            // The messages name the file written: the same once it is named alike.
            runs[i].out.replace(out.toUtf8(), "OUT");
            // Without this the differing folder names alone would make equal messages compare as
            // different.
            runs[i].err.replace(out.toUtf8(), "OUT");
            if (!c.out.isEmpty()) written[i] = test::ReadBytes(out);
        }
        // Two runs that both gave -1 would otherwise pass as equal.
        EXPECT_NE(runs[0].exitCode, -1) << c.name;
        // The code need not be 0: for the unreadable module it is enough that both programs end in
        // the same way.
        EXPECT_EQ(runs[1].exitCode, runs[0].exitCode) << c.name;
        EXPECT_EQ(runs[1].out.toStdString(), runs[0].out.toStdString()) << c.name;
        EXPECT_EQ(runs[1].err.toStdString(), runs[0].err.toStdString()) << c.name;
        if (c.out.isEmpty()) {
            // Two silent runs would agree without showing anything, so some text is required on
            // one of the streams.
            EXPECT_FALSE(runs[0].out.isEmpty() && runs[0].err.isEmpty()) << c.name;
        } else {
            EXPECT_FALSE(written[0].empty()) << c.name;
            // Compares inside EXPECT_TRUE so that a failure prints the case's name and not the
            // bytes of both files.
            EXPECT_TRUE(written[1] == written[0]) << c.name << ": the written files differ";
        }
    }
}

}  // namespace
}  // namespace glyph
