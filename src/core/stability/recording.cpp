// The stability page's commands as the panel routes them: a recording starts only under the
// shown source's closed-loop feedback and after the previous record was offered for saving;
// remarks come through the event-entry dialog.
#include <optional>
#include <utility>

#include "core/app/command_ids.h"

#include "core/app/control_panel.h"
#include "core/stability/event_entry.h"

namespace varden {

namespace {

constexpr uint8_t kStabilityPage = 5;

}  // namespace

void ControlPanel::OnPageSelected(uint8_t page) {
    // The chart lies on the stability page and is shown only with it.
    if (page < kStabilityPage) {
        shell.ShowChild(ChildWindow::StripChart, false);
    } else if (page == kStabilityPage) {
        shell.ShowChild(ChildWindow::StripChart, true);
    }
    meter_.SelectPage(page);
}

void ControlPanel::OnStabilityCommand(uint8_t action) {
    switch (action) {
        case 0: StartRecording(); break;
        case 1: recorder_.PauseOrResume(); break;
        case 2:
            if (recorder_.Recording()) {
                recorder_.Stop();
            }
            break;
        default: break;
    }
}

void ControlPanel::OnSampleIntervalChanged(uint16_t seconds) {
    recorder_.SetSampleInterval(seconds);
}

void ControlPanel::StartRecording() {
    if (recorder_.Recording()) {
        return;
    }
    if (!FrontStatus().feedbackOn) {
        recorder_.ShowState("Not started: closed-loop feedback is off");
        return;
    }
    if (recorder_.Unsaved() && !recordFile_.AskSavePrevious()) {
        return;
    }
    recorder_.Begin(RunIdentity());
    // The state of each source at the start is its baseline: it yields no events.
    Lamp().TakeBaseline();
    Led().TakeBaseline();
}

void ControlPanel::SetJournal(MeasurementJournal& journal) {
    journal_ = &journal;
    recorder_.SetJournal(journal);
    dataLog_.SetJournal(journal);
    snapshot_.SetJournal(journal);
}

RunInfo ControlPanel::RunIdentity() {
    RunInfo info;
    info.startedAt = clock.Now();
    info.sourceKind = sources_.LampInFront() ? "lamp" : "LED";
    if (FrontSource().Connected()) {
        info.sourceSerial = FrontSource().Serial();
        info.sourceVersion = FrontSource().SoftwareVersion();
    }
    if (meter_.Serial() != 0) {
        info.meterSerial = std::to_string(meter_.Serial());
    }
    if (meter_.SoftwareVersion() != 0) {
        info.meterVersion = std::to_string(meter_.SoftwareVersion());
    }
    info.wavelengthNm = meter_.Wavelength();
    // Everything as last read: the start of a run asks the instruments nothing more.
    if (sources_.LampInFront()) {
        info.lampHours = Lamp().Status().sourceHours;
    }
    info.calibrationDue = meter_.CalibrationDueForExport(false);
    return info;
}

void ControlPanel::TakeBackRecord(StabilityRecord record, uint16_t interval, int64_t run) {
    recorder_.TakeBack(std::move(record), interval, journal_->ResumeRun(run));
    shell.EnableMenuCommand(kCmdSaveStabilityGraphDataAs, true);
}

void ControlPanel::TakeBackDataLog(const std::vector<DataLogRow>& rows, int64_t run) {
    dataLog_.TakeBack(rows, journal_->ResumeRun(run));
    RefreshHeldCommand(kCmdSaveDataLogAs);
}

std::vector<std::string> ControlPanel::DetectEvents() {
    return FrontSource().DetectEvents([this] { return sources_.NeitherCounted(); });
}

std::optional<unsigned short> ControlPanel::MonitorReading(unsigned short count) {
    return Lamp().MonitorReading(count);
}

void ControlPanel::OnAnnotationRequested() {
    if (!recorder_.Recording() || !recorder_.Record().events.Exists()) {
        recorder_.ShowState("Remarks are taken only while recording");
        return;
    }
    CEventEntry dialog;
    if (shell.RunModal(dialog) != DialogResult::Ok) {
        return;
    }
    // A remark with nothing to read would stand in the record as an empty event.
    if (dialog.m_description.find_first_not_of(" \t\r\n") == std::string::npos) {
        return;
    }
    // Ticks ran while the dialog was open: the stamp uses the record as it is now, and the
    // remark is kept even when the recording was paused or stopped meanwhile.
    const int64_t now = clock.Now();
    recorder_.AppendEvent(dialog.m_description, recorder_.StampAt(now), now);
}

}  // namespace varden
