/*
 * Checks how PE modules are opened and how their resource trees are listed and searched, by name,
 * by identifier and by place. Modules come from fixtures or from sections assembled by the
 * builder, and many are opened twice, from a file and from bytes in memory, since both ways must
 * show the same resources. Some tests cut the file while it is open or measure heap use through
 * the sanitizer's hooks, whose counters are shared by the whole process. The rest compare results
 * with wrestool and run the readers over truncated and randomly damaged copies.
 */
#include "platform/pe_module.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>

#include "platform/best_icon.h"
#include "platform/extract_icon.h"
#include "support/ne_builder.h"
#include "support/pe_builder.h"
#include "support/pe_test_tools.h"
#include "support/test_files.h"

#if defined(__SANITIZE_ADDRESS__) && !defined(_MSC_VER)
// GCC announces the address sanitizer with this macro. The Microsoft compiler defines it as well
// but is excluded, so there the heap is not measured and the bounds on it are not checked.
#define GLYPH_HEAP_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature, which must be tested for first, since a compiler without it
// could not parse the inner condition.
#define GLYPH_HEAP_HOOKS 1
#endif
#endif
#ifdef GLYPH_HEAP_HOOKS
#include <atomic>
// The sanitizer runtime's allocation statistics and hooks (not every compiler ships their
// header).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*,
                                                                          std::size_t),
                                                         void (*onFree)(const volatile void*));
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace glyph::test;
using platform::Bytes;
using platform::PeModule;
using platform::ResourceEntry;
using platform::ResourceName;

namespace {

// The heap fn takes beyond what was held before it: the most at any moment and what is
// still held when it returns, seen through the address sanitizer's allocation hooks;
// nullopt in a build without it.
struct HeapUse {
    // Counted from the level at the start. It is at least as large as what is held, because the
    // closing level enters the maximum.
    std::int64_t peak = 0;
    // Signed, since a function that frees more than it allocates leaves less than it found.
    std::int64_t held = 0;
};

// Measures by switching on a hook that tracks the highest total of allocated bytes. Switch and
// maximum are static, so one measurement must not run inside another: the inner one would reset
// the maximum and turn the hook off for the outer one.
class HeapPeak {
  public:
    template <typename Fn>
    static std::optional<HeapUse> during(Fn&& fn) {
#ifdef GLYPH_HEAP_HOOKS
        // The static belongs to one instantiation of the template, so each lambda passed in
        // installs the hooks once, however often its call is repeated. Hooks installed several
        // times update the same maximum and do not add up.
        static const bool installed =
            __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
        if (!installed) return std::nullopt;
        const auto before = static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
        // The maximum is set before the switch is turned on; otherwise the hook could compare with
        // the peak of an earlier measurement.
        s_peak = before;
        s_on = true;
        fn();
        // Turned off before the level is read again, so allocations made after the function
        // returns leave the maximum alone.
        s_on = false;
        const auto after = static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
        // With 1,000 bytes held before, a maximum of 1,500 and 1,200 afterwards, the peak is 500
        // and 200 are still held.
        return HeapUse{std::max(s_peak.load(), after) - before, after - before};
#else
        fn();
        return std::nullopt;
#endif
    }

