#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "facility/pg_connection.h"
#include "store/measurement_store.h"

namespace varden {

// What a push did: runs sent whole, runs still waiting, and why it stopped early.
struct PushOutcome {
    int64_t pushed = 0;
    int64_t waiting = 0;
    std::string problem;
};

// Sends every finished run the database does not have yet, oldest first, each with all it
// holds, and marks it sent in the store once committed; stops at the first failure.
// `microscope` names the runs whose store did not name it. A run is in one transaction whole
// (small runs share one), and its UUID and each row's index are keys: a push cut short, or done
// again from a copy of the store, loses and doubles nothing. Rows go in batches of
// `kPushBatchRows`; `afterBatch` (may be empty) runs after each batch.
inline constexpr int kPushBatchRows = 5000;
inline constexpr std::size_t kRunsPerTransaction = 200;
PushOutcome PushWaitingRuns(PgConnection& db, MeasurementStore& store,
                            const std::string& microscope,
                            const std::function<void()>& afterBatch = {});

}  // namespace varden
