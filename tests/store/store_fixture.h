#pragma once

#include <cmath>
#include <string>

#include "store/measurement_store.h"
#include "support/call_log.h"
#include "support/fake_clock.h"
#include "support/temp_folder.h"

namespace varden::testing {

// A store file in a temporary folder and a clock for the names of damaged files.
struct StoreFiles {
    TempFolder temp;
    CallLog log;
    FakeClock clock{log};
    std::string path = temp / "measurements.sqlite";
};

inline RunInfo StabilityRun(int64_t startedAt = 1363269600) {
    RunInfo info;
    info.kind = RunKind::Stability;
    info.startedAt = startedAt;
    info.sourceKind = "lamp";
    info.sourceSerial = "OV-1042";
    info.sourceVersion = "3.2";
    info.meterSerial = "IR-77";
    info.meterVersion = "1.1";
    info.intervalSeconds = 10;
    info.magnifications = {20};
    info.filterSets = {488};
    info.calibrationDue = {3, 14, 14};
    return info;
}

// Sample `i` of the recordings the tests store: a deviation that changes at every sample and
// reads back only if stored exactly.
inline StabilitySample SampleAt(uint32_t i) {
    return StabilitySample{i * 10, std::sin(i * 0.1) * 0.731 + i * 1e-7};
}
inline int64_t TakenAt(uint32_t i) {
    return 1363269600 + int64_t{i} * 10;
}

}  // namespace varden::testing
