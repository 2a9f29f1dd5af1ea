#pragma once

#include <gtest/gtest.h>

#include <string>

#include "store/measurement_store.h"
#include "store/store_fixture.h"

namespace varden::testing {

// Finished runs written into a store as the panel writes them.
struct RunMaker {
    MeasurementStore& store;

    int64_t Stability(uint32_t samples, RunInfo info = StabilityRun()) {
        const int64_t run = *store.BeginRun(info);
        store.Begin();
        for (uint32_t i = 0; i < samples; ++i) {
            StabilitySample sample = SampleAt(i);
            if (info.measuredBy == MeasuredBy::Meter) {
                sample.milliwatts = 10.0 * (1.0 + sample.deviation / 100.0);
            }
            EXPECT_TRUE(store.AppendSample(run, i, sample, TakenAt(i)));
        }
        StabilityEvent event;
        std::snprintf(event.text, sizeof event.text, "%s", "Lamp \"A\", checked");
        event.seconds = 5;
        event.takenAt = TakenAt(0) + 5;
        EXPECT_TRUE(store.AppendEvent(run, 0, event));
        EXPECT_TRUE(store.Commit());
        store.SetState(run, RunState::Closed);
        return run;
    }

    // A capture of one column, 0 to 100 % in steps of 25, reading `fullMilliwatts` × setting.
    int64_t Capture(int64_t startedAt, double fullMilliwatts, const std::string& microscope = "") {
        RunInfo info = StabilityRun(startedAt);
        info.kind = RunKind::Capture;
        info.intensityAxis = 25;
        info.microscope = microscope;
        const int64_t run = *store.BeginRun(info);
        for (uint16_t row = 0; row <= 4; ++row) {
            const float watts = static_cast<float>(fullMilliwatts * row * 25 / 100 / 1000);
            EXPECT_TRUE(store.AppendCapturePoint(run, CapturePoint{0, 0, row, watts}));
        }
        store.SetState(run, RunState::Closed);
        return run;
    }

    int64_t DataLog(uint32_t rows) {
        RunInfo info = StabilityRun();
        info.kind = RunKind::DataLog;
        const int64_t run = *store.BeginRun(info);
        for (uint32_t i = 0; i < rows; ++i) {
            EXPECT_TRUE(store.AppendDataLogRow(
                run, i, DataLogRow{"2026/12/12 10:0" + std::to_string(i % 10), 7, 1.5f, 2}));
        }
        store.SetState(run, RunState::Closed);
        return run;
    }
};

}  // namespace varden::testing
