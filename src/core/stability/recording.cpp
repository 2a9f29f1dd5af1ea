// The stability page's commands as the panel routes them: a recording measured by the lamp's
// monitor starts only under closed-loop feedback, one measured by the power meter whatever the
// source does; either only after the previous record was offered for saving. Remarks come
// through the event-entry dialog.
#include <optional>
#include <utility>

#include "core/app/command_ids.h"

#include "core/app/control_panel.h"
#include "core/stability/event_remark_entry.h"

namespace varden {

void ControlPanel::OnPageSelected(uint8_t page) {
    // The chart lies on the stability page and is shown only with it.
    if (page < PageNumber(TabPage::Stability)) {
        shell.ShowChild(ChildWindow::StripChart, false);
    } else if (page == PageNumber(TabPage::Stability)) {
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

void ControlPanel::OnMeasuredByChosen(MeasuredBy measuredBy) {
    chosenMeasuredBy = measuredBy;
    RefreshMeasurementChoice();
}

std::optional<std::string> ControlPanel::CannotMeasure(MeasuredBy measuredBy) {
    if (measuredBy == MeasuredBy::Monitor) {
        if (!Lamp().Connected()) {
            return "no lamp source is connected (only a lamp has a monitor)";
        }
    } else if (!meter_.Connected()) {
        return "no power meter is connected";
    }
    return std::nullopt;
}

void ControlPanel::RefreshMeasurementChoice() {
    MeasurementChoice choice;
    choice.monitorUnavailable = CannotMeasure(MeasuredBy::Monitor).value_or("");
    choice.meterUnavailable = CannotMeasure(MeasuredBy::Meter).value_or("");
    const MeasuredBy fallback = Lamp().Connected() ? MeasuredBy::Monitor : MeasuredBy::Meter;
    choice.selected =
        chosenMeasuredBy && !CannotMeasure(*chosenMeasuredBy) ? *chosenMeasuredBy : fallback;
    recorder_.SetMeasuredBy(choice.selected);
    if (choice != shownMeasurementChoice) {
        tabPanel.ShowMeasurementChoice(choice);
        shownMeasurementChoice = choice;
    }
}

void ControlPanel::StartRecording() {
    if (recorder_.Recording()) {
        return;
    }
    // The monitor's rule is the source's closed-loop feedback (the choice offers the monitor only
    // with a lamp); the meter must be there and answer.
    const MeasuredBy measuredBy = recorder_.NextMeasuredBy();
    const auto meterMissing = [this]() -> std::optional<std::string> {
        if (const std::optional<std::string> missing = CannotMeasure(MeasuredBy::Meter)) {
            return missing;
        }
        if (meter_.NotAnswering()) {
            return "the power meter is not answering";
        }
        return std::nullopt;
    };
    if (measuredBy == MeasuredBy::Monitor && !FrontStatus().feedbackOn) {
        recorder_.ShowState("Not started: closed-loop feedback is off");
        return;
    }
    if (measuredBy == MeasuredBy::Meter) {
        if (const std::optional<std::string> missing = meterMissing()) {
            recorder_.ShowState("Not started: " + *missing);
            return;
        }
    }
    if (recorder_.Unsaved() && !recordFile_.AskSavePrevious()) {
        return;
    }
    // Ticks ran while the question was open: the meter may have gone meanwhile.
    if (measuredBy == MeasuredBy::Meter) {
        if (const std::optional<std::string> missing = meterMissing()) {
            recorder_.ShowState("Not started: " + *missing);
            return;
        }
    }
    RecordHead head;
    if (measuredBy == MeasuredBy::Meter) {
        meter_.ReadWavelengthNow();
        head.meterSerial = meter_.Serial();
        head.wavelengthNm = meter_.Wavelength();
    }
    recorder_.Begin(RunIdentity(), head);
    // The state of each instrument at the start is its baseline: it yields no events.
    Lamp().TakeBaseline();
    Led().TakeBaseline();
    meterWatch_.TakeBaseline(meter_);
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
    // The field beside the record says how it was sampled; a new recording takes it from there.
    tabPanel.ShowSampleInterval(interval);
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

std::optional<float> ControlPanel::MeterReading() {
    // A sleeping meter reads nothing of the light: no sample rather than a dark one.
    if (!meterPolledThisTick || meter_.Asleep()) {
        return std::nullopt;
    }
    return meter_.ReadPowerNow();
}

MeterEvents ControlPanel::DetectMeterEvents() {
    return meterWatch_.Detect(meter_);
}

bool ControlPanel::ShutterOpen() {
    return FrontStatus().shutterOpen != 0;
}

void ControlPanel::OnAnnotationRequested() {
    if (!recorder_.Recording() || !recorder_.Record().events.Exists()) {
        recorder_.ShowState("Remarks are taken only while recording");
        return;
    }
    EventRemarkEntry dialog;
    if (shell.RunModal(dialog) != DialogResult::Ok) {
        return;
    }
    // A remark with nothing to read would stand in the record as an empty event.
    if (dialog.description.find_first_not_of(" \t\r\n") == std::string::npos) {
        return;
    }
    // Ticks ran while the dialog was open: the stamp uses the record as it is now, and the
    // remark is kept even when the recording was paused or stopped meanwhile.
    const int64_t now = clock.Now();
    recorder_.AppendEvent(dialog.description, recorder_.StampAt(now), now);
}

}  // namespace varden
