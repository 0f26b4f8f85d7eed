// Writing a pane as a 32-bit icon library against writing it as a 16-bit one, per icon:
// 10,000 icons in the 32-bit form (past what the 16-bit form holds) and 2,700 in the 16-bit
// form (near its limit). PeOverNe's "ratio" counter is the 32-bit form's time per icon over
// the 16-bit form's.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <chrono>

#include "bench_records.h"
#include "core/library_writer.h"
#include "core/pe_library_writer.h"

namespace {

constexpr int kPeIcons = 10000;
constexpr int kNeIcons = 2700;

void WriteForm(benchmark::State& state, glyph::LibraryForm form) {
    glyph::IconVectorPane pane;
    bench::Fill(pane, static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("bench.icl")).toStdString();
    glyph::DroppedMessages quiet;
    for (auto _ : state)
        if (!glyph::WriteIconLibraryAs(quiet, pane, path, form))
            state.SkipWithError("write failed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
void WritePeLibrary(benchmark::State& state) { WriteForm(state, glyph::LibraryForm::Pe32); }
void WriteNeLibrary(benchmark::State& state) { WriteForm(state, glyph::LibraryForm::Ne16); }
BENCHMARK(WritePeLibrary)->Arg(kPeIcons)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteNeLibrary)->Arg(kNeIcons)->Unit(benchmark::kMillisecond);

// Both writes in each iteration, timed apart, so that the ratio comes from one run.
void PeOverNe(benchmark::State& state) {
    glyph::IconVectorPane pe, ne;
    bench::Fill(pe, kPeIcons);
    bench::Fill(ne, kNeIcons);
    QTemporaryDir dir;
    const std::string pePath = dir.filePath(QStringLiteral("pe.icl")).toStdString();
    const std::string nePath = dir.filePath(QStringLiteral("ne.icl")).toStdString();
    using Clock = std::chrono::steady_clock;
    Clock::duration peTime{}, neTime{};
    glyph::DroppedMessages quiet;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!glyph::WritePeIconLibrary(quiet, pe, pePath))
            state.SkipWithError("32-bit write failed");
        const auto t1 = Clock::now();
        if (!glyph::WriteIconLibrary(quiet, ne, nePath)) state.SkipWithError("16-bit write failed");
        neTime += Clock::now() - t1;
        peTime += t1 - t0;
    }
    const double pePerIcon = std::chrono::duration<double>(peTime).count() / kPeIcons;
    const double nePerIcon = std::chrono::duration<double>(neTime).count() / kNeIcons;
    const double runs = static_cast<double>(state.iterations());
    state.counters["pe_us_per_icon"] = 1e6 * pePerIcon / runs;
    state.counters["ne_us_per_icon"] = 1e6 * nePerIcon / runs;
    state.counters["ratio"] = nePerIcon > 0 ? pePerIcon / nePerIcon : 0;
}
BENCHMARK(PeOverNe)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
