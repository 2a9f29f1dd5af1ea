// The facility history at the scale of a facility: five years of daily runs from twenty
// microscopes (a capture a week, a stability run of an hour on the other days), read, grouped
// with its warnings and one microscope's history drawn; from the local store, and from the
// facility database when a server is there (run through pg_virtualenv). Also the push
// throughput in rows per second.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/platform/system_clock.h"
#include "facility/facility_push.h"
#include "facility/facility_schema.h"
#include "facility/fading_lamp.h"
#include "facility/history_sources.h"
#include "gui/facility/history_chart.h"

namespace varden {
namespace {

constexpr int kMicroscopes = 20;
constexpr int kDays = 5 * 365;

// The days of history each microscope has: five years, or a month for the short run among the
// tests (VARDEN_BENCH_SMOKE set), which only shows that every step still runs.
int Days() {
    return std::getenv("VARDEN_BENCH_SMOKE") != nullptr ? 30 : kDays;
}
constexpr int64_t kStart = 1609459200;  // 2021-01-01

SystemClock clock_;

// The store is made once per process and its figures computed once (as a panel keeps them).
MeasurementStore& FacilityStore() {
    static MeasurementStore store;
    if (!store.Usable()) {
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("facility_bench_" + std::to_string(getpid()) + ".sqlite"))
                                     .string();
        std::filesystem::remove(path);
        store.Open(path, clock_);
        for (int m = 0; m < kMicroscopes; ++m) {
            testing::WriteFadingLamp(store, "scope-" + std::to_string(m), kStart, Days());
        }
        HistoryRuns warm;
        LoadLocalHistory(store, "here", warm);
    }
    return store;
}

void Draw(const HistoryGroup& group) {
    static HistoryChart chart;
    chart.resize(760, 460);
    chart.SetGroup(&group, HistoryThresholds{});
    QImage image(chart.size(), QImage::Format_RGB32);
    chart.render(&image);
    benchmark::DoNotOptimize(image.bits());
}

void BM_LocalHistoryReadGroupedAndDrawn(benchmark::State& state) {
    MeasurementStore& store = FacilityStore();
    std::size_t runs = 0;
    for (auto _ : state) {
        HistoryRuns history;
        LoadLocalHistory(store, "here", history);
        runs = history.runs.size();
        const std::vector<HistoryGroup> groups = BuildHistory(std::move(history.runs), {});
        Draw(groups.front());
    }
    state.counters["runs"] = static_cast<double>(runs);
}
BENCHMARK(BM_LocalHistoryReadGroupedAndDrawn)->Unit(benchmark::kMillisecond);

// True when the database already holds this benchmark's facility: a server kept running while
// profiling the reading is not filled again (the push takes minutes).
bool AlreadyFilled(PgConnection& db) {
    PgResult runs = db.Exec("SELECT count(*) FROM runs");  // fails on an empty database
    return runs.Ok() && runs.Int(0, 0) == int64_t{kMicroscopes} * Days();
}

// The facility database, filled once by pushing the store (the throughput is printed).
PgConnection* FacilityDatabase() {
    static PgConnection db;
    static bool tried = false;
    if (!tried) {
        tried = true;
        std::string why;
        if (std::getenv("PGHOST") == nullptr || !db.Connect("")) {
            std::fprintf(stderr, "No facility database (run through pg_virtualenv): %s\n",
                         db.Problem().c_str());
            return nullptr;
        }
        if (AlreadyFilled(db) && PrepareFacilitySchema(db, why)) {
            std::fprintf(stderr, "The facility database holds the runs already: not filled\n");
            return &db;
        }
        if (!db.Run("DROP SCHEMA public CASCADE; CREATE SCHEMA public") ||
            !PrepareFacilitySchema(db, why)) {
            std::fprintf(stderr, "No facility database: %s %s\n", db.Problem().c_str(),
                         why.c_str());
            return nullptr;
        }
        MeasurementStore& store = FacilityStore();
        const auto start = std::chrono::steady_clock::now();
        const PushOutcome outcome = PushWaitingRuns(db, store, "here");
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        PgResult rows = db.Exec(
            "SELECT (SELECT count(*) FROM runs) + (SELECT count(*) FROM stability_samples) + "
            "(SELECT count(*) FROM capture_points)");
        std::fprintf(stderr, "Pushed %lld runs, %lld rows in %.1f s: %.0f rows/s\n",
                     static_cast<long long>(outcome.pushed), rows.Int(0, 0), seconds,
                     static_cast<double>(rows.Int(0, 0)) / seconds);
    }
    return db.Connected() ? &db : nullptr;
}

void FacilityHistory(benchmark::State& state, const std::string& microscope) {
    PgConnection* db = FacilityDatabase();
    if (db == nullptr) {
        state.SkipWithError("no facility database");
        return;
    }
    std::size_t runs = 0;
    for (auto _ : state) {
        HistoryRuns history;
        std::string why;
        LoadFacilityHistory(*db, microscope, history, why);
        runs = history.runs.size();
        const std::vector<HistoryGroup> groups =
            BuildHistory(std::move(history.runs), history.baselineMarks);
        Draw(groups.front());
    }
    state.counters["runs"] = static_cast<double>(runs);
}

void BM_FacilityHistoryOfOneMicroscope(benchmark::State& state) {
    FacilityHistory(state, "scope-7");
}
BENCHMARK(BM_FacilityHistoryOfOneMicroscope)->Unit(benchmark::kMillisecond);

void BM_FacilityHistoryOfAll(benchmark::State& state) {
    FacilityHistory(state, "");
}
BENCHMARK(BM_FacilityHistoryOfAll)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varden

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
