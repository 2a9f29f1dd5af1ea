#pragma once

#include <QString>

namespace varden {

// The measurement store's file: "measurements.sqlite" in the user's data folder
// (QStandardPaths::AppLocalDataLocation: on Linux the same as AppDataLocation, so XDG_DATA_HOME
// moves it, as tests do; on Windows %LOCALAPPDATA%\Osterlin\<program>, which does not roam
// with the user's profile to other machines). The folder is made
// when missing; an empty string when the platform names no such folder.
QString MeasurementStorePath();

}  // namespace varden
