/*
 * Turns a quality report into flat rows of part, figure, value and unit, and writes those rows as
 * a comma-separated file. FigureRows lists the two stability sets first and then one block of six
 * rows per linearity column. Each block's values come from TextsOf, which shows a dash for any
 * figure the column cannot give. WriteFigureRowsFile writes a heading line and then one line per
 * row, passing every field through CsvField.
 */
#include "core/report/figure_rows.h"

#include <cmath>

#include "core/export/csv_export.h"
#include "core/export/figure_number.h"
#include "core/stability/stability_figures_text.h"

namespace varden {

namespace {

// Shown in place of any linearity figure that has no value.
constexpr const char* kNone = "\u2014";

void AddStabilityRows(const char* part, const StabilityFigureSet& set,
                      std::vector<FigureRow>& rows) {
    const StabilityFigureTexts t = TextsOf(set);
    rows.push_back({part, "Samples", t.samples, ""});
    rows.push_back({part, "Duration", t.duration, "h:mm:ss"});
    // A set whose mean power is NaN gets no mean power row, so the two stability blocks can differ
    // in length.
    if (!std::isnan(set.meanMilliwatts)) {
        rows.push_back({part, "Mean power", t.meanPower, "mW"});
    }
    rows.push_back({part, "Stability factor S", t.stability, "%"});
    rows.push_back({part, "Coefficient of variation", t.variation, "%"});
    rows.push_back({part, "Largest deviation from the first sample", t.largestDeviation, "%"});
    rows.push_back({part, "Drift", t.drift, "%/h"});
}

}  // namespace

LinearityFigureTexts TextsOf(const LinearityFigures& figures) {
    // The readings count is always shown; every fit-dependent text starts as the dash and keeps it
    // unless the fit supplies it.
    LinearityFigureTexts t{std::to_string(figures.readings), kNone, kNone, kNone, kNone, kNone};
    // Without a fit, a column shows only its readings count.
    if (!figures.fit) {
        return t;
    }
    const LinearityFigures::Fit& fit = *figures.fit;
    // Readings come in thousandths of a milliwatt over settings of whole percent.
    t.slope = FigureNumber(fit.slopeMilliwattsPerPercent, 5);
    t.intercept = FigureNumber(fit.interceptMilliwatts, 3);
    // R² and the largest deviation are optional even when a line was fitted; an absent one stays a
    // dash.
    if (fit.rSquared) {
        t.rSquared = FigureNumber(*fit.rSquared, 4);
    }
    if (fit.largestDeviationPercentOfFullScale) {
        t.largestDeviation = FigureNumber(*fit.largestDeviationPercentOfFullScale, 2);
    }
    t.monotonic = fit.monotonic ? "yes" : "no";
    return t;
}

std::string ColumnName(const LinearityColumn& column) {
    return std::to_string(column.wavelengthNm) + " nm, " + std::to_string(column.magnification) +
           "X";
}

std::vector<FigureRow> FigureRows(const QualityReport& report) {
    std::vector<FigureRow> rows;
    // Both stability blocks depend only on the whole record having samples; the last-minute block
    // is added even when its own set is empty.
    if (report.stability.whole.samples > 0) {
        AddStabilityRows("Stability, whole record", report.stability.whole, rows);
        AddStabilityRows("Stability, last minute", report.stability.lastMinute, rows);
    }
    for (const LinearityColumn& column : report.linearity) {
        const std::string part = "Linearity, " + ColumnName(column);
        const LinearityFigureTexts t = TextsOf(column.figures);
        rows.push_back({part, "Readings", t.readings, ""});
        rows.push_back({part, "Slope", t.slope, "mW/%"});
        rows.push_back({part, "Intercept", t.intercept, "mW"});
        rows.push_back({part, "R\u00b2", t.rSquared, ""});
        rows.push_back(
            {part, "Largest deviation from the line", t.largestDeviation, "% of full scale"});
        rows.push_back({part, "Rises monotonically", t.monotonic, ""});
    }
    return rows;
}

bool WriteFigureRowsFile(const std::string& path, const std::vector<FigureRow>& rows,
                         std::string& error) {
    ExportFile file(path);
    // Close is called whether or not the file opened, and its result alone decides the return
    // value and the error text.
    if (file.IsOpen()) {
        file.Line("Part,Figure,Value,Unit");
        for (const FigureRow& row : rows) {
            // Part names contain commas, such as "Linearity, 560 nm, 10X", so every field goes
            // through CsvField rather than being joined raw.
            file.Line(CsvField(row.part) + "," + CsvField(row.figure) + "," + CsvField(row.value) +
                      "," + CsvField(row.unit));
        }
    }
    if (!file.Close()) {
        error = file.Error();
        return false;
    }
    return true;
}

}  // namespace varden
