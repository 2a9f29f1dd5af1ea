#include "core/stability/stability_figures_text.h"

#include <cmath>
#include <cstdio>

#include "core/export/figure_number.h"

namespace varden {

namespace {

constexpr const char* kNone = "\u2014";

std::string Duration(uint32_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%u:%02u:%02u", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

// A figure that could not be computed (a record without light) reads "—".
std::string Figure(double value, int decimals, bool plus = false) {
    return std::isfinite(value) ? FigureNumber(value, decimals, plus) : kNone;
}

std::string Line(const char* heading, const StabilityFigureSet& set) {
    const StabilityFigureTexts t = TextsOf(set);
    // A record of the meter ends with its mean power; the figures come first.
    const std::string mean =
        std::isnan(set.meanMilliwatts) ? std::string() : "  mean " + t.meanPower + " mW";
    const std::string line = std::string(heading) + " " + t.samples + " in " + t.duration;
    if (set.samples < 2) {
        return line + "  " + kNone + mean;
    }
    return line + "  S " + t.stability + "%  CV " + t.variation + "%  \u0394max " +
           t.largestDeviation + "%  drift " + t.drift + "%/h" + mean;
}

}  // namespace

StabilityFigureTexts TextsOf(const StabilityFigureSet& set) {
    StabilityFigureTexts t{std::to_string(set.samples),
                           Duration(set.durationSeconds),
                           kNone,
                           kNone,
                           kNone,
                           kNone,
                           kNone};
    if (set.samples > 0) {
        t.meanPower = Figure(set.meanMilliwatts, kMilliwattDecimals);
    }
    if (set.samples < 2) {
        return t;
    }
    // The stability factor and the largest deviation move in steps of about 0.005 % and
    // 0.01 %; spread and slope average many samples and resolve a digit more.
    t.stability = Figure(set.stabilityPercent, 2);
    t.variation = Figure(set.variationPercent, 3);
    t.largestDeviation = Figure(set.largestDeviationPercent, 2);
    t.drift = Figure(set.driftPercentPerHour, 3, true);
    return t;
}

std::string StabilityFiguresText(const StabilityFigures& figures) {
    return Line("Record", figures.Whole()) + "\n" + Line("1 min", figures.LastMinute());
}

}  // namespace varden
