#pragma once

#include <array>
#include <cstdint>

#include "core/record/run_types.h"
#include "core/record/stability_record.h"

namespace varden {

// A run as the journal knows it; 0 is no run.
using JournalRun = uint64_t;

// Where the panel reports what it measures, as it measures it, so that it can be kept beyond the
// program's life: a run's start with what identifies it, each sample, event, capture point or
// data-log row as it is taken, and what became of the run (closed, exported, or open again).
// The run types are plain structs (core/record/run_types.h) that the store keeps as they are.
// This base keeps nothing: the panel works without a journal, and tests that do not look at one
// get this.
class MeasurementJournal {
  public:
    virtual ~MeasurementJournal() = default;

    virtual JournalRun BeginRun(const RunInfo&) { return 0; }
    // A run kept earlier (by its id in the journal) that the panel takes back as its current
    // record; what follows is reported under the handle returned.
    virtual JournalRun ResumeRun(int64_t) { return 0; }
    virtual void Sample(JournalRun, uint32_t, const StabilitySample&, int64_t) {}
    virtual void Event(JournalRun, uint32_t, const StabilityEvent&) {}
    virtual void Point(JournalRun, const CapturePoint&) {}
    virtual void LogRow(JournalRun, uint32_t, const DataLogRow&) {}
    // The meter's calibration-due date as an export of the run writes it, once it is known.
    virtual void CalibrationDue(JournalRun, const std::array<uint8_t, 3>&) {}
    // Closed: dropped without a file; exported: written to one; open: taken up again.
    virtual void SetState(JournalRun, RunState) {}
};

// The journal that keeps nothing.
inline MeasurementJournal& NoJournal() {
    static MeasurementJournal none;
    return none;
}

// The journal's state of one run of the panel: what was told last, so that a state is told once.
class JournalledRun {
  public:
    JournalRun Handle() const { return handle_; }
    bool Active() const { return handle_ != 0; }
    void Begin(MeasurementJournal& journal, const RunInfo& info) {
        handle_ = journal.BeginRun(info);
        state_ = RunState::Open;
    }
    void Adopt(JournalRun handle) {
        handle_ = handle;
        state_ = RunState::Open;
    }
    // Something is added: a run that had ended is open again.
    void Reopen(MeasurementJournal& journal) { Set(journal, RunState::Open); }
    void Set(MeasurementJournal& journal, RunState state) {
        if (handle_ != 0 && state_ != state) {
            journal.SetState(handle_, state);
            state_ = state;
        }
    }
    // The run is left behind for good: closed when not exported, and no longer the panel's.
    void Drop(MeasurementJournal& journal) {
        if (state_ == RunState::Open) {
            Set(journal, RunState::Closed);
        }
        handle_ = 0;
    }

  private:
    JournalRun handle_ = 0;
    RunState state_ = RunState::Closed;
};

}  // namespace varden
