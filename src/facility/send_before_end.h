#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "core/platform/clock.h"
#include "facility/facility_push.h"

namespace varden {

// Sends the store's waiting runs (the one that just ended with them) before a command-line run
// ends, waiting `limit` at most: a server that cannot be reached, or is slow, leaves the runs
// waiting for the next sync. The push runs on a thread of its own with its own store
// connection; when the limit is reached the command under way is cancelled and the runs not
// sent stay waiting. `waiting` is counted afresh in the store afterwards.
PushOutcome SendBeforeEnd(const std::string& connection, const std::string& storePath,
                          const std::string& microscope, Clock& clock,
                          std::chrono::milliseconds limit);

}  // namespace varden
