#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/platform/clock.h"
#include "core/record/stability_record.h"

namespace varden {

// Writes `record` as the stability export to `path`, whole or not at all: the calibration due
// date line, the column heads, then the samples with the events merged in. A record without
// times of its own is placed with its last sample at `now`. False with the reason when the file
// could not be written or the record holds no sample.
bool WriteStabilityExport(const std::string& path, const StabilityRecord& record,
                          const std::array<uint8_t, 3>& calibrationDue, Clock& clock, int64_t now,
                          std::string& error);

}  // namespace varden
