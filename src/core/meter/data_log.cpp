// The power meter's stored data log: the download into the tab panel's table as a job on the
// event loop, clearing the table, and its export.
#include <algorithm>
#include <array>
#include <string>

#include "core/app/command_ids.h"
#include "core/app/control_panel.h"
#include "core/export/calibration_due.h"
#include "core/export/csv_export.h"

namespace varden {

namespace {

constexpr const char* kDownloadCaption = "Obtaining Data Log";

// Commands that would interfere with a running download: a second download, the table's
// clearing and saving, the meter commands that change the meter, and starting a capture.
// The light-source commands stay available.
constexpr std::array kDownloadHeldCommands{
    kCmdDownloadDataLog,   kCmdClearDataLog,     kCmdSaveDataLogAs,   kCmdShutdownPowerMeter,
    kCmdSuspendPowerMeter, kCmdWakeupPowerMeter, kCmdSetRtcToPcClock, kCmdClearFavouriteWavelengths,
    kCmdAutoCapture,
};

void ShowDownloadProgress(Shell& shell, const DataLogDownload& job) {
    shell.ShowProgress(
        ProgressJob::DataLogDownload,
        JobProgress{kDownloadCaption, job.ProgressText(), static_cast<int>(job.Received()),
                    static_cast<int>(job.Total().value_or(0)), "Cancel",
                    kCmdCancelDataLogDownload});
}

}  // namespace

void ControlPanel::EndDataLogDownload(bool tellOperator) {
    const std::string message = dataLog_.FinishDownload();
    shell.EndProgress(ProgressJob::DataLogDownload);
    for (int id : kDownloadHeldCommands) {
        RefreshHeldCommand(id);
    }
    tabPanel.EnablePage(TabPage::MeterSettings, meterCommandsEnabled ? 1 : 0);
    if (tellOperator && !message.empty()) {
        shell.ShowMessage(message, kDownloadCaption, MessageButtons::Ok);
    }
}

bool ControlPanel::DownloadHoldsCommand(int commandId) const {
    return dataLog_.Downloading() &&
           std::find(kDownloadHeldCommands.begin(), kDownloadHeldCommands.end(), commandId) !=
               kDownloadHeldCommands.end();
}

void ControlPanel::RefreshHeldCommand(int commandId) {
    shell.EnableMenuCommand(commandId, (meterCommandsEnabled || KeptForSaving(commandId)) &&
                                           !DownloadHoldsCommand(commandId) &&
                                           !capture_.HoldsCommand(commandId));
}

bool ControlPanel::KeptForSaving(int commandId) const {
    if (commandId == kCmdSaveDataLogAs) {
        return dataLog_.Held();
    }
    if (commandId == kCmdSaveStabilityGraphDataAs) {
        return recorder_.Unsaved();
    }
    return commandId == kCmdSavePowerSnapshotAs && snapshot_.Held();
}

void ControlPanel::OnDownloadDataLog() {
    if (dataLog_.Downloading()) {
        return;  // greyed while one runs
    }
    shell.ShowMessage("Obtaining Data Log, this may take a few minutes.", kDownloadCaption,
                      MessageButtons::Ok);
    if (dataLog_.Downloading()) {
        return;
    }
    // The download runs from the event loop, one meter request per timer expiry, so the
    // window stays live. It runs the poll ticks itself, in place of the poll timer's.
    dataLog_.StartDownload(meter_.Device(), clock.Now(), RunIdentity());
    for (int id : kDownloadHeldCommands) {
        shell.EnableMenuCommand(id, false);
    }
    tabPanel.EnablePage(TabPage::MeterSettings, 0);
    ShowDownloadProgress(shell, dataLog_.Download());
    shell.StartSingleShotTimer(kJobTimerId, 0);
}

void ControlPanel::OnDownloadTimer() {
    if (!dataLog_.Downloading()) {
        return;  // stopped meanwhile
    }
    if (dataLog_.Download().TickDue()) {
        OnPollTick();
        if (!dataLog_.Downloading()) {
            return;
        }
    }
    const DataLogDownload::Next next =
        dataLog_.Download().Step(Lamp().Status().powerFactor, clock.Now());
    dataLog_.JournalNewRows();
    switch (next) {
        case DataLogDownload::Next::Step:
            ShowDownloadProgress(shell, dataLog_.Download());
            shell.StartSingleShotTimer(kJobTimerId, 0);
            break;
        case DataLogDownload::Next::PauseThenTick:
            ShowDownloadProgress(shell, dataLog_.Download());
            shell.StartSingleShotTimer(kJobTimerId, DataLogDownload::kRetryPauseMs);
            break;
        case DataLogDownload::Next::Ended: EndDataLogDownload(true); break;
    }
}

void ControlPanel::OnCancelDataLogDownload() {
    if (!dataLog_.Downloading()) {
        return;
    }
    dataLog_.Download().Cancel();
    EndDataLogDownload(true);
}

void ControlPanel::OnClearDataLog() {
    if (shell.ShowMessage("Are you sure you want to clear the data from the Data Log Table?",
                          "Clear Data Log Confirmation",
                          MessageButtons::YesNo) == MessageAnswer::Yes) {
        dataLog_.Clear();
        RefreshHeldCommand(kCmdSaveDataLogAs);
    }
}

void ControlPanel::OnSaveDataLogAs() {
    SaveDataLog();
}

bool ControlPanel::SaveDataLog() {
    const std::optional<std::string> path = AskExportPath(shell);
    if (!path) {
        return false;
    }
    std::string error;
    if (!WriteDataLogFile(*path, error)) {
        ReportExportFailure(shell, *path, error);
        return false;
    }
    return true;
}

bool ControlPanel::WriteDataLogFile(const std::string& path, std::string& error) {
    return dataLog_.WriteFile(path, CalibrationDueOfMeter(), error);
}

}  // namespace varden
