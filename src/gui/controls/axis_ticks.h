#pragma once

#include <QString>
#include <vector>

namespace varden {

// Tick marks for a chart axis at a "nice" step (1, 2 or 5 times a power of ten), with labels
// that carry just the decimals the step needs.
struct AxisTick {
    double value;
    QString label;
};

// At most `maxTicks` ticks inside [min, max] (at least two when the range is valid); none for
// an empty or non-finite range.
std::vector<AxisTick> AxisTicks(double min, double max, int maxTicks);

// The half-range of a deviation axis symmetric about 0 that holds `largest` (the largest
// deviation, either sign): the first of 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, ... that is not less.
double DeviationHalfRange(double largest);

}  // namespace varden
