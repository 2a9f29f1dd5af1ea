#pragma once

#include <functional>

#include "core/platform/shell.h"

namespace varden {

class StoredDataLog;
class StabilityRecorder;
class PowerSnapshot;

// The two menu command groups that follow the instruments.
enum class CommandGroup { PowerMeter, LightSource };

// Which menu commands are available now: the groups follow their instruments, a running capture
// or download holds its commands greyed, and a save command stays while there is something to
// save.
class CommandAvailability {
  public:
    // `captureHolds` tells whether a running capture holds a command greyed.
    CommandAvailability(Shell& shell, const StoredDataLog& dataLog,
                        const StabilityRecorder& recorder, const PowerSnapshot& snapshot,
                        std::function<bool(int)> captureHolds);

    void EnableGroup(CommandGroup group, bool enabled);
    bool MeterCommandsEnabled() const { return meterCommandsEnabled_; }
    // Gives a command back, or keeps it greyed, as the meter group, the running jobs and what
    // there is to save say.
    void RefreshHeld(int commandId);
    // The stability record was written whole: its save command follows the source again.
    void RecordSaved();

  private:
    // A save command stays available without its instrument while there is something to save:
    // a table that holds rows, a stability record not yet written.
    bool KeptForSaving(int commandId) const;

    Shell& shell_;
    const StoredDataLog& dataLog_;
    const StabilityRecorder& recorder_;
    const PowerSnapshot& snapshot_;
    std::function<bool(int)> captureHolds_;
    // Whether each group is enabled now, so that a job that ends hands its commands back only
    // while its instrument is connected.
    bool meterCommandsEnabled_ = false;
    bool sourceCommandsEnabled_ = false;
};

}  // namespace varden
