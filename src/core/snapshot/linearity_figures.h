#pragma once

#include <optional>
#include <span>

namespace varden {

// One row of a snapshot column: the source's setting in percent and the power read there.
// A power below 0 or not a number marks a row without a reading.
struct SettingReading {
    double settingPercent = 0.0;
    double milliwatts = -1.0;
};

// How linear one column (one magnification under one filter set) is. The figures are there
// from three readings on; fewer leave them empty rather than fit a line through one or two.
struct LinearityFigures {
    int readings = 0;
    struct Fit {
        double slopeMilliwattsPerPercent = 0.0;
        double interceptMilliwatts = 0.0;
        // Empty when every reading is the same: there is no spread for the line to explain.
        std::optional<double> rSquared;
        // Largest distance of a reading from the line, in percent of the column's largest
        // reading; empty when that reading is 0.
        std::optional<double> largestDeviationPercentOfFullScale;
        // Each higher setting reads a higher power.
        bool monotonic = false;
    };
    std::optional<Fit> fit;
};

inline constexpr int kFewestLinearityReadings = 3;

LinearityFigures ComputeLinearity(std::span<const SettingReading> column);

}  // namespace varden
