/*
 * Computes a finished run's quality figures from its stored data and keeps them both in the run
 * and in the store. FiguresOfRun picks by run kind: stability runs feed every sample to the
 * stability figures, capture runs are split by filter set and magnification and fitted for
 * linearity column by column. SettingPowers turns capture points into powers at their actual
 * setting values and is shared by the capture path and outside callers.
 */
#include "facility/run_figures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "core/snapshot/linearity_figures.h"
#include "core/snapshot/snapshot_axes.h"
#include "core/stability/stability_figures.h"

namespace varden {

namespace {

bool StabilityFiguresOf(MeasurementStore& store, int64_t run, RunFigures& figures) {
    StabilityRecord record;
    if (!store.ReadStability(run, record)) {
        return false;
    }
    StabilityFigures computed;
    computed.Clear(record.head.measuredBy);
    record.samples.ForEach([&computed](const StabilitySample& sample) { computed.Add(sample); });
    const StabilityFigureSet whole = computed.Whole();
    figures.meanMilliwatts = whole.meanMilliwatts;
    // Spread and drift need at least two samples; with fewer they keep the values RunFigures
    // starts with, while the mean is set regardless.
    if (record.samples.Count() >= 2) {
        figures.stabilityPercent = whole.stabilityPercent;
        figures.variationPercent = whole.variationPercent;
        figures.largestDeviationPercent = whole.largestDeviationPercent;
        figures.driftPercentPerHour = whole.driftPercentPerHour;
    }
    return true;
}

bool CaptureFiguresOf(MeasurementStore& store, int64_t run, RunFigures& figures) {
    CaptureTable table;
    if (!store.ReadCapture(run, table)) {
        return false;
    }
    std::map<std::pair<uint16_t, uint16_t>, std::vector<SettingReading>> columns;
    for (const SettingPower& p : SettingPowers(table)) {
        // Grouping by the pair of values gives one linearity column per filter set and
        // magnification.
        columns[{p.filterSet, p.magnification}].push_back(
            SettingReading{static_cast<double>(p.level), p.milliwatts});
        // The first power is taken as it is, since max with a NaN start would not be meaningful.
        figures.highestMilliwatts = std::isnan(figures.highestMilliwatts)
                                        ? p.milliwatts
                                        : std::max(figures.highestMilliwatts, p.milliwatts);
    }
    for (const auto& [column, readings] : columns) {
        const LinearityFigures linearity = ComputeLinearity(readings);
        if (!linearity.fit) {
            // A column with no fit is left out of both figures.
            continue;
        }
        // Once any fitted column is not monotonic the figure is 0.0, and later columns cannot
        // raise it back.
        const bool monotonic = linearity.fit->monotonic && figures.monotonic != 0.0;
        figures.monotonic = monotonic ? 1.0 : 0.0;
        // The negated comparison also holds when lowestRSquared is still NaN, so the first fit is
        // taken; after that, 0.98 then 0.95 leaves 0.95.
        if (linearity.fit->rSquared && !(*linearity.fit->rSquared >= figures.lowestRSquared)) {
            figures.lowestRSquared = *linearity.fit->rSquared;
        }
    }
    return true;
}

}  // namespace

std::vector<SettingPower> SettingPowers(const CaptureTable& table) {
    std::vector<SettingPower> powers;
    for (const CapturePoint& point : table.points) {
        // Points whose axis indices fall outside the axes are dropped, as are negative or NaN
        // readings.
        if (point.filter >= table.filterSets.size() ||
            point.magnification >= table.magnifications.size() || !(point.watts >= 0.0f)) {
            continue;
        }
        powers.push_back(SettingPower{
            table.filterSets[point.filter], table.magnifications[point.magnification],
            IntensityRowLevel(table.intensityAxis, point.row), double{point.watts} * 1000.0});
    }
    return powers;
}

bool FiguresOfRun(MeasurementStore& store, StoredRun& run) {
    // Figures already present are never recomputed.
    if (run.figures) {
        return true;
    }
    RunFigures figures;
    bool read = true;
    if (run.info.kind == RunKind::Stability) {
        read = StabilityFiguresOf(store, run.id, figures);
    } else if (run.info.kind == RunKind::Capture) {
        read = CaptureFiguresOf(store, run.id, figures);
    }
    if (!read) {
        return false;
    }
    // Runs of any other kind fall through with default figures, which are kept like any others.
    run.figures = figures;
    // A figure not kept is computed again next time: nothing is lost.
    store.SaveFigures(run.id, figures);
    return true;
}

}  // namespace varden