  private:
#ifdef GLYPH_HEAP_HOOKS
    // Called after each allocation, with it counted.
    static void OnMalloc(const volatile void*, std::size_t) {
        // Allocations outside a measurement are ignored. The hook runs inside the allocator, so
        // nothing in it may allocate.
        if (!s_on) return;
        const auto now = static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
        std::int64_t peak = s_peak;
        // A failed exchange loads the current maximum into peak. The loop then either tries again
        // or ends because another thread has stored a value at least as high.
        while (now > peak && !s_peak.compare_exchange_weak(peak, now)) {
        }
    }
    // Frees cannot raise the maximum, but the runtime takes the hooks as a pair.
    static void OnFree(const volatile void*) {}
    // Atomic, like the maximum below, because the hook runs on whichever thread allocates.
    static inline std::atomic<bool> s_on = false;
    static inline std::atomic<std::int64_t> s_peak = 0;
#endif
};

ResourceName Named(const char16_t* s) { return PeName(s); }
ResourceName Id(std::uint16_t v) { return ResourceName::fromId(v); }

Bytes Text(const char* s) { return Bytes(s, s + std::strlen(s)); }

// A fixture that cannot be read is recorded as a failure and the bytes read so far are returned,
// since a function with a result cannot use ASSERT.
Bytes Load(const char* fixture) {
    Bytes b;
    EXPECT_TRUE(platform::ReadWholeFile(PeFixture(fixture).toStdString(), b)) << fixture;
    return b;
}

// Collects the names in the order of the directory; returning true asks for the next one. The
// result of the enumeration is dropped, so a missing type and a type without entries both give an
// empty list.
std::vector<ResourceName> Enumerated(const PeModule& m, std::uint16_t type) {
    std::vector<ResourceName> out;
    platform::EnumResourceNames(m, type, [&](const ResourceName& n) {
        out.push_back(n);
        return true;
    });
    return out;
}

TEST(PeModule, ListsIconGroupsInDirectoryOrder) {
    // The .rc lists 12, APPICON, 7, ZED, 3: the directory holds names first, then ids.
    const struct {
        const char* file;
        std::vector<ResourceName> groups;
    } cases[] = {
        {"icons32.dll", {Named(u"APPICON"), Named(u"ZED"), Id(3), Id(7), Id(12)}},
        {"icons64.dll", {Named(u"MAIN"), Id(2)}},
        {"noicons.dll", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto m = PeModule::open(PeFixture(c.file).toStdString());
        ASSERT_TRUE(m);
        // The count and the listing are separate ways into the directory, and both must agree with
        // the groups in the .rc file.
        EXPECT_EQ(m->resourceCount(platform::kRtGroupIcon), c.groups.size());
        EXPECT_EQ(Enumerated(*m, platform::kRtGroupIcon), c.groups);
    }
}

TEST(PeModule, EnumerationStopsWhenTheCallbackSaysSoAndReportsMissingTypes) {
    const auto m = PeModule::open(PeFixture("icons32.dll").toStdString());
    ASSERT_TRUE(m);
    int calls = 0;
    // The callback returns true on the first call and false on the second, so two of the five
    // groups are seen. Stopping early still counts as success.
    EXPECT_TRUE(platform::EnumResourceNames(*m, platform::kRtGroupIcon,
                                            [&](const ResourceName&) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);
    calls = 0;
    // The file has no resources of type 10: the result is false and the callback is not called.
    EXPECT_FALSE(platform::EnumResourceNames(*m, 10, [&](const ResourceName&) { return ++calls; }));
    EXPECT_EQ(calls, 0);
}

TEST(PeModule, ReadsPe32AndPe32PlusImages) {
    // The fixtures really are of both kinds: optional header magic 0x10B and 0x20B.
    const struct {
        const char* file;
        std::uint16_t magic;
    } cases[] = {{"icons32.dll", 0x10B}, {"icons64.dll", 0x20B}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Bytes b = Load(c.file);
        const platform::ByteReader r(b);
        // The field at 0x3C gives the place of the PE signature. Its 4 bytes and the 20 of the
        // file header come before the optional header, whose first field is the magic.
        EXPECT_EQ(r.u16(*r.u32(0x3C) + 24), c.magic);
        const auto m = PeModule::open(PeFixture(c.file).toStdString());
        ASSERT_TRUE(m);
        for (const auto& group : Enumerated(*m, platform::kRtGroupIcon)) {
            const auto bytes = m->findResource(platform::kRtGroupIcon, group);
            ASSERT_TRUE(bytes);
            // Six bytes are the header of an icon directory; the next check reads one of them.
            ASSERT_GE(bytes->size(), 6u);
            EXPECT_EQ((*bytes)[2], 1);  // icon group
        }
    }
    // The same bytes in memory give the same module.
    const auto fromMemory = PeModule::fromBytes(Load("icons64.dll"));
    ASSERT_TRUE(fromMemory);
    EXPECT_EQ(fromMemory->resourceCount(platform::kRtGroupIcon), 2u);
}

TEST(PeModule, FindsResourceBytesByNameOrId) {
    const auto m = PeModule::open(PeFixture("noicons.dll").toStdString());
    ASSERT_TRUE(m);
    const Bytes note = Text("GLYPHARY-RCDATA-0123456789");
    // Look-ups by name ignore case, so "note" finds the resource stored as NOTE.
    for (const auto& name : {Named(u"NOTE"), Named(u"note")}) {
        const auto found = m->findResource(10, name);
        ASSERT_TRUE(found);
        EXPECT_EQ(Bytes(found->begin(), found->end()), note);
    }
    // A stored name that is merely the beginning of the wanted one does not match, and a number
    // does not match a resource that has a name.
    EXPECT_FALSE(m->findResource(10, Named(u"NOTES")));
    EXPECT_FALSE(m->findResource(10, Id(1)));
    EXPECT_FALSE(m->findResource(platform::kRtIcon, Id(1)));

    const auto icons = PeModule::open(PeFixture("icons32.dll").toStdString());
    ASSERT_TRUE(icons);
    EXPECT_EQ(icons->resourceCount(platform::kRtIcon), 11u);
    const auto image = icons->findResource(platform::kRtIcon, Id(1));
    ASSERT_TRUE(image);
    // 40 bytes of header, 16 palette colours of 4 bytes, 512 bytes of pixels at half a byte each
    // and 32 mask rows of 4 bytes: 40 + 64 + 512 + 128 = 744.
    EXPECT_EQ(image->size(), 744u);  // the first image of group 12: 32x32, 4 bits
    // The image starts with the size of its bitmap header, 40, which shows that the span begins at
    // the resource itself.
    EXPECT_EQ(platform::ByteReader(*image).u32(0), 40u);
    EXPECT_FALSE(icons->findResource(platform::kRtIcon, Id(12)));
}

TEST(PeModule, RefusesFilesThatAreNotPeImages) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Bytes pe = Load("icons32.dll");
    const platform::ByteReader r(pe);
    const std::uint32_t peOffset = *r.u32(0x3C);
    // Returns a copy of the good module with a few bytes overwritten, so that each such case has a
    // single thing wrong. The place must lie inside the file; it is not checked.
    auto patched = [&](std::uint64_t at, std::vector<std::uint8_t> bytes) {
        Bytes b = pe;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    Bytes ico = {0, 0, 1, 0, 1, 0, 32, 32, 16, 0, 1, 0, 4, 0, 0x28, 0, 0, 0, 22, 0, 0, 0};
    ico.resize(ico.size() + 40, 0);
    const Bytes ne = BuildNeModule({{0x800E, {{0x8001, {1, 2, 3}}}}}).bytes;
    // The last two cases cut the file inside a header. 40 bytes after the signature's place leave
    // 16 of the optional header, and 24 + 224 + 8 leave the first 8 bytes of the first section
    // header, as 224 is the size of a PE32 optional header.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"MZ only", Text("MZ")},
        {"icon file", ico},
        {"NE module", ne},
        {"no MZ", patched(0, {'M', 'Q'})},
        {"new header past the end", patched(0x3C, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"no PE signature", patched(peOffset + 2, {'X'})},
        {"ROM optional header", patched(peOffset + 24, {0x07, 0x01})},
        {"optional header past the end", Bytes(pe.begin(), pe.begin() + peOffset + 40)},
        {"section table past the end", Bytes(pe.begin(), pe.begin() + peOffset + 24 + 224 + 8)},
    };
    // Each case is refused from memory and from a file, as the two ways of opening take their
    // bytes from different places.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(PeModule::fromBytes(c.bytes));
        const QString path = dir.filePath(QString::fromLatin1(c.what).replace(' ', '_'));
        ASSERT_TRUE(WriteBytes(path, c.bytes));
        EXPECT_FALSE(PeModule::open(path.toStdString()));
    }
    // A folder, a path with nothing there and an empty path must give null just like a file of the
    // wrong kind.
    EXPECT_FALSE(PeModule::open(dir.path().toStdString()));
    EXPECT_FALSE(PeModule::open(dir.filePath("missing.dll").toStdString()));
    EXPECT_FALSE(PeModule::open(std::string()));
}

TEST(PeModule, ModuleWithoutResourceDirectoryOpensEmpty) {
    Bytes b = BuildPeImage(PeResourceSection({{14, {{Id(1), {0, 0, 1, 0, 0, 0}}}}}));
    // Shows that the group is found before the change, so the count of 0 further down comes from
    // the cleared field.
    ASSERT_EQ(PeModule::fromBytes(b)->resourceCount(14), 1u);
    // In a PE32 optional header the data directories start at byte 96 and take 8 bytes each; the
    // resource directory is the third, at 96 + 2 * 8.
    platform::SetU32(b, kPeOptionalHeaderOffset + 96 + 16, 0);  // resource directory RVA
    const auto m = PeModule::fromBytes(b);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->resourceCount(14), 0u);
}

TEST(PeModule, KeepsStoredOrderAndFindsNamesOfBuiltImages) {
    for (const bool plus : {false, true}) {
        SCOPED_TRACE(plus ? "PE32+" : "PE32");
        // The identifiers 9, 4 and the names B, A are out of the sorted order the format asks for.
        // A reader that relied on sorting could miss 4 or A. The listing must show the names first
        // and keep the stored order within each kind.
        const Bytes section = PeResourceSection(
            {{3, {{Id(9), Text("nine")}, {Id(4), Text("four")}}},
             {14, {{Id(5), Text("g5")}, {Named(u"B"), Text("gB")}, {Named(u"A"), Text("gA")}}}},
            0x3000);
        // The section address appears twice and must be the same: the data entries inside the
        // section hold addresses counted from it, and here the section is placed there.
        const auto m = PeModule::fromBytes(BuildPeImage(section, plus, 0x3000));
        ASSERT_TRUE(m);
        EXPECT_EQ(Enumerated(*m, 14), (std::vector{Named(u"B"), Named(u"A"), Id(5)}));
        EXPECT_EQ(Enumerated(*m, 3), (std::vector{Id(9), Id(4)}));
        const auto a = m->findResource(14, Named(u"A"));
        ASSERT_TRUE(a);
        EXPECT_EQ(Bytes(a->begin(), a->end()), Text("gA"));
        const auto four = m->findResource(3, Id(4));
        ASSERT_TRUE(four);
        EXPECT_EQ(Bytes(four->begin(), four->end()), Text("four"));
    }
}

// A root directory with one entry of type 14 whose target is given.
Bytes OneEntryRoot(std::uint32_t target, std::size_t sectionSize = 64) {
    Bytes s(sectionSize, 0);
    // A directory starts with 16 bytes that end in two counts, of named entries at 12 and of
    // numbered ones at 14. The single entry follows at 16: its identifier, then its target at 20.
    platform::SetU16(s, 14, 1);
    platform::SetU32(s, 16, 14);
    // The high bit of the target tells a subdirectory from a data entry; the remaining bits are an
    // offset in the section.
    platform::SetU32(s, 20, target);
    return s;
}

TEST(PeModule, DamagedTreesGiveNothingAndNeverLoop) {
    using platform::SetU16;
    using platform::SetU32;
    const Bytes good = PeResourceSection({{14, {{Id(1), Text("group")}}}});
    // Locate the parts of the good tree: root at 0, type dir at 24, language dir at 48,
    // data entry after it (4-aligned), data last.
    const std::uint32_t typeDir = 24, langDir = 48, dataEntry = 72;
    // Confirms the offsets the cases below patch. A directory with one entry takes 16 + 8 = 24
    // bytes, so the three levels lie at 0, 24 and 48 and the data entry at 72.
    ASSERT_EQ(platform::ByteReader(good).u32(langDir + 20), dataEntry);
    // Applies a change to a fresh copy of the good tree, so the cases do not influence each other.
    auto damaged = [&](auto fn) {
        Bytes s = good;
        fn(s);
        return s;
    };
    constexpr std::size_t kMany = SIZE_MAX;  // the rest of the section read as entries
    const struct {
        const char* what;
        Bytes section;
        std::size_t names;  // names listed for type 14
        bool found;         // group 1's bytes are still found
    } cases[] = {
        {"intact", good, 1, true},
        {"type points at the root", OneEntryRoot(0x80000000u), 1, false},
        {"name level points back at its type",
         damaged([&](Bytes& s) { SetU32(s, typeDir + 20, 0x80000000u | typeDir); }), 1, false},
        {"language level points at the root",
         damaged([&](Bytes& s) { SetU32(s, langDir + 20, 0x80000000u); }), 1, false},
        {"subdirectory past the section", OneEntryRoot(0x80000000u | 0x7FFFFFF0u), 0, false},
        {"type is a data entry", OneEntryRoot(16), 0, false},
        {"entry count past the section",
         damaged([&](Bytes& s) { SetU16(s, typeDir + 14, 0xFFFF); }), kMany, true},
        {"data past the file", damaged([&](Bytes& s) { SetU32(s, dataEntry + 4, 0x7FFFFFFF); }), 1,
         false},
        {"data outside every section",
         damaged([&](Bytes& s) { SetU32(s, dataEntry, 0x90000000u); }), 1, false},
        {"name string past the section", damaged([&](Bytes& s) {
             // Makes the single entry count as named instead of numbered and places its string
             // about 16 MB into a small section. The name cannot be read, so nothing is listed.
             SetU16(s, typeDir + 12, 1);
             SetU16(s, typeDir + 14, 0);
             SetU32(s, typeDir + 16, 0x80000000u | 0x00FFFFFFu);
         }),
         0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto m = PeModule::fromBytes(BuildPeImage(c.section));
        // Damage inside the resource tree does not keep a module from opening; it shows in what
        // can be listed and found.
        ASSERT_TRUE(m);
        const auto names = Enumerated(*m, 14);
        // Count and listing must agree on damaged trees too, since callers use the count as the
        // bound for places.
        EXPECT_EQ(m->resourceCount(14), names.size());
        if (c.names == kMany) {
            EXPECT_GT(names.size(), 1u);
        } else {
            EXPECT_EQ(names.size(), c.names);
        }
        const auto found = m->findResource(14, Id(1));
        EXPECT_EQ(found.has_value(), c.found);
        if (found) {
            EXPECT_EQ(Bytes(found->begin(), found->end()), Text("group"));
        }
        // Entries made up from the bytes behind the directory may be listed, but must not lead to
        // a resource.
        for (const auto& n : names) {
            if (n != Id(1)) {
                EXPECT_FALSE(m->findResource(14, n));
            }
        }
        // Holds for the intact tree as well: the group's bytes are the text "group", which is no
        // icon directory.
        EXPECT_TRUE(platform::ExtractModuleIcon(*m, 0).isNull());
    }
}

TEST(PeModule, FindsEveryResourceByPlaceAndTheFirstOfAnIdInAnyOrder) {
    // Identifiers out of order and one twice: look-ups by id take the first in the
    // directory, by place each entry as stored; of several languages, the first.
    const Bytes section = PeResourceSection(
        {{3,
          {{Id(9), Text("nine")},
           {Id(4), Text("four")},
           {Id(7), Text("seven"), {Text("sieben"), Text("sept")}},
           {Id(4), Text("four again")}}},
         {14, {{Id(5), Text("g5")}, {Named(u"B"), Text("gB")}, {Named(u"A"), Text("gA")}}}});
    const auto m = PeModule::fromBytes(BuildPeImage(section));
    ASSERT_TRUE(m);
    // Turns a missing resource into a visible marker, so one comparison covers both presence and
    // content.
    auto text = [](const auto& span) {
        return span ? std::string(span->begin(), span->end()) : std::string("<none>");
    };
    // The rows of a type stand in the order of its places. For type 14 that is B, A, 5 although
    // the section was described as 5, B, A, because named entries are stored first.
    const struct {
        std::uint16_t type;
        ResourceName name;
        const char* byName;  // what a look-up by this name finds
        const char* byPlace;
    } stored[] = {
        {3, Id(9), "nine", "nine"},    {3, Id(4), "four", "four"},
        {3, Id(7), "seven", "seven"},  {3, Id(4), "four", "four again"},
        {14, Named(u"B"), "gB", "gB"}, {14, Named(u"A"), "gA", "gA"},
        {14, Id(5), "g5", "g5"},
    };
    // A counter for each type, indexed by the type's number, which is why 15 slots are needed for
    // type 14.
    std::size_t place[15] = {};
    for (const auto& c : stored) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " place " << place[c.type]);
        const ResourceEntry entry{c.type, place[c.type]++};
        EXPECT_EQ(m->resourceName(entry), c.name);
        EXPECT_EQ(text(m->findResource(entry)), c.byPlace);
        // For identifier 4 the two ways differ: place 3 holds "four again", while the look-up by
        // identifier gives "four" from place 1 for both rows.
        EXPECT_EQ(text(m->findResource(c.type, c.name)), c.byName);
    }
    EXPECT_EQ(m->resourceCount(3), 4u);
    EXPECT_EQ(m->resourceCount(14), 3u);
    // One past the last place of each type, a type that is absent, and an index so large that
    // working out an entry's offset from it without a bound check would wrap around.
    for (const ResourceEntry past : {ResourceEntry{3, 4}, ResourceEntry{14, 3},
                                     ResourceEntry{10, 0}, ResourceEntry{3, SIZE_MAX}}) {
        EXPECT_FALSE(m->resourceName(past));
        EXPECT_FALSE(m->findResource(past));
    }
    // 5 exists, but under type 14, so a look-up must not leave its type. In type 3 it falls
    // between stored identifiers, and 10 lies above them.
    EXPECT_FALSE(m->findResource(3, Id(5)));
    EXPECT_FALSE(m->findResource(3, Id(10)));
    EXPECT_FALSE(m->findResource(14, Named(u"C")));
    EXPECT_EQ(m->resourceCount(10), 0u);

