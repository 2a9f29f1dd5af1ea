#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/clock.h"
#include "core/record/stability_record.h"
#include "store/sqlite_statement.h"
#include "store/store_types.h"

namespace varden {

// The measurements on disk: one SQLite file holding every run with its samples and events,
// capture points or data-log rows, appended as they are taken. Each append is committed on its
// own (or a batch between Begin and Commit), with a write-ahead journal synced at every commit,
// so a crash or a power loss costs at most what was not yet committed and never what was.
// One object is one connection; use it from one thread at a time.
class MeasurementStore {
  public:
    // The schema this program writes; a file of a higher version is left alone.
    static constexpr int kSchemaVersion = 4;
    // The tables of a file of the first version (without its version row), as that program
    // made them: what a migration starts from.
    static const char* FirstSchema();

    MeasurementStore() = default;
    ~MeasurementStore();
    MeasurementStore(const MeasurementStore&) = delete;
    MeasurementStore& operator=(const MeasurementStore&) = delete;

    // Opens the store at `path`, creating it when missing. A damaged file is moved aside under
    // its name with ".damaged-<date>-<time>" added (see MovedAsideTo) and a new one is
    // started. False when the store cannot be used; Problem() then says why.
    bool Open(const std::string& path, Clock& clock);
    // Opens a damaged file that Open kept aside, to read what can still be read from it. The
    // file is left exactly as it is: nothing is written to it or its journal, and a run read
    // from it is not marked. False when it cannot be opened at all.
    bool OpenKept(const std::string& path);
    bool Usable() const { return db_ != nullptr; }
    // Why the store cannot be used, in words for the operator.
    const std::string& Problem() const { return problem_; }
    // Where a damaged file was moved at Open, or empty.
    const std::string& MovedAsideTo() const { return movedAsideTo_; }

    // Starts a run; its id, or nothing when it could not be stored.
    std::optional<int64_t> BeginRun(const RunInfo& info);
    // Appends what was taken; false when it could not be stored (Problem() says why). An index
    // already stored for the run is refused: nothing is ever held twice.
    bool AppendSample(int64_t run, uint32_t index, const StabilitySample& sample, int64_t takenAt);
    bool AppendEvent(int64_t run, uint32_t index, const StabilityEvent& event);
    // A point taken again replaces the earlier one, as in the table.
    bool AppendCapturePoint(int64_t run, const CapturePoint& point);
    bool AppendDataLogRow(int64_t run, uint32_t index, const DataLogRow& row);
    bool SetState(int64_t run, RunState state);
    // The meter's calibration-due date once it is known (a run may start before it was read).
    bool SetCalibrationDue(int64_t run, const std::array<uint8_t, 3>& due);
    // Removes a run and all it holds.
    bool DeleteRun(int64_t run);

    // Several appends committed together; false when the transaction could not start or end.
    bool Begin();
    bool Commit();

    // The runs not exported, newest first.
    std::vector<StoredRun> UnexportedRuns();
    // The runs not open (taken to their end, or left open by a crash and closed since),
    // oldest first: what a history shows.
    std::vector<StoredRun> FinishedRuns();
    // The finished runs the facility database does not have yet, oldest first (the ones set
    // aside only when asked for), and how many wait (those set aside not counted).
    std::vector<StoredRun> RunsToPush(bool withSetAside = false);
    int64_t WaitingCount();
    // The runs set aside, oldest first.
    std::vector<StoredRun> SetAsideRuns();
    // Notes that the facility database holds the run whole (it is no longer set aside).
    bool MarkPushed(int64_t run);
    // The run could not be read or the facility database refused it: it no longer holds up the
    // runs after it, and `why` says what was wrong.
    bool SetAside(int64_t run, const std::string& why);
    // A run a crash left open ends as it is, marked interrupted: a finished run from now on,
    // sent like any other. A run not open is left as it is.
    bool CloseInterrupted(int64_t run);
    // Keeps the figures of a finished run, so that a history need not read its rows again.
    bool SaveFigures(int64_t run, const RunFigures& figures);
    // The operator marks a run as the baseline of its history; the latest mark counts. The
    // marks are kept in order, as UUIDs of the runs.
    bool MarkBaseline(int64_t run, int64_t markedAt);
    std::vector<std::string> BaselineMarks();
    std::optional<StoredRun> Run(int64_t run);
    // Fills `record` anew with the run's samples, their times and its events, as it was taken.
    bool ReadStability(int64_t run, StabilityRecord& record);
    bool ReadCapture(int64_t run, CaptureTable& table);
    bool ReadDataLog(int64_t run, std::vector<DataLogRow>& rows);

  private:
    enum class OpenResult { Ready, Damaged, Unusable };
    OpenResult TryOpen(const std::string& path);
    bool CreateOrCheckSchema();
    void Close();
    bool Fail(const std::string& what);
    // The last call failed because another connection held the file for a moment.
    bool IsBusy() const;
    std::vector<StoredRun> ListRuns(const char* where);

    sqlite3* db_ = nullptr;
    std::string path_;
    std::string problem_;
    std::string movedAsideTo_;
    SqliteStatement insertSample_;
    SqliteStatement insertEvent_;
    SqliteStatement insertPoint_;
    SqliteStatement insertLogRow_;
};

}  // namespace varden
