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
constexpr uint8_t kMeterSettingsPage = 1;

// Commands that would interfere with a running download: a second download, the table's
// clearing and saving, the meter commands that change the meter, and starting a capture.
// The light-source commands stay available.
constexpr std::array kDownloadHeldCommands{
    kCmdDownloadDataLog,   kCmdClearDataLog,     kCmdSaveDataLogAs,   kCmdShutdownPowerMeter,
    kCmdSuspendPowerMeter, kCmdWakeupPowerMeter, kCmdSetRtcToPcClock, kCmdClearFavouriteWavelengths,
    kCmdAutoCapture,
};

void ShowDownloadProgress(ControlPanel& dlg) {
    const DataLogDownload& job = *dlg.download;
    dlg.shell.ShowProgress(
        ProgressJob::DataLogDownload,
        JobProgress{kDownloadCaption, job.ProgressText(), static_cast<int>(job.Received()),
                    static_cast<int>(job.Total().value_or(0)), "Cancel",
                    kCmdCancelDataLogDownload});
}

}  // namespace

void ControlPanel::EndDataLogDownload(bool tellOperator) {
    const std::string message = download->EndingMessage();
    if (download->Received() > 0) {
        dataLogHeld = dataLogUnsaved = true;
    }
    download.reset();
    shell.EndProgress(ProgressJob::DataLogDownload);
    for (int id : kDownloadHeldCommands) {
        RefreshHeldCommand(id);
    }
    tabPanel.EnablePage(kMeterSettingsPage, meterCommandsEnabled ? 1 : 0);
    if (tellOperator && !message.empty()) {
        shell.ShowMessage(message, kDownloadCaption, MessageButtons::Ok);
    }
}

bool ControlPanel::DownloadHoldsCommand(int commandId) const {
    return download && std::find(kDownloadHeldCommands.begin(), kDownloadHeldCommands.end(),
                                 commandId) != kDownloadHeldCommands.end();
}

void ControlPanel::RefreshHeldCommand(int commandId) {
    shell.EnableMenuCommand(commandId, (meterCommandsEnabled || KeptForSaving(commandId)) &&
                                           !DownloadHoldsCommand(commandId) &&
                                           !CaptureHoldsCommand(commandId));
}

bool ControlPanel::KeptForSaving(int commandId) const {
    if (commandId == kCmdSaveDataLogAs) {
        return dataLogHeld;
    }
    if (commandId == kCmdSaveStabilityGraphDataAs) {
        return unsaved != 0;
    }
    return commandId == kCmdSavePowerSnapshotAs && snapshotHeld;
}

void ControlPanel::OnDownloadDataLog() {
    if (download) {
        return;  // greyed while one runs
    }
    shell.ShowMessage("Obtaining Data Log, this may take a few minutes.", kDownloadCaption,
                      MessageButtons::Ok);
    if (download) {
        return;
    }
    // The download runs from the event loop, one meter request per timer expiry, so the
    // window stays live. It runs the poll ticks itself, in place of the poll timer's.
    download.emplace(meterApi, meter_.Device(), tabPanel, clock.Now());
    for (int id : kDownloadHeldCommands) {
        shell.EnableMenuCommand(id, false);
    }
    tabPanel.EnablePage(kMeterSettingsPage, 0);
    ShowDownloadProgress(*this);
    shell.StartSingleShotTimer(kJobTimerId, 0);
}

void ControlPanel::OnDownloadTimer() {
    if (!download) {
        return;  // stopped meanwhile
    }
    if (download->TickDue()) {
        OnPollTick();
        if (!download) {
            return;
        }
    }
    switch (download->Step(lamp_.Status().powerFactor, clock.Now())) {
        case DataLogDownload::Next::Step:
            ShowDownloadProgress(*this);
            shell.StartSingleShotTimer(kJobTimerId, 0);
            break;
        case DataLogDownload::Next::PauseThenTick:
            ShowDownloadProgress(*this);
            shell.StartSingleShotTimer(kJobTimerId, DataLogDownload::kRetryPauseMs);
            break;
        case DataLogDownload::Next::Ended: EndDataLogDownload(true); break;
    }
}

void ControlPanel::OnCancelDataLogDownload() {
    if (!download) {
        return;
    }
    download->Cancel();
    EndDataLogDownload(true);
}

void ControlPanel::OnClearDataLog() {
    if (shell.ShowMessage("Are you sure you want to clear the data from the Data Log Table?",
                          "Clear Data Log Confirmation",
                          MessageButtons::YesNo) == MessageAnswer::Yes) {
        tabPanel.ClearDataLog();
        dataLogHeld = dataLogUnsaved = false;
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
    ExportFile file(path);
    if (file.IsOpen()) {
        file.Line(CalibrationDueLine(CalibrationDueForExport(*this)));
        file.Line("Real Time,Serial Number,Power (mW), Input");
        uint16_t rows = 0;
        tabPanel.GetDataLogCount(&rows);
        for (uint16_t i = 0; i < rows; ++i) {
            std::string timeStamp;
            uint16_t serial = 0;
            float power = 0.0f;
            uint16_t input = 0;
            tabPanel.GetDataLogRow(i, &timeStamp, &serial, &power, &input);
            file.Append(CsvField(timeStamp));
            file.Append(',');
            file.AppendInt(serial);
            file.Append(',');
            file.AppendFixed(power, 3);
            file.Append(',');
            file.AppendInt(input);
            file.EndLine();
        }
    }
    if (!file.Close()) {
        error = file.Error();
        return false;
    }
    dataLogUnsaved = false;
    return true;
}

}  // namespace varden