    std::vector<std::size_t> visited;
    EXPECT_TRUE(platform::EnumResourceEntries(*m, 3, [&](const ResourceEntry& e) {
        EXPECT_EQ(e.type, 3);
        visited.push_back(e.index);
        return e.index < 2;
    }));
    // The callback refuses to go on at index 2. That entry has been visited by then, and index 3
    // is not reached.
    EXPECT_EQ(visited, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_FALSE(platform::EnumResourceEntries(*m, 10, [](const ResourceEntry&) { return true; }));
}

TEST(PeModule, ManyEntriesSharingOneLongNameCostOneNameAtATime) {
    // 1,000 entries all pointing at one name of 32,767 characters: a 74 KB file whose names,
    // built all at once, would take 65 MB.
    constexpr std::size_t kEntries = 1000;
    constexpr std::uint16_t kLength = 32767;
    const Bytes group = IconGroupBytes({{32, 32, 0, 1, 4, 744, 1}});
    const Bytes image = BuildPeImage(PeSharedNameSection(kEntries, kLength, group));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("shared.dll");
    ASSERT_TRUE(WriteBytes(path, image));

    int count = 0;
    // The count is taken by path, so the measurement includes opening the module as well as
    // counting.
    const auto countPeak =
        HeapPeak::during([&] { count = platform::ExtractIconCount(path.toStdString()); });
    EXPECT_EQ(count, static_cast<int>(kEntries));

    const auto m = PeModule::open(path.toStdString());
    ASSERT_TRUE(m);
    std::size_t names = 0;
    std::size_t whole = 0;
    const auto namesPeak = HeapPeak::during([&] {
        platform::EnumResourceNames(*m, 14, [&](const ResourceName& n) {
            // Adds one for a name that arrived complete, judged by its length and by its first and
            // last characters.
            whole += !n.isId && n.name.size() == kLength && n.name.front() == u'A' &&
                     n.name.back() == u'A';
            ++names;
            return true;
        });
    });
    EXPECT_EQ(names, kEntries);
    EXPECT_EQ(whole, kEntries);
    // With one name shared by all entries a look-up by name would stop at the first, so the last
    // one is reached by its place.
    const auto last = m->findResource(ResourceEntry{14, kEntries - 1});
    ASSERT_TRUE(last);
    EXPECT_EQ(Bytes(last->begin(), last->end()), group);

    // What was counted and found has been checked by now; a build without the sanitizer leaves out
    // just the two bounds.
    if (!countPeak || !namesPeak) GTEST_SKIP() << "heap use is measured with the address sanitizer";
    // The section, an index of 4 bytes per entry and one name at a time.
    constexpr std::int64_t kBound = 1 << 20;
    // The 74 KB section, 4,000 bytes of index and one name of 65,534 bytes come to about 144 KB,
    // well under the 1 MiB allowed. A thousand names at once would exceed it about sixty times.
    EXPECT_LT(countPeak->peak, kBound);
    EXPECT_LT(namesPeak->peak, kBound);
}

// Declared ahead because the fingerprint uses it and its definition stands further down, with the
// peer check.
QString NameText(const ResourceName& n);

// What a module shows of itself: counts, names and the bytes at every place of the types
// the readers use, the first ones of each. Two readings of one file must agree on it.
std::vector<std::string> Fingerprint(const PeModule& m) {
    std::vector<std::string> out;
    for (const std::uint16_t type :
         {platform::kRtGroupIcon, platform::kRtIcon, std::uint16_t{10}}) {
        const std::size_t count = m.resourceCount(type);
        out.push_back("count " + std::to_string(count));
        // A damaged directory may list thousands of entries, so the first 64 of a type stand for
        // the rest. The full count has already been recorded above.
        for (std::size_t i = 0; i < std::min<std::size_t>(count, 64); ++i) {
            const auto name = m.resourceName(ResourceEntry{type, i});
            // A missing name or resource adds a marker instead of nothing, so the lists of two
            // modules stay aligned and a difference shows at its place.
            out.push_back(name ? NameText(*name).toStdString() : "<no name>");
            const auto bytes = m.findResource(ResourceEntry{type, i});
            out.push_back(bytes ? std::string(bytes->begin(), bytes->end()) : "<none>");
            if (name) {
                // Recorded in addition to the bytes by place, since with repeated names the two
                // may differ.
                const auto byName = m.findResource(type, *name);
                out.push_back(byName ? std::string(byName->begin(), byName->end()) : "<none>");
            }
        }
    }
    return out;
}

// The module of image read from a file of its own (removed once it is open) and from the
// bytes in memory; null where it does not open.
std::pair<std::unique_ptr<PeModule>, std::unique_ptr<PeModule>> OpenBothWays(const Bytes& image) {
    QTemporaryDir dir;
    const QString path = dir.filePath("module.dll");
    std::unique_ptr<PeModule> fromFile;
    // A folder or file that could not be made leaves the first module null, which the callers
    // check before using it. The folder goes away when this returns, so later look-ups depend on
    // the file the module holds open.
    if (dir.isValid() && WriteBytes(path, image)) fromFile = PeModule::open(path.toStdString());
    return {std::move(fromFile), PeModule::fromBytes(image)};
}

TEST(PeModule, AFileCutWhileOpenGivesItsOwnBytesOrNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* file : PeFixtureNames()) {
        for (const bool indexedFirst : {false, true}) {
            SCOPED_TRACE(testing::Message() << file << (indexedFirst ? ", indexed first" : ""));
            const Bytes original = Load(file);
            // Read from memory, so the cut below does not reach it and it keeps telling what the
            // whole file held.
            const auto reference = PeModule::fromBytes(original);
            ASSERT_TRUE(reference);
            const QString path = dir.filePath(QString::fromLatin1(file));
            ASSERT_TRUE(WriteBytes(path, original));
            const auto m = PeModule::open(path.toStdString());
            ASSERT_TRUE(m);
            // In one round the groups are counted while the file is whole, in the other the first
            // count comes after the cut, so the directory is met in both states.
            if (indexedFirst) {
                EXPECT_EQ(m->resourceCount(platform::kRtGroupIcon),
                          reference->resourceCount(platform::kRtGroupIcon));
            }
            // Another program cuts the file while the module is open: what is gone is
            // absent, never zeros or another resource's bytes.
            QFile cut(path);
            ASSERT_TRUE(cut.resize(static_cast<qint64>(original.size() / 2)));
            for (const std::uint16_t type :
                 {platform::kRtGroupIcon, platform::kRtIcon, std::uint16_t{10}}) {
                EXPECT_LE(m->resourceCount(type), reference->resourceCount(type));
                for (std::size_t i = 0; i < m->resourceCount(type); ++i) {
                    const auto bytes = m->findResource(ResourceEntry{type, i});
                    // A resource may be missing after the cut; one that is returned must have
                    // exactly the bytes of the whole file.
                    if (!bytes) continue;
                    const auto expected = reference->findResource(ResourceEntry{type, i});
                    ASSERT_TRUE(expected);
                    EXPECT_EQ(*bytes, *expected);
                }
            }
            // Takes the groups that are left through to the picture. The icons are not looked at,
            // as a group may have lost its images; the calls just have to return.
            for (std::size_t i = 0; i < m->resourceCount(platform::kRtGroupIcon); ++i) {
                platform::ExtractModuleIcon(*m, static_cast<int>(i));
            }
        }
    }
}

