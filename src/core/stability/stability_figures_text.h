#pragma once

#include <string>

#include "core/stability/stability_figures.h"

namespace varden {

// The figures as numbers are shown, printed and written: full stop, and no more decimals than
// deviations of a hundredth of a percent support. A set of fewer than two samples has no
// spread and no slope: its figures read "—" rather than a perfect score.
struct StabilityFigureTexts {
    std::string samples;
    std::string duration;          // h:mm:ss
    std::string stability;         // percent
    std::string variation;         // percent
    std::string largestDeviation;  // percent
    std::string drift;             // percent per hour, signed
    std::string meanPower;         // milliwatts; "—" for a record of the monitor
};
StabilityFigureTexts TextsOf(const StabilityFigureSet& set);

// The figures as the stability page shows them: one line for the whole record, one for its
// last minute.
std::string StabilityFiguresText(const StabilityFigures& figures);

}  // namespace varden
