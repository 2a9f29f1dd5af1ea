#include "core/stability/recording_commands.h"

#include <utility>

#include "core/controls/command_ids.h"
#include "core/stability/event_remark_entry.h"

namespace varden {

RecordingCommands::RecordingCommands(Shell& shell, TabPanel& tabPanel, Clock& clock,
                                     LightSources& sources, PowerMeter& meter,
                                     MeterWatch& meterWatch, StabilityRecorder& recorder,
                                     StabilityFile& recordFile,
                                     std::function<RunInfo()> runIdentity)
    : shell_(shell),
      tabPanel_(tabPanel),
      clock_(clock),
      sources_(sources),
      meter_(meter),
      meterWatch_(meterWatch),
      recorder_(recorder),
      recordFile_(recordFile),
      runIdentity_(std::move(runIdentity)) {}

void RecordingCommands::OnPageSelected(uint8_t page) {
    // The chart lies on the stability page and is shown only with it.
    if (page < PageNumber(TabPage::Stability)) {
        shell_.ShowChild(ChildWindow::StripChart, false);
    } else if (page == PageNumber(TabPage::Stability)) {
        shell_.ShowChild(ChildWindow::StripChart, true);
    }
    meter_.SelectPage(page);
}

void RecordingCommands::OnStabilityCommand(uint8_t action) {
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

void RecordingCommands::OnMeasuredByChosen(MeasuredBy measuredBy) {
    chosenMeasuredBy_ = measuredBy;
    RefreshMeasurementChoice();
}

std::optional<std::string> RecordingCommands::CannotMeasure(MeasuredBy measuredBy) {
    if (measuredBy == MeasuredBy::Monitor) {
        if (!sources_.Lamp().Connected()) {
            return "no lamp source is connected (only a lamp has a monitor)";
        }
    } else if (!meter_.Connected()) {
        return "no power meter is connected";
    }
    return std::nullopt;
}

void RecordingCommands::RefreshMeasurementChoice() {
    MeasurementChoice choice;
    choice.monitorUnavailable = CannotMeasure(MeasuredBy::Monitor).value_or("");
    choice.meterUnavailable = CannotMeasure(MeasuredBy::Meter).value_or("");
    const MeasuredBy fallback =
        sources_.Lamp().Connected() ? MeasuredBy::Monitor : MeasuredBy::Meter;
    choice.selected =
        chosenMeasuredBy_ && !CannotMeasure(*chosenMeasuredBy_) ? *chosenMeasuredBy_ : fallback;
    recorder_.SetMeasuredBy(choice.selected);
    if (choice != shownMeasurementChoice_) {
        tabPanel_.ShowMeasurementChoice(choice);
        shownMeasurementChoice_ = choice;
    }
}

void RecordingCommands::StartRecording() {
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
    if (measuredBy == MeasuredBy::Monitor && !sources_.Front().Status().feedbackOn) {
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
    recorder_.Begin(runIdentity_(), head);
    // The state of each instrument at the start is its baseline: it yields no events.
    sources_.Lamp().TakeBaseline();
    sources_.Led().TakeBaseline();
    meterWatch_.TakeBaseline(meter_);
}

void RecordingCommands::TakeBack(StabilityRecord record, uint16_t interval, JournalRun run) {
    recorder_.TakeBack(std::move(record), interval, run);
    // The field beside the record says how it was sampled; a new recording takes it from there.
    tabPanel_.ShowSampleInterval(interval);
    shell_.EnableMenuCommand(kCmdSaveStabilityGraphDataAs, true);
}

void RecordingCommands::OnAnnotationRequested() {
    if (!recorder_.Recording() || !recorder_.Record().events.Exists()) {
        recorder_.ShowState("Remarks are taken only while recording");
        return;
    }
    EventRemarkEntry dialog;
    if (shell_.RunModal(dialog) != DialogResult::Ok) {
        return;
    }
    // A remark with nothing to read would stand in the record as an empty event.
    if (dialog.description.find_first_not_of(" \t\r\n") == std::string::npos) {
        return;
    }
    // Ticks ran while the dialog was open: the stamp uses the record as it is now, and the
    // remark is kept even when the recording was paused or stopped meanwhile.
    const int64_t now = clock_.Now();
    recorder_.AppendEvent(dialog.description, recorder_.StampAt(now), now);
}

}  // namespace varden
