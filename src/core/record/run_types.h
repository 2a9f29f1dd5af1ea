#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/record/measured_by.h"

namespace varden {

// The runs the panel measures, as the journal is told of them and the store keeps them.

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
