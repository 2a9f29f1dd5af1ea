/*
 * Decides which menu commands are enabled and greyed, and sends every decision to the shell
 * through EnableMenuCommand. EnableGroup switches a whole group as its instrument connects or
 * disconnects, and it stores that state. RefreshHeld and RecordSaved later judge a single command
 * against the stored state. Commands are held greyed in two ways: by the injected captureHolds
 * callback and by the data log's DownloadHolds. KeptForSaving can keep a save command available
 * while its group is greyed.
 */
#include "core/app/command_availability.h"

#include <array>
#include <utility>

#include "core/controls/command_ids.h"
#include "core/meter/stored_data_log.h"
#include "core/snapshot/power_snapshot.h"
#include "core/stability/stability_recorder.h"

namespace varden {

namespace {

// Commands enabled and greyed together, in the order they are switched.
constexpr std::array kPowerMeterGroup{
    kCmdModifyWavelengths,   kCmdModifyMagnifications, kCmdModifyIntensityIncrement,
    kCmdSavePowerSnapshotAs, kCmdShutdownPowerMeter,   kCmdSuspendPowerMeter,
    kCmdWakeupPowerMeter,    kCmdSetRtcToPcClock,      kCmdClearFavouriteWavelengths,
    kCmdAbortCapture,        kCmdDownloadDataLog,      kCmdClearDataLog,
    kCmdSaveDataLogAs,       kCmdAutoCapture,          kCmdClearCaptures,
};
// The light source group holds only the stability record's save command.
constexpr std::array kLightSourceGroup{kCmdSaveStabilityGraphDataAs};

}  // namespace

CommandAvailability::CommandAvailability(Shell& shell, const StoredDataLog& dataLog,
                                         const StabilityRecorder& recorder,
                                         const PowerSnapshot& snapshot,
                                         std::function<bool(int)> captureHolds)
    : shell_(shell),
      dataLog_(dataLog),
      recorder_(recorder),
      snapshot_(snapshot),
      captureHolds_(std::move(captureHolds)) {}

// The group flag is stored before any command is touched, so RefreshHeld sees the new state even
// for commands skipped here.
void CommandAvailability::EnableGroup(CommandGroup group, bool enabled) {
    if (group == CommandGroup::PowerMeter) {
        meterCommandsEnabled_ = enabled;
        for (int id : kPowerMeterGroup) {
            // A running capture or download keeps its commands greyed when a meter comes back.
            if (enabled && (captureHolds_(id) || dataLog_.DownloadHolds(id))) {
                // The command is skipped rather than greyed, so it stays as the job left it;
                // RefreshHeld must hand it back when the job ends.
                continue;
            }
            // A running capture can always be aborted, whatever the meter does.
            const bool keptForCapture = id == kCmdAbortCapture && snapshot_.Running();
            // For example, if the meter disconnects while the snapshot table holds rows, Save
            // Power SnapShot As stays enabled through KeptForSaving. Abort Capture also stays
            // enabled while a capture runs.
            shell_.EnableMenuCommand(id, enabled || keptForCapture || KeptForSaving(id));
        }
    } else {
        sourceCommandsEnabled_ = enabled;
        for (int id : kLightSourceGroup) {
            shell_.EnableMenuCommand(id, enabled || KeptForSaving(id));
        }
    }
}

// Here a hold wins over everything, even over a save command kept for saving; without a hold, the
// stored meter flag or KeptForSaving enables the command.
void CommandAvailability::RefreshHeld(int commandId) {
    shell_.EnableMenuCommand(commandId, (meterCommandsEnabled_ || KeptForSaving(commandId)) &&
                                            !dataLog_.DownloadHolds(commandId) &&
                                            !captureHolds_(commandId));
}

void CommandAvailability::RecordSaved() {
    // This only ever greys. While the source is connected, the command stays as EnableGroup left
    // it.
    if (!sourceCommandsEnabled_) {
        shell_.EnableMenuCommand(kCmdSaveStabilityGraphDataAs, false);
    }
}

// Each save command is tied to its own data check; any other id gives false.
bool CommandAvailability::KeptForSaving(int commandId) const {
    if (commandId == kCmdSaveDataLogAs) {
        return dataLog_.Held();
    }
    if (commandId == kCmdSaveStabilityGraphDataAs) {
        return recorder_.Unsaved();
    }
    return commandId == kCmdSavePowerSnapshotAs && snapshot_.Held();
}

}  // namespace varden
