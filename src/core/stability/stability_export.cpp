// The stability export: the record's samples with its events merged in by time, each row with
// its elapsed minutes, a local calendar time and the deviation.
#include "core/stability/stability_export.h"

#include <cmath>
#include <string_view>

#include "core/export/as_written.h"
#include "core/export/csv_export.h"
#include "core/export/fixed_decimal.h"
#include "core/stability/real_time_text.h"

namespace varden {

namespace {

// Writes the rows of one file; a row whose elapsed time is 0 (taken in the first moment of a
// recording, before any interval had passed) is left out. A record of the power meter writes
// its minutes to the ten-thousandth (it may hold ten samples a second) and a fifth column with
// the sample's power, empty in a row that carries an event alone.
class StabilityRowWriter {
  public:
    StabilityRowWriter(ExportFile& file, Clock& clock, bool powers)
        : file_(file), times_(clock), powers_(powers) {}

    // `takenAt` is the calendar time of the row's sample or event; `milliwatts` is not a
    // number in a row without a power.
    void Row(uint64_t milliseconds, int64_t takenAt, double deviation, const char* text,
             double milliwatts = NAN) {
        if (milliseconds == 0) {
            return;
        }
        // The row up to its text is formatted in place: a long record has a million of them.
        constexpr std::size_t kLongestNumbers = 2 * kMaxFixedLength + RealTimeText::kLength + 2;
        char* at = file_.Reserve(kLongestNumbers);
        if (powers_) {
            at = WriteUnits(at, false, MinuteTenThousandths(milliseconds), 4);
        } else {
            // Minutes with two decimals, rounded as "%.2f" rounds seconds / 60.0.
            at = WriteUnits(at, false, MinuteHundredths(milliseconds / 1000), 2);
        }
        *at++ = ',';
        times_.Format(takenAt, at);
        at += RealTimeText::kLength;
        *at++ = ',';
        at = WriteFixed(at, deviation, kDeviationDecimals);
        file_.Commit(at);
        if (text != nullptr || powers_) {
            file_.Append(',');
        }
        if (text != nullptr) {
            file_.Append(CsvField(text));
        }
        if (powers_) {
            file_.Append(',');
            if (!std::isnan(milliwatts)) {
                file_.AppendFixed(milliwatts, kMilliwattDecimals);
            }
        }
        file_.EndLine();
    }

  private:
    ExportFile& file_;
    RealTimeText times_;
    bool powers_;
};

// When each row of a record was taken: its own time, however long the recording was paused
// or the save waited. A record that holds no times (one put together rather than recorded) is
// placed with its last sample at the moment of saving.
struct RowTimes {
    const StabilityRecord& record;
    int64_t anchor;

    int64_t Sample(uint32_t index) const {
        const uint32_t seconds = record.samples[index].seconds;
        return record.sampleTimes.Known() ? record.sampleTimes.TakenAt(index, seconds)
                                          : anchor + seconds;
    }
    int64_t Event(const StabilityEvent& event) const {
        return event.takenAt != 0 ? event.takenAt : anchor + event.seconds;
    }
};

// Samples and events are both in time order. An event joins the row of the sample with the
// same seconds (one event per sample row); any other event gets a row of its own, carrying the
// deviation of the sample that follows it, or of the last sample when none follows.
void WriteMergedRows(const StabilityRecord& record, const RowTimes& times, StabilityRowWriter& rows,
                     ExportFile& file) {
    const auto& samples = record.samples;
    const auto& events = record.events;
    const uint32_t eventCount = events.Count();
    const auto at = [](const StabilityEvent& event) { return uint64_t{event.seconds} * 1000; };
    uint32_t e = 0;
    double lastDeviation = samples[0].deviation;
    for (uint32_t i = 0; i < samples.Count(); ++i) {
        const StabilitySample& s = samples[i];
        const uint64_t sampleAt = s.ElapsedMilliseconds();
        while (e < eventCount && events[e].seconds < s.seconds) {
            rows.Row(at(events[e]), times.Event(events[e]), s.deviation, events[e].text);
            ++e;
        }
        if (e < eventCount && events[e].seconds == s.seconds) {
            rows.Row(sampleAt, times.Sample(i), s.deviation, events[e].text, s.milliwatts);
            ++e;
        } else {
            rows.Row(sampleAt, times.Sample(i), s.deviation, nullptr, s.milliwatts);
        }
        if (file.Failed()) {
            break;
        }
        lastDeviation = s.deviation;
    }
    for (; e < eventCount; ++e) {
        rows.Row(at(events[e]), times.Event(events[e]), lastDeviation, events[e].text);
    }
}

}  // namespace

bool WriteStabilityExport(const std::string& path, const StabilityRecord& record,
                          const std::array<uint8_t, 3>& calibrationDue, Clock& clock, int64_t now,
                          std::string& error) {
    const uint32_t sampleCount = record.samples.Count();
    if (sampleCount == 0) {
        error = "the record holds no samples";
        return false;
    }
    const int64_t anchor = now - record.samples[sampleCount - 1].seconds;
    ExportFile file(path);
    if (file.IsOpen()) {
        file.Line(CalibrationDueLine(calibrationDue));
        const bool powers = record.head.measuredBy == MeasuredBy::Meter;
        file.Line(powers ? "Time (min),Real Time,% Deviation from SetPoint,Event Description,"
                           "Power (mW)"
                         : "Time (min),Real Time,% Deviation from SetPoint,Event Description");
        StabilityRowWriter rows(file, clock, powers);
        WriteMergedRows(record, RowTimes{record, anchor}, rows, file);
    }
    if (!file.Close()) {
        error = file.Error();
        return false;
    }
    return true;
}

}  // namespace varden
