// What keeping a sample in the measurement store adds to a tick, written directly (one synced
// commit) or queued for the writer's thread, with the 99th percentile as a counter; and how
// long opening a store and reading back a record of a million samples take. The store lives in
// the system's temporary folder (VARDEN_BENCH_DIR to choose another disk).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "core/platform/system_clock.h"
#include "store/measurement_store.h"
#include "store/store_journal.h"
#include "store/store_writer.h"

namespace varden {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path BenchFolder(const std::string& name) {
    const char* chosen = std::getenv("VARDEN_BENCH_DIR");
    const fs::path folder = (chosen != nullptr ? fs::path(chosen) : fs::temp_directory_path()) /
                            ("varden_store_bench_" + std::to_string(getpid()) + "_" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

RunInfo Run() {
    RunInfo info;
    info.sourceKind = "lamp";
    info.intervalSeconds = 1;
    return info;
}

StabilitySample Sample(uint32_t i) {
    return StabilitySample{i, 0.01 * std::sin(i * 0.001)};
}

// The 50th and 99th percentile of the times the loop took, in microseconds.
void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    std::sort(micros.begin(), micros.end());
    if (micros.empty()) {
        return;
    }
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
}

// Times `tick(i)` once per iteration, as the poll tick would call it. Ticks come at least
// 100 ms apart: a short untimed pause lets a writer thread run between them.
template <typename Tick>
void TimeTicks(benchmark::State& state, std::vector<double>& micros, Tick tick) {
    uint32_t i = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        tick(i);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        ++i;
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        state.ResumeTiming();
    }
}

void BM_StoreSampleDirect(benchmark::State& state) {
    const fs::path folder = BenchFolder("direct");
    SystemClock clock;
    MeasurementStore store;
    store.Open((folder / "store.sqlite").string(), clock);
    const int64_t run = *store.BeginRun(Run());
    std::vector<double> micros;
    uint32_t i = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        store.AppendSample(run, i, Sample(i), i);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        ++i;
    }
    ReportPercentiles(state, micros);
    fs::remove_all(folder);
}
BENCHMARK(BM_StoreSampleDirect)->Iterations(2000);

// The tick's part only: the writer's thread commits meanwhile, as it would between ticks.
void BM_StoreSampleQueued(benchmark::State& state) {
    const fs::path folder = BenchFolder("queued");
    SystemClock clock;
    auto store = std::make_unique<MeasurementStore>();
    store->Open((folder / "store.sqlite").string(), clock);
    std::vector<double> micros;
    {
        StoreWriter writer(std::move(store));
        const int64_t run = *writer.BeginRun(Run());
        TimeTicks(state, micros, [&](uint32_t i) {
            writer.Post(
                [run, i](MeasurementStore& s) { return s.AppendSample(run, i, Sample(i), i); });
        });
    }
    ReportPercentiles(state, micros);
    fs::remove_all(folder);
}
BENCHMARK(BM_StoreSampleQueued)->Iterations(5000);

// A store holding one record of a million samples, written once for the two benchmarks below
// and removed at exit.
struct MillionSamples {
    MillionSamples() {
        SystemClock clock;
        MeasurementStore store;
        store.Open(file.string(), clock);
        const int64_t run = *store.BeginRun(Run());
        store.Begin();
        for (uint32_t i = 0; i < 1000000; ++i) {
            store.AppendSample(run, i, Sample(i), 1363269600 + i);
        }
        store.Commit();
    }
    ~MillionSamples() { fs::remove_all(file.parent_path()); }
    const fs::path file = BenchFolder("million") / "store.sqlite";
};

const fs::path& MillionSampleStore() {
    static const MillionSamples store;
    return store.file;
}

// What the recording's tick itself calls: the panel's journal in the store, a sample and, one
// tick in ten, an event. The run is started without waiting for the store.
void BM_JournalSampleInATick(benchmark::State& state) {
    const fs::path folder = BenchFolder("journal");
    SystemClock clock;
    auto store = std::make_unique<MeasurementStore>();
    store->Open((folder / "store.sqlite").string(), clock);
    std::vector<double> micros;
    {
        StoreJournal journal(std::move(store));
        const JournalRun run = journal.BeginRun(Run());
        StabilityEvent event;
        std::snprintf(event.text, sizeof event.text, "Shutter Closed");
        TimeTicks(state, micros, [&](uint32_t i) {
            journal.Sample(run, i, Sample(i), i);
            if (i % 10 == 0) {
                journal.Event(run, i / 10, event);
            }
        });
    }
    ReportPercentiles(state, micros);
    fs::remove_all(folder);
}
BENCHMARK(BM_JournalSampleInATick)->Iterations(5000);

void BM_OpenMillionSampleStore(benchmark::State& state) {
    const std::string path = MillionSampleStore().string();
    SystemClock clock;
    for (auto _ : state) {
        MeasurementStore store;
        benchmark::DoNotOptimize(store.Open(path, clock));
    }
}
BENCHMARK(BM_OpenMillionSampleStore)->Unit(benchmark::kMillisecond);

void BM_RecoverMillionSamples(benchmark::State& state) {
    const std::string path = MillionSampleStore().string();
    SystemClock clock;
    MeasurementStore store;
    store.Open(path, clock);
    const int64_t run = store.UnexportedRuns().front().id;
    for (auto _ : state) {
        StabilityRecord record;
        store.ReadStability(run, record);
        benchmark::DoNotOptimize(record.samples.Count());
    }
}
BENCHMARK(BM_RecoverMillionSamples)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varden

BENCHMARK_MAIN();
