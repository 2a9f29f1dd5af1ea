#pragma once

#include "gui/cli/command_line.h"

namespace varden {

// `sync` or `history` on this user's measurement store, with the facility database and the
// microscope's name from the command line, else VARDEN_FACILITY_DB (the connection), else the
// profile. Returns the exit status (facility/facility_commands.h).
int RunFacilityCommand(const FacilityRequest& request);

}  // namespace varden
