// The cost of taking one sample into the stability figures (whole record and last minute), at
// one sample a second as the shortest interval gives, against storing the sample alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/stability/stability_figures.h"

namespace varden {
namespace {

constexpr uint32_t kSamples = 1 << 16;

std::vector<double> Deviations() {
    std::vector<double> deviations(kSamples);
    for (uint32_t i = 0; i < kSamples; ++i) {
        deviations[i] = 0.01 * std::sin(i * 0.001) + 1e-4 * (i % 7);
    }
    return deviations;
}

void BM_StabilityFiguresAdd(benchmark::State& state) {
    const std::vector<double> deviations = Deviations();
    StabilityFigures figures;
    uint32_t seconds = 0;
    for (auto _ : state) {
        ++seconds;
        figures.Add(seconds, deviations[seconds % kSamples]);
    }
    benchmark::DoNotOptimize(figures.Whole());
    benchmark::DoNotOptimize(figures.LastMinute());
}
BENCHMARK(BM_StabilityFiguresAdd);

void BM_StoreSampleOnly(benchmark::State& state) {
    const std::vector<double> deviations = Deviations();
    std::vector<double> stored(kSamples);
    uint32_t seconds = 0;
    for (auto _ : state) {
        ++seconds;
        stored[seconds % kSamples] = deviations[seconds % kSamples];
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StoreSampleOnly);

// Reading both sets of figures, as the page does after each sample.
void BM_StabilityFiguresRead(benchmark::State& state) {
    const std::vector<double> deviations = Deviations();
    StabilityFigures figures;
    for (uint32_t i = 0; i < 1000; ++i) {
        figures.Add(i + 1, deviations[i]);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(figures.Whole());
        benchmark::DoNotOptimize(figures.LastMinute());
    }
}
BENCHMARK(BM_StabilityFiguresRead);

}  // namespace
}  // namespace varden

BENCHMARK_MAIN();
