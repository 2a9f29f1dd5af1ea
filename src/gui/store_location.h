#pragma once

#include <QString>

namespace varden {

// The measurement store's file: "measurements.sqlite" in the user's data folder
// (QStandardPaths::AppDataLocation, so XDG_DATA_HOME moves it, as tests do). The folder is made
// when missing; an empty string when the platform names no such folder.
QString MeasurementStorePath();

}  // namespace varden
