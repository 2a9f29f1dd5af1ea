/*
 * Builds one snapshot column from parallel lists of settings and watt readings, then computes its
 * linearity figures from the rows.
 */
#include "core/report/quality_report.h"

#include <cmath>

#include "core/export/as_written.h"

namespace varden {

LinearityColumn MakeLinearityColumn(uint16_t wavelengthNm, uint16_t magnification,
                                    const std::vector<double>& settingsPercent,
                                    const std::vector<float>& watts) {
    LinearityColumn column{wavelengthNm, magnification, {}, {}};
    // Pairs are taken only while both lists have an entry, so the longer list's extra entries are
    // dropped.
    for (std::size_t r = 0; r < settingsPercent.size() && r < watts.size(); ++r) {
        // A reading of -1 marks "no reading"; NaN, infinite or negative watts keep that marker.
        SettingReading row{settingsPercent[r], -1.0};
        // The export turns watts into milliwatts in single precision, then writes 3 decimals.
        if (std::isfinite(watts[r]) && watts[r] >= 0.0f) {
            row.milliwatts = AsWritten(static_cast<double>(watts[r] * 1000.0f), 3);
        }
        column.rows.push_back(row);
    }
    column.figures = ComputeLinearity(column.rows);
    return column;
}

}  // namespace varden
