#pragma once

#include <memory>
#include <string>

#include "core/platform/clock.h"
#include "core/text/count_text.h"
#include "store/store_journal.h"

namespace varden {

// The measurement store as a panel runs with it, the window or the command line: opened at
// start in the user's data folder, and the journal the controller reports to. A store that
// cannot be used leaves the panel recording in memory only, as Problem() tells the operator.
class PanelStore {
  public:
    // Opens the store at MeasurementStorePath() (or at `path` when given).
    explicit PanelStore(Clock& clock, std::string path = {});

    bool Usable() const { return journal_ != nullptr; }
    const std::string& Path() const { return path_; }
    // Why the store cannot be used; empty when it can.
    const std::string& Problem() const { return problem_; }
    // What the operator is told once at start (the store cannot be used, or a damaged one was
    // put aside), and its short form for the status bar; empty when all is well.
    const std::string& Notice() const { return notice_; }
    const std::string& StatusNotice() const { return statusNotice_; }
    // The journal to give the controller: the store's, or one that keeps nothing.
    MeasurementJournal& Journal();
    // The store's journal, or null when the store cannot be used.
    StoreJournal* Store() { return journal_.get(); }

  private:
    std::string path_;
    std::string problem_;
    std::string notice_;
    std::string statusNotice_;
    std::unique_ptr<StoreJournal> journal_;
};

// What the operator is told, by the window and on the command line alike, when the store was
// found damaged and kept as `keptAs`.
std::string DamagedStoreNotice(const std::string& keptAs);

// "11 h 20 min", "5 min 10 s", "45 s": how long a run lasted or has run so far.
std::string RunDurationText(int64_t seconds);
// "12/12/2026 22:10": when a run started, in local time.
std::string RunStartText(Clock& clock, int64_t startedAt);

}  // namespace varden
