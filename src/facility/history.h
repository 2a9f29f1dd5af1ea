#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "facility/run_figures.h"
#include "store/store_types.h"

namespace varden {

// One run as a history shows it.
struct HistoryRun {
    std::string uuid;
    std::string microscope;
    RunKind kind = RunKind::Stability;
    std::string sourceKind;
    std::string sourceSerial;
    int64_t startedAt = 0;
    int64_t durationSeconds = 0;
    // Samples, capture points or data-log rows.
    int64_t items = 0;
    int32_t lampHours = -1;
    uint16_t wavelengthNm = 0;
    // Stability runs: the lamp's monitor, or the power meter at the sample plane, whose mean
    // power is in the figures.
    MeasuredBy measuredBy = MeasuredBy::Monitor;
    // Left open by a crash and closed, with what it held, by a later start.
    bool interrupted = false;
    RunFigures figures;
    // Captures: the power at each setting.
    std::vector<SettingPower> powers;
};

// What a history is kept apart by: one source on one microscope at one wavelength.
struct HistoryKey {
    std::string microscope;
    std::string sourceKind;
    std::string sourceSerial;
    uint16_t wavelengthNm = 0;
    auto operator<=>(const HistoryKey&) const = default;
    // "scope-3, lamp OV-1042, 488 nm".
    std::string Title() const;
};

// When a history warns. A lamp fades slowly and an LED drifts; 10 % less power than the
// baseline is well beyond the few percent a meter reading or a light-guide placement varies by,
// and well before users see dimmer images. A source under closed-loop feedback keeps its output
// within 1 % of its range (stability factor 99 %); below that it no longer holds its light.
struct HistoryThresholds {
    double powerDropPercent = 10.0;
    double lowestStabilityPercent = 99.0;
};

struct HistoryGroup {
    HistoryKey key;
    // Stability runs and captures, oldest first.
    std::vector<HistoryRun> runs;
    // The capture the powers are compared with: the latest marked one, else the first; -1 when
    // the group holds no capture.
    int baseline = -1;
    std::vector<std::string> warnings;
};

// The runs in groups with their baselines and warnings: where the latest capture reads a
// setting more than the threshold below the baseline, and where the latest stability run's
// stability factor is below its threshold. Data-log runs belong to no source and are left out.
// `baselineMarks` are run UUIDs in the order they were marked.
std::vector<HistoryGroup> BuildHistory(std::vector<HistoryRun> runs,
                                       const std::vector<std::string>& baselineMarks,
                                       const HistoryThresholds& thresholds = {});

// "2026-12-12 17:41:02 UTC".
std::string UtcText(int64_t seconds);

}  // namespace varden
