#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace varden {

// A length of time as a person types it on a command line: "2h", "90m", "1h30m", "45s", or a
// bare number of seconds. Nothing for text that is not one, for zero parts only ("0s" is a
// valid zero), or for more than 100 days.
std::optional<int64_t> ParseDurationSeconds(std::string_view text);

}  // namespace varden
