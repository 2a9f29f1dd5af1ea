#include <gtest/gtest.h>
#include <sqlite3.h>

#include "store/measurement_store.h"
#include "store/store_fixture.h"

namespace varden::testing {
namespace {

// A file of the first version is migrated on opening: its runs and samples stay, wait to be
// sent, and take the new fields (microscope, lamp hours, wavelength) with their defaults.
TEST(StoreMigration, AFileOfTheFirstVersionKeepsItsRunsAndWaitsToBeSent) {
    StoreFiles files;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(files.path.c_str(), &db), SQLITE_OK);
        const std::string first =
            std::string(MeasurementStore::FirstSchema()) +
            "INSERT INTO schema_version VALUES (1);"
            "INSERT INTO runs VALUES (1, 'u-1', 'stability', 'closed', "
            "1363269600, 'lamp', 'OV-1', '3.2', 'IR-7', '1.1', 10, '20', "
            "'488', 0, 0);"
            "INSERT INTO stability_samples VALUES (1, 0, 0, 0.5, 1363269600);";
        ASSERT_EQ(sqlite3_exec(db, first.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    MeasurementStore store;
    ASSERT_TRUE(store.Open(files.path, files.clock)) << store.Problem();
    const std::vector<StoredRun> waiting = store.RunsToPush();
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0].uuid, "u-1");
    EXPECT_EQ(waiting[0].items, 1);
    EXPECT_EQ(waiting[0].info.microscope, "");
    EXPECT_EQ(waiting[0].info.lampHours, -1);
    EXPECT_FALSE(waiting[0].figures);
}

// Only finished runs wait; a run sent waits no more; figures are kept with "none" intact; the
// latest baseline mark comes last.
TEST(StoreMigration, WaitingRunsFiguresAndBaselineMarks) {
    StoreFiles files;
    MeasurementStore store;
    ASSERT_TRUE(store.Open(files.path, files.clock));
    RunInfo info = StabilityRun();
    info.microscope = "scope-1";
    info.lampHours = 1200;
    info.wavelengthNm = 546;
    const int64_t a = *store.BeginRun(info);
    const int64_t b = *store.BeginRun(StabilityRun());
    EXPECT_EQ(store.WaitingCount(), 0) << "open runs do not wait";
    store.SetState(a, RunState::Closed);
    store.SetState(b, RunState::Exported);
    EXPECT_EQ(store.WaitingCount(), 2);
    ASSERT_TRUE(store.MarkPushed(a));
    ASSERT_EQ(store.RunsToPush().size(), 1u);
    EXPECT_EQ(store.RunsToPush()[0].id, b);

    RunFigures figures;
    figures.stabilityPercent = 99.25;
    ASSERT_TRUE(store.SaveFigures(a, figures));
    const std::optional<StoredRun> run = store.Run(a);
    ASSERT_TRUE(run && run->figures);
    EXPECT_EQ(run->figures->stabilityPercent, 99.25);
    EXPECT_TRUE(std::isnan(run->figures->highestMilliwatts));
    EXPECT_TRUE(run->pushed);
    EXPECT_EQ(run->info.microscope, "scope-1");
    EXPECT_EQ(run->info.lampHours, 1200);
    EXPECT_EQ(run->info.wavelengthNm, 546);

    ASSERT_TRUE(store.MarkBaseline(b, 100));
    ASSERT_TRUE(store.MarkBaseline(a, 200));
    EXPECT_EQ(store.BaselineMarks(), (std::vector<std::string>{store.Run(b)->uuid, run->uuid}));
}

}  // namespace
}  // namespace varden::testing
