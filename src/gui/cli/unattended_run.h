#pragma once

#include "gui/cli/command_line.h"

namespace varden {

// Runs a job without a window, on the running application: binds the driver libraries and
// polls as the window does, and returns the exit status.
int RunUnattended(const UnattendedRequest& request);

}  // namespace varden