TEST(PeModule, ATreeLargerThanOneReadReadsAsFromMemory) {
    // 3,000 groups and their images: the tables alone pass 64 KiB, so the tree is read on
    // in steps, and the look-ups reach every part of it.
    std::vector<std::vector<IcoEntry>> groups;
    // Each image has a text of its own, so a look-up that lands on a neighbour shows. The 3,000
    // language directories of one type alone take 3,000 * 24 = 72,000 bytes, more than 64 KiB.
    for (int i = 0; i < 3000; ++i) {
        const std::string text = "image " + std::to_string(i);
        groups.push_back({IcoEntry(Bytes(text.begin(), text.end()), 32, 32, 4)});
    }
    const auto [fromFile, fromMemory] =
        OpenBothWays(BuildPeImage(PeResourceSection(PeIconTypes(groups))));
    ASSERT_TRUE(fromFile);
    ASSERT_TRUE(fromMemory);
    ASSERT_EQ(fromFile->resourceCount(platform::kRtGroupIcon), groups.size());
    // The fingerprint stops after 64 places of a type, so the far end of the tree is checked
    // separately below.
    EXPECT_EQ(Fingerprint(*fromFile), Fingerprint(*fromMemory));
    // The last group and image, found by identifier, are those of the last place.
    const auto last = static_cast<std::uint16_t>(groups.size());
    EXPECT_EQ(fromFile->findResource(platform::kRtGroupIcon, Id(last)),
              fromFile->findResource(ResourceEntry{platform::kRtGroupIcon, groups.size() - 1}));
    EXPECT_EQ(fromFile->findResource(platform::kRtIcon, Id(last)),
              fromMemory->findResource(platform::kRtIcon, Id(last)));
}

