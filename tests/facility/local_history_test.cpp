#include <gtest/gtest.h>

#include "facility/facility_commands.h"
#include "facility/history_sources.h"
#include "run_maker.h"

namespace varden::testing {
namespace {

// The history works on the local store alone: figures computed from the stored samples and
// points (and kept, so the next history reads them back), powers at their settings, the
// microscope named where the run did not name it, open runs left out.
TEST(LocalHistory, ReadsFinishedRunsWithTheirFiguresFromTheStore) {
    StoreFiles files;
    MeasurementStore store;
    ASSERT_TRUE(store.Open(files.path, files.clock));
    RunMaker make{store};
    const int64_t stability = make.Stability(400);
    make.Capture(1363300000, 40.0, "scope-2");
    store.BeginRun(StabilityRun());

    HistoryRuns history;
    ASSERT_TRUE(LoadLocalHistory(store, "here", history));
    ASSERT_EQ(history.runs.size(), 2u);
    const HistoryRun& s = history.runs[0];
    EXPECT_EQ(s.microscope, "here");
    EXPECT_EQ(s.items, 400);
    EXPECT_EQ(s.durationSeconds, 3990);
    // Samples swing ±0.731 % around the first reading (the figures take them with the two
    // decimals the export gives them).
    EXPECT_NEAR(s.figures.largestDeviationPercent, 0.73, 0.006);
    EXPECT_NEAR(s.figures.stabilityPercent, 100.0 * (1 - 1.46 / 200.0), 0.01);
    const HistoryRun& c = history.runs[1];
    EXPECT_EQ(c.microscope, "scope-2");
    EXPECT_NEAR(c.figures.lowestRSquared, 1.0, 1e-9);
    EXPECT_EQ(c.figures.monotonic, 1.0);
    EXPECT_NEAR(c.figures.highestMilliwatts, 40.0, 1e-4);
    ASSERT_EQ(c.powers.size(), 5u);
    EXPECT_EQ(c.powers[2].level, 50);
    EXPECT_NEAR(c.powers[2].milliwatts, 20.0, 1e-4);

    const std::optional<StoredRun> kept = store.Run(stability);
    ASSERT_TRUE(kept && kept->figures);
    EXPECT_EQ(kept->figures->stabilityPercent, s.figures.stabilityPercent);
}

// Without a facility database, sync says none is set and history writes the local runs.
TEST(LocalHistory, CommandsWithoutAFacilityDatabase) {
    StoreFiles files;
    {
        MeasurementStore store;
        ASSERT_TRUE(store.Open(files.path, files.clock));
        RunMaker{store}.Capture(1363300000, 40.0);
    }
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const FacilityOptions options{files.path, "", "scope"};
    EXPECT_EQ(RunSync(options, files.clock, out, err), kFacilityNotSet);
    EXPECT_EQ(RunHistory(options, files.clock, false, out, err), kFacilityDone);
    std::rewind(out);
    char line[200] = {};
    ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
    EXPECT_STREQ(line, "scope, lamp OV-1042: 1 run, baseline 2013-03-14 22:26:40 UTC\n");
    std::fclose(out);
    std::fclose(err);
}

}  // namespace
}  // namespace varden::testing
