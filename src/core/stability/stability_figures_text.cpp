#include "core/stability/stability_figures_text.h"

#include <cstdio>

#include "core/export/fixed_decimal.h"

namespace varden {

namespace {

std::string Fixed(double value, int decimals) {
    char text[kMaxFixedLength];
    return std::string(text, WriteFixed(text, value, decimals));
}

std::string Duration(uint32_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%u:%02u:%02u", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

std::string Line(const char* heading, const StabilityFigureSet& set) {
    std::string line = std::string(heading) + " " + std::to_string(set.samples) + " in " +
                       Duration(set.durationSeconds);
    // One sample has no spread and no slope: nothing to show rather than a perfect score.
    if (set.samples < 2) {
        return line + "  \u2014";
    }
    const char* sign = set.driftPercentPerHour > 0.0 ? "+" : "";
    return line + "  S " + Fixed(set.stabilityPercent, 3) + "%  CV " +
           Fixed(set.variationPercent, 3) + "%  \u0394max " +
           Fixed(set.largestDeviationPercent, 3) + "%  drift " + sign +
           Fixed(set.driftPercentPerHour, 3) + "%/h";
}

}  // namespace

std::string StabilityFiguresText(const StabilityFigures& figures) {
    return Line("Record", figures.Whole()) + "\n" + Line("1 min", figures.LastMinute());
}

}  // namespace varden
