/*
 * Runs the stored data log's menu commands: a download driven one meter request per timer expiry,
 * its cancellation and ending, clearing the table, and saving through the shared export path. The
 * log's state lives in StoredDataLog, and this class reaches the rest of the panel only through
 * DataLogHooks and the calibration source. Download greys the held commands and the meter page,
 * then starts the job timer. Each OnDownloadTimer runs any owed poll tick and one Step, then
 * either rearms the timer or calls EndDownload, which gives both back.
 */
#include "core/meter/data_log_commands.h"

#include <utility>

#include "core/controls/command_ids.h"
#include "core/export/csv_export.h"

namespace varden {

namespace {

constexpr const char* kDownloadCaption = "Obtaining Data Log";

void ShowDownloadProgress(Shell& shell, const DataLogDownload& job) {
    shell.ShowProgress(
        ProgressJob::DataLogDownload,
        JobProgress{kDownloadCaption, job.ProgressText(), static_cast<int>(job.Received()),
                    static_cast<int>(job.Total().value_or(0)), "Cancel",
                    kCmdCancelDataLogDownload});
}

}  // namespace

DataLogCommands::DataLogCommands(Shell& shell, TabPanel& tabPanel, Clock& clock,
                                 StoredDataLog& dataLog, PowerMeter& meter,
                                 CalibrationDueSource calibrationDue, DataLogHooks hooks)
    : shell_(shell),
      tabPanel_(tabPanel),
      clock_(clock),
      dataLog_(dataLog),
      meter_(meter),
      calibrationDue_(std::move(calibrationDue)),
      hooks_(std::move(hooks)) {}

void DataLogCommands::EndDownload(bool tellOperator) {
    const std::string message = dataLog_.FinishDownload();
    shell_.EndProgress(ProgressJob::DataLogDownload);
    for (int id : StoredDataLog::kDownloadHeldCommands) {
        hooks_.refreshCommand(id);
    }
    // The meter page returns only while meter commands are enabled. This runs the same way whether
    // the download ended or was cancelled.
    tabPanel_.EnablePage(TabPage::MeterSettings, hooks_.meterCommandsEnabled() ? 1 : 0);
    if (tellOperator && !message.empty()) {
        shell_.ShowMessage(message, kDownloadCaption, MessageButtons::Ok);
    }
}

void DataLogCommands::Download() {
    if (dataLog_.Downloading()) {
        return;  // greyed while one runs
    }
    shell_.ShowMessage("Obtaining Data Log, this may take a few minutes.", kDownloadCaption,
                       MessageButtons::Ok);
    // The check is repeated because a download may have started while the modal message was open.
    if (dataLog_.Downloading()) {
        return;
    }
    // The download runs from the event loop, one meter request per timer expiry, so the
    // window stays live. It runs the poll ticks itself, in place of the poll timer's.
    dataLog_.StartDownload(meter_.Device(), clock_.Now(), hooks_.runIdentity());
    for (int id : StoredDataLog::kDownloadHeldCommands) {
        shell_.EnableMenuCommand(id, false);
    }
    tabPanel_.EnablePage(TabPage::MeterSettings, 0);
    ShowDownloadProgress(shell_, dataLog_.Download());
    // A delay of 0 runs the first request as soon as the event loop is free.
    shell_.StartSingleShotTimer(kJobTimerId, 0);
}

void DataLogCommands::OnDownloadTimer() {
    if (!dataLog_.Downloading()) {
        return;  // stopped meanwhile
    }
    if (dataLog_.Download().TickDue()) {
        hooks_.pollTick();
        // The poll tick may itself end the download, so it is checked again before Step.
        if (!dataLog_.Downloading()) {
            return;
        }
    }
    const DataLogDownload::Next next = dataLog_.Download().Step(hooks_.powerFactor(), clock_.Now());
    // Rows are journalled after every step, including the last one before Ended.
    dataLog_.JournalNewRows();
    switch (next) {
        case DataLogDownload::Next::Step:
            ShowDownloadProgress(shell_, dataLog_.Download());
            shell_.StartSingleShotTimer(kJobTimerId, 0);
            break;
        case DataLogDownload::Next::PauseThenTick:
            ShowDownloadProgress(shell_, dataLog_.Download());
            // The pause delays the next expiry by kRetryPauseMs, and that expiry's TickDue then
            // runs the owed poll tick.
            shell_.StartSingleShotTimer(kJobTimerId, DataLogDownload::kRetryPauseMs);
            break;
        case DataLogDownload::Next::Ended: EndDownload(true); break;
    }
}

void DataLogCommands::CancelDownload() {
    if (!dataLog_.Downloading()) {
        return;
    }
    dataLog_.Download().Cancel();
    EndDownload(true);
}

void DataLogCommands::Clear() {
    if (shell_.ShowMessage("Are you sure you want to clear the data from the Data Log Table?",
                           "Clear Data Log Confirmation",
                           MessageButtons::YesNo) == MessageAnswer::Yes) {
        dataLog_.Clear();
        // Save As is refreshed so its state follows the emptied table.
        hooks_.refreshCommand(kCmdSaveDataLogAs);
    }
}

bool DataLogCommands::SaveAs() {
    const std::optional<std::string> path = AskExportPath(shell_);
    if (!path) {
        return false;
    }
    std::string error;
    if (!WriteFile(*path, error)) {
        ReportExportFailure(shell_, *path, error);
        return false;
    }
    return true;
}

bool DataLogCommands::WriteFile(const std::string& path, std::string& error) {
    return dataLog_.WriteFile(path, calibrationDue_, error);
}

void DataLogCommands::TakeBack(const std::vector<DataLogRow>& rows, JournalRun run) {
    dataLog_.TakeBack(rows, run);
    // Save As is refreshed because the restored rows are unsaved.
    hooks_.refreshCommand(kCmdSaveDataLogAs);
}

}  // namespace varden
