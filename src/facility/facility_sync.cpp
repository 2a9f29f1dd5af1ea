#include "facility/facility_sync.h"

#include <chrono>
#include <utility>

#include "facility/facility_push.h"
#include "facility/facility_schema.h"
#include "facility/pg_connection.h"
#include "store/measurement_store.h"

namespace varden {

FacilitySync::FacilitySync(std::string storePath, FacilitySettings settings, Clock& clock,
                           Listener listener, int retrySeconds)
    : storePath_(std::move(storePath)),
      settings_(std::move(settings)),
      clock_(clock),
      listener_(std::move(listener)),
      retrySeconds_(retrySeconds),
      thread_([this] { Loop(); }) {}

FacilitySync::~FacilitySync() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void FacilitySync::Kick() {
    {
        std::lock_guard lock(mutex_);
        kicked_ = true;
    }
    wake_.notify_all();
}

void FacilitySync::Loop() {
    MeasurementStore store;
    PgConnection db;
    bool schemaReady = false;
    // The first push of a run of the program gives the runs set aside before another try.
    bool firstPush = true;
    const std::string microscope = MicroscopeName(settings_.microscope);
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, std::chrono::seconds(retrySeconds_),
                       [this] { return kicked_ || stopping_; });
        if (stopping_) {
            break;
        }
        kicked_ = false;
        lock.unlock();
        Report report;
        if (!store.Usable() && !store.Open(storePath_, clock_)) {
            report.problem = store.Problem();
        } else if (report.waiting = store.WaitingCount(); report.waiting > 0) {
            // A connection lost in an outage is made anew; the schema is checked on each new one,
            // and a connection to tables it refused (a newer version) is not used to send.
            if (!db.Connected()) {
                schemaReady = false;
            }
            if (!db.Connected() && !db.Connect(settings_.connection)) {
                report.problem = db.Problem();
            } else if (!schemaReady && !PrepareFacilitySchema(db, report.problem)) {
                report.problem = report.problem.empty() ? db.Problem() : report.problem;
            } else {
                schemaReady = true;
                const PushOutcome outcome =
                    PushWaitingRuns(db, store, microscope, {}, std::exchange(firstPush, false));
                report.waiting = outcome.waiting;
                report.problem = outcome.problem;
            }
        }
        if (listener_) {
            listener_(report);
        }
        lock.lock();
    }
}

}  // namespace varden
