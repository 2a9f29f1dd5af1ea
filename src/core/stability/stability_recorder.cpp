// The stability recording: the sampling of the lamp's monitor reading or the power meter's
// reading as a deviation from the record's first, the strip chart, and the events and remarks
// stored with the samples.
#include "core/stability/stability_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/export/as_written.h"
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

// Below this share of the record's first power the meter is taken to see no light.
constexpr double kDarkShare = 0.001;

std::string ClockText(const LocalTime& t) {
    char at[16];
    std::snprintf(at, sizeof at, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return at;
}

std::string LengthText(uint32_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%u:%02u:%02u", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

}  // namespace

void StabilityRecorder::Reset() {
    record_ = StabilityRecord{};
    run_ = JournalledRun{};
    takenBack_ = false;
    recording_ = false;
    unsaved_ = false;
    elapsedMilliseconds_ = 0;
    sampleInterval_ = 10;
    stopAfter_ = 0;
}

// The page's controls when no recording runs: start enabled, pause and stop greyed.
void StabilityRecorder::ShowIdle() {
    tabPanel_.EnableStabilityStart(true);
    tabPanel_.EnableStabilityPause(false);
    tabPanel_.EnableStabilityStop(false);
}

void StabilityRecorder::Begin(const RunInfo& identity, RecordHead head) {
    run_.Drop(*journal_);
    takenBack_ = false;
    chart_.ClearData();
    sampleInterval_ = tabPanel_.GetSampleIntervalSeconds();
    tabPanel_.EnableStabilityStart(false);
    tabPanel_.EnableStabilityStop(true);
    tabPanel_.EnableStabilityPause(true);
    recording_ = true;
    lastSampleTime_ = clock_.Now();
    elapsedMilliseconds_ = 0;
    referenceMilliwatts_ = 0.0;
    dark_ = false;
    record_.Create();
    head.measuredBy = measuredBy_;
    record_.head = head;
    recordFigures_.Clear(measuredBy_);
    tabPanel_.ShowStabilityFigures("");
    ShowState("Recording");
    RunInfo info = identity;
    info.kind = RunKind::Stability;
    info.measuredBy = measuredBy_;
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
    referenceMilliwatts_ = 0.0;
    const uint32_t count = record_.samples.Count();
    elapsedMilliseconds_ = count > 0 ? record_.samples[count - 1].ElapsedMilliseconds() : 0;
    lastSampleTime_ = clock_.Now();
    chart_.ClearData();
    recordFigures_.Clear(record_.head.measuredBy);
    record_.samples.ForEach([this](const StabilitySample& sample) {
        ShowSample(sample.ElapsedMilliseconds(), sample.deviation);
        recordFigures_.Add(sample);
    });
    tabPanel_.ShowStabilityFigures(count > 0 ? StabilityFiguresText(recordFigures_) : "");
    ShowIdle();
    ShowState("Recovered, not saved");
    run_.Adopt(run);
}

void StabilityRecorder::ShowSample(uint64_t milliseconds, double deviation) {
    const double minutes = static_cast<double>(milliseconds) / 60000.0;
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
        if (elapsedMilliseconds_ != 0 && !HasReference()) {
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
    ShowState("Stopped: " + reason + " at " + ClockText(clock_.ToLocalTime(clock_.Now())));
}

void StabilityRecorder::Step() {
    const int64_t now = clock_.Now();
    const uint32_t stamp = Stamp();
    for (const std::string& text : source_.DetectEvents()) {
        AppendEvent(text, stamp, now);
    }
    if (MeasuresPower()) {
        const MeterEvents meter = source_.DetectMeterEvents();
        for (const std::string& text : meter.texts) {
            AppendEvent(text, stamp, now);
        }
        record_.head.wavelengthChanged = record_.head.wavelengthChanged || meter.wavelengthChanged;
    }
    TakeSample(now);
}

bool StabilityRecorder::HasReference() const {
    return MeasuresPower() ? referenceMilliwatts_ > 0.0 : referenceReading_ != 0;
}

std::optional<double> StabilityRecorder::Read() {
    if (!MeasuresPower()) {
        const std::optional<unsigned short> reading =
            source_.MonitorReading(MonitorReadingCount(sampleInterval_));
        return reading ? std::optional<double>(*reading) : std::nullopt;
    }
    const std::optional<float> watts = source_.MeterReading();
    if (!watts || !std::isfinite(*watts)) {
        return std::nullopt;
    }
    // The power as the file writes it, so that the deviations and the figures agree with what
    // anyone computes from the file.
    return AsWritten(static_cast<double>(*watts) * 1000.0, kMilliwattDecimals);
}

double StabilityRecorder::DeviationOf(double reading) const {
    const double reference =
        MeasuresPower() ? referenceMilliwatts_ : static_cast<double>(referenceReading_);
    return (reading / reference - 1.0) * 100.0;
}

void StabilityRecorder::NoteLight(double milliwatts) {
    const bool dark = milliwatts <= referenceMilliwatts_ * kDarkShare;
    const bool unexpected = dark && source_.ShutterOpen();
    if (unexpected && !dark_) {
        AppendEvent("No Light at the Power Meter", ElapsedSeconds(), lastSampleTime_);
    }
    dark_ = unexpected;
}

void StabilityRecorder::TakeSample(int64_t now) {
    if (now < lastSampleTime_ + sampleInterval_) {
        return;
    }
    if (elapsedMilliseconds_ != 0 && !HasReference()) {
        return;  // a held record without a reference: no deviation can be measured
    }
    // Without an active lamp (or an answering meter) there is no reading, and a sample made up
    // of nothing would pass for a measurement: the step stores none.
    const std::optional<double> read = Read();
    if (!read) {
        return;
    }
    const double reading = *read;

    double deviation = 0.0;
    if (elapsedMilliseconds_ == 0) {
        referenceReading_ = MeasuresPower() ? 0 : static_cast<unsigned short>(reading);
        referenceMilliwatts_ = MeasuresPower() ? reading : 0.0;
        if (reading == 0.0) {
            recording_ = false;  // no reference to measure against; resuming is refused
            ShowState("Stopped: the first reading was 0");
        }
    } else {
        deviation = DeviationOf(reading);
    }
    // The meter at an interval of 0 samples in every tick, on the tick's nominal time. (The
    // page offers the monitor no interval below a second.)
    elapsedMilliseconds_ += MeasuresPower() && sampleInterval_ == 0
                                ? kTickMilliseconds
                                : uint64_t{sampleInterval_} * 1000;
    lastSampleTime_ = now;
    ShowSample(elapsedMilliseconds_, deviation);

    StabilitySample sample{ElapsedSeconds(), deviation};
    if (MeasuresPower()) {
        sample.milliseconds = static_cast<uint16_t>(elapsedMilliseconds_ % 1000);
        sample.milliwatts = reading;
        NoteLight(reading);
    }
    if (record_.samples.Append(sample)) {
        record_.sampleTimes.Note(record_.samples.Count() - 1, sample.seconds, now);
        run_.Reopen(*journal_);
        journal_->Sample(run_.Handle(), record_.samples.Count() - 1, sample, now);
        recordFigures_.Add(sample);
        tabPanel_.ShowStabilityFigures(StabilityFiguresText(recordFigures_));
    } else if (recording_) {
        // No room for the sample: the recording ends here and the record stays for export.
        recording_ = false;
        ShowIdle();
        ShowState("Stopped: the record is full");
    }
    unsaved_ = true;
    if (recording_ && stopAfter_ != 0 && ElapsedSeconds() >= stopAfter_) {
        recording_ = false;
        ShowIdle();
        ShowState("Finished: " + LengthText(ElapsedSeconds()) + " recorded");
    }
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
