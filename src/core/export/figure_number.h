#pragma once

#include <string>

namespace varden {

// A figure as reports show it: `decimals` decimals with a full stop, and no sign on a value
// that shows as zero ("0.000", never "-0.000" or "+0.000"). `plus` marks a rise with "+".
std::string FigureNumber(double value, int decimals, bool plus = false);

}  // namespace varden
