#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/controls/strip_chart.h"
#include "core/controls/tab_panel.h"
#include "core/platform/clock.h"
#include "core/record/measurement_journal.h"
#include "core/record/meter_events.h"
#include "core/record/stability_record.h"
#include "core/stability/stability_figures.h"

namespace varden {

// What a recording reads of the instruments at each step.
class RecordedSource {
  public:
    virtual ~RecordedSource() = default;
    // The named events of what changed at the shown source since the last step.
    virtual std::vector<std::string> DetectEvents() = 0;
    // The lamp's monitor reading averaged over `count` readings; nothing without an active lamp.
    virtual std::optional<unsigned short> MonitorReading(unsigned short count) = 0;
    // The power meter's reading taken now, in watts; nothing when no meter answers this tick.
    virtual std::optional<float> MeterReading() = 0;
    // What changed at the power meter since the last step.
    virtual MeterEvents DetectMeterEvents() = 0;
    // The shutter of the shown source is open, as its last poll read it.
    virtual bool ShutterOpen() = 0;
};

// The stability recording: its record of samples and events, the sampling of the monitor
// reading or the meter's power as a deviation from the record's first sample, the strip chart
// and the page's recording controls, and whether the record has been saved.
class StabilityRecorder {
  public:
    StabilityRecorder(TabPanel& tabPanel, StripChart& chart, Clock& clock, RecordedSource& source)
        : tabPanel_(tabPanel), chart_(chart), clock_(clock), source_(source) {}

    bool Recording() const { return recording_; }
    // Samples have been taken that are not yet in a file.
    bool Unsaved() const { return unsaved_; }
    const StabilityRecord& Record() const { return record_; }
    const StabilityFigures& Figures() const { return recordFigures_; }
    uint16_t SampleInterval() const { return sampleInterval_; }
    int64_t LastSampleTime() const { return lastSampleTime_; }
    uint16_t ReferenceReading() const { return referenceReading_; }
    // What the next recording measures by; a running record keeps what it began with.
    MeasuredBy NextMeasuredBy() const { return measuredBy_; }
    void SetMeasuredBy(MeasuredBy measuredBy) { measuredBy_ = measuredBy; }
    // The record is measured by the power meter.
    bool MeasuresPower() const { return record_.head.measuredBy == MeasuredBy::Meter; }
    // A recording stops by itself once its record covers this many seconds; 0 never.
    void SetStopAfter(uint32_t seconds) { stopAfter_ = seconds; }
    uint32_t StopAfter() const { return stopAfter_; }
    // The record's nominal length so far.
    uint32_t ElapsedSeconds() const { return static_cast<uint32_t>(elapsedMilliseconds_ / 1000); }

    // Where each sample and event is reported as it is taken; none by default.
    void SetJournal(MeasurementJournal& journal) { journal_ = &journal; }
    // Start-up: no record, no recording, the page's default interval.
    void Reset();
    // A new record with the page's interval; the recording runs from now. The previous record
    // is left behind; `identity` says on what the new one is taken.
    void Begin(const RunInfo& identity = {}, RecordHead head = {});
    // A record kept from an earlier run becomes the current one, held and unsaved, under the
    // journal's `run`; it cannot be resumed (its reference reading is not known).
    void TakeBack(StabilityRecord record, uint16_t interval, JournalRun run);
    // The time between two samples of a record sampled in every tick.
    static constexpr uint32_t kTickMilliseconds = 100;
    // The record is let go without a file (the operator said so): its run is closed.
    void DropRun() { run_.Drop(*journal_); }
    // Pauses a running recording, or resumes a held one when it can be measured against.
    void PauseOrResume();
    // Ends the recording after a last step; `reason` says why when the panel ends it, empty
    // for the operator.
    void Stop(const std::string& reason = {});
    // The events since the last step, and a sample once the interval has passed.
    void Step();
    void SetSampleInterval(uint16_t seconds) { sampleInterval_ = seconds; }
    // `takenAt` is the calendar time of the event, 0 when not known.
    void AppendEvent(const std::string& text, uint32_t seconds, int64_t takenAt = 0);
    // The record's time of an event happening now, or at `now`.
    uint32_t Stamp() const { return StampAt(clock_.Now()); }
    uint32_t StampAt(int64_t now) const {
        // Nominal elapsed time at the last sample plus the real seconds since, in 32 bits.
        return ElapsedSeconds() + static_cast<uint32_t>(now - lastSampleTime_);
    }
    // Shows on the stability page what the recording does, or why a command was refused.
    void ShowState(const std::string& text) { tabPanel_.ShowStabilityState(text); }
    // The record was written whole, with this calibration-due date on its first line.
    void MarkSaved(const std::array<uint8_t, 3>& calibrationDue = {}) {
        unsaved_ = false;
        if (calibrationDue != std::array<uint8_t, 3>{}) {
            journal_->CalibrationDue(run_.Handle(), calibrationDue);
        }
        run_.Set(*journal_, RunState::Exported);
    }

    // Let a test build a record or a state without recording it.
    StabilityRecord& RecordForTesting() { return record_; }
    StabilityFigures& FiguresForTesting() { return recordFigures_; }
    void SetUnsavedForTesting(bool unsaved) { unsaved_ = unsaved; }
    void SetRecordingForTesting(bool recording) { recording_ = recording; }

  private:
    void TakeSample(int64_t now);
    // The reading of this sample in the record's own units: the monitor's counts or the
    // meter's milliwatts as the file writes them; nothing when there is none this tick.
    std::optional<double> Read();
    bool HasReference() const;
    // Deviation in percent of `reading` from the record's first.
    double DeviationOf(double reading) const;
    void NoteLight(double milliwatts);
    void ShowIdle();
    void ShowSample(uint64_t milliseconds, double deviation);

    TabPanel& tabPanel_;
    StripChart& chart_;
    Clock& clock_;
    RecordedSource& source_;
    MeasurementJournal* journal_ = &NoJournal();
    JournalledRun run_;
    bool takenBack_ = false;

    bool recording_ = false;
    bool unsaved_ = false;
    uint64_t elapsedMilliseconds_ = 0;
    uint16_t referenceReading_ = 0;
    // The first power of a record of the meter, as written.
    double referenceMilliwatts_ = 0.0;
    // The meter read no light at the last sample while the shutter was open.
    bool dark_ = false;
    int64_t lastSampleTime_ = 0;
    uint16_t sampleInterval_ = 10;
    uint32_t stopAfter_ = 0;
    MeasuredBy measuredBy_ = MeasuredBy::Monitor;
    StabilityRecord record_;          // the samples and events with their counts and capacities
    StabilityFigures recordFigures_;  // of the samples in `record_`, kept up to date with it
};

}  // namespace varden
