#pragma once

#include <cstdint>
#include <string>

namespace varden {

// A count with its noun, singular for one and plural otherwise: "1 run", "0 runs", "4080
// samples". `plural` is for a noun that does not just take an "s" ("1 entry", "2 entries").
std::string CountText(int64_t count, const std::string& noun, const std::string& plural = {});

}  // namespace varden
