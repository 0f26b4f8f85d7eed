// Loading large icon libraries (2,700 is near the most one can hold): the 16-bit road reads
// every icon by index.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "core/library_writer.h"
#include "core/loader.h"
#include "support/dib_builder.h"
#include "support/record_maker.h"

namespace {

// A 32x32 16-colour icon image, its table black, whose pixels follow seed.
std::vector<std::uint8_t> Image(int seed) {
    glyph::test::Dib d(32, 32, 4);
    d.sizeImage = 0;
    d.palette.assign(16, 0);
    for (std::size_t i = 104; i < 616; ++i)
        d.bitmap.push_back(static_cast<std::uint8_t>(seed * 31 + i));
    return glyph::test::BuildDib(d);
}

void BM_LoadLibrary(benchmark::State& state) {
    glyph::DroppedMessages quiet;
    const int n = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.icl"));
    {
        glyph::IconVectorPane pane;
        for (int i = 0; i < n; ++i) {
            pane.m_records.push_back(glyph::test::MakeRecord(Image(i)));
        }
        glyph::WriteIconLibrary(quiet, pane, path.toStdString());
    }
    for (auto _ : state) {
        glyph::IconVectorPane pane;
        benchmark::DoNotOptimize(glyph::LoadIcons(quiet, pane, path.toStdString(), false));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LoadLibrary)->Arg(300)->Arg(2700)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
