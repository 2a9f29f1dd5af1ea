#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "core/record/measurement_journal.h"
#include "store/store_writer.h"

namespace varden {

// The panel's journal kept in the measurement store. Every report is queued to the store's
// writer thread and returns at once, starting a run included: the run's id in the store is
// known only to that thread, which maps the panel's handles to it.
class StoreJournal : public MeasurementJournal {
  public:
    // Called on the panel's thread once a run has ended (closed or exported) and the store
    // holds that state: the one place where a finished run can be picked up.
    using RunEnded = std::function<void(int64_t storedRun, RunState state)>;

    // Called on the panel's thread as a run begins, before it is stored: adds what the
    // controller does not know of the run (the microscope it is taken on).
    using Stamp = std::function<void(RunInfo& info)>;

    explicit StoreJournal(std::unique_ptr<MeasurementStore> store);

    void OnRunBegins(Stamp stamp) { stamp_ = std::move(stamp); }

    void OnRunEnded(RunEnded listener) { runEnded_ = std::move(listener); }
    // False once a write failed; Problem() says why.
    bool Healthy() const { return writer_.Healthy(); }
    std::string Problem() const { return writer_.Problem(); }
    // Waits until everything reported so far is in the store.
    void Flush() { writer_.Flush(); }

    JournalRun BeginRun(const RunInfo& info) override;
    JournalRun ResumeRun(int64_t storedRun) override;
    void Sample(JournalRun run, uint32_t index, const StabilitySample& sample,
                int64_t takenAt) override;
    void Event(JournalRun run, uint32_t index, const StabilityEvent& event) override;
    void Point(JournalRun run, const CapturePoint& point) override;
    void LogRow(JournalRun run, uint32_t index, const DataLogRow& row) override;
    void CalibrationDue(JournalRun run, const std::array<uint8_t, 3>& due) override;
    void SetState(JournalRun run, RunState state) override;

  private:
    using Ids = std::unordered_map<JournalRun, int64_t>;
    // Queues `write` with the store's id of `run`; a run that could not be started is skipped.
    void Write(JournalRun run, std::function<bool(MeasurementStore&, int64_t)> write);

    // Read and written on the writer's thread only.
    std::shared_ptr<Ids> ids_ = std::make_shared<Ids>();
    JournalRun next_ = 1;
    RunEnded runEnded_;
    Stamp stamp_;
    StoreWriter writer_;
};

}  // namespace varden
