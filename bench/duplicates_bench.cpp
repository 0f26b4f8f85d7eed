// Finding duplicates among 10,000 icons (one in ten a copy of an earlier one): the hashing
// finder against the plain pairwise scan of Eliminate Duplicates, in the same run.
#include <benchmark/benchmark.h>

#include <random>

#include "core/duplicates.h"
#include "platform/byte_reader.h"
#include "support/pairwise_duplicates.h"

namespace {

// 32x32 16-colour images sharing header and palette, as icons of one library do, so the
// pairwise comparisons run past the first hundred bytes before they differ.
glyph::IconRecords MakePane(int count) {
    constexpr std::uint32_t kSize = 744;
    std::mt19937 random(7);
    std::vector<std::vector<std::uint8_t>> images;
    glyph::IconRecords records;
    for (int i = 0; i < count; ++i) {
        std::vector<std::uint8_t> image(kSize, 0);
        if (i > 0 && random() % 10 == 0) {
            image = images[random() % images.size()];
        } else {
            std::span<std::uint8_t> b(image);
            platform::SetU32(b, 0, 40);
            platform::SetU32(b, 4, 32);
            platform::SetU32(b, 8, 64);
            platform::SetU16(b, 12, 1);
            platform::SetU16(b, 14, 4);
            for (std::uint32_t p = 0; p < 16; ++p) platform::SetU32(b, 40 + 4 * p, p * 0x111111);
            for (std::uint32_t k = 104; k < kSize; ++k) b[k] = static_cast<std::uint8_t>(random());
        }
        images.push_back(image);
        auto record = std::make_unique<glyph::CIconEntry>();
        record->m_pBits = std::make_unique<std::uint8_t[]>(kSize);
        std::copy(image.begin(), image.end(), record->m_pBits.get());
        record->m_nSize = kSize;
        records.push_back(std::move(record));
    }
    return records;
}

const glyph::IconRecords& Pane() {
    static const glyph::IconRecords pane = MakePane(10000);
    return pane;
}

void FindDuplicatesHashed(benchmark::State& state) {
    const auto& pane = Pane();
    std::size_t found = 0;
    for (auto _ : state) {
        auto result = glyph::FindDuplicates(pane);
        found = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["duplicates"] = static_cast<double>(found);
}
BENCHMARK(FindDuplicatesHashed)->Unit(benchmark::kMillisecond);

void FindDuplicatesPairwise(benchmark::State& state) {
    const auto& pane = Pane();
    std::size_t found = 0;
    for (auto _ : state) {
        auto result = glyph::test::PairwiseDuplicates(pane);
        found = result.size();
        benchmark::DoNotOptimize(result);
    }
    if (found != glyph::FindDuplicates(pane).size()) state.SkipWithError("results differ");
    state.counters["duplicates"] = static_cast<double>(found);
}
BENCHMARK(FindDuplicatesPairwise)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
