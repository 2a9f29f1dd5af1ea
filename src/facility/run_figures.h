#pragma once

#include "store/measurement_store.h"

namespace varden {

// The quality figures of a finished run, computed from what the store holds: the stability
// figures of the whole record, or the linearity of each column of a capture. A data-log run has
// none. Kept in the store once computed; false when the run could not be read.
bool FiguresOfRun(MeasurementStore& store, StoredRun& run);

// The power read at one setting of a capture: filter set and magnification (the values, not
// their places on the axes) and the intensity row's level.
struct SettingPower {
    uint16_t filterSet = 0;
    uint16_t magnification = 0;
    int level = 0;
    double milliwatts = 0.0;
};

// The points of a capture at their settings.
std::vector<SettingPower> SettingPowers(const CaptureTable& table);

}  // namespace varden
