// Showing the icons of a 2,000-icon library one cell at a time, as Skimlet's grid does when
// it scrolls: extracting by path (the file opened and its table read for every icon) against
// an icon source opened once per file. PE and 16-bit NE libraries of 32x32 4-bit icons.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "platform/extract_icon.h"
#include "platform/icon_source.h"
#include "tests/support/ne_builder.h"
#include "tests/support/pe_builder.h"
#include "tests/support/test_files.h"

namespace {

using platform::Bytes;

constexpr int kIcons = 2000;

QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

QString PeLibrary() {
    static const QString path = [] {
        std::vector<std::vector<glyph::test::IcoEntry>> groups;
        for (int i = 1; i <= kIcons; ++i)
            groups.push_back({glyph::test::SeededDib(32, 32, 4, static_cast<std::uint8_t>(i))});
        const QString p = Folder().filePath("big.dll");
        glyph::test::WriteBytes(p, glyph::test::BuildPeImage(glyph::test::PeResourceSection(
                                       glyph::test::PeIconTypes(groups, true))));
        return p;
    }();
    return path;
}

// Blocks of 64 bytes, so 2,000 images lie within the 16-bit block offsets.
glyph::test::NeOptions Wide() {
    glyph::test::NeOptions options;
    options.alignShift = 6;
    return options;
}

QString NeLibrary() {
    static const QString path = [] {
        std::vector<std::vector<glyph::test::NeIconImageDef>> groups(kIcons, {{32, 32, 4}});
        const QString p = Folder().filePath("big.icl");
        glyph::test::WriteBytes(
            p, glyph::test::BuildNeModule(glyph::test::NeIconTypes(groups), Wide()).bytes);
        return p;
    }();
    return path;
}

QString Library(int kind) { return kind == 0 ? PeLibrary() : NeLibrary(); }

// Every icon of the library, by path each time.
void BM_ExtractByPath(benchmark::State& state) {
    const QString path = Library(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (int i = 0; i < kIcons; ++i)
            benchmark::DoNotOptimize(platform::ExtractIcon(path.toStdString(), i));
    }
    state.SetItemsProcessed(state.iterations() * kIcons);
}

// Every icon of the library through one source, opened with the file.
void BM_IconSource(benchmark::State& state) {
    const QString path = Library(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const platform::IconSource source(path.toStdString());
        for (int i = 0; i < source.count(); ++i) benchmark::DoNotOptimize(source.icon(i));
    }
    state.SetItemsProcessed(state.iterations() * kIcons);
}

BENCHMARK(BM_ExtractByPath)->ArgName("ne")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconSource)->ArgName("ne")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
