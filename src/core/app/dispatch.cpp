// Routes every timer tick, menu command, system command and control event to its handler.
#include "core/app/command_ids.h"
#include "core/app/control_panel.h"

namespace varden {

// Job timer ticks always go to the download handler, whether or not a download runs.
void ControlPanel::OnTimer(int timerId) {
    if (timerId == kJobTimerId) {
        OnDownloadTimer();
        return;
    }
    // A running download runs the ticks itself, so the instruments get no more than it gives.
    if (dataLog_.Downloading()) {
        return;
    }
    OnPollTick();
}

void ControlPanel::OnMenuCommand(int commandId) {
    // Commands held by a running download are dropped here before dispatch, even if their menu
    // entry is still enabled.
    if (DownloadHoldsCommand(commandId)) {
        return;
    }
    switch (commandId) {
        case kCmdCancelDataLogDownload: OnCancelDataLogDownload(); break;
        case kCmdSaveDataLogAs: OnSaveDataLogAs(); break;
        case kCmdDownloadDataLog: OnDownloadDataLog(); break;
        case kCmdClearDataLog: OnClearDataLog(); break;
        case kCmdSavePowerSnapshotAs: snapshotFile_.Save(); break;
        case kCmdSaveStabilityGraphDataAs: recordFile_.SaveFromMenu(); break;
        case kCmdExit: OnExit(); break;
        case kCmdModifyWavelengths: axes_.EditWavelengths(); break;
        case kCmdModifyMagnifications: axes_.EditMagnifications(); break;
        case kCmdModifyIntensityIncrement: axes_.EditIntensityIncrement(); break;
        case kCmdAutoCapture: capture_.Start(); break;
        case kCmdAbortCapture: capture_.Abort(); break;
        case kCmdClearCaptures: capture_.ClearTable(); break;
        case kCmdShutdownPowerMeter: meter_.Shutdown(); break;
        case kCmdSuspendPowerMeter: meter_.Suspend(); break;
        case kCmdWakeupPowerMeter: meter_.Wakeup(); break;
        case kCmdSetRtcToPcClock: meter_.SetClockToComputer(); break;
        case kCmdClearFavouriteWavelengths: meter_.ClearFavourites(); break;
        case kCmdQualityReport: OpenQualityReport(); break;
        case kCmdFacilityDatabase: shell.ShowFacilityDatabase(); break;
        case kCmdFacilityHistory: shell.ShowFacilityHistory(); break;
        case kCmdAbout: ShowAboutBox(); break;
        // Unknown command ids do nothing.
        default: break;
    }
}

bool ControlPanel::OnSysCommand(int commandId) {
    // The window system may use the low four bits of a system command for itself.
    if ((commandId & 0xFFF0) == kSysCmdAbout) {
        ShowAboutBox();
        return true;
    }
    if (commandId == kSysCmdProperties) {
        ShowLightSourceProperties();
        return true;
    }
    // False leaves the command to the window's default handling.
    return false;
}

void ControlPanel::OnButtonPanelEvent(int event, uint8_t argument) {
    // The argument is passed through unchanged; unknown events are dropped.
    switch (event) {
        case kLampSwitchRequested: OnLampSwitchRequested(argument); break;
        case kIrisStepUpRequested: OnIrisStepUpRequested(argument); break;
        case kShutterSwitchRequested: OnShutterSwitchRequested(argument); break;
        case kFeedbackSwitchRequested: OnFeedbackSwitchRequested(argument); break;
        case kPanelLockRequested: OnPanelLockRequested(argument); break;
        case kAlarmClearRequested: OnAlarmClearRequested(argument); break;
        case kIrisStepDownRequested: OnIrisStepDownRequested(argument); break;
        case kIrisSettingRequested: OnIrisSettingRequested(argument); break;
        case kIgnoredButtonEvent106:
        case kIgnoredButtonEvent109:
        case kIgnoredButtonEvent110:
        // These four events share one handler, which ignores its argument.
        case kIgnoredButtonEvent111: OnUnusedButtonEvent(argument); break;
        default: break;
    }
}

void ControlPanel::OnTabPanelEvent(int event, uint32_t arg1, uint32_t arg2, uint32_t arg3) {
    // The meter's settings page is greyed while a download runs: the meter is busy with it.
    const bool changesMeter = event == kFavouriteWavelengthSet || event == kContrastChanged ||
                              event == kWavelengthChanged || event == kModeOptionChanged;
    // Only the four meter-changing events are dropped during a download; page selection, stability
    // commands and the rest still run.
    if (dataLog_.Downloading() && changesMeter) {
        return;
    }
    switch (event) {
        // The 32-bit arguments are narrowed by static_cast; for example, arg1 = 300 passed as
        // uint8_t arrives as 44.
        case kPageSelected: OnPageSelected(static_cast<uint8_t>(arg1)); break;
        case kStabilityCommand: OnStabilityCommand(static_cast<uint8_t>(arg1)); break;
        case kFavouriteWavelengthSet:
            meter_.SetFavourite(static_cast<uint8_t>(arg1), static_cast<uint16_t>(arg2));
            break;
        case kSampleIntervalChanged: OnSampleIntervalChanged(static_cast<uint16_t>(arg1)); break;
        case kMeasuredByChosen:
            // Only 0 selects the monitor; any other value selects the meter.
            OnMeasuredByChosen(arg1 == 0 ? MeasuredBy::Monitor : MeasuredBy::Meter);
            break;
        // The stop-after value is passed on whole, without narrowing.
        case kStopAfterChanged: recorder_.SetStopAfter(arg1); break;
        case kContrastChanged: meter_.SetContrast(static_cast<uint8_t>(arg1)); break;
        case kCaptureCellRequested:
            // Each of the three cell coordinates is narrowed to 8 bits.
            capture_.CaptureCell(static_cast<uint8_t>(arg1), static_cast<uint8_t>(arg2),
                                 static_cast<uint8_t>(arg3));
            break;
        case kWavelengthChanged: meter_.SetWavelength(static_cast<uint16_t>(arg1)); break;
        case kModeOptionChanged:
            meter_.SetModeOption(static_cast<uint8_t>(arg1), static_cast<uint16_t>(arg2));
            break;
        default: break;
    }
}

void ControlPanel::OnStripChartEvent(int event) {
    // Any other strip chart event is ignored.
    if (event == kAnnotationRequested) {
        OnAnnotationRequested();
    }
}

// An empty body: the ignored button events are simply consumed.
void ControlPanel::OnUnusedButtonEvent(uint8_t /*unused*/) {}

}  // namespace varden
