/*
 * Returns the version string the build defines as VARDEN_PROGRAM_VERSION.
 */
#include "core/app/program_version.h"

namespace varden {

const char* ProgramVersion() { return VARDEN_PROGRAM_VERSION; }

}  // namespace varden
