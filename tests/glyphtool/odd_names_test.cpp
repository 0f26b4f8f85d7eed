// glyphtool's bytes where names need care: quotes, backslashes, control characters,
// letters beyond ASCII and bytes that are no UTF-8, in listing lines, JSON, numbers on the
// command line and file:// URIs. The program runs as a file manager or a script starts it:
// arguments as raw bytes, output compared byte for byte.
#include <gtest/gtest.h>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/dib_builder.h"
#include "support/glyphtool_under_test.h"
#include "support/ico_builder.h"

namespace glyph {
namespace {

// exitCode stays -1 unless the program ended by itself, so a failed start or a death by signal
// never matches an expected 0, 1 or 2.
struct RawRun {
    int exitCode = -1;
    std::string out, err;
};

// Binary mode keeps every byte as written. A file that cannot be opened reads as an empty string,
// not as an error.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GlyphtoolBytes : public ::testing::Test {
  protected:
    // Joins plain bytes instead of going through QString, so a name that is no valid UTF-8 reaches
    // the file system unchanged.
    std::string path(const std::string& name) const {
        return m_dir.path().toStdString() + "/" + name;
    }

    void write(const std::string& name, const test::Bytes& bytes) {
        std::ofstream out(path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << name;
    }

    // One 16-colour 32x32 icon: 744 bytes in a listing.
    void writeIcon(const std::string& name) {
        // The 744 bytes are a 40-byte header, 16 palette entries of 4 bytes (64), 32 rows of 16
        // bytes (512) and a 1-bit mask of 32 rows of 4 bytes (128).
        write(name, test::IcoFile({{32, 32, 16, 4, test::BuildDib(test::FilledDib(32, 32, 4))}}));
    }

    // Starts the program without a shell, so no quoting or expansion touches the arguments. Output
    // goes to files rather than pipes, so the parent can wait first and read afterwards without
    // the child blocking on a full pipe.
    RawRun run(const std::vector<std::string>& args) const {
        std::vector<std::string> held = {test::GlyphtoolPath()};
        held.insert(held.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // argv points into the strings of held, so held must not change or go away between here
        // and execv.
        for (auto& h : held) argv.push_back(h.data());
        argv.push_back(nullptr);
        // Both names are fixed within the test's folder, so runs of one fixture must follow each
        // other, not overlap.
        const std::string out = path(".out"), err = path(".err");
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
            dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
            execv(argv[0], argv.data());
            // Reached only if execv fails. _exit skips the exit handlers and stream buffers copied
            // from the test process, and 127 differs from every code the tests expect.
            _exit(127);
        }
        int status = 0;
        RawRun result;
        // The pid test comes first because waitpid with -1 would wait for any child.
        if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return result;
        result.exitCode = WEXITSTATUS(status);
        result.out = ReadAll(out);
        result.err = ReadAll(err);
        std::remove(out.c_str());
        std::remove(err.c_str());
        return result;
    }

    QTemporaryDir m_dir;
};

TEST_F(GlyphtoolBytes, OddNamesInLinesAndJson) {
    struct Case {
        std::string name;  // the file's name, as bytes
        std::string json;  // how the JSON listing writes it
        bool onWindows;    // a name Windows can hold
    };
    // JSON escapes quotes, backslashes and control characters below 0x20, but 0x7F stays as it is.
    // Each stray byte turns into its own U+FFFD: the three bytes ED A0 80, an encoded surrogate,
    // give three of them.
    const std::vector<Case> all = {
        {"plain.ico", "plain.ico", true},
        {"sp ace.ico", "sp ace.ico", true},
        {"q\"uo\\te.ico", "q\\\"uo\\\\te.ico", false},
        {"ctl\x01\x1f\t\n\b\f\r\x7f.ico", "ctl\\u0001\\u001f\\t\\n\\b\\f\\r\x7f.ico", false},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80.ico", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80.ico",
         true},
        // Latin-1 bytes and a cut sequence: listed by their own name, U+FFFD in JSON.
        {"caf\xE9\xC3.ico", "caf\xEF\xBF\xBD\xEF\xBF\xBD.ico", false},
        {"\xED\xA0\x80.ico", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.ico", false},
        {"'sq' [b] {c} #%&;=,.ico", "'sq' [b] {c} #%&;=,.ico", true},
    };
    std::vector<Case> cases;
    for (const Case& c : all)
        if (c.onWindows || !test::GlyphtoolIsForWindows()) cases.push_back(c);
    std::vector<std::string> list = {"list"}, json = {"list", "--json"};
    std::string lines, array = "[\n";
    for (const Case& c : cases) {
        writeIcon(c.name);
        list.push_back(path(c.name));
        json.push_back(path(c.name));
        // The name goes in raw, even with a tab or newline inside it, so the output is compared as
        // a whole and cannot be split into lines or fields.
        lines += path(c.name) + "\t1\t32x32\t4\t744\n";
        // The array starts as two characters, "[" and a newline; anything longer already holds an
        // entry and needs a comma first.
        array += std::string(array.size() > 2 ? ",\n" : "") +
                 "    {\n"
                 "        \"bitsPerPixel\": 4,\n"
                 "        \"bytes\": 744,\n"
                 "        \"file\": \"" +
                 m_dir.path().toStdString() + "/" + c.json +
                 "\",\n"
                 "        \"height\": 32,\n"
                 "        \"position\": 1,\n"
                 "        \"width\": 32\n"
                 "    }";
    }
    array += "\n]\n";
    const RawRun listed = run(list);
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out, lines);
    const RawRun asJson = run(json);
    EXPECT_EQ(asJson.exitCode, 0) << asJson.err;
    EXPECT_EQ(asJson.out, array);

