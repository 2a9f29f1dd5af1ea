#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "facility/pg_connection.h"
#include "store/measurement_store.h"

namespace varden {

// A run set aside by a push: its UUID and why.
struct SetAsideRun {
    std::string uuid;
    std::string why;
};

// What a push did: runs sent whole, runs still waiting, why it stopped early, and the runs it
// set aside.
struct PushOutcome {
    int64_t pushed = 0;
    int64_t waiting = 0;
    std::string problem;
    std::vector<SetAsideRun> setAside;
};

// Sends every finished run the database does not have yet, oldest first, each with all it
// holds, and marks it sent in the store once committed. A run the store cannot read, or whose
// values or keys the database refuses, is set aside in the store with the reason and the runs
// after it are sent; any other failure (the connection lost, a right missing, the server
// stopping) stops the push, to be tried again later. Runs set aside are left out unless
// `withSetAside`.
// `microscope` names the runs whose store did not name it. A run is in one transaction whole
// (small runs share one), and its UUID and each row's index are keys: a push cut short, or done
// again from a copy of the store, loses and doubles nothing. Rows go in batches of
// `kPushBatchRows`; `afterBatch` (may be empty) runs after each batch.
inline constexpr int kPushBatchRows = 5000;
inline constexpr std::size_t kRunsPerTransaction = 200;
PushOutcome PushWaitingRuns(PgConnection& db, MeasurementStore& store,
                            const std::string& microscope,
                            const std::function<void()>& afterBatch = {},
                            bool withSetAside = false);

}  // namespace varden
