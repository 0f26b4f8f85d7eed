// Loading large icon libraries (2,700 is near the most one can hold): the 16-bit road reads
// every icon by index.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstring>

#include "core/library_writer.h"
#include "core/loader.h"

namespace {

// A 32x32 16-colour icon image whose pixels follow seed.
std::vector<std::uint8_t> Image(int seed) {
    std::vector<std::uint8_t> img(744, 0);
    const std::uint8_t header[] = {40, 0, 0, 0, 32, 0, 0, 0, 64, 0, 0, 0, 1, 0, 4, 0};
    std::memcpy(img.data(), header, sizeof header);
    for (std::size_t i = 104; i < 616; ++i) img[i] = static_cast<std::uint8_t>(seed * 31 + i);
    return img;
}

void BM_LoadLibrary(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.icl"));
    {
        glyph::IconVectorPane pane;
        for (int i = 0; i < n; ++i) {
            const auto img = Image(i);
            auto block = std::make_unique<std::uint8_t[]>(img.size());
            std::memcpy(block.get(), img.data(), img.size());
            pane.m_records.push_back(std::make_unique<glyph::CIconEntry>(
                std::move(block), static_cast<std::uint32_t>(img.size()), std::string(), -1));
        }
        glyph::WriteIconLibrary(pane, path.toStdString());
    }
    for (auto _ : state) {
        glyph::IconVectorPane pane;
        benchmark::DoNotOptimize(glyph::LoadIcons(pane, path.toStdString(), false));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LoadLibrary)->Arg(300)->Arg(2700)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
