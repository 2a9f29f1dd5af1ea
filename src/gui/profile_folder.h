#pragma once

#include <QString>

namespace varden {

// The folder for the files that belong beside the profile (the instance lock, the records saved
// on termination). On Linux the profile's own folder (so XDG_CONFIG_HOME moves them too); on
// Windows, where the profile is a registry key and has no folder, the user's local data folder
// of the program (%LOCALAPPDATA%\Osterlin\<program>).
QString ProfileFolder();

}  // namespace varden
