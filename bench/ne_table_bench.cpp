// The resource table of a 10,000-icon NE library (every group and image in its own block,
// shift 8 as a library past 1 MiB needs): reading the table, counting the icons, and
// extracting the last icon, each from a fresh open of the file as the callers do.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "platform/extract_icon.h"
#include "platform/ne_module.h"
#include "tests/support/ne_builder.h"
#include "tests/support/test_files.h"

namespace {

constexpr int kIcons = 10000;

const QString& LibraryPath() {
    static QTemporaryDir dir;
    static const QString path = [] {
        std::vector<std::vector<glyph::test::NeIconImageDef>> groups(kIcons, {{32, 32, 4}});
        glyph::test::NeOptions options;
        options.alignShift = 8;
        const QString p = dir.filePath("large.icl");
        glyph::test::WriteBytes(
            p, glyph::test::BuildNeModule(glyph::test::NeIconTypes(groups), options).bytes);
        return p;
    }();
    return path;
}

void BM_ReadNeResourceTable(benchmark::State& state) {
    const QString& path = LibraryPath();
    for (auto _ : state) {
        platform::InputFile file;
        file.open(path.toStdString());
        auto table = platform::ReadNeResourceTable(file);
        benchmark::DoNotOptimize(table);
        if (!table || table->types.size() != 2 || table->types[0].entries.size() != kIcons) {
            state.SkipWithError("unexpected table");
            break;
        }
    }
}
BENCHMARK(BM_ReadNeResourceTable)->Unit(benchmark::kMicrosecond);

void BM_ExtractIconCount(benchmark::State& state) {
    const QString& path = LibraryPath();
    for (auto _ : state) {
        const int count = platform::ExtractIconCount(path.toStdString());
        benchmark::DoNotOptimize(count);
        if (count != kIcons) {
            state.SkipWithError("unexpected count");
            break;
        }
    }
}
BENCHMARK(BM_ExtractIconCount)->Unit(benchmark::kMicrosecond);

void BM_ExtractLastIcon(benchmark::State& state) {
    const QString& path = LibraryPath();
    for (auto _ : state) {
        auto icon = platform::ExtractIcon(path.toStdString(), kIcons - 1);
        benchmark::DoNotOptimize(icon);
        if (icon.isNull()) {
            state.SkipWithError("no icon");
            break;
        }
    }
}
BENCHMARK(BM_ExtractLastIcon)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
