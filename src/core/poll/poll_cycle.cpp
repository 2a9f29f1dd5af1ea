// The 100 ms heartbeat: discovers, connects and disconnects the instruments, then polls the
// light sources and the power meter and advances a running capture.

#include "core/app/control_panel.h"

namespace varden {

namespace {

constexpr uint8_t kMeterSettingsPage = 1;
constexpr uint8_t kStabilityPage = 5;
constexpr uint8_t kNoSource = 4;

const char* const kSourceNotAnsweringPane = "Source not answering";

}  // namespace

void ControlPanel::OnPollTick() {
    if (snapshot_.AxesPending()) {
        RestoreSnapshotAxes();
        snapshot_.SetAxesPending(false);
    }

    // The LED driver refreshes itself; only the lamp and meter drivers are asked to.
    lampApi.UpdateData();
    meterApi.UpdateData();
    const auto lampCount = static_cast<uint16_t>(lampApi.GetNumDevicesConnected());
    const auto meterCount = static_cast<uint16_t>(meterApi.GetNumDevicesConnected());
    const auto ledCount = static_cast<uint16_t>(ledApi.GetNumDevicesConnected());

    // Discovery runs whenever a count changes, so a unit that leaves is never left on screen.
    if (meterCount != meter_.CountSeen()) {
        DiscoverMeter(meterCount);
    }
    if (lampCount != lamp_.CountSeen()) {
        DiscoverLamp(lampCount);
    }
    if (ledCount != led_.CountSeen()) {
        DiscoverLed(ledCount);
    }

    // Presence is decided afresh in each phase: the unit must answer and its driver must count
    // at least one device in this tick. A connected unit that is still counted but silent is
    // shown as not answering after a second. The lamp, when polled, is the source shown and
    // recorded; the LED source is polled all the same but shown only in the lamp's absence.
    bool lampPolled = false;
    if (lamp_.Present(lampCount)) {
        if (lamp_.AnswersAgain()) {
            OnSourceAnswersAgain();
        }
        lampPolled = true;
        lampInFront_ = true;
        lamp_.Poll(sourceDisplay_);
        ApplyRecordingRule();
    } else if (lamp_.Connected() && lampCount != 0) {
        if (lamp_.FellSilent()) {
            OnSourceNotAnswering(true);
        }
    } else if (recorder_.Recording()) {
        recorder_.Stop("the light source was disconnected");
    }
    const bool ledShown = !lampPolled;
    if (led_.Present(ledCount)) {
        if (led_.AnswersAgain()) {
            if (ledShown) {
                OnSourceAnswersAgain();
            } else {
                led_.ReadAllNext();
            }
        }
        if (ledShown) {
            lampInFront_ = false;
            led_.Poll(&sourceDisplay_, clock.Now());
            ApplyRecordingRule();
        } else {
            led_.Poll(nullptr, clock.Now());
        }
    } else if (led_.Connected() && ledCount != 0 && led_.FellSilent() && ledShown) {
        OnSourceNotAnswering(false);
    }
    if (meter_.Present(meterCount)) {
        meter_.Poll(snapshot_.Running());
    } else if (meter_.Connected() && meterCount != 0) {
        meter_.NoteSilence();
    }
    if (snapshot_.Running()) {
        CaptureStep();
    }
}

void ControlPanel::DiscoverMeter(uint16_t meterCount) {
    const bool present = meter_.Discover(meterCount, [this] {
        if (dataLog_.Downloading()) {
            tabPanel.EnablePage(kMeterSettingsPage, 0);  // held by the running download
        }
        EnableCommandGroup(CommandGroup::PowerMeter, true);
    });
    if (!present) {
        EnableCommandGroup(CommandGroup::PowerMeter, false);
    }
}

void ControlPanel::DiscoverLamp(uint16_t lampCount) {
    const bool present = lamp_.Discover(lampCount, [this] {
        buttonPanel.SetPanelState(0);
        tabPanel.EnablePage(kStabilityPage, 1);
        EnableCommandGroup(CommandGroup::LightSource, true);
    });
    if (!present) {
        LightSourceLeft();
        EnableCommandGroup(CommandGroup::LightSource, false);
    }
}

void ControlPanel::DiscoverLed(uint16_t ledCount) {
    // The light-source commands follow the lamp only; the stability page is there for either
    // source.
    const bool present = led_.Discover(ledCount, [this] {
        buttonPanel.SetPanelState(0);
        tabPanel.EnablePage(kStabilityPage, 1);
    });
    if (!present) {
        LightSourceLeft();
    }
}

void ControlPanel::LightSourceLeft() {
    // The panel goes on with the other source when it is still there; its next poll shows it.
    if (lamp_.Connected() || led_.Connected()) {
        ClearSourcePanes();
        buttonPanel.SetPanelState(0);
        led_.ReadAllNext();
        return;
    }
    DisconnectLightSource();
    tabPanel.EnablePage(kStabilityPage, 0);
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
    // A record cannot go on without its source: the loss is its last event.
    if (recordedSource && recorder_.Recording()) {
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
    led_.ReadAllNext();
}

void ControlPanel::ApplyRecordingRule() {
    // A recording measures the source under closed-loop feedback: it ends when the shown
    // source's poll, just run, reports feedback off.
    if (!recorder_.Recording()) {
        return;
    }
    if (FrontStatus().feedbackOn == 0) {
        recorder_.Stop("closed-loop feedback went off");
    } else {
        recorder_.Step();
    }
}

}  // namespace varden

namespace varden {

LightSourceUnit& ControlPanel::FrontSource() {
    if (lampInFront_) {
        return lamp_;
    }
    return led_;
}

}  // namespace varden