// The data entries of every resource of the first type of a PeResourceSection, in order.
std::vector<std::uint32_t> DataEntries(const Bytes& section) {
    // The values are read without checks, so the section must be an intact one from the builder.
    // Named resources come before numbered ones in the result, as they are stored.
    const platform::ByteReader r(section);
    // The target of the root's first entry lies at 16 + 4 = 20; the mask takes off the bit that
    // marks a subdirectory.
    const std::uint32_t typeDir = *r.u32(20) & 0x7FFFFFFFu;
    const std::uint32_t count = *r.u16(typeDir + 12) + *r.u16(typeDir + 14);
    std::vector<std::uint32_t> out;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Entry i starts at 16 + 8 * i and its target 4 bytes later. This leads to the language
        // directory, whose first target is the data entry.
        const std::uint32_t lang = *r.u32(typeDir + 20 + 8 * i) & 0x7FFFFFFFu;
        out.push_back(*r.u32(lang + 20));
    }
    return out;
}

TEST(PeModule, ReadsOnlyTheSectionsItsResourcesUse) {
    // A 4 MB code section and a small resource section; one resource's data lies in the
    // code section, as the format allows.
    const Bytes code = [] {
        // 4 MiB of filler with the marker at 0x1234. The section is far larger than the heap
        // bounds below, so reading it whole would show.
        Bytes b(4u << 20, 0xCC);
        const Bytes marker = Text("DATA-IN-CODE");
        std::copy(marker.begin(), marker.end(), b.begin() + 0x1234);
        return b;
    }();
    constexpr std::uint32_t kCodeRva = 0x1000, kResourceRva = 0x500000;
    // The second text is as long as the marker, 12 characters. Only the address in its data entry
    // is changed next, so the stored size has to fit the marker already.
    Bytes resources = PeResourceSection(
        {{10, {{Id(1), Text("in resources")}, {Id(2), Text("placeholder!")}}}}, kResourceRva);
    // The first field of a data entry is the address of the data, here 0x1000 + 0x1234 = 0x2234,
    // inside the code section.
    platform::SetU32(resources, DataEntries(resources)[1], kCodeRva + 0x1234);
    const Bytes image =
        BuildPeImageSections({{".text", kCodeRva, code}, {".rsrc", kResourceRva, resources}}, 1);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("code.dll");
    ASSERT_TRUE(WriteBytes(path, image));

    std::unique_ptr<PeModule> m;
    // The module is assigned to a variable outside the lambda, so it stays open for the look-ups
    // after the measurement.
    const auto openPeak = HeapPeak::during([&] { m = PeModule::open(path.toStdString()); });
    ASSERT_TRUE(m);
    auto text = [&](std::uint16_t id) {
        const auto bytes = m->findResource(10, Id(id));
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
    };
    std::string first, second;
    // Both look-ups share one measurement, and the texts are stored outside it so they can be
    // compared once it has ended.
    const auto readPeak = HeapPeak::during([&] {
        first = text(1);
        second = text(2);
    });
    EXPECT_EQ(first, "in resources");
    EXPECT_EQ(second, "DATA-IN-CODE");
    // The bounds need the sanitizer; the contents have been checked in any build.
    if (openPeak && readPeak) {
        EXPECT_LT(openPeak->peak, 1 << 20) << "opening read more than the resources";
        EXPECT_LT(readPeak->peak, 1 << 20) << "a resource in the code section read all of it";
    }

    // Cut while open, before anything was looked up: the resources whose bytes are gone
    // are absent.
    m = PeModule::open(path.toStdString());
    ASSERT_TRUE(m);
    QFile cut(path);
    // Keeps the first 4,096 bytes of the file. The marker lies 0x1234 bytes into its section and
    // so beyond them.
    ASSERT_TRUE(cut.resize(0x1000));
    EXPECT_EQ(text(1), "<none>");
    EXPECT_EQ(text(2), "<none>");
}

