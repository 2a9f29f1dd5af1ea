#include <gtest/gtest.h>

#include "facility/facility_push.h"
#include "facility/facility_schema.h"
#include "pg_server.h"
#include "run_maker.h"

namespace varden::testing {
namespace {

// The server stops in the middle of a run of several batches: neither it nor the small run
// sent in its transaction is in the database, every run still waits, and once the server is
// back the next push sends them, every row once.
TEST(FacilityPush, APushCutByAServerStopIsResumedAfterTheRestart) {
    const std::string connection = PgServer::NewDatabase();
    StoreFiles files;
    MeasurementStore store;
    ASSERT_TRUE(store.Open(files.path, files.clock));
    RunMaker make{store};
    make.Capture(1363200000, 3.0);
    make.Stability(3 * kPushBatchRows + 17);
    make.Capture(1363400000, 3.0);

    PgConnection db;
    std::string why;
    ASSERT_TRUE(db.Connect(connection));
    ASSERT_TRUE(PrepareFacilitySchema(db, why)) << why;
    int batches = 0;
    const PushOutcome cut = PushWaitingRuns(db, store, "scope", [&] {
        if (++batches == 3) {
            PgServer::Stop();
        }
    });
    EXPECT_EQ(cut.pushed, 0);
    EXPECT_EQ(cut.waiting, 3);
    EXPECT_FALSE(cut.problem.empty());

    PgServer::Start();
    EXPECT_EQ(PgServer::Number(connection, "SELECT count(*) FROM runs"), 0);
    // The old connection died with the server; a new one sends what waits.
    PgConnection again;
    ASSERT_TRUE(again.Connect(connection)) << again.Problem();
    const PushOutcome resumed = PushWaitingRuns(again, store, "scope");
    EXPECT_EQ(resumed.pushed, 3) << resumed.problem;
    EXPECT_EQ(resumed.waiting, 0);
    EXPECT_EQ(PgServer::Number(connection, "SELECT count(*) FROM runs"), 3);
    EXPECT_EQ(PgServer::Number(connection,
                               "SELECT count(DISTINCT idx) * 1000000 + count(*) FROM "
                               "stability_samples"),
              (3 * kPushBatchRows + 17) * 1000001LL);
}

}  // namespace
}  // namespace varden::testing
