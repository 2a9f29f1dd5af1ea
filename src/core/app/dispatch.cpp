// Routes every timer tick, menu command, system command and control event to the part that
// carries it out.
#include "core/app/control_panel.h"
#include "core/controls/command_ids.h"

namespace varden {

void ControlPanel::OnTimer(int timerId) {
    if (timerId == kJobTimerId) {
        parts_.DataLogMenu().OnDownloadTimer();
        return;
    }
    // A running download runs the ticks itself, so the instruments get no more than it gives.
    if (parts_.DataLog().Downloading()) {
        return;
    }
    parts_.Poll().Tick();
}

void ControlPanel::OnMenuCommand(int commandId) {
    if (parts_.DataLog().DownloadHolds(commandId)) {
        return;
    }
    DataLogCommands& dataLog = parts_.DataLogMenu();
    AxisEditors& axes = parts_.Axes();
    CaptureSequencer& capture = parts_.Capture();
    PowerMeter& meter = parts_.Meter();
    switch (commandId) {
        case kCmdCancelDataLogDownload: dataLog.CancelDownload(); break;
        case kCmdSaveDataLogAs: dataLog.SaveAs(); break;
        case kCmdDownloadDataLog: dataLog.Download(); break;
        case kCmdClearDataLog: dataLog.Clear(); break;
        case kCmdSavePowerSnapshotAs: parts_.SnapshotFile().Save(); break;
        case kCmdSaveStabilityGraphDataAs: parts_.RecordFile().SaveFromMenu(); break;
        case kCmdExit: shell_.PostCloseRequest(); break;
        case kCmdModifyWavelengths: axes.EditWavelengths(); break;
        case kCmdModifyMagnifications: axes.EditMagnifications(); break;
        case kCmdModifyIntensityIncrement: axes.EditIntensityIncrement(); break;
        case kCmdAutoCapture: capture.Start(); break;
        case kCmdAbortCapture: capture.Abort(); break;
        case kCmdClearCaptures: capture.ClearTable(); break;
        case kCmdShutdownPowerMeter: meter.Shutdown(); break;
        case kCmdSuspendPowerMeter: meter.Suspend(); break;
        case kCmdWakeupPowerMeter: meter.Wakeup(); break;
        case kCmdSetRtcToPcClock: meter.SetClockToComputer(); break;
        case kCmdClearFavouriteWavelengths: meter.ClearFavourites(); break;
        case kCmdQualityReport: OpenQualityReport(); break;
        case kCmdFacilityDatabase: shell_.ShowFacilityDatabase(); break;
        case kCmdFacilityHistory: shell_.ShowFacilityHistory(); break;
        case kCmdAbout: ShowAboutBox(); break;
        default: break;
    }
}

bool ControlPanel::OnSystemMenuCommand(int commandId) {
    // The window system may use the low four bits of a system command for itself.
    if ((commandId & 0xFFF0) == kSysCmdAbout) {
        ShowAboutBox();
        return true;
    }
    if (commandId == kSysCmdProperties) {
        ShowLightSourceProperties();
        return true;
    }
    return false;
}

void ControlPanel::OnButtonPanelEvent(int event, uint8_t argument) {
    parts_.Buttons().OnButtonPanelEvent(event, argument);
}

void ControlPanel::OnTabPanelEvent(int event, uint32_t arg1, uint32_t arg2, uint32_t arg3) {
    // The meter's settings page is greyed while a download runs: the meter is busy with it.
    const bool changesMeter = event == kFavouriteWavelengthSet || event == kContrastChanged ||
                              event == kWavelengthChanged || event == kModeOptionChanged;
    if (parts_.DataLog().Downloading() && changesMeter) {
        return;
    }
    PowerMeter& meter = parts_.Meter();
    RecordingCommands& recording = parts_.Recording();
    switch (event) {
        case kPageSelected: recording.OnPageSelected(static_cast<uint8_t>(arg1)); break;
        case kStabilityCommand: recording.OnStabilityCommand(static_cast<uint8_t>(arg1)); break;
        case kFavouriteWavelengthSet:
            meter.SetFavourite(static_cast<uint8_t>(arg1), static_cast<uint16_t>(arg2));
            break;
        case kSampleIntervalChanged:
            parts_.Recorder().SetSampleInterval(static_cast<uint16_t>(arg1));
            break;
        case kMeasuredByChosen:
            recording.OnMeasuredByChosen(arg1 == 0 ? MeasuredBy::Monitor : MeasuredBy::Meter);
            break;
        case kStopAfterChanged: parts_.Recorder().SetStopAfter(arg1); break;
        case kContrastChanged: meter.SetContrast(static_cast<uint8_t>(arg1)); break;
        case kCaptureCellRequested:
            parts_.Capture().CaptureCell(static_cast<uint8_t>(arg1), static_cast<uint8_t>(arg2),
                                         static_cast<uint8_t>(arg3));
            break;
        case kWavelengthChanged: meter.SetWavelength(static_cast<uint16_t>(arg1)); break;
        case kModeOptionChanged:
            meter.SetModeOption(static_cast<uint8_t>(arg1), static_cast<uint16_t>(arg2));
            break;
        default: break;
    }
}

void ControlPanel::OnStripChartEvent(int event) {
    if (event == kAnnotationRequested) {
        parts_.Recording().OnAnnotationRequested();
    }
}

}  // namespace varden