TEST(PeModule, TheFirstSectionHoldingAnAddressGivesItsBytes) {
    // A section listed before the resource section, at addresses inside the resource
    // section's or elsewhere; a resource's data entry names an address inside both in the
    // first case: the earlier section's bytes are the resource's.
    constexpr std::uint32_t kResourceRva = 0x2000;
    const Bytes marker = Text("EARLY-BYTES");
    const struct {
        const char* what;
        std::uint32_t earlyRva;
        std::uint32_t earlySize;  // in memory
        std::optional<std::uint32_t> earlyRawSize;
        bool fromEarly;
    } cases[] = {
        {"inside the resource section", kResourceRva + 0x40, 0x100, std::nullopt, true},
        {"elsewhere", 0x8000, 0x100, std::nullopt, false},
        // Its raw data ends where the resource section starts; the zero-filled rest of it in
        // memory is not in the file and holds nothing.
        {"only its zero-filled tail over the resource section", kResourceRva - 0x200, 0x1000, 0x200,
         false},
    };
    // In the third case the early section starts at 0x1E00 and its 0x200 bytes in the file end at
    // 0x2000. The wanted address, 0x2050, is inside its 0x1000 bytes of memory but behind its
    // data, so the resource section must answer.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes resources = PeResourceSection({{10, {{Id(1), marker}}}}, kResourceRva);
        // In the first case the early section starts at 0x2040 and has the marker at 0x10, which
        // is the same address, 0x2050.
        platform::SetU32(resources, DataEntries(resources)[0], kResourceRva + 0x50);
        Bytes early(c.earlySize, 0xEE);
        std::copy(marker.begin(), marker.end(), early.begin() + 0x10);
        PeSectionDef earlySection{".early", c.earlyRva, early};
        earlySection.rawSize = c.earlyRawSize;
        const Bytes image =
            BuildPeImageSections({earlySection, {".rsrc", kResourceRva, resources}}, 1);
        // When the early section does not hold the address, the expected bytes are whatever the
        // resource section has at 0x50. They are taken after the data entry was patched, so they
        // match the image.
        const Bytes expected =
            c.fromEarly ? marker
                        : Bytes(resources.begin() + 0x50, resources.begin() + 0x50 + marker.size());
        const auto [fromFile, fromMemory] = OpenBothWays(image);
        ASSERT_TRUE(fromFile);
        ASSERT_TRUE(fromMemory);
        EXPECT_EQ(fromFile->findResource(10, Id(1)), expected);
        EXPECT_EQ(fromMemory->findResource(10, Id(1)), expected);
    }
}

