#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/record/measured_by.h"

namespace varden {

// What a run records.
enum class RunKind { Stability, Capture, DataLog };
// Open while it is being taken (or when the program ended without closing it), closed when it
// ended normally without being exported, exported once written to a file.
enum class RunState { Open, Closed, Exported };

// What identifies a run: when it started, on which instruments and with which settings.
struct RunInfo {
    RunKind kind = RunKind::Stability;
    // Calendar seconds.
    int64_t startedAt = 0;
    // "lamp" or "LED", as the caller names the source.
    std::string sourceKind;
    std::string sourceSerial;
    std::string sourceVersion;
    std::string meterSerial;
    std::string meterVersion;
    // Sampling interval in seconds (stability runs).
    uint32_t intervalSeconds = 0;
    // The magnification and filter set in use (one each), or a capture's axes (all of them).
    std::vector<uint16_t> magnifications;
    std::vector<uint16_t> filterSets;
    // A capture's intensity axis, as the panel's axis word gives it.
    uint16_t intensityAxis = 0;
    // The meter's calibration-due date, as the head line of an export writes it.
    std::array<uint8_t, 3> calibrationDue{};
    // Where the run was taken: the microscope's name (empty: the facility settings name it
    // when the run is sent), the lamp's hours (-1 when unknown) and the meter's wavelength in
    // nanometres (0 when unknown).
    std::string microscope;
    int32_t lampHours = -1;
    uint16_t wavelengthNm = 0;
    // Stability runs: what measured the record.
    MeasuredBy measuredBy = MeasuredBy::Monitor;
};

// The quality figures of a finished run; a figure the run has no data for is not a number.
struct RunFigures {
    static constexpr double kNone = NAN;
    // Stability runs: over the whole record.
    double stabilityPercent = kNone;
    double variationPercent = kNone;
    double largestDeviationPercent = kNone;
    double driftPercentPerHour = kNone;
    // Captures: the least linear column, whether every column rises with the setting, and the
    // highest power read.
    double lowestRSquared = kNone;
    double monotonic = kNone;  // 1 or 0
    double highestMilliwatts = kNone;
    // Stability runs of the power meter: the mean power at the sample plane.
    double meanMilliwatts = kNone;
};

// A run as the store lists it.
struct StoredRun {
    int64_t id = 0;
    std::string uuid;
    RunState state = RunState::Open;
    RunInfo info;
    // Samples, capture points or data-log rows held.
    int64_t items = 0;
    // Stability runs: the nominal seconds of the last sample (the record's length).
    uint32_t lastSeconds = 0;
    // Sent to the facility database.
    bool pushed = false;
    // Why it is not sent (it could not be read, or the facility database refused it); empty
    // while it is sent as usual.
    std::string setAside;
    // Left open by a crash and closed at a later start, with what it held.
    bool interrupted = false;
    // Kept once computed for a finished run.
    std::optional<RunFigures> figures;
};

// One point of a capture table: filter set, magnification and intensity row, by index.
struct CapturePoint {
    uint16_t filter = 0;
    uint16_t magnification = 0;
    uint16_t row = 0;
    float watts = 0.0f;
};

// A capture table read back: the run's axes with the points taken.
struct CaptureTable {
    std::vector<uint16_t> magnifications;
    std::vector<uint16_t> filterSets;
    uint16_t intensityAxis = 0;
    std::vector<CapturePoint> points;
};

// One row of the meter's data log, as downloaded.
struct DataLogRow {
    std::string timeStamp;
    uint16_t serial = 0;
    float power = 0.0f;
    uint16_t input = 0;
};

}  // namespace varden
