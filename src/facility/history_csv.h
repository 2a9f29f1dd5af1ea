#pragma once

#include <string>
#include <vector>

#include "facility/history.h"

namespace varden {

// The history as a table, one row per run, oldest first: microscope, source, serial number,
// start, duration, samples or points, the figures. CR LF line ends and RFC 4180 quoting, as the
// panel's other exports.
std::string HistoryCsv(std::vector<HistoryRun> runs);

}  // namespace varden
