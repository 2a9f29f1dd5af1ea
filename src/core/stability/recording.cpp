// The stability recording: the stability page's commands, the sampling of the lamp's monitor
// reading as a deviation from the record's first reading, the strip chart, and the events and
// remarks stored with the samples.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/app/control_panel.h"
#include "core/stability/event_entry.h"
#include "core/stability/stability_figures_text.h"

namespace varden {

namespace {

constexpr uint8_t kStabilityPage = 5;

// The monitor reading is averaged over 65 readings a second of the interval. The count is a
// 16-bit word: an interval above 1008 s asks for as many readings as the word holds rather
// than wrapping to a handful (1009 s would give 49).
constexpr unsigned kReadingsPerSecond = 65;
constexpr unsigned kMostReadings = 0xFFFF;

unsigned short MonitorReadingCount(uint16_t sampleInterval) {
    return static_cast<unsigned short>(
        std::min(kReadingsPerSecond * unsigned{sampleInterval}, kMostReadings));
}

// The page's controls when no recording runs: start enabled, pause and stop greyed.
void ShowRecordingIdle(TabPanel& tabPanel) {
    tabPanel.EnableStabilityStart(1);
    tabPanel.EnableStabilityPause(0);
    tabPanel.EnableStabilityStop(0);
}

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
        case 1:
            if (recording) {
                recording = false;  // pause: the page keeps its controls
                ShowRecordingState("Paused");
            } else if (record.Exists()) {
                if (elapsedSeconds != 0 && referenceReading == 0) {
                    // The record's first reading was 0: every deviation would divide by it.
                    // It stays held, and the page offers a new start.
                    ShowRecordingIdle(tabPanel);
                    ShowRecordingState("Cannot resume: the first reading was 0");
                    return;
                }
                // Resume; the time spent paused is not counted.
                recording = true;
                lastSampleTime = clock.Now();
                ShowRecordingState("Recording");
            }
            break;
        case 2:
            if (recording) {
                StopRecording();
            }
            break;
        default: break;
    }
}

void ControlPanel::OnSampleIntervalChanged(uint16_t seconds) {
    sampleInterval = seconds;
}

void ControlPanel::StartRecording() {
    if (recording) {
        return;
    }
    if (!FrontStatus().feedbackOn) {
        ShowRecordingState("Not started: closed-loop feedback is off");
        return;
    }
    if (unsaved && !AskSavePreviousRecord()) {
        return;
    }
    stripChart.ClearData();
    sampleInterval = tabPanel.GetSampleInterval(0, 0);
    tabPanel.EnableStabilityStart(0);
    tabPanel.EnableStabilityStop(1);
    tabPanel.EnableStabilityPause(1);
    recording = true;
    lastSampleTime = clock.Now();
    elapsedSeconds = 0;
    record.Create();
    recordFigures.Clear();
    tabPanel.ShowStabilityFigures("");
    ShowRecordingState("Recording");

    // The state of each source at the start is its baseline: it yields no events.
    lamp_.TakeBaseline();
    led_.TakeBaseline();
}

void ControlPanel::StopRecording(const std::string& reason) {
    RecordingStep();
    ShowRecordingIdle(tabPanel);
    recording = false;
    if (reason.empty()) {
        ShowRecordingState("Stopped");
        return;
    }
    const LocalTime t = clock.ToLocalTime(clock.Now());
    char at[16];
    std::snprintf(at, sizeof at, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    ShowRecordingState("Stopped: " + reason + " at " + at);
}

void ControlPanel::ShowRecordingState(const std::string& text) {
    tabPanel.ShowStabilityState(text);
}

bool ControlPanel::NeitherSourceCounted() {
    return static_cast<uint16_t>(lampApi.GetNumDevicesConnected()) == 0 &&
           static_cast<uint16_t>(ledApi.GetNumDevicesConnected()) == 0;
}

uint32_t ControlPanel::RecordStamp() const {
    // Nominal elapsed time at the last sample plus the real seconds since, in 32 bits.
    return elapsedSeconds + static_cast<uint32_t>(clock.Now() - lastSampleTime);
}

void ControlPanel::RecordingStep() {
    const int64_t now = clock.Now();
    const uint32_t stamp = RecordStamp();
    const auto neitherCounted = [this] { return NeitherSourceCounted(); };
    for (const std::string& text : FrontSource().DetectEvents(neitherCounted)) {
        AppendEvent(text, stamp, now);
    }
    TakeSample(now);
}

void ControlPanel::TakeSample(int64_t now) {
    if (now < lastSampleTime + sampleInterval) {
        return;
    }
    if (elapsedSeconds != 0 && referenceReading == 0) {
        return;  // a held record without a reference: no deviation can be measured
    }
    // Without an active lamp there is no reading, and a sample made up of nothing would pass
    // for a measurement: the step stores none.
    if (!lamp_.Active()) {
        return;
    }
    unsigned short reading = 0;
    lampApi.ReturnADReading(lamp_.Device(), &reading, MonitorReadingCount(sampleInterval));

    double deviation = 0.0;
    if (elapsedSeconds == 0) {
        referenceReading = reading;
        if (reading == 0) {
            recording = false;  // no reference to measure against; resuming is refused
            ShowRecordingState("Stopped: the first reading was 0");
        }
    } else {
        deviation = (static_cast<double>(reading) / referenceReading - 1.0) * 100.0;
    }
    elapsedSeconds += sampleInterval;
    const double minutes = static_cast<double>(elapsedSeconds) / 60.0;

    stripChart.SetXAxisRange(0.0, std::ceil(minutes));
    stripChart.AddXValue(minutes);
    stripChart.SetYValue(0, -1, deviation);

    if (record.samples.Append(StabilitySample{elapsedSeconds, deviation})) {
        record.sampleTimes.Note(record.samples.Count() - 1, elapsedSeconds, now);
        recordFigures.Add(elapsedSeconds, deviation);
        tabPanel.ShowStabilityFigures(StabilityFiguresText(recordFigures));
    } else if (recording) {
        // No room for the sample: the recording ends here and the record stays for export.
        recording = false;
        ShowRecordingIdle(tabPanel);
        ShowRecordingState("Stopped: the record is full");
    }
    lastSampleTime = now;
    unsaved = true;
}

void ControlPanel::AppendEvent(const std::string& text, uint32_t seconds,
                                         int64_t takenAt) {
    if (!record.events.Exists()) {
        return;
    }
    StabilityEvent event;
    event.seconds = seconds;
    event.takenAt = takenAt;
    // The text ends at its first zero byte, as it would in a fixed text field.
    const std::string_view kept = CutText(std::string_view(text.c_str()), sizeof event.text - 1);
    std::memcpy(event.text, kept.data(), kept.size());
    event.text[kept.size()] = '\0';
    record.events.Append(event);
}

void ControlPanel::OnAnnotationRequested() {
    if (!recording || !record.events.Exists()) {
        ShowRecordingState("Remarks are taken only while recording");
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
    AppendEvent(dialog.m_description, elapsedSeconds + static_cast<uint32_t>(now - lastSampleTime),
                now);
}

}  // namespace varden
