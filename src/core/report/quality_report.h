#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/snapshot/linearity_figures.h"
#include "core/stability/stability_figures.h"

namespace varden {

// One instrument as it reports itself. Empty texts for what it does not report.
struct InstrumentIdentity {
    std::string role;  // "Light source", "Power meter"
    std::string serialNumber;
    std::string softwareVersion;
};

// The facts that identify a run, as texts ready to show.
struct RunFacts {
    std::string reportTime;      // "2026-12-12 17:30:05"
    std::string recordingStart;  // empty without a record
    std::string sourceKind;
    std::vector<InstrumentIdentity> instruments;
    std::string sourceHours;     // with the kind of hours, "1234 lamp hours"
    std::string calibrationDue;  // as the exports' first line gives it
    std::string wavelength;      // "560 nm"
    // What measured the stability record: "Measured by the power meter at 560 nm", or by the
    // light source monitor; empty without a record.
    std::string measurement;
    // Said when the meter's wavelength changed during a record of powers.
    std::string measurementNote;
};

// One point of the stability plot, as the export writes it.
struct StabilityPoint {
    double minutes = 0.0;
    double deviation = 0.0;
};

struct StabilityPart {
    // The record holds the meter's powers, whose figures include the mean power.
    bool powers = false;
    std::vector<StabilityPoint> points;
    StabilityFigureSet whole;
    StabilityFigureSet lastMinute;
    // Export rows that carry an event between samples: they repeat a sample's deviation and
    // are not samples, so the figures leave them out.
    uint32_t eventOnlyRows = 0;
};

// One column of the snapshot table: a magnification under a filter set.
struct LinearityColumn {
    uint16_t wavelengthNm = 0;
    uint16_t magnification = 0;
    std::vector<SettingReading> rows;  // as the export writes them; no reading: below 0
    LinearityFigures figures;
};

// Everything the quality report shows, gathered at one moment; no instrument is asked again.
struct QualityReport {
    RunFacts facts;
    StabilityPart stability;
    std::vector<LinearityColumn> linearity;
    // The snapshot's levels are labels, not settings: no line can be fitted.
    bool levelsAreLabels = false;
};

// The column's readings as the snapshot export writes them (milliwatts with three decimals;
// a cell without a reading stays without one) and their figures.
LinearityColumn MakeLinearityColumn(uint16_t wavelengthNm, uint16_t magnification,
                                    const std::vector<double>& settingsPercent,
                                    const std::vector<float>& watts);

}  // namespace varden
