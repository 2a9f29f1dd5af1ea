#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "core/record/run_types.h"

namespace varden {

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

}  // namespace varden