    // A missing file is named in its message byte for byte; a listing of nothing is empty.
    const std::string missing =
        path(test::GlyphtoolIsForWindows() ? "gone\xC3\xA9.dll" : "gone\xE9\".dll");
    const RawRun gone = run({"list", "--json", missing});
    EXPECT_EQ(gone.exitCode, 1);
    EXPECT_EQ(gone.out, "[\n]\n");
    EXPECT_EQ(gone.err, "glyphtool: Unable to open file " + missing + ".\n");
}

TEST_F(GlyphtoolBytes, NumbersAsTheCommandLineWritesThem) {
    writeIcon("one.ico");
    struct Case {
        const char* index;
        bool accepted;
    };
    // Blanks around the number, one plus sign and leading zeros are accepted; a no-break space
    // does not count as a blank. 2147483648 is one more than a 32-bit int holds, and the twenty
    // nines exceed 64 bits too.
    const Case cases[] = {
        {"1", true},
        {" 1 ", true},
        {"\t1\n", true},
        {"+1", true},
        {"001", true},
        {"", false},
        {" ", false},
        {"+", false},
        {"0", false},
        {"0x1", false},
        {"1e0", false},
        {"1.0", false},
        {"1 1", false},
        {"+-1", false},
        {"1_0", false},
        {"\xC2\xA0"
         "1",
         false},
        {"2147483648", false},
        {"99999999999999999999", false},
    };
    for (const Case& c : cases) {
        const std::string out = path("x.ico");
        const RawRun r = run({"export", path("one.ico"), c.index, out});
        if (c.accepted) {
            EXPECT_EQ(r.exitCode, 0) << '"' << c.index << '"' << r.err;
            // A successful remove proves that the export wrote the file, and clears the way for
            // the next case.
            EXPECT_EQ(std::remove(out.c_str()), 0) << '"' << c.index << '"';
        } else {
            EXPECT_EQ(r.exitCode, 2) << '"' << c.index << '"';
            EXPECT_EQ(r.err, std::string("glyphtool: INDEX must be a position from 1 on, not \"") +
                                 c.index + "\"\n");
        }
    }
    // The same reading for --depth and -s, with their own complaints.
    EXPECT_EQ(run({"--depth", " +4 ", "list", path("one.ico")}).exitCode, 0);
    // rfind from position 0 can match only at the start, so a result of 0 means that stderr begins
    // with this message; more text may follow.
    EXPECT_EQ(
        run({"--depth=0x4", "list", path("one.ico")})
            .err.rfind("glyphtool: --depth needs a number of bits from 1 to 64, not \"0x4\"\n", 0),
        0u);
    EXPECT_EQ(run({"thumbnail", "-s", " 16", path("one.ico"), path("t.png")}).exitCode, 0);
    EXPECT_EQ(run({"thumbnail", "-s", "16px", path("one.ico"), path("t.png")}).err,
              "glyphtool: -s needs a size from 1 to 1024 pixels\n");
}

TEST_F(GlyphtoolBytes, ThumbnailOfFileUris) {
    writeIcon("sp ace%.ico");
    writeIcon("100%.ico");
    writeIcon("\xC3\xA9.ico");
    const std::string dir = m_dir.path().toStdString();
    struct Case {
        std::string uri;
        int exitCode;
        const char* complaint;  // after the URI
    };
    // "%31%30%30%.ico" would name the existing 100%.ico if its valid escapes were decoded, so its
    // failure shows that one bad '%' stops all decoding. The query and fragment are dropped from a
    // URI, while a plain path keeps its '%' untouched.
    const std::vector<Case> cases = {
        {"file://" + dir + "/sp%20ace%25.ico", 0, ""},
        {"FILE://" + dir + "/sp ace%25.ico?size=large#top", 0, ""},
        {"file://" + dir + "/%C3%A9.ico", 0, ""},
        // localhost names this machine, in any case.
        {"file://localhost" + dir + "/sp%20ace%25.ico", 0, ""},
        {"file://LocalHost" + dir + "/%C3%A9.ico", 0, ""},
        // A '%' that starts no escape leaves every '%' of the path as it is.
        {"file://" + dir + "/100%.ico", 0, ""},
        {"file://" + dir + "/%31%30%30%.ico", 1, " shows no icon"},
        {"file://" + dir + "/%00.ico", 1, " shows no icon"},
        {"file://", 1, " is not a local file"},
        {"sftp://host" + dir + "/100%.ico", 1, " is not a local file"},
        {"1file://" + dir + "/100%.ico", 1, " is not a local file"},
        {dir + "/100%.ico", 0, ""},
    };
    for (const Case& c : cases) {
        const std::string out = path("t.png");
        // Without this, a thumbnail left by the previous case could pass for this one's.
        std::remove(out.c_str());
        const RawRun r = run({"thumbnail", "-s", "16", c.uri, out});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.uri << r.err;
        // A PNG file starts with the byte 0x89, then the letters "PNG" at offsets 1 to 3.
        if (c.exitCode == 0)
            EXPECT_EQ(ReadAll(out).substr(1, 3), "PNG") << c.uri;
        else
            EXPECT_EQ(r.err, "glyphtool: " + c.uri + c.complaint + "\n");
    }
}

}  // namespace
}  // namespace glyph
#endif
