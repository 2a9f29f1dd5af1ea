#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/controls/tab_panel.h"
#include "core/meter/power_meter.h"
#include "core/platform/shell.h"
#include "core/record/measurement_journal.h"
#include "core/snapshot/panel_axes.h"
#include "core/snapshot/power_snapshot.h"
#include "core/source/light_sources.h"

namespace varden {

// The captures that fill the snapshot table: the automatic capture, which steps the light
// source through the intensity levels one poll tick at a time and records the meter's reading
// for each, and the capture of one cell. It keeps no state of its own; where a capture stands
// is the snapshot's.
class CaptureSequencer {
  public:
    // `refreshCommand` gives a menu command back, or keeps it greyed, as the panel's command
    // groups and running jobs say; `identity` is what identifies a run started now;
    // `recording` whether a stability recording runs (a capture ends it).
    CaptureSequencer(Shell& shell, TabPanel& table, LightSources& sources, PowerMeter& meter,
                     PowerSnapshot& snapshot, std::function<void(int)> refreshCommand,
                     std::function<RunInfo()> identity, std::function<bool()> recording)
        : shell_(shell),
          table_(table),
          sources_(sources),
          meter_(meter),
          snapshot_(snapshot),
          refreshCommand_(std::move(refreshCommand)),
          identity_(std::move(identity)),
          recording_(std::move(recording)) {}

    // "Auto Capture": asks, lets the operator choose the column, and starts.
    void Start();
    // One poll tick of a running capture.
    void Step();
    // "Abort Capture...": ends a running capture once the operator confirms.
    void Abort();
    // Ends a running capture early: the rows not yet measured are marked as without a reading
    // and, when `reason` is not empty, the operator is told why it stopped.
    void Stop(const std::string& reason);
    // Shows how far the running capture got: level, column, and the time left.
    void ShowProgress();
    // True for the six commands that a capture holds greyed, while it holds them.
    bool HoldsCommand(int commandId) const;

    // A cell of the table takes the meter's reading now.
    void CaptureCell(uint8_t wavelengthIndex, uint8_t magnificationIndex, uint8_t row);
    // "Clear Captures": empties the table once the operator confirms.
    void ClearTable();
    // The table was emptied: nothing is left to save.
    void TableCleared();
    // A table kept from the journal's `run` fills the table again, held and unsaved; false when
    // its lists are not those of `axes` (the points would land in other cells).
    bool TakeBack(const CaptureTable& table, int64_t run, const SnapshotAxesNow& axes);

  private:
    // Ends a running capture: closes the transaction, hands the source back to its front
    // panel at its lowest level and gives the commands back.
    void Finish();
    void LockCommands();
    void UnlockCommands();
    bool InstrumentsReady() const;
    // Why the running capture can no longer measure, or nothing when it can.
    std::string LostInstrument();
    // Reports a point put into the table (a row of the level `level`) to the journal.
    void JournalPoint(uint16_t filterIndex, uint16_t magnificationIndex, int level, float watts);

    Shell& shell_;
    TabPanel& table_;
    LightSources& sources_;
    PowerMeter& meter_;
    PowerSnapshot& snapshot_;
    std::function<void(int)> refreshCommand_;
    std::function<RunInfo()> identity_;
    std::function<bool()> recording_;
};

}  // namespace varden
