// Writing a pane of 2,000 icons as a library (past 1 MiB, so with the larger shift) and one
// of 1,000 (shift 4), to a temporary directory.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>

#include "core/library_writer.h"
#include "platform/byte_reader.h"

namespace {

// A 32x32 16-colour icon image whose pixels depend on seed.
std::unique_ptr<glyph::CIconEntry> Icon(unsigned seed) {
    constexpr std::uint32_t kSize = 744;
    auto bits = std::make_unique<std::uint8_t[]>(kSize);
    std::span<std::uint8_t> b(bits.get(), kSize);
    platform::SetU32(b, 0, 40);
    platform::SetU32(b, 4, 32);
    platform::SetU32(b, 8, 64);
    platform::SetU16(b, 12, 1);
    platform::SetU16(b, 14, 4);
    for (std::uint32_t i = 40; i < kSize; ++i) b[i] = static_cast<std::uint8_t>(i * 31 + seed * 7);
    auto record = std::make_unique<glyph::CIconEntry>();
    record->m_pBits = std::move(bits);
    record->m_nSize = kSize;
    return record;
}

void WriteLibrary(benchmark::State& state) {
    glyph::IconVectorPane pane;
    for (int i = 0; i < state.range(0); ++i)
        pane.Records().push_back(Icon(static_cast<unsigned>(i)));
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
