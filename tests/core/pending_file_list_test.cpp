// The pending file list: ascending without regard to case, equal paths kept in the order
// they came, whatever order they are added in.
#include "core/pending_file_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace glyph {
namespace {

using Paths = std::vector<std::string>;

TEST(PendingFileList, HoldsThePathsInCaseInsensitiveOrder) {
    struct Case {
        const char* name;
        Paths given, sorted;
    };
    const Case cases[] = {
        {"case does not count", {"C.ico", "b.ico", "A.ico"}, {"A.ico", "b.ico", "C.ico"}},
        {"equal but for case: the earlier first",
         {"/d/b.ICO", "/d/a.ico", "/d/B.ico", "/d/A.ICO", "/d/b.ico"},
         {"/d/a.ico", "/d/A.ICO", "/d/b.ICO", "/d/B.ico", "/d/b.ico"}},
        {"the same path twice stays twice",
         {"x.dll", "w.dll", "x.dll"},
         {"w.dll", "x.dll", "x.dll"}},
        {"a prefix before what it starts", {"ab.ico", "AB", "a"}, {"a", "AB", "ab.ico"}},
        {"letters beyond ASCII equal but for case: the earlier first",
         {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"},
         {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"}},
#ifndef _WIN32
        // The C locale's order of code points; on Windows the user's locale orders these.
        {"digits and punctuation by their code",
         {"b", "_a", "10", "9", "[z", "a b", "a-b", "ab"},
         {"10", "9", "[z", "_a", "a b", "a-b", "ab", "b"}},
        {"letters beyond ASCII folded too",
         {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", "zoo", "\xC3\x84pfel"},
         {"zoo", "\xC3\x84pfel", "\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"}},
#endif
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        PendingFileList list;
        for (const std::string& path : c.given) list.Add(path);
        EXPECT_EQ(list.Paths(), c.sorted) << c.name;
        EXPECT_EQ(list.Count(), c.sorted.size()) << c.name;
        EXPECT_EQ(PendingOrder(c.given), c.sorted) << c.name;
    }
}

TEST(PendingFileList, AddTellsWhereThePathWentAndClearEmpties) {
    PendingFileList list;
    EXPECT_EQ(list.Add("m"), 0u);
    EXPECT_EQ(list.Add("Z"), 1u);
    EXPECT_EQ(list.Add("a"), 0u);
    EXPECT_EQ(list.Add("M"), 2u);  // after the equal "m"
    EXPECT_EQ(list.Paths(), (Paths{"a", "m", "M", "Z"}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.Add("b"), 0u);
    EXPECT_EQ(list.Paths(), Paths{"b"});
}

}  // namespace
}  // namespace glyph