TEST(PeModule, OverlappingSectionsCostNoMoreThanTheFile) {
    // 40 sections that all claim the file's first 64 KB, and a resource in each: reading
    // every one would hold 40 copies of them, 10 times the file.
    constexpr std::uint32_t kSections = 40;
    constexpr std::uint32_t kResourceRva = 0x1000;
    std::vector<PeResourceDef> defs;
    // One byte per resource, so each look-up below returns a single byte of the section it points
    // into.
    for (std::uint16_t i = 1; i <= kSections; ++i) defs.push_back({Id(i), Text("x")});
    Bytes resources = PeResourceSection({{10, defs}}, kResourceRva);
    const auto entries = DataEntries(resources);
    std::vector<PeSectionDef> sections = {{".rsrc", kResourceRva, resources},
                                          {".data", 0x10000, Bytes(192u << 10, 1)}};
    for (std::uint32_t i = 0; i < kSections; ++i) {
        // The addresses lie 0x10000 apart, the size each section claims, so the sections are apart
        // in memory and overlap in the file alone.
        PeSectionDef s{".dup", 0x100000 + 0x10000 * i, Bytes(0x1000, 0)};
        // File offset 0 makes the section begin with the module's own headers, in place of the
        // bytes given for it.
        s.rawPointer = 0;
        s.rawSize = 64u << 10;
        sections.push_back(s);
        // Resource i points 0x10 * i into section i. As that section starts at file offset 0, the
        // same number is the place of the byte in the file: 0x20 for i = 2.
        platform::SetU32(resources, entries[i], s.rva + 0x10 * i);
    }
    // The section list took its copy of the resources before the addresses were patched, so the
    // finished bytes have to be put in before the image is built.
    sections[0].bytes = resources;
    const Bytes image = BuildPeImageSections(sections, 0);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("overlap.dll");
    ASSERT_TRUE(WriteBytes(path, image));

    const auto m = PeModule::open(path.toStdString());
    ASSERT_TRUE(m);
    std::size_t found = 0;
    const auto use = HeapPeak::during([&] {
        for (std::size_t i = 0; i < kSections; ++i) {
            if (const auto bytes = m->findResource(ResourceEntry{10, i})) {
                ++found;
                // Each reads the file's own bytes at its place.
                EXPECT_EQ(Bytes(bytes->begin(), bytes->end()),
                          Bytes(image.begin() + 0x10 * i, image.begin() + 0x10 * i + 1));
            }
        }
    });
    EXPECT_EQ(found, kSections);
    // What the module keeps of the sections (the file reads themselves may buffer).
    if (use) {
        // 40 copies of 64 KiB would be 2,621,440 bytes. The bound applies to what is still held
        // after the look-ups, not to the peak.
        EXPECT_LE(use->held, static_cast<std::int64_t>(image.size()));
    }
}

// --- Peer check: wrestool reads the same groups and images --------------------------------

std::vector<QString> WrestoolGroupNames(const QString& file) {
    std::vector<QString> names;
    const auto out = ToolOutput("wrestool", {"-l", "--type=14", file});
    // A failed run gives no names; for a module that has groups the caller's comparison of the two
    // sizes then fails.
    if (!out) return names;
    // The listing puts names in quotes and leaves numbers bare. The first group takes the quote if
    // there is one and \1 asks for the same at the end, so 'APPICON' and 7 both arrive in the
    // second group without quotes.
    static const QRegularExpression re("--name=('?)([^' ]+)\\1");
    for (const QString& line : QString::fromUtf8(*out).split('\n', Qt::SkipEmptyParts)) {
        const auto match = re.match(line);
        if (match.hasMatch()) names.push_back(match.captured(2));
    }
    return names;
}

// Numbers become decimal text, the form wrestool prints, so names from both sides compare as plain
// strings.
QString NameText(const ResourceName& n) {
    return n.isId ? QString::number(n.id) : QString::fromStdU16String(n.name);
}

TEST(PeModulePeer, GroupsAndChosenImagesMatchWrestool) {
    if (!HaveTool("wrestool")) GTEST_SKIP() << "wrestool (icoutils) not installed";
    // The look-up weighs the images of a group by colour depth, so different depths can lead to
    // different images of the same group.
    for (const int depth : {4, 8, 32}) {
        for (const char* file : PeFixtureNames()) {
            SCOPED_TRACE(testing::Message() << file << " at depth " << depth);
            const QString path = PeFixture(file);
            const auto m = PeModule::open(path.toStdString());
            ASSERT_TRUE(m);
            const auto groups = Enumerated(*m, platform::kRtGroupIcon);
            const auto peerNames = WrestoolGroupNames(path);
            // Fatal on a mismatch, because the loop below uses one index for both lists.
            ASSERT_EQ(groups.size(), peerNames.size());
            EXPECT_EQ(platform::ExtractIconCount(path.toStdString()),
                      static_cast<int>(groups.size()));
            for (std::size_t i = 0; i < groups.size(); ++i) {
                EXPECT_EQ(NameText(groups[i]), peerNames[i]);
                const auto group = m->findResource(platform::kRtGroupIcon, groups[i]);
                ASSERT_TRUE(group);
                const auto peerGroup = ToolOutput(
                    "wrestool", {"-x", "--type=14", "--name=" + peerNames[i], "--raw", path});
                ASSERT_TRUE(peerGroup);
                EXPECT_EQ(Bytes(group->begin(), group->end()), ToBytes(*peerGroup));

                const std::uint16_t id = platform::LookupIconIdFromDirectory(*group, true, depth);
                // 0 means that no image was chosen, and there would be nothing to ask the tool
                // for.
                ASSERT_NE(id, 0);
                const auto image = m->findResource(platform::kRtIcon, ResourceName::fromId(id));
                ASSERT_TRUE(image);
                const auto peerImage = ToolOutput(
                    "wrestool", {"-x", "--type=3", "--name=" + QString::number(id), "--raw", path});
                ASSERT_TRUE(peerImage);
                EXPECT_EQ(Bytes(image->begin(), image->end()), ToBytes(*peerImage));
            }
        }
    }
}

