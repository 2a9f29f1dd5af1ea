#pragma once

#include <string>

#include "core/stability/stability_figures.h"

namespace varden {

// The figures as the stability page shows them: one line for the whole record, one for its
// last minute. Numbers use the full stop, so what is shown matches the figures written out.
std::string StabilityFiguresText(const StabilityFigures& figures);

}  // namespace varden
