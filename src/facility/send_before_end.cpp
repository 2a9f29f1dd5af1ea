#include "facility/send_before_end.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "facility/facility_schema.h"
#include "facility/pg_connection.h"
#include "store/measurement_store.h"

namespace varden {

namespace {

// What the sending thread and the waiting one share; the thread holds it to its end, so that
// one given up on still has all it uses.
struct Sending {
    PgConnection db;
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    PushOutcome outcome;
};

}  // namespace

PushOutcome SendBeforeEnd(const std::string& connection, const std::string& storePath,
                          const std::string& microscope, Clock& clock,
                          std::chrono::milliseconds limit) {
    auto sending = std::make_shared<Sending>();
    std::thread thread([sending, connection, storePath, microscope, &clock] {
        PushOutcome outcome;
        MeasurementStore store;
        std::string why;
        if (!store.Open(storePath, clock)) {
            outcome.problem = store.Problem();
        } else if (!sending->db.Connect(connection)) {
            outcome.problem = sending->db.Problem();
        } else if (!PrepareFacilitySchema(sending->db, why)) {
            outcome.problem = why.empty() ? sending->db.Problem() : why;
        } else {
            outcome = PushWaitingRuns(sending->db, store, microscope);
        }
        std::lock_guard lock(sending->mutex);
        sending->outcome = std::move(outcome);
        sending->finished = true;
        sending->done.notify_all();
    });
    std::unique_lock lock(sending->mutex);
    if (!sending->done.wait_for(lock, limit, [&] { return sending->finished; })) {
        sending->db.Cancel();
        // A cancelled command returns at once; a connection still being made gives up at its
        // own timeout. Neither is waited for beyond a moment: the runs stay waiting anyway.
        sending->done.wait_for(lock, std::chrono::seconds(1), [&] { return sending->finished; });
    }
    PushOutcome outcome = sending->outcome;
    const bool finished = sending->finished;
    lock.unlock();
    if (finished) {
        thread.join();
    } else {
        thread.detach();
        outcome.problem = "the facility database did not answer in time";
    }
    MeasurementStore store;
    outcome.waiting = store.Open(storePath, clock) ? store.WaitingCount() : outcome.waiting;
    return outcome;
}

}  // namespace varden
