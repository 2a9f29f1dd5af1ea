/*
 * Turns the panel's journal reports into jobs for the store's writer thread, and each report
 * returns at once. The panel's handles count up from 1 and are mapped to the store's run ids only
 * when the writer runs the job that starts or resumes the run. Jobs run in the order they are
 * posted, so each later write for a handle finds its id already mapped. Ending a run waits for the
 * writer, so the listener finds the state stored.
 */
#include "store/store_journal.h"

#include <optional>
#include <utility>

namespace varden {

StoreJournal::StoreJournal(std::unique_ptr<MeasurementStore> store) : writer_(std::move(store)) {}

JournalRun StoreJournal::BeginRun(const RunInfo& begun) {
    // Handles start at 1 because 0 means no run: Write and SetState pass over it.
    const JournalRun run = next_++;
    RunInfo info = begun;
    if (stamp_) {
        stamp_(info);
    }
    writer_.Post([ids = ids_, run, info](MeasurementStore& store) {
        const std::optional<int64_t> id = store.BeginRun(info);
        if (id) {
            (*ids)[run] = *id;
        }
        // A refused start leaves the handle unmapped and fails the batch, so the writer reports it
        // once.
        return id.has_value();
    });
    return run;
}

JournalRun StoreJournal::ResumeRun(int64_t storedRun) {
    const JournalRun run = next_++;
    // Posted rather than set here, because the map is touched only on the writer's thread.
    writer_.Post([ids = ids_, run, storedRun](MeasurementStore&) {
        (*ids)[run] = storedRun;
        return true;
    });
    return run;
}

void StoreJournal::Write(JournalRun run, std::function<bool(MeasurementStore&, int64_t)> write) {
    if (run == 0) {
        return;
    }
    writer_.Post([ids = ids_, run, write = std::move(write)](MeasurementStore& store) {
        const auto found = ids->find(run);
        // A run the store refused to start was reported then; its rows are not reported again.
        return found == ids->end() || write(store, found->second);
    });
}

void StoreJournal::Sample(JournalRun run, uint32_t index, const StabilitySample& sample,
                          int64_t takenAt) {
    Write(run, [index, sample, takenAt](MeasurementStore& store, int64_t id) {
        return store.AppendSample(id, index, sample, takenAt);
    });
}

void StoreJournal::Event(JournalRun run, uint32_t index, const StabilityEvent& event) {
    Write(run, [index, event](MeasurementStore& store, int64_t id) {
        return store.AppendEvent(id, index, event);
    });
}

void StoreJournal::Point(JournalRun run, const CapturePoint& point) {
    Write(run, [point](MeasurementStore& store, int64_t id) {
        return store.AppendCapturePoint(id, point);
    });
}

void StoreJournal::LogRow(JournalRun run, uint32_t index, const DataLogRow& row) {
    Write(run, [index, row](MeasurementStore& store, int64_t id) {
        return store.AppendDataLogRow(id, index, row);
    });
}

void StoreJournal::CalibrationDue(JournalRun run, const std::array<uint8_t, 3>& due) {
    Write(run,
          [due](MeasurementStore& store, int64_t id) { return store.SetCalibrationDue(id, due); });
}

void StoreJournal::SetState(JournalRun run, RunState state) {
    // Filled on the writer's thread with the stored id and read here only after Flush; it stays 0
    // when the run was never stored, so no listener is called.
    auto stored = std::make_shared<int64_t>(0);
    Write(run, [state, stored](MeasurementStore& store, int64_t id) {
        *stored = id;
        return store.SetState(id, state);
    });
    if (state == RunState::Open || !runEnded_ || run == 0) {
        return;
    }
    // A run ends on the operator's word (a save, a new start, closing), never on a tick: waiting
    // for the store here lets whoever listens find the run finished.
    writer_.Flush();
    if (*stored != 0) {
        runEnded_(*stored, state);
    }
}

}  // namespace varden
