// The stability recording: the sampling of the lamp's monitor reading as a deviation from the
// record's first reading, the strip chart, and the events and remarks stored with the samples.
#include "core/stability/stability_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/stability/stability_figures_text.h"

namespace varden {

namespace {

// The monitor reading is averaged over 65 readings a second of the interval. The count is a
// 16-bit word: an interval above 1008 s asks for as many readings as the word holds rather
// than wrapping to a handful (1009 s would give 49).
constexpr unsigned kReadingsPerSecond = 65;
constexpr unsigned kMostReadings = 0xFFFF;

unsigned short MonitorReadingCount(uint16_t sampleInterval) {
    return static_cast<unsigned short>(
        std::min(kReadingsPerSecond * unsigned{sampleInterval}, kMostReadings));
}

}  // namespace

void StabilityRecorder::Reset() {
    record_ = StabilityRecord{};
    run_ = JournalledRun{};
    takenBack_ = false;
    recording_ = false;
    unsaved_ = false;
    elapsedSeconds_ = 0;
    sampleInterval_ = 10;
}

// The page's controls when no recording runs: start enabled, pause and stop greyed.
void StabilityRecorder::ShowIdle() {
    tabPanel_.EnableStabilityStart(1);
    tabPanel_.EnableStabilityPause(0);
    tabPanel_.EnableStabilityStop(0);
}

void StabilityRecorder::Begin(const RunInfo& identity) {
    run_.Drop(*journal_);
    takenBack_ = false;
    chart_.ClearData();
    sampleInterval_ = tabPanel_.GetSampleInterval(0, 0);
    tabPanel_.EnableStabilityStart(0);
    tabPanel_.EnableStabilityStop(1);
    tabPanel_.EnableStabilityPause(1);
    recording_ = true;
    lastSampleTime_ = clock_.Now();
    elapsedSeconds_ = 0;
    record_.Create();
    recordFigures_.Clear();
    tabPanel_.ShowStabilityFigures("");
    ShowState("Recording");
    RunInfo info = identity;
    info.kind = RunKind::Stability;
    info.startedAt = lastSampleTime_;
    info.intervalSeconds = sampleInterval_;
    run_.Begin(*journal_, info);
}

void StabilityRecorder::TakeBack(StabilityRecord record, uint16_t interval, JournalRun run) {
    run_.Drop(*journal_);
    record_ = std::move(record);
    recording_ = false;
    unsaved_ = true;
    takenBack_ = true;
    sampleInterval_ = interval;
    referenceReading_ = 0;
    const uint32_t count = record_.samples.Count();
    elapsedSeconds_ = count > 0 ? record_.samples[count - 1].seconds : 0;
    lastSampleTime_ = clock_.Now();
    chart_.ClearData();
    recordFigures_.Clear();
    record_.samples.ForEach([this](const StabilitySample& sample) {
        ShowSample(sample.seconds, sample.deviation);
        recordFigures_.Add(sample.seconds, sample.deviation);
    });
    tabPanel_.ShowStabilityFigures(count > 0 ? StabilityFiguresText(recordFigures_) : "");
    ShowIdle();
    ShowState("Recovered, not saved");
    run_.Adopt(run);
}

void StabilityRecorder::ShowSample(uint32_t seconds, double deviation) {
    const double minutes = static_cast<double>(seconds) / 60.0;
    chart_.SetXAxisRange(0.0, std::ceil(minutes));
    chart_.AddXValue(minutes);
    chart_.SetYValue(0, -1, deviation);
}

void StabilityRecorder::PauseOrResume() {
    if (recording_) {
        recording_ = false;  // pause: the page keeps its controls
        ShowState("Paused");
    } else if (record_.Exists()) {
        if (takenBack_) {
            ShowState("A recovered record cannot be resumed");
            return;
        }
        if (elapsedSeconds_ != 0 && referenceReading_ == 0) {
            // The record's first reading was 0: every deviation would divide by it. It stays
            // held, and the page offers a new start.
            ShowIdle();
            ShowState("Cannot resume: the first reading was 0");
            return;
        }
        // Resume; the time spent paused is not counted.
        recording_ = true;
        lastSampleTime_ = clock_.Now();
        ShowState("Recording");
    }
}

void StabilityRecorder::Stop(const std::string& reason) {
    Step();
    ShowIdle();
    recording_ = false;
    if (reason.empty()) {
        ShowState("Stopped");
        return;
    }
    const LocalTime t = clock_.ToLocalTime(clock_.Now());
    char at[16];
    std::snprintf(at, sizeof at, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    ShowState("Stopped: " + reason + " at " + at);
}

void StabilityRecorder::Step() {
    const int64_t now = clock_.Now();
    const uint32_t stamp = Stamp();
    for (const std::string& text : source_.DetectEvents()) {
        AppendEvent(text, stamp, now);
    }
    TakeSample(now);
}

void StabilityRecorder::TakeSample(int64_t now) {
    if (now < lastSampleTime_ + sampleInterval_) {
        return;
    }
    if (elapsedSeconds_ != 0 && referenceReading_ == 0) {
        return;  // a held record without a reference: no deviation can be measured
    }
    // Without an active lamp there is no reading, and a sample made up of nothing would pass
    // for a measurement: the step stores none.
    const std::optional<unsigned short> read =
        source_.MonitorReading(MonitorReadingCount(sampleInterval_));
    if (!read) {
        return;
    }
    const unsigned short reading = *read;

    double deviation = 0.0;
    if (elapsedSeconds_ == 0) {
        referenceReading_ = reading;
        if (reading == 0) {
            recording_ = false;  // no reference to measure against; resuming is refused
            ShowState("Stopped: the first reading was 0");
        }
    } else {
        deviation = (static_cast<double>(reading) / referenceReading_ - 1.0) * 100.0;
    }
    elapsedSeconds_ += sampleInterval_;
    ShowSample(elapsedSeconds_, deviation);

    const StabilitySample sample{elapsedSeconds_, deviation};
    if (record_.samples.Append(sample)) {
        record_.sampleTimes.Note(record_.samples.Count() - 1, elapsedSeconds_, now);
        run_.Reopen(*journal_);
        journal_->Sample(run_.Handle(), record_.samples.Count() - 1, sample, now);
        recordFigures_.Add(elapsedSeconds_, deviation);
        tabPanel_.ShowStabilityFigures(StabilityFiguresText(recordFigures_));
    } else if (recording_) {
        // No room for the sample: the recording ends here and the record stays for export.
        recording_ = false;
        ShowIdle();
        ShowState("Stopped: the record is full");
    }
    lastSampleTime_ = now;
    unsaved_ = true;
}

void StabilityRecorder::AppendEvent(const std::string& text, uint32_t seconds, int64_t takenAt) {
    if (!record_.events.Exists()) {
        return;
    }
    StabilityEvent event;
    event.seconds = seconds;
    event.takenAt = takenAt;
    // The text ends at its first zero byte, as it would in a fixed text field.
    const std::string_view kept = CutText(std::string_view(text.c_str()), sizeof event.text - 1);
    std::memcpy(event.text, kept.data(), kept.size());
    event.text[kept.size()] = '\0';
    if (record_.events.Append(event)) {
        run_.Reopen(*journal_);
        journal_->Event(run_.Handle(), record_.events.Count() - 1, event);
    }
}

}  // namespace varden
