#pragma once

#include <cstdint>
#include <string>

namespace varden {

// How long a job still needs, as its progress line says it: "about 1 min 05 s left",
// "about 12 s left".
std::string TimeLeftText(int64_t seconds);

}  // namespace varden
