// Writing a pane of 2,000 icons as a library (past 1 MiB, so with the larger shift) and one
// of 1,000 (shift 4), to a temporary directory.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "bench_records.h"
#include "core/library_writer.h"

namespace {

void WriteLibrary(benchmark::State& state) {
    glyph::IconVectorPane pane;
    bench::Fill(pane, static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.icl"));
    glyph::DroppedMessages quiet;
    for (auto _ : state) {
        if (!glyph::WriteIconLibrary(quiet, pane, path.toStdString()))
            state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}
BENCHMARK(WriteLibrary)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
