#pragma once

#include <string>
#include <vector>

#include "core/report/quality_report.h"

namespace varden {

// The linearity figures of a column as they are shown, printed and written: "—" for a figure
// the column cannot give.
struct LinearityFigureTexts {
    std::string readings;
    std::string slope;              // mW per % of setting
    std::string intercept;          // mW
    std::string rSquared;
    std::string largestDeviation;   // % of full scale
    std::string monotonic;          // "yes" or "no"
};
LinearityFigureTexts TextsOf(const LinearityFigures& figures);

// "560 nm, 10X"
std::string ColumnName(const LinearityColumn& column);

// One figure of the report: which set it belongs to, what it is, its value and unit.
struct FigureRow {
    std::string part;
    std::string figure;
    std::string value;
    std::string unit;
};

// Every figure of the report, stability first, then each snapshot column in table order.
std::vector<FigureRow> FigureRows(const QualityReport& report);

// Writes the rows under a heading line as a comma-separated file, as the exports are written;
// false with the reason when the file could not be written whole.
bool WriteFigureRowsFile(const std::string& path, const std::vector<FigureRow>& rows,
                         std::string& error);

}  // namespace varden
