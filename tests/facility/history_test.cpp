#include "facility/history.h"

#include <gtest/gtest.h>

#include "facility/history_csv.h"

namespace varden::testing {
namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kStart = 1767225600;  // 2026-01-01

HistoryRun Capture(const std::string& uuid, int64_t day, double milliwatts,
                   const std::string& microscope = "scope-1") {
    HistoryRun run;
    run.uuid = uuid;
    run.microscope = microscope;
    run.kind = RunKind::Capture;
    run.sourceKind = "lamp";
    run.sourceSerial = "OV-1";
    run.wavelengthNm = 488;
    run.startedAt = kStart + day * kDay;
    run.powers = {SettingPower{488, 20, 50, milliwatts / 2},
                  SettingPower{488, 20, 100, milliwatts}};
    return run;
}

HistoryRun Stability(const std::string& uuid, int64_t day, double stabilityPercent) {
    HistoryRun run = Capture(uuid, day, 0);
    run.kind = RunKind::Stability;
    run.powers.clear();
    run.figures.stabilityPercent = stabilityPercent;
    return run;
}

// The power compared with the baseline at each setting: a drop of exactly the threshold is
// not warned of, one beyond it is; a marked capture replaces the first as the baseline (the
// latest mark counts); each source on each microscope has its own history.
TEST(History, WarnsWherePowerFellBeyondTheThresholdBelowTheBaseline) {
    struct Case {
        const char* name;
        double latest;
        std::vector<std::string> marks;
        int baseline;
        std::size_t warnings;
    };
    const Case cases[] = {
        {"unchanged", 100.0, {}, 0, 0},
        {"exactly 10 % less", 90.0, {}, 0, 0},
        {"11 % less", 89.0, {}, 0, 2},
        {"marked lower baseline", 89.0, {"b"}, 1, 0},
        {"latest mark counts", 89.0, {"b", "a"}, 0, 2},
    };
    for (const Case& c : cases) {
        std::vector<HistoryRun> runs = {Capture("c", 60, c.latest), Capture("a", 0, 100.0),
                                        Capture("b", 30, 95.0), Capture("x", 60, 10.0, "scope-2")};
        const std::vector<HistoryGroup> groups = BuildHistory(runs, c.marks);
        ASSERT_EQ(groups.size(), 2u) << c.name;
        const HistoryGroup& group = groups[0];
        EXPECT_EQ(group.key.Title(), "scope-1, lamp OV-1, 488 nm");
        ASSERT_EQ(group.runs.size(), 3u);
        EXPECT_EQ(group.runs[0].uuid, "a") << "oldest first";
        EXPECT_EQ(group.baseline, c.baseline) << c.name;
        EXPECT_EQ(group.warnings.size(), c.warnings) << c.name;
        EXPECT_TRUE(groups[1].warnings.empty()) << "a single capture is its own baseline";
    }
    const auto groups = BuildHistory({Capture("a", 0, 100.0), Capture("c", 60, 80.0)}, {});
    EXPECT_EQ(groups[0].warnings[0],
              "Power at filter set 488, magnification 20, setting 50 fell 20.0 % below the "
              "baseline of 2026-01-01 (50 mW, now 40 mW).");
}

// Only the latest stability run is judged against the threshold.
TEST(History, WarnsWhenTheLatestStabilityFactorIsBelowTheThreshold) {
    EXPECT_TRUE(
        BuildHistory({Stability("a", 0, 97.0), Stability("b", 1, 99.5)}, {})[0].warnings.empty());
    const auto groups = BuildHistory({Stability("a", 0, 99.5), Stability("b", 1, 98.25)}, {});
    ASSERT_EQ(groups[0].warnings.size(), 1u);
    EXPECT_EQ(groups[0].warnings[0], "Stability factor 98.2 % on 2026-01-02, below 99.0 %.");
    EXPECT_EQ(groups[0].baseline, -1);
}

// One row per run, oldest first, with CR LF ends, texts quoted as RFC 4180 asks and empty
// fields for figures a run has none of.
TEST(HistoryCsv, WritesOneQuotedRowPerRun) {
    HistoryRun stability = Stability("u-2", 2, 99.123456);
    stability.microscope = "Room 3, \"left\"";
    stability.durationSeconds = 3600;
    stability.items = 361;
    stability.lampHours = 812;
    HistoryRun capture = Capture("u-1", 1, 40.0);
    capture.items = 2;
    capture.figures.lowestRSquared = 0.99871234;
    capture.figures.monotonic = 1.0;
    capture.figures.highestMilliwatts = 40.0;
    // A stability run of the power meter at the sample plane, with its mean power.
    HistoryRun atSample = Stability("u-3", 3, 99.5);
    atSample.measuredBy = MeasuredBy::Meter;
    atSample.figures.meanMilliwatts = 12.5;
    atSample.interrupted = true;
    const std::string csv = HistoryCsv({stability, capture, atSample});
    const std::string header =
        "Microscope,Source,Serial Number,Start,Duration (s),Samples or Points,Kind,Wavelength "
        "(nm),Lamp Hours,Stability (%),Variation (%),Largest Deviation (%),Drift (%/h),Lowest "
        "R2,Monotonic,Highest Power (mW),Measured By,Mean Power at the Sample (mW),Interrupted,"
        "Run\r\n";
    EXPECT_EQ(csv, header +
                       "scope-1,lamp,OV-1,2026-01-02 00:00:00 UTC,0,2,capture,488,,,,,,0.99871,"
                       "yes,40.0000,,,,u-1\r\n"
                       "\"Room 3, \"\"left\"\"\",lamp,OV-1,2026-01-03 00:00:00 UTC,3600,361,"
                       "stability,488,812,99.123,,,,,,,source monitor,,,u-2\r\n"
                       "scope-1,lamp,OV-1,2026-01-04 00:00:00 UTC,0,0,stability,488,,99.500,,,,,,,"
                       "power meter,12.5000,yes,u-3\r\n");
}

}  // namespace
}  // namespace varden::testing
