#include "core/poll/poll_cycle.h"

#include <utility>

namespace varden {

namespace {

constexpr uint8_t kNoSource = 4;

const char* const kSourceNotAnsweringPane = "Source not answering";

}  // namespace

PollCycle::PollCycle(Shell& shell, Clock& clock, TabPanel& tabPanel, SourceButtonPanel& buttonPanel,
                     const PollParts& parts, std::function<void(bool)> enableMeterCommands,
                     std::function<void(bool)> enableSourceCommands)
    : shell_(shell),
      clock_(clock),
      tabPanel_(tabPanel),
      buttonPanel_(buttonPanel),
      parts_(parts),
      enableMeterCommands_(std::move(enableMeterCommands)),
      enableSourceCommands_(std::move(enableSourceCommands)) {}

void PollCycle::Tick() {
    parts_.recorded.SetMeterPolled(false);
    if (parts_.snapshot.AxesPending()) {
        parts_.axes.Restore();
        parts_.snapshot.SetAxesPending(false);
    }

    // The LED driver refreshes itself; only the lamp and meter drivers are asked to.
    parts_.drivers.Lamp().UpdateData();
    parts_.drivers.Meter().UpdateData();
    const uint16_t lampCount = parts_.sources.Lamp().CountNow();
    const auto meterCount = static_cast<uint16_t>(parts_.drivers.Meter().GetNumDevicesConnected());
    const uint16_t ledCount = parts_.sources.Led().CountNow();

    // Discovery runs whenever a count changes, so a unit that leaves is never left on screen.
    if (meterCount != parts_.meter.CountSeen()) {
        DiscoverMeter(meterCount);
    }
    if (lampCount != parts_.sources.Lamp().CountSeen()) {
        DiscoverLamp(lampCount);
    }
    if (ledCount != parts_.sources.Led().CountSeen()) {
        DiscoverLed(ledCount);
    }

    // Presence is decided afresh in each phase: the unit must answer and its driver must count
    // at least one device in this tick. A connected unit that is still counted but silent is
    // shown as not answering after a second. The lamp, when polled, is the source shown and
    // recorded; the LED source is polled all the same but shown only in the lamp's absence.
    bool lampPolled = false;
    if (parts_.sources.Lamp().Present(lampCount)) {
        if (parts_.sources.Lamp().AnswersAgain()) {
            OnSourceAnswersAgain();
        }
        lampPolled = true;
        parts_.sources.PutInFront(LightSource::Lamp);
        buttonPanel_.ShowSourceKind(SourceKind::Lamp);
        parts_.sources.Lamp().Poll(parts_.sourceDisplay);
        ApplyRecordingRule();
    } else if (parts_.sources.Lamp().Connected() && lampCount != 0) {
        if (parts_.sources.Lamp().FellSilent()) {
            OnSourceNotAnswering(true);
        }
    } else if (parts_.recorder.Recording() && !parts_.recorder.MeasuresPower()) {
        parts_.recorder.Stop("the light source was disconnected");
    }
    const bool ledShown = !lampPolled;
    if (parts_.sources.Led().Present(ledCount)) {
        if (parts_.sources.Led().AnswersAgain()) {
            if (ledShown) {
                OnSourceAnswersAgain();
            } else {
                parts_.sources.Led().ReadAllNext();
            }
        }
        if (ledShown) {
            parts_.sources.PutInFront(LightSource::Led);
            buttonPanel_.ShowSourceKind(SourceKind::Led);
            parts_.sources.Led().Poll(&parts_.sourceDisplay, clock_.Now());
            ApplyRecordingRule();
        } else {
            parts_.sources.Led().Poll(nullptr, clock_.Now());
        }
    } else if (parts_.sources.Led().Connected() && ledCount != 0 &&
               parts_.sources.Led().FellSilent() && ledShown) {
        OnSourceNotAnswering(false);
    }
    if (parts_.meter.Present(meterCount)) {
        parts_.meter.Poll(parts_.snapshot.Running());
        parts_.recorded.SetMeterPolled(true);
    } else if (parts_.meter.Connected() && meterCount != 0) {
        parts_.meter.NoteSilence();
    }
    // A record of the power meter samples after the meter's own poll, whatever the source does.
    if (parts_.recorder.Recording() && parts_.recorder.MeasuresPower()) {
        parts_.recorder.Step();
    }
    if (parts_.snapshot.Running()) {
        parts_.capture.Step();
    }
}

void PollCycle::DiscoverMeter(uint16_t meterCount) {
    const bool present = parts_.meter.Discover(meterCount, [this] {
        if (parts_.dataLog.Downloading()) {
            tabPanel_.EnablePage(TabPage::MeterSettings, 0);  // held by the running download
        }
        enableMeterCommands_(true);
    });
    if (!present) {
        enableMeterCommands_(false);
        if (parts_.recorder.Recording() && parts_.recorder.MeasuresPower()) {
            parts_.recorder.Stop("the power meter was disconnected");
        }
    }
    parts_.recording.RefreshMeasurementChoice();
}

void PollCycle::DiscoverLamp(uint16_t lampCount) {
    const bool present = parts_.sources.Lamp().Discover(lampCount, [this] {
        buttonPanel_.SetPanelState(0);
        tabPanel_.EnablePage(TabPage::Stability, 1);
        enableSourceCommands_(true);
    });
    if (!present) {
        LightSourceLeft();
        enableSourceCommands_(false);
    }
    parts_.recording.RefreshMeasurementChoice();
}

void PollCycle::DiscoverLed(uint16_t ledCount) {
    // The light-source commands follow the lamp only; the stability page is there for either
    // source.
    const bool present = parts_.sources.Led().Discover(ledCount, [this] {
        buttonPanel_.SetPanelState(0);
        tabPanel_.EnablePage(TabPage::Stability, 1);
    });
    if (!present) {
        LightSourceLeft();
    }
    parts_.recording.RefreshMeasurementChoice();
}

void PollCycle::LightSourceLeft() {
    // The panel goes on with the other source when it is still there; its next poll shows it.
    if (parts_.sources.Lamp().Connected() || parts_.sources.Led().Connected()) {
        parts_.sourceDisplay.ClearPanes();
        buttonPanel_.SetPanelState(0);
        parts_.sources.Led().ReadAllNext();
        return;
    }
    DisconnectLightSource();
    tabPanel_.EnablePage(TabPage::Stability, 0);
    // The meter may go on reading, but there is no light source left to measure.
    if (parts_.recorder.Recording() && parts_.recorder.MeasuresPower()) {
        parts_.recorder.Stop("the light source was disconnected");
    }
}

void PollCycle::DisconnectLightSource() {
    shell_.SetWindowTitle("Orvane Control Panel");
    parts_.sourceDisplay.ShowNoSourceIndicators();
    buttonPanel_.SetPanelState(kNoSource);
    parts_.sourceDisplay.ClearPanes();
}

void PollCycle::OnSourceNotAnswering(bool recordedSource) {
    // A record of the monitor cannot go on without its source: the loss is its last event. The
    // power meter goes on measuring whatever light there is, and the loss is one of its events.
    if (parts_.recorder.Recording() && parts_.recorder.MeasuresPower()) {
        parts_.recorder.AppendEvent("Lost Communication with Device", parts_.recorder.Stamp());
    } else if (recordedSource && parts_.recorder.Recording()) {
        parts_.recorder.AppendEvent("Lost Communication with Device", parts_.recorder.Stamp());
        parts_.recorder.Stop();
    }
    // The indicators grey out but the buttons stay, so that a command is told why nothing is
    // sent rather than ignored.
    parts_.sourceDisplay.ShowNoSourceIndicators();
    parts_.sourceDisplay.ClearPanes();
    shell_.SetStatusPaneText(0, kSourceNotAnsweringPane);
}

void PollCycle::OnSourceAnswersAgain() {
    // The polls show everything afresh, the LED's slow readings included.
    parts_.sourceDisplay.ClearPanes();
    parts_.sources.Led().ReadAllNext();
}

void PollCycle::ApplyRecordingRule() {
    // A recording of the monitor measures the source under closed-loop feedback: it ends when
    // the shown source's poll, just run, reports feedback off. A record of the power meter
    // takes its steps after the meter's poll.
    if (!parts_.recorder.Recording() || parts_.recorder.MeasuresPower()) {
        return;
    }
    if (parts_.sources.Front().Status().feedbackOn == 0) {
        parts_.recorder.Stop("closed-loop feedback went off");
    } else {
        parts_.recorder.Step();
    }
}

}  // namespace varden
