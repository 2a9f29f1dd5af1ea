// The 100 ms heartbeat: discovers, connects and disconnects the instruments, then polls the
// light sources and the power meter and advances a running capture.

#include "core/app/control_panel.h"

namespace varden {

namespace {

constexpr uint8_t kNoSource = 4;

const char* const kSourceNotAnsweringPane = "Source not answering";

}  // namespace

void ControlPanel::OnPollTick() {
    meterPolledThisTick = false;
    if (snapshot_.AxesPending()) {
        axes_.Restore();
        snapshot_.SetAxesPending(false);
    }

    // The LED driver refreshes itself; only the lamp and meter drivers are asked to.
    drivers_.Lamp().UpdateData();
    drivers_.Meter().UpdateData();
    const uint16_t lampCount = Lamp().CountNow();
    const auto meterCount = static_cast<uint16_t>(drivers_.Meter().GetNumDevicesConnected());
    const uint16_t ledCount = Led().CountNow();

    // Discovery runs whenever a count changes, so a unit that leaves is never left on screen.
    if (meterCount != meter_.CountSeen()) {
        DiscoverMeter(meterCount);
    }
    if (lampCount != Lamp().CountSeen()) {
        DiscoverLamp(lampCount);
    }
    if (ledCount != Led().CountSeen()) {
        DiscoverLed(ledCount);
    }

    // Presence is decided afresh in each phase: the unit must answer and its driver must count
    // at least one device in this tick. A connected unit that is still counted but silent is
    // shown as not answering after a second. The lamp, when polled, is the source shown and
    // recorded; the LED source is polled all the same but shown only in the lamp's absence.
    bool lampPolled = false;
    if (Lamp().Present(lampCount)) {
        if (Lamp().AnswersAgain()) {
            OnSourceAnswersAgain();
        }
        lampPolled = true;
        sources_.PutInFront(LightSource::Lamp);
        buttonPanel.ShowSourceKind(SourceKind::Lamp);
        Lamp().Poll(sourceDisplay_);
        ApplyRecordingRule();
    } else if (Lamp().Connected() && lampCount != 0) {
        if (Lamp().FellSilent()) {
            OnSourceNotAnswering(true);
        }
    } else if (recorder_.Recording() && !recorder_.MeasuresPower()) {
        recorder_.Stop("the light source was disconnected");
    }
    const bool ledShown = !lampPolled;
    if (Led().Present(ledCount)) {
        if (Led().AnswersAgain()) {
            if (ledShown) {
                OnSourceAnswersAgain();
            } else {
                Led().ReadAllNext();
            }
        }
        if (ledShown) {
            sources_.PutInFront(LightSource::Led);
            buttonPanel.ShowSourceKind(SourceKind::Led);
            Led().Poll(&sourceDisplay_, clock.Now());
            ApplyRecordingRule();
        } else {
            Led().Poll(nullptr, clock.Now());
        }
    } else if (Led().Connected() && ledCount != 0 && Led().FellSilent() && ledShown) {
        OnSourceNotAnswering(false);
    }
    if (meter_.Present(meterCount)) {
        meter_.Poll(snapshot_.Running());
        meterPolledThisTick = true;
    } else if (meter_.Connected() && meterCount != 0) {
        meter_.NoteSilence();
    }
    // A record of the power meter samples after the meter's own poll, whatever the source does.
    if (recorder_.Recording() && recorder_.MeasuresPower()) {
        recorder_.Step();
    }
    if (snapshot_.Running()) {
        capture_.Step();
    }
}

void ControlPanel::DiscoverMeter(uint16_t meterCount) {
    const bool present = meter_.Discover(meterCount, [this] {
        if (dataLog_.Downloading()) {
            tabPanel.EnablePage(TabPage::MeterSettings, 0);  // held by the running download
        }
        EnableCommandGroup(CommandGroup::PowerMeter, true);
    });
    if (!present) {
        EnableCommandGroup(CommandGroup::PowerMeter, false);
        if (recorder_.Recording() && recorder_.MeasuresPower()) {
            recorder_.Stop("the power meter was disconnected");
        }
    }
    RefreshMeasurementChoice();
}

void ControlPanel::DiscoverLamp(uint16_t lampCount) {
    const bool present = Lamp().Discover(lampCount, [this] {
        buttonPanel.SetPanelState(0);
        tabPanel.EnablePage(TabPage::Stability, 1);
        EnableCommandGroup(CommandGroup::LightSource, true);
    });
    if (!present) {
        LightSourceLeft();
        EnableCommandGroup(CommandGroup::LightSource, false);
    }
    RefreshMeasurementChoice();
}

void ControlPanel::DiscoverLed(uint16_t ledCount) {
    // The light-source commands follow the lamp only; the stability page is there for either
    // source.
    const bool present = Led().Discover(ledCount, [this] {
        buttonPanel.SetPanelState(0);
        tabPanel.EnablePage(TabPage::Stability, 1);
    });
    if (!present) {
        LightSourceLeft();
    }
    RefreshMeasurementChoice();
}

void ControlPanel::LightSourceLeft() {
    // The panel goes on with the other source when it is still there; its next poll shows it.
    if (Lamp().Connected() || Led().Connected()) {
        ClearSourcePanes();
        buttonPanel.SetPanelState(0);
        Led().ReadAllNext();
        return;
    }
    DisconnectLightSource();
    tabPanel.EnablePage(TabPage::Stability, 0);
    // The meter may go on reading, but there is no light source left to measure.
    if (recorder_.Recording() && recorder_.MeasuresPower()) {
        recorder_.Stop("the light source was disconnected");
    }
}

void ControlPanel::DisconnectLightSource() {
    shell.SetWindowTitle("Orvane Control Panel");
    sourceDisplay_.ShowNoSourceIndicators();
    buttonPanel.SetPanelState(kNoSource);
    ClearSourcePanes();
}

void ControlPanel::ClearSourcePanes() {
    sourceDisplay_.ClearPanes();
}

void ControlPanel::OnSourceNotAnswering(bool recordedSource) {
    // A record of the monitor cannot go on without its source: the loss is its last event. The
    // power meter goes on measuring whatever light there is, and the loss is one of its events.
    if (recorder_.Recording() && recorder_.MeasuresPower()) {
        recorder_.AppendEvent("Lost Communication with Device", recorder_.Stamp());
    } else if (recordedSource && recorder_.Recording()) {
        recorder_.AppendEvent("Lost Communication with Device", recorder_.Stamp());
        recorder_.Stop();
    }
    // The indicators grey out but the buttons stay, so that a command is told why nothing is
    // sent rather than ignored.
    sourceDisplay_.ShowNoSourceIndicators();
    ClearSourcePanes();
    shell.SetStatusPaneText(0, kSourceNotAnsweringPane);
}

void ControlPanel::OnSourceAnswersAgain() {
    // The polls show everything afresh, the LED's slow readings included.
    ClearSourcePanes();
    Led().ReadAllNext();
}

void ControlPanel::ApplyRecordingRule() {
    // A recording of the monitor measures the source under closed-loop feedback: it ends when
    // the shown source's poll, just run, reports feedback off. A record of the power meter
    // takes its steps after the meter's poll.
    if (!recorder_.Recording() || recorder_.MeasuresPower()) {
        return;
    }
    if (FrontStatus().feedbackOn == 0) {
        recorder_.Stop("closed-loop feedback went off");
    } else {
        recorder_.Step();
    }
}

}  // namespace varden