// --- Robustness: truncated and damaged copies of every fixture ----------------------------

// Everything a reader does with a module; returns how many resources it reached. A damaged
// directory may list thousands of names; the first ones show everything the rest would.
std::size_t Exercise(const PeModule& m, bool extract = true) {
    constexpr int kNamesPerType = 64;
    std::size_t reached = 0;
    for (const std::uint16_t type :
         {platform::kRtGroupIcon, platform::kRtIcon, std::uint16_t{10}}) {
        int seen = 0;
        platform::EnumResourceNames(m, type, [&](const ResourceName& n) {
            if (const auto bytes = m.findResource(type, n)) {
                // Counts look-ups by name alone; those by place further down are not added. The
                // truncation test compares these totals with each other.
                ++reached;
                // The span's ends: past the buffer they trip the sanitizer.
                if (!bytes->empty()) {
                    // The volatile target keeps the compiler from dropping the two reads, which
                    // are there to touch both ends of the span.
                    volatile std::uint8_t ends = bytes->front() ^ bytes->back();
                    (void)ends;
                }
                if (type == platform::kRtGroupIcon) platform::LookupIconIdFromDirectory(*bytes);
            }
            // Ends the enumeration after 64 names, whether or not they led to a resource.
            return ++seen < kNamesPerType;
        });
        // Goes over the same entries by place, which also reaches those hidden behind an earlier
        // entry of the same name.
        for (std::size_t i = 0; i < std::min<std::size_t>(m.resourceCount(type), kNamesPerType);
             ++i) {
            if (const auto bytes = m.findResource(ResourceEntry{type, i});
                bytes && !bytes->empty()) {
                volatile std::uint8_t ends = bytes->front() ^ bytes->back();
                (void)ends;
            }
        }
    }
    // Decoding icons costs much more than the look-ups, so callers with thousands of copies switch
    // it off for most of them.
    if (extract) {
        const auto groups = m.resourceCount(platform::kRtGroupIcon);
        for (std::size_t i = 0; i < std::min<std::size_t>(groups, 8); ++i) {
            platform::ExtractModuleIcon(m, static_cast<int>(i));
        }
    }
    return reached;
}

std::uint64_t ResourceSectionOffset(const Bytes& b) {
    // Section names fill 8 bytes, padded with zeros; comparing all 8 keeps longer names with the
    // same beginning from matching.
    static const char name[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
    const auto at =
        std::search(b.begin(), b.begin() + std::min<std::size_t>(b.size(), 0x400), name, name + 8);
    // 0 stands for "not found", which the caller checks before it uses the offset.
    if (at == b.begin() + std::min<std::size_t>(b.size(), 0x400)) return 0;
    // In a section header the file offset of the data stands 20 bytes after the start of the name.
    return *platform::ByteReader(b).u32(static_cast<std::uint64_t>(at - b.begin()) + 20);
}

TEST(PeModuleRobustness, EveryTruncationIsSafe) {
    for (const char* file : PeFixtureNames()) {
        SCOPED_TRACE(file);
        const Bytes full = Load(file);
        const auto whole = PeModule::fromBytes(full);
        ASSERT_TRUE(whole);
        // The whole file sets the upper limit: no prefix of it may reach more resources than this.
        const std::size_t all = Exercise(*whole);
        std::size_t previous = 0;
        for (std::size_t n = 0; n < full.size(); ++n) {
            // An exact-size heap copy: reading one byte past it trips the sanitizer.
            const auto m = PeModule::fromBytes(Bytes(full.begin(), full.begin() + n));
            // Decoding is the image decoder's business; a sample of lengths goes that far.
            const std::size_t reached = m ? Exercise(*m, n % 64 == 0) : 0;
            // A longer prefix never reaches fewer resources once the headers are whole.
            if (m) {
                EXPECT_GE(reached, previous) << "length " << n;
                // Lengths at which the module does not open leave this as it was, so the next one
                // that opens is compared with the last that did.
                previous = reached;
            }
            EXPECT_LE(reached, all);
        }
    }
}

TEST(PeModuleRobustness, RandomByteDamageIsSafe) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::uint32_t seed = 1;
    for (const char* file : PeFixtureNames()) {
        SCOPED_TRACE(file);
        const Bytes full = Load(file);
        const std::uint64_t rsrc = ResourceSectionOffset(full);
        // A missing section would give 0 and aim the second damage range at the headers instead of
        // the resource tree.
        ASSERT_NE(rsrc, 0u);
        // The ranges named are the first 0x400 bytes, with the headers, and the first 0x200 of the
        // resource section, where the tree begins. Each fixture gets its own fixed seed, counted
        // up from 1.
        ByteFlipper flipper(full, {{0, 0x400}, {rsrc, 0x200}}, seed++);
        int opened = 0;
        for (int i = 0; i < 3000; ++i) {
            const Bytes damaged = flipper.next();
            if (const auto m = PeModule::fromBytes(damaged)) {
                ++opened;
                // Every eighth copy is taken as far as decoding icons, the others stop at the
                // look-ups.
                Exercise(*m, i % 8 == 0);
            }
            // Now and then through the file and the path-based calls; the file reads its
            // tree in steps and must see what the whole bytes show.
            if (i % 50 == 0) {
                const QString path = dir.filePath("damaged.dll");
                ASSERT_TRUE(WriteBytes(path, damaged));
                const auto inMemory = PeModule::fromBytes(damaged);
                const auto fromFile = PeModule::open(path.toStdString());
                // Both ways must agree on whether the damaged copy opens at all. The check is
                // fatal, since the fingerprints below dereference both modules once one is known
                // to exist.
                ASSERT_EQ(!inMemory, !fromFile);
                if (inMemory) {
                    EXPECT_EQ(Fingerprint(*fromFile), Fingerprint(*inMemory));
                }
                const int count = platform::ExtractIconCount(path.toStdString());
                // Asks for each icon the damaged file claims to have; null icons are a fine answer
                // and are not reported.
                for (int k = 0; k < count; ++k) platform::ExtractIcon(path.toStdString(), k);
            }
        }
        // Makes sure that some damaged copies still opened; otherwise the look-ups would not have
        // been run at all.
        EXPECT_GT(opened, 0);
    }
}

}  // namespace
