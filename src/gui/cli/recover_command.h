#pragma once

#include "gui/cli/command_line.h"

namespace varden {

// `recover`: the stability records the measurement store holds that were never written to a
// file, listed or written as the stability export; touches no instrument. Returns the exit
// status: 0 done, 4 nothing to recover, 5 the file could not be written.
int RunRecover(const UnattendedRequest& request);

}  // namespace varden
