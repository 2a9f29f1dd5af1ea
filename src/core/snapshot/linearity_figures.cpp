/*
 * Drops the rows without a reading and fits a line through the rest with RunningLine. From that
 * line it derives R² and the largest deviation as a percentage of the biggest reading, then judges
 * whether power rises with setting. Fewer than three usable rows leave only the count, with `fit`
 * empty.
 */
#include "core/snapshot/linearity_figures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/stability/running_line.h"

namespace varden {

LinearityFigures ComputeLinearity(std::span<const SettingReading> column) {
    std::vector<SettingReading> read;
    for (const SettingReading& row : column) {
        // A negative, NaN or infinite power marks a row without a reading. A non-finite setting
        // cannot be placed on the line.
        if (std::isfinite(row.milliwatts) && row.milliwatts >= 0.0 &&
            std::isfinite(row.settingPercent)) {
            read.push_back(row);
        }
    }
    LinearityFigures figures;
    figures.readings = static_cast<int>(read.size());
    if (figures.readings < kFewestLinearityReadings) {
        return figures;
    }
    RunningLine line;
    double fullScale = 0.0;
    for (const SettingReading& row : read) {
        line.Add(row.settingPercent, row.milliwatts);
        fullScale = std::max(fullScale, row.milliwatts);
    }
    LinearityFigures::Fit fit;
    fit.slopeMilliwattsPerPercent = line.Slope();
    fit.interceptMilliwatts = line.Intercept();
    // When every reading is equal, SquaresY is 0, so R² stays empty instead of dividing by zero.
    if (line.SquaresY() > 0.0) {
        fit.rSquared = 1.0 - line.ResidualSquares() / line.SquaresY();
    }
    // A largest reading of 0 means every reading is 0, so there is no scale to express a deviation
    // against.
    if (fullScale > 0.0) {
        double largest = 0.0;
        for (const SettingReading& row : read) {
            const double onLine = fit.interceptMilliwatts + fit.slopeMilliwattsPerPercent * row.settingPercent;
            largest = std::max(largest, std::fabs(row.milliwatts - onLine));
        }
        // For example, a reading 1 mW off the line, with 50 mW as the column's largest, gives 2.0.
        fit.largestDeviationPercentOfFullScale = 100.0 * largest / fullScale;
    }
    // The table may list its levels in any order: rising is judged by setting.
    std::stable_sort(read.begin(), read.end(), [](const SettingReading& a, const SettingReading& b) {
        return a.settingPercent < b.settingPercent;
    });
    // The test is strict: readings of 5, 5 and 7 mW at rising settings count as not monotonic. Two
    // rows at the same setting keep their table order through the stable sort.
    fit.monotonic = std::adjacent_find(read.begin(), read.end(),
                                       [](const SettingReading& a, const SettingReading& b) {
                                           return b.milliwatts <= a.milliwatts;
                                       }) == read.end();
    figures.fit = fit;
    return figures;
}

}  // namespace varden
