#pragma once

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

// Sends a run with all it holds in one transaction, then marks it sent in the store. A run
// the database has already, or a part of it, is not stored twice (its UUID and each row's index
// are keys): a push cut short or done again by another panel loses and doubles nothing. Rows go
// in batches of `kPushBatchRows`; `afterBatch` (may be empty) runs after each batch.
inline constexpr int kPushBatchRows = 5000;
bool PushRun(PgConnection& db, MeasurementStore& store, StoredRun run,
             const std::string& microscope, std::string& why,
             const std::function<void()>& afterBatch = {});

// Sends every finished run the database does not have yet, oldest first, stopping at the first
// failure. `microscope` names the runs whose store did not name it.
PushOutcome PushWaitingRuns(PgConnection& db, MeasurementStore& store,
                            const std::string& microscope,
                            const std::function<void()>& afterBatch = {});

}  // namespace varden
