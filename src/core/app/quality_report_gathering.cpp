/*
 * Fills a quality report from the panel parts in three steps, in this order: the run facts (times,
 * instruments, how the record was measured, calibration due), the stability samples as plot points
 * with a count of event-only rows, and the snapshot table's columns that hold readings. The facts
 * step asks each connected instrument for its serial number and version through its driver API.
 * QualityReportAvailable tells whether there is anything to gather: samples in the record or a
 * held snapshot.
 */
#include "core/app/quality_report_gathering.h"

#include <algorithm>
#include <cstdio>

#include "core/export/as_written.h"
#include "core/snapshot/snapshot_axes.h"

namespace varden {

namespace {

std::string CalendarText(Clock& clock, int64_t seconds) {
    const LocalTime t = clock.ToLocalTime(seconds);
    char text[32];
    // snprintf truncates instead of writing past the 32-byte buffer if a field runs wider than
    // expected.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

std::string Number(int value, const char* after = "") {
    // For example, Number(1200, " lamp hours") gives "1200 lamp hours".
    return std::to_string(value) + after;
}

// An instrument's number, empty when it does not answer.
template <typename Ask>
std::string Asked(Ask ask) {
    unsigned short value = 0;
    // A driver answer counts only when the call returns 1. Any other return gives an empty string,
    // even if the value was written.
    return ask(&value) == 1 ? std::to_string(value) : std::string();
}

RunFacts GatherFacts(PanelParts& parts, Clock& clock) {
    RunFacts facts;
    facts.reportTime = CalendarText(clock, clock.Now());
    const StabilityRecord& record = parts.Recorder().Record();
    const auto& samples = record.samples;
    // The start time is given only when there is a first sample and the record knows its sample
    // times. TakenAt turns that sample's seconds into a clock time.
    if (samples.Count() > 0 && record.sampleTimes.Known()) {
        facts.recordingStart =
            CalendarText(clock, record.sampleTimes.TakenAt(0, samples[0].seconds));
    }
    const uint16_t lamp = parts.Lamp().Device();
    const uint16_t led = parts.Led().Device();
    const uint16_t meter = parts.Meter().Device();
    // The lamp is checked first, so with both sources connected the report names the lamp. The LED
    // branch asks for a serial number only and leaves the version empty.
    if (parts.Lamp().Connected()) {
        facts.sourceKind = "Lamp source";
        facts.instruments.push_back({"Light source", Asked([&](unsigned short* v) {
                                         return parts.Lamp().Api().GetUnitSerialNumber(lamp, v);
                                     }),
                                     Asked([&](unsigned short* v) {
                                         return parts.Lamp().Api().GetSoftwareVersion(lamp, v);
                                     })});
        facts.sourceHours = Number(parts.Lamp().Status().sourceHours, " lamp hours");
    } else if (parts.Led().Connected()) {
        facts.sourceKind = "LED source";
        facts.instruments.push_back({"Light source", Asked([&](unsigned short* v) {
                                         return parts.Led().Api().GetUnitSerialNumber(led, v);
                                     }),
                                     ""});
        facts.sourceHours = Number(parts.Led().Status().sourceHours, " LED hours");
    } else {
        facts.sourceKind = "No source connected";
    }
    if (parts.Meter().Connected()) {
        facts.instruments.push_back({"Power meter", Asked([&](unsigned short* v) {
                                         return parts.Meter().Api().RequestSN(meter, v);
                                     }),
                                     Asked([&](unsigned short* v) {
                                         return parts.Meter().Api().GetSoftwareVersion(meter, v);
                                     })});
        // The wavelength is reported only while the meter is connected.
        facts.wavelength = Number(parts.Meter().Wavelength(), " nm");
    }
    if (samples.Count() > 0) {
        // The measurement line is written only for a record with samples. A stored wavelength of 0
        // adds no "at ... nm".
        if (record.head.measuredBy == MeasuredBy::Meter) {
            facts.measurement = "Measured by the power meter";
            if (record.head.wavelengthNm != 0) {
                facts.measurement += " at " + Number(record.head.wavelengthNm, " nm");
            }
            if (record.head.wavelengthChanged) {
                facts.measurementNote =
                    "The meter's wavelength changed during the recording: "
                    "powers are comparable only at one wavelength.";
            }
        } else {
            facts.measurement = "Measured by the light source monitor";
        }
    }
    // This can ask the meter for its due date when the date was never read, so it may talk to the
    // instrument too.
    const std::array<uint8_t, 3>& due = parts.MeterCalibrationDue();
    char dueText[16];
    // The three stored bytes are written in stored order, each with at least two digits.
    std::snprintf(dueText, sizeof dueText, "%02d/%02d/%02d", due[0], due[1], due[2]);
    facts.calibrationDue = dueText;
    return facts;
}

// The samples as the export writes them, and its rows that hold an event between samples.
StabilityPart GatherStability(const PanelParts& parts) {
    StabilityPart part;
    part.powers = parts.Recorder().MeasuresPower();
    const auto& samples = parts.Recorder().Record().samples;
    const auto& events = parts.Recorder().Record().events;
    part.points.reserve(samples.Count());
    uint32_t e = 0;
    samples.ForEach([&](const StabilitySample& s) {
        // An event at 0 s has no row; the first at a sample's time shares that sample's row.
        bool rowShared = false;
        // Events are walked once, in step with the samples, in their stored order. For example,
        // with samples at 0, 10 and 20 s and events at 0, 10, 10 and 15 s: the 0 s event shares
        // the first row. The first 10 s event shares the second row, and the second one counts.
        // The 15 s event counts when the 20 s sample is reached. That gives 2 event-only rows.
        for (; e < events.Count() && events[e].seconds <= s.seconds; ++e) {
            if (events[e].seconds == s.seconds && !rowShared) {
                rowShared = true;
            } else {
                part.eventOnlyRows += events[e].seconds != 0;
            }
        }
        // Minutes use the export's precision: ten-thousandths from elapsed milliseconds when power
        // is measured, otherwise hundredths from whole seconds.
        const double minutes =
            part.powers
                ? static_cast<double>(MinuteTenThousandths(s.ElapsedMilliseconds())) / 10000.0
                : static_cast<double>(MinuteHundredths(s.seconds)) / 100.0;
        part.points.push_back({minutes, AsWritten(s.deviation, kDeviationDecimals)});
    });
    // Events after the last sample each get a row of their own, except those at 0 s.
    for (; e < events.Count(); ++e) {
        part.eventOnlyRows += events[e].seconds != 0;
    }
    part.whole = parts.Recorder().Figures().Whole();
    part.lastMinute = parts.Recorder().Figures().LastMinute();
    return part;
}

// The snapshot columns that hold a reading, in the export's order.
void GatherLinearity(PanelParts& parts, TabPanel& table, QualityReport& report) {
    const SnapshotAxesNow axes = parts.SnapshotFile().ReadAxes();
    // In label mode the intensity levels are labels, not numbers, so no linearity columns are
    // gathered.
    report.levelsAreLabels = IsLabelMode(axes.axisWord);
    if (report.levelsAreLabels) {
        return;
    }
    const int rows = IntensityRowCount(axes.axisWord);
    std::vector<double> settings;
    for (int r = 0; r < rows; ++r) {
        settings.push_back(IntensityRowLevel(axes.axisWord, r));
    }
    for (std::size_t f = 0; f < axes.wavelengths.size(); ++f) {
        for (std::size_t j = 0; j < axes.magnifications.size(); ++j) {
            // Every cell starts at -1, so a cell that GetCapturePoint leaves untouched reads as
            // not captured.
            std::vector<float> watts(static_cast<std::size_t>(rows), -1.0f);
            for (int r = 0; r < rows; ++r) {
                // The table is indexed by wavelength, then magnification, then intensity row, with
                // each index narrowed to uint16_t.
                table.GetCapturePoint(static_cast<uint16_t>(f), static_cast<uint16_t>(j),
                                      static_cast<uint16_t>(r),
                                      &watts[static_cast<std::size_t>(r)]);
            }
            LinearityColumn column =
                MakeLinearityColumn(axes.wavelengths[f], axes.magnifications[j], settings, watts);
            // A column is kept only if at least one of its rows has a non-negative reading, so
            // columns where nothing was captured are dropped.
            const bool read =
                std::any_of(column.rows.begin(), column.rows.end(),
                            [](const SettingReading& row) { return row.milliwatts >= 0.0; });
            if (read) {
                report.linearity.push_back(std::move(column));
            }
        }
    }
}

}  // namespace

bool QualityReportAvailable(const PanelParts& parts) {
    // Either source of data is enough. An empty record with an unheld snapshot gives nothing to
    // report.
    return parts.Recorder().Record().samples.Count() > 0 || parts.Snapshot().Held();
}

QualityReport GatherQualityReport(PanelParts& parts, Clock& clock, TabPanel& table) {
    QualityReport report;
    // The facts come first and are the only step here that asks the instruments directly.
    // Stability and linearity then read what the parts and the table already hold.
    report.facts = GatherFacts(parts, clock);
    report.stability = GatherStability(parts);
    GatherLinearity(parts, table, report);
    return report;
}

}  // namespace varden
