/*
 * Writes runs as CSV text, one row per run after a fixed header, sorted by start with ties kept in
 * the order given. Text fields go through CsvField and figures through WriteFixed, so a missing
 * figure becomes an empty cell and decimals keep a full stop whatever the locale.
 */
#include "facility/history_csv.h"

#include <algorithm>
#include <cmath>

#include "core/export/csv_export.h"
#include "core/export/fixed_decimal.h"
#include "store/run_text.h"

namespace varden {

namespace {

// Empty when the run has no such figure; a full stop whatever the C locale says.
std::string Figure(double value, int decimals) {
    // NaN is how a run shows it has no such figure.
    if (std::isnan(value)) {
        return "";
    }
    char text[kMaxFixedLength];
    // WriteFixed returns the length it wrote, which bounds the string taken from the unterminated
    // buffer.
    return std::string(text, WriteFixed(text, value, decimals));
}

}  // namespace

std::string HistoryCsv(std::vector<HistoryRun> runs) {
    std::stable_sort(runs.begin(), runs.end(), [](const HistoryRun& a, const HistoryRun& b) {
        return a.startedAt < b.startedAt;
    });
    std::string csv =
        "Microscope,Source,Serial Number,Start,Duration (s),Samples or Points,Kind,Wavelength "
        "(nm),Lamp Hours,Stability (%),Variation (%),Largest Deviation (%),Drift (%/h),Lowest "
        "R2,Monotonic,Highest Power (mW),Measured By,Mean Power at the Sample (mW),Interrupted,"
        "Run\r\n";
    for (const HistoryRun& run : runs) {
        const RunFigures& f = run.figures;
        // The twenty fields must stay in the order and number of the header's columns. A
        // wavelength of 0 and lamp hours of -1 are the unknown values and become empty; monotonic
        // is a number, NaN when absent. Measured By is filled for stability runs only, and mean
        // power only for runs the meter measured.
        const std::string fields[] = {
            CsvField(run.microscope),
            CsvField(run.sourceKind),
            CsvField(run.sourceSerial),
            UtcText(run.startedAt),
            std::to_string(run.durationSeconds),
            std::to_string(run.items),
            RunKindName(run.kind),
            run.wavelengthNm > 0 ? std::to_string(run.wavelengthNm) : "",
            run.lampHours >= 0 ? std::to_string(run.lampHours) : "",
            Figure(f.stabilityPercent, 3),
            Figure(f.variationPercent, 4),
            Figure(f.largestDeviationPercent, 3),
            Figure(f.driftPercentPerHour, 4),
            Figure(f.lowestRSquared, 5),
            std::isnan(f.monotonic) ? "" : (f.monotonic != 0.0 ? "yes" : "no"),
            Figure(f.highestMilliwatts, 4),
            run.kind != RunKind::Stability        ? ""
            : run.measuredBy == MeasuredBy::Meter ? "power meter"
                                                  : "source monitor",
            run.measuredBy == MeasuredBy::Meter ? Figure(f.meanMilliwatts, 4) : "",
            run.interrupted ? "yes" : "",
            // Last, where the scripts that read the history find each run's identity.
            run.uuid,
        };
        // The first field has no leading comma.
        for (std::size_t i = 0; i < std::size(fields); ++i) {
            csv += (i == 0 ? "" : ",") + fields[i];
        }
        csv += "\r\n";
    }
    return csv;
}

}  // namespace varden
