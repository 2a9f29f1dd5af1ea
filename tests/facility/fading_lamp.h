#pragma once

#include <cmath>
#include <string>

#include "store/measurement_store.h"

namespace varden::testing {

// The runs of a lamp that loses 1 % of its light a week, as a panel stores them: a capture of
// one column (0 to 100 % in steps of 25) every `everyDays` days and a stability run (an hour at
// one sample a minute) on the days between, over `days` days from `start`.
inline void WriteFadingLamp(MeasurementStore& store, const std::string& microscope, int64_t start,
                            int days, int everyDays = 7, double fullMilliwatts = 42.0) {
    store.Begin();
    for (int day = 0; day < days; ++day) {
        RunInfo info;
        info.startedAt = start + int64_t{day} * 86400;
        info.sourceKind = "lamp";
        info.sourceSerial = "OV-" + microscope;
        info.meterSerial = "IR-77";
        info.magnifications = {20};
        info.filterSets = {488};
        info.microscope = microscope;
        info.wavelengthNm = 488;
        info.lampHours = 100 + day * 8;
        const double left = std::pow(0.99, day / 7.0);
        if (day % everyDays == 0) {
            info.kind = RunKind::Capture;
            info.intensityAxis = 25;
            const int64_t run = *store.BeginRun(info);
            for (uint16_t row = 0; row <= 4; ++row) {
                const double milliwatts = fullMilliwatts * left * row / 4.0;
                store.AppendCapturePoint(
                    run, CapturePoint{0, 0, row, static_cast<float>(milliwatts / 1000.0)});
            }
            store.SetState(run, RunState::Closed);
        } else {
            info.kind = RunKind::Stability;
            info.intervalSeconds = 60;
            const int64_t run = *store.BeginRun(info);
            // The lamp flickers more as it ages.
            const double swing = 0.2 + 0.01 * day;
            for (uint32_t i = 0; i < 60; ++i) {
                store.AppendSample(run, i, StabilitySample{i * 60, swing * std::sin(i * 0.7)},
                                   info.startedAt + i * 60);
            }
            store.SetState(run, RunState::Closed);
        }
    }
    store.Commit();
}

}  // namespace varden::testing
